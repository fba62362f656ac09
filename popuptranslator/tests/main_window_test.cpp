// The pop-up window's driver over a window stand-in and engines that finish when the test says:
// Enter translates, shows and commits; Enter twice commits unseen; an abnormal end is shown;
// errors of the engine are shown by severity.
#include "popuptranslator/main_window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "appframework/alerts.h"
#include "client/alerts.h"
#include "platform/com/com_error.h"
#include "platform/registry/temporary_registry.h"
#include "popuptranslator/tests/fake_engine.h"

namespace keyglint {

namespace {

// Stands in for the real window. Text the driver sets lands in the pane without a change notice,
// so a test that plays the user has to send that notice itself. Hiding, beeps, idle requests and
// inserted texts are only recorded for the test to read.
class FakeSurface : public MainWindow::Surface {
 public:
  bool Exists() override { return exists; }
  std::u16string PaneText() override { return pane; }
  void SetPaneText(const std::u16string& text) override { pane = text; }
  void SelectPaneText(uint32_t start, uint32_t end) override { selection = {start, end}; }
  void ReplacePaneText(uint32_t start, uint32_t end, const std::u16string& text, uint32_t selectStart,
                       uint32_t selectEnd) override {
    // Start and end are offsets with the end exclusive, while replace takes a length. Putting a
    // three-character text over 4 to 6 replaces two characters, and the caller gives the new
    // selection, here 4 to 7.
    pane.replace(start, end - start, text);
    selection = {selectStart, selectEnd};
  }
  bool IsPinned() override { return pinned; }
  void HideSurface() override { shown = false; }
  void FitToText() override { ++fits; }
  void ShowingTranslationChanged(bool) override {}
  void EngineChanged() override { ++engineChanges; }
  void KickIdle() override { ++kicks; }
  void WatchTranslation(bool running) override { watching = running; }
  bool InsertIntoFront(const std::u16string& text) override {
    // A refused insert records nothing, so the list holds just the texts that reached the program
    // in front.
    if (!insertWorks) return false;
    inserted.push_back(text);
    return true;
  }
  void Beep() override { ++beeps; }

  bool exists = true;
  bool shown = true;
  bool pinned = false;
  bool insertWorks = true;
  bool watching = false;
  std::u16string pane;
  std::vector<std::u16string> inserted;
  PaneSpan selection;
  int fits = 0, kicks = 0, beeps = 0, engineChanges = 0;
};

// Gives the driver a fixed engine in place of the one it would find itself. The pointer is not
// counted, so the test must keep the engine alive as long as the window. A null engine plays one
// that cannot be created.
class TestWindow : public MainWindow {
 public:
  TestWindow(Surface& surface, IDispatch* engine) : MainWindow(surface), engine_(engine) {}
  zr::ComPtr<IDispatch> GetCurrentEngine() override {
    if (!engine_) throw TranslationEngineCreationError();
    return zr::ComPtr<IDispatch>(engine_);
  }
  zr::ComPtr<IDispatch> GetCurrentEnginePreferences() override { return {}; }

 private:
  IDispatch* engine_;
};

class MainWindowTest : public ::testing::Test {
 protected:
  // The alert sink is global and points into this fixture. The destructor's body clears it before
  // the members are destroyed, so no alert can reach a dead object.
  MainWindowTest() { SetAlertSink(&alerts_); }
  ~MainWindowTest() override { SetAlertSink(nullptr); }

  // Types the text into the pane as the user does.
  void Type(MainWindow& window, const std::u16string& text) {
    // The pane holds the new text before the window hears of the change, as after a real edit.
    surface_.pane = text;
    window.OnPaneTextChanged();
  }

