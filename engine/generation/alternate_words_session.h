// The other translations of one word of a translated sentence: the session that looks the English
// word up in every dictionary in use, turns each fitting translation into a candidate, merges and
// orders them and reports them one by one; the engine's alternate-words object keeps it to learn
// and enable choices later.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/alphanumeric_width.h"
#include "engine/dictionary/dictionary.h"

namespace zr {

// The word information of one Japanese word as a client hands it back.
struct AltWordInfo {
  uint16_t dictPriority = 0;  // dictionary the word came from; 30001 for none
  uint16_t trgPOS = 0;        // low byte: generation-category code (0 unknown); bits 10-15: inflection features
  uint16_t dictWordLen = 0;   // romanised length of the stem; 0xFFFF unknown
  uint32_t srcPOS = 0;        // fine part-of-speech identifier; 0 unknown
};

constexpr uint16_t kNoDictionaryPriority = 30001;
constexpr uint16_t kUnknownStemLength = 0xFFFF;

// One translation of one dictionary reading. Either handle may be empty.
struct DictHandlePair {
  FinePOS_EX finePOS;
  Paraphrase_EX paraphrase;
  bool IsEmpty() const { return finePOS.IsNull() || paraphrase.IsNull(); }
  // Both handles name the same records.
  bool Names(const DictHandlePair& other) const;
};

// One alternative. An empty targetText marks it as dropped.
struct AlternateCandidate {
  int16_t grammarCode = 0;
  std::string targetText;  // Shift-JIS
  std::string sourceText;  // phrasal readings only: headword, blank, particles
  uint16_t particleOffset = 0;
  uint32_t trgPOSNumber = 0;
  uint32_t srcPOSFields[5] = {};
  DictHandlePair pair;
  uint32_t enabled = 1;
  std::vector<DictHandlePair> mergedPairs;

  bool IsLive() const { return !targetText.empty(); }
  bool IsPhrasal() const { return !sourceText.empty(); }
  // The particle part of a phrasal candidate's source text.
  std::string ParticlePart() const { return sourceText.substr(std::min<size_t>(particleOffset, sourceText.size())); }
  // Drops this candidate into `winner`: its pair and merged pairs join the winner's.
  void FoldInto(AlternateCandidate& winner);
};

// What the session reports for each alternative, in its order.
struct AlternateReport {
  uint32_t dictPriority = 0;
  const std::string& targetText;
  const std::string& sourceText;
  uint32_t trgPOSNumber = 0;
  const uint32_t* srcPOSFields = nullptr;  // five values
  uint32_t enabled = 0;
  DictHandlePair pair;
};
using AlternateReportCallback = std::function<void(const AlternateReport&)>;

// What the session reads of the request's preferences.
struct AlternateLookupContext {
  std::vector<Dictionary_EX> dictionaries;                  // in use, in order
  AlphanumericWidth width = AlphanumericWidth::kUnchanged;  // of digits and letters in the Japanese
};

// A Japanese word form already known to belong to the session.
struct TargetForm {
  std::string word;
  std::string tail;
  int16_t inflection = -1;
  uint16_t trgPOS = 0;
  uint16_t dictWordLen = 0;
};

// Built and filled in one call; afterwards used by one request at a time.
class AlternateWordsSession {
 public:
  // Looks `sourceWord` (Shift-JIS) up and reports every surviving alternative to `report`: the
  // one that best matches `targetWord` (Shift-JIS, the word the client clicked) first, then the
  // rest in order. Dictionary-model exceptions pass on.
  static std::unique_ptr<AlternateWordsSession> Create(std::string sourceWord, const std::string& targetWord,
                                                       const AltWordInfo& info, const AlternateLookupContext& context,
                                                       const AlternateReportCallback& report);

  // The pair in the dictionary it came from (through the look-up's rewriting); an empty pair
  // when its translation is no longer there.
  DictHandlePair ResolveAlternatePair(const DictHandlePair& pair) const;

  // Whether a word of the client's text belongs to this set: its Japanese word class is the
  // clicked word's (unless any translation will do), its English is one of the source forms
  // (ignoring case; with matchCaseExactly its first letter's case must agree with the session's
  // word) and its Japanese has the clicked word's lemma (unless any translation will do). A word
  // that matches is remembered as a target form.
  bool CheckTargetClass(const AltWordInfo& info, bool matchAnyTranslation) const;
  bool CheckWordMatches(std::string sourceWord, const std::string& targetWord, const AltWordInfo& info,
                        bool matchAnyTranslation, bool matchCaseExactly);

  const std::vector<AlternateCandidate>& Candidates() const { return candidates_; }
  const std::vector<std::string>& SourceForms() const { return sourceForms_; }
  const std::string& TargetLemma() const { return targetLemma_; }
  const std::vector<TargetForm>& TargetForms() const { return targetForms_; }
  std::vector<TargetForm>& TargetForms() { return targetForms_; }
  int16_t Inflection() const { return inflection_; }
  int TargetClass() const { return targetClass_; }
  // A Japanese text of the session's translations with its digits and letters in the width the
  // request's preferences ask for.
  std::string InRequestedWidth(const std::string& text) const { return ConvertSJISAlphanumerics(text, width_); }

 private:
  AlternateWordsSession() = default;
  void Gather(const FinePOS_EX& finePOS);

  int16_t inflection_ = -1;
  std::string targetTail_;
  int targetClass_ = 0;
  std::vector<std::string> sourceForms_;
  std::string targetLemma_;
  std::vector<TargetForm> targetForms_;
  std::vector<AlternateCandidate> candidates_;
  Dictionary_EX lookup_;
  int sourceCategory_ = -1;
  AlphanumericWidth width_ = AlphanumericWidth::kUnchanged;
};

// Runs of white space become one blank; nothing is trimmed.
std::string NormaliseSourceWord(const std::string& word);

// The five source part-of-speech fields of a reading (its coarse category and postpositions),
// and their packed form: f0 << 11 | f4 << 8 | f8 << 4 | f12 << 2 | f16.
void SourcePOSFields(int grammarCode, const GrammarStrings& postpositions, uint32_t fields[5]);
uint32_t PackSourcePOSFields(const uint32_t fields[5]);

// Folds candidates with the same texts, dictionary and state into one (the first merge).
void MergeSameTranslations(std::vector<AlternateCandidate>& candidates);

// The index of the live candidate that best matches the clicked word's lemma and source part of
// speech; -1 when none is live.
int ChooseBestCandidate(const std::vector<AlternateCandidate>& candidates, const std::string& targetLemma,
                        uint32_t srcPOS);

}  // namespace zr
