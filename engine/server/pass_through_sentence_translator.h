// Stand-ins for the parser's stages of a translator chain, so the chain around them runs: the
// sentence translator hands each sentence on unchanged, the part-of-speech retriever passes
// every token. The English parser, transfer and Japanese generation replace both.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/stream/pipeline_stages.h"
#include "engine/server/translator_settings.h"
#include "engine/text/sentence_word_records.h"

class SentenceTokensDatabase;

// STAND-IN for the sentence translator: passes every token through untranslated and records no
// dictionary words. It keeps what the chain hands it (dictionaries, settings, stores, flags) so
// that the chain's wiring can be checked; the real translator reads them per sentence.
class PassThroughSentenceTranslator : public Filter {
 public:
  TokenValue NextToken(TokenValue& token) override { return GetSource()->NextToken(token); }

  void SetDictionaries(const std::vector<Dictionary_EX>& dictionaries) { dictionaries_ = dictionaries; }
  void SetSentenceTokensDatabase(SentenceTokensDatabase* sentences) { sentences_ = sentences; }
  void SetSentenceWordRecords(SentenceWordRecords* records) { records_ = records; }
  void SetAbbreviationPeriods(std::set<uint32_t>* periods) { periods_ = periods; }
  void SetSentenceMatchMap(SentenceMatchMap* matches) { matches_ = matches; }
  void SetSettings(const TranslatorSettings& settings) { settings_ = settings; }
  void SetHonorPriorities(bool first, bool second) { honorPriority_ = first, honorPriority2_ = second; }
  void SetTechnicalDomain(bool on) { technicalDomain_ = on; }
  // Undefined-word mode: the serials of words no dictionary knows go into `undefined`.
  void SetUndefinedTokenSet(std::set<uint32_t>* undefined) { undefined_ = undefined; }
  void SetUndefinedWordMode(bool on) { undefinedWordMode_ = on; }

  const std::vector<Dictionary_EX>& Dictionaries() const { return dictionaries_; }
  const TranslatorSettings& Settings() const { return settings_; }
  bool HonorPriority() const { return honorPriority_; }
  bool HonorPriority2() const { return honorPriority2_; }
  bool TechnicalDomain() const { return technicalDomain_; }
  bool UndefinedWordMode() const { return undefinedWordMode_; }
  bool IsWiredTo(const SentenceTokensDatabase* sentences, const SentenceWordRecords* records,
                 const std::set<uint32_t>* periods, const SentenceMatchMap* matches) const {
    return sentences_ == sentences && records_ == records && periods_ == periods && matches_ == matches;
  }
  const std::set<uint32_t>* UndefinedTokenSet() const { return undefined_; }

 private:
  std::vector<Dictionary_EX> dictionaries_;
  SentenceTokensDatabase* sentences_ = nullptr;
  SentenceWordRecords* records_ = nullptr;
  std::set<uint32_t>* periods_ = nullptr;
  SentenceMatchMap* matches_ = nullptr;
  TranslatorSettings settings_;
  bool honorPriority_ = false;
  bool honorPriority2_ = false;
  bool technicalDomain_ = false;
  std::set<uint32_t>* undefined_ = nullptr;
  bool undefinedWordMode_ = true;
};

// STAND-IN for the part-of-speech retriever of the plain chain: passes every token on.
class POSRetriever : public Filter {
 public:
  explicit POSRetriever(Producer* source) { SetSource(source); }
  TokenValue NextToken(TokenValue& token) override { return GetSource()->NextToken(token); }
};