  zr::TemporaryRegistry registry_;
  zr::ui::RecordingAlertSink alerts_;
  FakeSurface surface_;
  zr::ComPtr<Engine3> engine_ = zr::MakeObject<Engine3>();
};

}  // namespace

TEST_F(MainWindowTest, EnterOnAnEmptyWindowHidesUnlessPinned) {
  TestWindow window(surface_, engine_.Get());
  surface_.pinned = true;
  // The pane is empty and an engine is at hand, so it is the missing text that keeps a translation
  // from starting, as the last line of the test confirms.
  window.OnTranslateCommand();
  EXPECT_TRUE(surface_.shown);
  surface_.pinned = false;
  window.OnTranslateCommand();
  EXPECT_FALSE(surface_.shown);
  EXPECT_TRUE(engine_->started.empty());
}

TEST_F(MainWindowTest, EnterTranslatesShowsAndEnterAgainCommits) {
  TestWindow window(surface_, engine_.Get());
  Type(window, u"The cat sat.\nThe dog ran.");
  window.OnTranslateCommand();
  ASSERT_EQ(engine_->started.size(), 1u);
  // The pane uses a bare LF and the engine CR LF. The window converts on the way out, and back
  // again when it shows the result.
  EXPECT_EQ(engine_->started[0].source, u"The cat sat.\r\nThe dog ran.");
  EXPECT_EQ(window.WindowState(), 2);
  // Until the idle pass the typed text stays.
  Finish(engine_->started[0], u"猫が座った。\r\n犬が走った。");
  EXPECT_EQ(surface_.pane, u"The cat sat.\nThe dog ran.");
  // The engine's calls only leave the result with the window; the idle pass is what moves it into
  // the pane.
  window.OnIdle();
  EXPECT_TRUE(window.IsShowingTranslation());
  EXPECT_EQ(surface_.pane, u"猫が座った。\n犬が走った。");
  EXPECT_FALSE(window.IsTranslating());
  EXPECT_TRUE(surface_.inserted.empty());

  // The user corrects the translation before committing it.
  Type(window, u"猫が座った。");
  // This Enter commits the pane's text as the user left it, not what the engine wrote, and then
  // empties the window for the next sentence.
  window.OnTranslateCommand();
  EXPECT_EQ(surface_.inserted, (std::vector<std::u16string>{u"猫が座った。"}));
  EXPECT_FALSE(surface_.shown);
  EXPECT_FALSE(window.IsShowingTranslation());
  EXPECT_EQ(surface_.pane, u"");
  EXPECT_FALSE(window.HasText());
}

TEST_F(MainWindowTest, EnterTwiceCommitsUnseen) {
  TestWindow window(surface_, engine_.Get());
  Type(window, u"Hello.");
  window.OnTranslateCommand();
  // The second Enter comes while the translation runs. It starts nothing new, as the count of one
  // shows, but has the result inserted as soon as the idle pass picks it up.
  window.OnTranslateCommand();
  ASSERT_EQ(engine_->started.size(), 1u);
  Finish(engine_->started[0], u"こんにちは。");
  window.OnIdle();
  EXPECT_EQ(surface_.inserted, (std::vector<std::u16string>{u"こんにちは。"}));
  EXPECT_FALSE(window.IsShowingTranslation());
  EXPECT_FALSE(surface_.shown);
}

TEST_F(MainWindowTest, AbnormalEndIsShownNeverCommitted) {
  TestWindow window(surface_, engine_.Get());
  Type(window, u"Hello.");
  window.OnTranslateCommand();
  window.OnTranslateCommand();
  // False makes the engine report an abnormal end. That overrides the commit asked for by the
  // second Enter, so the half-finished text is put before the user instead.
  Finish(engine_->started[0], u"こん", false);
  window.OnIdle();
  EXPECT_TRUE(surface_.inserted.empty());
  EXPECT_TRUE(window.IsShowingTranslation());
  EXPECT_EQ(surface_.pane, u"こん");
  EXPECT_TRUE(surface_.shown);
}

TEST_F(MainWindowTest, FailedInsertKeepsTheTranslationShownAndBeeps) {
  TestWindow window(surface_, engine_.Get());
  Type(window, u"Hello.");
  window.OnTranslateCommand();
  Finish(engine_->started[0], u"こんにちは。");
  window.OnIdle();
  // The program in front now refuses the text. The window must stay up with the translation, or
  // the user would lose it.
  surface_.insertWorks = false;
  window.OnTranslateCommand();
  EXPECT_EQ(surface_.beeps, 1);
  EXPECT_TRUE(surface_.shown);
  EXPECT_TRUE(window.IsShowingTranslation());
  EXPECT_EQ(surface_.pane, u"こんにちは。");
}

TEST_F(MainWindowTest, NewTextCancelsAndLateCallsReachNothing) {
  TestWindow window(surface_, engine_.Get());
  Type(window, u"First.");
  window.OnTranslateCommand();
  // The same text again changes nothing: the translation keeps running.
  window.SetSourceText(u"First.");
  EXPECT_TRUE(window.IsTranslating());
  // A different text ends the running translation at once. The client's CR LF becomes LF in the
  // pane, while GetNormalisedSource gives CR LF again.
  window.SetSourceText(u"Second.\r\nLine.");
  EXPECT_FALSE(window.IsTranslating());
  EXPECT_EQ(surface_.pane, u"Second.\nLine.");
  EXPECT_EQ(window.GetNormalisedSource(), u"Second.\r\nLine.");
  // The engine still holds the callbacks of the cancelled translation. Finish expects S_OK from
  // them, so late calls must be answered with success even though their text goes nowhere.
  Finish(engine_->started[0], u"最初。");
  window.OnIdle();
  EXPECT_FALSE(window.IsShowingTranslation());
  EXPECT_EQ(surface_.pane, u"Second.\nLine.");
}

TEST_F(MainWindowTest, SourceSetBeforeTheWindowIsShownOnceItExists) {
  surface_.exists = false;
  TestWindow window(surface_, engine_.Get());
  // Without a window there is no pane to write to, so the text is held aside; GetSourceText
  // already answers with it, and TakeOverPendingSource moves it into the pane later.
  window.SetSourceText(u"Early.");
  EXPECT_EQ(window.GetSourceText(), u"Early.");
  surface_.exists = true;
  window.TakeOverPendingSource();
  EXPECT_EQ(surface_.pane, u"Early.");
  window.OnTranslateCommand();
  ASSERT_EQ(engine_->started.size(), 1u);
  EXPECT_EQ(engine_->started[0].source, u"Early.");
}

TEST_F(MainWindowTest, OlderEngineGetsTheLoggerWithTheStart) {
  auto engine = zr::MakeObject<Engine2>();
  TestWindow window(surface_, engine.Get());
  Type(window, u"Hello.");
  window.OnTranslateCommand();
  ASSERT_EQ(engine->started.size(), 1u);
  // Engine2 has no put_errorInterface, so the logger can reach it only as an argument of
  // StartTranslation. The fixture's own engine must stay unused.
  EXPECT_TRUE(engine->started[0].errors);
  ASSERT_EQ(engine_->started.size(), 0u);
}

TEST_F(MainWindowTest, EngineErrorsAreShownBySeverity) {
  TestWindow window(surface_, engine_.Get());
  Type(window, u"Hello.");
  window.OnTranslateCommand();
  // Engine3 keeps the logger it got through put_errorInterface, so finding one here shows that the
  // window set it before the start.
  ASSERT_TRUE(engine_->started[0].errors);
  auto logger = zr::QueryAs<ITranslationError>(engine_->started[0].errors.Get());
  ASSERT_TRUE(logger);
  for (LONG severity : {0, 1, 2, 3}) {
    // A zeroed VARIANT is VT_EMPTY: the logger gets a summary and none of the optional details.
    VARIANT empty{};
    zr::Bstr summary(u"summary " + std::u16string(1, static_cast<char16_t>(u'0' + severity)));
    EXPECT_EQ(logger->LogError(severity, 1, empty, empty, empty, empty, summary.Get()), S_OK);
  }
  // Four errors are logged and each call succeeds, but only two of the severities lead to an
  // alert.
  ASSERT_EQ(alerts_.shown.size(), 2u);
  EXPECT_EQ(alerts_.shown[0].alert, 304);
  EXPECT_EQ(alerts_.shown[1].alert, 304);
}

// The failure mark only keeps the window from starting the engine by itself: every Enter tries
// and says why it fails, never nothing at all.
TEST_F(MainWindowTest, EngineThatCannotStartIsReportedAtEveryEnter) {
  TestWindow window(surface_, nullptr);
  Type(window, u"Hello.");
  // The second press meets a window already marked as failed and must still throw, not return
  // quietly because of the mark.
  for (int press = 0; press < 2; ++press) {
    EXPECT_THROW(window.OnTranslateCommand(), TranslationEngineCreationError) << press;
    EXPECT_TRUE(window.EngineFailed());
    EXPECT_FALSE(window.IsTranslating());
  }
}

namespace {

// An engine whose starts answer `result` (the translation is kept when it succeeds).
class StartAnswering : public Engine3 {
 public:
  HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress, IDispatch* errors,
                           IDispatch** out) override {
    // Refused starts are counted too. A refusal returns before the source is read or a translation
    // is kept, so the started list holds successful starts alone.
    ++starts;
    if (FAILED(result)) return result;
    return Engine3::StartTranslation(source, sink, progress, errors, out);
  }
  HRESULT result = S_OK;
  int starts = 0;
};

// A window that starts a new engine whenever it holds none, as the engine locator starts a new
// engine program.
class StartingWindow : public MainWindow {
 public:
  explicit StartingWindow(Surface& surface) : MainWindow(surface) {}
  zr::ComPtr<IDispatch> GetCurrentEngine() override {
    // The window holds no engine at first and again after it has let a lost one go. Each time a
    // new engine is made with the answer set in nextResult, and the base class then returns the
    // held one. The engines list keeps them all, so its size tells how often one was started.
    if (!GetSuite().HeldEngine()) {
      engines.push_back(zr::MakeObject<StartAnswering>());
      engines.back()->result = nextResult;
      SetEngineObjects(engines.back().Get(), zr::MakeObject<FakePreferences>().Get(), nullptr);
    }
    return MainWindow::GetCurrentEngine();
  }
  std::vector<zr::ComPtr<StartAnswering>> engines;
  HRESULT nextResult = S_OK;
};

}  // namespace

