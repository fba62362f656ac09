// Start-up choices of a windowed program.
#include "appframework/application_start.h"

#include <climits>

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/registry/registry.h"
#include "platform/ui/user_locale.h"

namespace {

// Settles what a program needs before its first window exists. The interface language comes from
// the common preferences or the user's locale, and the window tag is a hash of the application
// name. The help paths are built by pure string work on the program path, with '/' as separator.
// Registering a document type writes the type's own keys first and then decides, from the
// extension's present owner and the mode, whether the extension is pointed at the type.
constexpr int kAlertQuestion = 310;

constexpr UIText kTakeOverQuestion{
    "'%s' files are already registered to another application. Would you like to launch '%s' when these files are "
    "opened?",
    "'%s' ファイルはすでに別アプリケーションに登録されています。これらのファイルを開くとき、同時に '%s' "
    "も起動しますか？",
    "'%s' archivos ya están registrados en otra aplicación. ¿Le gustaría iniciar '%s' cuando estos archivos sean "
    "abiertos?"};

// Sets the default value of HKEY_CLASSES_ROOT\<path>, creating the key; false when the key
// cannot be made.
bool SetClassesDefault(const std::string& path, const std::string& value) {
  HKEY key = nullptr;
  // An existing key is opened rather than refused, so registering again simply overwrites the
  // earlier value.
  if (RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  RegistryInterfaceOnKey file(key);
  file.SetStringValue("", value);
  return true;
}

// The default value of HKEY_CLASSES_ROOT\<path>, whole; empty when it cannot be read.
std::string ClassesDefault(const std::string& path) {
  HKEY key = nullptr;
  // Opens without creating, so asking about an extension leaves no key behind. A missing key gives
  // an empty text, which RegisterDocumentType takes as "nobody owns it".
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  RegistryInterfaceOnKey file(key);
  std::string value;
  file.GetStringValue("", value);
  return value;
}

}  // namespace

int HashString(std::string_view text, int modulus) {
  uint32_t sum = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Sign extension is part of the result: byte 0xE9 adds 0xFFFFFFE9, not 0xE9. Naming signed
    // char gives the same hash where plain char is unsigned.
    uint32_t byte = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])));
    // For "abc" this adds 97, 98 * 2 and 99 * 4, giving 689. The index is taken modulo 32 because
    // shifting a 32-bit value by 32 or more is undefined, and the unsigned sum wraps without
    // undefined behaviour.
    sum += byte << (i % 32);
  }
  int32_t value = static_cast<int32_t>(sum);
  // The remainder takes the sign of the sum, so the result can be negative. Zero is tested first
  // because a remainder by zero is undefined.
  return modulus == 0 ? value : value % modulus;
}

int GetInstanceTag(const std::string& applicationName) { return HashString(applicationName, INT_MAX); }

int ChooseUILanguage(RegistryInterface& commonPrefs, LCID userLocale) {
  // Stays true when the preference is missing, so a fresh installation follows the locale.
  bool useLocale = true;
  commonPrefs.GetBoolValue("UseOSUserDefaultUILanguage", useLocale);
  if (useLocale) return UILanguageFromLCID(userLocale);
  std::string name;
  if (commonPrefs.GetStringValue("CurrentUILanguage", name)) return UILanguageFromName(name);
  int current = CurrentUILanguage();
  // Storing the name makes the next start read the same language instead of taking whatever is
  // current then.
  commonPrefs.SetStringValue("CurrentUILanguage", UILanguageName(current));
  return current;
}

void SetUpUILanguage() {
  ZRCommonPrefsFile prefs;
  UILanguageState::Instance().Change(ChooseUILanguage(prefs, zr::ui::GetUserDefaultUILocale()));
}

std::string GetAppFolder(const std::string& programPath) {
  // The slash is kept so that a file name can be appended directly. A bare file name gives an
  // empty folder, which makes the paths built on it relative.
  size_t slash = programPath.rfind('/');
  return slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
}

std::string ProgramHelpFolder(const std::string& programPath) {
  const std::string folder = GetAppFolder(programPath);
  std::string name = programPath.substr(folder.size());
  // Cuts at the first dot, so "deck.old.cpl" becomes "deck"; a name that begins with a dot is kept
  // whole.
  if (const size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  // The folder without its last component and its '/': build/bin/ gives build.
  const std::string above = GetAppFolder(folder.empty() ? folder : folder.substr(0, folder.size() - 1));
  return above + "share/help/" + name + "/";
}

std::string GetHelpFilePath(const std::string& folder, int language) {
  switch (language) {
    case kUILanguageEnglish: return folder + "Help_E";
    case kUILanguageJapanese: return folder + "Help_J";
    case kUILanguageSpanish: return folder + "Help_S";
    default: return folder;
  }
}

std::string GetHelpPagePath(const std::string& helpFilePath) { return helpFilePath + "/index.htm"; }

bool RegisterShellOpenCommand(const std::string& programPath, const std::string& typeKey) {
  return SetClassesDefault(typeKey + "\\shell\\open\\command", "\"" + programPath + "\" \"%1\"");
}

bool RegisterDefaultIcon(const std::string& typeKey, const std::string& programPath, int icon) {
  // A negative number after the comma is a resource identifier, a positive one would be a position
  // in the file: icon 5 is written as ",-5".
  return SetClassesDefault(typeKey + "\\DefaultIcon", "\"" + programPath + "\",-" + std::to_string(icon));
}

void RegisterDocumentType(const DocumentType& type, DocumentTypeMode mode, const std::string& programPath,
                          const std::string& applicationName, bool startedWithRegServer) {
  // Resolved first, so the code below has just three modes to tell apart.
  if (mode == DocumentTypeMode::kBySwitch)
    mode = startedWithRegServer ? DocumentTypeMode::kTakeOver : DocumentTypeMode::kAsk;
  // The type's own keys are written whatever happens to the extension, so a refused takeover still
  // leaves the type registered.
  SetClassesDefault(type.typeName, type.description);
  RegisterDefaultIcon(type.typeName, programPath, type.icon);
  RegisterShellOpenCommand(programPath, type.typeName);

  std::string owner = ClassesDefault(type.extension);
  // An unowned extension, or one already naming this type, is written without a question even in
  // the kLeaveAlone mode.
  bool takeOver = owner.empty() || owner == type.typeName || mode == DocumentTypeMode::kTakeOver;
  if (!takeOver && mode == DocumentTypeMode::kAsk) {
    // The two "%s" in turn; a "%s" inside the description stays as it is.
    std::string question = kTakeOverQuestion.Pick();
    size_t at = question.find("%s");
    question.replace(at, 2, type.description);
    at = question.find("%s", at + type.description.size());
    question.replace(at, 2, applicationName);
    takeOver = ShowAlertDialog(kAlertQuestion, question, std::string()) == IDYES;
  }
  if (takeOver) SetClassesDefault(type.extension, type.typeName);
}
