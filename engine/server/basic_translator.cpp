// Building and running a translator chain.
#include "engine/server/basic_translator.h"

#include <algorithm>

#include "engine/generation/transfer_graph.h"
#include "engine/parser/linguistic_tables.h"
#include "engine/server/dictionary_naming.h"

// Makes default stages in the constructor, links them on the first run and then drives the chain
// from its far end: the terminal consumer is asked for the next token until it has none, and that
// demand pulls text through the stages before it. The stages share this object's text table,
// sentence tokens and word records, which SentenceWritten trims as the output advances. Replacing
// a stage marks the chain unlinked, so the next RunChain joins the stages again before pulling.
BasicTranslator::BasicTranslator(Producer* source, TerminalConsumer* terminal, const CorePrefs& prefs)
    : options_(prefs), source_(source), terminal_(terminal) {
  options_.translationMemories.clear();
  tokenizer_.Own(std::make_unique<LexTokenizer>());
  ender_.Own(std::make_unique<EnglishSentenceEndFinder>());
  retriever_.Own(std::make_unique<SentenceRetriever>());
  translator_.Own(std::make_unique<EtoJTranslator>());
  digits_.Own(std::make_unique<DigitConverter>(DigitConverter::kUnchanged));
  splitter_.Own(std::make_unique<MeasureUnitSplitter>());
  // The translator's look-up asks the user dictionaries first, in list order, then the others.
  std::stable_partition(options_.dictionaries.begin(), options_.dictionaries.end(),
                        [](const Dictionary_EX& dictionary) { return IsUserDictionaryID(dictionary); });
  // Derived after the memories are cleared and the dictionaries reordered; changing options_ later
  // does not by itself update settings_.
  settings_ = SentenceTranslatorSettings(options_);
}

BasicTranslator::~BasicTranslator() = default;

void BasicTranslator::SetTranslator(EtoJTranslator* translator) {
  if (translator)
    translator_.Borrow(translator);
  else
    translator_.Own(std::make_unique<EtoJTranslator>());
  // The neighbouring stages may still point at the replaced translator, so the chain must be
  // linked again before it is pulled.
  chainBuilt_ = false;
}

void BasicTranslator::SetDigitConverter(DigitConverter* converter) {
  if (converter)
    digits_.Borrow(converter);
  else
    digits_.Own(std::make_unique<DigitConverter>(DigitConverter::kUnchanged));
  chainBuilt_ = false;
}

void BasicTranslator::SetMeasureUnitSplitter(MeasureUnitSplitter* splitter) {
  if (splitter)
    splitter_.Borrow(splitter);
  else
    splitter_.Own(std::make_unique<MeasureUnitSplitter>());
  chainBuilt_ = false;
}

bool BasicTranslator::Run() {
  ApplyOptions();
  return RunChain();
}

bool BasicTranslator::RunChain() {
  if (!chainBuilt_) {
    BuildChain();
    chainBuilt_ = true;
  }
  // Comes after linking, so an override finds the stages already joined.
  BeginRun();
  while (terminal_->ConsumeNext()) {
  }
  return false;
}

void BasicTranslator::EnsureTranslator() {
  if (!translator_.get()) SetTranslator(nullptr);
}

void BasicTranslator::ApplyOptions() {
  EnsureTranslator();
  ApplyTranslatorSwitches(options_, *translator_.get());
  digits_->SetMode(settings_.digitMode);
}

// Cleans up one sentence late. With end serials 40, 40, 75, the first call just remembers 40, the
// repeat returns early, and the third drops the records of 40 and remembers 75.
void BasicTranslator::SentenceWritten(TokenValue endOfSentence) {
  const uint32_t last = TokenSerialOf(lastWritten_);
  if (TokenSerialOf(endOfSentence) == last) return;
  if (last != 0) {
    sentences_.Forget(lastWritten_);
    wordRecords_.erase(last);
    matches_.erase(last);
    // The comparison keeps the unsigned subtraction from wrapping; when last is kKeptTextSerials +
    // 10, texts below serial 10 are released.
    if (last > kKeptTextSerials && ReleasesOldTokenTexts()) texts_.ReleaseTextsBelow(last - kKeptTextSerials);
  }
  lastWritten_ = endOfSentence;
}

void BasicTranslator::BuildChain() {
  Prepare(source_);

  Prepare(tokenizer_.get());
  tokenizer_->SetSource(InsertAfterSource(source_));

  Prepare(splitter_.get());
  splitter_->SetSource(tokenizer_.get());

  Prepare(ender_.get());
  ender_->SetSource(InsertBeforeSentenceEnder(splitter_.get()));
  ender_->SetDictionaries(options_.dictionaries);
  // The translator gets this same set below, so both stages work on one record of the abbreviation
  // periods.
  ender_->SetAbbreviationPeriods(&abbreviationPeriods_);

  Prepare(retriever_.get());
  retriever_->SetSource(ender_.get());
  retriever_->SetSentenceTokensDatabase(&sentences_);

  EnsureTranslator();
  Prepare(translator_.get());
  translator_->SetSource(InsertBeforeTranslator(retriever_.get()));
  translator_->SetDictionaries(options_.dictionaries);
  translator_->SetSentenceTokensDatabase(&sentences_);
  translator_->SetSentenceWordRecords(&wordRecords_);
  translator_->SetSettings(settings_);
  translator_->SetTokenAnnotations(&abbreviationPeriods_);
  translator_->SetSentenceMatchMap(&matches_);
  // The installed grammar, semantic and transfer tables are required: without one the run fails
  // here, before any text is read, instead of handing the English back as its translation.
  if (!translator_->Tables()) translator_->SetLinguisticTables(&InstalledLinguisticTables());
  // Like the tables, set only when absent, so a borrowed translator keeps the generator it came
  // with.
  if (!translator_->Generator()) translator_->SetSentenceGenerator(&zr::InstalledSentenceGenerator());

  digits_->SetTokenTextTable(&texts_);
  digits_->SetSource(translator_.get());

  terminal_->SetTokenTextTable(&texts_);
  terminal_->SetSource(InsertBeforeTerminal(digits_.get()));
}
