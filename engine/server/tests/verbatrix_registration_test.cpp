// Tests of the verbatrix program's RegServer and UnregServer switches, run as a separate program
// against a private registry.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

// Runs the engine program as a child process and inspects the registry it leaves behind. Each test
// first makes a temporary registry, then runs one or more children to their end, and last reads
// keys and values from this process. Child and test meet in the registry folder named by an
// environment variable, so the children must inherit this process's environment. One table of
// expected values serves both directions: after registration each entry must match, after
// unregistration each must be gone. File types have their own check because they outlast
// unregistration.
extern char** environ;

namespace {

// Starts verbatrix with the arguments: its pid, or -1.
pid_t StartVerbatrix(std::vector<std::string> arguments) {
  // The program's path becomes argv[0]. It goes in before any pointer is taken, since inserting
  // into the vector moves its strings.
  arguments.insert(arguments.begin(), ZR_VERBATRIX);
  // Holds bare pointers into the strings of `arguments`, which must stay unchanged until the spawn
  // call returns. The null pointer at the end marks the end of the list for the child.
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn reports failure through a nonzero return value. Passing `environ` hands over the
  // variables as they stand now, so a setenv made before this call reaches the child.
  if (posix_spawn(&pid, ZR_VERBATRIX, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// The exit status of a started verbatrix (-1 when it did not exit normally).
int ExitStatusOf(pid_t pid) {
  int status = 0;
  // The test for a negative pid must come first: waitpid with -1 waits for any child, and could
  // collect the status of another verbatrix started at the same time. A child ended by a signal
  // also gives -1, so a crash cannot pass for an exit status of 0 or 1.
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs verbatrix with the arguments; its exit status.
int RunVerbatrix(std::vector<std::string> arguments) { return ExitStatusOf(StartVerbatrix(std::move(arguments))); }

// Opens the key for reading and closes it again, so an existing key counts even when it holds no
// values. Any failure to open reads as absent.
bool KeyExists(HKEY root, const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// The string value `name` (null: the default value) of root\path; nothing when key or value is
// missing.
std::optional<std::string> Value(HKEY root, const std::string& path, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char text[1024] = {};
  // One byte less than the buffer, which starts zero-filled: a text of up to 1023 bytes still ends
  // in a zero when it was stored without one.
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return std::nullopt;
  // A value of another type gives a marker text instead of nothing. It then fails a comparison
  // with the expected string, and still counts as present where a test expects the value to be
  // gone.
  return type == REG_SZ ? std::string(text) : std::string("<not a string>");
}

// Creates the key if needed and writes a string value; a null name writes the default value. A
// failed ASSERT here leaves this helper and marks the test failed, but the calling test runs on.
void SetValue(HKEY root, const std::string& path, const char* name, const char* text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
  // The size counts the terminating zero, as REG_SZ data does: "x" is written as 2 bytes.
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), std::string(text).size() + 1),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// One expected registry value. The pointers are not owned; the table fills them with string
// literals, which live as long as the program.
struct Entry {
  HKEY root;
  const char* path;
  const char* name;   // null: the default value
  const char* value;  // null: the program's path
};

// Key paths relative to a root: the first two are used under HKEY_CLASSES_ROOT, the third under
// HKEY_LOCAL_MACHINE, where the same engine entry sits below Software.
const std::string kClsidKey = "CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}";
const std::string kEngineKey = "TranslationEngines\\Verbatrix 4.2";
const std::string kMachineEngineKey = "Software\\TranslationEngines\\Verbatrix 4.2";

// Every value the engine's own registry scripts write.
const std::vector<Entry>& EngineValues() {
  // Built once, on the first call, and shared by reference afterwards.
  static const std::vector<Entry> entries = [] {
    // Value texts are compared exactly, letter case included. That is why the class identifier
    // reads 4d60 where it is a value and 4D60 where it is part of a key path.
    std::vector<Entry> e = {
        {HKEY_CLASSES_ROOT, "AppID\\{21D3AF69-CA99-11D2-8CAB-00104B88629E}", nullptr, "Verbatrix"},
        {HKEY_CLASSES_ROOT, "AppID\\Verbatrix.exe", "AppID", "{21D3AF69-CA99-11d2-8CAB-00104B88629E}"},
        {HKEY_CLASSES_ROOT, "TranslationEngines\\Verbatrix 4.2\\UINames", "English", "Verbatrix 4.2"},
        {HKEY_CLASSES_ROOT, "TranslationEngines\\Verbatrix 4.2\\UINames", "Japanese", "Verbatrix 4.2"},
        {HKEY_CLASSES_ROOT, "TranslationEngines\\Verbatrix 4.2\\UINames", "Spanish", "El Verbatrix 4.2"},
        {HKEY_CLASSES_ROOT, "Verbatrix.TranslationEngine.8", nullptr, "Verbatrix Class"},
        {HKEY_CLASSES_ROOT, "Verbatrix.TranslationEngine.8\\CLSID", nullptr, "{04A87F3E-7C95-4d60-9E56-27EC673175FF}"},
        {HKEY_CLASSES_ROOT, "Verbatrix.TranslationEngine", nullptr, "Verbatrix Class"},
        {HKEY_CLASSES_ROOT, "Verbatrix.TranslationEngine\\CLSID", nullptr, "{04A87F3E-7C95-4d60-9E56-27EC673175FF}"},
        {HKEY_CLASSES_ROOT, "CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}", nullptr, "Verbatrix Class"},
        {HKEY_CLASSES_ROOT, "CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}\\ProgID", nullptr,
         "Verbatrix.TranslationEngine.8"},
        {HKEY_CLASSES_ROOT, "CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}\\VersionIndependentProgID", nullptr,
         "Verbatrix.TranslationEngine"},
        {HKEY_CLASSES_ROOT, "CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}", "AppID",
         "{21D3AF69-CA99-11d2-8CAB-00104B88629E}"},
        {HKEY_CLASSES_ROOT, "CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}\\LocalServer32", nullptr, nullptr},
        {HKEY_CLASSES_ROOT, "Zorvander.TranslationEngineLocator\\CLSID", nullptr,
         "{FB8E0121-6853-11D2-B610-00104B2FD67C}"},
        {HKEY_CLASSES_ROOT, "CLSID\\{FB8E0121-6853-11D2-B610-00104B2FD67C}\\ProgID", nullptr,
         "Zorvander.TranslationEngineLocator"},
        {HKEY_CLASSES_ROOT, "CLSID\\{FB8E0121-6853-11D2-B610-00104B2FD67C}\\LocalServer32", nullptr, nullptr},
        {HKEY_CLASSES_ROOT, "TypeLib\\{5E88C1F6-2CC8-4176-A6AD-B3C023D5EF98}\\1.0", nullptr, "Verbatrix Type Library"},
        {HKEY_CLASSES_ROOT, "TypeLib\\{5E88C1F6-2CC8-4176-A6AD-B3C023D5EF98}\\1.0\\0\\win32", nullptr, nullptr},
    };
    // The list of installed engines, in both hives.
    const std::pair<const char*, const char*> engineValues[] = {
        {"SourceLanguage", "English"},
        {"TranslationLanguage", "Japanese"},
        {"TranslationEngine", "Verbatrix.TranslationEngine.8"},
        {"PreferencesEditor", "ZREJOptionsEditor.OptionsEditor.8"},
        {"Lexiscope", "ZRLexiscope.Application"},
        {"UDEditor", "ZRLexiscope.Application"},
        {"TMAEditor", "ZREJTMAEditor.Application"},
        {"FuzzyEditor", "ZREJFuzzyEditor.Application"},
    };
    // Each pair yields two entries, one per hive, so the 8 pairs add 16. {"Lexiscope",
    // "ZRLexiscope.Application"}, for example, is expected under both roots.
    for (auto [name, value] : engineValues) {
      e.push_back({HKEY_CLASSES_ROOT, "TranslationEngines\\Verbatrix 4.2", name, value});
      e.push_back({HKEY_LOCAL_MACHINE, "Software\\TranslationEngines\\Verbatrix 4.2", name, value});
    }
    return e;
  }();
  return entries;
}

// Uses EXPECT throughout, so one run reports every entry that differs, and the trace names the key
// and value. A missing value comes back as an empty optional, which equals no text and therefore
// fails too.
void ExpectEngineRegistered() {
  for (const Entry& e : EngineValues()) {
    SCOPED_TRACE(std::string(e.path) + " : " + (e.name ? e.name : "(default)"));
    // A null expected value stands for the path of the program that was run: registration must
    // record where that very executable lies.
    EXPECT_EQ(Value(e.root, e.path, e.name), e.value ? e.value : ZR_VERBATRIX);
  }
  // The machine hive's entry has no names per user-interface language.
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMachineEngineKey + "\\UINames"));
}

// The dictionary file types; they stay when the engine is unregistered.
void ExpectFileTypesRegistered() {
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, ".zruej", nullptr), "Lexiscope.UserDictionary");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, ".zruej\\IsPreferredExtension", nullptr), "true");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, ".td\\TranslationEngine", nullptr), "Verbatrix");
  // Checks an absence: the .td type is tied to the engine but must not be marked as a user
  // dictionary.
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, ".td\\IsAUserDictionary"));
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "Lexiscope.SystemDictionary", nullptr), "Zorvander System Dictionary");
}

