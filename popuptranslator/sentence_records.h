// What the pop-up window keeps of a translation, sentence by sentence (source, output and the
// engine's word alignment), and what it makes of it: the translated word at a pane position, the
// engine's alternates of that word, and a chosen alternate put into its sentence. Pane positions
// count LF line ends; the records keep the engine's CR LF form.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "appframework/alternate_words_client.h"
#include "appframework/sentence_record_keeper.h"
#include "comdata/sentence_word_info.h"

namespace keyglint {

// The word the alternate chooser was opened on, and what it listed. Offsets are in the CR LF form.
struct AlternateRequest {
  std::vector<WordExtent> sourceWords;
  std::vector<WordExtent> targetWords;
  AlternateWordRecord word;
  uint32_t sourceOffset = 0;          // of the word in the whole source
  uint32_t targetOffset = 0;          // of the word in the whole translation
  uint32_t sentenceTargetOffset = 0;  // of the word's sentence in the whole translation
  int sentence = -1;
  int wordIndex = -1;
  std::vector<LONG> alternates;  // the alternate index of each listed row
  std::unique_ptr<AlternateWordsInfoClient> client;
  uint64_t generation = 0;  // of the records it was filled from
};

// [start, end) in the pane.
struct PaneSpan {
  uint32_t start = 0;
  uint32_t end = 0;
  bool operator==(const PaneSpan&) const = default;
};

// A choice put into the pane: the sentence's old span gives way to its new text, then the
// selection.
struct PaneEdit {
  PaneSpan replaced;
  std::u16string text;
  PaneSpan selection;
  bool operator==(const PaneEdit&) const = default;
};

class TranslationRecords {
 public:
  // The chooser lists at most this many alternates (command ids 5300 on).
  static constexpr size_t kMaxAlternates = 100;

  // A translation of `engineSource` (CR LF form) starts: no records, keeping them, nothing taken.
  void Start(std::u16string engineSource);
  // Drops the records (the pane's text changed).
  void Clear();
  bool Empty() const { return records_.empty(); }
  const std::vector<SentenceRecord>& Records() const { return records_; }

  // The next `consumed` characters of the source (-1 or more than is left: the rest).
  std::u16string TakeSentenceText(int32_t consumed) { return keeper_.TakeSourceCharacters(consumed); }
  // One sentence as the engine wrote it: the ten arrays (null: none, as WriteCharacters writes),
  // the characters it consumed and its output. Answers the output in pane form for the pane's
  // translation. A sentence that consumed nothing, or whose arrays are malformed, ends record
  // keeping for this translation.
  std::u16string RecordTranslatedSentence(const VARIANT* arrays, int32_t consumed, std::u16string_view output);

  // The translated word at a pane position.
  std::optional<PaneSpan> FindWordAtTranslationOffset(uint32_t paneOffset) const;
  // The word at the position or, when none is there, the nearest one in that direction, within a
  // pane text of `paneLength`.
  std::optional<PaneSpan> FindWordNear(uint32_t paneOffset, bool forward, uint32_t paneLength) const;
  // Fills `request` for the word at a pane position; false when there is none.
  bool DescribeWordAtTranslationOffset(AlternateRequest& request, uint32_t paneOffset) const;
  // The distinct inflected alternates of the word at a pane position, each row's alternate index
  // kept in `request`. Engine failures give an empty or shorter list.
  std::vector<std::u16string> ListAlternates(AlternateRequest& request, const AlternateWordInterfaces& engine,
                                             uint32_t paneOffset) const;
  // Puts the alternate of chooser row `row` into its sentence (learning it). Nothing for a row
  // the request did not list or a sentence no longer there; the client's failures are thrown.
  std::optional<PaneEdit> ApplyAlternate(AlternateRequest& request, int row);

 private:
  // Where a record stands: its starts in the CR LF and in the pane form, its pane length, and
  // the pane positions (inside it) of the LFs that stand for a CR LF.
  struct Placement {
    uint32_t sourceStart = 0;
    uint32_t engineStart = 0;
    uint32_t paneStart = 0;
    uint32_t paneLength = 0;
    std::vector<uint32_t> paneLineFeeds;
    std::vector<uint32_t> engineLineFeeds;  // the same LFs' places in the CR LF form
  };
  // Places record `index` after the one before it.
  void Place(size_t index);
  // The record whose pane text holds the position, or -1.
  int RecordAtPane(uint32_t paneOffset) const;
  // Positions inside one record: pane form to CR LF form and back.
  static uint32_t ToEngine(const Placement& placement, uint32_t paneOffset);
  static uint32_t ToPane(const Placement& placement, uint32_t engineOffset);

  std::vector<SentenceRecord> records_;
  std::vector<Placement> placements_;
  SentenceRecordKeeper keeper_;
  uint64_t generation_ = 0;
};

}  // namespace keyglint
