// Affix rule tables, the candidate iterators over them and the affix acceptors.
#include "engine/dictionary/affix_rules.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/dictionary/rewrite_rule_sets.h"
#include "engine/dictionary/word_forms.h"
#include "engine/common/semantic_features.h"

namespace {

// Fifteen stars let MatchesPattern accept a first or second grammar string of up to 15 characters;
// the third string gets 24 stars. A longer string fails even against stars alone.
constexpr const char* kAnyNounString1 = "***************";
constexpr const char* kAnyNounString3 = "************************";
// RewriteWithPattern stops at the first "$" beyond the text, so these two patterns return a string
// unchanged, whatever its length up to 15 or 24, without padding it.
constexpr const char* kKeep15 = "$$$$$$$$$$$$$$$";
constexpr const char* kKeep24 = "$$$$$$$$$$$$$$$$$$$$$$$$";
// Nothing here copies from the source string, so the groups using these patterns give the same
// three grammar strings for every word.
constexpr const char* kGuessRewrite[3] = {"SSSC1112120100_", "014000000000000", "_____________0__1_______"};

// clang-format off
const AffixRuleGroup G1{false, "N", "N", {"S**********1***", kAnyNounString1, kAnyNounString3},
                        {"CCC$$$$02031$$$", kKeep15, kKeep24}, {"human"}, "", "@", 0, 0, 0};
// G1 to G5 differ in the character they require at index 11 of the first grammar string (1, 2, 3,
// 6 or 8) and in the five digits they write at indexes 7 to 11. The rewrite forces "CCC" at the
// front and keeps indexes 3 to 6 and 12 to 14 of the source.
const AffixRuleGroup G2{false, "N", "N", {"S**********2***", kAnyNounString1, kAnyNounString3},
                        {"CCC$$$$02032$$$", kKeep15, kKeep24}, {"place"}, "", "@", 0, 0, 0};
const AffixRuleGroup G3{false, "N", "N", {"S**********3***", kAnyNounString1, kAnyNounString3},
                        {"CCC$$$$02033$$$", kKeep15, kKeep24}, {"institution"}, "", "@", 0, 0, 0};
// The lone label "*" makes MakeSemanticSlots hand the source's slots on unchanged, where G1 to G3
// replace them with one named feature.
const AffixRuleGroup G4{false, "N", "N", {"S**********6***", kAnyNounString1, kAnyNounString3},
                        {"CCC$$$$01036$$$", kKeep15, kKeep24}, {"*"}, "", "@", 0, 0, 0};
const AffixRuleGroup G5{false, "N", "N", {"S**********8***", kAnyNounString1, kAnyNounString3},
                        {"CCC$$$$01038$$$", kKeep15, kKeep24}, {"*"}, "", "@", 0, 0, 0};
// Any first character will do here, as only index 11 is tested. The grammar strings are kept, but
// the meaning becomes "personname".
const AffixRuleGroup G6{false, "N", "N", {"***********1***", kAnyNounString1, kAnyNounString3},
                        {kKeep15, kKeep15, kKeep24}, {"personname"}, "", "<{WORD}>", 0, 0, 0};
// Guess-only: the rule iterator skips such a group, and only NextGuessCandidate hands it out. It
// has no source name, since a guess starts from no dictionary entry, and brings its own P value.
const AffixRuleGroup G7{true, "", "N", {"", "", ""},
                        {kGuessRewrite[0], kGuessRewrite[1], kGuessRewrite[2]}, {"personname"}, "", "<{WORD}>",
                        0, 1, 10856};
const AffixRuleGroup G8{true, "", "N", {"", "", ""},
                        {kGuessRewrite[0], kGuessRewrite[1], kGuessRewrite[2]}, {"personname"}, "", "<{WORD}>",
                        0, 1, -94};
// These patterns hold no star, so the strings must match literally, except that trailing "_" may
// be absent: "SSSC1101110M0" fits the first pattern. The second has no such tail and needs all 15
// zeros. The rewrite is just as fixed.
const AffixRuleGroup G9{false, "N", "N", {"SSSC1101110M0__", "000000000000000", "________________________"},
                        {"PPPC1100120M0__", "000000000000000", "________________________"}, {"*"}, "", "@",
                        0, 0, 0};
// clang-format on

// Suffix rules (base affix, surface affix) that several groups share.
#define ZR_PLAIN_PLURAL_RULES(G)                                                                      \
  {&G, true, false, "Vy", "Vys"}, {&G, false, false, "th", "ths"}, {&G, false, false, "h", "hes"},    \
      {&G, false, false, "j", "jes"}, {&G, false, false, "s", "ses"}, {&G, false, false, "x", "xes"}, \
      {&G, false, false, "z", "zes"}, {                                                               \
    &G, false, false, "", "s"                                                                         \
  }
// Only the first row sets groupStart, so one use of the macro forms one group. The bare "s" row
// has to stay last: the first row that fits ends the search in its group, and "shelves" must reach
// "lves" (shelf) before "s" (shelve).
#define ZR_COMPOUND_PLURAL_RULES(G)                                                                          \
  {&G, true, false, "Vy", "Vys"}, {&G, false, false, "y", "ies"}, {&G, false, false, "h", "hes"},            \
      {&G, false, false, "x", "xes"}, {&G, false, false, "ze", "zes"}, {&G, false, false, "ss", "sses"},     \
      {&G, false, false, "sis", "ses"}, {&G, false, false, "se", "ses"}, {&G, false, false, "lf", "lves"}, { \
    &G, false, false, "", "s"                                                                                \
  }

constexpr size_t kSuffixOutputBytes = 160;
constexpr size_t kPrefixCandidateMaxBytes = 80;
// One byte of the candidate's text buffer is left for the terminating NUL.
constexpr size_t kMaxCandidateBytes = RewriteCandidate::kTextBytes - 1;

// Grammar codes by name, built once from the active table.
int CodeOfName(std::string_view name) {
  // The map holds views, not copies, so the table's strings must outlive it. It is filled on the
  // first call and does not follow a later change of the active table.
  static const std::unordered_map<std::string_view, int> codes = [] {
    std::unordered_map<std::string_view, int> byName;
    const zr::NameTable& table = zr::ActiveGrammarCodeNames();
    // Counting down lets the lowest code win when a name occurs more than once, because later
    // assignments overwrite earlier ones.
    for (int code = table.count - 1; code >= 0; --code) byName[table.At(code)] = code;
    return byName;
  }();
  auto found = codes.find(name);
  return found == codes.end() ? -1 : found->second;
}

// Drops one trailing apostrophe, which is not part of the name looked up in the table. The result
// points into `name`.
std::string_view WithoutMark(const char* name) {
  std::string_view view(name);
  if (!view.empty() && view.back() == '\'') view.remove_suffix(1);
  return view;
}

// These helpers touch ASCII letters only, whatever the locale, so the bytes of multi-byte
// characters pass unchanged.
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }
bool IsAsciiCapital(char c) { return c >= 'A' && c <= 'Z'; }

