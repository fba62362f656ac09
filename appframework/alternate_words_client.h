// The engine's alternate translations of one word behind one face, whichever of its three
// generations of alternate-word interfaces the engine has, and a choice put into a sentence.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comdata/sentence_word_info.h"
#include "idl/engine.idl.h"
#include "platform/com/com_ptr.h"

// One alternate, also the word asked about.
struct AlternateWordRecord {
  std::u16string sourceText;
  std::u16string translationText;
  LONG sourcePOS = 0;
  LONG translationPOS = 0;
  LONG dictWordLen = 0;
  LONG dictID = 0;
  bool enabled = false;
  bool operator==(const AlternateWordRecord&) const = default;
};

// The alternate-word interfaces of the current engine; any of them may be absent.
struct AlternateWordInterfaces {
  zr::ComPtr<IAlternateWord3> word3;
  zr::ComPtr<IAlternateWord2> word2;
  zr::ComPtr<IAlternateWord> word1;
  static AlternateWordInterfaces Query(IDispatch* engine);
};

// Where a word's source text first stands in its sentence: [start, end); -1 and length - 1 when it
// is not there; 0 and 0 for an empty word.
struct SentenceWordSpan {
  LONG start = 0;
  LONG end = 0;
  bool operator==(const SentenceWordSpan&) const = default;
};
SentenceWordSpan FindWordInSentence(std::u16string_view sentence, std::u16string_view word);

// Every failure is thrown as a zr::ComError: the engine's own result, E_NOINTERFACE when the
// needed interface is missing, E_INVALIDARG for malformed answers or an index out of range.
class AlternateWordsInfoClient {
 public:
  // For a word of a sentence: the word is looked for in the sentence (FindWordInSentence).
  static std::unique_ptr<AlternateWordsInfoClient> Create(const AlternateWordInterfaces& engine,
                                                          std::u16string_view sentence,
                                                          const AlternateWordRecord& word);
  // The newest interface asks the engine at once; the oldest waits until the list is first used.
  AlternateWordsInfoClient(const AlternateWordInterfaces& engine, std::u16string_view sentence, LONG start, LONG end,
                           const AlternateWordRecord& word);

  LONG Count();
  AlternateWordRecord Alternate(LONG index);
  std::vector<AlternateWordRecord> Alternates();
  // Alternate `index` in the inflection of `word`; learned when `learn`.
  AlternateWordRecord Inflect(const AlternateWordRecord& word, LONG index, bool learn);
  // Puts alternate `index` into a translated sentence in place of the word whose source starts at
  // `wordStart`: `translation` and `entries` change together, or not at all.
  void Apply(std::u16string_view sentence, LONG wordStart, LONG wordEnd, SentenceWordInfo& entries,
             std::u16string& translation, LONG index, bool learn);

 private:
  void FillList();
  void ApplyThroughEngine(std::u16string_view sentence, LONG wordStart, LONG wordEnd, SentenceWordInfo& entries,
                          std::u16string& translation, LONG index, bool learn);
  void ApplyLocally(std::u16string_view sentence, LONG wordStart, LONG wordEnd, SentenceWordInfo& entries,
                    std::u16string& translation, LONG index, bool learn);

  // Source one: an information object of the engine.
  zr::ComPtr<IDispatch> info_;
  zr::ComPtr<IAlternateWordsInfo2> info2_;
  zr::ComPtr<IAlternateWordsInfo> info1_;
  // Source two: a list of the oldest interface, filled on first use.
  zr::ComPtr<IAlternateWord> word1_;
  AlternateWordRecord word_;
  std::vector<AlternateWordRecord> list_;
  bool filled_ = false;
};
