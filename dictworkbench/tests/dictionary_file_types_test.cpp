// Tests of the dictionary file dialog's types: the extensions engines registered on a private
// registry, the lists, filters and first filter they give, and the extension of a bare name.
#include "dictworkbench/dictionary_file_types.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"

namespace {

// Checks the way from registered extensions to a chosen dictionary path without opening a window.
// Register writes an extension's keys with AddKey, FindRegisteredExtensions reads them back,
// BuildDictionaryFileLists picks and orders them for an engine, and SetUpDictionaryFileDialog
// makes the title, filters and first filter. A test that writes keys has to create its
// TemporaryRegistry first, so that they land there. The user's part is played by FakeFileDialog in
// the prompting test and by scripted steps in the File New test.
void AddKey(const char* path, const char* value = nullptr) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The text becomes the key's default value, stored with its terminating zero. Without a text the
  // key is bare, and its presence alone is the mark.
  if (value)
    RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>(std::strlen(value) + 1));
  RegCloseKey(key);
}

// An extension of engine `engine`; user dictionaries and preferred extensions marked.
void Register(const char* extension, const char* engine, bool user, bool preferred) {
  const std::string base(extension);
  // The engine's name is the default value of the subkey, while the two marks below are keys
  // without a value.
  AddKey((base + "\\TranslationEngine").c_str(), engine);
  if (user) AddKey((base + "\\IsAUserDictionary").c_str());
  if (preferred) AddKey((base + "\\IsPreferredExtension").c_str());
}

// Returns the texts shown for the filters, not their patterns; those are in the pattern field,
// which the first test checks separately.
std::vector<std::string> Patterns(const DictionaryFileDialogSetup& setup) {
  std::vector<std::string> out;
  for (const FileFilter& filter : setup.filters) out.push_back(filter.display);
  return out;
}

TEST(DictionaryFileTypesTest, OneEngineOpenDialog) {
  zr::TemporaryRegistry registry;
  Register(".zru", "Verbatrix", true, true);
  Register(".sdej", "Verbatrix", false, false);
  AddKey(".txt", "txtfile");  // not a dictionary
  const DictionaryFileLists lists = BuildDictionaryFileLists(FindRegisteredExtensions(false), "Verbatrix", false);
  const DictionaryFileDialogSetup setup = SetUpDictionaryFileDialog(lists, "Verbatrix", false);
  EXPECT_EQ(setup.title, "File Open");
  EXPECT_EQ(Patterns(setup),
            (std::vector<std::string>{"Dictionaries (*.zru;*.sdej)", "All Recognized (*.zru*;*.td*;*.sd*)",
                                      "Verbatrix (*.zru;*.sdej)"}));
  EXPECT_EQ(setup.filters[0].pattern, "*.zru;*.sdej");
  // Filters are numbered from 1, so 1 means filters[0], "Dictionaries".
  EXPECT_EQ(setup.initialFilter, 1);
  // Without an active window's engine "All Recognized" comes first.
  EXPECT_EQ(SetUpDictionaryFileDialog(lists, "", false).initialFilter, 2);
  // Filters 1 and 3 give the first extension of their lists. "All Recognized" mixes types and
  // gives none, and 4 lies past the last filter and gives none either.
  EXPECT_EQ(DefaultExtensionFor(lists, 1, false), ".zru");
  EXPECT_EQ(DefaultExtensionFor(lists, 2, false), "");
  EXPECT_EQ(DefaultExtensionFor(lists, 3, false), ".zru");
  EXPECT_EQ(DefaultExtensionFor(lists, 4, false), "");
}

TEST(DictionaryFileTypesTest, NewDialogOffersPreferredUserDictionariesPerEngine) {
  zr::TemporaryRegistry registry;
  Register(".zru", "Verbatrix", true, true);
  Register(".zrx", "Verbatrix", true, false);    // a user dictionary, not preferred: left out
  Register(".jud", "Other Engine", true, true);  // never preferred
  Register(".udo", "Other Engine", true, true);
  // Switches the interface language for this test, which is why the title below is expected in
  // Spanish.
  ScopedUILanguage spanish(kUILanguageSpanish);
  const DictionaryFileLists lists = BuildDictionaryFileLists(FindRegisteredExtensions(true), "Verbatrix", true);
  const DictionaryFileDialogSetup setup = SetUpDictionaryFileDialog(lists, "Verbatrix", true);
  EXPECT_EQ(setup.title, "Nuevo diccionario de usuario");
  // File New has neither "Dictionaries" nor "All Recognized", just one filter per engine. ".jud"
  // is left out although it is marked as preferred.
  EXPECT_EQ(Patterns(setup), (std::vector<std::string>{"Other Engine (*.udo)", "Verbatrix (*.zru)"}));
  // The current engine's filter is the one chosen at first, and "Verbatrix" comes second in the
  // list.
  EXPECT_EQ(setup.initialFilter, 2);
  EXPECT_EQ(DefaultExtensionFor(lists, setup.initialFilter, true), ".zru");
  EXPECT_EQ(WithDefaultExtension("/home/ana/mine", ".zru"), "/home/ana/mine.zru");
}