// "*" stands for any character, present or absent. "_" may be absent at the end of the text, but
// where the text has a character there it must be "_" itself. Any other pattern character has to
// be present and equal.
bool MatchesPattern(const std::string& text, const char* pattern) {
  size_t length = std::strlen(pattern);
  if (text.size() > length) return false;
  for (size_t i = 0; i < length; ++i) {
    if (i < text.size()) {
      if (pattern[i] != '*' && pattern[i] != text[i]) return false;
    } else if (pattern[i] != '*' && pattern[i] != '_') {
      return false;
    }
  }
  return true;
}

// "$", "*" and "." copy the character at the same index; anything else is written as it stands,
// even beyond the end of the text. "CCC$$$$02031$$$" over "Sabcdefghij1" gives "CCCcdef02031" and
// stops at index 12, where the text has run out.
std::string RewriteWithPattern(const std::string& text, const char* pattern) {
  std::string result;
  for (size_t i = 0; pattern[i] != '\0'; ++i) {
    char p = pattern[i];
    if (p == '$' || p == '*' || p == '.') {
      if (i >= text.size()) break;
      result += text[i];
    } else {
      result += p;
    }
  }
  return result;
}

// The candidates of the affix rules over one word: row 0 is the word itself (rest appended),
// row n the candidate of rule n. When `rulesApply` is false only row 0 is given.
class AffixRuleIteratorRep : public ForwardIteratorRep_<RewriteCandidate> {
 public:
  AffixRuleIteratorRep(const AffixRule* rules, int count, std::string text)
      : AffixRuleIteratorRep(rules, count, text, text, std::string(), true) {}

