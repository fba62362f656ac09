// The background run against engines made here: what the engine logs reaches the page, a failed
// start and an engine that goes away without Done end the wait with the engine's error, and an
// engine of the older generation gets the logger as StartTranslation's argument.
#include "webproxy/background_translation.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/activation.h"
#include "webproxy/proxy_errors.h"

namespace {

// Drives RunBackgroundTranslation with small engines that follow a script: the severities to log,
// then one of three endings. An engine's start either fails on the spot after logging or returns
// and leaves a worker thread to log, write one text to the sink and perhaps call Done. The two
// engine classes differ in how the logger reaches them, by property or by argument, and share the
// rest through ScriptedEngine. The fixture's Run turns a normal return and a thrown engine error
// into one comparable string.
enum class Ending { kDone, kGoneWithoutDone, kStartFails };

struct Script {
  std::vector<LONG> severities;  // logged one after the other, code 1 each
  Ending ending;
};

// Plays the engine's output: the scripted errors first, then one piece of text. Without a logger
// the errors are skipped and the text is still written.
void LogAndWrite(IDispatch* errors, IDispatch* sink, const Script& script) {
  zr::ComPtr<ITranslationError> logger;
  if (errors) errors->QueryInterface(IID_ITranslationError, reinterpret_cast<void**>(logger.GetAddressOf()));
  VARIANT empty{};
  for (LONG severity : script.severities) {
    BSTR summary = SysAllocString(u"summary");
    if (logger) logger->LogError(severity, 1, empty, empty, empty, empty, summary);
    SysFreeString(summary);
  }
  zr::ComPtr<ITranslationSink> writer;
  sink->QueryInterface(IID_ITranslationSink, reinterpret_cast<void**>(writer.GetAddressOf()));
  BSTR text = SysAllocString(u"\u732B");
  writer->WriteCharacters(text);
  SysFreeString(text);
}

// Runs the script on a thread of its own after StartTranslation has returned, as an engine does.
template <class Engine>
class ScriptedEngine : public zr::ComObject<zr::DualImpl<Engine>> {
 public:
  explicit ScriptedEngine(Script script) : script_(std::move(script)) {}
  // The worker uses this object through a bare this pointer, so it has to end before the members
  // go; destroying a thread that is still joinable would also terminate the program.
  ~ScriptedEngine() {
    if (worker_.joinable()) worker_.join();
  }
  HRESULT put_errorInterface(IDispatch* errors) {
    errors_ = zr::ComPtr<IDispatch>(errors);
    return S_OK;
  }
  HRESULT Start(IDispatch* sink, IDispatch* progress, IDispatch* errors) {
    // A null argument leaves the logger that put_errorInterface stored; otherwise the argument
    // replaces it.
    if (errors) errors_ = zr::ComPtr<IDispatch>(errors);
    if (script_.ending == Ending::kStartFails) {
      // Logged on the calling thread before the failure is returned, so the run already has text
      // collected when it sees E_FAIL.
      LogAndWrite(errors_.Get(), sink, script_);
      return E_FAIL;
    }
    // The worker goes on after Start has returned, so it needs references of its own to the sink
    // and the progress object.
    zr::ComPtr<IDispatch> keptSink(sink), keptProgress(progress);
    worker_ = std::thread([this, keptSink, keptProgress]() mutable {
      LogAndWrite(errors_.Get(), keptSink.Get(), script_);
      zr::ComPtr<ISimpleTranslationProgress> done;
      keptProgress->QueryInterface(IID_ISimpleTranslationProgress, reinterpret_cast<void**>(done.GetAddressOf()));
      if (script_.ending == Ending::kDone) done->Done(1);
      // Dropping the references is what the death of the engine's process does to them.
    });
    return S_OK;
  }
  bool sawErrorArgument = false;

