/*
 * Builds the set of alternatives for one clicked word and later answers whether other words of the
 * text belong to it. Creation analyses the Japanese word into lemma and tail, gathers candidates
 * from the dictionary readings of the English word, then merges, picks the best, filters, sorts
 * and reports them through the callback. The lemma steers the choice of the best candidate and is
 * also what later words are compared with. The source forms start with the looked-up word and grow
 * by its conjugated forms, so the matching done afterwards depends on creation having run to its
 * end.
 */
#include "engine/generation/alternate_words_session.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/common/japanese_symbols.h"
#include "engine/dictionary/generic_entries.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/generation/alternate_candidates.h"
#include "engine/generation/chosen_inflection.h"
#include "engine/parser/reading_fields.h"
#include "engine/text/pos_tag_classes.h"
#include "engine/userdict/ud_grammar_codes.h"

namespace zr {
namespace {

// The generation-category code of a translation as the sentence's word records give it: the
// code of its Japanese symbol when it fits in the low byte, else 0.
uint32_t CategoryCodeOf(const Paraphrase_EX& translation) {
  int code = GrammarSymbolCode(translation.GetTargetPOS());
  return code > 0xFF || code < 0 ? 0 : static_cast<uint32_t>(code);
}

int WordClassOfCode(int code) { return CategoryWordClass(CategoryIndexForCode(code)); }

// The verb subtype of the first user-dictionary form whose code name stands for `code` (through
// its generic-entry row, or by naming it); 5 when none.
uint32_t VerbRowValue(int code) {
  for (const UDGrammarRow& row : UDGrammarCodeTable) {
    int rowCode = 0;
    if (FindGenericEntryRow(row.codeName, &rowCode, nullptr, nullptr, nullptr) && rowCode == code)
      return static_cast<uint32_t>(row.key.verbSubtype);
    if (std::strcmp(GrammarCodeName(code), row.codeName) == 0) return static_cast<uint32_t>(row.key.verbSubtype);
  }
  return 5;
}

bool At(const std::string& s, size_t i, char c) { return i < s.size() && s[i] == c; }

}  // namespace

// Compares which stored records the handles point at, not their text. A null handle equals only
// another null one, and null is tested before the records are read.
bool DictHandlePair::Names(const DictHandlePair& other) const {
  auto sameFinePOS = finePOS.IsNull() ? other.finePOS.IsNull()
                                      : !other.finePOS.IsNull() && finePOS.EntryRep() == other.finePOS.EntryRep() &&
                                            finePOS.Record() == other.finePOS.Record();
  auto sameParaphrase = paraphrase.IsNull()
                            ? other.paraphrase.IsNull()
                            : !other.paraphrase.IsNull() && paraphrase.EntryRep() == other.paraphrase.EntryRep() &&
                                  paraphrase.Record() == other.paraphrase.Record();
  return sameFinePOS && sameParaphrase;
}

// The winner takes this candidate's own pair first, then the pairs folded into it earlier, so
// chains of folds lose nothing. The winner must be another object, as the list inserted from is
// also the one that gets emptied.
void AlternateCandidate::FoldInto(AlternateCandidate& winner) {
  targetText.clear();
  winner.mergedPairs.push_back(pair);
  winner.mergedPairs.insert(winner.mergedPairs.end(), mergedPairs.begin(), mergedPairs.end());
  mergedPairs.clear();
}

std::string NormaliseSourceWord(const std::string& word) {
  std::string out;
  bool inSpace = false;
  for (char c : word) {
    // The cast matters: Shift-JIS lead bytes can be negative as char, and isspace is undefined for
    // such values.
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!inSpace) out += ' ';
      inSpace = true;
    } else {
      out += c;
      inSpace = false;
    }
  }
  return out;
}

// Fields not set by a case stay 0, and a category without a case leaves all five 0. The merge
// reads fields 0 and 1, so a change here also changes which candidates are folded.
void SourcePOSFields(int grammarCode, const GrammarStrings& pp, uint32_t f[5]) {
  for (int i = 0; i < 5; ++i) f[i] = 0;
  switch (CoarseTagCategory(grammarCode)) {
    case 27:
      f[0] = 3;
      f[1] = At(pp[0], 0, 'P') ? 1 : 0;
      break;
    case 28: {
      f[0] = 4;
      const std::string& p = pp[0];
      // The order of the tests decides. The length test comes first because the others read p[1]
      // and p[2]. A '1' at index 1 gives 3 even when a 'D' stands at index 3, since that test
      // comes before the one for 2.
      if (p.size() < 3 || p[2] == 'I')
        f[1] = 0;
      else if (p[2] == 'G')
        f[1] = 4;
      else if (p[1] == '1')
        f[1] = 3;
      else if (At(p, 3, 'D') && p[1] != '2')
        f[1] = 2;
      else
        f[1] = 1;
      f[2] = VerbRowValue(grammarCode);
      break;
    }
    case 29:
      f[0] = 1;
      f[4] = 1;
      break;
    case 31: f[0] = 7; break;
    case 32: f[0] = 2; break;
    case 33:
      if (At(pp[1], 3, '1'))
        f[3] = 1;
      else if (At(pp[1], 4, '1'))
        f[3] = 2;
      // Field 0 is set only when one of the two postposition tests succeeded; otherwise the
      // reading counts as having no class.
      if (f[3] != 0) f[0] = 6;
      break;
    case 34: f[0] = 5; break;
    default: break;
  }
}

