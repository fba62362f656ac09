// Deriving the sentence translator's settings from a translation's options.
#include "engine/server/translator_settings.h"

#include <algorithm>

#include "engine/server/preference_decoding.h"
#include "engine/server/translation_preferences.h"

// Out-of-range options are handled in two ways. properNouns, they and politeness are clamped to
// the nearest end, while reservedOption and you leave their setting as it was, so `settings` must
// already hold usable values for those two.
void DeriveTranslatorSettings(const CorePrefs& prefs, TranslatorSettings& settings) {
  static constexpr uint32_t kReserved[] = {8, 20, 50};
  // The bounds test also guards the array index: 1 selects 20, while -1 or 3 skips the call.
  if (prefs.reservedOption >= 0 && prefs.reservedOption <= 2)
    settings.SetLearningPercent(kReserved[prefs.reservedOption]);
  settings.dialogText = prefs.translationDialog != 0;
  // The factors are single-precision constants (0.01f is 0.0099999998), multiplied in double
  // precision and truncated: 25 gives 24, 100 gives 99.
  settings.translationSpeed = static_cast<uint16_t>(static_cast<double>(prefs.speed) * static_cast<double>(0.01f) *
                                                    static_cast<double>(100.0f));
  // Clamping keeps the code within 11 to 13: -1 gives 11, 1 gives 12 and 7 gives 13. The they and
  // politeness codes below work the same way from bases 41 and 21.
  settings.properNounMode = static_cast<uint32_t>(11 + std::clamp<LONG>(prefs.properNouns, 0, 2));
  settings.showGloms = prefs.showGLOMs != 0;
  settings.SetTheyTranslation(static_cast<uint32_t>(41 + std::clamp<LONG>(prefs.they, 0, 3)));
  settings.showArts = prefs.showArts != 0;
  settings.politenessCode = static_cast<uint32_t>(21 + std::clamp<LONG>(prefs.politeness, 0, 2));
  // The loop is bounded by the settings' array, so auxVerbs must have at least as many entries.
  for (size_t i = 0; i < settings.translationOptions.size(); ++i)
    settings.translationOptions[i] = static_cast<uint32_t>(prefs.auxVerbs[i]);
  if (prefs.you == 0 || prefs.you == 1) settings.removeYou = static_cast<uint32_t>(prefs.you);
  settings.digitMode = static_cast<uint32_t>(AlphanumericWidthOf(prefs));
}

TranslatorSettings SentenceTranslatorSettings(const CorePrefs& prefs) {
  TranslatorSettings settings;
  ComputeDictionaryPriorities(prefs.dictionaries, settings);
  DeriveTranslatorSettings(prefs, settings);
  return settings;
}

void ApplyTranslatorSwitches(const CorePrefs& prefs, EtoJTranslator& translator) {
  translator.SetHonorPriorities(prefs.honorPriority != 0, prefs.honorPriority2 != 0);
  // Only the value 1 turns technical text on; any other domain turns it off.
  translator.SetTechnicalText(prefs.textDomain == 1);
}

namespace {

// A loader that opens nothing: the set's dictionaries are those already open.
class OpenDictionaries : public DictionaryLoader {
 public:
  // The member is a vector by value, so the loader keeps its own list and does not depend on the
  // caller's vector staying alive.
  explicit OpenDictionaries(const std::vector<Dictionary_EX>& dictionaries) : dictionaries_(dictionaries) {}
  void LoadDictionaries(const PreferencesAccessor&, IUnknown*, DecorePrefs& record) const override {
    // Replaces whatever list the record held; the preferences and the error object play no part.
    record.dictionaries = dictionaries_;
  }
  void OpenAndRelease(const std::string&, IUnknown*) const override {}

 private:
  std::vector<Dictionary_EX> dictionaries_;
};

}  // namespace

CorePrefs DefaultTranslationOptions(const std::vector<Dictionary_EX>& dictionaries,
                                    std::span<const std::pair<std::string, std::string>> changes) {
  auto loader = std::make_shared<OpenDictionaries>(dictionaries);
  auto preferences = zr::MakeObject<TranslationPreferences>(loader);
  // The object inherits IUnknown through several interfaces, so the cast names the one the
  // accessor is to use.
  PreferencesAccessor accessor(static_cast<ITranslationPreferences2*>(preferences.Get()));
  FillDefaultPreferences(accessor);
  // The changes are written after the defaults so that they override them; in the other order a
  // default could replace a caller's value.
  for (const auto& [name, value] : changes) accessor.SetPreference(std::string_view(name), std::string_view(value));
  DecorePrefs record;
  // Decodes directly with the same loader the object holds and with no error object; the record is
  // local, so the caller gets its own copy of the core options.
  DecodeCorePrefs(accessor, *loader, nullptr, record);
  return record.core;
}