TEST_F(MainWindowTest, FailedStartLeavesEnterToTranslateAgain) {
  struct Case {
    const char* name;
    HRESULT result;
    const char* told;  // the words of the alert, or null for the failure's own report
  };
  const Case cases[] = {
      {"the engine's process ended", RPC_E_SERVER_DIED, "The translation engine has stopped."},
      {"the engine did not answer", RPC_E_TIMEOUT, "did not answer"},
      {"another failure", E_FAIL, nullptr},
  };
  InstallClientAlertHook();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorded alerts belong to the fixture and would carry over from the case before, while
    // the window is new for each case.
    alerts_.shown.clear();
    StartingWindow window(surface_);
    window.nextResult = c.result;
    Type(window, u"Hello.");
    if (c.told) {
      // The silent exception goes with an alert already shown, so whoever catches it need not
      // report again. Any other failure passes on as a ComError without an alert.
      EXPECT_THROW(window.OnTranslateCommand(), SilentErrorException);
      ASSERT_EQ(alerts_.shown.size(), 1u);
      EXPECT_EQ(alerts_.shown[0].alert, 304);
      EXPECT_NE(alerts_.shown[0].text.find(c.told), std::string::npos) << alerts_.shown[0].text;
    } else {
      EXPECT_THROW(window.OnTranslateCommand(), zr::ComError);
      EXPECT_TRUE(alerts_.shown.empty());
    }
    EXPECT_FALSE(window.IsTranslating());
    // The next Enter translates (with a new engine after a lost one), and the result is shown.
    window.nextResult = S_OK;
    // Both answers must change. After a plain failure the window keeps its engine, which has to
    // succeed now; after a lost one it makes a new engine, which takes nextResult. Hence two
    // engines where an alert was shown and one otherwise.
    window.engines.back()->result = S_OK;
    window.OnTranslateCommand();
    ASSERT_EQ(window.engines.size(), c.told ? 2u : 1u);
    ASSERT_EQ(window.engines.back()->started.size(), 1u);
    Finish(window.engines.back()->started[0], u"こんにちは。");
    window.OnIdle();
    EXPECT_TRUE(window.IsShowingTranslation());
    EXPECT_EQ(surface_.pane, u"こんにちは。");
    EXPECT_EQ(alerts_.shown.size(), c.told ? 1u : 0u);
  }
  // The hook would outlast this test, so it is emptied again.
  SetAlertHook({});
}

