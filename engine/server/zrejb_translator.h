// The plain-text translator chain of a background translation: reads the caller's source and
// writes the caller's sink.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "engine/server/basic_translator.h"
#include "engine/server/pos_retriever.h"
#include "engine/server/in_process_preferences.h"
#include "engine/server/translation_error_helper.h"
#include "engine/text/producer_from_translation_source.h"
#include "engine/text/terminal_consumer_from_sink.h"

// A source that offers IPOSSettingTranslationSource is broken into sentences by its caller: the
// chain then reads it sentence by sentence and uses the plain EnglishSentenceEnder. E-mail
// prefixes are cleaned as the preferences say. Built and run on one thread; Cancel and
// GetProgress may come from others.
class ZREJBTranslator : public BasicTranslator {
 public:
  // `preferences` is not owned and must outlive the chain; `progress` and `errorObject` may be
  // null. A sentence whose analysis failed unforeseen goes on in English and is reported to
  // `errorObject` as a warning (code 23). Throws what the preferences accessors throw
  // (FailureAlreadyReported after a reported loading failure).
  ZREJBTranslator(const InProcessPreferences& preferences, IUnknown* source, IUnknown* sink, IUnknown* progress,
                  const CorePrefs& prefs, IUnknown* errorObject = nullptr);
  ~ZREJBTranslator() override;

  // The next fill of the source and the next token of the terminal consumer raise
  // UserCanceledException.
  void Cancel();
  // Input characters handed out up to the last sentence written.
  LONG GetProgress() const { return terminal_->CharactersProcessed(); }
  // The part-of-speech annotations of the sentences translated so far, by sentence end serial.
  const TokenPosSpanStore& PosSpans() const { return posSpans_; }

  void BuildChain() override;

 protected:
  Producer* InsertBeforeTerminal(Producer* stage) override;
  TerminalConsumerFromITranslationSink* Terminal() const { return terminal_.get(); }
  EJProducerFromITranslationSource* Source() const { return source_.get(); }

 private:
  std::unique_ptr<EJProducerFromITranslationSource> source_;
  std::unique_ptr<POSRetriever> retriever_;
  std::unique_ptr<TerminalConsumerFromITranslationSink> terminal_;
  UnknownWordMap unknownWords_;
  TokenPosSpanStore posSpans_;
  EnglishSentenceEnder sentenceEnder_;
  ITranslationErrorHelper errors_;
};

// Reports text left in English after an unforeseen failure to `errors` as warning 23 with `what`
// as its argument. Throws what the caller's LogError throws.
void ReportLeftInEnglish(ITranslationErrorHelper& errors, const std::string& what);
