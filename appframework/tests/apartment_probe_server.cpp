// A windowed program that serves one automation object from its user-interface thread, for the
// tests of calls that other processes make into it. Started by COM (-Embedding): it shows a
// window, registers its class and runs until a caller asks it to quit.
//
// The object's methods, by dispid: 1 State (bit 0: the call runs on the user-interface thread,
// bit 1: the main window is on the screen, bit 2: an alert is open), 2 OpenAlert (opens alert 304
// after the call has returned), 3 CloseAlert, 4 Quit, 5 BusyFor (milliseconds: the program is busy,
// its message filter refusing calls, for that long from now).
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/timer.h>

#include "appframework/alerts.h"
#include "appframework/app_com_module.h"
#include "appframework/tests/apartment_probe.h"
#include "appframework/wx_app_base.h"
#include "platform/com/class_factory.h"
#include "platform/kernel/paths.h"

namespace {

class ProbeInfo : public ApplicationInfo {
 public:
  std::string GetApplicationName() override { return "ApartmentProbe"; }
};

class Probe : public zr::ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override;
};

class ProbeApp;
ProbeApp* g_app = nullptr;

class ProbeApp : public AppBase {
 public:
  ProbeApp() : AppBase(info_) { g_app = this; }

  LONG State() const {
    LONG state = 0;
    if (wxIsMainThread()) state |= kProbeOnUiThread;
    if (frame_ && frame_->IsShownOnScreen()) state |= kProbeWindowShown;
    if (alert_) state |= kProbeAlertOpen;
    return state;
  }
  void OpenAlert() {
    CallAfter([this] {
      ShowAlertDialog(304, "A call arrives while this alert is open.");
      alert_ = nullptr;
    });
  }
  void CloseAlert() {
    if (alert_) alert_->EndModal(1);
  }
  void BusyFor(int milliseconds) {
    if (!MessageFilter() || busy_.IsRunning()) return;
    MessageFilter()->BeginBusyState();
    busy_.StartOnce(milliseconds);
  }
  void Quit() {
    CallAfter([this] { frame_->Close(); });
  }

 protected:
  bool AppInitInstance() override {
    AlertSink().whenShown = [this](wxDialog& dialog) { alert_ = &dialog; };
    busy_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { MessageFilter()->EndBusyState(); });
    auto factory = [] { return zr::ComPtr<IUnknown>(zr::MakeObject<zr::ClassFactory<Probe>>()->Identity()); };
    if (!module_.SetUp({{kProbeClass, factory}}, {}, AppTemplateCommandLine(), zr::ModulePath())) return false;
    frame_ = new wxFrame(nullptr, wxID_ANY, "apartment probe", wxPoint(40, 40), wxSize(320, 200));
    frame_->Show();
    SetTopWindow(frame_);
    module_.RegisterClassObjects();
    return true;
  }
  int AppExitInstance() override {
    module_.Terminate();
    return 0;
  }

 private:
  ProbeInfo info_;
  AppComModule module_;
  wxFrame* frame_ = nullptr;
  wxDialog* alert_ = nullptr;
  wxTimer busy_;
};

HRESULT Probe::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) {
  switch (id) {
    case kProbeState:
      if (result) {
        result->vt = VT_I4;
        result->lVal = g_app->State();
      }
      return S_OK;
    case kProbeOpenAlert: g_app->OpenAlert(); return S_OK;
    case kProbeCloseAlert: g_app->CloseAlert(); return S_OK;
    case kProbeQuit: g_app->Quit(); return S_OK;
    case kProbeBusyFor:
      if (!params || params->cArgs != 1 || params->rgvarg[0].vt != VT_I4) return DISP_E_BADPARAMCOUNT;
      g_app->BusyFor(params->rgvarg[0].lVal);
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace

wxIMPLEMENT_APP(ProbeApp);