// The basic case, starting from an empty registry; the later tests build on this outcome.
TEST(VerbatrixRegistrationTest, RegServerWritesTheEngineAndItsFileTypes) {
  zr::TemporaryRegistry registry;
  ASSERT_EQ(RunVerbatrix({"-RegServer"}), 0);
  ExpectEngineRegistered();
  ExpectFileTypesRegistered();
}

// Differs from the usual call in two ways at once: a slash in place of the dash, and small letters
// throughout.
TEST(VerbatrixRegistrationTest, TheSwitchIsReadWithoutRegardToCaseAfterASlash) {
  zr::TemporaryRegistry registry;
  ASSERT_EQ(RunVerbatrix({"/regserver"}), 0);
  ExpectEngineRegistered();
}

TEST(VerbatrixRegistrationTest, DoesNotEnterTheClassInTheSafeForScriptingCategories) {
  // The engine creates folders and files at paths its callers name.
  zr::TemporaryRegistry registry;
  // The exit status is asserted first, because the absence checks below would also hold if
  // registration had done nothing.
  ASSERT_EQ(RunVerbatrix({"-RegServer"}), 0);
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClsidKey + "\\Implemented Categories"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "Component Categories"));
}

TEST(VerbatrixRegistrationTest, RegisteringAgainReplacesTheEnginesKeysWhole) {
  zr::TemporaryRegistry registry;
  ASSERT_EQ(RunVerbatrix({"-RegServer"}), 0);
  // Plants leftovers of different kinds: extra values in keys the engine writes, extra subkeys
  // below them in both hives, and a wrong text in a value that registration writes itself.
  SetValue(HKEY_CLASSES_ROOT, kClsidKey, "Stale", "x");
  SetValue(HKEY_CLASSES_ROOT, kClsidKey + "\\InprocServer32", nullptr, "/old/library.so");
  SetValue(HKEY_CLASSES_ROOT, kEngineKey, "Stale", "x");
  SetValue(HKEY_CLASSES_ROOT, kEngineKey + "\\UINames", "French", "x");
  SetValue(HKEY_LOCAL_MACHINE, kMachineEngineKey + "\\Old", nullptr, "x");
  SetValue(HKEY_CLASSES_ROOT, kClsidKey + "\\LocalServer32", nullptr, "/old/verbatrix");

  ASSERT_EQ(RunVerbatrix({"-RegServer"}), 0);
  // Also covers the planted LocalServer32 text: its table entry expects the path of the program
  // just run, so "/old/verbatrix" would fail here.
  ExpectEngineRegistered();
  // The key itself exists again after registration, so the leftover value is looked up by name;
  // for leftover subkeys the key's absence is checked.
  EXPECT_FALSE(Value(HKEY_CLASSES_ROOT, kClsidKey, "Stale"));
  EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kClsidKey + "\\InprocServer32"));
  EXPECT_FALSE(Value(HKEY_CLASSES_ROOT, kEngineKey, "Stale"));
  EXPECT_FALSE(Value(HKEY_CLASSES_ROOT, kEngineKey + "\\UINames", "French"));
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMachineEngineKey + "\\Old"));
}

