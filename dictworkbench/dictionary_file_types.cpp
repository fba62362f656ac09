// Lists and filters of the dictionary file dialog.
#include "dictworkbench/dictionary_file_types.h"

#include <algorithm>
#include <cctype>

#include "appframework/ui_texts.h"
#include "dictworkbench/base/dictionary_names.h"
#include "platform/registry/registry.h"

namespace {

// Turns the dictionary extensions registered under the classes root into the filters of a file
// dialog, and turns the user's answer back into a full path. PromptForDictionaryFile runs the
// whole chain: registry scan, grouping by engine, dialog setup, dialog, default extension. Setup
// and DefaultExtensionFor must agree on what a filter number means, and both rely on the sorted
// order of the same byEngine map and on the same mode. ChooseNewDictionaryName is a separate loop
// that reaches the dialog and the file system only through the callbacks it is given.
constexpr UIText kDictionaries{"Dictionaries", "辞書", "Diccionarios"};
constexpr UIText kAllRecognized{"All Recognized", "可能な全てのﾌｧｲﾙ", "Todos reconocidos"};
constexpr UIText kFileOpen{"File Open", "ファイルを開く", "Abrir archivo"};
constexpr UIText kNewUserDictionary{"New User Dictionary", "新規ユーザ辞書", "Nuevo diccionario de usuario"};

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

FileFilter Filter(const std::string& name, const std::vector<std::string>& extensions) {
  const std::string pattern = PatternText(extensions);
  return {name + " (" + pattern + ")", pattern};
}

// An empty extension stays empty, which also keeps front() from being called on an empty string.
std::string WithDot(const std::string& extension) {
  return extension.empty() || extension.front() == '.' ? extension : "." + extension;
}

}  // namespace

std::vector<RegisteredExtension> FindRegisteredExtensions(bool newMode) {
  std::vector<RegisteredExtension> found;
  for (DWORD index = 0;; ++index) {
    char name[260];
    // Set again on each round, because RegEnumKeyExA overwrites it with the length of the name it
    // returned, without the terminating zero.
    DWORD length = sizeof name;
    // An error, a name too long for the buffer among them, ends the list with what was found.
    if (RegEnumKeyExA(HKEY_CLASSES_ROOT, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    const std::string extension(name, length);
    HKEY marker = nullptr;
    // Only the existence of the marker key counts here; its handle is closed at once and no value
    // is read from it.
    const std::string markerPath = extension + (newMode ? "\\IsAUserDictionary" : "\\TranslationEngine");
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, markerPath.c_str(), 0, KEY_READ, &marker) != ERROR_SUCCESS) continue;
    RegCloseKey(marker);
    RegisteredExtension registered{extension, {}, false};
    registered.engine = GetExtensionTranslationEngine(extension, &registered.preferred);
    found.push_back(std::move(registered));
  }
  return found;
}

DictionaryFileLists BuildDictionaryFileLists(const std::vector<RegisteredExtension>& found,
                                             const std::string& currentEngine, bool newMode) {
  DictionaryFileLists lists;
  // Walking backwards while preferred extensions are inserted at the front leaves those in
  // registry order, followed by the others in reverse. With .a and .c preferred, .a .b .c .d of
  // the current engine become own = .a .c .d .b.
  for (auto at = found.rbegin(); at != found.rend(); ++at) {
    const std::string& extension = at->extension;
    const bool preferred = at->preferred && !StartsWith(extension, ".jud");
    // Another engine's extension can enter only the preferred list, which serves as the fallback
    // when the current engine has nothing of its own.
    if (at->engine != currentEngine) {
      if (preferred) lists.preferred.push_back(extension);
    } else {
      if (preferred) {
        lists.own.insert(lists.own.begin(), extension);
        lists.preferred.push_back(extension);
      } else if (!newMode) {
        lists.own.push_back(extension);
      }
    }
    // In new mode an extension that is not preferred gets no entry in byEngine, so an engine with
    // no preferred extension gets no filter at all.
    if (newMode && !preferred) continue;
    // The wildcards are added with the first extension that gets this far. If none does, the list
    // stays empty and PatternText shows "*.*". Extensions the wildcards already cover are not
    // added a second time.
    if (lists.recognised.empty()) lists.recognised = {".zru*", ".td*", ".sd*"};
    if (!StartsWith(extension, ".zru") && !StartsWith(extension, ".td") && !StartsWith(extension, ".sd"))
      lists.recognised.push_back(extension);
    std::vector<std::string>& ofEngine = lists.byEngine[at->engine];
    if (preferred) {
      ofEngine.insert(ofEngine.begin(), extension);
    } else {
      ofEngine.push_back(extension);
    }
  }
  if (!lists.own.empty()) {
    lists.result = lists.own;
  } else if (!lists.preferred.empty()) {
    lists.result = lists.preferred;
  } else {
    for (const RegisteredExtension& extension : found) lists.result.push_back(extension.extension);
  }
  return lists;
}

