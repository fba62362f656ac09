// Batch translator figures: jobs of 1 KiB text files through the fake engine's local server (in
// a private registry and runtime folder) and the round trip they are made of, a 1 MiB job through
// the engine program, and a workspace file of 10,000 sentences.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "batch/documents.h"
#include "batch/jobs.h"
#include "batch/tests/fake_engine.h"
#include "batch/tests/test_owner.h"
#include "platform/registry/temporary_registry.h"
#include "batch/workspace.h"
#include "client/engine_refs.h"
#include "platform/com/compound_file.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"

namespace {

namespace fs = std::filesystem;

// Times whole jobs, a single preference read and the writing of a workspace, each in a temporary
// folder of its own. The benchmarks that use an engine set the environment first, then make a
// private registry, register the engine, start COM and the local servers, and only then enter the
// timed loop. They end in reverse, letting go of engine objects before the servers and COM are
// shut down. The queue needs a reporter, so NoReporter answers true to every report and shows
// nothing.
class NoReporter : public ProgressReporter {
 public:
  bool Report(JobQueue&) override { return true; }
};

// A null name sets the key's default value. The size includes the terminating NUL, as REG_SZ data
// should. Call it while a TemporaryRegistry exists, since it writes under HKEY_CLASSES_ROOT.
void SetDefault(const std::string& path, const char* name, const std::string& value) {
  HKEY key = nullptr;
  RegCreateKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

// 1 KiB files translated one job after the other by the fake engine in its own process; with
// argument 0 its preferences keep no change count, so every job reads and gives back each option.
void BM_FakeEngineJobs(benchmark::State& state) {
  // mkdtemp writes the folder's real name over the X characters, so this must be a writable array
  // and not a pointer to a literal.
  char pattern[] = "/tmp/zr-batch-bench-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  // The environment passes to the engine's process when that is started, so this must come first.
  // The variable is also removed again, because an earlier run with argument 0 in this process
  // would have left it set.
  if (state.range(0) == 0)
    setenv("ZR_FAKE_ENGINE_NO_CHANGE_COUNT", "1", 1);
  else
    unsetenv("ZR_FAKE_ENGINE_NO_CHANGE_COUNT");
  {
    // The enclosing block destroys the registry, the queue and the owner before remove_all deletes
    // the folder.
    zr::TemporaryRegistry registry;
    SetDefault("CLSID\\{5B1D0C52-3A0E-4C52-9E55-6A4F1B7C2D01}\\LocalServer32", nullptr, ZR_FAKE_ENGINE);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    zr::InitializeLocalServers();
    batch_testing::TestOwner owner;
    owner.SetEngineObjects(nullptr, nullptr, zr::MakeObject<fake_engine::FakeSpecification>().Get());
    ErrorLogLines log;
    BatchApp app(owner, log);
    JobQueue queue(app);
    NoReporter reporter;
    std::string line = "The quick brown fox jumps over the lazy dog again.\n";
    std::string text;
    while (text.size() + line.size() <= 1024) text += line;
    // The line has 51 bytes, so 20 of them make 1020 and four x characters fill the text to
    // exactly 1024.
    text.resize(1024, 'x');
    const fs::path input = root / "in.txt";
    // The temporary stream is closed at the end of the statement, so the file is complete before a
    // job reads it.
    std::ofstream(input, std::ios::binary) << text;
    // Asks for the engine before the loop, to keep its start out of the measured time.
    owner.GetCurrentEngine();
    // Numbers the outputs 0.txt, 1.txt and so on, so that no job meets the file of an earlier one,
    // and serves as the total for the rate.
    int jobs = 0;
    for (auto _ : state) {
      queue.AddFileJobTo(FileSpec(input.string()),
                         FileSpec((root / "out" / (std::to_string(jobs++) + ".txt")).string()), "");
      queue.RunAll(reporter, nullptr);
    }
    // kIsRate divides the count by the measured time, which is wall-clock time because of
    // UseRealTime below.
    state.counters["jobs_per_second"] = benchmark::Counter(static_cast<double>(jobs), benchmark::Counter::kIsRate);
    owner.ReleaseCurrentEngineObjects();
    zr::ShutdownLocalServers();
    CoUninitialize();
  }
  fs::remove_all(root);
}
// Wall-clock time is needed as the engine works in another process, whose CPU time would not be
// counted here.
BENCHMARK(BM_FakeEngineJobs)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// One preference read from the fake engine's process: the round trip that a job pays about 14
// times (two change counts, the engine run and its callbacks), some 47 without a change count.
void BM_FakeEnginePreferenceRead(benchmark::State& state) {
  char pattern[] = "/tmp/zr-batch-bench-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  {
    zr::TemporaryRegistry registry;
    SetDefault("CLSID\\{5B1D0C52-3A0E-4C52-9E55-6A4F1B7C2D01}\\LocalServer32", nullptr, ZR_FAKE_ENGINE);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    zr::InitializeLocalServers();
    batch_testing::TestOwner owner;
    owner.SetEngineObjects(nullptr, nullptr, zr::MakeObject<fake_engine::FakeSpecification>().Get());
    // Fetched once outside the loop, so that an iteration measures the preference read alone.
    zr::ComPtr<IDispatch> preferences = owner.GetCurrentEnginePreferences();
    TranslationPreferencesRef prefs(preferences.Get());
    for (auto _ : state) benchmark::DoNotOptimize(prefs.GetPreference(u"TranslationSpeed"));
    // Left to its destructor, this reference would be released at the end of the block, after
    // CoUninitialize.
    preferences = nullptr;
    owner.ReleaseCurrentEngineObjects();
    zr::ShutdownLocalServers();
    CoUninitialize();
  }
  fs::remove_all(root);
}
BENCHMARK(BM_FakeEnginePreferenceRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

#ifdef ZR_VERBATRIX
// One job of English text (state.range(0) KiB) through the engine program itself.
void BM_RealEngineJob(benchmark::State& state) {
  char pattern[] = "/tmp/zr-batch-bench-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  // Keeps what a child process looks up under the home directory inside the temporary folder,
  // which is removed at the end.
  setenv("HOME", (root / "home").c_str(), 1);
  {
    zr::TemporaryRegistry registry;
    // The engine program registers itself, so this must run while the temporary registry exists
    // and before the engine is asked for.
    if (std::system((std::string(ZR_VERBATRIX) + " -RegServer").c_str()) != 0) {
      state.SkipWithError("the engine did not register");
      return;
    }
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    zr::InitializeLocalServers();
    batch_testing::TestOwner owner;
    owner.SetSilent(true);
    ErrorLogLines log;
    BatchApp app(owner, log);
    JobQueue queue(app);
    NoReporter reporter;
    const std::string sentences[] = {"I ate an apple.\n", "The weather was fine, so we walked to the station.\n",
                                     "She has been reading the report since this morning.\n"};
    std::string text;
    // Cycles through the three sentences until the size is reached, so the text may run over by
    // part of a sentence; the byte count below therefore uses text.size().
    for (size_t i = 0; text.size() < static_cast<size_t>(state.range(0)) * 1024; ++i) text += sentences[i % 3];
    const fs::path input = root / "english.txt";
    std::ofstream(input, std::ios::binary) << text;
    owner.GetCurrentEngine();
    int jobs = 0;
    for (auto _ : state) {
      queue.AddFileJobTo(FileSpec(input.string()),
                         FileSpec((root / "out" / (std::to_string(jobs++) + ".txt")).string()), "");
      queue.RunAll(reporter, nullptr);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    owner.ReleaseCurrentEngineObjects();
    zr::ShutdownLocalServers();
    CoUninitialize();
  }
  fs::remove_all(root);
}
// 1024 KiB make the 1 MiB job, and Iterations(1) stops the library from repeating so long a job to
// steady its figure.
BENCHMARK(BM_RealEngineJob)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
#endif

// The text, boundary, word-item and dictionary streams of a workspace of 10,000 sentences in a
// compound file, committed.
void BM_WorkspaceOf10000Sentences(benchmark::State& state) {
  std::vector<TranslatedSentence> sentences(10000);
  for (size_t i = 0; i < sentences.size(); ++i) {
    sentences[i].source = u"The quick brown fox jumps over the lazy dog.\r\n";
    sentences[i].translation = u"素早い茶色の狐がのろまな犬を飛び越える。\r\n";
    SharedWordEntry item;
    item.SetDictID(1);
    item.SetDictWordLen(3);
    // The spans count UTF-16 units: 4 and 5 cover "quick" in the source, and 0 and 3 cover the
    // first three characters of the translation.
    item.sourceWords = {{4, 5}};
    item.targetWords = {{0, 3}};
    // The same item twice gives 20,000 word items for the 10,000 sentences.
    sentences[i].entries = {item, item};
  }
  char pattern[] = "/tmp/zr-wsp-bench-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const std::u16string path = zr::Utf8ToUtf16((root / "bench.wsp").string());
  for (auto _ : state) {
    zr::ComPtr<IStorage> storage;
    // STGM_CREATE replaces the file of the previous iteration, so one path serves the whole run.
    StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_TRANSACTED | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                     storage.GetAddressOf());
    // Each returned stream is a temporary that is released at the end of its write statement, so
    // none is still open at the commit.
    auto stream = [&](const char16_t* name) {
      zr::ComPtr<IStream> s;
      storage->CreateStream(name, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, s.GetAddressOf());
      return s;
    };
    WriteSentenceTexts(stream(u"SrcText").Get(), sentences, true);
    WriteSentenceTexts(stream(u"TrgText").Get(), sentences, false);
    WriteSentenceBoundaries(stream(u"SentenceBoundaries").Get(), sentences);
    WriteDictionarySourceInfo(stream(u"DictionarySourceInfo").Get(), sentences);
    WriteDictionaryNames(stream(u"DictionaryNames").Get(), {u"builtin://Fake.dic"});
    // The commit is inside the loop because a transacted storage puts its changes into the file
    // only then.
    storage->Commit(STGC_DEFAULT);
  }
  fs::remove_all(root);
}
BENCHMARK(BM_WorkspaceOf10000Sentences)->Unit(benchmark::kMillisecond);

}  // namespace
