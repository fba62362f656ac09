// The batch translator's queue without windows, on the fake engine's local server: folders and
// command lines made into jobs, passes that never nest, and the automation object's answers.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "batch/tests/batch_test_support.h"
#include "batch/tests/fake_engine_registration.h"
#include "engine/server/tests/local_server_test_support.h"
#include "millrun/millrun_automation.h"
#include "millrun/millrun_core.h"
#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"

namespace {

namespace fs = std::filesystem;
using batch_testing::ReadFile;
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
    return stop;
  }
  bool StopRequested() const override { return stop; }
  void ClearStopRequest() override { stop = false; }
  void PostQuit() override { ++quits; }
  void ReportFailure(std::exception_ptr) override { ++failures; }
  void KickIdle() override {}

  std::string status;
  bool stop = false;
  int quits = 0;
  int failures = 0;
  // Runs once while a job waits for the engine, as a request served meanwhile would.
  std::function<void()> whilePumping;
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
    window.whilePumping = [&] { window.stop = c.stop; };
    core->ProcessQueue();
    EXPECT_EQ(window.quits, c.quits) << c.arguments.size();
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

TEST_F(MillrunCoreTest, RequestsDuringAJobOnlyQueueAndThePassNeverNests) {
  WriteFile(work_ / "first.txt", "First.\n");
  WriteFile(work_ / "later.txt", "Later.\n");
  auto object = zr::MakeObject<Millrun>();
  HRESULT textAnswer = E_UNEXPECTED, fileAnswer = E_UNEXPECTED;
  BSTR untouched = reinterpret_cast<BSTR>(0x1);
  int countDuring = -1;
  window_.whilePumping = [&] {
    zr::Bstr text(u"Meanwhile.");
    textAnswer = object->TranslateText(text.Get(), 0, &untouched);
    zr::Bstr later(u"later.txt");
    fileAnswer = object->TranslateFile(later.Get());
    core_->ProcessQueue();
    countDuring = core_->Queue().Count();
    core_->RequestQuit();
  };
  core_->AddPath("first.txt", "");
  core_->ProcessQueue();
  EXPECT_EQ(textAnswer, S_FALSE);
  EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1));
  EXPECT_EQ(fileAnswer, S_OK);
  EXPECT_EQ(countDuring, 2) << "the running job and the queued one";
  EXPECT_EQ(ReadFile(work_ / "[J] Translation of later.txt"), "「Later.」\r\n");
  EXPECT_EQ(window_.quits, 1) << "quitting during a job ends the program once the pass is over";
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

}  // namespace
