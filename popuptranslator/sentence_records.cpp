// The pop-up window's sentence records, the words in them, and alternates put into them.
#include "popuptranslator/sentence_records.h"

#include <algorithm>

#include "comdata/line_ends.h"
#include "platform/com/com_error.h"

namespace keyglint {

namespace {

// The first target extent of the entry that holds the position.
const WordExtent* TargetExtentAt(const SharedWordEntry& entry, uint32_t offset) {
  for (const WordExtent& extent : entry.targetWords)
    if (extent.start <= offset && offset - extent.start < extent.length) return &extent;
  return nullptr;
}

// Unlike TargetExtentAt this looks at source extents. Testing start first keeps the unsigned
// subtraction from wrapping: offset 3 against an extent starting at 5 would otherwise give a huge
// number.
bool HoldsSource(const SharedWordEntry& entry, uint32_t offset) {
  return std::any_of(entry.sourceWords.begin(), entry.sourceWords.end(), [&](const WordExtent& extent) {
    return extent.start <= offset && offset - extent.start < extent.length;
  });
}

// Takes the first extent only, so a word of several separate extents is represented by its first
// part. The start check matters because substr throws when the start lies beyond the text; a
// length reaching past the end is merely cut.
std::u16string Piece(const std::u16string& text, const std::vector<WordExtent>& extents) {
  if (extents.empty() || extents.front().start > text.size()) return {};
  return text.substr(extents.front().start, extents.front().length);
}

}  // namespace

void TranslationRecords::Start(std::u16string engineSource) {
  Clear();
  keeper_.Start(std::move(engineSource));
}

// Records and placements run in parallel and are emptied together. Raising the generation makes
// ApplyAlternate refuse a request filled from the dropped records, even when a new sentence has
// since taken the same index.
void TranslationRecords::Clear() {
  records_.clear();
  placements_.clear();
  keeper_.Clear();
  ++generation_;
}

std::u16string TranslationRecords::RecordTranslatedSentence(const VARIANT* arrays, int32_t consumed,
                                                            std::u16string_view output) {
  // When the keeper gives no record, the sentence gets no word lookup, but its output is still
  // returned so the pane text stays complete.
  if (std::optional<SentenceRecord> record = keeper_.TakeSentence(arrays, consumed, output)) {
    records_.push_back(std::move(*record));
    // Place writes into an existing slot and reads the one before it, so the slot is added first
    // and the earlier sentences must already be placed.
    placements_.emplace_back();
    Place(records_.size() - 1);
  }
  return NativeToNewline(output);
}

// Starts are running sums over the previous record, so a change in one sentence requires placing
// it and every later one again, in order. For the output "a\r\nb\r\nc" the pane line feeds are 1
// and 3, the engine line feeds 2 and 5, and the pane length is 7 - 2 = 5.
void TranslationRecords::Place(size_t index) {
  Placement placed;
  if (index > 0) {
    const Placement& before = placements_[index - 1];
    placed.sourceStart = before.sourceStart + static_cast<uint32_t>(records_[index - 1].source.size());
    placed.engineStart = before.engineStart + static_cast<uint32_t>(records_[index - 1].output.size());
    placed.paneStart = before.paneStart + before.paneLength;
  }
  const std::u16string& text = records_[index].output;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' || i + 1 >= text.size() || text[i + 1] != u'\n') continue;
    // The number of pairs found so far is the number of characters the pane form has already lost.
    // A CR or LF standing alone is not counted.
    placed.paneLineFeeds.push_back(static_cast<uint32_t>(i - placed.paneLineFeeds.size()));
    placed.engineLineFeeds.push_back(static_cast<uint32_t>(i + 1));
    ++i;
  }
  placed.paneLength = static_cast<uint32_t>(text.size() - placed.paneLineFeeds.size());
  placements_[index] = std::move(placed);
}

// Adds one for each line feed strictly before the position. With "a\r\nb", pane position 1 (the
// line feed) maps to the CR at 1, and pane position 2 (the b) maps to 3.
uint32_t TranslationRecords::ToEngine(const Placement& placement, uint32_t paneOffset) {
  const auto before = std::lower_bound(placement.paneLineFeeds.begin(), placement.paneLineFeeds.end(), paneOffset) -
                      placement.paneLineFeeds.begin();
  return paneOffset + static_cast<uint32_t>(before);
}