// A client hands over another engine while a translation runs: nothing waits for the old result,
// and Enter translates with the new engine.
TEST_F(MainWindowTest, ClientsEngineStopsTheTranslationAndEnterUsesIt) {
  // TestWindow would always answer with its fixed engine. This window leaves GetCurrentEngine
  // alone, so the engine handed over by the client is the one used.
  class ClientsWindow : public MainWindow {
   public:
    using MainWindow::MainWindow;
    zr::ComPtr<IDispatch> GetCurrentEnginePreferences() override { return {}; }
  };
  ClientsWindow window(surface_);
  window.SetEngineEtc(engine_.Get(), zr::MakeObject<FakePreferences>().Get(), nullptr);
  Type(window, u"The dog ran.");
  window.OnTranslateCommand();
  ASSERT_EQ(engine_->started.size(), 1u);
  auto other = zr::MakeObject<Engine3>();
  window.SetEngineEtc(other.Get(), zr::MakeObject<FakePreferences>().Get(), nullptr);
  // The handover itself ends the translation and the watch on it; no idle pass is needed. The
  // typed text stays, and the next Enter sends it to the new engine.
  EXPECT_FALSE(window.IsTranslating());
  EXPECT_FALSE(surface_.watching);
  window.OnTranslateCommand();
  ASSERT_EQ(other->started.size(), 1u);
  EXPECT_EQ(other->started[0].source, u"The dog ran.");
}

