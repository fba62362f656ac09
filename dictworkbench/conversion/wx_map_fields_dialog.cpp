// Dialog 811: the field mapping of tab-separated imports and exports.
#include "dictworkbench/conversion/wx_map_fields_dialog.h"

#include <stdexcept>

#include <wx/sizer.h>

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_combo_box.h"
#include "dictworkbench/conversion/conversion_fields.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"

// Dialog 811 lets the user choose a file column for each of eight entry fields, or the old format
// instead. The constructor loads the template, swaps its placeholders for combo boxes and fills
// them from the request. Choices stay in the controls until Confirm accepts them, and only then is
// the caller's request changed. The request is held by reference, so it must outlive the dialog.
// Throughout, a combo box selection is the column number plus one, with item 0 for no column.
void AddConversionDialogResources(zr::ui::ResourceTable& table);

namespace {

constexpr int kMapFieldsDialog = 811;
constexpr int kFirstFieldBox = 1101;
constexpr int kOldFormatBox = 1109;

}  // namespace

// The static initializer adds the templates once, at the first call; the comma expression only
// supplies a value to store. Callers that go through this function need no separate setup.
std::string ConversionDialogName(int number) {
  // The table is filled and read on the user-interface thread only.
  static const bool added = (AddConversionDialogResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
  return MakeResourceName(number);
}

MapConversionFieldsDialog::MapConversionFieldsDialog(ConversionFieldsRequest& request, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString()), request_(request) {
  SetName("MapConversionFieldsDialog");
  const std::string name = ConversionDialogName(kMapFieldsDialog);
  if (!zr::ui::LoadDialogTemplate(this, name))
    throw std::runtime_error("dialog template " + name + " cannot be loaded");
  // The template holds a place for each combo box; the boxes take the places.
  for (size_t field = 0; field < boxes_.size(); ++field) {
    // Fields 0 to 7 take the ids 1101 to 1108, just below the check box's 1109.
    const int id = kFirstFieldBox + static_cast<int>(field);
    // Looked up before the combo box is created, since both carry the same id.
    wxWindow* place = FindWindow(id);
    auto* box = new ComboBox_Led(this, id, wxDefaultPosition, place ? place->GetSize() : wxDefaultSize);
    box->SetMinSize(place ? place->GetMinSize() : wxDefaultSize);
    if (place) {
      // The placeholder must live until here: the new box takes its size, its sizer slot and then
      // its tab position. The last argument makes the search cover nested sizers. Replace does not
      // delete the old window, hence the Destroy below.
      GetSizer()->Replace(place, box, true);
      box->MoveAfterInTabOrder(place);
      place->Destroy();
    }
    boxes_[field] = box;
  }
  oldFormatBox_ = wxDynamicCast(FindWindow(kOldFormatBox), wxCheckBox);
  if (!oldFormatBox_) throw std::runtime_error("dialog template " + name + " has no check box");
  oldFormatBox_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCheckBoxClicked(); });
  // The handler does not skip the event, so the default OK handling does not run and a refused
  // mapping leaves the dialog open.
  Bind(wxEVT_BUTTON, &MapConversionFieldsDialog::OnOK, this, wxID_OK);
  OnInitDialog();
  // Comes after OnInitDialog, so the size fits the final label and leaves out a hidden check box.
  GetSizer()->SetSizeHints(this);
  CentreOnParent();
}

void MapConversionFieldsDialog::OnInitDialog() {
  const std::vector<std::u16string> items = ConversionFieldItems(request_.columnCount);
  for (size_t field = 0; field < boxes_.size(); ++field) {
    ComboBox_Led* box = boxes_[field];
    for (const auto& item : items) box->AppendItem(item);
    box->SetCurSel(request_.mapping[field] + 1);
  }
  oldFormatBox_->SetValue(request_.useOldFormat);
  // SetValue sends no event, so the handler is called once by hand to bring the field boxes in
  // line with the initial state.
  OnCheckBoxClicked();
  if (!request_.checkBoxLabel.empty()) {
    oldFormatBox_->SetLabel(wxString::FromUTF8(request_.checkBoxLabel));
  } else {
    oldFormatBox_->Hide();
  }
}

void MapConversionFieldsDialog::OnCheckBoxClicked() {
  // The box needs both an offer and a label to be seen. Its value counts even when hidden, so a
  // request that arrives with the old format set disables the field boxes.
  oldFormatBox_->Show(request_.offerOldFormat && !request_.checkBoxLabel.empty());
  const bool checked = oldFormatBox_->GetValue();
  for (ComboBox_Led* box : boxes_) box->Enable(!checked);
}

bool MapConversionFieldsDialog::Confirm() {
  // Works on a copy, so a refusal leaves the request as it was.
  ColumnMapping mapping = request_.mapping;
  // Undoes the shift made when filling: item 0 becomes -1 and item 3 becomes column 2.
  for (size_t field = 0; field < boxes_.size(); ++field) mapping[field] = boxes_[field]->GetCurSel() - 1;
  if (HasSharedColumn(mapping)) {
    ShowAlertDialog(303, SharedColumnText(), "");
    return false;
  }
  request_.mapping = mapping;
  request_.useOldFormat = oldFormatBox_->GetValue();
  return true;
}

void MapConversionFieldsDialog::OnOK(wxCommandEvent&) {
  if (Confirm()) EndModal(wxID_OK);
}

// When the user cancels, the request keeps its values, because only Confirm writes to it.
bool RunMapConversionFieldsDialog(ConversionFieldsRequest& request, wxWindow* parent) {
  MapConversionFieldsDialog dialog(request, parent);
  return dialog.ShowModal() == wxID_OK;
}
