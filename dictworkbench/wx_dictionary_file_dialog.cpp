// The dictionary file dialog over the platform's file chooser.
#include "dictworkbench/wx_dictionary_file_dialog.h"

#include <wx/filedlg.h>

bool WxDictionaryFileDialog::Show(const DictionaryFileDialogSetup& setup, bool newMode, std::string& path,
                                  int& filter) {
  wxString wildcard;
  for (const FileFilter& shown : setup.filters) {
    if (!wildcard.empty()) wildcard += "|";
    // The filter reads as given. Opening, the chooser matches either letter case. Naming a new
    // file, the chooser writes the filter's extension into the typed name: it gets the pattern as
    // the engine registered it, so that the name ends in the real extension.
    const std::string pattern = newMode ? shown.pattern : CaseInsensitivePattern(shown.pattern);
    wildcard += wxString::FromUTF8(shown.display) + "|" + wxString::FromUTF8(pattern);
  }
  const long style =
      newMode ? wxFD_SAVE | (setup.askBeforeReplacing ? wxFD_OVERWRITE_PROMPT : 0) : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
  // A proposed path opens the chooser in its folder with its name filled in.
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  wxFileDialog dialog(parent_, wxString::FromUTF8(setup.title), wxString::FromUTF8(folder), wxString::FromUTF8(name),
                      wildcard, style);
  if (setup.initialFilter >= 1) dialog.SetFilterIndex(setup.initialFilter - 1);
  if (dialog.ShowModal() != wxID_OK) return false;
  path = dialog.GetPath().utf8_string();
  filter = dialog.GetFilterIndex() + 1;
  return true;
}
