// Candidates, entry acceptors and rule sets: the parts from which a rewriting dictionary builds
// the words it looks up and the test that an entry found for a candidate must pass.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/dictionary/dictionary.h"

template <class EntryT>
class EntryAcceptor;
template <class EntryT>
class TrivialEntryAcceptor;
template <class EntryT>
struct RuleApplicationResult;
template <class EntryT>
class RuleSet;

// Decides whether an entry found for a candidate is acceptable, and may replace it by an entry
// it builds in the rewriting dictionary's temporary dictionary. A value handle with copy on
// write, like the iterator handles (it shares their handle); a default handle holds nothing and
// must not be used.
template <>
class EntryAcceptor<Entry_EX> {
 public:
  class EntryAcceptorRep_ {
   public:
    virtual ~EntryAcceptorRep_() = default;
    // True when `entry` (possibly replaced) is acceptable. New entries go into `temporary`.
    virtual bool Accept(Entry_EX& entry, Dictionary_EX& temporary) = 0;
    using Owner = std::unique_ptr<EntryAcceptorRep_>;
    virtual Owner Clone() const = 0;
    // Called once the entry has been accepted by every acceptor on its way.
    virtual void NoteAccepted() = 0;
  };

  EntryAcceptor() = default;
  // Takes ownership of `rep`.
  explicit EntryAcceptor(EntryAcceptorRep_* rep) : handle_(rep) {}

  bool IsNull() const { return handle_.IsNull(); }
  bool Accept(Entry_EX& entry, Dictionary_EX& temporary) { return handle_.Unique()->Accept(entry, temporary); }
  void NoteAccepted() { handle_.Unique()->NoteAccepted(); }

 private:
  struct Handle : IteratorHandle_<EntryAcceptorRep_, void> {
    using IteratorHandle_<EntryAcceptorRep_, void>::IteratorHandle_;
    using IteratorHandle_<EntryAcceptorRep_, void>::Unique;
  };
  Handle handle_;
};

// Accepts every entry unchanged.
template <>
class TrivialEntryAcceptor<Entry_EX> : public EntryAcceptor<Entry_EX> {
 public:
  class TrivialEntryAcceptorRep : public EntryAcceptorRep_ {
   public:
    bool Accept(Entry_EX&, Dictionary_EX&) override { return true; }
    Owner Clone() const override { return std::make_unique<TrivialEntryAcceptorRep>(); }
    void NoteAccepted() override {}
  };

  TrivialEntryAcceptor() : EntryAcceptor(new TrivialEntryAcceptorRep) {}
};

// One candidate: a word of at most 255 bytes and the acceptor that entries found for it (or for
// the candidates made from it) must pass.
template <>
struct RuleApplicationResult<Entry_EX> {
  static constexpr size_t kTextBytes = 256;

  RuleApplicationResult() = default;
  // Copies at most 255 bytes of `word`; callers never pass more.
  RuleApplicationResult(std::string_view word, EntryAcceptor<Entry_EX> entryAcceptor);

  std::string_view Text() const { return text; }

  char text[kTextBytes] = {};
  EntryAcceptor<Entry_EX> acceptor;
};

using RewriteCandidate = RuleApplicationResult<Entry_EX>;
using RewriteCandidates = ForwardIterator<RewriteCandidate>;

// Turns one candidate into zero or more candidates (a rule set that leaves a word alone yields
// it unchanged among its results). A value handle with copy on write; a default handle holds
// nothing and must not be used.
template <>
class RuleSet<Entry_EX> {
 public:
  class RuleSetRep_ {
   public:
    virtual ~RuleSetRep_() = default;
    // `callback` is the look-up's, or null.
    virtual RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const = 0;
    using Owner = std::unique_ptr<RuleSetRep_>;
    virtual Owner Clone() const = 0;
  };

  RuleSet() = default;
  // Takes ownership of `rep`.
  explicit RuleSet(RuleSetRep_* rep) : handle_(rep) {}

  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const {
    return handle_.RepPointer()->Apply(candidate, callback);
  }
  // The representation, to tell the kinds apart.
  const RuleSetRep_* Rep() const { return handle_.RepPointer(); }

 private:
  IteratorHandle_<RuleSetRep_, void> handle_;
};

// Iterators over the candidates a rule set makes.
RewriteCandidates SingleCandidate(std::string_view word, EntryAcceptor<Entry_EX> acceptor);
RewriteCandidates CandidateList(std::vector<RewriteCandidate> candidates);
