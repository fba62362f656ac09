// Tests of the background translation in one process: translations on the worker with test
// sources, sinks, progress and error objects; cancel, failures and the older interface.
#include "engine/server/background_translation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/server/preference_decoding.h"
#include "engine/server/preference_failures.h"
#include "engine/server/preferences_accessor.h"
#include "platform/com/activation.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/translation_test_support.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/registry/temporary_registry.h"

namespace {

using namespace std::chrono_literals;
using zr::ComPtr;
using zr::MakeObject;
using zr::testing::ChunkSource;
using zr::testing::CompletionProgress;
using zr::testing::FancySink;
using zr::testing::GatedSource;
using zr::testing::PlainSink;
using zr::testing::RecordingErrorLogger;
using zr::testing::SlowSource;

// Every test gets its own registry, loader, preferences, progress and error objects, so nothing
// recorded in one test is seen by the next. Most tests start a job, wait on the progress object
// for Done, and only then read what the sink and the error object collected.
class BackgroundTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SUCCEEDED also accepts S_FALSE, which CoInitializeEx returns when the thread has been
    // initialized already; that call too must be paired with the CoUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    // This must come after the defaults are filled in, so that it is the last value written for
    // the setting.
    zr::testing::Set(*prefs_, u"UseLearning", u"0");
  }
  void TearDown() override { CoUninitialize(); }

  // The result is a borrowed pointer: no reference is added, and it is good only while prefs_
  // holds the object. The cast names one interface, through which IDispatch is reached.
  IDispatch* Prefs() { return static_cast<ITranslationPreferences2*>(prefs_.Get()); }
  ComPtr<BackgroundTranslation> NewTranslation() { return MakeObject<BackgroundTranslation>(loader_); }
  // Both interfaces have a Start, with different parameters, so each test says through Current or
  // Older which one it means. The casts add no reference; the caller's ComPtr must outlive the
  // pointer.
  static IBackgroundTranslation2* Current(const ComPtr<BackgroundTranslation>& t) {
    return static_cast<IBackgroundTranslation2*>(t.Get());
  }
  static IBackgroundTranslation* Older(const ComPtr<BackgroundTranslation>& t) {
    return static_cast<IBackgroundTranslation*>(t.Get());
  }

  // Starts a translation and waits for its Done.
  HRESULT RunToDone(IDispatch* source, IDispatch* sink, IDispatch* errors = nullptr) {
    // The translation lives only in this call, so the wait for Done has to happen here: releasing
    // it earlier would cancel the job. A refused Start is returned without waiting, because no
    // Done follows it. The wait uses EXPECT, as ASSERT cannot be used in a function that returns a
    // value.
    auto translation = NewTranslation();
    HRESULT hr = Current(translation)->Start(Prefs(), source, sink, progress_.Get(), errors, nullptr);
    if (SUCCEEDED(hr)) {
      EXPECT_TRUE(progress_->WaitDone());
    }
    return hr;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  zr::TemporaryRegistry registry_;
  // The preferences and every translation made here share this one loader, so a test that sets its
  // onLoad changes how dictionaries load for all of them.
  std::shared_ptr<zr::testing::ScriptedLoader> loader_ = std::make_shared<zr::testing::ScriptedLoader>();
  ComPtr<TranslationPreferences> prefs_;
  ComPtr<CompletionProgress> progress_ = MakeObject<CompletionProgress>();
  ComPtr<RecordingErrorLogger> errors_ = MakeObject<RecordingErrorLogger>();
};

