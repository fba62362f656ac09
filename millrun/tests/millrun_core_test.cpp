// The batch translator's queue without windows, on the fake engine's local server: folders and
// command lines made into jobs, passes that never nest, and the automation object's answers.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>

#include "batch/tests/batch_test_support.h"
#include "batch/tests/fake_engine_registration.h"
#include "engine/server/tests/local_server_test_support.h"
#include "millrun/millrun_automation.h"
#include "millrun/millrun_core.h"
#include "platform/net/tests/loopback_http_server.h"
#include "millrun/translate_file_command.h"
#include "batch/translate_job.h"
#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"

namespace {

namespace fs = std::filesystem;
using batch_testing::ReadFile;
using batch_testing::RecordingOpener;
using batch_testing::TestOwner;
using batch_testing::WriteFile;

class FakeWindow : public MillrunWindow {
 public:
  void UpdateControls() override {}
  void SetStatus(const std::string& text) override { status = text; }
  void SetProgressRange(int, int) override {}
  void SetProgressPos(int) override {}
  bool IsStopRequested() override {
    if (whilePumping) {
      auto work = std::move(whilePumping);
      whilePumping = nullptr;
      work();
    }
    // The program's idle work moves the error log's lines into its window at any turn.
    if (takesLog) takesLog->Close();
    return stop;
  }
  bool StopRequested() const override { return stop; }
  void ClearStopRequest() override {
    if (!keepStop) stop = false;
  }
  void PostQuit() override { ++quits; }
  void ReportFailure(std::exception_ptr) override { ++failures; }
  void KickIdle() override {}
  // Work to run while the engine runs stands for input that wakes the wait.
  DWORD Wait(DWORD count, const HANDLE* handles, DWORD timeoutMs) override {
    if (whilePumping || stop) return WAIT_OBJECT_0 + count;
    return MillrunWindow::Wait(count, handles, timeoutMs);
  }

