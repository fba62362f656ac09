// The pad's sentence records, their look-ups and the highlight ranges.
#include "translationpad/sentence_records.h"

#include <algorithm>

#include "comdata/line_ends.h"

namespace glanceword {

// Keeps the translated sentences end to end and answers which sentence and word pair lie under a
// pane position, and which ranges to highlight for them. Panes count a line end as one LF, while
// the records count CR LF, so LineEndOffsetMap converts positions going into a look-up and ranges
// coming out. Append, ReplaceOutput and Clear keep the start lists in step with the records, and
// Find relies on that for its binary search. LookUpSelection turns a selection into a first and a
// last look-up, from which HighlightRanges makes the marks.
LineEndOffsetMap::LineEndOffsetMap(std::u16string_view paneText) {
  for (uint32_t i = 0; i < paneText.size(); ++i) {
    if (paneText[i] != u'\n') continue;
    // Adds one for each CR put in before this one: the pane text "a\nb\nc" has its LFs at 1 and 3,
    // and the CRs of its engine form at 1 and 4.
    carriageReturns_.push_back(i + static_cast<uint32_t>(lineFeeds_.size()));
    lineFeeds_.push_back(i);
  }
}

uint32_t LineEndOffsetMap::ToEngine(uint32_t panePosition) const {
  // An LF of the pane stands after its CR in the engine form.
  auto before = std::upper_bound(lineFeeds_.begin(), lineFeeds_.end(), panePosition) - lineFeeds_.begin();
  return panePosition + static_cast<uint32_t>(before);
}

// Counts the CRs strictly before the position, so a CR and its LF both map to the pane's one LF:
// engine positions 1 and 2 of "a\r\nb" both give 1.
uint32_t LineEndOffsetMap::ToPane(uint32_t enginePosition) const {
  auto before =
      std::lower_bound(carriageReturns_.begin(), carriageReturns_.end(), enginePosition) - carriageReturns_.begin();
  return enginePosition - static_cast<uint32_t>(before);
}

void SentenceRecords::Start(std::u16string engineSource) {
  Clear();
  keeper_.Start(std::move(engineSource));
}

void SentenceRecords::Clear() {
  records_.clear();
  sourceStarts_.clear();
  outputStarts_.clear();
  sourceEnd_ = outputEnd_ = 0;
  keeper_.Clear();
}

// When the keeper yields no record for the call, nothing is appended and the totals stay as they
// are.
void SentenceRecords::WriteSentence(const VARIANT* arrays, int32_t consumed, std::u16string_view output) {
  std::optional<SentenceRecord> record = keeper_.TakeSentence(arrays, consumed, output);
  if (!record) return;
  // The pane gets the output with LF line ends; its record keeps exactly that text's engine form
  // (whatever line ends the engine wrote), so that positions map one to one.
  TextOffsetAdjuster_DictSourceInfo targets(record->pairs, false);
  record->output = NewlineToNative(NativeToNewline(output, &targets), &targets);
  Append(std::move(*record));
}

// The starts are taken before the totals grow. Outputs of 5 and 7 units get the starts 0 and 5,
// and outputEnd_ becomes 12.
void SentenceRecords::Append(SentenceRecord record) {
  sourceStarts_.push_back(sourceEnd_);
  outputStarts_.push_back(outputEnd_);
  sourceEnd_ += static_cast<uint32_t>(record.source.size());
  outputEnd_ += static_cast<uint32_t>(record.output.size());
  records_.push_back(std::move(record));
}

bool SentenceRecords::ReplaceOutput(size_t index, std::u16string output, SentenceWordInfo pairs) {
  if (index >= records_.size()) return false;
  const auto oldLength = static_cast<int64_t>(records_[index].output.size());
  // Signed, since the new output may be shorter, and worked out before the old output is
  // overwritten. For outputs of 5, 7 and 4 units, a second one of 10 gives 3: the third start goes
  // from 12 to 15 and the end from 16 to 19. Source positions do not change.
  const auto delta = static_cast<int64_t>(output.size()) - oldLength;
  records_[index].output = std::move(output);
  records_[index].pairs = std::move(pairs);
  for (size_t i = index + 1; i < outputStarts_.size(); ++i)
    outputStarts_[i] = static_cast<uint32_t>(outputStarts_[i] + delta);
  outputEnd_ = static_cast<uint32_t>(outputEnd_ + delta);
  return true;
}

SentenceLookup SentenceRecords::Find(PaneSide side, uint32_t position) const {
  SentenceLookup found;
  const bool source = side == PaneSide::kSource;
  const std::vector<uint32_t>& starts = source ? sourceStarts_ : outputStarts_;
  const uint32_t end = source ? sourceEnd_ : outputEnd_;
  // A position equal to the end is let through, so a caret behind the last character still gets a
  // sentence.
  if (records_.empty() || position > end) return found;
  // The last record starting at or before the position; records lie end to end, so it holds it.
  const size_t index = std::upper_bound(starts.begin(), starts.end(), position) - starts.begin() - 1;
  const SentenceRecord& record = records_[index];
  // The sentence is filled in even when no pair holds the position, which lets the sentence be
  // highlighted without a word.
  found.sentence = static_cast<int>(index);
  found.sourceStart = sourceStarts_[index];
  found.outputStart = outputStarts_[index];
  const uint32_t offset = position - starts[index];
  for (size_t p = 0; p < record.pairs.size(); ++p) {
    const SharedWordEntry& pair = record.pairs[p];
    // Pairs with words on one side alone are passed over; the front() calls below and in
    // HighlightRanges depend on this.
    if (pair.targetWords.empty() || pair.sourceWords.empty()) continue;
    const auto& words = source ? pair.sourceWords : pair.targetWords;
    const bool under = std::any_of(words.begin(), words.end(), [offset](const WordExtent& word) {
      return word.start <= offset && offset - word.start < word.length;
    });
    if (!under) continue;
    // The first word of each side stands for the pair, even when the position lies in a later word
    // of it.
    const WordExtent& sourceWord = pair.sourceWords.front();
    const WordExtent& targetWord = pair.targetWords.front();
    found.pair = static_cast<int>(p);
    found.sourceWordStart = found.sourceStart + sourceWord.start;
    found.targetWordStart = found.outputStart + targetWord.start;
    found.sourceWord = record.source.substr(sourceWord.start, sourceWord.length);
    found.targetWord = record.output.substr(targetWord.start, targetWord.length);
    break;
  }
  return found;
}

// The look-ups must come from these records as they stand, since the pair index is used directly,
// and `paneMap` must be that of the pane `side` names.
PaneHighlight HighlightRanges(const SentenceRecords& records, const SentenceLookup& first, const SentenceLookup& last,
                              PaneSide side, const LineEndOffsetMap& paneMap) {
  PaneHighlight marks;
  if (first.sentence < 0 || static_cast<size_t>(first.sentence) >= records.Records().size()) return marks;
  const SentenceRecord& record = records.Records()[first.sentence];
  const bool source = side == PaneSide::kSource;
  const uint32_t start = source ? first.sourceStart : first.outputStart;
  const uint32_t length = static_cast<uint32_t>(source ? record.source.size() : record.output.size());
  marks.sentence = {paneMap.ToPane(start), paneMap.ToPane(start + length)};
  // A selection that spans different words gets the sentence mark without a word mark.
  if (first.Found() && first.SameWord(last)) {
    const SharedWordEntry& pair = record.pairs[first.pair];
    const WordExtent& word = source ? pair.sourceWords.front() : pair.targetWords.front();
    const uint32_t wordStart = start + word.start;
    marks.word = {paneMap.ToPane(wordStart), paneMap.ToPane(wordStart + word.length)};
  }
  return marks;
}

SelectionLookups LookUpSelection(const SentenceRecords& records, PaneSide side, uint32_t start, uint32_t end,
                                 const LineEndOffsetMap& paneMap) {
  SelectionLookups result;
  if (records.Records().empty()) return result;
  uint32_t position = start;
  result.first = records.Find(side, paneMap.ToEngine(position));
  while (!result.first.Found() && position < end) result.first = records.Find(side, paneMap.ToEngine(++position));
  result.last = result.first;
  result.found = result.first.Found();
  if (end != position) {
    // The test comes before the decrement, so `back` runs from end - 1 down to `position` and
    // cannot wrap below 0. For a selection from 2 to 9 over words at 3 to 4 and 6 to 7, without
    // line ends, the first look-up finds 3 and this loop stops at 7.
    for (uint32_t back = end; back-- > position;) {
      SentenceLookup at = records.Find(side, paneMap.ToEngine(back));
      if (at.Found()) {
        result.last = std::move(at);
        result.found = true;
        break;
      }
    }
  }
  return result;
}

// Puts the word first and drops repeats, so positions in the result do not match those in
// `alternatives`.
std::vector<std::u16string> HoverTexts(const std::u16string& word, const std::vector<std::u16string>& alternatives) {
  std::vector<std::u16string> texts{word};
  for (const std::u16string& text : alternatives) {
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
  }
  // Added after the repeats are gone, so a word whose alternatives all equal it gets no separator.
  // The word "a" with "a" and "b" gives "a", the dashes, "b".
  if (texts.size() >= 2) texts.insert(texts.begin() + 1, u"-------");
  return texts;
}

}  // namespace glanceword
