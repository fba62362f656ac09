// Dialog 811 "Set Conversion Fields": the column of each entry field of a tab-separated file, or
// the engine's own text format through its check box.
#pragma once

#include <array>
#include <string>

#include <wx/checkbox.h>
#include <wx/dialog.h>

#include "dictworkbench/conversion/tab_import.h"

class ComboBox_Led;

// The name of resource `number` of the conversion's dialogs in the interface language, the
// templates added to the program's table on first use.
std::string ConversionDialogName(int number);

class MapConversionFieldsDialog : public wxDialog {
 public:
  // Edits `request` in place: on OK its mapping and old-format flag hold the user's choices.
  explicit MapConversionFieldsDialog(ConversionFieldsRequest& request, wxWindow* parent = nullptr);

  ComboBox_Led* FieldBox(size_t field) { return boxes_[field]; }
  wxCheckBox* OldFormatBox() { return oldFormatBox_; }
  // Reads the choices; refuses two fields on one column with alert 303 and answers false.
  bool Confirm();

 private:
  void OnInitDialog();
  void OnCheckBoxClicked();
  void OnOK(wxCommandEvent& event);

  ConversionFieldsRequest& request_;
  std::array<ComboBox_Led*, 8> boxes_{};
  wxCheckBox* oldFormatBox_ = nullptr;
};

// Runs the dialog modally; true for OK.
bool RunMapConversionFieldsDialog(ConversionFieldsRequest& request, wxWindow* parent);
