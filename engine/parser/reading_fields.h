// The operations of a dictionary reading (a FinePOS_EX) and a translation (a Paraphrase_EX) that
// the parser uses, over the fields the compiled dictionary format has: the kind code is the
// reading's subclass, the default weights its P values, the subject fields its token features,
// the postpositions its grammar strings, and the four booleans its flags 2, 5, 3 and 4; a
// translation's "they" class is its subclass.
#pragma once

#include <cstdint>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/dictionary_interfaces.h"

inline int GetKindCode(const FinePOS_EX& reading) { return reading.GetFinePOSSubclass() & 0xF; }
inline bool IsMarkedVariant(const FinePOS_EX& reading) { return reading.GetFinePOSFlag2(); }
inline bool HasLexicalCondition(const FinePOS_EX& reading) { return reading.GetFinePOSFlag5(); }
inline bool IsDisabled(const FinePOS_EX& reading) { return reading.GetFinePOSFlag3(); }
inline bool IsExcludedFromAlternates(const FinePOS_EX& reading) { return reading.GetFinePOSFlag4(); }
inline int16_t GetDefaultWeight(const FinePOS_EX& reading, int selector) { return reading.GetPValue(selector); }
inline void SetDefaultWeight(FinePOS_EX& reading, int selector, int16_t weight) { reading.SetPValue(weight, selector); }
inline TokenFeatures GetSubjectFields(const FinePOS_EX& reading) { return reading.GetTokenFeatures(); }
inline GrammarStrings GetPostpositions(const FinePOS_EX& reading) { return reading.GetGrammarStrings(); }
inline int TheyClassOf(const Paraphrase_EX& translation) { return translation.GetParaphraseSubclass() & 3; }

// The dictionary ID of the dictionary that holds the reading's entry.
inline uint16_t DictionaryIDOf(const FinePOS_EX& reading) {
  return static_cast<uint16_t>(reading.GetEntry().GetDictionary().GetDictionaryID());
}

// The learning capability of the dictionary that holds the reading, or null.
inline DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* LearningOf(const FinePOS_EX& reading) {
  return reading.GetEntry().GetDictionary().GetLearningInterface(true);
}

// Dictionary ID ranges: system 1-99, technical 100-997, user 10000-30000, the sentence's own
// 30002 and 30003. Kind 0 covers the system dictionaries and every ID outside the other ranges.
inline bool IsSystemDictionaryID(int id) { return id >= 1 && id <= 99; }
inline bool IsTechnicalDictionaryID(int id) { return id >= 100 && id <= 997; }
// 1 user, 2 technical, 3 the sentence's dictionary 30002, 4 its dictionary 30003, 0 any other.
inline int DictionaryKindFromID(int id) {
  if (IsTechnicalDictionaryID(id)) return 2;
  if (id >= 10000 && id <= 30000) return 1;
  if (id == 30002) return 3;
  if (id == 30003) return 4;
  return 0;
}