// Subtracts one for each LF at or before the position, so the CR and the LF of a pair share one
// pane position: in "a\r\nb" both 1 and 2 become 1, and 3 becomes 2.
uint32_t TranslationRecords::ToPane(const Placement& placement, uint32_t engineOffset) {
  const auto dropped =
      std::upper_bound(placement.engineLineFeeds.begin(), placement.engineLineFeeds.end(), engineOffset) -
      placement.engineLineFeeds.begin();
  return engineOffset - static_cast<uint32_t>(dropped);
}

int TranslationRecords::RecordAtPane(uint32_t paneOffset) const {
  // The search relies on pane starts never decreasing. Sentences with empty output share their
  // start with the next one; for lengths 5, 0 and 4 the starts are 0, 5 and 5, and position 5
  // finds the third.
  auto after = std::upper_bound(placements_.begin(), placements_.end(), paneOffset,
                                [](uint32_t offset, const Placement& placed) { return offset < placed.paneStart; });
  // At the boundary of two sentences the later one holds the position.
  if (after == placements_.begin()) return -1;
  --after;
  // A position at or past the end of the last sentence belongs to no record.
  return paneOffset - after->paneStart < after->paneLength ? static_cast<int>(after - placements_.begin()) : -1;
}

std::optional<PaneSpan> TranslationRecords::FindWordAtTranslationOffset(uint32_t paneOffset) const {
  const int index = RecordAtPane(paneOffset);
  if (index < 0) return std::nullopt;
  const Placement& placed = placements_[static_cast<size_t>(index)];
  const uint32_t offset = ToEngine(placed, paneOffset - placed.paneStart);
  // Extents are kept in CR LF positions relative to their sentence, hence the conversion before
  // the search and back again for the span. An entry whose span comes out empty does not end the
  // search.
  for (const SharedWordEntry& entry : records_[static_cast<size_t>(index)].pairs) {
    const WordExtent* extent = TargetExtentAt(entry, offset);
    if (!extent) continue;
    const PaneSpan span{placed.paneStart + ToPane(placed, extent->start),
                        placed.paneStart + ToPane(placed, extent->start + extent->length)};
    // A "word" of nothing but a line end's CR or LF has no characters in the pane.
    if (span.start < span.end) return span;
  }
  return std::nullopt;
}

// Moves one position at a time, trying the starting position first. Going backward ends after
// position 0 and going forward after paneLength, so the loop ends even when it starts beyond the
// text.
std::optional<PaneSpan> TranslationRecords::FindWordNear(uint32_t paneOffset, bool forward, uint32_t paneLength) const {
  for (;;) {
    if (auto word = FindWordAtTranslationOffset(paneOffset)) return word;
    if (forward ? paneOffset >= paneLength : paneOffset == 0) return std::nullopt;
    paneOffset = forward ? paneOffset + 1 : paneOffset - 1;
  }
}

bool TranslationRecords::DescribeWordAtTranslationOffset(AlternateRequest& request, uint32_t paneOffset) const {
  // The indexes are reset first, so after a false answer they name no word. The extents and word
  // of an earlier request are left as they were and must not be read as a new result.
  request.sentence = request.wordIndex = -1;
  request.sourceOffset = request.targetOffset = request.sentenceTargetOffset = 0;
  request.generation = generation_;
  const int index = RecordAtPane(paneOffset);
  if (index < 0) return false;
  const Placement& placed = placements_[static_cast<size_t>(index)];
  const SentenceRecord& record = records_[static_cast<size_t>(index)];
  const uint32_t offset = ToEngine(placed, paneOffset - placed.paneStart);
  for (size_t i = 0; i < record.pairs.size(); ++i) {
    const SharedWordEntry& entry = record.pairs[i];
    if (!TargetExtentAt(entry, offset)) continue;
    request.sentence = index;
    request.wordIndex = static_cast<int>(i);
    request.sentenceTargetOffset = placed.engineStart;
    // An entry without source words is given its sentence's start as source offset. The target
    // list needs no such check, since an extent was just found in it.
    request.sourceOffset = placed.sourceStart + (entry.sourceWords.empty() ? 0 : entry.sourceWords.front().start);
    request.targetOffset = placed.engineStart + entry.targetWords.front().start;
    request.sourceWords = entry.sourceWords;
    request.targetWords = entry.targetWords;
    AlternateWordRecord word;
    // Parts of speech and dictionary data belong to a one-word entry only.
    if (entry.sourceWords.size() == 1 && entry.targetWords.size() == 1) {
      word.sourcePOS = static_cast<LONG>(entry.SrcPOS());
      word.translationPOS = static_cast<LONG>(entry.TrgPOS());
      word.dictWordLen = static_cast<LONG>(entry.DictWordLen());
      word.dictID = static_cast<LONG>(entry.DictID());
    }
    word.enabled = true;
    word.sourceText = Piece(record.source, entry.sourceWords);
    word.translationText = Piece(record.output, entry.targetWords);
    request.word = std::move(word);
    return true;
  }
  return false;
}

