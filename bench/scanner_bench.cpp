// English scanner, quote closer and sentence ender over 10 MB of English text, and the sentence
// stages alone (the plain ender and the sentence-end finder, with and without dictionaries).
#include <benchmark/benchmark.h>
#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/english_sentence_end_finder.h"
#include "engine/text/lex_tokenizer.h"
#include "engine/text/tests/text_chain_fixture.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr size_t kTextUnits = 10 * 1000 * 1000;
constexpr size_t kPieceUnits = 4096;  // the source hands the text over in pieces of this size

// 10 MB of English: the development sample's sentences in paragraphs, repeated.
const std::vector<std::u16string>& TextPieces() {
  static const std::vector<std::u16string> pieces = [] {
    std::u16string sample;
    // ZR_EVAL_DIR in the environment names another folder than the one beside the checkout.
    const char* folder = std::getenv("ZR_EVAL_DIR");
    std::ifstream file(std::string(folder ? folder : ZR_EVAL_DIR) + "/dev.tsv");
    std::string line;
    int sentences = 0;
    while (std::getline(file, line)) {
      sample += zr::Utf8ToUtf16(line.substr(0, line.find('\t')));
      sample += ++sentences % 8 == 0 ? u"\n\n" : u" ";
    }
    if (sample.empty()) sample = u"He said, \"It's 5 p.m. in the U.S.\" She paid $3.50 (see p. 12) and left.\n\n";
    std::u16string text;
    while (text.size() < kTextUnits) text += sample;
    text.resize(kTextUnits);
    std::vector<std::u16string> split;
    for (size_t at = 0; at < text.size(); at += kPieceUnits) split.push_back(text.substr(at, kPieceUnits));
    return split;
  }();
  return pieces;
}

void BM_ScannerQuoteCloserSentenceEnder(benchmark::State& state) {
  const std::vector<std::u16string>& pieces = TextPieces();
  int64_t tokens = 0;
  for (auto _ : state) {
    TokenIdAllocator allocator;
    TokenTextTable texts;
    ScriptedProducer source(WordPieces(pieces));
    LexTokenizer tokenizer(&source, &allocator, &texts);
    EnglishSentenceEnder ender;
    source.SetContext(&allocator);
    source.SetTokenTextTable(&texts);
    ender.SetContext(&allocator);
    ender.SetTokenTextTable(&texts);
    ender.SetSource(&tokenizer);
    TokenValue token = 0;
    do {
      ender.NextToken(token);
      ++tokens;
    } while (TokenKindOf(token) != kEOF);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextUnits));
  state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ScannerQuoteCloserSentenceEnder)->Unit(benchmark::kMillisecond)->Iterations(3);

// The tokenizer alone, for comparison.
void BM_Scanner(benchmark::State& state) {
  const std::vector<std::u16string>& pieces = TextPieces();
  for (auto _ : state) {
    TokenIdAllocator allocator;
    TokenTextTable texts;
    ScriptedProducer source(WordPieces(pieces));
    LexTokenizer tokenizer(&source, &allocator, &texts);
    source.SetContext(&allocator);
    source.SetTokenTextTable(&texts);
    TokenValue token = 0;
    do tokenizer.NextToken(token);
    while (TokenKindOf(token) != kEOF);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextUnits));
}
BENCHMARK(BM_Scanner)->Unit(benchmark::kMillisecond)->Iterations(3);

// The sentence stage alone: the text is cut into tokens before the clock runs.
template <class Ender>
void RunEnder(benchmark::State& state, const std::vector<Dictionary_EX>& dictionaries) {
  const std::vector<std::u16string>& pieces = TextPieces();
  int64_t sentences = 0;
  // Where the sentences end, as a 32-bit hash of their lengths in tokens (exact in a counter):
  // a change to the stage that moves a boundary changes it.
  uint32_t boundaries = 2166136261u;
  for (auto _ : state) {
    state.PauseTiming();
    auto allocator = std::make_unique<TokenIdAllocator>();
    auto texts = std::make_unique<TokenTextTable>();
    ScriptedProducer source(WordPieces(pieces));
    LexTokenizer tokenizer(&source, allocator.get(), texts.get());
    source.SetContext(allocator.get());
    source.SetTokenTextTable(texts.get());
    std::vector<TokenValue> tokens;
    TokenValue token = 0;
    do tokens.push_back(tokenizer.NextToken(token));
    while (TokenKindOf(token) != kEOF);
    PresetProducer replay(std::move(tokens));
    replay.SetContext(allocator.get());
    Ender ender;
    ender.SetContext(allocator.get());
    ender.SetTokenTextTable(texts.get());
    ender.SetSource(&replay);
    if (!dictionaries.empty()) ender.SetDictionaries(dictionaries);
    state.ResumeTiming();
    boundaries = 2166136261u;
    uint32_t length = 0;
    do {
      ender.NextToken(token);
      ++length;
      if (TokenKindOf(token) != kEndOfSentence) continue;
      ++sentences;
      boundaries = (boundaries ^ length) * 16777619u;
      length = 0;
    } while (TokenKindOf(token) != kEOF);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kTextUnits));
  state.counters["sentences"] =
      benchmark::Counter(static_cast<double>(sentences) / static_cast<double>(state.iterations()));
  state.counters["boundaries"] = benchmark::Counter(static_cast<double>(boundaries));
}

void BM_SentenceEndFinder(benchmark::State& state) { RunEnder<EnglishSentenceEndFinder>(state, {}); }
BENCHMARK(BM_SentenceEndFinder)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SentenceEndFinderSystemDictionary(benchmark::State& state) {
  if (!std::filesystem::exists(ZR_SYSTEM_DICTIONARY)) {
    state.SkipWithError("the system dictionary was not built");
    return;
  }
  Dictionary_EX system(new DictionaryRep_EX_50Compiled(open(ZR_SYSTEM_DICTIONARY, O_RDONLY)));
  RunEnder<EnglishSentenceEndFinder>(state, {system});
}
BENCHMARK(BM_SentenceEndFinderSystemDictionary)->Unit(benchmark::kMillisecond)->Iterations(3);

// The plain ender (explicit ends only), for comparison.
void BM_SentenceEnder(benchmark::State& state) { RunEnder<EnglishSentenceEnder>(state, {}); }
BENCHMARK(BM_SentenceEnder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
