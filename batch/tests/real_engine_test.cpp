// Jobs through the real engine program in a private registry: a text file comes back as Japanese
// in UTF-8, a settings file gets its escaped header, and an HTML page that declared another
// character set shows its Japanese in a browser. Jobs run at once translate as they do one at a
// time, and an engine killed under running jobs fails only jobs it was translating.
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "batch/jobs.h"
#include "batch/tests/batch_test_support.h"
#include "batch/translate_job.h"
#include "engine/server/tests/verbatrix_server_fixture.h"

namespace {

namespace fs = std::filesystem;
using batch_testing::CountingReporter;
using batch_testing::ReadFile;
using batch_testing::TestOwner;
using batch_testing::WriteFile;

class QuietReporter : public ProgressReporter {
 public:
  bool Report(JobQueue&) override { return true; }
};

class RealEngineTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    owner_.SetSilent(true);
    app_ = std::make_unique<BatchApp>(owner_, log_);
    queue_ = std::make_unique<JobQueue>(*app_);
    work_ = fs::path(runtime_) / "work";
  }
  void TearDown() override {
    queue_.reset();
    app_.reset();
    owner_.ReleaseCurrentEngineObjects();
    VerbatrixServerTest::TearDown();
  }
  TestOwner owner_;
  ErrorLogLines log_;
  std::unique_ptr<BatchApp> app_;
  std::unique_ptr<JobQueue> queue_;
  fs::path work_;
};

TEST_F(RealEngineTest, TextSettingsAndHTMLFilesComeBackInJapanese) {
  WriteFile(work_ / "apple.txt", "I ate an apple.\n");
  WriteFile(work_ / "notes.txt.mlr",
            ";ZREJ MLR 1.0\nIncludeHeader=yes\nURL1=http://example.com/?a=1&b=\"<x>\"\n\nI ate an apple.\n");
  WriteFile(work_ / "page.htm",
            "<html><head><meta charset=\"iso-8859-1\"><title>t</title></head>\n<body><p>I ate an apple.</p></body>"
            "</html>\n");
  for (const char* name : {"apple.txt", "notes.txt.mlr", "page.htm"})
    queue_->AddFileJob(FileSpec((work_ / name).string()), "");
  QuietReporter reporter;
  ASSERT_TRUE(queue_->RunAll(reporter, nullptr));
  for (const std::string& line : log_.GetMessages()) ADD_FAILURE() << "logged: " << line;

  const std::string apple = "私はりんごを食べた。";
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of apple.txt"), apple + "\r\n");
  const std::string notes = ReadFile(work_ / "[J] Translation of notes.mlr");
  EXPECT_EQ(notes.rfind("<CENTER><A  HREF=\"http://example.com/?a=1&amp;b=&quot;&lt;x&gt;&quot;\">", 0), 0u) << notes;
  EXPECT_NE(notes.find(apple), std::string::npos) << notes;

  const fs::path page = work_ / "[J] Translation of page.htm";
  const std::string html = ReadFile(page);
  ASSERT_EQ(html.rfind("\xEF\xBB\xBF", 0), 0u) << "the page starts with the UTF-8 mark";
  // A browser reads the page as UTF-8 whatever it declares.
  const char* browsers[] = {"/usr/bin/chromium", "/usr/bin/chromium-browser"};
  for (const char* browser : browsers) {
    if (!fs::exists(browser)) continue;
    std::string dom;
    const int status = zr::testing::RunProgram(
        {browser, "--headless", "--no-sandbox", "--disable-gpu",
         "--user-data-dir=" + (fs::path(runtime_) / "chromium").string(), "--dump-dom", "file://" + page.string()},
        &dom);
    EXPECT_EQ(status, 0) << dom;
    EXPECT_NE(dom.find(apple), std::string::npos) << dom;
    return;
  }
  GTEST_SKIP() << "no Chromium to look at the page with";
}

