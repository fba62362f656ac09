// Tokens per second through a chain of five pass-through stages, pulled from its end.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/pipeline_stages.h"
#include "engine/stream/token_text_table.h"

namespace {

// Hands out Word tokens with a short text each, as a source stage does.
class WordSource : public Producer {
 public:
  TokenValue NextToken(TokenValue& token) override {
    token = Context()->NewTokenId(kWord);
    Texts()->SetText(token, u"word");
    return token;
  }
};

class PassThrough : public Filter {
 public:
  TokenValue NextToken(TokenValue& token) override { return GetSource()->NextToken(token); }
};

void BM_FivePassThroughStages(benchmark::State& state) {
  constexpr int64_t kTokensPerChain = 1000000;  // a chain of this many tokens, then a new chain
  int64_t tokens = 0;
  while (state.KeepRunningBatch(kTokensPerChain)) {
    state.PauseTiming();
    auto allocator = std::make_unique<TokenIdAllocator>();
    auto texts = std::make_unique<TokenTextTable>();
    WordSource source;
    PassThrough stages[5];
    source.SetContext(allocator.get());
    source.SetTokenTextTable(texts.get());
    Producer* previous = &source;
    for (PassThrough& stage : stages) {
      stage.SetContext(allocator.get());
      stage.SetTokenTextTable(texts.get());
      stage.SetSource(previous);
      previous = &stage;
    }
    state.ResumeTiming();
    for (int64_t i = 0; i < kTokensPerChain; ++i) {
      TokenValue token = 0;
      benchmark::DoNotOptimize(previous->NextToken(token));
    }
    tokens += kTokensPerChain;
    state.PauseTiming();
    texts.reset();
    allocator.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(tokens);
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FivePassThroughStages)->Unit(benchmark::kMillisecond);

// The same stages without making tokens: the cost of the stage calls alone.
void BM_FivePassThroughStagesOnly(benchmark::State& state) {
  class Counter : public Producer {
   public:
    TokenValue NextToken(TokenValue& token) override { return token = (++serial_ << 8) | kWord; }

   private:
    uint32_t serial_ = 0;
  } source;
  PassThrough stages[5];
  Producer* previous = &source;
  for (PassThrough& stage : stages) {
    stage.SetSource(previous);
    previous = &stage;
  }
  for (auto _ : state) {
    TokenValue token = 0;
    benchmark::DoNotOptimize(previous->NextToken(token));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FivePassThroughStagesOnly);

}  // namespace
