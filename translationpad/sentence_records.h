// The sentence records of the pad's current translation (which source characters each translated
// sentence consumed, its output and its word pairs), the maps between pane positions and the
// engine's CR LF form, and the look-ups and highlight ranges the panes and the hover use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "appframework/sentence_record_keeper.h"
#include "comdata/sentence_word_info.h"
#include "platform/com/oleauto.h"

namespace glanceword {

// Positions of a pane's text (LF line ends) and of its engine form (every LF preceded by CR).
class LineEndOffsetMap {
 public:
  LineEndOffsetMap() = default;
  explicit LineEndOffsetMap(std::u16string_view paneText);
  uint32_t ToEngine(uint32_t panePosition) const;
  // A position on the CR of a CR LF maps to the pane's LF, as one on the LF does.
  uint32_t ToPane(uint32_t enginePosition) const;

 private:
  std::vector<uint32_t> lineFeeds_;        // pane positions of the LFs
  std::vector<uint32_t> carriageReturns_;  // engine positions of the inserted CRs
};

enum class PaneSide { kSource, kTranslation };

// What a look-up at one position found, in engine-form positions: the sentence (-1 none) with
// its starts in both texts, and the word pair under the position (-1 none) with the starts of its
// first source and first target word and their texts.
struct SentenceLookup {
  int sentence = -1;
  uint32_t sourceStart = 0;
  uint32_t outputStart = 0;
  int pair = -1;
  uint32_t sourceWordStart = 0;
  uint32_t targetWordStart = 0;
  std::u16string sourceWord;
  std::u16string targetWord;
  bool Found() const { return pair >= 0; }
  bool SameWord(const SentenceLookup& other) const { return sentence == other.sentence && pair == other.pair; }
  bool operator==(const SentenceLookup&) const = default;
};

class SentenceRecords {
 public:
  // A new translation of the engine-form source: no records, record keeping on, nothing read.
  void Start(std::u16string engineSource);
  // Drops every record and stops keeping them.
  void Clear();
  bool Keeping() const { return keeper_.Keeping(); }
  // Text without sentence information came: no more records for this translation.
  void StopKeeping() { keeper_.StopKeeping(); }
  // The next `count` characters of the engine-form source (fewer at its end), advancing the read
  // position.
  std::u16string TakeSourceCharacters(uint32_t count) { return keeper_.TakeSourceCharacters(count); }
  // One sentence as the engine wrote it (the ten arrays, the characters it consumed, its output):
  // its record while keeping is on (SentenceRecordKeeper::TakeSentence), its output kept in the
  // one line-end form the pane's text maps to.
  void WriteSentence(const VARIANT* arrays, int32_t consumed, std::u16string_view output);

  const std::vector<SentenceRecord>& Records() const { return records_; }
  // Adds a record already built (engine-form texts, pairs inside them).
  void Append(SentenceRecord record);
  // Gives sentence `index` a new output with its pairs (an alternative put in); the outputs after
  // it move along. False for an index out of range.
  bool ReplaceOutput(size_t index, std::u16string output, SentenceWordInfo pairs);

  // The sentence and word pair at an engine-form position of one side. At the boundary of two
  // sentences the later one answers.
  SentenceLookup Find(PaneSide side, uint32_t enginePosition) const;

 private:
  std::vector<SentenceRecord> records_;
  std::vector<uint32_t> sourceStarts_;
  std::vector<uint32_t> outputStarts_;
  uint32_t sourceEnd_ = 0;
  uint32_t outputEnd_ = 0;
  SentenceRecordKeeper keeper_;
};

// Pane ranges [start, end) of a pane's two marks.
struct PaneRange {
  uint32_t start = 0;
  uint32_t end = 0;
  bool operator==(const PaneRange&) const = default;
};
struct PaneHighlight {
  PaneRange sentence;
  PaneRange word;
  bool operator==(const PaneHighlight&) const = default;
};

// The marks of one pane for the look-ups of a selection's first and last positions: the first
// one's sentence, and its word when both lie in the same word; nothing without a sentence.
PaneHighlight HighlightRanges(const SentenceRecords& records, const SentenceLookup& first, const SentenceLookup& last,
                              PaneSide side, const LineEndOffsetMap& paneMap);

// The look-ups of a selection [start, end) of a pane (pane positions): the first position from
// start on where a word pair lies, and the last one before end, down to that first one.
struct SelectionLookups {
  SentenceLookup first;
  SentenceLookup last;
  bool found = false;
};
SelectionLookups LookUpSelection(const SentenceRecords& records, PaneSide side, uint32_t start, uint32_t end,
                                 const LineEndOffsetMap& paneMap);

// The hover's lines: the word's translation (or source), then after a separator line the other
// translations.
std::vector<std::u16string> HoverTexts(const std::u16string& word, const std::vector<std::u16string>& alternatives);

}  // namespace glanceword
