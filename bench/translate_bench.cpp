// Translation through the engine program from another process: throughput of 10 MB of English
// through Translate and of 4 MB through a background translation calling back into this process
// for every sentence, of the development sample in sentences, and the latency of one short
// sentence with the engine running. The text is
// ASCII: one character counts as one byte of English.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/com/com_values.h"
#include "engine/server/memory_source_sink.h"
#include "engine/server/tests/translation_test_support.h"
#include "engine/server/translation_engine.h"
#include "idl/engine.idl.h"
#include "platform/com/activation.h"
#include "platform/kernel/code_pages.h"
#include "bench/private_local_servers.h"

namespace {

// A private registry with the engine registered, a private runtime folder, and one engine in a
// running verbatrix, for the whole program.
class RunningEngine {
 public:
  RunningEngine() {
    CoCreateInstance(CLSID_TranslationEngine, nullptr, CLSCTX_LOCAL_SERVER, IID_ITranslationEngine3,
                     reinterpret_cast<void**>(engine_.GetAddressOf()));
  }
  ITranslationEngine3* Engine() { return engine_.Get(); }

 private:
  PrivateLocalServers servers_{ZR_VERBATRIX};
  zr::ComPtr<ITranslationEngine3> engine_;
};

RunningEngine& Shared() {
  static RunningEngine engine;
  return engine;
}

// About `bytes` of English prose in paragraphs.
std::u16string English(size_t bytes) {
  const std::u16string paragraph =
      u"The committee met on Tuesday to discuss the new budget. Several members asked whether the "
      u"plan could be finished by March, and the chairman said that it could. After a long debate, "
      u"they agreed to publish the report next week.\n";
  std::u16string text;
  while (text.size() < bytes) text += paragraph;
  return text;
}

// Hands out the text in pieces of 64 K characters.
class PieceSource : public zr::ComObject<zr::DualImpl<ITranslationSource>> {
 public:
  explicit PieceSource(const std::u16string& text) : text_(text) {}
  HRESULT ReadCharacters(BSTR* data) override {
    const size_t n = std::min<size_t>(65536, text_.size() - at_);
    *data = SysAllocStringLen(text_.data() + at_, static_cast<UINT>(n));
    at_ += n;
    return S_OK;
  }