// Nothing is masked, so each field must fit its slot: field 2 has four bits, field 1 three, fields
// 3 and 4 two each. For example 4, 1, 5, 0, 0 packs to 8192 + 256 + 80 = 8528.
uint32_t PackSourcePOSFields(const uint32_t f[5]) { return f[0] << 11 | f[1] << 8 | f[2] << 4 | f[3] << 2 | f[4]; }

void MergeSameTranslations(std::vector<AlternateCandidate>& candidates) {
  for (AlternateCandidate& p : candidates) {
    // A candidate with a class in field 0 but 0 in field 1 is never folded away here; it can only
    // take others in.
    if (!p.IsLive() || (p.srcPOSFields[0] != 0 && p.srcPOSFields[1] == 0)) continue;
    for (AlternateCandidate& q : candidates) {
      if (&q == &p || !q.IsLive()) continue;
      if (q.targetText != p.targetText || q.enabled != p.enabled || q.sourceText != p.sourceText) continue;
      if (!q.pair.finePOS.GetEntry().GetDictionary().IsSameDictionary(p.pair.finePOS.GetEntry().GetDictionary()))
        continue;
      // The receiver must have a class. A p with a class may go into any such q, but a p without
      // one only into a q whose field 1 is 0. So fields 4, 1 fold into 4, 0, and not the other way
      // round.
      if (q.srcPOSFields[0] == 0 || !(p.srcPOSFields[0] != 0 || q.srcPOSFields[1] == 0)) continue;
      // Once folded, p is no longer live, so the search for a receiver must stop here. A later
      // round may fold q onward, taking p's pairs along.
      p.FoldInto(q);
      break;
    }
  }
}

int ChooseBestCandidate(const std::vector<AlternateCandidate>& candidates, const std::string& targetLemma,
                        uint32_t srcPOS) {
  int bestScore = -1;
  int best = -1;
  bool bestMatched = false;
  bool bestPhrasal = false;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const AlternateCandidate& c = candidates[i];
    if (!c.IsLive()) continue;
    size_t n = 0;
    while (n < c.targetText.size() && n < targetLemma.size() && c.targetText[n] == targetLemma[n]) ++n;
    // The score is the number of equal leading bytes, plus one for an exact match. With an 8-byte
    // lemma, the same text scores 9 and a longer text that starts with it scores 8.
    int score = static_cast<int>(n) + (c.targetText == targetLemma ? 1 : 0);
    bool matched = static_cast<uint32_t>(GrammarCodeToTableValue(c.grammarCode)) == srcPOS;
    // The best score starts at -1, so the first live candidate is taken even if it shares no byte
    // with the lemma.
    bool replace = score > bestScore;
    if (!replace && score == bestScore) {
      replace = (!bestMatched && matched) || ((!bestMatched || !matched) && !bestPhrasal && c.IsPhrasal());
    }
    if (replace) {
      bestScore = score;
      best = static_cast<int>(i);
      // An unknown source part of speech (0) never marks the best as matched.
      bestMatched = matched && srcPOS != 0;
      bestPhrasal = c.IsPhrasal();
    }
  }
  return best;
}