  // The copy notes acceptance in a flag of its own.
  Owner Clone() const override {
    // The copied acceptor of row 0 still points to the original's flag, so it is rebuilt on the
    // new one; otherwise accepting the word through the copy would end the original's iteration.
    // Acceptors of later rows do not use the flag and can be shared.
    std::unique_ptr<AffixRuleIteratorRep> copy(new AffixRuleIteratorRep(*this));
    copy->notified_ = std::make_shared<bool>(*notified_);
    if (copy->row_ == 0) copy->acceptor_ = EntryAcceptor<Entry_EX>(new NotifyingEntryAcceptorRep(copy->notified_));
    return copy;
  }
  RewriteCandidate Current() const override {
    if (AtEnd()) ThrowIteratorPastEnd();
    return RewriteCandidate(row_ == 0 ? text_ : candidate_, acceptor_);
  }
  void Advance() override {
    if (AtEnd()) return;
    // Once the word itself has been accepted, no affix candidate is tried, so a real entry takes
    // precedence over a derived one.
    if (*notified_ || !rulesApply_) {
      row_ = count_ + 1;
      return;
    }
    int next = row_ + 1;
    // After a candidate the rest of its group is skipped, so a group gives at most one. "boxes"
    // gives "box" through "xes", and the "s" row of the same group never offers "boxe".
    if (row_ > 0) {
      while (next <= count_ && !rules_[next - 1].groupStart) ++next;
    }
    for (; next <= count_; ++next) {
      const AffixRule& rule = rules_[next - 1];
      if (rule.group->guessOnly) continue;
      std::optional<std::string> base = MakeAffixCandidate(rule, word_);
      if (!base || base->size() + rest_.size() > kMaxCandidateBytes) continue;
      candidate_ = *base + rest_;
      // The acceptor gets the whole looked-up text, not the candidate, because the derived entry
      // is filed under the form that was looked up.
      acceptor_ = EntryAcceptor<Entry_EX>(new AffixEntryAcceptorRep(text_, rule.group));
      break;
    }
    row_ = next;
  }
  bool IsEqual(const ForwardIteratorRep_<RewriteCandidate>& other) const override {
    auto* affix = dynamic_cast<const AffixRuleIteratorRep*>(&other);
    // Compares rows only, so the answer means something just for iterators over the same word and
    // table.
    return affix && affix->row_ == row_;
  }
  bool AtEnd() const override { return row_ > count_; }

 protected:
  AffixRuleIteratorRep(const AffixRule* rules, int count, std::string text, std::string word, std::string rest,
                       bool rulesApply)
      : text_(std::move(text)),
        word_(std::move(word)),
        rest_(std::move(rest)),
        rulesApply_(rulesApply),
        rules_(rules),
        count_(count),
        acceptor_(new NotifyingEntryAcceptorRep(notified_)) {}
  AffixRuleIteratorRep(const AffixRuleIteratorRep&) = default;

 private:
  std::string text_;  // the looked-up text: row 0 and the surface word of the acceptors
  std::string word_;  // the word the rules rewrite
  std::string rest_;  // appended to every candidate
  bool rulesApply_;
  std::string candidate_;
  const AffixRule* rules_;
  int count_;
  // 0 is the word itself, 1 to count_ are rules (rule n sits at index n - 1), and count_ + 1 is
  // the end.
  int row_ = 0;
  // Must stay declared before acceptor_: members are initialised in declaration order, and the
  // first acceptor is built from this flag.
  std::shared_ptr<bool> notified_ = std::make_shared<bool>(false);
  EntryAcceptor<Entry_EX> acceptor_;  // of the current row
};

