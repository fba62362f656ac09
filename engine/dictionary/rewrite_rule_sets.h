// The pseudo-word, hyphen, morphology and case-matching rule sets of rewriting dictionaries, their
// acceptors, and the entry-copy operations with which acceptors build replacement entries.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/dictionary/rule_set.h"
#include "engine/dictionary/spelling_variants.h"

// Turns the engine's punctuation pseudo-words back into punctuation ("zxjDASH" becomes "--",
// "zxjOPENQ" and "zxjCLOSEQ" a double quote, "zxjBULLET" "*", "zxjMINUS" "-", "zxjPLUS" "+").
// Yields one candidate with a trivial acceptor. Used first, and only for user dictionaries.
class ZXJRewriter_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const override;
  Owner Clone() const override { return std::make_unique<ZXJRewriter_EX_RewriterRuleSetRep>(); }
};

// Hyphenated words with and without the hyphen: the text (with every "zxqHYPHEN" restored to
// "-"), then, when letters stand on both sides of the first real hyphen, the two parts joined
// directly and joined by a blank. A hyphen that ends the text tells the callback that a longer
// word may follow.
class HyphenRewriter_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const override;
  Owner Clone() const override { return std::make_unique<HyphenRewriter_EX_RewriterRuleSetRep>(); }
};

// The text unchanged (trivial acceptor), then the text with one word replaced by each of its
// spelling variants (P-value-lowering acceptor); texts over 255 bytes are dropped.
class Morphology_E_Source_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const override;
  Owner Clone() const override { return std::make_unique<Morphology_E_Source_RewriterRuleSetRep>(); }
};

// The text unchanged, with an acceptor that refuses headwords with a capital where the text has
// a small letter.
class CaseMatchingAcceptor_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const override;
  Owner Clone() const override { return std::make_unique<CaseMatchingAcceptor_EX_RewriterRuleSetRep>(); }
};

// Accepts an entry, unchanged, when the looked-up word equals its headword by
// EqualsAllowingCapitals (word first): "PARIS" takes "Paris" and "paris", "paris" refuses "Paris".
class CaseMatchingAcceptor_EXRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
 public:
  explicit CaseMatchingAcceptor_EXRep(std::string_view word) : word_(word.substr(0, 255)) {}
  bool Accept(Entry_EX& entry, Dictionary_EX& temporary) override;
  Owner Clone() const override { return std::make_unique<CaseMatchingAcceptor_EXRep>(word_); }
  void NoteAccepted() override {}

 private:
  std::string word_;
};

// Marks entries found through a spelling variant as less likely: refuses user-dictionary
// entries (they list their forms themselves) and replaces any other entry by a copy whose fine
// POSes have both P values lowered by 4096 (saturated) and subclass 0.
class PValueLoweringEntryAcceptor : public EntryAcceptor<Entry_EX> {
 public:
  class PValueLoweringEntryAcceptorRep : public EntryAcceptorRep_ {
   public:
    bool Accept(Entry_EX& entry, Dictionary_EX& temporary) override;
    Owner Clone() const override { return std::make_unique<PValueLoweringEntryAcceptorRep>(); }
    void NoteAccepted() override {}
  };

  PValueLoweringEntryAcceptor() : EntryAcceptor(new PValueLoweringEntryAcceptorRep) {}
};

// Collects, for one word of a text, the text with that word replaced by each variant.
class xxCompositeWordOutputter : public SpellingVariantVisitor {
 public:
  // The current word is text[wordBegin, restBegin); the text around it is kept.
  xxCompositeWordOutputter(std::vector<RewriteCandidate>& results, const std::string& text, size_t wordBegin,
                           size_t restBegin)
      : results_(results), text_(text), wordBegin_(wordBegin), restBegin_(restBegin) {}
  void OnSpellingVariant(const std::string& variant) override;

 private:
  std::vector<RewriteCandidate>& results_;
  const std::string& text_;
  size_t wordBegin_;
  size_t restBegin_;
};

// Adds to `target` a fine POS carrying the source's grammar code, fine-POS flags 1 to 6,
// subclass, both P values, grammar strings and (when it has any) token features.
FinePOS_EX CopyFinePOSInto(const FinePOS_EX& source, Entry_EX& target);
// Adds to `target` a paraphrase carrying the source's text, target POS, extra text, subclass,
// flag, feature set, semantic slots, translation key and value; when both dictionaries offer
// learning, the source pair's learned weight is written for the new pair.
Paraphrase_EX CopyParaphraseInto(const Paraphrase_EX& source, FinePOS_EX& target);
// Copies every paraphrase of `source` into `target` (CopyParaphraseInto) so that `target` lists
// them in the source's order: the temporary dictionary puts each new paraphrase in front of its
// list, so they are copied last first. `adjust(copy, from)`, when given, runs on each copy.
void CopyParaphrasesInto(const FinePOS_EX& source, FinePOS_EX& target,
                         const std::function<void(Paraphrase_EX& copy, const Paraphrase_EX& from)>& adjust = {});
