// The last stage of a translator chain: writes each translated sentence to the caller's sink
// (plain text, or with its word alignment when the sink offers IFancyTranslationSink) and
// reports progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/stream/pipeline_stages.h"
#include "comdata/sentence_word_info.h"
#include "engine/text/sentence_word_records.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"

class CompoundTokenDatabase;
class ProducerFromITranslationSource;

// What the chain lets the terminal consumer do to it: put its options in force before each
// token is pulled (storing values only, so repeating it changes nothing), and let go of what it
// kept about a sentence once that sentence is in the sink.
class ChainOptionsHook {
 public:
  virtual ~ChainOptionsHook() = default;
  virtual void ApplyOptions() = 0;
  // The sentence that ends with endOfSentence has been written; nothing reads its records again.
  virtual void SentenceWritten(TokenValue endOfSentence) { (void)endOfSentence; }
};

// ConsumeNext pulls tokens until EOF and writes every sentence (the tokens up to and including
// an EndOfSentence) as it ends; tokens after the last sentence end are written as one more
// piece at EOF, so no text of the input is lost. With a fancy sink every sentence goes there
// with CR LF line ends and its word arrays; otherwise WriteCharacters gets the text with LF.
//
// Failures: neither sink interface throws E_NOINTERFACE at the first write; a failing write is
// thrown as its HRESULT; a set cancel flag throws UserCanceledException. Progress failures only
// stop further notifications.
class TerminalConsumerFromITranslationSink : public TerminalConsumer {
 public:
  // `sink` answers ITranslationSink and/or IFancyTranslationSink. `progress` may be null.
  // `producer` (its handed-out count is the progress value) and `chain` may be null; neither is
  // owned. `dictionaryIndex` maps engine dictionary IDs to the caller's numbers.
  TerminalConsumerFromITranslationSink(IUnknown* sink, Producer* source, TokenTextTable* texts,
                                       const ProducerFromITranslationSource* producer, IUnknown* progress,
                                       ChainOptionsHook* chain, DictionaryIndexMap dictionaryIndex);

  bool ConsumeNext() override;

  // May be called from another thread; takes effect before the next token.
  void Cancel() { canceled_ = true; }
  LONG CharactersProcessed() const { return charactersProcessed_.load(); }

  // The chain's stores (not owned; any may be null).
  void SetSentenceWordRecords(const SentenceWordRecords* records) { records_ = records; }
  void SetSentenceSourceDatabase(const CompoundTokenDatabase* sentences) { sentences_ = sentences; }
  void SetSentenceMatchMap(const SentenceMatchMap* matches) { matches_ = matches; }
  // Markup chains: character references and no-translate tokens with what they stand for.
  void SetReferenceDatabase(const CompoundTokenDatabase* references) { references_ = references; }
  void SetNoTranslateDatabase(const CompoundTokenDatabase* noTranslate) { noTranslate_ = noTranslate; }

 private:
  using ExtentMap = std::unordered_map<uint32_t, WordExtent>;

  // The text of the tokens; with `extents`, each serial's first extent in it.
  std::u16string TextOf(const std::vector<TokenValue>& tokens, ExtentMap* extents) const;
  void WriteSentence(const std::vector<TokenValue>& tokens);
  void WritePlain(const std::u16string& text);
  void WriteFancy(const std::vector<TokenValue>& tokens);
  // A piece without sentence end: its own text on both sides, no words.
  void WriteUnended(const std::vector<TokenValue>& tokens);
  void CallWriteSentence(const SentenceWordInfo& info, const std::u16string& source, const std::u16string& target);
  void NoteProgress();

  zr::ComPtr<ITranslationSink> plainSink_;
  zr::ComPtr<IFancyTranslationSink> fancySink_;
  const ProducerFromITranslationSource* producer_;
  zr::ComPtr<ISimpleTranslationProgress> progress_;
  ChainOptionsHook* chain_;
  DictionaryIndexMap dictionaryIndex_;
  const SentenceWordRecords* records_ = nullptr;
  const CompoundTokenDatabase* sentences_ = nullptr;
  const SentenceMatchMap* matches_ = nullptr;
  const CompoundTokenDatabase* references_ = nullptr;
  const CompoundTokenDatabase* noTranslate_ = nullptr;
  int64_t intervalMs_ = 0;
  DWORD lastNotification_ = 0;
  std::atomic<LONG> charactersProcessed_{0};
  std::atomic<bool> canceled_{false};
};
