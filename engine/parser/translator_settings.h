// The options of one translator chain as the sentence translator keeps them, copied into every
// sentence's context.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"

// Which translations of the pronoun "they" are admitted.
struct TheyTranslation {
  uint8_t human = 1;
  uint8_t nonHuman = 1;
  uint8_t combined = 1;
  uint32_t code = 41;  // 41 any, 42 human, 43 non-human, 44 combined
};

// How much the user's learning weighs in scoring.
struct LearningInfluence {
  uint32_t percent = 20;
  float weight = 20 * 0.11f * 0.01f;
};

constexpr int kTranslationOptionCount = 28;

// The weight of a dictionary for a sentence (smaller preferred): basePriority + 1.0 for the
// sentence's own dictionaries (IDs 30001 to 32767), else the weight stored for the ID (0 when none
// is).
double WeightOfDictionary(double basePriority, const std::map<uint16_t, double>& priorities, uint16_t id);

// Defaults are those before the chain decodes a translation's preferences into it.
struct TranslatorSettings {
  // The engine-wide base weight of learning, scaled by the percent.
  static constexpr float kBaseLearningWeight = 0.11f;

  uint8_t priorityFlag = 0;  // the dictionary priorities below are set
  double basePriority = -32768.0;
  std::map<uint16_t, double> dictionaryPriorities;  // dictionary ID -> weight, smaller preferred
  LearningInfluence learningInfluence;
  uint16_t translationCount = 1;  // 1: a single translation
  uint8_t dialogText = 0;
  uint8_t allowFragmentParse = 1;
  uint16_t translationSpeed = 10;  // 0 best ... 100 fastest
  uint32_t properNounMode = 13;    // 11 English, 12 Japanese, 13 both
  uint8_t showGloms = 1;
  TheyTranslation theyTranslation;
  uint8_t showArts = 0;
  uint32_t politenessCode = 23;  // 21 da, 22 desu, 23 dearu
  uint32_t removeYou = 0;
  uint32_t digitMode = 0;  // 0 unchanged, 1 ASCII, 2 double-byte
  std::array<uint32_t, kTranslationOptionCount> translationOptions{};

  // Stores the code; 41 admits every class, 42 human only, 43 non-human only, 44 combined only;
  // another code changes nothing else.
  void SetTheyTranslation(uint32_t code);
  // Stores the percent and the weight percent x 0.11 x 0.01.
  void SetLearningPercent(uint32_t percent);

  double WeightOfDictionary(uint16_t id) const { return ::WeightOfDictionary(basePriority, dictionaryPriorities, id); }
};

// Priorities by dictionary kind (system 2.0; the n-th user dictionary 1.0 + 0.01n; the n-th
// technical 3.0 + 0.01n; IDs 30002/30003 32767.0), a repeated ID keeping its first, normalised so
// that the smallest is 0; the range becomes basePriority.
void ComputeDictionaryPriorities(const std::vector<Dictionary_EX>& dictionaries, TranslatorSettings& settings);
