// The sentence translator's settings.
#include "engine/parser/translator_settings.h"

#include <algorithm>

#include "engine/parser/reading_fields.h"

void TranslatorSettings::SetTheyTranslation(uint32_t code) {
  theyTranslation.code = code;
  switch (code) {
    case 41: theyTranslation.human = theyTranslation.nonHuman = theyTranslation.combined = 1; break;
    // Assigning the whole struct also overwrites the code stored above, so it is listed again as
    // the last member.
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
  // Tested before the map, so a priority stored for such an ID is not used.
  if (id >= 30001 && id <= 32767) return basePriority + 1.0;
  auto found = priorities.find(id);
  return found == priorities.end() ? 0.0 : found->second;
}

void ComputeDictionaryPriorities(const std::vector<Dictionary_EX>& dictionaries, TranslatorSettings& settings) {
  settings.dictionaryPriorities.clear();
  int users = 0, technicals = 0;
  for (const Dictionary_EX& dictionary : dictionaries) {
    const auto id = static_cast<uint16_t>(dictionary.GetDictionaryID());
    double priority = 2.0;
    switch (DictionaryKindFromID(id)) {
      // The counter moves on for a repeated ID too, although emplace below drops that priority:
      // 10001, 10002, 10001, 10003 give the last one 1.03. Steps of 0.01 keep the first hundred
      // user dictionaries below the system's 2.0.
      case 1: priority = 1.0 + 0.01 * users++; break;
      case 2: priority = 3.0 + 0.01 * technicals++; break;
      case 3:
      case 4: priority = 32767.0; break;
      default: break;
    }
    settings.dictionaryPriorities.emplace(id, priority);
  }
  // The bounds start crossed, so that the first priority replaces both; an empty map leaves them
  // crossed and the range negative.
  double minimum = 32767.0, maximum = -32768.0;
  for (const auto& [id, priority] : settings.dictionaryPriorities) {
    minimum = std::min(minimum, priority);
    maximum = std::max(maximum, priority);
  }
  // Priorities 1.0, 2.0 and 3.0 become 0, 1.0 and 2.0 with basePriority 2.0, so basePriority + 1.0
  // lies above the largest stored weight.
  for (auto& [id, priority] : settings.dictionaryPriorities) priority -= minimum;
  settings.basePriority = maximum - minimum;
  settings.priorityFlag = 1;
}