TEST_F(BackgroundTranslationTest, TranslatesIntoAPlainSinkAndTellsItIsDone) {
  auto translation = NewTranslation();
  // Starts at a value other than the expected one, so the -1 must have been written by the call.
  // With S_OK, -1 means that no job was started yet.
  LONG progress = 0;
  EXPECT_EQ(Current(translation)->get_Progress(&progress), S_OK);
  EXPECT_EQ(progress, -1);

  const std::u16string text = u"The cat sat on the mat. It was warm!\nA last line";
  // The cut at 10 falls inside a word, giving "The cat sa" and "t on the mat. ...". The output
  // matches only if the chunks are joined before the text is divided into words.
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{text.substr(0, 10), text.substr(10)});
  auto sink = MakeObject<PlainSink>();
  ASSERT_EQ(
      Current(translation)->Start(Prefs(), source.Get(), sink.Get(), progress_.Get(), errors_->AsDispatch(), nullptr),
      S_OK);
  ASSERT_TRUE(progress_->WaitDone());
  EXPECT_EQ(sink->All(), text);
  EXPECT_EQ(progress_->LastDone(), 1);
  EXPECT_TRUE(errors_->errors.empty());

  // The worker ends right after Done; then no chain runs.
  LONG running = 1;
  // Done is sent from the worker before it has quite ended, so Running may still be 1 for a
  // moment. The loop allows 2000 polls of at least 1 ms, about two seconds, before the check below
  // fails.
  for (int i = 0; i < 2000 && running; ++i) {
    ASSERT_EQ(Current(translation)->get_Running(&running), S_OK);
    if (running) std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(running, 0);
  // A finished job answers differently from one never started: E_INVALIDARG here, against S_OK
  // with -1 at the top of the test.
  EXPECT_EQ(Current(translation)->get_Progress(&progress), E_INVALIDARG);
  // Terminate after the end is accepted and has no effect; the count below shows that it brings no
  // second Done.
  EXPECT_EQ(Current(translation)->Terminate(), S_OK);
  EXPECT_EQ(progress_->DoneCalls(), 1);
}

TEST_F(BackgroundTranslationTest, AFancySinkGetsSentencesWithTheCallersLineEnds) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"First line.\r\nSecond line."});
  auto sink = MakeObject<FancySink>();
  ASSERT_EQ(RunToDone(source.Get(), static_cast<IFancyTranslationSink*>(sink.Get())), S_OK);
  std::u16string all;
  // The text may arrive in any number of sentences, so only their joined output is compared. The
  // line end has to come back as \r\n, not as a bare \n.
  for (const auto& s : sink->sentences) all += s.output;
  EXPECT_EQ(all, u"First line.\r\nSecond line.");
  // A sink that offers the fancy interface is served through it alone.
  EXPECT_EQ(sink->plainCalls, 0);
}

TEST_F(BackgroundTranslationTest, TerminateInTheMiddleCancelsAndReportsTheCancel) {
  auto source = MakeObject<GatedSource>(u"One more sentence. ", 100000, 5);
  auto sink = MakeObject<PlainSink>();
  auto translation = NewTranslation();
  ASSERT_EQ(
      Current(translation)->Start(Prefs(), source.Get(), sink.Get(), progress_.Get(), errors_->AsDispatch(), nullptr),
      S_OK);
  // From here the source holds the worker at its gate, so the progress and running checks below
  // see a job in mid-run whatever the machine's speed.
  ASSERT_TRUE(source->WaitReached());
  LONG progress = -1;
  EXPECT_EQ(Current(translation)->get_Progress(&progress), S_OK);
  EXPECT_GE(progress, 0);
  LONG running = 0;
  EXPECT_EQ(Current(translation)->get_Running(&running), S_OK);
  EXPECT_EQ(running, 1);
  // The gate is still closed, so Terminate must return without waiting for the worker; if it
  // waited, Open would never be reached and the test would hang.
  EXPECT_EQ(Current(translation)->Terminate(), S_OK);
  source->Open();
  ASSERT_TRUE(progress_->WaitDone());
  // The sentence is 19 characters long, so the limit is 5 * 19 + 1 = 96: at most 95 characters,
  // five whole sentences, may have reached the sink.
  EXPECT_LT(sink->All().size(), 5 * 19u + 1);
  ASSERT_EQ(errors_->errors.size(), 1u);
  // A cancel is told with severity 2, while the failures tested further down have severity 3.
  EXPECT_EQ(errors_->errors[0].severity, 2);
  EXPECT_EQ(errors_->errors[0].code, 7);
  // A cancelled run did not end normally.
  EXPECT_EQ(progress_->LastDone(), 0);
}