// The affix rules over the first word of a text; a text of one word gives only itself.
class FirstWordAffixRuleIteratorRep : public AffixRuleIteratorRep {
 public:
  // Clone yields a plain AffixRuleIteratorRep, which suffices while this class adds no state of
  // its own; a new member would need its own Clone.
  FirstWordAffixRuleIteratorRep(const AffixRule* rules, int count, const std::string& text)
      : FirstWordAffixRuleIteratorRep(rules, count, text, Split(text)) {}

 private:
  struct Parts {
    std::string first;
    std::string rest;
    bool hasSecondWord;
  };
  static Parts Split(const std::string& text) {
    const char* cursor = text.c_str();
    Parts parts;
    parts.first = zr::NextWhitespaceToken(cursor);
    parts.rest = cursor;
    // A second cursor looks for another word, so that the rest is taken whole. For "passers by"
    // the rules rewrite "passers" alone and the rest is put back behind "passer".
    const char* probe = cursor;
    parts.hasSecondWord = !zr::NextWhitespaceToken(probe).empty();
    return parts;
  }
  FirstWordAffixRuleIteratorRep(const AffixRule* rules, int count, const std::string& text, Parts parts)
      : AffixRuleIteratorRep(rules, count, text, std::move(parts.first), std::move(parts.rest), parts.hasSecondWord) {}
};

}  // namespace

// Surface prefixes must be in lower case, since MakeAffixCandidate lowers only the word's letters
// before comparing.
const AffixRule PrefixAffixRules[kPrefixAffixRuleCount] = {
    {&G6, true, true, "", "mac"},
    {&G6, false, true, "", "mc"},
    {&G7, true, true, "", "mac"},
    {&G7, false, true, "", "mc"},
};

// The first row must start a group: NextGuessCandidate runs from the prefix table straight into
// this one and stops skipping only at a groupStart.
const AffixRule SuffixAffixRules[kSuffixAffixRuleCount] = {
    ZR_PLAIN_PLURAL_RULES(G1),        ZR_PLAIN_PLURAL_RULES(G2),       ZR_PLAIN_PLURAL_RULES(G3),
    {&G4, true, false, "Vy", "Vys"},  {&G4, false, false, "y", "ies"}, {&G4, false, false, "y", "ies"},
    {&G4, false, false, "th", "ths"}, {&G4, false, false, "h", "hes"}, {&G4, false, false, "j", "jes"},
    {&G4, false, false, "s", "ses"},  {&G4, false, false, "x", "xes"}, {&G4, false, false, "z", "zes"},
    {&G4, false, false, "", "s"},     {&G5, true, false, "y", "ys"},   {&G5, false, false, "th", "ths"},
    {&G5, false, false, "h", "hes"},  {&G5, false, false, "j", "jes"}, {&G5, false, false, "s", "ses"},
    {&G5, false, false, "x", "xes"},  {&G5, false, false, "z", "zes"}, {&G5, false, false, "", "s"},
    {&G8, true, false, "", "ski"},    ZR_COMPOUND_PLURAL_RULES(G9),
};

const AffixRule FirstWordAffixRules[kFirstWordAffixRuleCount] = {ZR_COMPOUND_PLURAL_RULES(G9)};

#undef ZR_PLAIN_PLURAL_RULES
#undef ZR_COMPOUND_PLURAL_RULES

// Gives -1 both for a group without a source name and for a name the table does not hold.
int AffixRuleGroup::SourceGrammarCode() const { return *sourceName ? CodeOfName(WithoutMark(sourceName)) : -1; }
int AffixRuleGroup::TargetGrammarCode() const { return CodeOfName(WithoutMark(targetName)); }

bool AffixRuleGroup::TargetHasMark() const {
  size_t length = std::strlen(targetName);
  return length > 0 && targetName[length - 1] == '\'';
}

bool AffixRuleGroup::Matches(const GrammarStrings& strings) const {
  for (int i = 0; i < 3; ++i) {
    if (!MatchesPattern(strings[i], matchPatterns[i])) return false;
  }
  return true;
}

GrammarStrings AffixRuleGroup::RewriteGrammarStrings(const GrammarStrings& strings) const {
  GrammarStrings rewritten;
  for (int i = 0; i < 3; ++i) rewritten[i] = RewriteWithPattern(strings[i], rewritePatterns[i]);
  return rewritten;
}