  std::string status;
  bool stop = false;
  bool keepStop = false;  // Stop pressed again after the engine's wait took the first one
  int quits = 0;
  int failures = 0;
  // Runs once while a job waits for the engine, as a request served meanwhile would.
  std::function<void()> whilePumping;
  // The error log the window empties each time it serves input (null: none).
  ErrorLogLines* takesLog = nullptr;
};

class MillrunCoreTest : public zr::testing::LocalServerFixture {
 protected:
  void RegisterServers() override { batch_testing::RegisterFakeEngineServer(ZR_FAKE_ENGINE); }
  void SetUp() override {
    LocalServerFixture::SetUp();
    if (HasFatalFailure()) return;
    owner_.SetSilent(true);
    owner_.SetEngineObjects(nullptr, nullptr, zr::MakeObject<fake_engine::FakeSpecification>().Get());
    core_ = std::make_unique<MillrunCore>(owner_, log_);
    core_->SetWindow(&window_);
    work_ = fs::path(runtime_) / "work";
    fs::create_directories(work_);
    previous_ = fs::current_path();
    fs::current_path(work_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    core_.reset();
    owner_.ReleaseCurrentEngineObjects();
    LocalServerFixture::TearDown();
  }

  TestOwner owner_;
  ErrorLogLines log_;
  FakeWindow window_;
  std::unique_ptr<MillrunCore> core_;
  fs::path work_;
  fs::path previous_;
};

TEST_F(MillrunCoreTest, ARelativeFolderIsMirroredBesideItselfWithoutWalkingLinksToFolders) {
  WriteFile(work_ / "docs" / "a.txt", "Apple.\n");
  WriteFile(work_ / "docs" / "sub" / "b.txt", "Bread.\n");
  fs::create_directories(work_ / "docs" / "empty");
  fs::create_directory_symlink(work_ / "docs", work_ / "docs" / "loop");
  // A named pipe was queued as a file, and opening it waited for a writer for ever.
  ASSERT_EQ(mkfifo((work_ / "docs" / "pipe.txt").c_str(), 0600), 0);

  core_->AddPath("docs/", "");
  EXPECT_EQ(core_->Queue().Count(), 2);
  core_->ProcessQueue();
  const fs::path out = work_ / "[J] Translation of docs";
  EXPECT_EQ(ReadFile(out / "a.txt"), "「Apple.」\r\n");
  EXPECT_EQ(ReadFile(out / "sub" / "b.txt"), "「Bread.」\r\n");
  EXPECT_FALSE(fs::exists(out / "empty"));
  EXPECT_FALSE(fs::exists(out / "loop"));
  EXPECT_FALSE(fs::exists("/[J] Translation of docs"));

  // A second run of the same folder gets a numbered output folder.
  core_->AddPath(work_.string() + "/docs", "");
  core_->ProcessQueue();
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of docs 1" / "a.txt"), "「Apple.」\r\n");
  EXPECT_EQ(window_.failures, 0);
  EXPECT_EQ(window_.quits, 0) << "a program started alone stays";
}

// An engine description whose engine cannot be started.
class UnstartableSpecification : public fake_engine::FakeSpecification {
 public:
  HRESULT GetRemoteTranslationEngine(IDispatch** engine) override {
    if (engine) *engine = nullptr;
    return CO_E_SERVER_EXEC_FAILURE;
  }
};

TEST_F(MillrunCoreTest, EnsureEngineReadySaysWhetherTheEngineRuns) {
  owner_.ReleaseCurrentEngineObjects();
  owner_.SetEngineObjects(nullptr, nullptr, zr::MakeObject<UnstartableSpecification>().Get());
  EXPECT_FALSE(core_->EnsureEngineReady());

  owner_.ReleaseCurrentEngineObjects();
  owner_.SetEngineObjects(nullptr, nullptr, zr::MakeObject<fake_engine::FakeSpecification>().Get());
  EXPECT_TRUE(core_->EnsureEngineReady());
}

TEST_F(MillrunCoreTest, TheCommandLineDecidesWhetherTheProgramEndsAfterItsQueue) {
  WriteFile(work_ / "a.txt", "One.\n");
  WriteFile(work_ / "b c.txt", "Two.\n");
  struct Case {
    std::vector<std::string> arguments;
    int jobs;
    bool stop;  // a stop request still set when the queue runs out
    int quits;
  } cases[] = {
      {{}, 0, false, 0},
      {{"/dde"}, 0, false, 1},
      {{"a.txt", "b c.txt"}, 2, false, 1},
      {{"a.txt"}, 1, true, 0},
  };
  for (const Case& c : cases) {
    auto core = std::make_unique<MillrunCore>(owner_, log_);
    FakeWindow window;
    core->SetWindow(&window);
    core->ParseCommandLine(c.arguments);
    EXPECT_EQ(core->Queue().Count(), c.jobs) << c.arguments.size();
    window.stop = c.stop;
    window.whilePumping = [&] {
      window.stop = c.stop;
      window.keepStop = c.stop;
    };
    core->ProcessQueue();
    EXPECT_EQ(window.quits, c.quits) << c.arguments.size();
    // A copy that is ending refuses what later copies hand over: it would never run it.
    EXPECT_EQ(core->QuitDecided(), c.quits > 0) << c.arguments.size();
  }
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of b c.txt"), "「Two.」\r\n");
}

TEST_F(MillrunCoreTest, AutomationTranslatesTextAndReportsAFailedFileWithTheLog) {
  auto object = zr::MakeObject<Millrun>();
  zr::Bstr hello(u"Hello.");
  BSTR result = nullptr;
  ASSERT_EQ(object->TranslateText(hello.Get(), 0, &result), S_OK);
  EXPECT_EQ(zr::BstrText(result), u"「Hello.」");
  SysFreeString(result);

  zr::Bstr empty(u"");
  result = nullptr;
  EXPECT_EQ(object->TranslateText(empty.Get(), 0, &result), S_FALSE);
  EXPECT_EQ(object->TranslateText(hello.Get(), 0, nullptr), S_FALSE);
  EXPECT_EQ(object->TranslateFile(empty.Get()), S_FALSE);
  EXPECT_EQ(core_->Queue().Count(), 0);

  zr::Bstr missing(u"missing.txt");
  SetErrorInfo(0, nullptr);
  EXPECT_EQ(object->TranslateFile(missing.Get()), E_FAIL);
  zr::ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.GetAddressOf()), S_OK);
  BSTR description = nullptr;
  info->GetDescription(&description);
  EXPECT_NE(zr::Utf16ToUtf8(zr::BstrText(description)).find("Could not open input file"), std::string::npos);
  SysFreeString(description);