TEST_F(BackgroundTranslationTest, ProgressAndTerminateMayComeAsTheChainIsDestroyed) {
  // Callers poll while translations end; a chain used after its destruction would be caught by
  // the address sanitizer.
  for (int run = 0; run < 20; ++run) {
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"A short text. ", u"It ends soon."});
    auto sink = MakeObject<PlainSink>();
    auto progress = MakeObject<CompletionProgress>();
    auto translation = NewTranslation();
    std::atomic<bool> stop{false};
    // The poller starts before the job and stops only after Done, so its calls fall before, during
    // and around the end of the chain. It ignores the results, since each of those moments has a
    // different right answer. It is joined before the translation it refers to goes out of scope.
    std::thread poller([&] {
      LONG value = 0;
      while (!stop) Current(translation)->get_Progress(&value);
    });
    ASSERT_EQ(Current(translation)->Start(Prefs(), source.Get(), sink.Get(), progress.Get(), nullptr, nullptr), S_OK);
    // Odd runs are cancelled and even runs go to their end, ten of each. A cancel may cut the text
    // anywhere, so the output is compared for even runs alone.
    if (run % 2) Current(translation)->Terminate();
    ASSERT_TRUE(progress->WaitDone());
    stop = true;
    poller.join();
    if (run % 2 == 0) {
      EXPECT_EQ(sink->All(), u"A short text. It ends soon.");
    }
  }
}

TEST_F(BackgroundTranslationTest, ReleasingARunningTranslationCancelsItAndWaitsForTheWorker) {
  auto source = MakeObject<SlowSource>(u"Slowly. ", 1000000, 100us);
  auto sink = MakeObject<PlainSink>();
  auto translation = NewTranslation();
  ASSERT_EQ(
      Current(translation)->Start(Prefs(), source.Get(), sink.Get(), progress_.Get(), errors_->AsDispatch(), nullptr),
      S_OK);
  std::this_thread::sleep_for(20ms);
  // This drops the test's only reference. The checks below do not wait for Done, so they hold only
  // if the release itself blocks until the worker has ended.
  translation = nullptr;
  // Released only after the worker ended: Done and the cancel report are already there.
  EXPECT_EQ(progress_->DoneCalls(), 1);
  ASSERT_EQ(errors_->errors.size(), 1u);
  EXPECT_EQ(errors_->errors[0].code, 7);
}

TEST_F(BackgroundTranslationTest, ASecondStartEndsTheFirstJobBeforeItRuns) {
  auto slow = MakeObject<SlowSource>(u"Slowly. ", 1000000, 100us);
  auto firstSink = MakeObject<PlainSink>();
  auto firstErrors = MakeObject<RecordingErrorLogger>();
  // The first job has its own progress and error objects, so that its Done and its cancel report
  // cannot be confused with those of the second.
  auto firstProgress = MakeObject<CompletionProgress>();
  auto translation = NewTranslation();
  ASSERT_EQ(Current(translation)
                ->Start(Prefs(), slow.Get(), firstSink.Get(), firstProgress.Get(), firstErrors->AsDispatch(), nullptr),
            S_OK);
  std::this_thread::sleep_for(10ms);
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"Second text."});
  auto sink = MakeObject<PlainSink>();
  ASSERT_EQ(Current(translation)->Start(Prefs(), source.Get(), sink.Get(), progress_.Get(), nullptr, nullptr), S_OK);
  // Checked without a wait: by the time the second Start returns, the first job must have been
  // cancelled and have sent its Done.
  EXPECT_EQ(firstProgress->DoneCalls(), 1);
  ASSERT_EQ(firstErrors->errors.size(), 1u);
  EXPECT_EQ(firstErrors->errors[0].code, 7);
  ASSERT_TRUE(progress_->WaitDone());
  EXPECT_EQ(sink->All(), u"Second text.");
}

