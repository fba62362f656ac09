// The sentence translator: the chain stage that reads one English sentence at a time, analyses it
// and hands on its translation, or the sentence itself when it cannot be translated.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/parser/forest_scores.h"
#include "engine/parser/japanese_output.h"
#include "engine/parser/linguistic_tables.h"
#include "engine/parser/sentence_context.h"
#include "engine/parser/sentence_generator.h"
#include "engine/parser/translator_settings.h"
#include "engine/stream/pipeline_stages.h"
#include "engine/text/sentence_tokens_database.h"
#include "engine/text/sentence_word_records.h"
#include "engine/userdict/simple_file_lock.h"
#include "engine/userdict/translation_memory.h"

// The number of UTF-16 units that the first `byteCount` bytes of a Shift-JIS text make.
size_t WideLength(const std::string& text, size_t byteCount);

// Unknown words of a chain, by the serial of their token (-1 when no token was found for one).
using UnknownWordMap = std::map<int64_t, std::string>;

// Runs on its chain's thread only; takes no lock of its own. A sentence that cannot be translated
// goes on as its own English tokens, followed by its end token; only LockAttemptFailed leaves
// NextToken.
class EtoJTranslator : public Filter {
 public:
  // Reasons given to NoteSentenceRejected.
  enum RejectReason { kTooManyWords = 2, kOverlongWord = 3, kSeparatorInside = 4 };

  EtoJTranslator();
  ~EtoJTranslator() override;

  TokenValue NextToken(TokenValue& token) override;

