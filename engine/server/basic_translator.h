// The driver of one translator chain: links the English stages between a source stage and a
// terminal consumer, derives the sentence translator's settings and pulls the chain to its end.
#pragma once

#include <memory>
#include <set>

#include "engine/parser/eto_j_translator.h"
#include "engine/server/core_prefs.h"
#include "engine/server/digit_converter.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "engine/server/translator_settings.h"
#include "engine/text/english_sentence_end_finder.h"
#include "engine/text/english_sentence_ender.h"
#include "engine/text/lex_tokenizer.h"
#include "engine/text/measure_unit_splitter.h"
#include "engine/text/sentence_retriever.h"
#include "engine/text/sentence_tokens_database.h"
#include "engine/text/terminal_consumer_from_sink.h"

// A stage the chain uses: either one it made (owned) or one a caller handed in (not owned).
template <class Stage>
class ChainStage {
 public:
  Stage* get() const { return stage_; }
  Stage* operator->() const { return stage_; }
  void Own(std::unique_ptr<Stage> stage) {
    owned_ = std::move(stage);
    stage_ = owned_.get();
  }
  void Borrow(Stage* stage) {
    owned_.reset();
    stage_ = stage;
  }

 private:
  std::unique_ptr<Stage> owned_;
  Stage* stage_ = nullptr;
};

// The plain chain reads: source -> [InsertAfterSource] -> LexTokenizer -> MeasureUnitSplitter ->
// [InsertBeforeSentenceEnder] -> sentence ender -> SentenceRetriever -> [InsertBeforeTranslator]
// -> sentence translator -> DigitConverter -> [InsertBeforeTerminal] -> terminal consumer.
// The sentence ender is the EnglishSentenceEndFinder; a chain over a source that already breaks
// its text into sentences borrows an EnglishSentenceEnder instead. A hook gets the Producer part of the stage before it
// and returns the Producer part of its own last filter.
//
// Runs on one thread; exceptions of the stages pass through Run and RunChain unchanged.
class BasicTranslator : public ChainOptionsHook {
 public:
  // `source` and `terminal` are not owned. The options are copied (the dictionary handles share
  // their dictionaries); the translation memories are not kept.
  BasicTranslator(Producer* source, TerminalConsumer* terminal, const CorePrefs& prefs);
  ~BasicTranslator() override;
  BasicTranslator(const BasicTranslator&) = delete;
  BasicTranslator& operator=(const BasicTranslator&) = delete;

  // Each takes the given stage (not owned), or makes a default one when null; the chain is
  // linked again on the next run.
  void SetTranslator(EtoJTranslator* translator);
  void SetDigitConverter(DigitConverter* converter);
  void SetMeasureUnitSplitter(MeasureUnitSplitter* splitter);

  // ApplyOptions, then RunChain.
  bool Run();
  // Links the chain when needed, BeginRun, then ConsumeNext until it answers false; false.
  bool RunChain();

  virtual void BeginRun() {}
  // Puts the options in force on the stages; only stores values, so it may be repeated.
  void ApplyOptions() override;
  // Drops the tokens, word records and memory match of the sentence written before this one: a
  // long text keeps only the records of sentences not yet written and of the last one written
  // (an alternate-translation chain writes its sentence once for each rendering). A chain that
  // ReleasesOldTokenTexts also gives back the texts of tokens more than kKeptTextSerials serials
  // behind that sentence's end, so the token texts of a long text stay within a stretch of it.
  void SentenceWritten(TokenValue endOfSentence) override;
  // Serials behind the end of the sentence written before the last one whose texts are kept:
  // 64 pages of the text table, a stretch of some 100,000 characters, far more than any stage
  // looks back (the sentence ender's look-ahead, a quote opened a few sentences earlier).
  static constexpr uint32_t kKeptTextSerials = 64 * TokenTextTable::PageSerials();
  virtual void BuildChain();

  const TranslatorSettings& Settings() const { return settings_; }
  EtoJTranslator* Translator() const { return translator_.get(); }
  DigitConverter* GetDigitConverter() const { return digits_.get(); }
  EnglishSentenceEnder* SentenceEnder() const { return ender_.get(); }
  LexTokenizer* Tokenizer() const { return tokenizer_.get(); }
  TokenTextTable& Texts() { return texts_; }

 protected:
  virtual Producer* InsertAfterSource(Producer* stage) { return stage; }
  virtual Producer* InsertBeforeSentenceEnder(Producer* stage) { return stage; }
  virtual Producer* InsertBeforeTranslator(Producer* stage) { return stage; }
  virtual Producer* InsertBeforeTerminal(Producer* stage) { return stage; }
  // Whether no stage reads the texts of tokens far behind the sentences it is working on. A
  // markup chain keeps its open elements' tokens for as long as they are open and reads their
  // texts again, so it answers false.
  virtual bool ReleasesOldTokenTexts() const { return true; }

  // For subclasses whose ends are their own members (made after this base).
  void SetEnds(Producer* source, TerminalConsumer* terminal) {
    source_ = source;
    terminal_ = terminal;
    chainBuilt_ = false;
  }
  void BorrowSentenceEnder(EnglishSentenceEnder* ender) {
    ender_.Borrow(ender);
    chainBuilt_ = false;
  }
  // Gives a stage's Producer part the chain's allocator and text table.
  void Prepare(Producer* stage) {
    stage->SetContext(&allocator_);
    stage->SetTokenTextTable(&texts_);
  }
  void EnsureTranslator();

  CorePrefs options_;
  TokenIdAllocator allocator_;
  TokenTextTable texts_;
  SentenceTokensDatabase sentences_;
  std::set<uint32_t> abbreviationPeriods_;
  SentenceWordRecords wordRecords_;
  SentenceMatchMap matches_;
  TranslatorSettings settings_;

 private:
  TokenValue lastWritten_ = 0;  // the end of the last sentence written; 0 (no serial) before the first
  bool chainBuilt_ = false;
  Producer* source_;
  TerminalConsumer* terminal_;
  ChainStage<LexTokenizer> tokenizer_;
  ChainStage<EnglishSentenceEnder> ender_;
  ChainStage<SentenceRetriever> retriever_;
  ChainStage<EtoJTranslator> translator_;
  ChainStage<DigitConverter> digits_;
  ChainStage<MeasureUnitSplitter> splitter_;
};
