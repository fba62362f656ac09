// The settings applet's engine owner: it always works on the shared translation options under
// the common preferences' "Translation Engine" key, where it also keeps the language pair in use,
// and it runs the engine's options editor for the engine of the pair the page shows.
#pragma once

#include <memory>
#include <string>

#include "appframework/engine_page_owner.h"
#include "client/engine_suite_owner.h"
#include "client/preferences_editor.h"

namespace prefdeck {

class AppletEngineOwner : public TranslationEngineSuiteOwner {
 public:
  // Always the shared store: the applet has no store of its own.
  bool GetStoreEngineConfigurationLocally() override { return false; }
  void SetStoreEngineConfigurationLocally(bool) override {}
  // A new engine of another pair becomes the current one.
  void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) override;
  // The shared "Translation Engine" key.
  std::unique_ptr<PrefFile> CreateAppPrefFile() override;
  // The engine checks the options, telling the user of each problem in the applet's texts; a
  // failed check is thrown as its HRESULT (an int32_t).
  void ValidateEnginePreferences(IDispatch* preferences) override;
};

// The engine page's owner in the applet: the editor of the pair's engine over the sheet, titled
// "Shared Translation Options", without markup support announced.
class AppletPageOwner : public SuiteEnginePageOwner {
 public:
  // `pump` serves the applet's messages while the editor shows; it must outlive the owner.
  AppletPageOwner(AppletEngineOwner& suite, EditorMessagePump& pump) : SuiteEnginePageOwner(suite), pump_(pump) {}
  // False at once for no engine; the engine becomes the current one (even when the user then
  // cancels); failures to make its editor pass to the caller.
  bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                               EditorOwnerWindow* parent) override;

 private:
  EditorMessagePump& pump_;
};

}  // namespace prefdeck
