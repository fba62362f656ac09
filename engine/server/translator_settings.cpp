// Deriving the sentence translator's settings from a translation's options.
#include "engine/server/translator_settings.h"

#include <algorithm>

#include "engine/server/dictionary_naming.h"

double TranslatorSettings::PriorityOf(uint16_t id) const {
  if (id >= 30001 && id <= 32767) return priorityRange + 1.0;
  auto found = priorities.find(id);
  return found == priorities.end() ? 0.0 : found->second;
}

void ComputeDictionaryPriorities(const std::vector<Dictionary_EX>& dictionaries, TranslatorSettings& settings) {
  settings.priorities.clear();
  int users = 0, technicals = 0;
  for (const Dictionary_EX& dictionary : dictionaries) {
    const auto id = static_cast<uint16_t>(dictionary.GetDictionaryID());
    double priority = 2.0;
    switch (DictionaryKindFromID(id)) {
      case 1: priority = 1.0 + 0.01 * users++; break;
      case 2: priority = 3.0 + 0.01 * technicals++; break;
      case 3:
      case 4: priority = 32767.0; break;
      default: break;
    }
    settings.priorities.emplace(id, priority);
  }
  double minimum = 32767.0, maximum = -32768.0;
  for (const auto& [id, priority] : settings.priorities) {
    minimum = std::min(minimum, priority);
    maximum = std::max(maximum, priority);
  }
  for (auto& [id, priority] : settings.priorities) priority -= minimum;
  settings.priorityRange = maximum - minimum;
  settings.prioritiesValid = true;
}

void DeriveTranslatorSettings(const CorePrefs& prefs, TranslatorSettings& settings) {
  static constexpr int kReserved[] = {8, 20, 50};
  if (prefs.reservedOption >= 0 && prefs.reservedOption <= 2) settings.reserved = kReserved[prefs.reservedOption];
  settings.translationDialog = prefs.translationDialog != 0;
  // The factors are single-precision constants (0.01f is 0.0099999998), multiplied in double
  // precision and truncated: 25 gives 24, 100 gives 99.
  settings.speed = static_cast<uint16_t>(static_cast<double>(prefs.speed) * static_cast<double>(0.01f) *
                                         static_cast<double>(100.0f));
  settings.properNouns = 11 + std::clamp<LONG>(prefs.properNouns, 0, 2);
  settings.showGLOMs = prefs.showGLOMs != 0;
  settings.they = 41 + std::clamp<LONG>(prefs.they, 0, 3);
  settings.showArts = prefs.showArts != 0;
  settings.politeness = 21 + std::clamp<LONG>(prefs.politeness, 0, 2);
  settings.auxVerbs = prefs.auxVerbs;
  if (prefs.you == 0 || prefs.you == 1) settings.you = prefs.you;
  static constexpr int kDigitModes[] = {2, 1, 0};  // "DBCS", "ASCII", "Unchanged"
  settings.digitMode = prefs.digits >= 0 && prefs.digits <= 2 ? kDigitModes[prefs.digits] : 0;
}
