// Reading a translation's sentences into records.
#include "appframework/sentence_record_keeper.h"

#include <algorithm>

#include "platform/com/com_error.h"

namespace {

// Cuts an engine's source text into consecutive pieces, one per sentence written, and joins each
// with its output and word extents. Start sets the text and the cursor taken_, and each piece
// taken moves the cursor on, so sentences must arrive in the order the engine consumed them. Once
// keeping_ goes off, TakeSentence gives nothing until the next Start.
bool Inside(const std::vector<WordExtent>& extents, size_t length) {
  return std::all_of(extents.begin(), extents.end(), [&](const WordExtent& extent) {
    // Subtracting avoids an overflowing start + length, and the first test keeps the subtraction
    // from going below zero: in 5 characters, start 3 with length 2 passes and with length 3
    // fails.
    return extent.start < length && extent.length <= length - extent.start;
  });
}

}  // namespace

void KeepWordPairsInside(SentenceWordInfo& pairs, size_t sourceLength, size_t outputLength) {
  std::erase_if(pairs, [&](const SharedWordEntry& pair) {
    return !Inside(pair.sourceWords, sourceLength) || !Inside(pair.targetWords, outputLength);
  });
}

void SentenceRecordKeeper::Start(std::u16string engineSource) {
  engineSource_ = std::move(engineSource);
  taken_ = 0;
  keeping_ = true;
}

void SentenceRecordKeeper::Clear() {
  engineSource_.clear();
  taken_ = 0;
  keeping_ = false;
}

std::u16string SentenceRecordKeeper::TakeSourceCharacters(int64_t count) {
  // taken_ never passes the text's size, so this cannot wrap; with 10 characters and 7 taken, a
  // count of 5 yields 3.
  const size_t left = engineSource_.size() - taken_;
  const size_t n = count < 0 ? left : std::min(static_cast<size_t>(count), left);
  std::u16string taken = engineSource_.substr(taken_, n);
  taken_ += n;
  return taken;
}

std::optional<SentenceRecord> SentenceRecordKeeper::TakeSentence(const VARIANT* arrays, int32_t consumed,
                                                                 std::u16string_view output) {
  if (!keeping_ || consumed == 0) {
    keeping_ = false;
    return std::nullopt;
  }
  SentenceRecord record;
  if (arrays) {
    try {
      record.pairs = UnpackSentenceWordInfo(arrays);
    } catch (const zr::ComError&) {
      keeping_ = false;
      return std::nullopt;
    }
  }
  record.source = TakeSourceCharacters(consumed);
  record.output = std::u16string(output);
  // The sizes are those of the texts kept, since the source may run out before the consumed count
  // does.
  KeepWordPairsInside(record.pairs, record.source.size(), record.output.size());
  return record;
}
