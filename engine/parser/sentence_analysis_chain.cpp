// The analysis-only chain.
#include "engine/parser/sentence_analysis_chain.h"

SentenceAnalysisChain::SentenceAnalysisChain(Producer* source, const std::vector<Dictionary_EX>& dictionaries,
                                             const TranslatorSettings& settings)
    : settings_(settings) {
  // A caller's settings without dictionary priorities would weigh the sentence's own dictionaries
  // (IDs from 30001) above every other, so that a capitalised first word read as a name beat its
  // dictionary readings; they are weighed as a translation weighs them.
  if (!settings_.priorityFlag) ComputeDictionaryPriorities(dictionaries, settings_);
  Producer* stages[] = {source, &tokenizer_, &splitter_, &ender_, &retriever_, &translator_};
  for (Producer* stage : stages) {
    stage->SetContext(&allocator_);
    stage->SetTokenTextTable(&texts_);
  }
  tokenizer_.SetSource(source);
  splitter_.SetSource(&tokenizer_);
  ender_.SetSource(&splitter_);
  ender_.SetDictionaries(dictionaries);
  ender_.SetAbbreviationPeriods(&periods_);
  retriever_.SetSource(&ender_);
  retriever_.SetSentenceTokensDatabase(&sentences_);
  translator_.SetSource(&retriever_);
  translator_.SetDictionaries(dictionaries);
  translator_.SetSettings(settings_);
  translator_.SetTokenAnnotations(&periods_);
  translator_.SetUnknownWordCollector(&unknownWords_);
  composite_.CreateRewritingComposite(dictionaries);
}

std::unique_ptr<SentenceContext> SentenceAnalysisChain::Next() {
  while (true) {
    auto context = std::make_unique<SentenceContext>(settings_);
    if (translator_.AnalyzeNextSentence(*context, composite_)) return context;
    if (translator_.AtEndOfInput()) return nullptr;
  }
}

bool SentenceAnalysisChain::ParseNext(const EtoJTranslator::ParseAttempt& parse) {
  if (translator_.AtEndOfInput()) return false;
  translator_.ParseNextSentence(composite_, parse);
  return true;
}
