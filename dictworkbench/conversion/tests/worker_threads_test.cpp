// Tests of the import and export workers and the progress object over a fake engine: the flags
// and results a worker ends with, what the engine receives, cancelling through the progress
// object, and the progress object's window requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "dictworkbench/conversion/worker_threads.h"
#include "idl/browsing.idl.h"
#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// An engine that imports by recording, reporting progress in steps of 100 characters.
class FakeExportImport : public zr::ComObject<zr::DualImpl<IDictionaryBrowsing_ExportImport>> {
 public:
  HRESULT Import(BSTR dictionary, BSTR text, IDispatch* progressDispatch, IDispatch* errors) override {
    importedInto = zr::BstrText(dictionary);
    importedText = zr::BstrText(text);
    hadErrorHelper = errors != nullptr;
    auto progress = zr::QueryAs<ISimpleTranslationProgress>(progressDispatch);
    for (int step = 1; step <= steps && progress; ++step) {
      const HRESULT answer = progress->NoteBytesProcessed(step * 100);
      answers.push_back(answer);
      if (answer == E_ABORT && stopOnAbort) break;
    }
    return importResult;
  }
  HRESULT Export(VARIANT, IDispatch*, BSTR*) override { return E_NOTIMPL; }

  std::u16string importedInto, importedText;
  bool hadErrorHelper = false;
  int steps = 3;
  bool stopOnAbort = true;
  std::vector<HRESULT> answers;
  HRESULT importResult = S_OK;
};

class RecordingWindow : public ProgressWindow {
 public:
  RecordingWindow(std::vector<int>& counts, std::function<void()>& onCount) : counts_(counts), onCount_(onCount) {}
  void SetProgressCount(int count) override {
    counts_.push_back(count);
    if (onCount_) onCount_();
  }

 private:
  std::vector<int>& counts_;
  std::function<void()>& onCount_;
};

class WorkerTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }

  zr::ComPtr<MyProgressNotificationWindow> MakeProgress(int threshold, wxWindow* parent) {
    zr::ComPtr<MyProgressNotificationWindow> progress = zr::MakeObject<MyProgressNotificationWindow>(
        0.25f, threshold, parent, "Importing Entries", "Processed %d bytes",
        [this](ProgressNotificationWndOwner&) { return std::make_unique<RecordingWindow>(shownCounts, onCount); });
    progress->CreateProgressWindow();
    return progress;
  }
  // Runs posted releases at once, on the test's thread, as the interface thread would later.
  UiThreadPoster Poster() {
    return [this](std::function<void()> work) {
      std::lock_guard lock(postedMutex);
      posted.push_back(std::move(work));
    };
  }
  // Waits until the worker's thread has let the worker go, then lets it go here, so that it ends on
  // this thread and gives its references back at once. (Watching a weak pointer expire is not
  // enough: it expires before the worker's destructor, running on the other thread, has posted
  // anything.)
  template <class Worker>
  void Release(std::shared_ptr<Worker>& worker) {
    while (worker.use_count() > 1) zr::ServeApartmentCalls();
    worker.reset();
    RunPosted();
  }
  bool HasPosted() {
    std::lock_guard lock(postedMutex);
    return !posted.empty();
  }
  void RunPosted() {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(postedMutex);
      work.swap(posted);
    }
    for (auto& w : work) w();
  }

  std::vector<int> shownCounts;
  // Runs when a count reaches the dialog, as the user's click on Cancel would.
  std::function<void()> onCount;
  std::mutex postedMutex;
  std::vector<std::function<void()>> posted;
  wxWindow* const someParent = reinterpret_cast<wxWindow*>(0x1);
};

std::vector<unsigned char> Utf16Bytes(const std::u16string& text) {
  std::vector<unsigned char> bytes;
  for (char16_t c : text) bytes.push_back(c & 0xFF), bytes.push_back(c >> 8);
  return bytes;
}

TEST_F(WorkerTest, ImportReachesTheEngineAndReportsProgress) {
  auto engine = zr::MakeObject<FakeExportImport>();
  auto progress = MakeProgress(150, someParent);
  std::vector<unsigned char> bytes = Utf16Bytes(u"<DictEntryExportData/>");
  bytes.insert(bytes.end(), {0, 0, 'x', 0});  // the text ends at its zero character
  auto worker =
      ImportThread::Create(u"mine.udic", bytes.data(), bytes.size(), engine.Get(), nullptr, progress.Get(), Poster());
  bytes.assign(bytes.size(), 0xEE);  // the worker holds its own copy
  worker->Start();
  ASSERT_TRUE(worker->WaitPumping(10000));
  EXPECT_TRUE(worker->Finished());
  EXPECT_FALSE(worker->Failed());
  EXPECT_EQ(worker->Result(), S_OK);
  EXPECT_EQ(engine->importedInto, u"mine.udic");
  EXPECT_EQ(engine->importedText, u"<DictEntryExportData/>");
  EXPECT_EQ(engine->answers, (std::vector<HRESULT>{S_OK, S_OK, S_OK}));
  // The sum 100 stays below 150; from 300 on the window is requested and shows the engine's figures.
  EXPECT_EQ(shownCounts, (std::vector<int>{200, 300}));
  EXPECT_EQ(progress->Processed(), 600);
  Release(worker);
}

