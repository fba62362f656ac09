// Deriving the sentence translator's settings from a translation's options.
#include "engine/server/translator_settings.h"

#include <algorithm>

void DeriveTranslatorSettings(const CorePrefs& prefs, TranslatorSettings& settings) {
  static constexpr uint32_t kReserved[] = {8, 20, 50};
  if (prefs.reservedOption >= 0 && prefs.reservedOption <= 2)
    settings.SetLearningPercent(kReserved[prefs.reservedOption]);
  settings.dialogText = prefs.translationDialog != 0;
  // The factors are single-precision constants (0.01f is 0.0099999998), multiplied in double
  // precision and truncated: 25 gives 24, 100 gives 99.
  settings.translationSpeed = static_cast<uint16_t>(static_cast<double>(prefs.speed) * static_cast<double>(0.01f) *
                                                    static_cast<double>(100.0f));
  settings.properNounMode = static_cast<uint32_t>(11 + std::clamp<LONG>(prefs.properNouns, 0, 2));
  settings.showGloms = prefs.showGLOMs != 0;
  settings.SetTheyTranslation(static_cast<uint32_t>(41 + std::clamp<LONG>(prefs.they, 0, 3)));
  settings.showArts = prefs.showArts != 0;
  settings.politenessCode = static_cast<uint32_t>(21 + std::clamp<LONG>(prefs.politeness, 0, 2));
  for (size_t i = 0; i < settings.translationOptions.size(); ++i)
    settings.translationOptions[i] = static_cast<uint32_t>(prefs.auxVerbs[i]);
  if (prefs.you == 0 || prefs.you == 1) settings.removeYou = static_cast<uint32_t>(prefs.you);
  static constexpr uint32_t kDigitModes[] = {2, 1, 0};  // "DBCS", "ASCII", "Unchanged"
  settings.digitMode = prefs.digits >= 0 && prefs.digits <= 2 ? kDigitModes[prefs.digits] : 0u;
}
