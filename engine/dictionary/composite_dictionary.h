// Composite dictionaries: one dictionary over an ordered list of members, whose look-ups ask
// every member in order and whose word-list capabilities are merged; the rewriting composite
// wraps each member in a rewriting dictionary first.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/rewriting_dictionary.h"

template <class DictionaryT>
class CompositeDictionaryRep_;

// The plain composite. Read-only and not enumerable: identifier, enumeration and write
// operations throw NotSupportedOnDictionary<Dictionary_EX>; prefix look-ups are empty. A
// look-up yields each member's entries in member order, every member asked; an exception of a
// member's look-up ends the look-up. Holds a reference on each member. No locks: it only reads
// its member list.
template <>
class CompositeDictionaryRep_<Dictionary_EX> : public DictionaryViewRep {
 public:
  explicit CompositeDictionaryRep_(std::vector<Dictionary_EX> members) : members_(std::move(members)) {}

  const std::vector<Dictionary_EX>& Members() const { return members_; }

  int16_t GetDictionaryID() const override { Refuse(); }
  // The members' field sets ORed.
  Bits96 GetFieldSet() const override;
  ForwardIterator<Entry_EX> Lookup(const char* text, size_t length, MaybeAnyLongerCallback* callback) override;
  ForwardIterator<Entry_EX> LookupByPrefix(const std::string& prefix) override;
  // "AlmightyIdiomInterface_": the first member's that answers; every other name null.
  DictionaryInterface_* GetInterface(const std::string& name) override;

 private:
  std::vector<Dictionary_EX> members_;
};

// The composite that answers the seven word-list names too: when one member answers a name,
// that member's object; when several do, the composite's own dictionary-backed object over
// itself (made once and kept), so that a word is looked up in all members at once. Making
// these objects changes the composite without a lock: do it before several threads use it.
class CompositeDictionaryRep_EX : public CompositeDictionaryRep_<Dictionary_EX> {
 public:
  using CompositeDictionaryRep_::CompositeDictionaryRep_;
  // Its own word-list objects go first (members of this class), then the members are released.
  ~CompositeDictionaryRep_EX() override = default;

  DictionaryInterface_* GetInterface(const std::string& name) override;

 private:
  std::map<std::string, std::unique_ptr<DictionaryInterface_>> wordLists_;
};

// The composite over rewriting dictionaries (RewritingDictionary_EX_Rep, one per given
// dictionary, in order), with a switchable record of which entry each produced entry came from.
class RewritingCompositeDictionaryRep_XX : public CompositeDictionaryRep_EX {
 public:
  // Wraps each of `dictionaries`; the cache starts off.
  explicit RewritingCompositeDictionaryRep_XX(const std::vector<Dictionary_EX>& dictionaries);

  bool CacheOn() const { return cacheOn_; }
  void SetRewritingCache(bool on);
  // The entry from which `entry` was produced: the entry itself when the member's wrapped
  // dictionary holds it, the recorded source when the member's temporary dictionary does; a null
  // entry when no member produced it or its source was not recorded (cache off at the time).
  Entry_EX ResolveRewrittenEntry(const Entry_EX& entry) const;

 private:
  RewritingDictionary_EX_Rep* Member(size_t i) const;

  bool cacheOn_ = false;
};
