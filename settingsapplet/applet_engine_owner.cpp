// The settings applet's engine owner.
#include "settingsapplet/applet_engine_owner.h"

#include "client/ui_language.h"

void AppletEngineOwner::NoteCurrentEngineChanged(const EngineSpecificationRef& spec) {
  if (!spec.Empty()) SwitchToEngine(spec);
}

std::unique_ptr<PrefFile> AppletEngineOwner::CreateAppPrefFile() {
  auto file = std::make_unique<PrefFile>();
  file->SetKeyNames("Zorvander", "CommonPreferences", "Translation Engine");
  return file;
}

bool AppletPageOwner::ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                                              EditorOwnerWindow* parent) {
  if (spec.Empty()) return false;
  Suite().SwitchToEngine(spec);
  zr::ComPtr<IUnknown> editor = CreateEnginePreferencesEditor(spec);
  if (!editor) return false;
  return ShowEnginePreferencesEditor(
      parent, editor.Get(), preferences,
      PickUIText(CurrentUILanguage(), "Shared Translation Options", "共通翻訳設定", "共通翻訳設定"), false, 0, pump_);
}
