// English scanner, quote closer and sentence ender over 10 MB of English text.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/markup/token_id_allocator.h"
#include "engine/server/tests/stream_test_support.h"
#include "engine/server/token_text_table.h"
#include "engine/text/english_sentence_ender.h"
#include "engine/text/lex_tokenizer.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr size_t kTextUnits = 10 * 1000 * 1000;
constexpr size_t kPieceUnits = 4096;  // the source hands the text over in pieces of this size

// 10 MB of English: the development sample's sentences in paragraphs, repeated.
const std::vector<std::u16string>& TextPieces() {
  static const std::vector<std::u16string> pieces = [] {
    std::u16string sample;
    std::ifstream file(std::string(ZR_EVAL_DIR) + "/dev.tsv");
    std::string line;
    int sentences = 0;
    while (std::getline(file, line)) {
      sample += zr::Utf8ToUtf16(line.substr(0, line.find('\t')));
      sample += ++sentences % 8 == 0 ? u"\n\n" : u" ";
    }
    if (sample.empty())
      sample = u"He said, \"It's 5 p.m. in the U.S.\" She paid $3.50 (see p. 12) and left.\n\n";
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

}  // namespace
