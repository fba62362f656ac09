// The pad's ownership of its engine.
#include "translationpad/pad_engine_owner.h"

#include "client/engine_config.h"
#include "translationpad/glanceword_prefs.h"

namespace glanceword {

// Keeps the pad's engine in step with the shared choice: a check resolves the engine for the
// current language pair, compares full names and tells the base class when they differ.
// Preferences loaded for the program's own window are set to plain text before they are returned.
// switching_ makes a check that arrives during such a change return at once.
void SetPlainTextPreferences(IDispatch* preferences) {
  if (!preferences) return;
  TranslationPreferencesRef prefs(preferences);
  prefs.SetPreferenceW(u"HTML", u"0");
  prefs.SetPreferenceW(u"SGML", u"0");
}

PadEngineOwner::PadEngineOwner(bool madeByProgram) : madeByProgram_(madeByProgram), resolve_(CreateConfiguredEngine) {
  // A window for an automation client translates with the engine its client hands over.
  if (!madeByProgram_) SetNoResolve(true);
}

std::unique_ptr<PrefFile> PadEngineOwner::CreateAppPrefFile() { return std::make_unique<GlancewordPrefFile>(); }

zr::ComPtr<IDispatch> PadEngineOwner::LoadEnginePreferences(bool local, const EngineSpecificationRef& spec) {
  zr::ComPtr<IDispatch> preferences = TranslationEngineSuiteOwner::LoadEnginePreferences(local, spec);
  if (madeByProgram_) SetPlainTextPreferences(preferences.Get());
  return preferences;
}

bool PadEngineOwner::CheckEngineChanged() {
  if (switching_) return false;
  EngineSpecificationRef chosen;
  bool changed = true;
  try {
    chosen = resolve_(GetCurrentLanguagePair());
    // An empty description also counts as a change, and is then what the base class receives.
    changed = chosen.Empty() || chosen.GetFullName() != GetCurrentEngineName();
  } catch (...) {
    changed = true;
  }
  if (!changed) return false;
  switching_ = true;
  try {
    NoteCurrentEngineChanged(chosen);
  } catch (...) {
    // Without this reset a failed switch would make later checks answer false.
    switching_ = false;
    throw;
  }
  switching_ = false;
  return true;
}

}  // namespace glanceword
