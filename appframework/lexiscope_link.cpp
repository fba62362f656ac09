// The program's link to the dictionary workbench.
#include "appframework/lexiscope_link.h"

#include "appframework/application_info.h"
#include "idl/lexiscope.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// Keeps one workbench object per link and replaces it when the engine names another ProgID.
// SetEngine stores the ProgID, GetWorkbench turns it into a configured object on demand, and
// ReleaseWorkbench hides and drops that object. Until SetEngine has stored a ProgID, GetWorkbench
// answers null. Window and settings calls go through the newer interface by way of Configure,
// while the title suffix uses the older one.
constexpr DWORD kAnyContext = CLSCTX_LOCAL_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_INPROC_SERVER;

// Asks for the newer interface on each call; a workbench without it gives E_NOINTERFACE and the
// step does not run, so the caller decides whether that matters.
HRESULT Configure(IUnknown* workbench, const std::function<HRESULT(ILexiscopeApplication2&)>& step) {
  zr::ComPtr<ILexiscopeApplication2> newer = zr::QueryAs<ILexiscopeApplication2>(workbench);
  return newer ? step(*newer) : E_NOINTERFACE;
}

}  // namespace

LexiscopeLink::LexiscopeLink(Caller caller) : caller_(std::move(caller)) {}

LexiscopeLink& LexiscopeLink::Get(const Caller& caller) {
  static LexiscopeLink* link = new LexiscopeLink(caller);
  return *link;
}

zr::ComPtr<IUnknown> LexiscopeLink::GetWorkbench() {
  if (workbench_ || progId_.empty()) return workbench_;
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId_.c_str(), &clsid))) throw AppletCreationError_CannotBeFound{{"Lexiscope"}};
  zr::ComPtr<IUnknown> made;
  if (FAILED(CoCreateInstance(clsid, nullptr, kAnyContext, IID_IUnknown, made.ReleaseAndGetVoidAddress())) || !made)
    throw AppletCreationError_CannotBeStarted{{"Lexiscope"}};
  // Each step may fail alone; the workbench then works without it.
  const zr::Bstr maker(u"Zorvander"), product(caller_.product), section(u"Lexiscope Preferences");
  Configure(made.Get(), [&](ILexiscopeApplication2& workbench) {
    return workbench.put_PreferencesRegistryPath(maker.Get(), product.Get(), section.Get());
  });
  // Calling an empty std::function throws std::bad_function_call, so a caller without a window
  // function is given 0 here.
  const long parent = caller_.parentWindow ? caller_.parentWindow() : 0;
  Configure(made.Get(), [&](ILexiscopeApplication2& workbench) { return workbench.put_ParentWindow(parent); });
  if (zr::ComPtr<ILexiscopeApplication> older = zr::QueryAs<ILexiscopeApplication>(made.Get()))
    older->put_ApplicationTitleSuffix(product.Get());
  // Stored only once creation has succeeded: after either throw above the member is still null,
  // and the next call tries again.
  workbench_ = made;
  return workbench_;
}

void LexiscopeLink::SetEngine(const EngineSpecificationRef& spec, IDispatch* preferences) {
  std::u16string progId, editorProgId;
  try {
    progId = spec.GetLexiscopeProgIDW();
    // Read second, so when only this call throws, the workbench's ProgID read before it still
    // counts and the editor's stays empty.
    editorProgId = spec.GetUserDictionaryEditorProgIDW();
  } catch (const zr::ComError&) {
    // An engine that names no workbench.
  }
  // Must be asked before ReleaseWorkbench, which hides the window and drops the pointer; asked
  // later, the answer would not be the old workbench's.
  const bool wasVisible = IsWorkbenchVisible();
  bool replaced = false;
  editorProgId_ = editorProgId;
  if (progId != progId_) {
    progId_ = progId;
    if (workbench_) {
      try {
        // False keeps the names: true would clear the ProgID stored just above, and GetWorkbench
        // would then answer null.
        ReleaseWorkbench(false);
      } catch (const zr::ComError&) {
        // The old workbench is let go all the same.
      }
      // Only a live workbench is replaced at once; without one, just the name changes and creation
      // waits for GetWorkbench. An empty new ProgID gives null here, so nothing is shown below.
      replaced = static_cast<bool>(GetWorkbench());
    }
  }
  if (workbench_ && preferences) {
    try {
      PutWorkbenchPreferences(workbench_.Get(), preferences);
    } catch (const zr::ComError&) {
      // A workbench that refuses them keeps the preferences it had, and browses on with those.
    }
  }
  if (wasVisible && replaced) ShowWorkbenchWindow(workbench_.Get(), true);
}

bool LexiscopeLink::IsWorkbenchVisible() {
  if (!workbench_) return false;
  LONG visible = 0;
  const HRESULT hr = Configure(
      workbench_.Get(), [&](ILexiscopeApplication2& workbench) { return workbench.get_WindowVisible(&visible); });
  return SUCCEEDED(hr) && visible != 0;
}

void LexiscopeLink::ReleaseWorkbench(bool forgetNames) {
  HRESULT hidden = S_OK;
  if (workbench_) {
    hidden =
        Configure(workbench_.Get(), [](ILexiscopeApplication2& workbench) { return workbench.put_WindowVisible(0); });
    workbench_.Reset();
  }
  if (forgetNames) {
    progId_.clear();
    editorProgId_.clear();
  }
  // Thrown last, so the names are cleared too when hiding fails. A workbench without the newer
  // interface also ends here, with E_NOINTERFACE from Configure.
  zr::ThrowIfFailed(hidden);
}

void PutWorkbenchPreferences(IUnknown* workbench, IDispatch* preferences) {
  if (zr::ComPtr<ILexiscopeApplication2> newer = zr::QueryAs<ILexiscopeApplication2>(workbench)) {
    // Once the newer interface is found its answer is final: a failure is thrown and the older
    // interface is not tried.
    zr::ThrowIfFailed(newer->put_TranslationPreferences(preferences));
    return;
  }
  zr::ComPtr<ILexiscopeApplication> older = zr::QueryAs<ILexiscopeApplication>(workbench);
  if (!older) throw zr::ComError(E_NOINTERFACE);
  zr::ThrowIfFailed(older->put_TranslationPreferences(preferences));
}

void ShowWorkbenchWindow(IUnknown* workbench, bool show) {
  zr::ThrowIfFailed(Configure(workbench, [show](ILexiscopeApplication2& app) { return app.put_WindowVisible(show); }));
}
