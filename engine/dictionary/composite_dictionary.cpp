// Composite dictionaries: look-up across members, merged word lists and the rewriting cache.
#include "engine/dictionary/composite_dictionary.h"

#include <new>
#include <utility>

#include "engine/dictionary/sentence_word_lists.h"

namespace {

// Answers for one dictionary by asking an ordered list of members. A look-up stacks two iterators:
// the inner one runs one member's look-up at a time, the outer one flattens those results into a
// single run of entries, so a later member is asked only once the entries before it are used up. A
// word list comes from the one member that has it, or from an object built over the composite and
// kept in wordLists_. The rewriting composite wraps its dictionaries first, and its cache switch
// and source look-up rely on that. The handle operations create these representations.
bool IsWordListName(const std::string& name) {
  return name == kGrammaticalFormWordsInterfaceName || name == kLowerCaseWordsInterfaceName ||
         name == kCannotBeginSentInterfaceName || name == kCannotEndSentInterfaceName ||
         name == kCannotBeginAndEndSentInterfaceName || name == kCanUseUpPeriodInterfaceName ||
         name == kSingleWordsWithPeriodsInterfaceName;
}

// The members' results one after another: holds its own copy of the member list (so it stays
// valid when the composite goes) and the current member's result.
class CompositeLookupIteratorRep : public ForwardIteratorRep_<ForwardIterator<Entry_EX>> {
 public:
  // Asks the first member at once, so an exception from that look-up leaves the constructor.
  // `callback` stays a bare pointer used again by Advance, so it must outlive the iterator and its
  // clones.
  CompositeLookupIteratorRep(std::vector<Dictionary_EX> members, std::string word, MaybeAnyLongerCallback* callback)
      : members_(std::move(members)), word_(std::move(word)), callback_(callback) {
    LookUpCurrent();
  }

  Owner Clone() const override { return Owner(new CompositeLookupIteratorRep(*this)); }
  ForwardIterator<Entry_EX> Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    return result_;
  }
  void Advance() override {
    if (AtEnd()) return;
    ++position_;
    LookUpCurrent();
  }
  // An iterator does not even equal its own clone, so loops have to test AtEnd.
  bool IsEqual(const ForwardIteratorRep_<ForwardIterator<Entry_EX>>&) const override { return false; }
  bool AtEnd() const override { return position_ >= members_.size(); }

 private:
  CompositeLookupIteratorRep(const CompositeLookupIteratorRep&) = default;

  void LookUpCurrent() {
    // Cleared first, so that neither the end position nor a look-up that throws leaves the
    // previous member's entries on offer.
    result_ = ForwardIterator<Entry_EX>();
    if (!AtEnd()) result_ = members_[position_].Lookup(word_, callback_);
  }

  std::vector<Dictionary_EX> members_;
  std::string word_;
  MaybeAnyLongerCallback* callback_;
  size_t position_ = 0;
  ForwardIterator<Entry_EX> result_;
};

// The entries of all members in a row: skips members whose result is empty.
class CompositeIteratorRep : public ForwardIteratorRep_<Entry_EX> {
 public:
  explicit CompositeIteratorRep(ForwardIterator<ForwardIterator<Entry_EX>> members) : members_(std::move(members)) {
    Settle();
  }

  Owner Clone() const override { return Owner(new CompositeIteratorRep(*this)); }
  Entry_EX Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    return result_.Current();
  }
  void Advance() override {
    if (AtEnd()) return;
    result_.Advance();
    // The current member is used up, so the next one is asked here: this step can run whole
    // look-ups and pass on their exceptions.
    if (result_.AtEnd()) {
      members_.Advance();
      Settle();
    }
  }
  bool IsEqual(const ForwardIteratorRep_<Entry_EX>&) const override { return false; }
  // A null result_ is the end mark; between calls a non-null result_ stands on an entry.
  bool AtEnd() const override { return result_.IsNull(); }

 private:
  CompositeIteratorRep(const CompositeIteratorRep&) = default;

  // Holds the result of the current member or of the next one with entries; none at the end.
  void Settle() {
    for (; !members_.AtEnd(); members_.Advance()) {
      result_ = members_.Current();
      if (!result_.AtEnd()) return;
    }
    // Without this the last member's used-up iterator would stay and AtEnd would keep answering
    // false.
    result_ = ForwardIterator<Entry_EX>();
  }

  ForwardIterator<ForwardIterator<Entry_EX>> members_;
  ForwardIterator<Entry_EX> result_;
};

}  // namespace

// ---- CompositeDictionaryRep_<Dictionary_EX> ----

Bits96 CompositeDictionaryRep_<Dictionary_EX>::GetFieldSet() const {
  Bits96 fields{};
  // Without members the set stays zero. Members holding 0x1 and 0x4 in the same element give 0x5.
  for (const Dictionary_EX& member : members_) {
    Bits96 memberFields = member.GetFieldSet();
    for (size_t i = 0; i < fields.size(); ++i) fields[i] |= memberFields[i];
  }
  return fields;
}

ForwardIterator<Entry_EX> CompositeDictionaryRep_<Dictionary_EX>::Lookup(const char* text, size_t length,
                                                                         MaybeAnyLongerCallback* callback) {
  ForwardIterator<ForwardIterator<Entry_EX>> members(
      new CompositeLookupIteratorRep(members_, std::string(text, length), callback));
  return ForwardIterator<Entry_EX>(new CompositeIteratorRep(std::move(members)));
}