// Passes the extensions in directly, with no registry, so that their order and marks are exactly
// those of the table. Engine "C" owns none of them and so shows what is offered instead: the
// preferred ones, or everything found when none counts as preferred. ".jud" does not count even
// when marked. The recognised list starts with three fixed patterns and adds ".xyz", which they do
// not cover.
TEST(DictionaryFileTypesTest, ListsFromExtensionsAsFound) {
  struct Case {
    const char* what;
    std::vector<RegisteredExtension> found;
    std::string current;
    std::vector<std::string> result;
    std::vector<std::string> recognised;
  } cases[] = {
      {"own extensions, preferred first",
       {{".sdej", "A", false}, {".zru", "A", true}, {".xyz", "B", true}},
       "A",
       {".zru", ".sdej"},
       {".zru*", ".td*", ".sd*", ".xyz"}},
      {"no own: the preferred ones", {{".zru", "A", true}, {".xyz", "B", true}}, "C", {".xyz", ".zru"}, {}},
      {"none preferred: all found", {{".jud", "A", true}, {".abc", "B", false}}, "C", {".jud", ".abc"}, {}},
      {"nothing registered", {}, "A", {}, {}},
  };
  for (const Case& c : cases) {
    const DictionaryFileLists lists = BuildDictionaryFileLists(c.found, c.current, false);
    EXPECT_EQ(lists.result, c.result) << c.what;
    // An empty list in the table means that this case does not check the recognised extensions,
    // not that none are expected.
    if (!c.recognised.empty()) {
      EXPECT_EQ(lists.recognised, c.recognised) << c.what;
    }
  }
  // No extensions at all give the pattern for every file, and an extension written without its dot
  // gets one.
  EXPECT_EQ(PatternText({}), "*.*");
  EXPECT_EQ(PatternText({"zru", ".td"}), "*.zru;*.td");
}

// An extension is looked for in the last component alone. A name that ends in a dot counts as
// having one, so "mine." stays as it is.
TEST(DictionaryFileTypesTest, BareNamesAndPatterns) {
  struct Case {
    const char* path;
    const char* withExtension;
  } cases[] = {
      {"/home/ana/mine", "/home/ana/mine.zru"},
      {"/home/ana/mine.zru", "/home/ana/mine.zru"},
      {"/home/a.b/mine", "/home/a.b/mine.zru"},  // the dot lies in a folder's name
      {"mine.", "mine."},
  };
  for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.path, ".zru"), c.withExtension) << c.path;
  EXPECT_EQ(WithDefaultExtension("/home/ana/mine", ""), "/home/ana/mine");
  // Each letter becomes a set of both its cases; digits, stars, dots and semicolons pass through,
  // so "sd1" turns into "[sS][dD]1".
  EXPECT_EQ(CaseInsensitivePattern("*.zru*;*.sd1"), "*.[zZ][rR][uU]*;*.[sS][dD]1");
}

// Stands in for the user: remembers what the dialog showed and answers with a name and filter.
class FakeFileDialog : public DictionaryFileDialog {
 public:
  // What was shown is recorded before the ok test, so a cancelled dialog can be checked too. The
  // incoming path has to be saved before the answer overwrites it. On cancel neither path nor
  // filter is changed.
  bool Show(const DictionaryFileDialogSetup& setup, bool newMode, std::string& path, int& filter) override {
    shown = setup;
    shownNewMode = newMode;
    proposed = path;
    if (!ok) return false;
    path = answer;
    // An answerFilter of 0 leaves the filter the caller proposed, like a user who does not touch
    // the filter list.
    if (answerFilter) filter = answerFilter;
    return true;
  }
  bool ok = true;
  std::string answer;
  int answerFilter = 0;
  DictionaryFileDialogSetup shown;
  bool shownNewMode = false;
  std::string proposed;
};

