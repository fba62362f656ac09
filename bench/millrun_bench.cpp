// Batch translator program figures: a folder of 10,000 files made into jobs, 1,000 files named on
// a command line made into jobs, and a 10 MiB page downloaded from a loopback server.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/tests/fake_engine.h"
#include "batch/tests/test_owner.h"
#include "millrun/millrun_core.h"
#include "platform/net/tests/loopback_http_server.h"
#include "platform/net/url_fetcher.h"
#include "platform/com/activation.h"
#include "platform/registry/temporary_registry.h"

namespace {

namespace fs = std::filesystem;

// The two queueing benchmarks drive a MillrunCore whose owner holds fake engine objects and whose
// window ignores updates and never reports a stop, so neither display work nor a real engine
// enters the figures. Their input files are written before the loop, and the queue is checked and
// emptied with the clock paused. The download benchmark stands apart: it fetches one fixed body
// from a local server and checks the length received.
class QuietWindow : public MillrunWindow {
 public:
  void UpdateControls() override {}
  void SetStatus(const std::string&) override {}
  void SetProgressRange(int, int) override {}
  void SetProgressPos(int) override {}
  bool IsStopRequested() override { return false; }
  bool StopRequested() const override { return false; }
  void ClearStopRequest() override {}
  void PostQuit() override {}
  void ReportFailure(std::exception_ptr) override {}
  void KickIdle() override {}
};

// 10,000 files in one folder queued with their mirrored output paths (the output folder made).
void BM_QueueFolderOf10000Files(benchmark::State& state) {
  zr::TemporaryRegistry registry;
  const fs::path root = fs::temp_directory_path() / "millrun-bench-folder";
  // Clears what an interrupted earlier run may have left, since stray files in the folder would
  // upset the count checked below. A missing folder is no error here.
  fs::remove_all(root);
  const fs::path folder = root / "docs";
  fs::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so the 10,000 files are
  // never open together.
  for (int i = 0; i < 10000; ++i) std::ofstream(folder / ("file" + std::to_string(i) + ".txt")) << "x\n";
  // The inner block makes the owner, the core and the fake objects go out of scope before
  // CoUninitialize is called.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    batch_testing::TestOwner owner;
    auto engine = zr::MakeObject<fake_engine::FakeEngine>();
    auto preferences = zr::MakeObject<fake_engine::FakePreferences>();
    auto spec = zr::MakeObject<fake_engine::FakeSpecification>();
    owner.SetEngineObjects(static_cast<ITranslationEngine3*>(engine.Get()),
                           static_cast<ITranslationPreferences2*>(preferences.Get()), spec.Get());
    ErrorLogLines log;
    MillrunCore core(owner, log);
    QuietWindow window;
    core.SetWindow(&window);
    for (auto _ : state) {
      core.AddPath(folder.string(), "");
      // Only AddPath is timed; the check and the clean-up are not.
      state.PauseTiming();
      if (core.Queue().Count() != 10000) state.SkipWithError("not every file was queued");
      core.Queue().Clear();
      // The output folder is made beside "docs" while queueing. Removing it makes each pass create
      // it again, so later passes do the same work as the first.
      fs::remove_all(root / "[J] Translation of docs");
      state.ResumeTiming();
    }
    owner.ReleaseCurrentEngineObjects();
  }
  CoUninitialize();
  fs::remove_all(root);
}
BENCHMARK(BM_QueueFolderOf10000Files)->Unit(benchmark::kMillisecond);

// 1,000 files named one by one, as a shell gives "millrun *.txt" its files.
void BM_QueueCommandLineOf1000Files(benchmark::State& state) {
  zr::TemporaryRegistry registry;
  const fs::path root = fs::temp_directory_path() / "millrun-bench-files";
  fs::remove_all(root);
  fs::create_directories(root);
  std::vector<std::string> paths;
  for (int i = 0; i < 1000; ++i) {
    paths.push_back((root / ("file" + std::to_string(i) + ".txt")).string());
    std::ofstream(paths.back()) << "x\n";
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  {
    batch_testing::TestOwner owner;
    // These pointers are temporaries, gone at the end of the statement; unlike in the folder
    // benchmark, no local variable keeps the objects alive, so the owner's own references must.
    owner.SetEngineObjects(static_cast<ITranslationEngine3*>(zr::MakeObject<fake_engine::FakeEngine>().Get()),
                           static_cast<ITranslationPreferences2*>(zr::MakeObject<fake_engine::FakePreferences>().Get()),
                           zr::MakeObject<fake_engine::FakeSpecification>().Get());
    ErrorLogLines log;
    MillrunCore core(owner, log);
    QuietWindow window;
    core.SetWindow(&window);
    for (auto _ : state) {
      // The list holds file paths only, with no program name in front, and goes over in a single
      // call.
      core.ParseCommandLine(paths);
      state.PauseTiming();
      if (core.Queue().Count() != 1000) state.SkipWithError("not every file was queued");
      // Emptied after each pass, so that the next count starts from zero and not from the 1,000
      // entries already there.
      core.Queue().Clear();
      state.ResumeTiming();
    }
    owner.ReleaseCurrentEngineObjects();
  }
  CoUninitialize();
  fs::remove_all(root);
}
BENCHMARK(BM_QueueCommandLineOf1000Files)->Unit(benchmark::kMillisecond);

// A 10 MiB HTML page over loopback HTTP, every byte kept.
void BM_Download10MiBPage(benchmark::State& state) {
  LoopbackHttpServer server;
  // 10,485,759 bytes, one short of 10 MiB.
  const std::string body(10 * 1024 * 1024 - 1, 'a');
  server.Set("/page", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", body});
  zr::net::UrlFetcher fetcher;
  for (auto _ : state) {
    zr::net::FetchResult result = fetcher.Fetch(server.Url("/page"));
    // A short body counts as a failure too, so a truncated download cannot pass for a fast one.
    if (!result.ok || result.body.size() != body.size()) state.SkipWithError("the download failed");
    benchmark::DoNotOptimize(result.body.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_Download10MiBPage)->Unit(benchmark::kMillisecond);

}  // namespace
