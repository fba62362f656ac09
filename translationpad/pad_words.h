// The word of the pad's panes that a command or the hover acts on: its translation and dictionary
// data from the sentence records, the engine's other translations of it, and one of them put into
// the sentence.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframework/alternate_words_client.h"
#include "translationpad/sentence_records.h"

namespace glanceword {

// What the pad knows of one word: where the look-up found it (engine-form positions; no pair when
// nothing was found), the word as the engine's alternate-word services take it, and once asked,
// the engine's information on its alternatives with the indexes the last list showed.
struct WordInformation {
  SentenceLookup found;
  AlternateWordRecord word;
  std::unique_ptr<AlternateWordsInfoClient> alternates;
  std::vector<LONG> alternateIndexes;
  // The sentence as it stood, so that a choice made after a new translation is refused.
  std::u16string sentenceSource;
  std::u16string sentenceOutput;
};

// The information of a look-up's word: the pair's source and target texts, parts of speech,
// dictionary id and dictionary word length.
WordInformation DescribeWord(const SentenceRecords& records, const SentenceLookup& found);

// Appends the engine's other translations of the word, in the engine's order, to `texts` and
// their indexes to `indexes`: each generated without learning, a text already in `texts` skipped,
// at most 100 listed. The engine's information object stays in `info`. A failure to ask the
// engine or to count leaves the lists as they were; a failure for one alternative skips it.
void CollectAlternativeTexts(const SentenceRecord& record, std::vector<std::u16string>& texts,
                             const AlternateWordInterfaces& engine, WordInformation& info, std::vector<LONG>& indexes);

// Puts the engine's alternative `index` into the word's sentence, learning the choice: the
// record's output and word pairs change together. Answers the sentence's new output, and in
// `targetStart`/`targetLength` where the translation of the word now stands in it; nothing when
// the word or its information is gone. The engine's failures are thrown (zr::ComError).
struct AppliedAlternative {
  int sentence = -1;
  std::u16string output;
  uint32_t targetStart = 0;
  uint32_t targetLength = 0;
};
bool ApplyAlternative(SentenceRecords& records, WordInformation& info, LONG index, AppliedAlternative& applied);

}  // namespace glanceword
