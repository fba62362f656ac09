// The Details pane's question before deleting, dialog 2439.
#include <wx/button.h>
#include <wx/checkbox.h>

#include "dictworkbench/panes/wx_details_pane.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_dialog_template.h"

// Generated from dialogs/delete_question_2439.*.
void AddDetailsDialogResources(zr::ui::ResourceTable& table);

SummaryView::MyDlg::MyDlg(wxWindow* parent, int uiLanguage) : wxDialog(parent, wxID_ANY, wxString()) {
  AddDetailsDialogResources(zr::ui::ResourceTable::Program());
  // The template is chosen by dialog number and interface language. If it cannot be loaded, the
  // constructor stops here with no handlers bound, and Run relies on loaded_ to avoid showing an
  // empty window.
  loaded_ = zr::ui::LoadDialogTemplate(this, zr::ui::MakeResourceName(2439, uiLanguage));
  if (!loaded_) return;
  if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kAlwaysCheckId))) box->SetValue(true);
  // The pressed button's own id becomes the result of ShowModal, which Run compares with
  // kDeleteId.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { EndModal(event.GetId()); });
  // The template's buttons carry the dialog answers' numbers: 1 Delete, 2 Cancel.
  SetEscapeId(kCancelId);
  SetAffirmativeId(kDeleteId);
  if (auto* remove = dynamic_cast<wxButton*>(FindWindow(kDeleteId))) remove->SetDefault();
  CentreOnParent();
}

bool SummaryView::MyDlg::Run(bool& alwaysCheck) {
  // Answers as Cancel would and leaves the caller's alwaysCheck as it was.
  if (!loaded_) return false;
  const bool chosen = ShowModal() == kDeleteId;
  // Read after either answer, so Cancel hands back the box's state too.
  if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kAlwaysCheckId))) alwaysCheck = box->GetValue();
  return chosen;
}
