// The rewriting dictionary, its search over rule-set paths and its standard rule-set list.
#include "engine/dictionary/rewriting_dictionary.h"

#include <new>
#include <utility>

#include "engine/dictionary/affix_rules.h"
#include "engine/dictionary/rewrite_rule_sets.h"
#include "engine/dictionary/sentence_word_lists.h"

// The state of one look-up: a stack of candidate iterators, one per rule set applied on the
// current path (the bottom one over the looked-up word), and the wrapped dictionary's result
// for the top candidate once every rule set has been applied. Paths are walked depth first in
// rule-set order.
class RewritingDictionaryRep_<Dictionary_EX>::EntryResultIteratorRep : public ForwardIteratorRep_<Entry_EX> {
 public:
  EntryResultIteratorRep(Dictionary_EX wrapped, Dictionary_EX temporary,
                         std::shared_ptr<const std::vector<RuleSet<Entry_EX>>> ruleSets,
                         std::shared_ptr<RewrittenEntryMap> cache, MaybeAnyLongerCallback* callback,
                         std::string_view word)
      : wrapped_(std::move(wrapped)),
        temporary_(std::move(temporary)),
        ruleSets_(std::move(ruleSets)),
        cache_(std::move(cache)),
        callback_(callback) {
    stack_.push_back(SingleCandidate(word, TrivialEntryAcceptor<Entry_EX>()));
    Search();
  }

  Owner Clone() const override { return Owner(new EntryResultIteratorRep(*this)); }
  Entry_EX Current() const override {
    if (current_.IsNull()) ThrowIteratorPastEnd();
    return current_;
  }
  void Advance() override {
    if (current_.IsNull()) return;
    current_ = Entry_EX();
    Search();
  }
  bool IsEqual(const ForwardIteratorRep_<Entry_EX>&) const override { return false; }
  bool AtEnd() const override { return current_.IsNull(); }

 private:
  EntryResultIteratorRep(const EntryResultIteratorRep&) = default;

  // Leaves current_ at the next accepted entry, or null when every path has been walked.
  void Search() {
    for (;;) {
      if (!lookup_.IsNull()) {
        if (lookup_.AtEnd()) {
          lookup_ = ForwardIterator<Entry_EX>();
          stack_.back().Advance();
          continue;
        }
        bool accepted = TryAccept(lookup_.Current());
        lookup_.Advance();
        if (accepted) return;
        continue;
      }
      RewriteCandidates& top = stack_.back();
      if (top.AtEnd()) {
        if (stack_.size() == 1) return;
        stack_.pop_back();
        stack_.back().Advance();
      } else if (stack_.size() - 1 == ruleSets_->size()) {
        lookup_ = wrapped_.Lookup(top.Current().text, callback_);
      } else {
        RewriteCandidates next = (*ruleSets_)[stack_.size() - 1].Apply(top.Current(), callback_);
        stack_.push_back(std::move(next));
      }
    }
  }

  // Asks the acceptors of every level, top first; on acceptance tells them all and makes the
  // (possibly replaced) entry current.
  bool TryAccept(const Entry_EX& found) {
    Entry_EX entry = found;
    acceptors_.clear();
    for (size_t level = stack_.size(); level-- > 0;) {
      // A level shared with a clone is made private first, so that an acceptor that notes its
      // acceptance on the iterator that made it changes this search only.
      if (stack_[level].ShareCount() > 1) stack_[level].CloneUnconditionally();
      EntryAcceptor<Entry_EX> acceptor = stack_[level].Current().acceptor;
      if (!acceptor.Accept(entry, temporary_)) return false;
      acceptors_.push_back(std::move(acceptor));
    }
    for (EntryAcceptor<Entry_EX>& acceptor : acceptors_) acceptor.NoteAccepted();
    acceptors_.clear();
    current_ = entry;
    if (cache_ && !entry.IsSameEntry(found)) cache_->emplace(entry, found);
    return true;
  }

