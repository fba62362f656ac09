// What a translation leaves behind sentence by sentence as the engine writes it: the source
// characters each sentence consumed (in the engine's CR LF form), its output and its word pairs.
// The translation pad and the pop-up translator keep their look-ups on top of these records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "comdata/sentence_word_info.h"
#include "platform/com/oleauto.h"

struct SentenceRecord {
  std::u16string source;   // the source characters the engine consumed for it
  std::u16string output;   // its output
  SentenceWordInfo pairs;  // extents inside those two texts
};

// Keeps, in order, the pairs whose every source extent lies inside [0, sourceLength) and every
// target extent inside [0, outputLength): an extent that names no character of its text is no
// word a person could point at.
void KeepWordPairsInside(SentenceWordInfo& pairs, size_t sourceLength, size_t outputLength);

class SentenceRecordKeeper {
 public:
  // A translation of `engineSource` starts: keeping records, nothing of the source taken.
  void Start(std::u16string engineSource);
  // Stops keeping records and forgets the source.
  void Clear();
  bool Keeping() const { return keeping_; }
  // Text without sentence information came: no more records for this translation.
  void StopKeeping() { keeping_ = false; }
  // The next `count` characters of the source (negative, or more than is left: the rest),
  // advancing past them.
  std::u16string TakeSourceCharacters(int64_t count);
  // One sentence as the engine wrote it: the ten arrays (null: no words), the characters it
  // consumed and its output. Its record while keeping is on, the pairs reaching outside the two
  // texts left out; none after keeping ended. A sentence that consumed nothing, or whose arrays
  // are malformed, ends keeping for this translation (the sentences after it could no longer be
  // matched with their source).
  std::optional<SentenceRecord> TakeSentence(const VARIANT* arrays, int32_t consumed, std::u16string_view output);

 private:
  std::u16string engineSource_;
  size_t taken_ = 0;
  bool keeping_ = false;
};
