// Jobs through the fake engine's local server: a tree of inputs in every encoding and kind equals
// the checked-in tree byte for byte; an engine that dies fails its job at once and the next job
// starts a new engine; a hung engine is stopped with Terminate, its output deleted and the queue
// emptied; an engine that goes silent is given up after the call time limit. Jobs run at once:
// each keeps its own lines, they end in the order they were added, Stop ends every running one,
// and an engine that dies under several fails just those.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "batch/documents.h"
#include "batch/engine_options.h"
#include "batch/jobs.h"
#include "batch/tests/batch_test_support.h"
#include "batch/tests/fake_engine_registration.h"
#include "batch/tests/fake_engine.h"
#include "batch/translate_job.h"
#include "engine/server/tests/local_server_test_support.h"
#include "platform/kernel/message_queue.h"
#include "platform/kernel/threads.h"
#include "platform/rpc/connection.h"
#include "platform/rpc/local_server.h"

namespace {

namespace fs = std::filesystem;
using batch_testing::CountingReporter;
using batch_testing::ReadFile;
using batch_testing::RecordingOpener;
using batch_testing::TestOwner;
using batch_testing::WriteFile;

// Stop is pressed once `stop` is set and a message has woken the wait. With `window` set, each
// wake also moves the error log's lines into a window, as the program's idle work does while a
// job waits for the engine.
class StopPump : public EventPump {
 public:
  bool IsStopRequested() override {
    EventPump::IsStopRequested();
    if (log && window) {
      for (const std::string& line : log->GetMessages()) window->push_back(line);
      log->Close();
    }
    return stop.load();
  }
  void ClearStopRequest() override { stop = false; }
  std::atomic<bool> stop{false};
  ErrorLogLines* log = nullptr;
  std::vector<std::string>* window = nullptr;
};

class PipelineTest : public zr::testing::LocalServerFixture {
 protected:
  void RegisterServers() override { batch_testing::RegisterFakeEngineServer(ZR_FAKE_ENGINE); }
  void SetUp() override {
    LocalServerFixture::SetUp();
    if (HasFatalFailure()) return;
    owner_.SetSilent(true);
    // The in-process description starts each engine in the fake's own process, as the locator's would.
    owner_.SetEngineObjects(nullptr, nullptr, zr::MakeObject<fake_engine::FakeSpecification>().Get());
    app_ = std::make_unique<BatchApp>(owner_, log_, &pump_);
    queue_ = std::make_unique<JobQueue>(*app_);
    work_ = fs::path(runtime_) / "work";
    fs::create_directories(work_);
  }
  void TearDown() override {
    queue_.reset();
    app_.reset();
    owner_.ReleaseCurrentEngineObjects();
    LocalServerFixture::TearDown();
  }
  bool RunAll() { return queue_->RunAll(reporter_, &opener_); }
  // Writes each text into a file of the work folder, named as given, and queues it.
  void AddTextJobs(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [name, text] : files) {
      batch_testing::WriteFile(work_ / name, text);
      queue_->AddFileJob(FileSpec((work_ / name).string()), "");
    }
  }

  TestOwner owner_;
  ErrorLogLines log_;
  StopPump pump_;
  CountingReporter reporter_;
  RecordingOpener opener_;
  std::unique_ptr<BatchApp> app_;
  std::unique_ptr<JobQueue> queue_;
  fs::path work_;
};

// The lines of a mark file the fake engine leaves in the runtime folder (0 when there is none).
size_t MarkCount(const fs::path& mark) {
  const std::string text = fs::exists(mark) ? ReadFile(mark) : std::string();
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Every regular file below root by relative path.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadFile(entry.path());
  return files;
}