TEST_F(WorkerTest, FailuresEndTheWorkerFailed) {
  const struct {
    const char* name;
    HRESULT importResult;
    bool canImport;
    HRESULT expected;
  } kCases[] = {
      {"engine failure kept", E_OUTOFMEMORY, true, E_OUTOFMEMORY},
      {"browsing object without import", S_OK, false, E_NOINTERFACE},
  };
  for (const auto& c : kCases) {
    auto engine = zr::MakeObject<FakeExportImport>();
    engine->importResult = c.importResult;
    auto progress = MakeProgress(1000, nullptr);
    zr::ComPtr<IDispatch> browsing;
    zr::ComPtr<MyProgressNotificationWindow> notAnEngine =
        zr::MakeObject<MyProgressNotificationWindow>(0.25f, 0, nullptr, "", "", nullptr);
    if (c.canImport)
      browsing = zr::ComPtr<IDispatch>(engine.Get());
    else
      browsing = zr::ComPtr<IDispatch>(notAnEngine.Get());
    const unsigned char text[] = {'<', 0};
    auto worker = ImportThread::Create(u"d", text, sizeof text, browsing.Get(), nullptr, progress.Get(), Poster());
    worker->Start();
    ASSERT_TRUE(worker->WaitPumping(10000)) << c.name;
    EXPECT_TRUE(worker->Failed()) << c.name;
    EXPECT_EQ(worker->Result(), c.expected) << c.name;
    Release(worker);
  }
}

TEST_F(WorkerTest, ANonNegativeThrowIsStoredAsFailure) {
  auto progress = MakeProgress(0, nullptr);
  const ExportEntriesFunction kThrowers[] = {
      [](IDispatch*, const std::vector<zr::ComPtr<IDispatch>>&, IDispatch*) -> std::u16string {
        throw zr::ComError(S_FALSE);
      },
      [](IDispatch*, const std::vector<zr::ComPtr<IDispatch>>&, IDispatch*) -> std::u16string {
        throw std::runtime_error("not a COM failure");
      },
  };
  for (const auto& thrower : kThrowers) {
    auto worker = ExportThread::Create({}, u"", nullptr, progress.Get(), thrower, Poster());
    worker->Start();
    ASSERT_TRUE(worker->WaitPumping(10000));
    EXPECT_TRUE(worker->Failed());
    EXPECT_EQ(worker->Result(), E_FAIL);
    Release(worker);
  }
}

TEST_F(WorkerTest, ExportHandsTheEntriesInOrderAndKeepsTheText) {
  auto progress = MakeProgress(50, someParent);
  std::vector<zr::ComPtr<IDispatch>> entries;
  for (int i = 0; i < 3; ++i) entries.push_back(zr::MakeObject<FakeExportImport>());
  std::vector<IDispatch*> seen;
  auto worker = ExportThread::Create(
      entries, u"/tmp/out.xml", nullptr, progress.Get(),
      [&](IDispatch* browsing, const std::vector<zr::ComPtr<IDispatch>>& got, IDispatch* progressObject) {
        EXPECT_EQ(browsing, nullptr);
        for (const auto& e : got) seen.push_back(e.Get());
        auto p = zr::QueryAs<ISimpleTranslationProgress>(progressObject);
        EXPECT_EQ(p->NoteBytesProcessed(60), S_OK);
        return std::u16string(u"<DictEntryExportData/>");
      },
      Poster());
  worker->Start();
  ASSERT_TRUE(worker->WaitPumping(10000));
  EXPECT_FALSE(worker->Failed());
  EXPECT_EQ(worker->ExportText(), u"<DictEntryExportData/>");
  EXPECT_EQ(worker->GetTargetPath(), u"/tmp/out.xml");
  // Entries of this thread's apartment reach the worker through proxies, one per entry, in order.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(shownCounts, std::vector<int>{60});
  Release(worker);
}

TEST_F(WorkerTest, CancelAnswersAbortAndFailsTheWorker) {
  auto engine = zr::MakeObject<FakeExportImport>();
  engine->steps = 4;
  auto progress = MakeProgress(0, someParent);
  const unsigned char text[] = {'<', 0};
  auto worker = ImportThread::Create(u"d", text, sizeof text, engine.Get(), nullptr, progress.Get(), Poster());
  onCount = [&] { EXPECT_TRUE(worker->Cancel()); };
  worker->Start();
  ASSERT_TRUE(worker->WaitPumping(10000));
  EXPECT_TRUE(progress->IsCancelled());
  EXPECT_FALSE(progress->IsWindowRequested());
  EXPECT_TRUE(worker->Failed());
  // The report during which the user cancelled is answered E_ABORT, and the engine stops.
  EXPECT_EQ(engine->answers, std::vector<HRESULT>{E_ABORT});
  onCount = nullptr;
  Release(worker);
}