std::string PatternText(const std::vector<std::string>& extensions) {
  if (extensions.empty()) return "*.*";
  std::string text;
  for (const std::string& extension : extensions) {
    if (!text.empty()) text += ';';
    text += "*" + WithDot(extension);
  }
  return text;
}

DictionaryFileDialogSetup SetUpDictionaryFileDialog(const DictionaryFileLists& lists, const std::string& currentEngine,
                                                    bool newMode) {
  DictionaryFileDialogSetup setup;
  setup.title = (newMode ? kNewUserDictionary : kFileOpen).Pick();
  if (!newMode) {
    // In open mode these two filters take numbers 1 and 2, so the engines start at 3. In new mode
    // the engines start at 1.
    setup.filters.push_back(Filter(kDictionaries.Pick(), lists.result));
    setup.filters.push_back(Filter(kAllRecognized.Pick(), lists.recognised));
    setup.initialFilter = currentEngine.empty() ? 2 : 1;
  }
  int position = 0;
  // Stays 1 when the current engine is empty or has no filter. The position counts engines alone,
  // so it equals the filter number only in new mode, the one mode that uses it.
  int engineFilter = 1;
  for (const auto& [engine, extensions] : lists.byEngine) {
    ++position;
    setup.filters.push_back(Filter(engine, extensions));
    if (!currentEngine.empty() && engine == currentEngine) engineFilter = position;
  }
  if (newMode) setup.initialFilter = engineFilter;
  setup.askBeforeReplacing = !newMode;
  return setup;
}

std::string DefaultExtensionFor(const DictionaryFileLists& lists, int filter, bool newMode) {
  if (!newMode && filter == 1) return lists.result.empty() ? std::string() : WithDot(lists.result.front());
  // Undoes the numbering of SetUpDictionaryFileDialog. In open mode filter 3 gives position 1, the
  // first engine, while filter 2 gives 0 and so no extension.
  const int position = newMode ? filter : filter - 2;
  if (position < 1 || position > static_cast<int>(lists.byEngine.size())) return std::string();
  const std::vector<std::string>& extensions = std::next(lists.byEngine.begin(), position - 1)->second;
  return extensions.empty() ? std::string() : WithDot(extensions.front());
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  // A dot counts only after the last slash: "/my.dir/words" with ".zru" becomes
  // "/my.dir/words.zru", while "/d/words.txt" stays as it is.
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return hasExtension || extension.empty() ? path : path + extension;
}

std::string CaseInsensitivePattern(const std::string& pattern) {
  std::string out;
  for (const char c : pattern) {
    // std::isalpha is undefined for negative values, hence the cast. The limit of 0x80 keeps the
    // bytes of multi-byte UTF-8 characters out of brackets, whatever the locale says about them.
    const unsigned char letter = static_cast<unsigned char>(c);
    if (std::isalpha(letter) && letter < 0x80) {
      out += '[';
      out += static_cast<char>(std::tolower(letter));
      out += static_cast<char>(std::toupper(letter));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

bool PromptForDictionaryFile(std::string& path, const std::string& currentEngine, DictionaryFileDialog& dialog) {
  // The incoming path selects the mode, so it has to be read before the dialog. The dialog works
  // on a copy, which leaves the caller's path alone on Cancel.
  const bool newMode = !path.empty();
  const DictionaryFileLists lists = BuildDictionaryFileLists(FindRegisteredExtensions(newMode), currentEngine, newMode);
  const DictionaryFileDialogSetup setup = SetUpDictionaryFileDialog(lists, currentEngine, newMode);
  std::string chosen = path;
  int filter = setup.initialFilter;
  if (!dialog.Show(setup, newMode, chosen, filter)) return false;
  path = WithDefaultExtension(chosen, DefaultExtensionFor(lists, filter, newMode));
  return true;
}

std::string ChooseNewDictionaryName(const std::string& proposed, const NewDictionaryNameSteps& steps) {
  std::string path = proposed;
  // Ends on Cancel, on a name that is free, or on consent to replace. After a refusal the path
  // keeps the name just chosen, and the next prompt proposes it.
  for (;;) {
    if (!steps.prompt(path)) return std::string();
    if (!steps.exists(path)) return path;
    if (steps.confirmReplace(path)) {
      steps.deleteFile(path);
      return path;
    }
  }
}
