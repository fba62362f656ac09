// The file types of the dictionary file dialog: the extensions engines registered under the
// classes root, grouped by engine with the current engine's first, the dialog's filters, the
// filter chosen first and the extension a bare name gets.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// One registered extension (with its dot) as its keys tell it.
struct RegisteredExtension {
  std::string extension;
  std::string engine;  // the default value of its "TranslationEngine" key
  bool preferred = false;
};

// The extensions under the classes root that have "TranslationEngine" (open mode) or
// "IsAUserDictionary" (new mode), in the registry's order; keys that cannot be read are skipped.
std::vector<RegisteredExtension> FindRegisteredExtensions(bool newMode);

struct DictionaryFileLists {
  std::vector<std::string> own;
  std::vector<std::string> preferred;
  std::vector<std::string> recognised;
  std::map<std::string, std::vector<std::string>> byEngine;
  // The own extensions, else the preferred ones, else every one found.
  std::vector<std::string> result;
};
// The lists of the dialog for the extensions found, the current engine ("" when no window is
// active) and the mode. ".jud" extensions never count as preferred.
DictionaryFileLists BuildDictionaryFileLists(const std::vector<RegisteredExtension>& found,
                                             const std::string& currentEngine, bool newMode);

struct FileFilter {
  std::string display;  // "Dictionaries (*.zru;*.sdej)"
  std::string pattern;  // "*.zru;*.sdej", as shown; see CaseInsensitivePattern
};
struct DictionaryFileDialogSetup {
  std::string title;
  std::vector<FileFilter> filters;
  int initialFilter = 1;  // counting from 1
  // The save form asks before an existing file is chosen; File New asks itself (alert 308).
  bool askBeforeReplacing = true;
};
// "*.zru;*.sdej": each extension as "*" and the extension (a dot put in front when it lacks one),
// joined by ";"; an empty list gives "*.*".
std::string PatternText(const std::vector<std::string>& extensions);
// The dialog's title, filters and first filter in the current interface language.
DictionaryFileDialogSetup SetUpDictionaryFileDialog(const DictionaryFileLists& lists, const std::string& currentEngine,
                                                    bool newMode);
// The extension (with its dot) a name typed without one gets under filter `filter` (from 1);
// empty when the filter gives none ("All Recognized" among them).
std::string DefaultExtensionFor(const DictionaryFileLists& lists, int filter, bool newMode);
// The path with the default extension appended when its file name has no dot.
std::string WithDefaultExtension(const std::string& path, const std::string& extension);
// The pattern as the platform's chooser matches it: it compares letter case where the user's
// other systems did not, so each letter becomes a bracket of both cases ("*.[zZ][rR][uU]").
std::string CaseInsensitivePattern(const std::string& pattern);

// The file dialog as the workbench uses it, so that tests can stand in for the user.
class DictionaryFileDialog {
 public:
  virtual ~DictionaryFileDialog() = default;
  // Shows the dialog set up so, with `path` as the proposed name; on OK true, with the chosen
  // path and the filter (from 1) in use.
  virtual bool Show(const DictionaryFileDialogSetup& setup, bool newMode, std::string& path, int& filter) = 0;
};

// Asks for a dictionary to open (`path` empty) or a new user dictionary's name (`path` the
// proposed name) through `dialog`; on OK true with `path` the chosen path, a bare name given the
// extension of the filter in use. Cancel leaves `path` unchanged.
bool PromptForDictionaryFile(std::string& path, const std::string& currentEngine, DictionaryFileDialog& dialog);

// What File New asks of the user and of the file system.
struct NewDictionaryNameSteps {
  std::function<bool(std::string& path)> prompt;  // the file dialog with `path` proposed; false on Cancel
  std::function<bool(const std::string& path)> exists;
  std::function<bool(const std::string& path)> confirmReplace;  // alert 308: true on OK
  std::function<void(const std::string& path)> deleteFile;      // reports its own failure (alert 307)
};
// File New's name for a new user dictionary, starting from `proposed`: asked again (with the
// last name chosen) while the user declines to replace an existing file; an existing file the
// user agreed to replace is deleted. Empty when the user cancelled the dialog.
std::string ChooseNewDictionaryName(const std::string& proposed, const NewDictionaryNameSteps& steps);
