// The entries the crash test and its helper process agree on: a noun whose headword names it,
// one of a few translations, and a weight on its first form.
#pragma once

#include <string>

#include "engine/userdict/ud_entry.h"

inline constexpr const char16_t* kCrashTranslations[] = {u"猫", u"犬", u"鳥", u"魚"};
inline constexpr int kCrashTranslationCount = 4;

inline UDEntryInOSS_EX CrashEntry(const std::string& word, int translation, int weight) {
  UDEntryInOSS_EX entry;
  entry.SetPartOfSpeech(3);
  entry.SetSourceInflection(0, std::u16string(word.begin(), word.end()));
  entry.SetTranslation(kCrashTranslations[translation]);
  entry.SetInflectionWeight(0, weight);
  return entry;
}

inline std::string CrashWord(const UDEntryInOSS_EX& entry) {
  const std::u16string& word = entry.SourceInflection(0);
  return std::string(word.begin(), word.end());
}

inline int CrashTranslation(const UDEntryInOSS_EX& entry) {
  for (int i = 0; i < kCrashTranslationCount; ++i)
    if (entry.Translation() == kCrashTranslations[i]) return i;
  return -1;
}