// Inserted text is not scanned again, so an "@" within `source` stays as it is. "<{WORD}>" with
// the surface "Macdonald" gives "{Macdonald}".
std::string AffixRuleGroup::FillTemplate(const char* pattern, const std::string& source, const std::string& surface,
                                         const std::string& stem) {
  std::string text;
  for (const char* p = pattern; *p;) {
    if (*p == '@') {
      text += source;
      ++p;
    } else if (std::strncmp(p, "<{WORD}>", 8) == 0) {
      text += "{" + surface + "}";
      p += 8;
    } else if (std::strncmp(p, "<{STEM}>", 8) == 0) {
      text += "{}" + stem;
      p += 8;
    } else {
      text += *p++;
    }
  }
  return text;
}

SemanticSlots AffixRuleGroup::MakeSemanticSlots(const SemanticSlots& source) const {
  if (labels[0] && std::strcmp(labels[0], "*") == 0 && !labels[1]) return source;
  SemanticSlots slots{};
  // Only the low four bits of the first slot's code survive, so 0x23 becomes 0x03; the source's
  // atoms and its other slots are dropped in favour of the labels.
  slots[0].code = static_cast<uint8_t>(source[0].code & 0x0F);
  int atoms = 0;
  for (int i = 0; i < kMaxLabels && labels[i] && *labels[i]; ++i) {
    slots[0].atoms[atoms++] = static_cast<uint16_t>(zr::SemanticAtomCode(labels[i]));
  }
  return slots;
}

// Undoes one affix: the surface affix is replaced by the base affix. An empty result counts as no
// candidate, so "Mac" alone gives none.
std::optional<std::string> MakeAffixCandidate(const AffixRule& rule, const std::string& word) {
  if (!rule.prefix) {
    char output[kSuffixOutputBytes];
    if (!RewriteEnding(output, sizeof output, word.c_str(), rule.surfaceAffix, rule.baseAffix, 0) || !output[0]) {
      return std::nullopt;
    }
    return std::string(output);
  }
  size_t affix = std::strlen(rule.surfaceAffix);
  if (word.size() < affix) return std::nullopt;
  for (size_t i = 0; i < affix; ++i) {
    if (AsciiLower(word[i]) != rule.surfaceAffix[i]) return std::nullopt;
  }
  std::string candidate = rule.baseAffix + word.substr(affix);
  if (candidate.empty() || candidate.size() > kPrefixCandidateMaxBytes) return std::nullopt;
  // The capital went with the prefix and is put back on the new first letter: "Macdonald" gives
  // "donald", then "Donald".
  if (word[0] >= 'A' && word[0] <= 'Z') candidate[0] = AsciiUpper(candidate[0]);
  return candidate;
}

// `position` counts through the prefix rows and then the suffix rows, and the caller passes it
// back unchanged to continue. For "MacDonald" from 0, the first call returns "Donald" with G6 and
// leaves 2, the second "Donald" with G7 and leaves 4. An empty string with a null group marks the
// end.
std::string NextGuessCandidate(int& position, const std::string& word, const AffixRuleGroup*& group) {
  constexpr int kLast = kPrefixAffixRuleCount + kSuffixAffixRuleCount;
  auto rowAt = [](int at) -> const AffixRule& {
    return at < kPrefixAffixRuleCount ? PrefixAffixRules[at] : SuffixAffixRules[at - kPrefixAffixRuleCount];
  };
  group = nullptr;
  for (; position >= 0 && position < kLast; ++position) {
    std::optional<std::string> candidate = MakeAffixCandidate(rowAt(position), word);
    if (!candidate) continue;
    group = rowAt(position).group;
    ++position;
    while (position < kLast && !rowAt(position).groupStart) ++position;
    return *candidate;
  }
  return std::string();
}

RewriteCandidates Affix_EX_RewriterRuleSetRep::Apply(const RewriteCandidate& candidate, MaybeAnyLongerCallback*) const {
  return RewriteCandidates(new AffixRuleIteratorRep(rules_, count_, candidate.text));
}

RewriteCandidates FirstWordAffix_EX_RewriterRuleSetRep::Apply(const RewriteCandidate& candidate,
                                                              MaybeAnyLongerCallback*) const {
  return RewriteCandidates(new FirstWordAffixRuleIteratorRep(rules_, count_, candidate.text));
}

