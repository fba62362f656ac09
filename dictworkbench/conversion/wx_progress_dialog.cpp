// Dialog 311 and the workbench's idle-refreshed progress dialog.
#include "dictworkbench/conversion/wx_progress_dialog.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/stattext.h>

#include "dictworkbench/conversion/wx_map_fields_dialog.h"
#include "platform/ui/wx_dialog_template.h"

namespace {

// The progress dialog takes its title, message, visibility and cancel flag from an owner.
// UpdateDisplay asks the owner afresh each time and brings the window in line.
// MyProgressNotificationWnd has it called at idle time, either through the application's idler
// list or through its own idle event. A new count is therefore not drawn at once: it wakes idle
// processing, which then refreshes the text.
constexpr int kProgressDialog = 311;
constexpr int kProgressText = 1101;

}  // namespace

// A resource of -1 selects dialog 311, the only layout whose message text UpdateDisplay fills in.
ProgressNotificationWnd::ProgressNotificationWnd(ProgressNotificationWndOwner& owner, int resource)
    : wxDialog(owner.GetParentWindow(), wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      owner_(owner),
      defaultLayout_(resource == -1) {
  SetName("ProgressNotificationWnd");
  zr::ui::LoadDialogTemplate(this, ConversionDialogName(defaultLayout_ ? kProgressDialog : resource));
  SetTitle(wxString::FromUTF8(owner_.GetTitle()));
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
  // The close event is not skipped, so the window is hidden like on Cancel and not destroyed; its
  // lifetime stays with whoever created it.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
  CentreOnParent();
}

ProgressNotificationWnd::~ProgressNotificationWnd() { NoteDestroyed(); }

void ProgressNotificationWnd::UpdateDisplay() {
  const bool visible = owner_.IsWindowRequested();
  if (visible != IsShown()) Show(visible);
  // The text is left alone while hidden, and brought up to date in the same call that shows the
  // window.
  if (!visible || !defaultLayout_) return;
  char text[1024];
  std::snprintf(text, sizeof text, owner_.GetMessage().c_str(), count_);
  if (auto* field = wxDynamicCast(FindWindow(kProgressText), wxStaticText)) {
    const wxString label = wxString::FromUTF8(text);
    // This runs on every idle pass, so the label is set only when it differs, which avoids
    // needless repainting.
    if (field->GetLabel() != label) field->SetLabel(label);
  }
}

void ProgressNotificationWnd::OnCancel() {
  // The owner learns of the cancelling first. Hiding is immediate, but the next UpdateDisplay
  // again follows what the owner requests.
  owner_.SetCancelled(true);
  Hide();
}

MyProgressNotificationWnd::MyProgressNotificationWnd(ProgressNotificationWndOwner& owner)
    : ProgressNotificationWnd(owner), idleOwner_(dynamic_cast<IdleOwner*>(wxTheApp)) {
  if (idleOwner_)
    idleOwner_->AddIdler(this);
  else
    Bind(wxEVT_IDLE, [this](wxIdleEvent&) { UpdateDisplay(); });
}

MyProgressNotificationWnd::~MyProgressNotificationWnd() {
  // The idler list holds a plain pointer to this dialog, so it must be taken out before the dialog
  // goes.
  if (idleOwner_) idleOwner_->RemoveIdler(this);
}

void MyProgressNotificationWnd::SetProgressCount(int count) {
  ProgressNotificationWnd::SetProgressCount(count);
  // Without this an idle application might not refresh until some other event arrived.
  wxWakeUpIdle();
}

int MyProgressNotificationWnd::DoIdleWork() {
  UpdateDisplay();
  return 0;
}

ProgressWindowFactory MyProgressWindowFactory() {
  return [](ProgressNotificationWndOwner& owner) -> std::unique_ptr<ProgressWindow> {
    return std::make_unique<MyProgressNotificationWnd>(owner);
  };
}