TEST_F(BackgroundTranslationTest, MissingRequiredObjectsAreRefusedWithoutAJob) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"Text."});
  auto sink = MakeObject<PlainSink>();
  struct Case {
    IDispatch* prefs;
    IDispatch* source;
    IDispatch* sink;
  } cases[] = {{nullptr, source.Get(), sink.Get()}, {Prefs(), nullptr, sink.Get()}, {Prefs(), source.Get(), nullptr}};
  for (const Case& c : cases) {
    auto translation = NewTranslation();
    EXPECT_EQ(Current(translation)->Start(c.prefs, c.source, c.sink, progress_.Get(), nullptr, nullptr), E_INVALIDARG);
    // Both start at values that would fail the checks, so a getter that wrote nothing would be
    // noticed.
    LONG progress = 0, running = 1;
    EXPECT_EQ(Current(translation)->get_Progress(&progress), S_OK);
    EXPECT_EQ(progress, -1);
    EXPECT_EQ(Current(translation)->get_Running(&running), S_OK);
    EXPECT_EQ(running, 0);
  }
  // A refused Start sends no Done, so a caller must look at the result before waiting. The source
  // is not read either, even in the cases where it was given.
  EXPECT_EQ(progress_->DoneCalls(), 0);
  EXPECT_EQ(source->reads, 0u);
}

TEST_F(BackgroundTranslationTest, FailuresAreReportedOnceBeforeDoneWithFalse) {
  struct Case {
    const char* name;
    // Either script may be null, which makes an empty std::function; the loop tests for that
    // before calling it.
    std::function<void(ChunkSource&)> scriptSource;
    std::function<void(zr::testing::ScriptedLoader&)> scriptLoader;
    LONG code;
    // Left empty where the argument is not checked. For the failing read it is the error code as a
    // signed decimal: STG_E_READFAULT, 0x8003001E, becomes "-2147287010".
    std::string arg1;
  } cases[] = {
      {"a failing read", [](ChunkSource& s) { s.failAt = 1, s.failure = STG_E_READFAULT; }, nullptr, 13,
       std::to_string(static_cast<LONG>(STG_E_READFAULT))},
      // The preferences report their own loading failure; it is not reported again.
      {"no system dictionary", nullptr,
       [](zr::testing::ScriptedLoader& l) {
         l.onLoad = [](const PreferencesAccessor&, IUnknown*, DecorePrefs&) { throw NoSystemDictionarySpecified(); };
       },
       11, ""},
      {"a dictionary file error", nullptr,
       [](zr::testing::ScriptedLoader& l) {
         l.onLoad = [](const PreferencesAccessor&, IUnknown*, DecorePrefs&) { throw std::bad_alloc(); };
       },
       15, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loader is shared by the cases, so the hook of the case before must be cleared or its
    // exception would be thrown again.
    loader_->onLoad = nullptr;
    if (c.scriptLoader) c.scriptLoader(*loader_);
    // A change drops the preferences' cached record, so the dictionaries are opened again.
    zr::testing::Set(*prefs_, u"TestCase", zr::Utf8ToUtf16(c.name));
    auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"One. ", u"Two."});
    if (c.scriptSource) c.scriptSource(*source);
    auto sink = MakeObject<PlainSink>();
    auto errors = MakeObject<RecordingErrorLogger>();
    // A new object for each case, so that neither the wait nor the count of Done calls can be met
    // by an earlier run.
    progress_ = MakeObject<CompletionProgress>();
    // Start succeeds even though the run fails: these errors arise on the worker and reach the
    // caller only through the error object and Done.
    ASSERT_EQ(RunToDone(source.Get(), sink.Get(), errors->AsDispatch()), S_OK);
    // A failed run is never reported as one that ended normally.
    EXPECT_EQ(progress_->LastDone(), 0);
    EXPECT_EQ(progress_->DoneCalls(), 1);
    ASSERT_EQ(errors->errors.size(), 1u);
    EXPECT_EQ(errors->errors[0].severity, 3);
    EXPECT_EQ(errors->errors[0].code, c.code);
    if (!c.arg1.empty()) {
      EXPECT_EQ(errors->errors[0].arg1, c.arg1);
    }
  }
}

