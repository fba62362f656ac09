// The registrar's form and its commands.
#include "addinregistrar/wx_plugwarden_view.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include "addinregistrar/ie_context_menu.h"
#include "addinregistrar/registrar_commands.h"
#include "addinregistrar/wx_registrar_dialogs.h"
#include "platform/ui/wx_dialog_template.h"

namespace zr::addinregistrar {

namespace {

// Fills a panel from a dialog template and keeps its controls and the frame's commands in step
// with the states the document reports. Start applies the first states and then starts the timer,
// whose ticks repeat RefreshStates. The command methods go through RunCommand, which holds the
// timer still while they work. A program's enum value doubles as the index into its check box id,
// its command id and its last known state.
constexpr int kRefreshTimer = 999;
constexpr int kRefreshMs = 500;
constexpr OfficeProgram kPrograms[] = {OfficeProgram::kWord, OfficeProgram::kExcel, OfficeProgram::kOutlook,
                                       OfficeProgram::kPowerPoint};

}  // namespace

PlugwardenView::PlugwardenView(wxWindow* parent, PlugwardenDoc& doc, CommandSetter setCommand)
    : wxPanel(parent, wxID_ANY), doc_(doc), setCommand_(std::move(setCommand)), timer_(this, kRefreshTimer) {
  ui::LoadDialogTemplate(this, RegistrarDialogName(101));
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { RefreshStates(); }, kRefreshTimer);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { BrowserMenuCommand(); }, kBrowserButton);
  for (OfficeProgram program : kPrograms) {
    // The program is captured by value, because the handler runs long after this loop has ended.
    Bind(
        wxEVT_CHECKBOX, [this, program](wxCommandEvent& event) { ProgramBoxClicked(program, event.IsChecked()); },
        kProgramBoxes[static_cast<int>(program)]);
  }
}

PlugwardenView::~PlugwardenView() { timer_.Stop(); }

void PlugwardenView::Start() {
  RefreshStates();
  // The states are applied first, since they decide which control is enabled and so can take the
  // focus.
  for (int id : {kBrowserButton, kWordBox, kExcelBox, kOutlookBox, kPowerPointBox}) {
    wxWindow* control = FindWindow(id);
    if (control && control->IsEnabled()) {
      control->SetFocus();
      break;
    }
  }
  timer_.Start(kRefreshMs);
}

void PlugwardenView::RefreshStates() {
  int browser = GetBrowserMenuState(doc_.screenShot());
  // lastBrowserState_ starts at -1, so a first answer of 0 or 1 counts as a change and is applied.
  if (browser != lastBrowserState_) {
    for (int id : {kBrowserLabel, kBrowserButton})
      if (wxWindow* control = FindWindow(id)) control->Enable(browser != 0);
    // The command needs state 1 exactly, while the label and the button need only a state other
    // than 0.
    setCommand_(kCmdBrowserMenu, browser == 1, false);
    lastBrowserState_ = browser;
  }
  for (OfficeProgram program : kPrograms) {
    const int index = static_cast<int>(program);
    const int state = doc_.GetApplicationState(program);
    // A registered program stays usable even when it is not available, so its add-ins can still be
    // removed.
    const bool usable = (state & (kAvailable | kRegistered)) != 0;
    const bool registered = (state & kRegistered) != 0;
    if (auto* box = dynamic_cast<wxCheckBox*>(FindWindow(kProgramBoxes[index]))) {
      box->Enable(usable);
      // SetValue sends no wxEVT_CHECKBOX, so a refresh does not come back as a click in
      // ProgramBoxClicked.
      box->SetValue(registered);
    }
    setCommand_(kProgramCommands[index], usable, registered);
    lastProgramStates_[index] = state;
  }
}

void PlugwardenView::RunCommand(const std::function<void()>& action) {
  // No refresh runs inside an action or its dialogs.
  timer_.Stop();
  action();
  timer_.Start(kRefreshMs);
}

void PlugwardenView::Register(OfficeProgram program) { doc_.RegisterApplicationAddins(program); }

void PlugwardenView::Unregister(OfficeProgram program) {
  doc_.UnregisterApplicationAddins(program,
                                   [this](int version) { RemovingAddinDialog::Run(GetParent(), doc_, version); });
}

void PlugwardenView::BrowserMenuCommand() {
  RunCommand([this] {
    // The command ends silently here while the browser check reports a running browser.
    if (doc_.running().IsApplicationRunning(kInternetExplorerCheck)) return;
    IEContextMenuSet set;
    set.Load();
    set.DetermineState();
    IEContextMenuDialog dialog(GetParent(), set);
    // 1 is the dialog's OK id. The set is local, so any other answer drops the edits.
    if (dialog.ShowModal() == 1) set.Apply();
  });
}

void PlugwardenView::ProgramMenuCommand(OfficeProgram program) {
  RunCommand([this, program] {
    const int index = static_cast<int>(program);
    // The choice rests on the last refresh, not a new query; the stopped timer keeps that state
    // fixed during the action.
    if (lastProgramStates_[index] & kRegistered) {
      Unregister(program);
      setCommand_(kProgramCommands[index], true, false);
    } else {
      Register(program);
      setCommand_(kProgramCommands[index], true, true);
    }
  });
}

void PlugwardenView::ProgramBoxClicked(OfficeProgram program, bool checked) {
  RunCommand([this, program, checked] {
    // The box already shows the new value here. The next refresh sets it again from the document's
    // state, whatever the outcome was.
    if (checked)
      Register(program);
    else
      Unregister(program);
  });
}

void PlugwardenView::AddinVersionsCommand() {
  RunCommand([this] {
    AddinVersionsDialog dialog(GetParent(), doc_);
    dialog.ShowModal();
  });
}

}  // namespace zr::addinregistrar