std::unique_ptr<AlternateWordsSession> AlternateWordsSession::Create(std::string sourceWord,
                                                                     const std::string& targetWord,
                                                                     const AltWordInfo& info,
                                                                     const AlternateLookupContext& context,
                                                                     const AlternateReportCallback& report) {
  // Uses new because the constructor is private, where std::make_unique cannot reach it.
  std::unique_ptr<AlternateWordsSession> s(new AlternateWordsSession);
  // Without dictionaries the look-up stays null: nothing is gathered or reported, yet the caller
  // still gets a session.
  if (!context.dictionaries.empty()) s->lookup_.CreateRewritingComposite(context.dictionaries);
  s->width_ = context.width;
  sourceWord = NormaliseSourceWord(sourceWord);
  int code = info.trgPOS & 0xFF;
  s->targetClass_ = WordClassOfCode(code);
  // The looked-up word must stay the first source form, since CheckWordMatches reads its first
  // letter for the case test.
  s->sourceForms_.push_back(sourceWord);
  int targetClassOrNone = code == 0 ? -1 : s->targetClass_;
  int sourceCode = TableValueToGrammarCode(static_cast<int>(info.srcPOS));
  s->sourceCategory_ = sourceCode == 0 ? -1 : CoarseTagCategory(sourceCode);

  s->inflection_ = AnalyseTargetWord(s->targetLemma_, s->targetTail_, targetWord, info, targetClassOrNone);
  // The clicked word is entered as a known form after its analysis, whose tail and inflection it
  // stores. A later check of the same word then succeeds without a new analysis.
  s->targetForms_.push_back({targetWord, s->targetTail_, s->inflection_, info.trgPOS, info.dictWordLen});

  // A target code of 2 skips the look-up, so such a word gets a session without alternatives.
  if (code != 2 && !s->lookup_.IsNull()) {
    s->lookup_.SetRewritingCache(true);
    for (ForwardIterator<Entry_EX> entries = s->lookup_.Lookup(sourceWord); !entries.AtEnd(); entries.Advance()) {
      for (ForwardIterator<FinePOS_EX> f = entries.Current().GetFinePOSes(); !f.AtEnd(); f.Advance())
        s->Gather(f.Current());
    }
  }

  std::vector<AlternateCandidate>& list = s->candidates_;
  // From the choice of the best until the sort, `best` and the groups hold indices into this list.
  // The steps between may empty texts but must not add, remove or move elements.
  MergeSameTranslations(list);
  int best = ChooseBestCandidate(list, s->targetLemma_, info.srcPOS);
  ReferenceGroups groups = SeedReferenceGroups(best, list);
  AddSourceForms(groups, list, s->sourceForms_);
  FilterPhrasalCandidates(groups, list);
  ResolveDuplicateCandidates(groups, list, sourceWord);

  // The report refers to the candidate's own texts and fields. A callback must copy what it wants
  // to keep, because the best one's text is cleared right after its report.
  auto reportOne = [&](AlternateCandidate& c) {
    report(AlternateReport{static_cast<uint32_t>(DictionaryIDOf(c.pair.finePOS)), c.targetText, c.sourceText,
                           c.trgPOSNumber, c.srcPOSFields, c.enabled, c.pair});
  };
  // The best one goes first; its text is then cleared so that the sorted rest leaves it out.
  if (best >= 0 && list[best].IsLive()) {
    reportOne(list[best]);
    list[best].targetText.clear();
  }
  // Dropped candidates go to the end, and the best one is now among them, so Candidates() later
  // shows it with an empty text but with its pair intact.
  SortCandidates(list, groups);
  for (AlternateCandidate& c : list)
    if (c.IsLive()) reportOne(c);
  return s;
}

// Adds one candidate per usable translation of the reading, all sharing the reading's source text
// and fields. Only readings in the clicked word's source category add any.
void AlternateWordsSession::Gather(const FinePOS_EX& fp) {
  int code = fp.GetGrammarCode();
  bool sameCategory = CoarseTagCategory(code) == sourceCategory_;
  if (IsExcludedFromAlternates(fp)) return;
  std::string headword = fp.GetEntry().GetHeadword();
  GrammarStrings pp = GetPostpositions(fp);

  std::string sourceText;
  uint16_t particleOffset = 0;
  for (int k = 1; k <= 2; ++k) {
    const std::string& particle = pp[k];
    // Only a postposition that starts with a small letter is taken as a particle. The headword
    // "look" with "forward" and "to" gives "look forward to" and offset 5, so the particle part is
    // "forward to".
    if (particle.empty() || !std::islower(static_cast<unsigned char>(particle[0]))) continue;
    if (sourceText.empty()) {
      sourceText = headword;
      particleOffset = static_cast<uint16_t>(headword.size() + 1);
    }
    sourceText += ' ';
    // An underscore becomes a blank, so a particle such as "out_of" later splits into two words
    // when groups are compared.
    for (char c : particle) sourceText += c == '_' ? ' ' : c;
  }

  AlternateCandidate base;
  base.grammarCode = static_cast<int16_t>(code);
  base.sourceText = sourceText;
  base.particleOffset = particleOffset;
  SourcePOSFields(code, pp, base.srcPOSFields);

  for (ForwardIterator<Paraphrase_EX> t = fp.GetParaphrases(); !t.AtEnd(); t.Advance()) {
    Paraphrase_EX tr = t.Current();
    if (StripTranslationMarkers(tr.GetText()).empty()) continue;
    std::string japanese = tr.GetParaphraseBaseForm();
    if (japanese.empty()) continue;
    // The resolved pair serves only to ask the learning data of the dictionary it came from; the
    // candidate keeps the looked-up pair. If nothing is resolved or there is no learning data, it
    // stays enabled.
    DictHandlePair resolved = ResolveAlternatePair({fp, tr});
    uint32_t enabled = 1;
    if (!resolved.IsEmpty()) {
      if (auto* learning = LearningOf(resolved.finePOS);
          learning && learning->HasNoLearnedWeight(resolved.finePOS, resolved.paraphrase))
        enabled = 0;
    }
    if (!sameCategory) continue;
    AlternateCandidate c = base;
    // The width is converted before merging and duplicate removal, so those steps compare the
    // texts exactly as they will be reported.
    c.targetText = InRequestedWidth(japanese);
    c.trgPOSNumber = CategoryCodeOf(tr);
    c.pair = {fp, tr};
    c.enabled = enabled;
    candidates_.push_back(std::move(c));
  }
}

