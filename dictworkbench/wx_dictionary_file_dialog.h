// The dictionary file dialog on the window layer.
#pragma once

#include "dictworkbench/dictionary_file_types.h"

class wxWindow;

class WxDictionaryFileDialog : public DictionaryFileDialog {
 public:
  explicit WxDictionaryFileDialog(wxWindow* parent) : parent_(parent) {}
  // The open form for a dictionary to open; for a new dictionary the save form, in which the
  // platform's chooser lets a name be typed (asking before an existing file is replaced when the setup says so).
  bool Show(const DictionaryFileDialogSetup& setup, bool newMode, std::string& path, int& filter) override;

 private:
  wxWindow* parent_;
};
