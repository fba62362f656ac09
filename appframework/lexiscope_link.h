// The program's link to the dictionary workbench's automation object: made on first use from the
// ProgID the current engine names, configured for the calling program, kept in step with the
// engine and given up when the window goes.
#pragma once

#include <functional>
#include <string>

#include "client/engine_refs.h"
#include "platform/com/com_ptr.h"

class LexiscopeLink {
 public:
  // Who calls the workbench: the program's name (its settings' key and the workbench's title
  // suffix) and the X window id of its main window (0 when none).
  struct Caller {
    std::u16string product;
    std::function<long()> parentWindow;
  };

  explicit LexiscopeLink(Caller caller);
  // The program's one link (its caller set by the first call's arguments), never deleted.
  static LexiscopeLink& Get(const Caller& caller);

  // The workbench with a reference for the caller, made and configured first when there is none
  // and the ProgID is known; null when the ProgID is empty. An unregistered ProgID throws
  // AppletCreationError_CannotBeFound, a failed start AppletCreationError_CannotBeStarted (both
  // naming "Lexiscope").
  zr::ComPtr<IUnknown> GetWorkbench();
  // Follows an engine change: a workbench of another ProgID replaces the old one at once (shown
  // when the old one was), and the workbench browses `preferences`. Failures of handing over the
  // preferences are swallowed; a failed start of the new workbench throws as GetWorkbench.
  void SetEngine(const EngineSpecificationRef& spec, IDispatch* preferences);
  bool IsWorkbenchVisible();
  // Hides the workbench and lets it go, in that order; the reference goes even when hiding fails
  // (the failure is thrown after, as zr::ComError). `forgetNames` empties the ProgIDs.
  void ReleaseWorkbench(bool forgetNames);

  const std::u16string& WorkbenchProgID() const { return progId_; }
  const std::u16string& EditorProgID() const { return editorProgId_; }

 private:
  Caller caller_;
  zr::ComPtr<IUnknown> workbench_;
  std::u16string progId_;
  // The engine's user-dictionary editor, read beside the workbench's ProgID.
  std::u16string editorProgId_;
};

// Hands the workbench the engine preferences through its newer interface, else the older one;
// E_NOINTERFACE (thrown as zr::ComError) with neither, the call's failure thrown.
void PutWorkbenchPreferences(IUnknown* workbench, IDispatch* preferences);
// Shows or hides the workbench's window; failures thrown as zr::ComError.
void ShowWorkbenchWindow(IUnknown* workbench, bool show);
