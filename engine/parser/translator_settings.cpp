// The sentence translator's settings.
#include "engine/parser/translator_settings.h"

void TranslatorSettings::SetTheyTranslation(uint32_t code) {
  theyTranslation.code = code;
  switch (code) {
    case 41: theyTranslation.human = theyTranslation.nonHuman = theyTranslation.combined = 1; break;
    case 42: theyTranslation = {1, 0, 0, code}; break;
    case 43: theyTranslation = {0, 1, 0, code}; break;
    case 44: theyTranslation = {0, 0, 1, code}; break;
    default: break;
  }
}

void TranslatorSettings::SetLearningPercent(uint32_t percent) {
  learningInfluence.percent = percent;
  learningInfluence.weight = static_cast<float>(percent) * kBaseLearningWeight * 0.01f;
}

double WeightOfDictionary(double basePriority, const std::map<uint16_t, double>& priorities, uint16_t id) {
  if (id >= 30001 && id <= 32767) return basePriority + 1.0;
  auto found = priorities.find(id);
  return found == priorities.end() ? 0.0 : found->second;
}