std::vector<std::u16string> TranslationRecords::ListAlternates(AlternateRequest& request,
                                                               const AlternateWordInterfaces& engine,
                                                               uint32_t paneOffset) const {
  // Rows and client of the previous word go before anything can fail, so ApplyAlternate finds
  // nothing to apply if this listing ends early.
  request.alternates.clear();
  request.client.reset();
  if (!DescribeWordAtTranslationOffset(request, paneOffset)) return {};
  try {
    request.client =
        AlternateWordsInfoClient::Create(engine, records_[static_cast<size_t>(request.sentence)].source, request.word);
  } catch (...) {
    return {};
  }
  std::vector<std::u16string> texts;
  try {
    const LONG count = request.client->Count();
    for (LONG i = 0; i < count && texts.size() < kMaxAlternates; ++i) {
      std::u16string text = request.client->Inflect(request.word, i, false).translationText;
      // Duplicates are dropped by text, so rows and engine indexes can differ: for the texts
      // "run", "run", "runs" the rows are "run" and "runs" and alternates holds 0 and 2.
      if (std::find(texts.begin(), texts.end(), text) != texts.end()) continue;
      texts.push_back(std::move(text));
      request.alternates.push_back(i);
    }
  } catch (...) {
    // What was listed before the failure stays.
  }
  return texts;
}

std::optional<PaneEdit> TranslationRecords::ApplyAlternate(AlternateRequest& request, int row) {
  if (row < 0 || static_cast<size_t>(row) >= request.alternates.size() || !request.client ||
      request.generation != generation_ || request.sentence < 0 ||
      static_cast<size_t>(request.sentence) >= records_.size())
    return std::nullopt;
  const LONG index = request.alternates[static_cast<size_t>(row)];
  const auto sentence = static_cast<size_t>(request.sentence);
  SentenceRecord& record = records_[sentence];
  // An earlier apply can replace this sentence's entries without changing the generation, so the
  // word index is checked against the current list.
  if (index < 0 || request.wordIndex < 0 || static_cast<size_t>(request.wordIndex) >= record.pairs.size())
    return std::nullopt;
  const SharedWordEntry& chosen = record.pairs[static_cast<size_t>(request.wordIndex)];
  if (chosen.sourceWords.empty()) return std::nullopt;
  const WordExtent word = chosen.sourceWords.front();

  // The client works on copies, so if Apply throws, the record and its placement remain unchanged.
  SentenceWordInfo entries = record.pairs;
  std::u16string translation = record.output;
  request.client->Apply(record.source, static_cast<LONG>(word.start), static_cast<LONG>(word.start + word.length),
                        entries, translation, index, true);
  // The old span must be read before Place overwrites it, because the pane still shows the old
  // sentence there.
  const PaneSpan old{placements_[sentence].paneStart,
                     placements_[sentence].paneStart + placements_[sentence].paneLength};
  record.pairs = entries;
  record.output = translation;
  // Later sentences are placed again too, since their starts depend on this sentence's new length.
  for (size_t i = sentence; i < records_.size(); ++i) Place(i);

  PaneEdit edit;
  edit.replaced = old;
  // The record has already stored its entries in CR LF form; from here the local copy goes along
  // with the conversion and its target extents are used as positions in the pane text.
  TextOffsetAdjuster_DictSourceInfo adjuster(entries, false);
  edit.text = NativeToNewline(translation, &adjuster);
  const auto length = static_cast<uint32_t>(edit.text.size());
  // The whole new sentence is selected unless the word's target is found below.
  edit.selection = {old.start, old.start + length};
  // The word is looked up by its source position rather than by wordIndex, because Apply may have
  // changed the entries.
  auto target = std::find_if(entries.begin(), entries.end(),
                             [&](const SharedWordEntry& entry) { return HoldsSource(entry, word.start); });
  if (target != entries.end() && !target->targetWords.empty()) {
    const WordExtent& extent = target->targetWords.front();
    // Both ends are held inside the new text: with old.start 10, length 6 and an extent of 5
    // characters at 4, the selection is 14 to 16.
    const uint32_t start = std::min(extent.start, length);
    edit.selection = {old.start + start, old.start + std::min(length, start + extent.length)};
  }
  return edit;
}

}  // namespace keyglint
