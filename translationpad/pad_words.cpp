// The pad's word information, the engine's alternatives of a word and a chosen one put in.
#include "translationpad/pad_words.h"

#include <algorithm>

namespace glanceword {

namespace {

// Takes the word a look-up found through three steps: describing it, listing the engine's other
// translations of it, and putting a chosen one into its sentence. The steps share one
// WordInformation: DescribeWord fills in the word and copies the sentence, CollectAlternativeTexts
// adds the engine's client, and ApplyAlternative needs that client, so it refuses a choice made
// before the listing. The copied sentence texts tie a late choice to the record it was listed for.
constexpr size_t kMaxAlternatives = 100;

// Extents are half-open: a word at 4 of length 3 holds 4 to 6, not 7.
bool HoldsSource(const SharedWordEntry& pair, uint32_t start) {
  return std::any_of(pair.sourceWords.begin(), pair.sourceWords.end(),
                     [&](const WordExtent& word) { return start >= word.start && start < word.start + word.length; });
}

}  // namespace

WordInformation DescribeWord(const SentenceRecords& records, const SentenceLookup& found) {
  WordInformation info;
  info.found = found;
  // A look-up without a pair, or one whose indexes no longer fit the records, comes back with just
  // `found` filled in.
  if (!found.Found() || static_cast<size_t>(found.sentence) >= records.Records().size()) return info;
  const SentenceRecord& record = records.Records()[static_cast<size_t>(found.sentence)];
  if (static_cast<size_t>(found.pair) >= record.pairs.size()) return info;
  const SharedWordEntry& pair = record.pairs[static_cast<size_t>(found.pair)];
  info.word.sourceText = found.sourceWord;
  info.word.translationText = found.targetWord;
  info.word.sourcePOS = static_cast<LONG>(pair.SrcPOS());
  info.word.translationPOS = static_cast<LONG>(pair.TrgPOS());
  info.word.dictWordLen = static_cast<LONG>(pair.DictWordLen());
  info.word.dictID = static_cast<LONG>(pair.DictID());
  info.word.enabled = true;
  info.sentenceSource = record.source;
  info.sentenceOutput = record.output;
  return info;
}

void CollectAlternativeTexts(const SentenceRecord& record, std::vector<std::u16string>& texts,
                             const AlternateWordInterfaces& engine, WordInformation& info, std::vector<LONG>& indexes) {
  LONG count = 0;
  try {
    info.alternates = AlternateWordsInfoClient::Create(engine, record.source, info.word);
    count = info.alternates->Count();
  } catch (...) {
    return;
  }
  // Counts the texts appended here, so duplicates, failed alternatives and texts the caller had
  // already put in the list do not use up the limit.
  size_t listed = 0;
  for (LONG i = 0; i < count && listed < kMaxAlternatives; ++i) {
    std::u16string text;
    try {
      text = info.alternates->Inflect(info.word, i, false).translationText;
    } catch (...) {
      continue;
    }
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) continue;
    texts.push_back(std::move(text));
    // The engine's index is kept because skipped alternatives leave gaps: if 1 is a duplicate, the
    // list holds 0, 2, 3.
    indexes.push_back(i);
    ++listed;
  }
}

bool ApplyAlternative(SentenceRecords& records, WordInformation& info, LONG index, AppliedAlternative& applied) {
  const auto sentence = static_cast<size_t>(info.found.sentence);
  if (!info.alternates || !info.found.Found() || sentence >= records.Records().size()) return false;
  const SentenceRecord& record = records.Records()[sentence];
  if (record.source != info.sentenceSource || record.output != info.sentenceOutput ||
      static_cast<size_t>(info.found.pair) >= record.pairs.size())
    return false;
  const SharedWordEntry& chosen = record.pairs[static_cast<size_t>(info.found.pair)];
  if (chosen.sourceWords.empty()) return false;
  const WordExtent word = chosen.sourceWords.front();

  // The engine works on copies, so a failure thrown by Apply leaves the record with its old output
  // and pairs.
  SentenceWordInfo pairs = record.pairs;
  std::u16string output = record.output;
  info.alternates->Apply(record.source, static_cast<LONG>(word.start), static_cast<LONG>(word.start + word.length),
                         pairs, output, index, true);
  applied = AppliedAlternative{};
  applied.sentence = info.found.sentence;
  // The pair is looked up again by its source position, since the pairs passed through Apply and
  // the old pair index need not fit them.
  auto target = std::find_if(pairs.begin(), pairs.end(),
                             [&](const SharedWordEntry& pair) { return HoldsSource(pair, word.start); });
  if (target != pairs.end() && !target->targetWords.empty()) {
    const WordExtent& extent = target->targetWords.front();
    // The start is clamped first so that the subtraction for the length cannot wrap. With an
    // output of 10 units, an extent at 8 of length 5 becomes 8 and 2, and one at 12 becomes 10 and
    // 0.
    applied.targetStart = std::min<uint32_t>(extent.start, static_cast<uint32_t>(output.size()));
    applied.targetLength =
        std::min<uint32_t>(extent.length, static_cast<uint32_t>(output.size()) - applied.targetStart);
  }
  applied.output = output;
  records.ReplaceOutput(sentence, std::move(output), std::move(pairs));
  // Keeps the copy equal to the changed record, or a second choice from the same information would
  // be refused as out of date.
  info.sentenceOutput = applied.output;
  return true;
}

}  // namespace glanceword