  Dictionary_EX wrapped_;
  Dictionary_EX temporary_;
  std::shared_ptr<const std::vector<RuleSet<Entry_EX>>> ruleSets_;
  std::shared_ptr<RewrittenEntryMap> cache_;
  MaybeAnyLongerCallback* callback_;
  std::vector<RewriteCandidates> stack_;
  ForwardIterator<Entry_EX> lookup_;
  Entry_EX current_;
  std::vector<EntryAcceptor<Entry_EX>> acceptors_;
};

RewritingDictionaryRep_<Dictionary_EX>::RewritingDictionaryRep_(Dictionary_EX wrapped, Dictionary_EX temporary,
                                                                std::vector<RuleSet<Entry_EX>> ruleSets)
    : wrapped_(std::move(wrapped)),
      temporary_(std::move(temporary)),
      ruleSets_(std::make_shared<const std::vector<RuleSet<Entry_EX>>>(std::move(ruleSets))) {}

void RewritingDictionaryRep_<Dictionary_EX>::SetCache(bool on) {
  if (!on) {
    cache_.reset();
  } else if (!cache_) {
    cache_ = std::make_shared<RewrittenEntryMap>();
  }
}

ForwardIterator<Entry_EX> RewritingDictionaryRep_<Dictionary_EX>::Lookup(const char* text, size_t length,
                                                                         MaybeAnyLongerCallback* callback) {
  return ForwardIterator<Entry_EX>(
      new EntryResultIteratorRep(wrapped_, temporary_, ruleSets_, cache_, callback, std::string_view(text, length)));
}

namespace {

Dictionary_EX NewTemporaryLike(const Dictionary_EX& wrapped) {
  Dictionary_EX temporary;
  temporary.CreateTemporary();
  temporary.SetDictionaryID(wrapped.GetDictionaryID());
  return temporary;
}

}  // namespace

std::vector<RuleSet<Entry_EX>> RewritingDictionary_EX_Rep::StandardRuleSets(int16_t wrappedId) {
  auto id = static_cast<uint16_t>(wrappedId);
  std::vector<RuleSet<Entry_EX>> ruleSets;
  if (id >= 10000 && id <= 30000) {
    ruleSets.emplace_back(new ZXJRewriter_EX_RewriterRuleSetRep);
  } else if (id >= 100 && id <= 997) {
    ruleSets.push_back(MakeFirstWordAffixRuleSet());
  }
  ruleSets.emplace_back(new HyphenRewriter_EX_RewriterRuleSetRep);
  ruleSets.push_back(MakePrefixAffixRuleSet());
  ruleSets.emplace_back(new Morphology_E_Source_RewriterRuleSetRep);
  ruleSets.push_back(MakeSuffixAffixRuleSet());
  ruleSets.emplace_back(new CaseMatchingAcceptor_EX_RewriterRuleSetRep);
  return ruleSets;
}

RewritingDictionary_EX_Rep::RewritingDictionary_EX_Rep(const Dictionary_EX& wrapped)
    : RewritingDictionaryRep_(wrapped, NewTemporaryLike(wrapped), StandardRuleSets(wrapped.GetDictionaryID())) {}

RewritingDictionary_EX_Rep::~RewritingDictionary_EX_Rep() = default;

DictionaryInterface_* RewritingDictionary_EX_Rep::GetInterface(const std::string& name) {
  if (name == kDictionaryLearningInterfaceName) return nullptr;
  if (name != kLowerCaseWordsInterfaceName && name != kCannotBeginSentInterfaceName &&
      name != kCannotEndSentInterfaceName && name != kCanUseUpPeriodInterfaceName &&
      name != kSingleWordsWithPeriodsInterfaceName) {
    return Wrapped().GetInterface(name);
  }
  try {
    std::unique_ptr<DictionaryInterface_>& list = wordLists_[name];
    if (!list) list = MakeWordListLookup(name, this);
    return list.get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
