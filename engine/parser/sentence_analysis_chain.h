// A small chain of its own that reads English text sentence by sentence into sentence contexts:
// the English stages up to the sentence retriever and a sentence translator that analyses each
// sentence (token preparation and look-up) without translating it.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/parser/eto_j_translator.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/english_sentence_end_finder.h"
#include "engine/text/lex_tokenizer.h"
#include "engine/text/measure_unit_splitter.h"
#include "engine/text/sentence_retriever.h"
#include "engine/text/sentence_tokens_database.h"

// Runs on one thread. The source (not owned) hands out the text; it is given the chain's
// allocator and text table. Settings whose dictionary priorities are not set get those of the
// dictionaries given, as in a translation.
class SentenceAnalysisChain {
 public:
  SentenceAnalysisChain(Producer* source, const std::vector<Dictionary_EX>& dictionaries,
                        const TranslatorSettings& settings = TranslatorSettings());

  // Analyses the next sentence into a new context; null at the end of the text. A sentence that
  // cannot be analysed (too long, nothing but its end, too many unknown words) is skipped.
  std::unique_ptr<SentenceContext> Next();
  // Reads the next sentence and parses it as a translation does, each attempt's context handed to
  // `parse` (EtoJTranslator::ParseNextSentence); false when the text has no more sentences.
  bool ParseNext(const EtoJTranslator::ParseAttempt& parse);
  // The chain's sentence translator, for switches its settings do not hold.
  EtoJTranslator& Translator() { return translator_; }
  // The words no dictionary knows, collected so far.
  const UnknownWordMap& UnknownWords() const { return unknownWords_; }

 private:
  TokenIdAllocator allocator_;
  TokenTextTable texts_;
  SentenceTokensDatabase sentences_;
  std::set<uint32_t> periods_;
  LexTokenizer tokenizer_;
  MeasureUnitSplitter splitter_;
  EnglishSentenceEndFinder ender_;
  SentenceRetriever retriever_;
  EtoJTranslator translator_;
  UnknownWordMap unknownWords_;
  Dictionary_EX composite_;
  TranslatorSettings settings_;
};