TEST_F(PipelineTest, AFixtureTreeTranslatesToTheCheckedInTree) {
  const fs::path fixture = fs::path(ZR_BATCH_FIXTURES) / "tree";
  fs::copy(fixture / "in", work_ / "in", fs::copy_options::recursive);
  batch_testing::SetKeyValue(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", "DocTypes0",
                             "-//Test//DTD Known//EN");
  batch_testing::SetKeyValue(HKEY_CURRENT_USER, "Software\\Zorvander\\SGMLCatalog", "FilePath0",
                             "/nonexistent/known.zrs");
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(work_ / "in")) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  for (const fs::path& input : inputs) {
    if (input.extension() == ".mlr") continue;
    queue_->AddFileJobTo(FileSpec(input.string()), FileSpec((work_ / "out" / input.filename()).string()), "");
  }
  // A settings file dropped on its own is a job of its own.
  queue_->AddFileJob(FileSpec((work_ / "in" / "notes.mlr").string()), "");
  EngineOptionsSnapshot before;
  SnapshotEngineOptions(*app_, before);
  ASSERT_TRUE(RunAll());
  EngineOptionsSnapshot after;
  SnapshotEngineOptions(*app_, after);
  EXPECT_EQ(after, before) << "every job gave back the options it changed";
  EXPECT_FALSE(queue_->HasWork());
  EXPECT_GT(reporter_.reports.load(), 0);

  const std::map<std::string, std::string> made = Tree(work_);
  if (getenv("ZR_BATCH_WRITE_FIXTURES")) {
    for (const auto& [name, bytes] : made) WriteFile(fixture / "expected" / name, bytes);
  }
  const std::map<std::string, std::string> expected = Tree(fixture / "expected");
  for (const auto& [name, bytes] : expected) {
    auto found = made.find(name);
    ASSERT_NE(found, made.end()) << name << " was not made";
    EXPECT_EQ(found->second, bytes) << name;
  }
  for (const auto& [name, bytes] : made) EXPECT_TRUE(expected.count(name)) << name << " is not expected";
}

TEST_F(PipelineTest, ADyingEngineFailsItsJobAtOnceAndTheNextJobStartsANewEngine) {
  owner_.GetCurrentEngine();  // started before the clock runs
  WriteFile(work_ / "dies.txt", "First line.\nThe engine #die# here.\n");
  WriteFile(work_ / "lives.txt", "After the death.\n");
  queue_->AddFileJob(FileSpec((work_ / "dies.txt").string()), "");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(RunAll());
  // The death is seen on the closed connection, not by waiting out the two-minute call limit;
  // the bound leaves room for a loaded machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  const std::string failed = ReadFile(work_ / "[J] Translation of dies.txt");
  EXPECT_NE(failed.find("==>Error during translation.  "), std::string::npos) << failed;

  queue_->AddFileJob(FileSpec((work_ / "lives.txt").string()), "");
  EXPECT_TRUE(RunAll());
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of lives.txt"), "「After the death.」\r\n")
      << "a new engine translated it";
}

