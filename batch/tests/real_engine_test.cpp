// Jobs through the real engine program in a private registry: a text file comes back as Japanese
// in UTF-8, a settings file gets its escaped header, and an HTML page that declared another
// character set shows its Japanese in a browser.
#include <filesystem>

#include "batch/jobs.h"
#include "batch/tests/batch_test_support.h"
#include "batch/translate_job.h"
#include "engine/server/tests/verbatrix_server_fixture.h"

namespace {

namespace fs = std::filesystem;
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

}  // namespace
