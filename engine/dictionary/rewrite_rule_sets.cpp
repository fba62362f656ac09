// Pseudo-word, hyphen, morphology and case-matching rule sets, and the entry-copy operations.
#include "engine/dictionary/rewrite_rule_sets.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/dictionary/lexical_strings.h"
#include "engine/common/sjis_text.h"

namespace {

// Each rule set turns one candidate text into the texts to try next, and pairs each text with an
// acceptor that later judges the entries found for it. Apply runs on the way down a rewriting
// path, so what one rule set yields is the input of the next. Accept runs on the way back, last
// rule set first, and may swap the entry for a copy built in the temporary dictionary. The copy
// functions at the end build such copies from the top down: an entry, its fine POSes, then their
// paraphrases.
struct PseudoWord {
  const char* pseudo;
  const char* punctuation;
};

constexpr PseudoWord kPseudoWords[] = {
    {"zxjDASH", "--"}, {"zxjOPENQ", "\""}, {"zxjCLOSEQ", "\""}, {"zxjBULLET", "*"}, {"zxjMINUS", "-"}, {"zxjPLUS", "+"},
};

constexpr char kHyphenPseudoWord[] = "zxqHYPHEN";
// One byte of the candidate's 256-byte buffer is kept for the terminating zero, which leaves 255
// for text.
constexpr size_t kMaxCandidateBytes = RewriteCandidate::kTextBytes - 1;

// Replaces the first occurrence of `from` by `to` again and again until none is left.
void ReplaceEvery(std::string& text, std::string_view from, std::string_view to) {
  // Each search restarts at the front of the text, so the loop ends only if `to` does not contain
  // `from`; this holds for every pair used here.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) text.replace(at, from.size(), to);
}

std::string RestoreHyphens(std::string text) {
  ReplaceEvery(text, kHyphenPseudoWord, "-");
  return text;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int16_t LoweredPValue(int16_t value) {
  int lowered = value - 4096;
  // The subtraction is done in int and then clamped, so -30000 gives -32768 instead of wrapping
  // round to a positive value.
  return static_cast<int16_t>(std::max<int>(lowered, std::numeric_limits<int16_t>::min()));
}

bool IsUserDictionaryId(int16_t id) {
  auto unsignedId = static_cast<uint16_t>(id);
  return unsignedId >= 10000 && unsignedId <= 30000;
}

}  // namespace

RewriteCandidates ZXJRewriter_EX_RewriterRuleSetRep::Apply(const RewriteCandidate& candidate,
                                                           MaybeAnyLongerCallback*) const {
  std::string text = candidate.text;
  if (text.find("zxj") != std::string::npos) {
    for (const PseudoWord& pair : kPseudoWords) ReplaceEvery(text, pair.pseudo, pair.punctuation);
  }
  return SingleCandidate(text, TrivialEntryAcceptor<Entry_EX>());
}

RewriteCandidates HyphenRewriter_EX_RewriterRuleSetRep::Apply(const RewriteCandidate& candidate,
                                                              MaybeAnyLongerCallback* callback) const {
  const char* text = candidate.text;
  const char* hyphen = zr::FindCharDBCS(text, '-');
  // The search runs before pseudo-words are restored, so they are no split points:
  // "wellzxqHYPHENknown" yields just "well-known".
  if (!hyphen) return SingleCandidate(RestoreHyphens(text), TrivialEntryAcceptor<Entry_EX>());
  if (hyphen[1] == '\0' && callback) callback->NoteLongerEntries();

  std::vector<RewriteCandidate> results;
  results.emplace_back(RestoreHyphens(text), TrivialEntryAcceptor<Entry_EX>());
  std::string before = zr::TrimTrailingWhitespace(std::string(text, hyphen));
  std::string after = zr::TrimLeadingWhitespace(std::string(hyphen + 1));
  // The emptiness tests must come first, since back() and front() need a non-empty string.
  // "well-known" yields itself, "wellknown" and "well known"; "3-D" yields only itself, because
  // '3' is no letter.
  if (!before.empty() && !after.empty() && IsAsciiLetter(before.back()) && IsAsciiLetter(after.front())) {
    before = RestoreHyphens(before);
    after = RestoreHyphens(after);
    results.emplace_back(before + after, TrivialEntryAcceptor<Entry_EX>());
    results.emplace_back(before + " " + after, TrivialEntryAcceptor<Entry_EX>());
  }
  return CandidateList(std::move(results));
}

void xxCompositeWordOutputter::OnSpellingVariant(const std::string& variant) {
  // Counts the text before the word, the variant and the text behind the word. Dropping a long
  // result here keeps the candidate constructor from cutting it: with 245 bytes around the word, a
  // 10-byte variant passes and an 11-byte one does not.
  size_t length = wordBegin_ + variant.size() + (text_.size() - restBegin_);
  if (length > kMaxCandidateBytes) return;
  std::string composite = text_.substr(0, wordBegin_);
  composite += variant;
  composite.append(text_, restBegin_);
  results_.emplace_back(composite, PValueLoweringEntryAcceptor());
}

RewriteCandidates Morphology_E_Source_RewriterRuleSetRep::Apply(const RewriteCandidate& candidate,
                                                                MaybeAnyLongerCallback*) const {
  std::vector<RewriteCandidate> results;
  results.push_back(RewriteCandidate(candidate.text, TrivialEntryAcceptor<Entry_EX>()));
  // The cursor and the outputter both refer to this copy, so it must stay alive and unchanged
  // during the loop.
  const std::string text = candidate.text;
  const char* cursor = text.c_str();
  for (;;) {
    std::string word = zr::NextWhitespaceToken(cursor);
    if (word.empty()) break;
    size_t restBegin = static_cast<size_t>(cursor - text.c_str());
    // The start of the word is found by counting back from the cursor, which stands right behind
    // it. In "big dogs" the second word ends at 8 and has 4 bytes, so it begins at 4. One word is
    // replaced at a time; the others keep their spelling.
    xxCompositeWordOutputter outputter(results, text, restBegin - word.size(), restBegin);
    ForEachSpellingVariant(word, outputter);
  }
  if (results.size() == 1) return SingleCandidate(candidate.text, TrivialEntryAcceptor<Entry_EX>());
  return CandidateList(std::move(results));
}

RewriteCandidates CaseMatchingAcceptor_EX_RewriterRuleSetRep::Apply(const RewriteCandidate& candidate,
                                                                    MaybeAnyLongerCallback*) const {
  // The acceptor compares with the text as earlier rule sets left it, not with the word first
  // looked up.
  return SingleCandidate(candidate.text, EntryAcceptor<Entry_EX>(new CaseMatchingAcceptor_EXRep(candidate.text)));
}

bool CaseMatchingAcceptor_EXRep::Accept(Entry_EX& entry, Dictionary_EX&) {
  if (const char* stored = entry.Rep()->GetHeadword()) return zr::EqualsAllowingCapitals(word_.c_str(), stored);
  return zr::EqualsAllowingCapitals(word_.c_str(), entry.GetHeadword());
}

bool PValueLoweringEntryAcceptor::PValueLoweringEntryAcceptorRep::Accept(Entry_EX& entry, Dictionary_EX& temporary) {
  Dictionary_EX owner = entry.GetDictionary();
  // Refusing comes before anything is added to the temporary dictionary. An entry without an
  // owning dictionary is not refused.
  if (!owner.IsNull() && IsUserDictionaryId(owner.GetDictionaryID())) return false;
  Entry_EX lowered = temporary.AddEntry(entry.GetHeadword());
  for (ForwardIterator<FinePOS_EX> it = entry.GetFinePOSes(); !it.AtEnd(); it.Advance()) {
    FinePOS_EX source = it.Current();
    FinePOS_EX copy = CopyFinePOSInto(source, lowered);
    copy.SetPValue(LoweredPValue(copy.GetPValue(1)), 1);
    copy.SetPValue(LoweredPValue(copy.GetPValue(0)), 0);
    // Overwrites the subclass that CopyFinePOSInto has just carried over.
    copy.SetFinePOSSubclass(0);
    FinePOS_EX base = source.GetBaseFinePOS();
    // A fine POS that is its own base, or has none, carries its paraphrases itself. Otherwise they
    // go to a copy of the base under the base's headword, whose P values stay as they were, and
    // the new fine POS is linked to it.
    if (base.IsNull() || base.IsSameFinePOS(source)) {
      CopyParaphrasesInto(source, copy);
    } else {
      Entry_EX baseEntry = temporary.AddEntry(base.GetEntry().GetHeadword());
      FinePOS_EX baseCopy = CopyFinePOSInto(base, baseEntry);
      CopyParaphrasesInto(base, baseCopy);
      copy.SetBaseFinePOS(baseCopy);
    }
  }
  // Replaced last, because the loop above still reads the original entry.
  entry = lowered;
  return true;
}

FinePOS_EX CopyFinePOSInto(const FinePOS_EX& source, Entry_EX& target) {
  FinePOS_EX copy = target.AddFinePOS();
  copy.SetGrammarCode(source.GetGrammarCode());
  copy.SetFinePOSFlag1(source.GetFinePOSFlag1());
  copy.SetFinePOSFlag2(source.GetFinePOSFlag2());
  copy.SetFinePOSFlag3(source.GetFinePOSFlag3());
  copy.SetFinePOSFlag4(source.GetFinePOSFlag4());
  copy.SetFinePOSFlag5(source.GetFinePOSFlag5());
  copy.SetFinePOSFlag6(source.GetFinePOSFlag6());
  copy.SetFinePOSSubclass(source.GetFinePOSSubclass());
  copy.SetPValue(source.GetPValue(0), 0);
  copy.SetPValue(source.GetPValue(1), 1);
  copy.SetGrammarStrings(source.GetGrammarStrings());
  if (source.GetTokenFeatureCount() > 0) copy.SetTokenFeatures(source.GetTokenFeatures());
  return copy;
}

void CopyParaphrasesInto(const FinePOS_EX& source, FinePOS_EX& target,
                         const std::function<void(Paraphrase_EX& copy, const Paraphrase_EX& from)>& adjust) {
  std::vector<Paraphrase_EX> sources;
  for (ForwardIterator<Paraphrase_EX> it = source.GetParaphrases(); !it.AtEnd(); it.Advance()) {
    sources.push_back(it.Current());
  }
  // Paraphrases A, B, C are added as C, B, A; each goes in front of the one before, so the target
  // lists A, B, C.
  for (auto from = sources.rbegin(); from != sources.rend(); ++from) {
    Paraphrase_EX copy = CopyParaphraseInto(*from, target);
    if (adjust) adjust(copy, *from);
  }
}

Paraphrase_EX CopyParaphraseInto(const Paraphrase_EX& source, FinePOS_EX& target) {
  Paraphrase_EX copy = target.AddParaphrase();
  copy.SetText(source.GetText());
  copy.SetTargetPOS(source.GetTargetPOS());
  copy.SetParaphraseExtraText(source.GetParaphraseExtraText());
  copy.SetParaphraseSubclass(source.GetParaphraseSubclass());
  copy.SetParaphraseFlag(source.GetParaphraseFlag());
  copy.SetParaphraseFeatureSet(source.GetParaphraseFeatureSet());
  copy.SetSemanticSlots(source.GetSemanticSlots());
  copy.SetTranslationKey(source.GetTranslationKey());
  copy.SetParaphraseValue(source.GetParaphraseValue());

  Dictionary_EX from = source.GetEntry().GetDictionary();
  Dictionary_EX to = target.GetEntry().GetDictionary();
  if (from.IsNull() || to.IsNull()) return copy;
  auto* fromLearning = from.GetLearningInterface(false);
  auto* toLearning = to.GetLearningInterface(false);
  float weight = 0;
  // A learned weight belongs to a pair of fine POS and paraphrase, so the copy needs its own
  // record. Nothing is written when the source pair has no weight.
  if (fromLearning && toLearning && fromLearning->GetWeight(source.GetFinePOS(), source, weight)) {
    toLearning->SetWeight(target, copy, weight);
  }
  return copy;
}