// Fault seen: two start scripts run at once, each registering the engine before its client
// starts, and one registration failed with 0x800703FA (the other had deleted the key it wrote).
TEST(VerbatrixRegistrationTest, RegistrationsRunningAtOnceAllSucceed) {
  zr::TemporaryRegistry registry;
  // The first round races on an empty registry, the later two on keys that already exist and have
  // to be replaced.
  for (int round = 0; round < 3; ++round) {
    std::vector<pid_t> started;
    // All four are started before any is waited for; waiting inside this loop would run them one
    // after another and no overlap could occur.
    for (int i = 0; i < 4; ++i) started.push_back(StartVerbatrix({"-RegServer"}));
    for (pid_t pid : started) EXPECT_EQ(ExitStatusOf(pid), 0) << "round " << round;
  }
  // Exit statuses alone would miss a registration that reported success while another removed its
  // keys, so the final contents are checked as well.
  ExpectEngineRegistered();
  ExpectFileTypesRegistered();
}

TEST(VerbatrixRegistrationTest, UnregServerRemovesOnlyTheEnginesOwnKeys) {
  zr::TemporaryRegistry registry;
  // Another program's keys under the same parents.
  SetValue(HKEY_CLASSES_ROOT, "AppID\\{11111111-2222-3333-4444-555555555555}", nullptr, "Other");
  SetValue(HKEY_CLASSES_ROOT, "TranslationEngines\\Other 1.0", "SourceLanguage", "English");
  SetValue(HKEY_LOCAL_MACHINE, "Software\\TranslationEngines\\Other 1.0", "SourceLanguage", "English");
  SetValue(HKEY_LOCAL_MACHINE, "Software\\Other", nullptr, "kept");
  SetValue(HKEY_CLASSES_ROOT, "CLSID\\{11111111-2222-3333-4444-555555555555}", nullptr, "Other Class");
  // A value of another program inside a ProgID key the engine shares.
  SetValue(HKEY_CLASSES_ROOT, "Verbatrix.TranslationEngine", "Other", "kept");
  ASSERT_EQ(RunVerbatrix({"-RegServer"}), 0);

  ASSERT_EQ(RunVerbatrix({"-UnregServer"}), 0);
  // Looks for each value by name regardless of its text, so entries holding the program's path
  // need no special case.
  for (const Entry& e : EngineValues()) {
    SCOPED_TRACE(std::string(e.path) + " : " + (e.name ? e.name : "(default)"));
    EXPECT_FALSE(Value(e.root, e.path, e.name));
  }
  // Keys are checked apart from values, since a key emptied of its values would pass the loop
  // above. "Verbatrix.TranslationEngine" is left out of this list because it must survive: it
  // holds the other program's value.
  for (const char* gone :
       {"AppID\\Verbatrix.exe", "AppID\\{21D3AF69-CA99-11D2-8CAB-00104B88629E}", "TranslationEngines\\Verbatrix 4.2",
        "Verbatrix.TranslationEngine.8", "CLSID\\{04A87F3E-7C95-4D60-9E56-27EC673175FF}",
        "Zorvander.TranslationEngineLocator", "CLSID\\{FB8E0121-6853-11D2-B610-00104B2FD67C}",
        "TypeLib\\{5E88C1F6-2CC8-4176-A6AD-B3C023D5EF98}"}) {
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, gone)) << gone;
  }
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kMachineEngineKey));

  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "AppID\\{11111111-2222-3333-4444-555555555555}", nullptr), "Other");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "TranslationEngines\\Other 1.0", "SourceLanguage"), "English");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, "Software\\TranslationEngines\\Other 1.0", "SourceLanguage"), "English");
  EXPECT_EQ(Value(HKEY_LOCAL_MACHINE, "Software\\Other", nullptr), "kept");
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "CLSID\\{11111111-2222-3333-4444-555555555555}", nullptr), "Other Class");
  // This value was written before registration, so it has to outlast both runs. The key is thus
  // not replaced whole on registering, unlike the class and engine keys.
  EXPECT_EQ(Value(HKEY_CLASSES_ROOT, "Verbatrix.TranslationEngine", "Other"), "kept");
  EXPECT_FALSE(Value(HKEY_CLASSES_ROOT, "Verbatrix.TranslationEngine", nullptr));
  ExpectFileTypesRegistered();
}