  WriteFile(work_ / "fine.txt", "Fine.\n");
  zr::Bstr fine(u"fine.txt");
  EXPECT_EQ(object->TranslateFile(fine.Get()), S_OK);
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of fine.txt"), "「Fine.」\r\n");
}

// A run from a terminal said nothing and ended with status 0 whatever failed. Each job that fails
// or is refused is now told on the stream, line by line with the input's name, and counted.
TEST_F(MillrunCoreTest, ACommandLineRunTellsEveryJobThatFailedOrWasRefused) {
  WriteFile(work_ / "photo.jpg", "not text");
  WriteFile(work_ / "long.txt", "First.\nStops #limit# here.\n");
  WriteFile(work_ / "fine.txt", "Fine.\n");
  char* text = nullptr;
  size_t size = 0;
  FILE* report = open_memstream(&text, &size);
  core_->SetFailureReport(report);
  window_.takesLog = &log_;
  core_->ParseCommandLine({"missing.txt", "photo.jpg", "long.txt", "fine.txt"});
  core_->ProcessQueue();
  std::fclose(report);
  const std::string told(text, size);
  std::free(text);
  EXPECT_EQ(core_->FailedJobs(), 3);
  const std::string missing = "millrun: " + (work_ / "missing.txt").string() + ": ";
  const std::string photo = "millrun: " + (work_ / "photo.jpg").string() + ": ";
  const std::string cut = "millrun: " + (work_ / "long.txt").string() + ": ";
  for (const std::string& line :
       {missing + "Could not open input file because it is missing or in use by another application.\n",
        missing + "(" + (work_ / "missing.txt").string() + ": No such file or directory)\n",
        missing + "Error during translation.  \n",
        photo + "File '" + (work_ / "photo.jpg").string() + "' was ignored\n",
        photo + "(file extension on 'file to ignore' list)\n",
        cut + "Internal Translation Engine error - [the text is too long for one translation].\n",
        cut + "Error during translation.  \n"})
    EXPECT_NE(told.find(line), std::string::npos) << line << " in\n" << told;
  EXPECT_EQ(told.find("fine.txt"), std::string::npos) << told;
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of fine.txt"), "「Fine.」\r\n");
}

// The window's idle work takes the error log's lines while a job waits for the engine: the
// answer to automation was then made from an emptied log and said nothing of the engine's error.
TEST_F(MillrunCoreTest, AutomationTellsTheEnginesErrorAfterTheWindowTookTheLog) {
  WriteFile(work_ / "long.txt", "First.\nStops #limit# here.\n");
  window_.takesLog = &log_;
  auto object = zr::MakeObject<Millrun>();
  zr::Bstr name(u"long.txt");
  SetErrorInfo(0, nullptr);
  EXPECT_EQ(object->TranslateFile(name.Get()), E_FAIL);
  zr::ComPtr<IErrorInfo> info;
  ASSERT_EQ(GetErrorInfo(0, info.GetAddressOf()), S_OK);
  BSTR description = nullptr;
  info->GetDescription(&description);
  const std::string said = zr::Utf16ToUtf8(zr::BstrText(description));
  SysFreeString(description);
  EXPECT_NE(said.find("the text is too long for one translation"), std::string::npos) << said;
  EXPECT_NE(said.find("The translation ended before the end of the text"), std::string::npos) << said;
}

