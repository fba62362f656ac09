// The dictionary-backed word lists that sentence-end finding and token preparation ask: each
// answers by looking the word up in the dictionary that made it and testing the entries found.
#pragma once

#include <memory>
#include <string>

#include "engine/dictionary/dictionary.h"

// Each kind refers to the representation that made it without owning it: the representation
// owns the object and destroys it first. A query makes its own handle and iterator and releases
// them before it returns; look-up exceptions reach the caller. A word with no entry gives false.

// The common part of the kinds: the capability and the representation that made it.
template <class Capability>
class WordListLookup_ : public Capability {
 public:
  explicit WordListLookup_(DictionaryRep_<Entry_EX>* dictionary) : dictionary_(dictionary) {}

 protected:
  DictionaryRep_<Entry_EX>* dictionary_;
};

// Entries with a fine POS carrying fine-POS flag 5.
class CannotBeginSentInterface_Lookup : public WordListLookup_<CannotBeginSentInterface_> {
 public:
  using WordListLookup_::WordListLookup_;
  bool Contains(const char* word) override;
};

// Entries with a fine POS carrying fine-POS flag 6.
class CannotEndSentInterface_Lookup : public WordListLookup_<CannotEndSentInterface_> {
 public:
  using WordListLookup_::WordListLookup_;
  bool Contains(const char* word) override;
};

// Entries with a fine POS carrying fine-POS flag 7.
class CannotBeginAndEndSentInterface_Lookup : public WordListLookup_<CannotBeginAndEndSentInterface_> {
 public:
  using WordListLookup_::WordListLookup_;
  bool Contains(const char* word) override;
};

// Headwords with a period before any blank ("U.S.", "Ph. D.").
class CanUseUpPeriodInterface_Lookup : public WordListLookup_<CanUseUpPeriodInterface_> {
 public:
  using WordListLookup_::WordListLookup_;
  bool Contains(const char* word) override;
};

// Headwords with a period and, after leading blanks, no blank ("a.m.").
class SingleWordsWithPeriodsInterface_Lookup : public WordListLookup_<SingleWordsWithPeriodsInterface_> {
 public:
  using WordListLookup_::WordListLookup_;
  bool Contains(const char* word) override;
};

// Words listed with a small first letter (the look-up ignores case).
class LowerCaseWordsInterface_Lookup : public WordListLookup_<LowerCaseWordsInterface_> {
 public:
  using WordListLookup_::WordListLookup_;
  bool Contains(const char* word) override;
};

// Words with a conjunction, preposition or article reading (grammar-code name beginning
// with "CONJ", "PREP" or "ART").
class GrammaticalFormWordsInterface_Lookup : public WordListLookup_<GrammaticalFormWordsInterface_> {
 public:
  using WordListLookup_::WordListLookup_;
  bool Contains(const char* word) override;
};

// The dictionary-backed object for one of the seven word-list names over `dictionary`; null for
// any other name. Throws std::bad_alloc when it cannot be allocated.
std::unique_ptr<DictionaryInterface_> MakeWordListLookup(const std::string& name, DictionaryRep_<Entry_EX>* dictionary);