// An empty pair, or a session without a look-up, gives the pair back as it is. If the look-up
// rewrote the entry, the original's readings are searched for the translation and the first hit is
// returned.
DictHandlePair AlternateWordsSession::ResolveAlternatePair(const DictHandlePair& pair) const {
  if (pair.IsEmpty() || lookup_.IsNull()) return pair;
  Entry_EX entry = pair.finePOS.GetEntry();
  Entry_EX resolved = lookup_.ResolveRewrittenEntry(entry);
  if (resolved.IsNull()) return {};
  if (resolved.IsSameEntry(entry)) return pair;
  // The same translation in the entry it was made from: the same stored text and key.
  const std::string text = pair.paraphrase.GetText();
  const uint32_t key = pair.paraphrase.GetTranslationKey();
  for (ForwardIterator<FinePOS_EX> f = resolved.GetFinePOSes(); !f.AtEnd(); f.Advance()) {
    FinePOS_EX fp = f.Current();
    for (ForwardIterator<Paraphrase_EX> t = fp.GetParaphrases(); !t.AtEnd(); t.Advance()) {
      Paraphrase_EX tr = t.Current();
      // Both the key and the stored text have to agree; one alone is not taken as the same
      // translation.
      if (tr.GetTranslationKey() == key && tr.GetText() == text) return {fp, tr};
    }
  }
  return {};
}

bool AlternateWordsSession::CheckTargetClass(const AltWordInfo& info, bool matchAnyTranslation) const {
  return matchAnyTranslation || WordClassOfCode(info.trgPOS & 0xFF) == targetClass_;
}

// The word class is not tested here, so callers that need it must ask CheckTargetClass too. Every
// failure returns before the word is remembered.
bool AlternateWordsSession::CheckWordMatches(std::string sourceWord, const std::string& targetWord,
                                             const AltWordInfo& info, bool matchAnyTranslation, bool matchCaseExactly) {
  sourceWord = NormaliseSourceWord(sourceWord);
  if (matchCaseExactly && !sourceWord.empty() && !sourceForms_.front().empty()) {
    auto a = static_cast<unsigned char>(sourceWord[0]);
    auto b = static_cast<unsigned char>(sourceForms_.front()[0]);
    // Only two ASCII letters of opposite case clash: "Apple" against "apple" fails, while a digit
    // or a Shift-JIS lead byte passes this test.
    bool clash =
        (a < 0x80 && b < 0x80) && ((std::isupper(a) && std::islower(b)) || (std::islower(a) && std::isupper(b)));
    if (clash) return false;
  }
  auto sameIgnoringCase = [&](const std::string& form) {
    return form.size() == sourceWord.size() &&
           std::equal(form.begin(), form.end(), sourceWord.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
  };
  if (std::none_of(sourceForms_.begin(), sourceForms_.end(), sameIgnoringCase)) return false;
  // A form already known returns at once, which saves the analysis and keeps the list free of
  // repeats. Spelling, code and stem length must all agree.
  for (const TargetForm& form : targetForms_)
    if (form.trgPOS == info.trgPOS && form.dictWordLen == info.dictWordLen && form.word == targetWord) return true;
  std::string lemma, tail;
  int16_t row = AnalyseTargetWord(lemma, tail, targetWord, info, WordClassOfCode(info.trgPOS & 0xFF));
  if (!matchAnyTranslation && lemma != targetLemma_) return false;
  // Appending may move the stored forms, so references into TargetForms() must not be kept across
  // this call.
  targetForms_.push_back({targetWord, tail, row, info.trgPOS, info.dictWordLen});
  return true;
}

}  // namespace zr
