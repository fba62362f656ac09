// Lexical look-up of the development sentences into their charts, and look-up followed by the chart
// parse with the build's grammar (the parse's own cost is the difference): the sentences are
// tokenised and prepared once; each iteration looks one sentence up into a fresh context (and
// parses it). Items are sentences.
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/parser/chart_parser.h"
#include "engine/parser/linguistic_tables.h"
#include "engine/parser/sentence_analysis_chain.h"
#include "engine/stream/tests/stream_test_support.h"
#include "platform/kernel/code_pages.h"

namespace {

// Both benchmarks draw on one shared corpus, built on first use before any timed loop. Building it
// runs the development sentences through the analysis chain and keeps the resulting tokens, runs
// and strings as plain vectors. Each iteration rebuilds a context from one stored sentence and
// scans it against the composite dictionary; the second benchmark then attaches the grammar and
// semantic tables and parses. Input that cannot be loaded leaves parts of the corpus empty, so
// each benchmark tests for what it needs before its loop.
struct PreparedSentence {
  std::vector<TokenRecord> tokens;
  std::vector<TokenRange> runs;
  std::vector<TokenInsertion> strings;
};

// The dictionaries and the prepared sentences, made once.
struct Corpus {
  Corpus() {
    // Returning early leaves no sentences and null tables, which makes both benchmarks skip
    // instead of timing nothing.
    if (!std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) return;
    int fd = open(ZR_SYSTEM_DICTIONARY, O_RDONLY);
    if (fd < 0) return;
    dictionaries.emplace_back(new DictionaryRep_EX_50Compiled(fd));
    composite.CreateRewritingComposite(dictionaries);
    // The sample set lives beside the checkout; ZR_EVAL_DIR in the environment names another place.
    const char* folder = std::getenv("ZR_EVAL_DIR");
    std::ifstream file(std::string(folder ? folder : ZR_EVAL_DIR) + "/dev.tsv");
    std::u16string text;
    for (std::string line; std::getline(file, line);)
      text += zr::Utf8ToUtf16(line.substr(0, line.find('\t'))) + u"\n\n";
    ScriptedProducer source(WordPieces({text}));
    SentenceAnalysisChain chain(&source, dictionaries);
    while (std::unique_ptr<SentenceContext> context = chain.Next())
      sentences.push_back({context->tokenRecords, context->tokenRuns, context->phraseStrings});
    try {
      tables = std::make_unique<LinguisticTables>(LinguisticTables{zr::GrammarTables::LoadFile(ZR_GRAMMAR_BIN),
                                                                   zr::SemanticTables::LoadFile(ZR_SEMANTICS_BIN)});
    } catch (const std::exception&) {
      // A failed table load stops only the parsing benchmark; plain look-up needs no tables and
      // still runs.
      tables.reset();
    }
  }

  std::vector<Dictionary_EX> dictionaries;
  Dictionary_EX composite;
  std::vector<PreparedSentence> sentences;
  std::unique_ptr<LinguisticTables> tables;
};

const Corpus& TheCorpus() {
  static const Corpus corpus;
  return corpus;
}

void BM_LookupDevSentenceIntoChart(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  if (corpus.sentences.empty()) {
    state.SkipWithError("no system dictionary or no development sentences");
    return;
  }
  const TranslatorSettings settings;
  size_t next = 0;
  for (auto _ : state) {
    const PreparedSentence& sentence = corpus.sentences[next];
    // Wraps round after the last sentence: with three, the order is 0, 1, 2, 0. The empty check
    // above also keeps this from dividing by zero.
    next = (next + 1) % corpus.sentences.size();
    SentenceContext context(settings);
    context.SetUp(sentence.tokens, sentence.runs, sentence.strings);
    benchmark::DoNotOptimize(ScanSentence(context, nullptr, nullptr, corpus.composite));
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["sentences"] = static_cast<double>(corpus.sentences.size());
}
BENCHMARK(BM_LookupDevSentenceIntoChart);

void BM_LookupAndParseDevSentence(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  if (corpus.sentences.empty() || !corpus.tables) {
    state.SkipWithError("no system dictionary, grammar or development sentences");
    return;
  }
  TranslatorSettings settings;
  // Must be set before the loop, since each context is constructed from these settings.
  settings.allowFragmentParse = 1;
  size_t next = 0;
  int64_t parsed = 0, fragments = 0;
  for (auto _ : state) {
    const PreparedSentence& sentence = corpus.sentences[next];
    next = (next + 1) % corpus.sentences.size();
    SentenceContext context(settings);
    context.SetUp(sentence.tokens, sentence.runs, sentence.strings);
    context.flags |= kContextSingleTranslation;
    // The context only points at the tables; the static corpus owns them and outlives each
    // context.
    context.grammar = &corpus.tables->grammar;
    context.semantics = &corpus.tables->semantics;
    ScanSentence(context, nullptr, nullptr, corpus.composite);
    uint16_t result = ChartParser(context).ParseSentence();
    // Each comparison adds 0 or 1, and any other result counts in neither total.
    parsed += result == ChartParser::kParsed;
    fragments += result == ChartParser::kFragments;
  }
  state.SetItemsProcessed(state.iterations());
  // Averaged over iterations, this is a share: 80 parses in 100 iterations show as 0.8.
  state.counters["parsed"] = benchmark::Counter(static_cast<double>(parsed), benchmark::Counter::kAvgIterations);
  state.counters["fragments"] = benchmark::Counter(static_cast<double>(fragments), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LookupAndParseDevSentence);

}  // namespace