 private:
  const std::u16string& text_;
  size_t at_ = 0;
};

void BM_TranslateWholeText(benchmark::State& state) {
  ITranslationEngine3* engine = Shared().Engine();
  if (!engine) return state.SkipWithError("the engine cannot be started");
  const std::u16string text = English(static_cast<size_t>(state.range(0)));
  zr::Bstr source{std::u16string_view(text)};
  for (auto _ : state) {
    zr::Bstr result;
    if (FAILED(engine->Translate(source.Get(), result.ReleaseAndGetAddressOf())) || result.Text().empty())
      return state.SkipWithError("Translate failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TranslateWholeText)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackgroundTranslationWithCallbacks(benchmark::State& state) {
  ITranslationEngine3* engine = Shared().Engine();
  if (!engine) return state.SkipWithError("the engine cannot be started");
  const std::u16string text = English(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    auto source = zr::MakeObject<PieceSource>(text);
    auto sink = zr::MakeObject<MemoryTranslationSink>();
    auto progress = zr::MakeObject<zr::testing::CompletionProgress>();
    zr::ComPtr<IDispatch> translation;
    if (FAILED(
            engine->StartTranslation(source.Get(), sink.Get(), progress.Get(), nullptr, translation.GetAddressOf())) ||
        !progress->WaitDone(600) || sink->Text().empty())
      return state.SkipWithError("the background translation failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BackgroundTranslationWithCallbacks)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The English of the development sample, one sentence a line, and the count of its sentences (0
// without the sample); ZR_EVAL_DIR in the environment names another folder than the one beside
// the checkout.
std::string DevSampleEnglish(int64_t* sentences) {
  const char* folder = std::getenv("ZR_EVAL_DIR");
  std::ifstream file(std::string(folder ? folder : ZR_EVAL_DIR) + "/dev.tsv");
  std::string english;
  *sentences = 0;
  for (std::string line; std::getline(file, line); ++*sentences) english += line.substr(0, line.find('\t')) + "\n";
  return english;
}

// The development sample in one Translate call, counted in sentences.
void BM_TranslateDevSample(benchmark::State& state) {
  ITranslationEngine3* engine = Shared().Engine();
  if (!engine) return state.SkipWithError("the engine cannot be started");
  int64_t sentences = 0;
  const std::string english = DevSampleEnglish(&sentences);
  if (sentences == 0) return state.SkipWithError("no dev.tsv (set ZR_EVAL_DIR)");
  zr::Bstr source{zr::Utf8ToUtf16(english)};
  for (auto _ : state) {
    zr::Bstr result;
    if (FAILED(engine->Translate(source.Get(), result.ReleaseAndGetAddressOf())) || result.Text().empty())
      return state.SkipWithError("Translate failed");
  }
  state.SetItemsProcessed(state.iterations() * sentences);
}
BENCHMARK(BM_TranslateDevSample)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The development sample ten times over, translated by an engine object in this process on this
// one thread, in CPU time: the engine's sentences per CPU second, which bench/translation-speed
// sets against Apertium's on the same text.
void BM_TranslateDevSampleTenTimesInProcess(benchmark::State& state) {
  Shared();
  auto engine = zr::MakeObject<TranslationEngine>();
  int64_t sentences = 0;
  std::string english = DevSampleEnglish(&sentences);
  if (sentences == 0) return state.SkipWithError("no dev.tsv (set ZR_EVAL_DIR)");
  std::string tenTimes;
  for (int i = 0; i < 10; ++i) tenTimes += english;
  zr::Bstr source{zr::Utf8ToUtf16(tenTimes)};
  // The engine translates on a thread of its own: the process's CPU time counts it.
  double cpuSeconds = 0;
  for (auto _ : state) {
    const double before = ProcessCpuSeconds();
    zr::Bstr result;
    if (FAILED(static_cast<ITranslationEngine3*>(engine.Get())
                   ->Translate(source.Get(), result.ReleaseAndGetAddressOf())) ||
        result.Text().empty())
      return state.SkipWithError("Translate failed");
    cpuSeconds += ProcessCpuSeconds() - before;
  }
  state.SetItemsProcessed(state.iterations() * sentences * 10);
  state.counters["process_cpu_s"] = cpuSeconds;
}
BENCHMARK(BM_TranslateDevSampleTenTimesInProcess)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TranslateOneShortSentence(benchmark::State& state) {
  ITranslationEngine3* engine = Shared().Engine();
  if (!engine) return state.SkipWithError("the engine cannot be started");
  zr::Bstr source{std::u16string_view(u"The cat sat on the mat.")};
  for (auto _ : state) {
    zr::Bstr result;
    if (FAILED(engine->Translate(source.Get(), result.ReleaseAndGetAddressOf())))
      return state.SkipWithError("Translate failed");
  }
}
BENCHMARK(BM_TranslateOneShortSentence)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same with the engine object in this process: the engine's own share of the latency.
void BM_TranslateOneShortSentenceInProcess(benchmark::State& state) {
  Shared();
  auto engine = zr::MakeObject<TranslationEngine>();
  zr::Bstr source{std::u16string_view(u"The cat sat on the mat.")};
  for (auto _ : state) {
    zr::Bstr result;
    if (FAILED(
            static_cast<ITranslationEngine3*>(engine.Get())->Translate(source.Get(), result.ReleaseAndGetAddressOf())))
      return state.SkipWithError("Translate failed");
  }
}
BENCHMARK(BM_TranslateOneShortSentenceInProcess)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