ForwardIterator<Entry_EX> CompositeDictionaryRep_<Dictionary_EX>::LookupByPrefix(const std::string&) {
  return ForwardIterator<Entry_EX>(new EmptyForwardIteratorRep_<Entry_EX>);
}

DictionaryInterface_* CompositeDictionaryRep_<Dictionary_EX>::GetInterface(const std::string& name) {
  if (name != kAlmightyIdiomInterfaceName) return nullptr;
  for (const Dictionary_EX& member : members_) {
    if (DictionaryInterface_* idioms = member.GetInterface(name)) return idioms;
  }
  return nullptr;
}

// ---- CompositeDictionaryRep_EX ----

DictionaryInterface_* CompositeDictionaryRep_EX::GetInterface(const std::string& name) {
  if (!IsWordListName(name)) return CompositeDictionaryRep_::GetInterface(name);
  // Looked up before the members, so callers keep getting the same merged object once it is made.
  auto own = wordLists_.find(name);
  if (own != wordLists_.end()) return own->second.get();
  DictionaryInterface_* answer = nullptr;
  for (const Dictionary_EX& member : Members()) {
    DictionaryInterface_* memberList = member.GetInterface(name);
    if (!memberList) continue;
    // A first answer is only remembered. If members two and three of four have the list, the
    // merged object is made at the third and the fourth is not asked.
    if (!answer) {
      answer = memberList;
      continue;
    }
    try {
      std::unique_ptr<DictionaryInterface_> made = MakeWordListLookup(name, this);
      // Taken before the move, which leaves `made` empty. The map keeps ownership, so the pointer
      // is good only while the composite lives.
      DictionaryInterface_* list = made.get();
      wordLists_.emplace(name, std::move(made));
      return list;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  return answer;
}

// ---- RewritingCompositeDictionaryRep_XX ----

namespace {

std::vector<Dictionary_EX> WrapEach(const std::vector<Dictionary_EX>& dictionaries) {
  std::vector<Dictionary_EX> members;
  // Room is reserved so that emplace_back need not reallocate while the new representation still
  // has no owner.
  members.reserve(dictionaries.size());
  for (const Dictionary_EX& dictionary : dictionaries) members.emplace_back(new RewritingDictionary_EX_Rep(dictionary));
  return members;
}

}  // namespace

RewritingCompositeDictionaryRep_XX::RewritingCompositeDictionaryRep_XX(const std::vector<Dictionary_EX>& dictionaries)
    : CompositeDictionaryRep_EX(WrapEach(dictionaries)) {
  SetRewritingCache(false);
}

RewritingDictionary_EX_Rep* RewritingCompositeDictionaryRep_XX::Member(size_t i) const {
  // The unchecked cast holds because the constructor fills the list through WrapEach alone. `i`
  // must be below Members().size().
  return static_cast<RewritingDictionary_EX_Rep*>(Members()[i].Rep());
}

void RewritingCompositeDictionaryRep_XX::SetRewritingCache(bool on) {
  cacheOn_ = on;
  for (size_t i = 0; i < Members().size(); ++i) Member(i)->SetCache(on);
}

Entry_EX RewritingCompositeDictionaryRep_XX::ResolveRewrittenEntry(const Entry_EX& entry) const {
  // Tested first because GetDictionary goes through the entry's representation, which a null entry
  // lacks.
  if (entry.IsNull()) return Entry_EX();
  Dictionary_EX owner = entry.GetDictionary();
  for (size_t i = 0; i < Members().size(); ++i) {
    RewritingDictionary_EX_Rep* member = Member(i);
    if (owner.IsSameDictionary(member->Wrapped())) return entry;
    if (owner.IsSameDictionary(member->Temporary())) {
      const RewrittenEntryMap* cache = member->Cache();
      // The temporary dictionary has settled which member made the entry, so a missing record ends
      // the search with a null entry.
      if (!cache) return Entry_EX();
      auto found = cache->find(entry);
      return found == cache->end() ? Entry_EX() : found->second;
    }
  }
  return Entry_EX();
}

// ---- Dictionary_EX operations that make and drive composites ----

void Dictionary<Entry_EX>::CreateComposite(const std::vector<Dictionary_EX>& members) {
  // The composite is complete before rep_ is replaced: if building it throws, the handle keeps its
  // old dictionary, and other handles on that one are unaffected.
  rep_ = CountedRep<DictionaryRep_<Entry_EX>>(new CompositeDictionaryRep_EX(members));
}

void Dictionary<Entry_EX>::CreateRewritingComposite(const std::vector<Dictionary_EX>& members) {
  rep_ = CountedRep<DictionaryRep_<Entry_EX>>(new RewritingCompositeDictionaryRep_XX(members));
}

void Dictionary<Entry_EX>::SetRewritingCache(bool on) {
  // The cast gives null for a plain composite and for an empty handle alike, so both are refused.
  auto* composite = dynamic_cast<RewritingCompositeDictionaryRep_XX*>(rep_.get());
  if (!composite) throw NotSupportedOnDictionary<Dictionary_EX>(*this);
  composite->SetRewritingCache(on);
}

Entry_EX Dictionary<Entry_EX>::ResolveRewrittenEntry(const Entry_EX& entry) const {
  auto* composite = dynamic_cast<RewritingCompositeDictionaryRep_XX*>(rep_.get());
  if (!composite) throw NotSupportedOnDictionary<Dictionary_EX>(*this);
  return composite->ResolveRewrittenEntry(entry);
}