TEST(VerbatrixRegistrationTest, UnregServerKeepsTheSharedParentsWhenNothingElseIsInThem) {
  zr::TemporaryRegistry registry;
  ASSERT_EQ(RunVerbatrix({"-RegServer"}), 0);
  ASSERT_EQ(RunVerbatrix({"-UnregServer"}), 0);
  // With no other program's entries present, these parents are empty of foreign keys after
  // unregistration and must still exist.
  for (const char* kept : {"AppID", "TranslationEngines", "CLSID", "TypeLib"})
    EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, kept)) << kept;
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "Software\\TranslationEngines"));
  // Unregistering what is not registered is no failure.
  EXPECT_EQ(RunVerbatrix({"-UnregServer"}), 0);
}

TEST(VerbatrixRegistrationTest, ExitsWithFailureWhenTheRegistryCannotBeWritten) {
  zr::TemporaryRegistry registry;
  // A registry folder below a plain file cannot be created.
  std::string file = registry.folder() + "/plain-file";
  // The temporary stream closes at the end of this statement, so the file is on disk before a
  // child starts.
  std::ofstream(file) << "x";
  // Copied into a string because setenv may invalidate the pointer getenv returned. The variable
  // must be set at this point, as a null pointer cannot initialize the string.
  std::string saved = std::getenv("ZR_REGISTRY_DIR");
  setenv("ZR_REGISTRY_DIR", (file + "/registry").c_str(), 1);
  // Both statuses are stored and checked only after the variable is restored, so the rest of the
  // process, including the temporary registry's cleanup, sees the old folder again.
  int registered = RunVerbatrix({"-RegServer"});
  int unregistered = RunVerbatrix({"-UnregServer"});
  setenv("ZR_REGISTRY_DIR", saved.c_str(), 1);
  EXPECT_EQ(registered, 1);
  // Unregistering must fail here too: an unusable registry is distinct from one that merely lacks
  // the engine's keys, where the switch exits with 0.
  EXPECT_EQ(unregistered, 1);
}

}  // namespace
