// The plain-text translator chain.
#include "engine/server/zrejb_translator.h"

#include "engine/server/error_table.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

// The base class starts without ends because the stages are members built only in this body. Their
// order matters: the terminal stage takes the retriever and the source, so both must exist before
// it, and SetEnds comes after all three.
ZREJBTranslator::ZREJBTranslator(const InProcessPreferences& preferences, IUnknown* source, IUnknown* sink,
                                 IUnknown* progress, const CorePrefs& prefs, IUnknown* errorObject)
    : BasicTranslator(nullptr, nullptr, prefs), errors_(errorObject) {
  source_ = std::make_unique<EJProducerFromITranslationSource>(source, &allocator_, false);
  retriever_ = std::make_unique<POSRetriever>(Translator(), &sentences_, &posSpans_);
  terminal_ = std::make_unique<TerminalConsumerFromITranslationSink>(sink, retriever_.get(), &texts_, source_.get(),
                                                                     progress, this, preferences.GetDictionaryIndex());
  terminal_->SetSentenceWordRecords(&wordRecords_);
  terminal_->SetSentenceSourceDatabase(&sentences_);
  terminal_->SetSentenceMatchMap(&matches_);
  SetEnds(source_.get(), terminal_.get());
  // The query serves only as a test. The borrowed sentence ender is a member, so it lasts as long
  // as the chain that uses it.
  if (zr::QueryAs<IPOSSettingTranslationSource>(source)) {
    BorrowSentenceEnder(&sentenceEnder_);
    source_->SetSentenceMode(true);
  }
  source_->SetHandleEMailPrefixes(preferences.HandlesEMailPrefixes());
}

ZREJBTranslator::~ZREJBTranslator() = default;

// Both ends are told, so a cancel is noticed whether the chain next fills its source or pulls a
// token at the sink.
void ZREJBTranslator::Cancel() {
  source_->Cancel();
  terminal_->Cancel();
}

void ZREJBTranslator::BuildChain() {
  BasicTranslator::BuildChain();
  // Must come before the calls below, which use Translator() without a null test.
  EnsureTranslator();
  Translator()->SetUnknownWordCollector(&unknownWords_);
  Translator()->SetScanOnly(false);
  if (errors_.HasErrorInterface()) {
    // The callback captures this chain, so the translator must not call it after the chain is
    // destroyed. Without an error interface none is installed.
    Translator()->SetFailureReporter([this](const std::string& what) { ReportLeftInEnglish(errors_, what); });
  }
}

void ReportLeftInEnglish(ITranslationErrorHelper& errors, const std::string& what) {
  const std::u16string text = zr::Utf8ToUtf16(what);
  zr::Variant arg;
  V_VT(arg.Get()) = VT_BSTR;
  // Allocated by length rather than up to a terminator, so a message with embedded nulls is copied
  // whole.
  V_BSTR(arg.Get()) = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  errors.LogError(kSeverityWarning, 23, arg.Get());
}

// Makes the retriever the last filter: it reads from `stage`, and the returned pointer is what the
// terminal stage is to read from.
Producer* ZREJBTranslator::InsertBeforeTerminal(Producer* stage) {
  Prepare(retriever_.get());
  retriever_->SetSource(stage);
  return retriever_.get();
}