TEST_F(MillrunCoreTest, RequestsDuringAJobOnlyQueueAndThePassNeverNests) {
  WriteFile(work_ / "first.txt", "First.\n");
  WriteFile(work_ / "later.txt", "Later.\n");
  auto object = zr::MakeObject<Millrun>();
  HRESULT textAnswer = E_UNEXPECTED, fileAnswer = E_UNEXPECTED;
  BSTR untouched = reinterpret_cast<BSTR>(0x1);
  int countDuring = -1;
  bool quitDecidedDuring = false;
  window_.whilePumping = [&] {
    zr::Bstr text(u"Meanwhile.");
    textAnswer = object->TranslateText(text.Get(), 0, &untouched);
    zr::Bstr later(u"later.txt");
    fileAnswer = object->TranslateFile(later.Get());
    core_->ProcessQueue();
    countDuring = core_->Queue().Count();
    core_->RequestQuit();
    quitDecidedDuring = core_->QuitDecided();
  };
  core_->AddPath("first.txt", "");
  core_->ProcessQueue();
  EXPECT_EQ(textAnswer, S_FALSE);
  EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1));
  EXPECT_EQ(fileAnswer, S_OK);
  EXPECT_EQ(countDuring, 2) << "the running job and the queued one";
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of later.txt"), "「Later.」\r\n");
  EXPECT_EQ(window_.quits, 1) << "quitting during a job ends the program once the pass is over";
  EXPECT_TRUE(quitDecidedDuring) << "hand-overs are refused from the quit on";
}

TEST_F(MillrunCoreTest, AProgramStartedByComEndsWhenItsLastObjectGoes) {
  core_->SetStartedByCom(true);
  auto first = zr::MakeObject<Millrun>();
  auto second = zr::MakeObject<Millrun>();
  first = nullptr;
  EXPECT_EQ(window_.quits, 0);
  second = nullptr;
  EXPECT_EQ(window_.quits, 1);
}

// Drops as the drop target hands them over; downloads from a loopback server come back through
// the poster, run here once the downloads have ended.
class MillrunDropTest : public MillrunCoreTest {
 protected:
  void SetUp() override {
    MillrunCoreTest::SetUp();
    if (HasFatalFailure()) return;
    core_->SetOpener(&opener_);
    core_->SetUiPoster([this](std::function<void()> work) {
      std::lock_guard<std::mutex> hold(mutex_);
      posted_.push_back(std::move(work));
    });
  }
  // Waits for the downloads, queues what they brought and runs the queue; answers the outputs.
  std::vector<std::string> Run() {
    core_->JoinDownloads();
    std::vector<std::function<void()>> posted;
    {
      std::lock_guard<std::mutex> hold(mutex_);
      posted.swap(posted_);
    }
    for (auto& work : posted) work();
    core_->ProcessQueue();
    std::vector<std::string> outputs;
    for (const std::string& path : opener_.opened) outputs.push_back(ReadFile(path));
    paths_ = std::move(opener_.opened);
    opener_.opened.clear();
    return outputs;
  }

  RecordingOpener opener_;
  std::vector<std::string> paths_;  // the outputs of the last run
  LoopbackHttpServer server_;
  std::mutex mutex_;
  std::vector<std::function<void()>> posted_;
};

TEST_F(MillrunDropTest, ProseAndAddressesAreQueuedAsTheyShouldBe) {
  server_.Set("/page.html", {"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8", "<p>Hello there.</p>\n"});
  server_.Set("/big", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", std::string(11 * 1024 * 1024, 'a')});

  core_->AddDroppedText("The weather is fine. See http://example.invalid/ later.\n");
  std::vector<std::string> outputs = Run();
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_EQ(outputs[0], "「The weather is fine. See http://example.invalid/ later.」\r\n") << "prose never reaches DNS";

  core_->AddDroppedText("  " + server_.Url("/page.html") + "\n");
  outputs = Run();
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_NE(outputs[0].find("Hello there."), std::string::npos) << outputs[0];
  EXPECT_TRUE(paths_[0].ends_with(".html")) << paths_[0];
  // A browser shows the translated page's text.
  // Its home is its profile folder: chromium writes its crash-report folder (.config/chromium) into
  // the home even with a profile folder of its own, and the tests' home is not for it.
  for (const char* browser : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
    if (!fs::exists(browser)) continue;
    std::string dom;
    const int status = zr::testing::RunProgram(
        {"/usr/bin/env", "HOME=" + (work_ / "chromium").string(), browser, "--headless", "--no-sandbox",
         "--disable-gpu", "--user-data-dir=" + (work_ / "chromium").string(), "--dump-dom", "file://" + paths_[0]},
        &dom);
    EXPECT_EQ(status, 0) << dom;
    EXPECT_NE(dom.find("Hello there."), std::string::npos) << dom;
    break;
  }

  // Too large: refused with the reason logged, the dropped text translated instead.
  core_->AddDroppedAddress(server_.Url("/big"), server_.Url("/big"));
  outputs = Run();
  ASSERT_EQ(outputs.size(), 1u);
  EXPECT_NE(outputs[0].find(server_.Url("/big")), std::string::npos);
  const std::vector<std::string> lines = log_.GetMessages();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("larger than 10485760 bytes"), std::string::npos) << lines.back();
}