// The engine stops at its limit while the program's idle work empties the error log into its
// window: the job fails (the engine's Done said so), its output ends with its own error block and
// the source stays, although deleting it was asked for. Before, the block was written from the
// emptied log (so there was none), Done(false) counted as a finished translation and the source
// went to the trash.
TEST_F(PipelineTest, AnEngineStoppedAtItsLimitFailsTheJobWithItsErrorBlockAndKeepsTheSource) {
  setenv("XDG_DATA_HOME", (fs::path(runtime_) / "home/.local/share").c_str(), 1);
  app_->Prefs().SetBoolValue("DeleteSourceFileAfterDeferredTranslation", true);
  std::vector<std::string> window;
  pump_.log = &log_;
  pump_.window = &window;
  WriteFile(work_ / "long.txt", "First.\nThe engine stops #limit# here.\nNever reached.\n");
  queue_->AddFileJob(FileSpec((work_ / "long.txt").string()), "");
  EXPECT_TRUE(RunAll());
  pump_.log = nullptr;
  unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(fs::exists(work_ / "long.txt")) << "the source of a failed job stays";
  EXPECT_EQ(queue_->FailedCount(), 1);
  const std::string out = ReadFile(work_ / "[J] Translation of long.txt");
  EXPECT_EQ(out.rfind("「First.」\r\n\r\n****************************************\r\n", 0), 0u) << out;
  for (const char* line : {"==>Internal Translation Engine error - [the text is too long for one translation].\r\n",
                           "==>The translation ended before the end of the text: the output is incomplete.\r\n",
                           "==>Error during translation.  \r\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in " << out;
  EXPECT_EQ(out.find("Never"), std::string::npos);
}

// An engine that goes silent (its process alive, calling back no more) held the job's wait for
// ever; after the call time limit the job fails, the engine is given up, and the next job starts
// a new one.
TEST_F(PipelineTest, ASilentEngineFailsItsJobAfterTheCallLimitAndTheNextJobStartsANewEngine) {
  owner_.GetCurrentEngine();  // started before the limit is shortened
  const DWORD limit = zr::rpc::CallTimeLimit();
  zr::SetCallTimeout(3000);
  WriteFile(work_ / "silent.txt", "First.\nThe engine #hang# here.\n");
  WriteFile(work_ / "after.txt", "After the silence.\n");
  queue_->AddFileJob(FileSpec((work_ / "silent.txt").string()), "");
  queue_->AddFileJob(FileSpec((work_ / "after.txt").string()), "");
  EXPECT_TRUE(RunAll());
  zr::SetCallTimeout(limit);
  EXPECT_EQ(queue_->FailedCount(), 1);
  const std::string failed = ReadFile(work_ / "[J] Translation of silent.txt");
  EXPECT_NE(failed.find("==>Error during translation.  "), std::string::npos) << failed;
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of after.txt"), "「After the silence.」\r\n")
      << "a new engine translated it";
}

TEST_F(PipelineTest, StopEndsAHungEngineDeletesTheOutputAndEmptiesTheQueue) {
  WriteFile(work_ / "hangs.txt", "One.\nThe engine #hang# here.\n");
  WriteFile(work_ / "next.txt", "Never run.\n");
  queue_->AddFileJob(FileSpec((work_ / "hangs.txt").string()), "");
  queue_->AddFileJob(FileSpec((work_ / "next.txt").string()), "");
  const DWORD thread = GetCurrentThreadId();
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists before the press is posted
  std::thread user([&] {
    // The user presses Stop while the engine hangs: the press is a message to the waiting thread.
    EXPECT_TRUE(zr::testing::Within(20, [&] { return fs::exists(fs::path(runtime_) / "fake-engine-hangs"); }));
    pump_.stop = true;
    PostThreadMessageW(thread, WM_USER, 0, 0);
  });
  EXPECT_FALSE(RunAll());
  user.join();
  EXPECT_EQ(queue_->Count(), 0);
  EXPECT_FALSE(fs::exists(work_ / "[J] Translation of hangs.txt"));
  EXPECT_FALSE(fs::exists(work_ / "[J] Translation of next.txt"));
  EXPECT_TRUE(zr::testing::Within(5, [&] { return fs::exists(fs::path(runtime_) / "fake-engine-terminated"); }));
}

TEST_F(PipelineTest, TranslateTextGetsUTF8BackAndAFailureAppendsTheErrorBlock) {
  std::string result;
  const std::string text = "Caf\xC3\xA9 open.\n";
  queue_->AddMemoryBufferJobForResult(text.data(), text.size(), &result);
  EXPECT_TRUE(RunAll());
  EXPECT_EQ(result, "「Caf\xC3\xA9 open.」\r\n");
  EXPECT_TRUE(opener_.opened.empty());

  std::string failed;
  const std::string dying = "x #die#\n";
  queue_->AddMemoryBufferJobForResult(dying.data(), dying.size(), &failed);
  EXPECT_TRUE(RunAll());
  EXPECT_NE(failed.find("****************************************\r\n==>Error during translation.  "),
            std::string::npos)
      << failed;
}

TEST_F(PipelineTest, DroppedTextIsWrittenToTheRuntimeFolderAndOpened) {
  const std::string text = "Dropped.\n";
  queue_->AddMemoryBufferJob(text.data(), text.size(), "");
  EXPECT_TRUE(RunAll());
  ASSERT_EQ(opener_.opened.size(), 1u);
  EXPECT_EQ(opener_.opened[0], RuntimeFolderForDrops() + "DropTxt.txt");
  EXPECT_EQ(ReadFile(opener_.opened[0]), "「Dropped.」\r\n");
}

TEST_F(PipelineTest, TheSourceGoesToTheTrashOnlyAfterACleanTranslation) {
  setenv("XDG_DATA_HOME", (fs::path(runtime_) / "home/.local/share").c_str(), 1);
  app_->Prefs().SetBoolValue("DeleteSourceFileAfterDeferredTranslation", true);
  WriteFile(work_ / "clean.txt", "Clean.\n");
  WriteFile(work_ / "logged.txt", "An #error# logged.\n");
  queue_->AddFileJob(FileSpec((work_ / "clean.txt").string()), "");
  queue_->AddFileJob(FileSpec((work_ / "logged.txt").string()), "");
  EXPECT_TRUE(RunAll());
  unsetenv("XDG_DATA_HOME");
  EXPECT_TRUE(fs::exists(work_ / "[J] Translation of clean.txt"));
  EXPECT_TRUE(fs::exists(work_ / "logged.txt")) << "an engine error keeps the source";
  if (fs::exists(work_ / "clean.txt")) {
    // A trash the desktop cannot reach from here: the source stays and a line says why.
    bool noted = false;
    for (const std::string& line : log_.GetMessages()) noted = noted || line.find("trash") != std::string::npos;
    EXPECT_TRUE(noted);
  }
}

// The first job reads the engine's options and runs alone; the text jobs after it run at once.
// "held" waits in the engine until "signals" has run, so it ends after it, and "held" fails at its
// limit while "signals" logs an error (the fake's error code reads "Cannot find the dictionary"): each output holds its
// own job's error block only, the run log and the job-ended handler take the jobs in the order they were added, and
// only the cleanly translated sources go to the trash.
TEST_F(PipelineTest, JobsRunAtOnceKeepTheirOwnLinesAndEndInTheirOrder) {
  setenv("XDG_DATA_HOME", (fs::path(runtime_) / "home/.local/share").c_str(), 1);
  app_->Prefs().SetBoolValue("DeleteSourceFileAfterDeferredTranslation", true);
  queue_->SetParallelJobs(4);
  std::vector<std::string> ended;
  queue_->SetJobEndedHandler([&](const JobContext& context, std::exception_ptr) {
    ended.push_back(fs::path(context.inputSpec.Path()).filename().string());
  });
  AddTextJobs({{"first.txt", "First.\n"},
               {"held.txt", "Held #await# here.\nThen #limit# reached.\n"},
               {"signals.txt", "It #signal# now.\nAn #error# too.\n"},
               {"last.txt", "Last.\n"}});
  EXPECT_TRUE(RunAll());
  unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(ended, (std::vector<std::string>{"first.txt", "held.txt", "signals.txt", "last.txt"}));
  EXPECT_EQ(queue_->FailedCount(), 1);
  const std::string held = ReadFile(work_ / "[J] Translation of held.txt");
  EXPECT_EQ(held.rfind("「Held #await# here.」\r\n\r\n****", 0), 0u) << held;
  EXPECT_NE(held.find("==>The translation ended before the end of the text"), std::string::npos) << held;
  EXPECT_EQ(held.find("Cannot find the dictionary"), std::string::npos) << "the other job's line: " << held;
  const std::string signals = ReadFile(work_ / "[J] Translation of signals.txt");
  EXPECT_EQ(signals.rfind("「It #signal# now.」\r\n「An #error# too.」\r\n\r\n****", 0), 0u) << signals;
  EXPECT_NE(signals.find("==>Cannot find the dictionary"), std::string::npos) << signals;
  EXPECT_EQ(signals.find("ended before"), std::string::npos) << "the other job's line: " << signals;
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of last.txt"), "「Last.」\r\n");

  // The run log: the held job's block first, although the other job's engine report came first.
  const std::vector<std::string>& log = app_->RunLog();
  const auto line = [&](const char* text) {
    return std::find_if(log.begin(), log.end(),
                        [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  ASSERT_NE(line("ended before"), log.end());
  ASSERT_NE(line("Cannot find the dictionary"), log.end());
  EXPECT_LT(line("ended before"), line("Cannot find the dictionary"));
  EXPECT_TRUE(fs::exists(work_ / "held.txt")) << "a failed job keeps its source";
  EXPECT_TRUE(fs::exists(work_ / "signals.txt")) << "an engine error keeps the source";
}

// Stop while two jobs hang in the engine at once: both are told to end, their outputs go, and the
// job not yet started never runs.
TEST_F(PipelineTest, StopEndsEveryRunningJobAndEmptiesTheQueue) {
  queue_->SetParallelJobs(4);
  const fs::path hangs = fs::path(runtime_) / "fake-engine-hangs";
  const fs::path terminated = fs::path(runtime_) / "fake-engine-terminated";
  WriteFile(work_ / "first.txt", "First.\n");
  WriteFile(work_ / "one.txt", "One #hang# here.\n");
  WriteFile(work_ / "two.txt", "Two #hang# here.\n");
  for (const char* name : {"first.txt", "one.txt", "two.txt"})
    queue_->AddFileJob(FileSpec((work_ / name).string()), "");
  // Only two hang: the third waits for one of them (at most two at once).
  queue_->SetParallelJobs(2);
  WriteFile(work_ / "never.txt", "Never run.\n");
  queue_->AddFileJob(FileSpec((work_ / "never.txt").string()), "");
  const DWORD thread = GetCurrentThreadId();
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
  std::thread user([&] {
    EXPECT_TRUE(zr::testing::Within(20, [&] { return MarkCount(hangs) == 2; }));
    pump_.stop = true;
    PostThreadMessageW(thread, WM_USER, 0, 0);
  });
  EXPECT_FALSE(RunAll());
  user.join();
  EXPECT_EQ(queue_->Count(), 0);
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of first.txt"), "「First.」\r\n");
  for (const char* name : {"one.txt", "two.txt", "never.txt"})
    EXPECT_FALSE(fs::exists(work_ / (std::string("[J] Translation of ") + name))) << name;
  EXPECT_TRUE(zr::testing::Within(5, [&] { return MarkCount(terminated) == 2; })) << "both were told to end";
}

// The engine's process ends while two jobs run on it: both fail with their error blocks, and the
// job after them starts a new engine.
TEST_F(PipelineTest, AnEngineDyingUnderTwoJobsFailsBothAndTheNextJobStartsANewEngine) {
  queue_->SetParallelJobs(2);
  AddTextJobs({{"first.txt", "First.\n"},
               {"held.txt", "Held #await# here.\n"},
               {"dies.txt", "The engine #die# here.\n"},
               {"after.txt", "After the death.\n"}});
  EXPECT_TRUE(RunAll());
  EXPECT_EQ(queue_->FailedCount(), 2);
  for (const char* name : {"held.txt", "dies.txt"}) {
    const std::string failed = ReadFile(work_ / (std::string("[J] Translation of ") + name));
    EXPECT_NE(failed.find("==>Error during translation.  "), std::string::npos) << name << ": " << failed;
  }
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of after.txt"), "「After the death.」\r\n")
      << "a new engine translated it";
}

}  // namespace
