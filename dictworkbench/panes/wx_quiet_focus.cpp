// Focus the workbench moves by itself, without bringing its window to the front.
#include "dictworkbench/panes/wx_quiet_focus.h"

#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <map>

namespace {

// For each top-level window that was inactive when asked, the control waiting for the focus
// (null once given); its activation handler is bound once, when the window is first listed.
std::map<wxWindow*, wxWeakRef<wxWindow>>& WaitingControls() {
  static std::map<wxWindow*, wxWeakRef<wxWindow>> waiting;
  return waiting;
}

void GiveWaitingFocus(wxTopLevelWindow* top) {
  auto found = WaitingControls().find(top);
  // A window that was active only for a moment (the person already works elsewhere again) waits on.
  if (found == WaitingControls().end() || !top->IsActive()) return;
  wxWindow* control = found->second;
  found->second = nullptr;
  if (control && control->IsShownOnScreen()) control->SetFocus();
}

}  // namespace

void FocusQuietly(wxWindow* control) {
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(control));
  if (!top || top->IsActive()) {
    if (top) {
      auto found = WaitingControls().find(top);
      if (found != WaitingControls().end()) found->second = nullptr;
    }
    control->SetFocus();
    return;
  }
  auto [entry, added] = WaitingControls().try_emplace(top);
  entry->second = control;
  if (!added) return;
  top->Bind(wxEVT_ACTIVATE, [top](wxActivateEvent& event) {
    event.Skip();
    // At once, before a press that activated the window goes to the control it presses.
    if (event.GetActive()) GiveWaitingFocus(top);
  });
  top->Bind(wxEVT_DESTROY, [top](wxWindowDestroyEvent& event) {
    event.Skip();
    if (event.GetEventObject() == top) WaitingControls().erase(top);
  });
}
