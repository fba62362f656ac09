// Rewriting dictionaries: a look-up of a word passes through an ordered list of rule sets, each
// final candidate is looked up in the wrapped dictionary, and an entry found comes back only when
// the acceptors of every candidate on its way accept it (perhaps replaced by a built entry).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/rule_set.h"

template <class DictionaryT>
class RewritingDictionaryRep_;

// Orders entries for the look-up cache: the same entry (IsSameEntry) counts as equal, others
// are ordered by the identity of their representations.
struct RewrittenEntryLess {
  bool operator()(const Entry_EX& a, const Entry_EX& b) const {
    if (a.IsSameEntry(b)) return false;
    return a.Rep() < b.Rep();
  }
};
// A produced entry mapped to the entry the wrapped dictionary returned for it.
using RewrittenEntryMap = std::map<Entry_EX, Entry_EX, RewrittenEntryLess>;

// The rewriting dictionary over one wrapped dictionary. Read-only: every write, enumeration and
// prefix look-up throws NotSupportedOnDictionary<Dictionary_EX>. Identifier and field set are
// the wrapped dictionary's. No locks: one thread searches it at a time, since acceptors add
// entries to its temporary dictionary and the search records into its cache map.
template <>
class RewritingDictionaryRep_<Dictionary_EX> : public DictionaryViewRep {
 public:
  class EntryResultIteratorRep;

  // Holds references on both dictionaries; applies `ruleSets` in vector order.
  RewritingDictionaryRep_(Dictionary_EX wrapped, Dictionary_EX temporary, std::vector<RuleSet<Entry_EX>> ruleSets);

  const Dictionary_EX& Wrapped() const { return wrapped_; }
  const Dictionary_EX& Temporary() const { return temporary_; }
  const std::vector<RuleSet<Entry_EX>>& RuleSets() const { return *ruleSets_; }

  // On: makes an empty cache map unless one exists. Off: drops the map (look-ups already made
  // keep the map they refer to until they end).
  void SetCache(bool on);
  // The cache map, or null while the cache is off.
  const RewrittenEntryMap* Cache() const { return cache_.get(); }

  int16_t GetDictionaryID() const override { return wrapped_.GetDictionaryID(); }
  Bits96 GetFieldSet() const override { return wrapped_.GetFieldSet(); }
  ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) override;
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string&) override { Refuse(); }
  // Every name is passed to the wrapped dictionary.
  DictionaryInterface_* GetInterface(const std::string& name) override { return wrapped_.GetInterface(name); }

 private:
  Dictionary_EX wrapped_;
  Dictionary_EX temporary_;
  // Never changed after construction, so look-ups share it instead of copying it.
  std::shared_ptr<const std::vector<RuleSet<Entry_EX>>> ruleSets_;
  std::shared_ptr<RewrittenEntryMap> cache_;
};

// The rewriting dictionary that translation uses, with the standard rule sets for the kind of
// the wrapped dictionary and its own word-list capabilities, so that inflected forms count.
class RewritingDictionary_EX_Rep : public RewritingDictionaryRep_<Dictionary_EX> {
 public:
  // Rule sets, in order: the pseudo-word rule set for a user dictionary (identifier 10000 to
  // 30000) or the first-word affix rule set for a technical one (100 to 997); then hyphen,
  // prefix affix, morphology, suffix affix and case matching. The temporary dictionary takes
  // the wrapped dictionary's identifier.
  explicit RewritingDictionary_EX_Rep(const Dictionary_EX& wrapped);
  ~RewritingDictionary_EX_Rep() override;

  // "DictionaryLearningInterface" answers null; the lower-case, cannot-begin, cannot-end,
  // can-use-up-period and single-words-with-periods lists are this dictionary's own, made on
  // first request over itself and kept (null when one cannot be allocated); every other name
  // goes to the wrapped dictionary.
  DictionaryInterface_* GetInterface(const std::string& name) override;

  // The standard rule-set list for a wrapped dictionary with that identifier.
  static std::vector<RuleSet<Entry_EX>> StandardRuleSets(int16_t wrappedId);

 private:
  std::map<std::string, std::unique_ptr<DictionaryInterface_>> wordLists_;
};