TEST_F(BackgroundTranslationTest, StartThroughDispatchRefusesArgumentsOfTheWrongType) {
  auto translation = NewTranslation();
  // Six arguments, as many as Start takes, so the call cannot be refused for their number. They
  // hold plain integers and need no VariantClear.
  VARIANT args[6];
  for (VARIANT& a : args) {
    VariantInit(&a);
    V_VT(&a) = VT_I4;
    V_I4(&a) = 7;
  }
  DISPPARAMS params{args, nullptr, 6, 0};
  VARIANT result;
  VariantInit(&result);
  HRESULT hr = Current(translation)->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
  EXPECT_TRUE(FAILED(hr));
  LONG progress = 0;
  EXPECT_EQ(Current(translation)->get_Progress(&progress), S_OK);
  // Still -1: the refused call left no job behind.
  EXPECT_EQ(progress, -1);
}

TEST_F(BackgroundTranslationTest, TheOlderInterfaceUsesTheStoredErrorInterface) {
  auto translation = NewTranslation();
  // A non-null marker that is never dereferenced; it shows that the getter really writes null when
  // nothing is stored.
  IDispatch* stored = reinterpret_cast<IDispatch*>(1);
  ASSERT_EQ(Older(translation)->GetErrorInterface(&stored), S_OK);
  EXPECT_EQ(stored, nullptr);
  ASSERT_EQ(Older(translation)->SetErrorInterface(errors_->AsDispatch()), S_OK);
  ASSERT_EQ(Older(translation)->GetErrorInterface(&stored), S_OK);
  EXPECT_EQ(stored, errors_->AsDispatch());
  // The getter hands out a reference of its own, which the caller must release.
  stored->Release();

  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"One. "});
  source->failAt = 0;
  auto sink = MakeObject<PlainSink>();
  // An object without IDispatch is refused.
  auto notDispatch = MakeObject<zr::testing::NotDispatch>();
  // The refusal leaves the object usable: the same translation is started properly just below.
  EXPECT_EQ(Older(translation)->Start(Prefs(), source.Get(), static_cast<IUnknown*>(notDispatch.Get()), nullptr),
            E_INVALIDARG);
  // This Start has no parameter for an error object, so the failed read can reach errors_ only
  // through the interface stored above. It has the same code, 13, as through the newer interface.
  ASSERT_EQ(Older(translation)->Start(Prefs(), source.Get(), sink.Get(), progress_.Get()), S_OK);
  ASSERT_TRUE(progress_->WaitDone());
  ASSERT_EQ(errors_->errors.size(), 1u);
  EXPECT_EQ(errors_->errors[0].code, 13);
}

TEST_F(BackgroundTranslationTest, SupportsErrorInfoForTheOlderInterfaceOnly) {
  auto translation = NewTranslation();
  ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(translation.As(&support), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IBackgroundTranslation), S_OK);
  // S_FALSE is a success code too, so the two answers must be compared exactly; SUCCEEDED would
  // not tell them apart.
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IBackgroundTranslation2), S_FALSE);
  IDispatch* context = reinterpret_cast<IDispatch*>(1);
  // Without any job the call still succeeds, and it overwrites the marker with null.
  EXPECT_EQ(Current(translation)->get_TranslationContextResult(&context), S_OK);
  EXPECT_EQ(context, nullptr);
}

}  // namespace