TEST_F(MainWindowTest, TranslationWhoseEngineFallsSilentIsLetGoAndTold) {
  InstallClientAlertHook();
  StartingWindow window(surface_);
  Type(window, u"The cat sat.");
  {
    // Within the limit the translation runs on.
    ScopedCallTimeLimit limit(60000);
    // The limit of 60 seconds holds for this block only; its end puts the former one back.
    window.OnTranslateCommand();
    EXPECT_TRUE(surface_.watching);
    window.CheckRunningTranslation();
    EXPECT_TRUE(window.IsTranslating());
  }
  // Past the limit without a call back, the translation goes.
  window.NewTranslation();
  Type(window, u"The cat sat.");
  ScopedCallTimeLimit limit(30);
  window.OnTranslateCommand();
  ASSERT_EQ(window.engines.size(), 1u);
  // NewTranslation drops the text but not the engine, so the same engine has now been started
  // twice, and the silent run is the second.
  ASSERT_EQ(window.engines[0]->started.size(), 2u);
  // Sleeping 60 ms against a limit of 30 ms leaves a margin, so the check below surely finds the
  // limit passed.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  window.CheckRunningTranslation();
  EXPECT_FALSE(window.IsTranslating());
  EXPECT_FALSE(surface_.watching);
  ASSERT_EQ(alerts_.shown.size(), 1u);
  EXPECT_NE(alerts_.shown[0].text.find("did not answer"), std::string::npos) << alerts_.shown[0].text;
  // The typed text stays to be translated again; a later call of the old engine reaches nothing.
  EXPECT_EQ(surface_.pane, u"The cat sat.");
  EXPECT_FALSE(window.IsShowingTranslation());
  // The finish belongs to the run that was let go. Its calls must succeed without bringing the
  // text into the pane.
  Finish(window.engines[0]->started[1], u"遅すぎる。");
  window.OnIdle();
  EXPECT_EQ(surface_.pane, u"The cat sat.");
  // Enter starts a new engine; its translation comes and is shown. Checks while it talks keep it.
  window.OnTranslateCommand();
  ASSERT_EQ(window.engines.size(), 2u);
  ASSERT_EQ(window.engines[1]->started.size(), 1u);
  Finish(window.engines[1]->started[0], u"猫が座った。");
  // The 30 ms limit is still in force, but the engine has just called back, so the check must not
  // give this translation up.
  window.CheckRunningTranslation();
  window.OnIdle();
  EXPECT_EQ(surface_.pane, u"猫が座った。");
  EXPECT_EQ(alerts_.shown.size(), 1u);
  SetAlertHook({});
}

