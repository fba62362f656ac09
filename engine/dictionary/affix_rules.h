// Affix rewrite rules: regular noun plurals, plural first words of multi-word terms and 'Mac'/'Mc'
// surnames. A rule strips a surface affix and puts a base affix in its place; an entry found for
// the base word is accepted when a fine POS fits the rule's group, and is replaced by an entry
// for the looked-up word with rewritten grammar strings, semantics and translation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/dictionary/rule_set.h"

// The readings a rule group accepts and how it rewrites them. Grammar-code names are names of
// the grammar-code table; a trailing apostrophe on the target name is a mark, not part of it.
struct AffixRuleGroup {
  static constexpr int kMaxLabels = 8;

  bool guessOnly;          // used only to guess entries for unknown words
  const char* sourceName;  // "" when the group matches no reading
  const char* targetName;
  const char* matchPatterns[3];    // '*' matches any character; '*' and '_' may follow the end
  const char* rewritePatterns[3];  // '$', '*' and '.' keep the character, others replace it
  const char* labels[kMaxLabels];  // semantic atom names, ending at the first null; {"*"} keeps
  const char* extraTextTemplate;
  const char* translationTemplate;  // '@' the source text, "<{WORD}>" and "<{STEM}>" the words
  int32_t targetPOSOverride;        // 0 keeps the paraphrase's own
  int16_t pValueOverride;           // non-zero: both P values become pValue
  int16_t pValue;

  // The grammar code of the source or target name; -1 for a name the table lacks.
  int SourceGrammarCode() const;
  int TargetGrammarCode() const;
  bool TargetHasMark() const;
  // True when the three strings fit the match patterns.
  bool Matches(const GrammarStrings& strings) const;
  GrammarStrings RewriteGrammarStrings(const GrammarStrings& strings) const;
  // The text of a template: `source` for '@', "{surface}" for "<{WORD}>", "{}stem" for
  // "<{STEM}>".
  static std::string FillTemplate(const char* pattern, const std::string& source, const std::string& surface,
                                  const std::string& stem);
  // The semantic slots of a new paraphrase made from slots `source`.
  SemanticSlots MakeSemanticSlots(const SemanticSlots& source) const;
};

// One rule: its group, whether it starts the group (the other rows of a group are
// alternatives), whether the affixes stand at the start of the word, and the affixes (suffix
// affixes may use the ending placeholders V, C, W and D).
struct AffixRule {
  const AffixRuleGroup* group;
  bool groupStart;
  bool prefix;
  const char* baseAffix;
  const char* surfaceAffix;
};

constexpr int kPrefixAffixRuleCount = 4;
constexpr int kSuffixAffixRuleCount = 53;
constexpr int kFirstWordAffixRuleCount = 10;
extern const AffixRule PrefixAffixRules[kPrefixAffixRuleCount];
extern const AffixRule SuffixAffixRules[kSuffixAffixRuleCount];
extern const AffixRule FirstWordAffixRules[kFirstWordAffixRuleCount];

// The base word that `rule` makes of `word`, or none when the rule does not apply.
std::optional<std::string> MakeAffixCandidate(const AffixRule& rule, const std::string& word);

// For guessing entries of unknown words: from `position` (0 to 3 the prefix rows, 4 to 56 the
// suffix rows; guess-only groups included) the first row whose rule applies gives the candidate
// and its group, and `position` moves to the start of the next group. "" (and `group` null) when
// no row from `position` on applies.
std::string NextGuessCandidate(int& position, const std::string& word, const AffixRuleGroup*& group);

// Candidates of the affix rules over a table: the unchanged word first; once an entry for it has
// been accepted no rule is tried; otherwise at most one candidate per group (its first row that
// applies), guess-only groups skipped.
class Affix_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  Affix_EX_RewriterRuleSetRep(const AffixRule* rules, int count) : rules_(rules), count_(count) {}
  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const override;
  Owner Clone() const override { return std::make_unique<Affix_EX_RewriterRuleSetRep>(rules_, count_); }

 private:
  const AffixRule* rules_;
  int count_;
};

// The affix rules applied to the first word of a text of two or more words, the rest appended
// ('bodies politic' gives 'body politic'); a single word yields only itself.
class FirstWordAffix_EX_RewriterRuleSetRep : public RuleSet<Entry_EX>::RuleSetRep_ {
 public:
  FirstWordAffix_EX_RewriterRuleSetRep(const AffixRule* rules, int count) : rules_(rules), count_(count) {}
  RewriteCandidates Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback* callback) const override;
  Owner Clone() const override { return std::make_unique<FirstWordAffix_EX_RewriterRuleSetRep>(rules_, count_); }

 private:
  const AffixRule* rules_;
  int count_;
};

RuleSet<Entry_EX> MakePrefixAffixRuleSet();
RuleSet<Entry_EX> MakeSuffixAffixRuleSet();
RuleSet<Entry_EX> MakeFirstWordAffixRuleSet();

// Accepts an entry (headword over 2 bytes) when one of its fine POSes fits the group, and
// replaces it by a new entry for the surface word in the temporary dictionary.
class AffixEntryAcceptorRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
 public:
  // The group is one of the constant tables' and outlives the acceptor.
  AffixEntryAcceptorRep(std::string surface, const AffixRuleGroup* group)
      : surface_(std::move(surface)), group_(group) {}
  bool Accept(Entry_EX& entry, Dictionary_EX& temporary) override;
  Owner Clone() const override { return std::make_unique<AffixEntryAcceptorRep>(surface_, group_); }
  void NoteAccepted() override {}

 private:
  // Adds to `target` the rewritten copy of `source` when the group fits it.
  bool ApplyGroup(const FinePOS_EX& source, Entry_EX& target, const std::string& stem) const;

  std::string surface_;
  const AffixRuleGroup* group_;
};

// Accepts every entry unchanged; its acceptance stops the rules of the iterator that made it
// (through the flag it shares with that iterator).
class NotifyingEntryAcceptorRep : public EntryAcceptor<Entry_EX>::EntryAcceptorRep_ {
 public:
  explicit NotifyingEntryAcceptorRep(std::shared_ptr<bool> notified) : notified_(std::move(notified)) {}
  bool Accept(Entry_EX&, Dictionary_EX&) override { return true; }
  Owner Clone() const override { return std::make_unique<NotifyingEntryAcceptorRep>(notified_); }
  void NoteAccepted() override { *notified_ = true; }

 private:
  std::shared_ptr<bool> notified_;
};