TEST(DictionaryFileTypesTest, PromptingThroughTheDialog) {
  zr::TemporaryRegistry registry;
  Register(".zru", "Verbatrix", true, true);
  Register(".sdej", "Verbatrix", false, false);
  // The chosen filter decides which extension a bare name gets: 1 adds the first dictionary
  // extension, ".zru", and 2 adds none. In the File New case the filter is 0, so the proposed one,
  // the engine's own, supplies ".zru". A name that already has an extension keeps it.
  struct Case {
    const char* what;
    std::string path;  // in: empty opens, a name proposes a new dictionary
    bool ok;
    std::string answer;
    int filter;
    bool result;
    std::string out;
  } cases[] = {
      {"open keeps a full name", "", true, "/d/a.sdej", 0, true, "/d/a.sdej"},
      {"open with Dictionaries adds the first", "", true, "/d/a", 1, true, "/d/a.zru"},
      {"open with All Recognized adds none", "", true, "/d/a", 2, true, "/d/a"},
      {"new adds the engine's", "UserDictionary", true, "/d/mine", 0, true, "/d/mine.zru"},
      {"cancel leaves the path", "UserDictionary", false, "", 0, false, "UserDictionary"},
  };
  for (const Case& c : cases) {
    FakeFileDialog dialog;
    dialog.ok = c.ok;
    dialog.answer = c.answer;
    dialog.answerFilter = c.filter;
    std::string path = c.path;
    EXPECT_EQ(PromptForDictionaryFile(path, "Verbatrix", dialog), c.result) << c.what;
    // After a cancel the path must still be the proposed name.
    EXPECT_EQ(path, c.out) << c.what;
    // The path passed in selects the mode: an empty one opens a file and any other proposes a new
    // dictionary.
    EXPECT_EQ(dialog.shownNewMode, !c.path.empty()) << c.what;
    EXPECT_EQ(dialog.proposed, c.path) << c.what;
    // File New asks itself before replacing a file, so its chooser must not ask too.
    EXPECT_EQ(dialog.shown.askBeforeReplacing, c.path.empty()) << c.what;
  }
}

// File New's loop over a scripted user and file system: each step the user takes, in order.
TEST(DictionaryFileTypesTest, FileNewChoosesANameUntilItIsNewOrReplaced) {
  // Each row scripts one run: the names the user gives, the files that exist and the answers to
  // the replace question. The expected columns then tell what was proposed, what was deleted and
  // which name came out.
  struct Case {
    const char* what;
    std::vector<std::string> answers;  // the dialog's answers in turn; "" cancels
    std::vector<std::string> existing;
    std::vector<bool> replace;  // alert 308's answers in turn
    std::string result;
    std::vector<std::string> proposed;  // what the dialog proposed each time
    std::vector<std::string> deleted;
  } cases[] = {
      {"a new name is taken at once", {"/d/mine.zru"}, {}, {}, "/d/mine.zru", {"UserDictionary"}, {}},
      {"cancel ends it", {""}, {}, {}, "", {"UserDictionary"}, {}},
      {"an existing file replaced is deleted first",
       {"/d/old.zru"},
       {"/d/old.zru"},
       {true},
       "/d/old.zru",
       {"UserDictionary"},
       {"/d/old.zru"}},
      {"declining to replace asks again with that name",
       {"/d/old.zru", "/d/other.zru"},
       {"/d/old.zru"},
       {false},
       "/d/other.zru",
       {"UserDictionary", "/d/old.zru"},
       {}},
      {"declining, then cancelling, makes nothing",
       {"/d/old.zru", ""},
       {"/d/old.zru"},
       {false},
       "",
       {"UserDictionary", "/d/old.zru"},
       {}},
  };
  for (const Case& c : cases) {
    size_t answer = 0, question = 0;
    std::vector<std::string> proposed, deleted;
    NewDictionaryNameSteps steps;
    steps.prompt = [&](std::string& path) {
      // Noted before the answer is taken. After a declined replacement the proposal is the
      // declined name, "/d/old.zru", and no longer "UserDictionary".
      proposed.push_back(path);
      // at() throws when the loop asks more often than the script has answers, so a loop that does
      // not end fails the test instead of hanging it.
      const std::string given = c.answers.at(answer++);
      // The path is left alone on a cancel, as with a real dialog.
      if (given.empty()) return false;
      path = given;
      return true;
    };
    // Answers from the fixed list; a deletion is noted in deleted but does not take the file off
    // this list.
    steps.exists = [&](const std::string& path) {
      return std::find(c.existing.begin(), c.existing.end(), path) != c.existing.end();
    };
    // Runs out in the same way: a question beyond the scripted answers throws, which also catches
    // asking about a file that does not exist.
    steps.confirmReplace = [&](const std::string&) { return static_cast<bool>(c.replace.at(question++)); };
    steps.deleteFile = [&](const std::string& path) { deleted.push_back(path); };
    EXPECT_EQ(ChooseNewDictionaryName("UserDictionary", steps), c.result) << c.what;
    EXPECT_EQ(proposed, c.proposed) << c.what;
    EXPECT_EQ(deleted, c.deleted) << c.what;
    // Every scripted answer must have been used, so stopping too early fails as well.
    EXPECT_EQ(answer, c.answers.size()) << c.what;
  }
}

}  // namespace