 protected:
  Script script_;
  zr::ComPtr<IDispatch> errors_;
  std::thread worker_;
};

class NewestEngine : public ScriptedEngine<ITranslationEngine3> {
 public:
  using ScriptedEngine::ScriptedEngine;
  HRESULT put_errorInterface(IDispatch* errors) override { return ScriptedEngine::put_errorInterface(errors); }
  HRESULT StartTranslation(IDispatch*, IDispatch* sink, IDispatch* progress, IDispatch*, IDispatch** out) override {
    *out = nullptr;
    // This generation has its logger from put_errorInterface, so none is passed on and the stored
    // one stays.
    return Start(sink, progress, nullptr);
  }
};

class SecondEngine : public ScriptedEngine<ITranslationEngine2> {
 public:
  using ScriptedEngine::ScriptedEngine;
  HRESULT StartTranslation(IDispatch*, IDispatch* sink, IDispatch* progress, IDispatch* errors,
                           IDispatch** out) override {
    *out = nullptr;
    // Recorded before the start, so the test can tell a logger passed as the argument from one
    // that never came.
    sawErrorArgument = errors != nullptr;
    return Start(sink, progress, errors);
  }
};

class CollectingSink : public zr::ComObject<zr::DualImpl<ITranslationSink>> {
 public:
  HRESULT WriteCharacters(BSTR text) override {
    // The length comes from the BSTR itself, so a zero character inside the text would not cut it
    // short.
    written += std::u16string(text, SysStringLen(text));
    return S_OK;
  }
  std::u16string written;
};

class BackgroundTranslationTest : public ::testing::Test {
 protected:
  // SUCCEEDED also accepts S_FALSE, for COM already initialized on this thread, which needs its
  // CoUninitialize just the same.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override { CoUninitialize(); }

  // The error text of a run, or "thrown: " and the text of its ExceptionFromEngine.
  template <class Engine>
  std::u16string Run(const Script& script, bool* sawErrorArgument = nullptr) {
    auto engine = zr::MakeObject<Engine>(script);
    auto sink = zr::MakeObject<CollectingSink>();
    std::u16string text;
    int kept = 0;
    try {
      RunBackgroundTranslation(engine.Get(), nullptr, sink.Get(), text, [&](zr::ComPtr<IDispatch>) { ++kept; });
    } catch (const ExceptionFromEngine& e) {
      // The prefix lets one string tell a thrown error from a returned text.
      text = u"thrown: " + e.Text();
    }
    // Checked after both outcomes, since the callback has to run at least once even when the start
    // fails.
    EXPECT_GE(kept, 1) << "the connection is told of the translation and of its end";
    if (sawErrorArgument) *sawErrorArgument = engine->sawErrorArgument;
    return text;
  }
};

TEST_F(BackgroundTranslationTest, ErrorsOfSeverityThreeAndAboveAreCollectedInOrder) {
  EXPECT_EQ(Run<NewestEngine>({{1, 2}, Ending::kDone}), u"") << "information and warnings stay off the page";
  std::u16string one = Run<NewestEngine>({{3}, Ending::kDone});
  ASSERT_FALSE(one.empty());
  // Two errors of severity 3 give exactly the single text twice, so the severity 1 between them
  // adds nothing.
  EXPECT_EQ(Run<NewestEngine>({{3, 1, 3}, Ending::kDone}), one + one);
  EXPECT_EQ(Run<NewestEngine>({{4}, Ending::kDone}).empty(), false);
}

TEST_F(BackgroundTranslationTest, AnOlderEngineGetsTheLoggerAsItsArgument) {
  bool sawArgument = false;
  std::u16string text = Run<SecondEngine>({{3}, Ending::kDone}, &sawArgument);
  EXPECT_TRUE(sawArgument);
  // Both ways of handing over the logger must lead to the same text.
  EXPECT_EQ(text, Run<NewestEngine>({{3}, Ending::kDone}));
}

TEST_F(BackgroundTranslationTest, AFailedStartOrAnEngineGoneWithoutDoneIsTheEnginesError) {
  struct Case {
    const char* name;
    Script script;
  } cases[] = {
      {"start fails after logging", {{3}, Ending::kStartFails}},
      {"start fails silently", {{}, Ending::kStartFails}},
      {"gone without Done", {{3}, Ending::kGoneWithoutDone}},
      {"gone without Done or a word", {{}, Ending::kGoneWithoutDone}},
  };
  // The text of a run that ends normally is the yardstick for what a failing run must have
  // collected.
  const std::u16string logged = Run<NewestEngine>({{3}, Ending::kDone});
  for (const Case& c : cases) {
    std::u16string text = Run<NewestEngine>(c.script);
    // Searching backwards from position 0 can only match at the start, so this tests for the
    // prefix.
    ASSERT_EQ(text.rfind(u"thrown: ", 0), 0u) << c.name;
    if (!c.script.severities.empty())
      EXPECT_EQ(text, u"thrown: " + logged) << c.name << ": the text collected before the failure";
    else
      EXPECT_GT(text.size(), 8u) << c.name << ": a text of its own";
  }
}

}  // namespace