// A download's thread was joined only when the program ended, and at the end a download under
// way held the program until its time ran out (118 s with a stalled server). Each thread is now
// joined when its result is back, and the end calls a download off.
TEST_F(MillrunDropTest, DownloadThreadsEndWithTheirDownloadAndTheEndCallsThemOff) {
  server_.Set("/page.html", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", "<p>Hello.</p>\n"});
  core_->AddDroppedAddress(server_.Url("/page.html"), "");
  ASSERT_TRUE(zr::testing::Within(60, [&] {
    std::lock_guard<std::mutex> hold(mutex_);
    return !posted_.empty();
  }));
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    posted.swap(posted_);
  }
  for (auto& work : posted) work();
  EXPECT_EQ(core_->DownloadsUnderWay(), 0u) << "joined as its result came back";
  EXPECT_EQ(core_->Queue().Count(), 1);
  core_->Queue().Clear();

  // Without the call-off the stalled download would hold this test for an hour.
  server_.Set("/stall", {"HTTP/1.1 200 OK\r\nContent-Type: text/html", "<p>Never.</p>", true});
  zr::net::FetchLimits patient;
  patient.totalSeconds = 3600;
  core_->SetFetchLimits(patient);
  core_->AddDroppedAddress(server_.Url("/stall"), "The fallback text.");
  core_->CancelDownloads();
  EXPECT_EQ(core_->DownloadsUnderWay(), 0u);
  EXPECT_TRUE(Run().empty()) << "a download called off at the end queues nothing";
}

class FakeChooser : public FileChooser {
 public:
  FileChoice Choose(const std::string& title, const std::string& filter,
                    const std::vector<std::string>& codePageNames) override {
    this->title = title;
    this->filter = filter;
    names = codePageNames;
    return answer;
  }
  FileChoice answer;
  std::string title, filter;
  std::vector<std::string> names;
};

TEST_F(MillrunCoreTest, TheChooserQueuesAFileWithItsCodePageOrTheFolderItShows) {
  WriteFile(work_ / "docs" / "one.txt", "One.\n");
  const std::vector<std::string> pages = SortedCodePages();
  ASSERT_GE(pages.size(), 2u);
  FakeChooser chooser;
  chooser.answer = {FileChoice::Outcome::kFile, (work_ / "docs" / "one.txt").string(), 2};
  TranslateFileCommand(*core_, chooser);
  EXPECT_EQ(chooser.title, "Translate");
  EXPECT_EQ(chooser.names.front(), "** AUTOMATIC **");
  EXPECT_EQ(chooser.names.size(), pages.size() + 1);
  EXPECT_FALSE(chooser.filter.ends_with("|"));
  EXPECT_EQ(core_->Queue().Count(), 1);
  core_->Queue().Clear();

  chooser.answer = {FileChoice::Outcome::kFolder, (work_ / "docs").string(), 0};
  TranslateFileCommand(*core_, chooser);
  EXPECT_EQ(core_->Queue().Count(), 1) << "the folder's one file";
  core_->Queue().Clear();

  chooser.answer = {FileChoice::Outcome::kCancelled, (work_ / "docs" / "one.txt").string(), 0};
  TranslateFileCommand(*core_, chooser);
  chooser.answer = {FileChoice::Outcome::kFile, "", 0};
  TranslateFileCommand(*core_, chooser);
  EXPECT_EQ(core_->Queue().Count(), 0);
}

}  // namespace