  void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) { dictionaries_ = dictionaries; }
  void SetSettings(const TranslatorSettings& settings) { settings_ = settings; }
  void SetHonorPriorities(bool first, bool second) { honorPriorityA = first, honorPriorityB = second; }
  void SetTechnicalText(bool on) { technicalText = on; }
  void SetSentenceTokensDatabase(SentenceTokensDatabase* store) { sentenceTokenStore_ = store; }
  void SetSentenceWordRecords(SentenceWordRecords* store) { wordRecordStore_ = store; }
  void SetSentenceMatchMap(SentenceMatchMap* log) { memoryUseLog_ = log; }
  void SetTokenAnnotations(std::set<uint32_t>* annotations) { tokenAnnotations_ = annotations; }
  void SetUnknownWordCollector(UnknownWordMap* collector) { unknownWordCollector_ = collector; }
  void SetScanOnly(bool on) { scanOnly_ = on; }
  // The memory asked first for each sentence (not owned); null restores the process-wide set of
  // the running translation's archives.
  void SetTranslationMemory(TranslationMemory* memory);
  // The grammar and semantic tables of the parse (not owned); null uses the installed ones.
  void SetLinguisticTables(const LinguisticTables* tables) { tables_ = tables; }
  const LinguisticTables* Tables() const { return tables_; }
  // Transfer and generation of parsed sentences (not owned); without one, sentences stay English.
  void SetSentenceGenerator(const SentenceGenerator* generator) { generator_ = generator; }
  const SentenceGenerator* Generator() const { return generator_; }

  // A sentence whose analysis fails in an unforeseen way still goes on in English; the failure is
  // counted and handed to the reporter (when one is set) as a text naming what came of it, the
  // step and the cause.
  using FailureReporter = std::function<void(const std::string& what)>;
  void SetFailureReporter(FailureReporter reporter) { failureReporter_ = std::move(reporter); }
  uint32_t SwallowedFailureCount() const { return swallowedFailures_; }

  const std::vector<Dictionary_EX>& Dictionaries() const { return dictionaries_; }
  const TranslatorSettings& Settings() const { return settings_; }
  bool ScanOnly() const { return scanOnly_; }
  UnknownWordMap* UnknownWordCollector() const { return unknownWordCollector_; }

  // Reads the next sentence and prepares `context` with it; the sentence is not handed on, its
  // unknown words go to the collector.
  virtual bool AnalyzeNextSentence(SentenceContext& context, const Dictionary_EX& dictionary);
  // The last sentence read was ended by the end of the input.
  bool AtEndOfInput() const { return atEndOfInput_; }
  // One attempt at a sentence's parse: the context made and looked up for it, and the attempt's
  // number (0 the first, 1 the retry); true when it gave a usable parse.
  using ParseAttempt = std::function<bool(SentenceContext& context, int attempt)>;
  // Reads the next sentence and analyses it as a translation does, without generating: each
  // attempt of the translation's retry (TranslateWithRetry) makes a context with the attempt's
  // settings, looks the sentence up in `dictionary` and hands the context to `parse`. False when
  // the sentence cannot be translated or no attempt parsed it; the sentence is not handed on.
  bool ParseNextSentence(const Dictionary_EX& dictionary, const ParseAttempt& parse);

  uint8_t honorPriorityA = 0;
  uint8_t honorPriorityB = 0;
  uint8_t technicalText = 0;
  uint16_t maxWords = 120;

 protected:
  // Token preparation, part-of-speech settings, then LookupWords; false when the sentence cannot
  // be analysed.
  virtual bool PrepareSentence(SentenceContext& context, const std::vector<TokenValue>& sentence,
                               const Dictionary_EX& dictionary);
  // Lexical look-up; false only when too many words are unknown.
  virtual bool LookupWords(SentenceContext& context, const Dictionary_EX& dictionary);
  virtual void NoteSentenceRejected(int reason) { (void)reason; }
  // Called with each rendered tree and its Shift-JIS text before the tree is freed; the
  // alternate-translation translator finds the selected stretch in it.
  virtual void LocateChoiceSpan(const SentenceContext& context, const zr::ParseGraphNode& root,
                                const std::string& text) {
    (void)context, (void)root, (void)text;
  }
  virtual bool ParseSentence(SentenceContext& context);
  virtual void TranslateNextSentence();
  // Lets a subclass take a token out of sentence reading.
  virtual bool HandleSpecialToken(TokenValue token, uint16_t offset) {
    (void)token, (void)offset;
    return false;
  }
  virtual bool TranslateSentence(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                                 SentenceContext& context, const std::vector<TokenValue>& sentence);

  // Reads one sentence; `usable` false when it is not to be translated.
  void ReadSentence(std::vector<TokenValue>& sentence, bool& usable);
  bool TranslateWithRetry(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                          const std::vector<TokenValue>& sentence);
  bool TranslateFromMemory(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                           const std::vector<TokenValue>& sentence);
  bool TranslateOneSentence(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                            const std::vector<TokenValue>& sentence);
  // The attempts at a sentence: at the best speed (0) the first parses without fragments and, when
  // it fails (no translation, or the parse hit its limits), a second runs at speed 25 with
  // fragments as set; at any other speed one attempt with the settings as they are. `attempt`
  // reads the settings of the moment; they are restored before this returns. A failed lock
  // leaves; any other failure of an attempt is the sentence's failure.
  bool AttemptWithRetry(const std::function<bool(int attempt)>& attempt);
  // A context for one attempt at the sentence: the settings, the priority and text-kind switches
  // and the subject fields of the dictionaries and of earlier sentences.
  void StartContext(SentenceContext& context, const Dictionary_EX& composite) const;
  // Builds the tree of reading `place` of `scores` (the best analysis without scores), generates
  // and renders it into `target` and the output words; false when it gives no Japanese.
  bool RenderReading(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                     SentenceContext& context, const std::vector<TokenValue>& sentence, const ForestScores* scores,
                     int place, std::u16string& target);
  // Queues the sentence's leading white space, the output words and the sentence's end token.
  void QueueTranslation(const std::vector<TokenValue>& sentence, const std::vector<TokenValue>& outTokens);
  // Tokens waiting to be handed on; NextToken asks TranslateNextSentence for more when empty.
  std::deque<TokenValue>& OutputQueue() { return outputQueue_; }
  // Makes output words of the target text along the alignments (gaps and the rest become words of
  // their own) and, when a word-record store is set, the sentence's word records.
  void EmitTranslation(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                       const std::u16string& target, const std::vector<WordAlignment>& alignments,
                       const std::vector<TokenValue>& sentence);
  void FlushUnknownWords(const std::vector<TokenValue>& sentence);
  void StoreWordAlignment(TokenValue endToken, const std::vector<SentenceWordRecord>& records);

  // Counts and reports the failure being handled (called inside a catch), after which the
  // sentence goes on untranslated; a cancelled translation is no failure.
  void NoteSwallowedFailure(const char* step);

  std::vector<PosSpan> posSpans_;
  TranslationMemory* translationMemory_;

 private:
  bool BuildMemoryKey(TokenValue endToken, std::u16string& key, uint16_t& leadingLength) const;
  bool SelectMemoryTarget(std::string& text, const TMARecord& record) const;
  TokenValue MakeOutputWord(const std::u16string& text, size_t start, size_t length);
  void CollectSourceTokens(std::vector<TokenValue>& tokens, const std::vector<TokenValue>& sentence, uint16_t start,
                           uint16_t length) const;
  static void CollectUnknownWord(const char* text, uint16_t position, void* data);

  std::deque<TokenValue> outputQueue_;
  std::set<uint32_t>* tokenAnnotations_ = nullptr;
  SentenceTokensDatabase* sentenceTokenStore_ = nullptr;
  UnknownWordMap* unknownWordCollector_ = nullptr;
  SentenceWordRecords* wordRecordStore_ = nullptr;
  struct PendingUnknownWord {
    std::string text;
    uint16_t position;
  };
  std::vector<PendingUnknownWord> pendingUnknownWords_;
  SentenceMatchMap* memoryUseLog_ = nullptr;
  bool scanOnly_ = false;
  const LinguisticTables* tables_ = nullptr;
  const SentenceGenerator* generator_ = nullptr;
  bool atEndOfInput_ = false;
  std::vector<Dictionary_EX> dictionaries_;
  TranslatorSettings settings_;
  Bits96 carriedFields_{};
  FailureReporter failureReporter_;
  uint32_t swallowedFailures_ = 0;
};
