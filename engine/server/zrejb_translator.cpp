// The plain-text translator chain.
#include "engine/server/zrejb_translator.h"

ZREJBTranslator::ZREJBTranslator(const InProcessPreferences& preferences, IUnknown* source, IUnknown* sink,
                                 IUnknown* progress, const CorePrefs& prefs)
    : BasicTranslator(nullptr, nullptr, prefs) {
  source_ = std::make_unique<EJProducerFromITranslationSource>(source, &allocator_, false);
  retriever_ = std::make_unique<POSRetriever>(Translator(), &sentences_, &posSpans_);
  terminal_ = std::make_unique<TerminalConsumerFromITranslationSink>(sink, retriever_.get(), &texts_, source_.get(),
                                                                     progress, this, preferences.GetDictionaryIndex());
  terminal_->SetSentenceWordRecords(&wordRecords_);
  terminal_->SetSentenceSourceDatabase(&sentences_);
  terminal_->SetSentenceMatchMap(&matches_);
  SetEnds(source_.get(), terminal_.get());
  if (zr::QueryAs<IPOSSettingTranslationSource>(source)) {
    BorrowSentenceEnder(&sentenceEnder_);
    source_->SetSentenceMode(true);
  }
  source_->SetHandleEMailPrefixes(preferences.HandlesEMailPrefixes());
}

ZREJBTranslator::~ZREJBTranslator() = default;

void ZREJBTranslator::Cancel() {
  source_->Cancel();
  terminal_->Cancel();
}

void ZREJBTranslator::BuildChain() {
  BasicTranslator::BuildChain();
  EnsureTranslator();
  Translator()->SetUnknownWordCollector(&unknownWords_);
  Translator()->SetScanOnly(false);
}

Producer* ZREJBTranslator::InsertBeforeTerminal(Producer* stage) {
  Prepare(retriever_.get());
  retriever_->SetSource(stage);
  return retriever_.get();
}
