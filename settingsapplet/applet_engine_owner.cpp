// The settings applet's engine owner.
#include "settingsapplet/applet_engine_owner.h"

#include "client/error_loggers.h"
#include "client/ui_language.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "settingsapplet/applet_info.h"

namespace prefdeck {

namespace {

// Shows each engine message at once, in the applet's texts.
class AppletErrorAlerter : public SimpleErrorLoggingAlerter {
 public:
  AppletErrorAlerter() : SimpleErrorLoggingAlerter(false) {}
  // The first argument is not used; the code, its arguments and the summary go on to
  // DescribeEngineError, which chooses the wording.
  std::string FormatMessage(LONG, LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                            const VARIANT* arg4, BSTR summary) override {
    return DescribeEngineError(code, arg1, arg2, arg3, arg4, summary);
  }
};

}  // namespace

// An empty specification is ignored, so the engine in use stays current.
void AppletEngineOwner::NoteCurrentEngineChanged(const EngineSpecificationRef& spec) {
  if (!spec.Empty()) SwitchToEngine(spec);
}

std::unique_ptr<PrefFile> AppletEngineOwner::CreateAppPrefFile() {
  auto file = std::make_unique<PrefFile>();
  file->SetKeyNames("Zorvander", "CommonPreferences", "Translation Engine");
  return file;
}

void AppletEngineOwner::ValidateEnginePreferences(IDispatch* preferences) {
  zr::ComPtr<SimpleErrorLoggingAlerter> alerter = zr::MakeObject<AppletErrorAlerter>();
  zr::ComPtr<ITranslationPreferences2> newer;
  zr::ComPtr<ITranslationPreferences> older;
  // Stays in force when `preferences` is null or offers neither interface, so both cases end in a
  // throw instead of passing as validated.
  HRESULT hr = E_NOINTERFACE;
  // The older interface is asked for only when the newer one is not available. A failed check
  // through the newer one is final and is not repeated through the older.
  if (preferences &&
      SUCCEEDED(preferences->QueryInterface(zr::IidOf<ITranslationPreferences2>(), newer.ReleaseAndGetVoidAddress())))
    hr = newer->Validate(alerter.Get());
  else if (preferences && SUCCEEDED(preferences->QueryInterface(zr::IidOf<ITranslationPreferences>(),
                                                                older.ReleaseAndGetVoidAddress())))
    hr = older->Validate(alerter.Get());
  zr::ThrowIfFailed(hr);
}

bool AppletPageOwner::ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                                              EditorOwnerWindow* parent) {
  if (spec.Empty()) return false;
  // Comes before the editor is made, so the switch remains even when no editor results and the
  // method returns false.
  Suite().SwitchToEngine(spec);
  zr::ComPtr<IUnknown> editor = CreateEnginePreferencesEditor(spec);
  if (!editor) return false;
  // The Japanese title fills both places after the English one, as the applet has no third
  // language.
  return ShowEnginePreferencesEditor(
      parent, editor.Get(), preferences,
      PickUIText(CurrentUILanguage(), "Shared Translation Options", "共通翻訳設定", "共通翻訳設定"), false, 0, pump_);
}

}  // namespace prefdeck
