// The dialog "Dictionaries to Search" from template 810.
#include "dictworkbench/panes/wx_search_dictionaries_dialog.h"

#include <stdexcept>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/statbox.h>

#include "appframework/ui_texts.h"
#include "dictworkbench/panes/wx_simple_scroller.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"

// Lets the user pick the dictionaries to search: a template supplies the frame, and a scrolling
// list of check boxes is laid into its group box. ChooseSearchDictionaries builds the dialog, runs
// it modally and reads the ticks back. The boxes and the copied list of open dictionaries share
// one index, and both filling and reading rely on it.
void AddSearchPaneDialogResources(zr::ui::ResourceTable& table);

namespace {

constexpr int kOkButton = 1, kCancelButton = 2;

std::string DialogName() {
  // The table is filled and read on the user-interface thread only.
  static const bool added = (AddSearchPaneDialogResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
  // The static's initializer registers the resources before the name is first used, and later
  // calls skip it.
  return MakeResourceName(CustomizeSearchListDialog::kDialogNumber);
}

}  // namespace

CustomizeSearchListDialog::CustomizeSearchListDialog(wxWindow* parent, const std::vector<OpenDictionaryInfo>& open,
                                                     const std::vector<OpenDictionaryInfo>& checked)
    : wxDialog(parent, wxID_ANY, wxString()), open_(open) {
  SetName("CustomizeSearchListDialog");
  const std::string name = DialogName();
  if (!zr::ui::LoadDialogTemplate(this, name))
    throw std::runtime_error("dialog template " + name + " cannot be loaded");
  // The list inside the group box's frame, below its top edge.
  wxWindow* group = FindWindow(kGroupBox);
  wxRect area = group ? group->GetRect() : wxRect(GetClientSize());
  // A group of 200 by 150 at (10, 10) gives a list of 190 by 125 at (15, 30).
  area.x += 5;
  area.width -= 10;
  area.y += 20;
  area.height -= 25;
  list_ = new SimpleScroller(this, wxID_ANY, area.GetPosition(), area.GetSize());
  std::vector<std::u16string> names;
  for (const OpenDictionaryInfo& dictionary : open_) names.push_back(dictionary.displayName);
  boxes_ = list_->AddCheckBoxes(names, GetFont());
  // An entry of `checked` that is no longer open matches no box and drops out.
  for (size_t i = 0; i < open_.size(); ++i)
    for (const OpenDictionaryInfo& ticked : checked)
      if (ticked.mangledName == open_[i].mangledName) boxes_[i]->SetValue(true);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); }, kOkButton);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, kCancelButton);
  // The buttons carry the ids 1 and 2, not wxID_OK and wxID_CANCEL, so Escape and Enter handling
  // must be told of them.
  SetEscapeId(kCancelButton);
  SetAffirmativeId(kOkButton);
}

std::vector<OpenDictionaryInfo> CustomizeSearchListDialog::Chosen() const {
  std::vector<OpenDictionaryInfo> chosen;
  for (size_t i = 0; i < open_.size(); ++i)
    if (boxes_[i]->GetValue()) chosen.push_back(open_[i]);
  return chosen;
}

std::optional<std::vector<OpenDictionaryInfo>> ChooseSearchDictionaries(
    wxWindow* parent, const std::vector<OpenDictionaryInfo>& open, const std::vector<OpenDictionaryInfo>& checked) {
  CustomizeSearchListDialog dialog(parent, open, checked);
  dialog.CentreOnParent();
  // Cancelling gives nullopt, while OK with no box ticked gives an empty list; callers must tell
  // the two apart.
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.Chosen();
}