// Texts of a few hundred sentences each, every one its own.
std::string LongText(int seed, int sentences) {
  const char* const subjects[] = {"The teacher", "My brother", "A small dog", "The old man", "Her friend"};
  const char* const verbs[] = {"reads a book", "eats an apple", "opens the window", "writes a letter", "runs home"};
  std::string text;
  for (int i = 0; i < sentences; ++i)
    text += std::string(subjects[(seed + i) % 5]) + " " + verbs[(seed * 3 + i / 5) % 5] + " on day " +
            std::to_string(i + 1) + ".\n";
  return text;
}

TEST_F(RealEngineTest, JobsRunAtOnceTranslateAsTheyDoOneAtATime) {
  const int files = 6;
  for (int i = 0; i < files; ++i) WriteFile(work_ / "in" / ("text" + std::to_string(i) + ".txt"), LongText(i, 40));
  QuietReporter reporter;
  for (size_t parallel : {1, 4}) {
    queue_->SetParallelJobs(parallel);
    for (int i = 0; i < files; ++i) {
      const std::string name = "text" + std::to_string(i) + ".txt";
      queue_->AddFileJobTo(FileSpec((work_ / "in" / name).string()),
                           FileSpec((work_ / std::to_string(parallel) / name).string()), "");
    }
    ASSERT_TRUE(queue_->RunAll(reporter, nullptr));
  }
  for (const std::string& line : log_.GetMessages()) ADD_FAILURE() << "logged: " << line;
  for (int i = 0; i < files; ++i) {
    const std::string name = "text" + std::to_string(i) + ".txt";
    const std::string alone = ReadFile(work_ / "1" / name);
    EXPECT_NE(alone.find("読"), std::string::npos) << alone;
    EXPECT_EQ(ReadFile(work_ / "4" / name), alone) << name;
  }
}

// The engine's process is killed while two long jobs run on it: a job it was translating fails
// with its error block and keeps its source, a job it had finished is whole, and the job queued
// after them starts a new engine.
TEST_F(RealEngineTest, AnEngineKilledUnderRunningJobsFailsOnlyThoseAndTheNextJobStartsANewEngine) {
  setenv("XDG_DATA_HOME", (fs::path(runtime_) / "home/.local/share").c_str(), 1);
  app_->Prefs().SetBoolValue("DeleteSourceFileAfterDeferredTranslation", true);
  queue_->SetParallelJobs(2);
  WriteFile(work_ / "first.txt", "I ate an apple.\n");
  WriteFile(work_ / "long0.txt", LongText(0, 2000));
  WriteFile(work_ / "long1.txt", LongText(1, 2000));
  WriteFile(work_ / "after.txt", "I ate an apple.\n");
  for (const char* name : {"first.txt", "long0.txt", "long1.txt", "after.txt"})
    queue_->AddFileJob(FileSpec((work_ / name).string()), "");
  CountingReporter reporter;
  std::atomic<bool> killed{false};
  std::thread killer([&] {
    // Three job starts, then the engine reports progress on the long jobs.
    if (!zr::testing::Within(120, [&] { return reporter.reports.load() >= 5; })) return;
    for (pid_t pid : ServerPids()) kill(pid, SIGKILL);
    killed = true;
  });
  EXPECT_TRUE(queue_->RunAll(reporter, nullptr));
  killer.join();
  unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(killed.load()) << "the long jobs ended before the engine was killed";
  EXPECT_GE(queue_->FailedCount(), 1);
  EXPECT_LE(queue_->FailedCount(), 2);
  for (const char* name : {"long0.txt", "long1.txt"}) {
    const std::string out = ReadFile(work_ / (std::string("[J] Translation of ") + name));
    if (out.find("==>Error during translation.  ") != std::string::npos)
      EXPECT_TRUE(fs::exists(work_ / name)) << "a failed job keeps its source";
    else
      EXPECT_EQ(out.find("****"), std::string::npos) << name << " ended whole: " << out.substr(0, 300);
  }
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of after.txt"), "私はりんごを食べた。\r\n")
      << "a new engine translated it";
}

}  // namespace