RuleSet<Entry_EX> MakePrefixAffixRuleSet() {
  return RuleSet<Entry_EX>(new Affix_EX_RewriterRuleSetRep(PrefixAffixRules, kPrefixAffixRuleCount));
}
RuleSet<Entry_EX> MakeSuffixAffixRuleSet() {
  return RuleSet<Entry_EX>(new Affix_EX_RewriterRuleSetRep(SuffixAffixRules, kSuffixAffixRuleCount));
}
RuleSet<Entry_EX> MakeFirstWordAffixRuleSet() {
  return RuleSet<Entry_EX>(new FirstWordAffix_EX_RewriterRuleSetRep(FirstWordAffixRules, kFirstWordAffixRuleCount));
}

bool AffixEntryAcceptorRep::Accept(Entry_EX& entry, Dictionary_EX& temporary) {
  // Very short stems are refused, so "ins" is not taken for a plural of "in".
  if (entry.GetHeadwordLength() <= 2) return false;
  std::string stem = entry.GetHeadword();
  // A form of a word held in lower case is filed in lower case though it was found from a
  // capitalised spelling ("Payments" opening a sentence is the plural of "payment"), so that what
  // reads its headword finds the word wherever it stands; an all-capital spelling stays as it is.
  std::string headword = surface_;
  // The stem's own capital blocks the change: "Smiths" from "Smith" keeps its "S".
  if (headword.size() > 1 && IsAsciiCapital(headword[0]) && !IsAsciiCapital(headword[1]) && !stem.empty() &&
      !IsAsciiCapital(stem[0]))
    headword[0] = AsciiLower(headword[0]);
  Entry_EX rewritten = temporary.AddEntry(headword);
  bool applied = false;
  for (ForwardIterator<FinePOS_EX> it = entry.GetFinePOSes(); !it.AtEnd(); it.Advance()) {
    // ApplyGroup stands first so that it runs for every part of speech; with the operands swapped,
    // the first success would keep the later ones from being copied.
    applied = ApplyGroup(it.Current(), rewritten, stem) || applied;
  }
  if (!applied) {
    // Nothing fitted: the empty entry would only fill the temporary dictionary.
    temporary.DeleteEntry(rewritten);
    return false;
  }
  // The caller's entry now refers to the derived one in the temporary dictionary; on every false
  // return it is left as it was.
  entry = rewritten;
  return true;
}

bool AffixEntryAcceptorRep::ApplyGroup(const FinePOS_EX& source, Entry_EX& target, const std::string& stem) const {
  if (source.GetGrammarCode() != group_->SourceGrammarCode()) return false;
  GrammarStrings strings = source.GetGrammarStrings();
  if (!group_->Matches(strings)) return false;
  GrammarStrings rewrittenStrings = group_->RewriteGrammarStrings(strings);
  // Without an override the value is read from index 1 of the source, and it is written to both
  // indexes of the copy.
  int16_t pValue = group_->pValueOverride ? group_->pValue : source.GetPValue(1);

  FinePOS_EX copy = CopyFinePOSInto(source, target);
  CopyParaphrasesInto(source, copy, [&](Paraphrase_EX& paraphrase, const Paraphrase_EX& from) {
    paraphrase.SetText(AffixRuleGroup::FillTemplate(group_->translationTemplate, from.GetText(), surface_, stem));
    paraphrase.SetParaphraseExtraText(
        AffixRuleGroup::FillTemplate(group_->extraTextTemplate, from.GetParaphraseExtraText(), surface_, stem));
    // Zero means that the group sets no target part of speech.
    if (group_->targetPOSOverride != 0) paraphrase.SetTargetPOS(static_cast<int16_t>(group_->targetPOSOverride));
    paraphrase.SetSemanticSlots(group_->MakeSemanticSlots(from.GetSemanticSlots()));
    copy.SetGrammarCode(static_cast<int16_t>(group_->TargetGrammarCode()));
    copy.SetGrammarStrings(rewrittenStrings);
    copy.SetPValue(pValue, 0);
    copy.SetPValue(pValue, 1);
  });
  return true;
}