TEST_F(MainWindowTest, ChangedSharedSettingsAreTakenInTheNextIdlePass) {
  class CountingWindow : public TestWindow {
   public:
    using TestWindow::TestWindow;
    // Counts the calls instead of refreshing, so the test can tell one refresh from several.
    void RefreshCurrentEnginePreferences() override { ++refreshed; }
    int refreshed = 0;
  };
  // Atomic because the watcher may call from a thread of its own. The counter is declared before
  // the watcher that uses it, and the watcher before the window that points to it, so each
  // outlives its user.
  std::atomic<int> wakes{0};
  SharedEngineOptionsRegistryKeyWatcher watcher([&] { ++wakes; });
  CountingWindow window(surface_, engine_.Get());
  window.SetSettingsWatcher(&watcher);
  watcher.SetWatchEnabled(true);
  ASSERT_TRUE(watcher.IsWatching());
  EXPECT_FALSE(window.OnIdle());
  ZRPrefsFile_TranslationEnginePrefs().SetStringValue("Politeness", "Desu");
  // Waits for the first wake in steps of 10 ms, 500 at most, so a change that is never noticed
  // fails the test after about five seconds instead of hanging it.
  for (int i = 0; i < 500 && wakes == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(wakes, 0);
  // True tells that the pass had work to do. The change is then used up: the next pass returns
  // false and the refresh is not repeated.
  EXPECT_TRUE(window.OnIdle());
  EXPECT_EQ(window.refreshed, 1);
  EXPECT_FALSE(window.OnIdle());
  // Switched off, changes go unseen.
  watcher.SetWatchEnabled(false);
  EXPECT_FALSE(watcher.IsWatching());
  const int before = wakes;
  ZRPrefsFile_TranslationEnginePrefs().SetStringValue("Politeness", "Dearu");
  // A wake that must not come cannot be waited for, so the test allows 200 ms for one and then
  // compares the counts.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(wakes, before);
}

TEST_F(MainWindowTest, AShownTranslationStepsByWordAndTakesAChosenAlternate) {
  auto engine = zr::MakeObject<AlternatesEngine>();
  // The engine implements two dispatch interfaces, so a plain conversion to IDispatch would be
  // ambiguous; Dispatch picks one.
  TestWindow window(surface_, engine->Dispatch());
  Type(window, u"I saw a man.");
  window.OnTranslateCommand();
  ASSERT_EQ(engine->started.size(), 1u);
  // Each extent is a start and a length. "saw" is at 2 with length 3 in the source and its
  // translation at 4 with length 2; 12 is the length of the whole source sentence.
  WriteSentence(engine->started[0], {Word({0, 1}, {0, 1}), Word({8, 3}, {2, 1}), Word({2, 3}, {4, 2})}, 12,
                u"私は男を見た。");
  // Words are stepped through only once the translation is shown.
  EXPECT_FALSE(window.FindWordNear(0, true));
  // Done is called directly, since Finish would write a text of its own on top of the sentence.
  zr::QueryAs<ISimpleTranslationProgress>(engine->started[0].callbacks.Get())->Done(1);
  window.OnIdle();
  ASSERT_EQ(surface_.pane, u"私は男を見た。");
  EXPECT_EQ(surface_.selection, (PaneSpan{0, 1}));
  EXPECT_EQ(window.FindWordNear(0, true), (PaneSpan{0, 1}));
  // A span is a start and an end, so the word at 4 with length 2 becomes 4 to 6. Offset 3 is a
  // particle that belongs to no word, and the search forward goes on to the next one.
  EXPECT_EQ(window.FindWordNear(3, true), (PaneSpan{4, 6}));

  EXPECT_EQ(window.ListAlternates(5), (std::vector<std::u16string>{u"見た", u"会った"}));
  EXPECT_EQ(window.AlternateWord(), u"見た");
  // Index 1 is the second alternate. It has three characters where the old word had two, so the
  // selection grows to 4 to 7, and the engine is told of the choice.
  window.ApplyAlternate(1);
  EXPECT_EQ(surface_.pane, u"私は男を会った。");
  EXPECT_EQ(surface_.selection, (PaneSpan{4, 7}));
  EXPECT_EQ(engine->alternates->learned, std::vector<LONG>{1});

  // The rewritten translation is what Enter puts into the program in front.
  window.OnTranslateCommand();
  EXPECT_EQ(surface_.inserted, (std::vector<std::u16string>{u"私は男を会った。"}));
}

TEST_F(MainWindowTest, EditingTheTranslationDropsItsWords) {
  auto engine = zr::MakeObject<AlternatesEngine>();
  TestWindow window(surface_, engine->Dispatch());
  Type(window, u"I saw.");
  window.OnTranslateCommand();
  WriteSentence(engine->started[0], {Word({2, 3}, {0, 2})}, 6, u"見た。");
  zr::QueryAs<ISimpleTranslationProgress>(engine->started[0].callbacks.Get())->Done(1);
  window.OnIdle();
  ASSERT_EQ(window.FindWordNear(0, true), (PaneSpan{0, 2}));
  // The list is fetched before the edit, so that an open list is there for the edit to drop.
  ASSERT_EQ(window.ListAlternates(0).size(), 2u);
  Type(window, u"見たよ。");
  EXPECT_FALSE(window.FindWordNear(0, true));
  EXPECT_TRUE(window.ListAlternates(0).empty());
  // The choice comes too late: the word offsets belong to the text before the edit. It must
  // neither change the pane nor teach the engine anything.
  window.ApplyAlternate(0);
  EXPECT_EQ(surface_.pane, u"見たよ。");
  EXPECT_TRUE(engine->alternates->learned.empty());
}

namespace {

// A window whose engine switches are recorded, with the current engine's description.
class SwitchingWindow : public TestWindow {
 public:
  SwitchingWindow(Surface& surface, IDispatch* engine) : TestWindow(surface, engine) {}
  // Records the switch as "source>target" and makes the description current. The engine itself
  // stays the one given to the constructor.
  void SwitchToEngine(const EngineSpecificationRef& spec) override {
    switched.push_back(spec.GetSourceLanguage() + ">" + spec.GetTargetLanguage());
    current = spec;
  }
  zr::ComPtr<IDispatch> GetCurrentEngineSpecificationObject() override {
    return zr::ComPtr<IDispatch>(current.Dispatch());
  }
  std::vector<std::string> switched;
  EngineSpecificationRef current;
};

EngineSpecificationRef Specification(const char16_t* source, const char16_t* target) {
  return EngineSpecificationRef(zr::MakeObject<FakeSpecification>(source, target).Get());
}

}  // namespace

TEST_F(MainWindowTest, AnotherEngineEmptiesAShownTranslationAndIsTriedEvenAfterAFailure) {
  struct Case {
    const char* name;
    bool translate;        // the typed text is translated and shown first
    bool failed;           // the engine had failed
    bool emptySpec;        // the chooser gave no engine
    const char16_t* pane;  // the pane afterwards
  };
  const Case cases[] = {
      {"a shown translation goes", true, false, false, u""},
      {"typed text stays", false, false, false, u"The cat sat."},
      {"a failure is forgotten", false, true, false, u"The cat sat."},
      {"no engine changes nothing", true, false, true, u"猫が座った。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeSurface surface;
    SwitchingWindow window(surface, c.failed ? nullptr : engine_.Get());
    // Type writes to the fixture's surface, but each case has one of its own, so the two steps of
    // typing are done by hand here.
    surface.pane = u"The cat sat.";
    window.OnPaneTextChanged();
    if (c.translate) {
      window.OnTranslateCommand();
      Finish(engine_->started.back(), u"猫が座った。");
      window.OnIdle();
      ASSERT_TRUE(window.IsShowingTranslation());
    }
    if (c.failed) {
      // Asking for the engine throws and leaves the failure mark, which the change of engine below
      // has to clear.
      EXPECT_ANY_THROW(window.GetEngine());
      ASSERT_TRUE(window.EngineFailed());
    }
    window.NoteCurrentEngineChanged(c.emptySpec ? EngineSpecificationRef() : Specification(u"English", u"Japanese"));
    EXPECT_EQ(surface.pane, c.pane);
    EXPECT_EQ(window.switched.size(), c.emptySpec ? 0u : 1u);
    EXPECT_EQ(surface.engineChanges, c.emptySpec ? 0 : 1);
    // False in each of these cases: the one engine that failed is followed by a real description,
    // and that clears the mark.
    EXPECT_EQ(window.EngineFailed(), c.failed && c.emptySpec);
    if (!c.emptySpec) {
      EXPECT_FALSE(window.IsShowingTranslation());
    }
    // The engine is shared by the cases, so its kept translations are dropped before the next one.
    engine_->started.clear();
  }
}

TEST_F(MainWindowTest, ThePaneIsInTheEnginesSourceOrTargetLanguageAndLearnsItAnewAfterAChange) {
  SwitchingWindow window(surface_, engine_.Get());
  EXPECT_EQ(window.PaneLanguage(), u"");  // no engine description yet
  window.current = Specification(u"English", u"Japanese");
  Type(window, u"Hello.");
  // The empty answer above was not kept as final: once a description is there, the window learns
  // the languages from it.
  EXPECT_EQ(window.PaneLanguage(), u"English");
  window.SetShowingTranslation(true);
  EXPECT_EQ(window.PaneLanguage(), u"Japanese");
  window.SetShowingTranslation(false);
  // The two languages change places, so the source is now Japanese. Languages remembered from
  // before the change would still give English here.
  window.NoteCurrentEngineChanged(Specification(u"Japanese", u"English"));
  EXPECT_EQ(window.PaneLanguage(), u"Japanese");
  // An engine that cannot start leaves the languages last learned.
  SwitchingWindow broken(surface_, nullptr);
  broken.current = Specification(u"English", u"Japanese");
  // A description is at hand, but the engine cannot start and this window has learned no languages
  // before, so the answer is empty and nothing is thrown.
  EXPECT_EQ(broken.PaneLanguage(), u"");
}

}  // namespace keyglint