TEST_F(WorkerTest, TheLastProgressReferenceOfAWorkerThreadIsReleasedOnTheInterfaceThread) {
  std::atomic<int> released{0};
  struct CountingWindow : ProgressWindow {
    explicit CountingWindow(std::atomic<int>& r) : released(r) {}
    ~CountingWindow() override { ++released; }
    void SetProgressCount(int) override {}
    std::atomic<int>& released;
  };
  auto* progress = new MyProgressNotificationWindow(0.25f, 0, nullptr, "", "", [&](ProgressNotificationWndOwner&) {
    return std::make_unique<CountingWindow>(released);
  });
  progress->CreateProgressWindow();
  std::atomic<bool> letGo{false};
  std::shared_ptr<ExportThread> worker = ExportThread::Create(
      {}, u"", nullptr, progress,
      [&](IDispatch*, const std::vector<zr::ComPtr<IDispatch>>&, IDispatch*) {
        while (!letGo) std::this_thread::yield();
        return std::u16string();
      },
      Poster());
  progress->Release();  // the worker holds the last reference
  std::weak_ptr<ExportThread> watch = worker;
  worker->Start();
  worker.reset();  // the thread holds the worker alone now
  letGo = true;
  while (!watch.expired() || !HasPosted()) zr::ServeApartmentCalls();
  // The worker's proxy of the object lets go through this thread's apartment too: serve it a while,
  // and the object must still stand until the posted release runs.
  for (int i = 0; i < 20; ++i) {
    zr::ServeApartmentCalls();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(released, 0);
  RunPosted();
  EXPECT_EQ(released, 1);
}

TEST(ProgressObjectTest, WindowRequestsFollowThresholdParentAndCancel) {
  wxWindow* const parent = reinterpret_cast<wxWindow*>(0x1);
  const struct {
    const char* name;
    int threshold;
    wxWindow* parent;
    std::vector<LONG> counts;
    bool doneAbnormally;
    bool requested;
    HRESULT lastAnswer;
  } kCases[] = {
      {"threshold 0 requests at once", 0, parent, {1}, false, true, S_OK},
      {"no parent never requests", 0, nullptr, {5000}, false, false, S_OK},
      {"below the threshold", 1000, parent, {400, 500}, false, false, S_OK},
      {"the sum reaches it", 1000, parent, {400, 600}, false, true, S_OK},
      {"an abnormal end cancels", 0, parent, {1}, true, false, E_ABORT},
  };
  for (const auto& c : kCases) {
    auto progress = zr::MakeObject<MyProgressNotificationWindow>(0.25f, c.threshold, c.parent, "", "", nullptr);
    if (c.doneAbnormally) progress->Done(0);
    HRESULT answer = S_OK;
    for (LONG n : c.counts) answer = progress->NoteBytesProcessed(n);
    EXPECT_EQ(progress->IsWindowRequested(), c.requested) << c.name;
    EXPECT_EQ(answer, c.lastAnswer) << c.name;
    float frequency = 0;
    EXPECT_EQ(progress->get_NotificationFrequency(&frequency), S_OK);
    EXPECT_EQ(frequency, 0.25f);
  }
}

// The dialog goes with its parent window while a worker still holds the progress object (the
// main window closed during an import): the object lets it go, shows nothing more, and its own
// end deletes nothing twice. A dialog the object ends itself is deleted once.
class ParentOwnedWindow : public ProgressWindow {
 public:
  explicit ParentOwnedWindow(int& counts) : counts_(counts) {}
  ~ParentOwnedWindow() override { NoteDestroyed(); }
  void SetProgressCount(int) override { ++counts_; }

 private:
  int& counts_;
};

TEST(ProgressObjectTest, ADialogDestroyedWithItsParentIsLetGo) {
  wxWindow* const parent = reinterpret_cast<wxWindow*>(0x1);
  for (const bool parentEndsFirst : {true, false}) {
    SCOPED_TRACE(parentEndsFirst ? "the parent ends the dialog" : "the object ends the dialog");
    int counts = 0;
    ParentOwnedWindow* made = nullptr;
    auto progress = zr::MakeObject<MyProgressNotificationWindow>(
        0.25f, 0, parent, "", "", [&](ProgressNotificationWndOwner&) -> std::unique_ptr<ProgressWindow> {
          auto window = std::make_unique<ParentOwnedWindow>(counts);
          made = window.get();
          return window;
        });
    progress->CreateProgressWindow();
    ASSERT_EQ(progress->Window(), made);
    EXPECT_EQ(progress->NoteBytesProcessed(10), S_OK);
    EXPECT_EQ(counts, 1);
    if (parentEndsFirst) {
      delete made;
      EXPECT_EQ(progress->Window(), nullptr);
      EXPECT_FALSE(progress->IsWindowRequested());
      EXPECT_EQ(progress->GetParentWindow(), nullptr);
      EXPECT_EQ(progress->NoteBytesProcessed(10), S_OK);
      EXPECT_EQ(counts, 1);
    } else {
      progress->DestroyProgressWindow();
      EXPECT_EQ(progress->Window(), nullptr);
    }
    progress = nullptr;  // under ASan, a second delete of the dialog fails here
  }
}

}  // namespace
