// Tests of the translation engine object: its interfaces, its version and language names, its
// error-info support and module lock, its preferences, its description, and its translations
// (synchronous and in the background) in one process.
#include "engine/server/translation_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/server/alternate_words_info.h"
#include "engine/server/memory_source_sink.h"
#include "engine/server/preference_failures.h"
#include "engine/server/server_module.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/translation_test_support.h"
#include "engine/text/tests/caller_objects.h"
#include "engine/text/user_canceled_exception.h"
#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/com/marshal.h"
#include "platform/kernel/synchronization.h"
#include "platform/kernel/unique_handle.h"
#include "platform/registry/temporary_registry.h"

namespace {

// Exercises a TranslationEngine through its COM interfaces. The fixtures enter an apartment, make
// an engine and leave the apartment in TearDown; tests that translate use the fixture that hands
// the engine a scripted loader, so a test can also make loading fail. Text goes in through a
// source and comes out through a sink, either the engine's own behind Translate or the test's
// given to StartTranslation, whose results may be looked at only after the progress object's wait
// for Done. Since engines and their specifications hold module locks, the lock tests compare
// counts with an earlier reading instead of fixed numbers.
std::u16string Text(BSTR value) { return value ? std::u16string(value, SysStringLen(value)) : std::u16string(); }

// 100 MB of English prose made on demand and never held: lines of 32767 characters and an LF,
// one line (64 KB of UTF-16) per read. Character i of the text is At(i), so a sink can check
// what it receives against the text without keeping either.
class GeneratedEnglishSource : public zr::ComObject<zr::DualImpl<ITranslationSource>> {
 public:
  // 100 << 20 is 104857600 characters, exactly 3200 lines of 32768, so full reads use up the text
  // and no shorter last piece occurs.
  static constexpr uint64_t kCharacters = uint64_t{100} << 20;
  static constexpr uint64_t kLineLength = 32768;

  static char16_t At(uint64_t i) {
    // Prose without sentence ends: each line is one sentence of far more words than one
    // translation takes, so it goes through unanalysed and the run costs only its tokens.
    static constexpr std::u16string_view kProse =
        u"The committee met on Tuesday to discuss the new budget, and several members asked whether "
        u"the plan could be finished by March; after a long debate they agreed to publish the report "
        u"next week, and the chairman said that he would sign it ";
    const uint64_t column = i % kLineLength;
    return column == kLineLength - 1 ? u'\n' : kProse[(i / kLineLength * 7 + column) % kProse.size()];
  }

  // Hands out the next line in a new BSTR that belongs to the caller. At the end of the text the
  // remaining count is 0, so the answer is an empty BSTR with S_OK, not a failure.
  HRESULT ReadCharacters(BSTR* data) override {
    const uint64_t count = std::min(kLineLength, kCharacters - handedOut_);
    *data = SysAllocStringLen(nullptr, static_cast<UINT>(count));
    // Returning before handedOut_ moves keeps the position, so a failed allocation counts no
    // characters as handed out.
    if (!*data) return E_OUTOFMEMORY;
    for (uint64_t i = 0; i < count; ++i) (*data)[i] = At(handedOut_ + i);
    handedOut_ += count;
    return S_OK;
  }
  uint64_t HandedOut() const { return handedOut_; }

 private:
  uint64_t handedOut_ = 0;
};

// Counts what it receives and the characters that differ from the generated text at the same
// place; keeps no text.
class PrefixCheckingSink : public zr::ComObject<zr::DualImpl<ITranslationSink>> {
 public:
  // The comparison uses the running total, so pieces may be cut differently from the source's
  // reads. A lost or added character shifts all that follows and shows up as many differences. A
  // null BSTR has length 0 and changes nothing.
  HRESULT WriteCharacters(BSTR data) override {
    const UINT length = SysStringLen(data);
    for (UINT i = 0; i < length; ++i)
      if (data[i] != GeneratedEnglishSource::At(received_ + i)) ++differing_;
    // Must come after the loop, which uses received_ as the text position of data[0].
    received_ += length;
    return S_OK;
  }
  uint64_t Received() const { return received_; }
  uint64_t Differing() const { return differing_; }

 private:
  uint64_t received_ = 0;
  uint64_t differing_ = 0;
};

// No test on this fixture translates, so the engine is made without a loader of the test's own.
class TranslationEngineTest : public ::testing::Test {
 protected:
  // SUCCEEDED also accepts S_FALSE, the answer when the thread is already in such an apartment;
  // that answer needs its CoUninitialize as well, so TearDown balances both.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override { CoUninitialize(); }

  zr::ComPtr<TranslationEngine> engine_ = zr::MakeObject<TranslationEngine>();
};

// An engine whose preferences open no dictionary files, so that it translates in the test.
class EngineTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
  void TearDown() override {
    // Members are destroyed only after TearDown has returned, so the engine is let go here by
    // hand, while the thread is still in its apartment.
    engine_ = nullptr;
    CoUninitialize();
  }
  // These three pointers are borrowed: no reference is added, so they are good only while engine_
  // holds the object. The casts pick the interface whose method is meant, since several of the
  // engine's interfaces have a method of the same name, such as Translate.
  ITranslationEngine3* Engine3() { return static_cast<ITranslationEngine3*>(engine_.Get()); }
  ITranslationEngine2* Engine2() { return static_cast<ITranslationEngine2*>(engine_.Get()); }
  ITranslationEngine* Engine1() { return static_cast<ITranslationEngine*>(engine_.Get()); }

  // Translate through `method` of the engine; the text, or the failure in *hr.
  template <class I>
  std::u16string Run(HRESULT (I::*method)(BSTR, BSTR*), I* itf, const char16_t* text, HRESULT* hr = nullptr) {
    // A null text becomes a default Bstr, not one made from u"", so that tests can tell a missing
    // source from an empty one.
    zr::Bstr source = text ? zr::Bstr(text) : zr::Bstr();
    zr::Bstr result;
    HRESULT got = (itf->*method)(source.Get(), result.ReleaseAndGetAddressOf());
    // Without hr the HRESULT is dropped, and the caller checks the text alone.
    if (hr) *hr = got;
    return result.Text();
  }

  // Members are made in the order written and destroyed in reverse, so the registry is in place
  // before the engine is made and outlasts it. For the same reason loader_ must stand before
  // engine_, whose initialiser uses it.
  zr::TemporaryRegistry registry_;
  std::shared_ptr<zr::testing::ScriptedLoader> loader_ = std::make_shared<zr::testing::ScriptedLoader>();
  zr::ComPtr<TranslationEngine> engine_ = zr::MakeObject<TranslationEngine>(loader_);
};

// Calls each getter through a member pointer, once for its value and once with a null out pointer,
// which must answer E_POINTER.
TEST_F(TranslationEngineTest, GivesItsVersionAndLanguageNames) {
  zr::ComPtr<ITranslationEngine2> engine2;
  ASSERT_EQ(engine_.As(&engine2), S_OK);
  struct Case {
    HRESULT (ITranslationEngine2::*get)(BSTR*);
    const char16_t* expected;
  } cases[] = {
      {&ITranslationEngine2::get_ShortVersionString, u"8.0.6.1208"},
      {&ITranslationEngine2::get_LongVersionString, u"Verbatrix [8.0.6.1208]"},
      {&ITranslationEngine2::get_SourceLanguageName, u"English"},
      {&ITranslationEngine2::get_TargetLanguageName, u"Japanese"},
  };
  for (const Case& c : cases) {
    // Copies each char16_t into a char, which is right only because the expected names are plain
    // ASCII.
    SCOPED_TRACE(std::string(c.expected, c.expected + std::char_traits<char16_t>::length(c.expected)));
    zr::Bstr value;
    ASSERT_EQ((engine2.Get()->*c.get)(value.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(value.Text(), c.expected);
    EXPECT_EQ((engine2.Get()->*c.get)(nullptr), E_POINTER);
  }
}

// Goes the way of a script client: the name gives the DISPID, and the DISPID gives the value as a
// BSTR variant. The number 102 is checked as well because clients may have it compiled in.
TEST_F(TranslationEngineTest, AnswersThePropertiesThroughItsDispatchInterface) {
  zr::ComPtr<ITranslationEngine2> engine2;
  ASSERT_EQ(engine_.As(&engine2), S_OK);
  LPOLESTR name = const_cast<LPOLESTR>(u"LongVersionString");
  DISPID id = 0;
  ASSERT_EQ(engine2->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 102);
  // A property read takes no arguments, so the parameter block is all zero.
  DISPPARAMS none{};
  zr::Variant result;
  ASSERT_EQ(engine2->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, result.Get(), nullptr, nullptr), S_OK);
  ASSERT_EQ(result.Get()->vt, VT_BSTR);
  EXPECT_EQ(Text(result.Get()->bstrVal), u"Verbatrix [8.0.6.1208]");
}

// COM requires that asking for IUnknown through any interface of an object gives the same pointer.
// The test goes from the engine to each interface and back, and compares the result with the
// IUnknown asked for first.
TEST_F(TranslationEngineTest, AnswersTheEngineInterfacesUnderOneIdentity) {
  zr::ComPtr<IUnknown> identity;
  ASSERT_EQ(engine_->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf())), S_OK);
  for (const IID& iid : {IID_ITranslationEngine3, IID_ITranslationEngine2, IID_ITranslationEngine, IID_IDispatch,
                         IID_ISupportErrorInfo}) {
    zr::ComPtr<IUnknown> itf;
    ASSERT_EQ(engine_->QueryInterface(iid, reinterpret_cast<void**>(itf.GetAddressOf())), S_OK);
    zr::ComPtr<IUnknown> back;
    ASSERT_EQ(itf->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
    EXPECT_EQ(back.Get(), identity.Get());
  }
  // The object's IDispatch is that of its default interface.
  zr::ComPtr<IDispatch> dispatch;
  ASSERT_EQ(engine_.As(&dispatch), S_OK);
  // ShallowClone serves as the probe: finding it under 111 shows which interface's names the plain
  // IDispatch answers.
  LPOLESTR name = const_cast<LPOLESTR>(u"ShallowClone");
  DISPID id = 0;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 111);
}

TEST_F(TranslationEngineTest, AnswersNoInterfaceOfTheObjectsItHandsOut) {
  for (const IID& iid : {IID_IAlternateWordsInfo2, IID_IAlternateWordsInfo}) {
    void* itf = nullptr;
    EXPECT_EQ(engine_->QueryInterface(iid, &itf), E_NOINTERFACE);
    EXPECT_EQ(itf, nullptr);
  }
}

// The two good calls pass the same preferences and must still give two objects, so nothing is
// reused between calls. The object then hands back the very pointer it was made with, while a null
// preferences object or a null out pointer is refused with E_INVALIDARG.
TEST_F(TranslationEngineTest, MakesABrowsingObjectForEachPreferencesObject) {
  zr::ComPtr<IDictionaryBrowsingFinder> finder;
  ASSERT_EQ(engine_.As(&finder), S_OK);
  zr::ComPtr<IDispatch> preferences;
  ASSERT_EQ(engine_->GetDefaultPreferences(preferences.GetAddressOf()), S_OK);
  zr::ComPtr<IDispatch> first, second;
  EXPECT_EQ(finder->GetDictionaryBrowsingInterface(nullptr, first.GetAddressOf()), E_INVALIDARG);
  EXPECT_EQ(finder->GetDictionaryBrowsingInterface(preferences.Get(), nullptr), E_INVALIDARG);
  ASSERT_EQ(finder->GetDictionaryBrowsingInterface(preferences.Get(), first.GetAddressOf()), S_OK);
  ASSERT_EQ(finder->GetDictionaryBrowsingInterface(preferences.Get(), second.GetAddressOf()), S_OK);
  EXPECT_NE(first.Get(), second.Get());
  zr::ComPtr<IDictionaryBrowsing> browsing;
  ASSERT_EQ(first.As(&browsing), S_OK);
  zr::ComPtr<IDispatch> held;
  ASSERT_EQ(browsing->get_TranslationPreferencesObject(held.GetAddressOf()), S_OK);
  EXPECT_EQ(held.Get(), preferences.Get());
}

// S_FALSE is a success code too, so the answers are compared exactly; SUCCEEDED would not tell
// supported from unsupported.
TEST_F(TranslationEngineTest, SupportsErrorInfoOnlyForTheFirstEngineInterface) {
  zr::ComPtr<ISupportErrorInfo> support;
  ASSERT_EQ(engine_.As(&support), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITranslationEngine), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITranslationEngine3), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITranslationEngine2), S_FALSE);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_FALSE);
}

TEST_F(TranslationEngineTest, HoldsOneModuleLockForItsLife) {
  // The fixture's own engine already holds a lock, so the count does not start from 0 here and
  // only differences are checked.
  LONG before = ServerModule::Instance().LockCount();
  {
    zr::ComPtr<TranslationEngine> second = zr::MakeObject<TranslationEngine>();
    EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);
    // A second interface pointer adds a reference to the object but no module lock: the lock
    // belongs to the object, not to its references. Both pointers go at the closing brace, and the
    // count must then be back at its old value.
    zr::ComPtr<ITranslationEngine2> extra;
    ASSERT_EQ(second.As(&extra), S_OK);
    EXPECT_EQ(ServerModule::Instance().LockCount(), before + 1);
  }
  EXPECT_EQ(ServerModule::Instance().LockCount(), before);
}

TEST_F(TranslationEngineTest, IsCreatedThroughTheServerClassFactory) {
  auto factory = zr::MakeObject<ServerClassFactory<TranslationEngine>>();
  zr::ComPtr<ITranslationEngine2> made;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITranslationEngine2, reinterpret_cast<void**>(made.GetAddressOf())),
            S_OK);
  zr::Bstr name;
  ASSERT_EQ(made->get_SourceLanguageName(name.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(name.Text(), u"English");
  void* refused = nullptr;
  // Any non-null outer object asks for aggregation. IID_IUnknown is the one interface that
  // aggregation allows here, so the refusal is due to the outer object and not to the interface
  // asked for.
  EXPECT_EQ(factory->CreateInstance(engine_->Identity(), IID_IUnknown, &refused), CLASS_E_NOAGGREGATION);
}

TEST_F(EngineTranslationTest, EveryTranslateGivesTheTextBack) {
  const char16_t* texts[] = {u"The cat sat on the mat.", u"Two sentences. In one call!\nAnd a line.", u""};
  for (const char16_t* text : texts) {
    // Starts as a failure so that the S_OK checked below must come from the call.
    HRESULT hr = E_FAIL;
    EXPECT_EQ(Run(&ITranslationEngine3::Translate, Engine3(), text, &hr), text);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(Run(&ITranslationEngine3::TranslateOneSentence, Engine3(), text), text);
    EXPECT_EQ(Run(&ITranslationEngine2::Translate, Engine2(), text), text);
    EXPECT_EQ(Run(&ITranslationEngine::Translate, Engine1(), text), text);
  }
  // A missing source is taken as an empty text, whereas a missing place for the result is an
  // error.
  EXPECT_EQ(Run(&ITranslationEngine3::Translate, Engine3(), nullptr), u"");
  EXPECT_EQ(Engine3()->Translate(nullptr, nullptr), E_POINTER);
}

// On a thread of a single-threaded apartment, the source and sink that Translate makes belong to
// that apartment and the background translation calls them through it: the caller must serve its
// apartment while it waits, or the two wait for each other for ever.
class SingleThreadedEngineTranslationTest : public EngineTranslationTest {
 protected:
  // Replaces the base SetUp and does not call it: a thread already in the multi-threaded apartment
  // would get RPC_E_CHANGED_MODE here. The inherited TearDown still fits, as it undoes one
  // successful CoInitializeEx of either kind.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
};

// If the wait did not serve the apartment, this test would hang instead of failing. It goes
// through the newest and the first interface, so both Translate methods are covered.
TEST_F(SingleThreadedEngineTranslationTest, TranslateServesTheCallersApartmentWhileItWaits) {
  EXPECT_EQ(Run(&ITranslationEngine3::Translate, Engine3(), u"The cat sat on the mat."), u"The cat sat on the mat.");
  EXPECT_EQ(Run(&ITranslationEngine::Translate, Engine1(), u"Two. Sentences."), u"Two. Sentences.");
}

TEST_F(EngineTranslationTest, TranslateThroughDispatchRefusesATextOfTheWrongType) {
  zr::ComPtr<IDispatch> dispatch;
  ASSERT_EQ(engine_.As(&dispatch), S_OK);
  zr::Variant object;
  V_VT(object.Get()) = VT_DISPATCH;
  V_DISPATCH(object.Get()) = dispatch.Get();
  // Setting the variant's pointer takes no reference, while clearing a VT_DISPATCH variant
  // releases one; this AddRef supplies it and keeps the engine's count balanced.
  dispatch->AddRef();
  // One positional argument and no named ones. The block only points at the variant, which must
  // therefore live through the call.
  DISPPARAMS params{object.Get(), nullptr, 1, 0};
  zr::Variant result;
  EXPECT_TRUE(FAILED(dispatch->Invoke(141, IID_NULL, 0, DISPATCH_METHOD, &params, result.Get(), nullptr, nullptr)));

  zr::Variant text;
  V_VT(text.Get()) = VT_BSTR;
  // Detach gives the string up to the variant, so that only one of the two frees it.
  V_BSTR(text.Get()) = zr::Bstr(u"Through dispatch.").Detach();
  params.rgvarg = text.Get();
  ASSERT_EQ(
      dispatch->Invoke(141, IID_NULL, 0, DISPATCH_METHOD, &params, result.ReleaseAndGetAddressOf(), nullptr, nullptr),
      S_OK);
  ASSERT_EQ(V_VT(result.Get()), VT_BSTR);
  EXPECT_EQ(Text(V_BSTR(result.Get())), u"Through dispatch.");
}

// A translation whose run fails (here its dictionaries cannot be opened) fails: it used to answer
// S_OK with an empty text, a failure taken for a translation of nothing.
TEST_F(EngineTranslationTest, Translate1ReportsToTheGivenErrorInterfaceAndTranslateToNone) {
  loader_->onLoad = [](const PreferencesAccessor&, IUnknown*, DecorePrefs&) { throw NoSystemDictionarySpecified(); };
  auto errors = zr::MakeObject<zr::testing::RecordingErrorLogger>();
  // The engine has an error interface of its own from here on, which gives meaning to the empty
  // list checked after Translate: the failure is answered with E_FAIL but not reported there.
  ASSERT_EQ(Engine3()->put_errorInterface(errors->AsDispatch()), S_OK);
  zr::Bstr source(u"Lost.");
  zr::Bstr result;
  EXPECT_EQ(Engine3()->Translate(source.Get(), result.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(result.Get(), nullptr);
  EXPECT_TRUE(errors->errors.empty());

  // The loader still throws, so this run fails in the same way. The difference is the error
  // interface given with the call, which must receive one report, code 11.
  EXPECT_EQ(Engine2()->Translate1(source.Get(), errors->AsDispatch(), result.ReleaseAndGetAddressOf()), E_FAIL);
  EXPECT_EQ(result.Get(), nullptr);
  ASSERT_EQ(errors->errors.size(), 1u);
  EXPECT_EQ(errors->errors[0].code, 11);
}

// A Translate served for a caller in another process stops once that caller has gone, although
// its source and sink are the engine's own: here the caller is gone before the text is through.
TEST_F(EngineTranslationTest, TranslateStopsOnceItsCallerHasGone) {
  // Manual reset, not yet signalled: once set, the event stays set however many waits look at it,
  // as a caller that has gone does not come back.
  zr::UniqueHandle gone(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  zr::ServingCallScope serving(gone.Get());
  // With the event unset the whole text must come through, which shows that the serving scope
  // alone stops nothing.
  EXPECT_EQ(Run(&ITranslationEngine3::Translate, Engine3(), u"Still here."), u"Still here.");

  SetEvent(gone.Get());
  std::u16string text;
  // 24 characters 5000 times make 120000, long enough for the stop to fall well before the end.
  for (int i = 0; i < 5000; ++i) text += u"The cat sat on the mat. ";
  zr::Bstr source(text);
  zr::Bstr result;
  auto errors = zr::MakeObject<zr::testing::RecordingErrorLogger>();
  // A stop in mid-text still answers S_OK with what was done so far. That the text is incomplete
  // shows in the error report, code 7, and in the length, which must be below 60000 characters. No
  // exact length is expected, since some text may get through before the stop is noticed.
  EXPECT_EQ(Engine2()->Translate1(source.Get(), errors->AsDispatch(), result.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_LT(result.Text().size(), text.size() / 2);
  ASSERT_EQ(errors->errors.size(), 1u);
  EXPECT_EQ(errors->errors[0].code, 7);
}

// The other renderings of a sentence: a failure is reported to the caller's error interface,
// unless it says it has been reported already, and answered.
TEST_F(EngineTranslationTest, AlternatesReportTheirFailuresOnceAndAnswerThem) {
  // The cast selects the interface to call through and adds no reference; engine_ keeps the object
  // alive.
  auto* alternates = static_cast<IAlternateTranslation2*>(engine_.Get());
  struct Case {
    const char* what;
    HRESULT sourceFailure;  // what reading the sentence answers
    HRESULT result;
    // Severity and code of each report lie one after the other in a flat list, so {3, 13} is one
    // report and an empty list means that none was made.
    std::vector<LONG> logged;  // severity, code
  } cases[] = {
      {"a failing source", E_ACCESSDENIED, E_ACCESSDENIED, {3, 13}},
      {"a failure reported already", static_cast<HRESULT>(0x80040265), E_FAIL, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"I saw a man."});
    source->failAt = 0;
    source->failure = c.sourceFailure;
    auto sink = zr::MakeObject<zr::testing::PlainSink>();
    auto errors = zr::MakeObject<zr::testing::RecordingErrorLogger>();
    EXPECT_EQ(alternates->GenerateAlternates(source.Get(), sink.Get(), nullptr, 0, -1, -1, errors->AsDispatch()),
              c.result);
    std::vector<LONG> logged;
    // Flattens the recorded reports into the same form as the table, so one comparison checks
    // their number, order and values.
    for (const zr::testing::LoggedError& e : errors->errors) logged.insert(logged.end(), {e.severity, e.code});
    EXPECT_EQ(logged, c.logged);
    if (!c.logged.empty() && c.logged[1] == 13) {
      // The HRESULT is expected as signed decimal text: E_ACCESSDENIED, 0x80070005, reads
      // -2147024891.
      EXPECT_EQ(errors->errors[0].arg1, std::to_string(E_ACCESSDENIED)) << "the HRESULT goes with the report";
    }
  }
}

// The two answers of the alternate-word methods for a failure: inflecting one word names
// exhausted memory and hides a busy dictionary; inflecting into a sentence, and inflecting or
// switching through the array interface, pass a thrown HRESULT on and answer all else E_FAIL.
TEST(AlternateWordFailures, EachMethodGroupAnswersItsOwnTable) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    HRESULT oneWord;
    HRESULT others;
  } cases[] = {
      {"exhausted memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, E_FAIL},
      {"a thrown HRESULT", [] { throw zr::ComError(E_ACCESSDENIED); }, E_ACCESSDENIED, E_ACCESSDENIED},
      {"a busy dictionary", [] { throw zr::ComError(static_cast<HRESULT>(0x80040265)); }, E_FAIL,
       static_cast<HRESULT>(0x80040265)},
      {"a cancel", [] { throw UserCanceledException(); }, E_ABORT, E_ABORT},
      {"a bad index", [] { throw zr::ComError(E_INVALIDARG); }, E_INVALIDARG, E_INVALIDARG},
      {"another failure", [] { throw std::runtime_error("broken"); }, E_FAIL, E_FAIL},
  };
  auto answer = [](const std::function<void()>& fail, HRESULT (*table)()) {
    try {
      fail();
    } catch (...) {
      // The table takes no argument and can learn what was thrown only from the exception being
      // handled, so it has to be called inside the catch block.
      return table();
    }
    // Reached only if fail threw nothing. No case expects S_OK, so that would show as a failure.
    return S_OK;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(answer(c.fail, &InflectionFailure), c.oneWord);
    // The two arguments are the answers for exceptions that carry no HRESULT of their own; with
    // E_FAIL for both, exhausted memory is not told apart in this column.
    EXPECT_EQ(answer(
                  c.fail, +[] { return zr::CaughtComResult(E_FAIL, E_FAIL); }),
              c.others);
  }
}

// The sentence is split over two reads, yet one sentence must reach the sink, so the end of a
// piece does not end a sentence.
TEST_F(EngineTranslationTest, StartTranslationRunsInTheBackground) {
  auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"In the ", u"background."});
  auto sink = zr::MakeObject<zr::testing::FancySink>();
  auto progress = zr::MakeObject<zr::testing::CompletionProgress>();
  IDispatch* background = nullptr;
  ASSERT_EQ(Engine3()->StartTranslation(source.Get(), static_cast<IFancyTranslationSink*>(sink.Get()), progress.Get(),
                                        nullptr, &background),
            S_OK);
  ASSERT_NE(background, nullptr);
  // The sink is filled by the background run, so its list may be read only after Done has come.
  ASSERT_TRUE(progress->WaitDone());
  background->Release();
  ASSERT_EQ(sink->sentences.size(), 1u);
  EXPECT_EQ(sink->sentences[0].output, u"In the background.");
}

TEST_F(EngineTranslationTest, StartTranslationWithoutASourceOrSinkHandsOutNothing) {
  auto source = zr::MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"Text."});
  auto sink = zr::MakeObject<zr::testing::PlainSink>();
  // A marker that is not null: finding nullptr after the refused call proves that the call itself
  // cleared the out pointer.
  IDispatch* background = reinterpret_cast<IDispatch*>(1);
  EXPECT_EQ(Engine2()->StartTranslation(nullptr, sink.Get(), nullptr, nullptr, &background), E_INVALIDARG);
  EXPECT_EQ(background, nullptr);
  EXPECT_EQ(Engine3()->StartTranslation(source.Get(), nullptr, nullptr, nullptr, &background), E_INVALIDARG);
  EXPECT_EQ(background, nullptr);
  // A sink that answers no IDispatch counts as none.
  auto notDispatch = zr::MakeObject<zr::testing::NotDispatch>();
  // The object is passed as an IDispatch although it is none, so the engine may use only its
  // IUnknown part until QueryInterface has answered. The refusal must come from that question,
  // before any IDispatch method is called.
  EXPECT_EQ(Engine1()->StartTranslation(source.Get(), reinterpret_cast<IDispatch*>(notDispatch.Get()), nullptr, nullptr,
                                        &background),
            E_INVALIDARG);
  EXPECT_EQ(background, nullptr);
}

// Each pointer handed out carries a reference for the caller, hence the Release calls. Preferences
// are one setting for the whole engine: what is put through one interface is read back through
// another.
TEST_F(EngineTranslationTest, KeepsItsPreferencesAndMakesNewDefaultsOnRequest) {
  IDispatch* first = nullptr;
  IDispatch* again = nullptr;
  ASSERT_EQ(Engine3()->get_Preferences(&first), S_OK);
  ASSERT_EQ(Engine1()->GetPreferences(&again), S_OK);
  EXPECT_EQ(first, again);
  again->Release();
  IDispatch* defaults = nullptr;
  ASSERT_EQ(Engine2()->GetDefaultPreferences(&defaults), S_OK);
  EXPECT_NE(defaults, first);
  EXPECT_EQ(Engine3()->GetDefaultPreferences(nullptr), E_INVALIDARG);

  // Preferences put are kept as given.
  ASSERT_EQ(Engine2()->put_Preferences(defaults), S_OK);
  ASSERT_EQ(Engine3()->get_Preferences(&again), S_OK);
  EXPECT_EQ(again, defaults);
  again->Release();
  // An object without IDispatch leaves the engine without preferences: new defaults come.
  auto notDispatch = zr::MakeObject<zr::testing::NotDispatch>();
  // Answers S_OK even though the object cannot be used, so the caller learns of it only by reading
  // the preferences again.
  ASSERT_EQ(Engine1()->SetPreferences(notDispatch.Get()), S_OK);
  ASSERT_EQ(Engine3()->get_Preferences(&again), S_OK);
  // first and defaults are still held at this point. Were they released earlier, new preferences
  // could be made at the same address and these comparisons would mean nothing.
  EXPECT_NE(again, defaults);
  EXPECT_NE(again, first);
  again->Release();
  defaults->Release();
  first->Release();

  IDispatch* errors = reinterpret_cast<IDispatch*>(1);
  ASSERT_EQ(Engine3()->get_errorInterface(&errors), S_OK);
  EXPECT_EQ(errors, nullptr);
  IDispatch* clone = reinterpret_cast<IDispatch*>(1);
  // The method is not implemented but still clears the out pointer, which the marker 1 makes
  // visible.
  EXPECT_EQ(Engine3()->ShallowClone(&clone), E_NOTIMPL);
  EXPECT_EQ(clone, nullptr);
}

// Every call makes a new description, and all of them give the same names. The second half follows
// the engines that a description starts, and ends with the lock that the description itself holds.
TEST_F(EngineTranslationTest, TheSpecificationDescribesTheEngineAndKeepsTheProgramUp) {
  zr::ComPtr<ITranslationEngineSpecification> first, second;
  ASSERT_EQ(Engine3()->get_TranslationEngineSpecification(first.GetAddressOf()), S_OK);
  ASSERT_EQ(Engine3()->get_TranslationEngineSpecification(second.GetAddressOf()), S_OK);
  EXPECT_NE(first.Get(), second.Get());
  struct Case {
    HRESULT (ITranslationEngineSpecification::*get)(BSTR*);
    const char16_t* expected;
  } cases[] = {
      {&ITranslationEngineSpecification::get_FullName, u"Verbatrix 4.2"},
      {&ITranslationEngineSpecification::get_VersionIndependentFullName, u"Verbatrix"},
      {&ITranslationEngineSpecification::get_FamilyName, u"Zorvander"},
      {&ITranslationEngineSpecification::get_MajorVersionName, u"4.2"},
      {&ITranslationEngineSpecification::get_LanguagePair, u"English to Japanese"},
      {&ITranslationEngineSpecification::get_SourceLanguage, u"English"},
      {&ITranslationEngineSpecification::get_TargetLanguage, u"Japanese"},
      {&ITranslationEngineSpecification::get_TranslationEngineProgID, u"Verbatrix.TranslationEngine.8"},
      {&ITranslationEngineSpecification::get_PreferencesEditorProgID, u"ZREJOptionsEditor.OptionsEditor.8"},
      {&ITranslationEngineSpecification::get_LexiscopeProgID, u"ZRLexiscope.Application"},
      {&ITranslationEngineSpecification::get_UserDictionaryEditorProgID, u"ZRLexiscope.Application"},
      {&ITranslationEngineSpecification::get_TMAEditorProgID, u"ZREJTMAEditor.Application"},
      {&ITranslationEngineSpecification::get_FuzzyMatchEditorProgID, u"ZREJFuzzyEditor.Application"},
  };
  for (const Case& c : cases) {
    // The braces hold copies of both pointers with references of their own. These are gone when
    // the inner loop ends, before the locks are counted below.
    for (auto& spec : {first, second}) {
      zr::Bstr value;
      ASSERT_EQ((spec.Get()->*c.get)(value.ReleaseAndGetAddressOf()), S_OK);
      EXPECT_EQ(value.Text(), c.expected);
    }
  }
  zr::Bstr detailed;
  ASSERT_EQ(first->get_DetailedVersionInfo(detailed.ReleaseAndGetAddressOf()), S_OK);
  std::u16string info = detailed.Text();
  // rfind with position 0 looks only at the start of the string, so a result of 0 means that the
  // text begins with this prefix.
  EXPECT_EQ(info.rfind(u"Verbatrix [8.0.6.1208] [", 0), 0u);
  // Only the length is compared, so the date may be any text of 11 characters: 24 for the prefix,
  // 11 for the date and 1 for the bracket make 36.
  EXPECT_EQ(info.size(), std::u16string(u"Verbatrix [8.0.6.1208] [Feb 24 2003]").size());

  // Every call starts a new engine, which translates with the same dictionaries.
  zr::ComPtr<IDispatch> engine, another;
  ASSERT_EQ(first->GetRemoteTranslationEngine(engine.GetAddressOf()), S_OK);
  ASSERT_EQ(first->GetRemoteTranslationEngine(another.GetAddressOf()), S_OK);
  // Pointers to other interfaces may differ within one object; only those to IUnknown tell whether
  // two objects are the same.
  zr::ComPtr<IUnknown> identity, otherIdentity;
  ASSERT_EQ(engine->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf())), S_OK);
  ASSERT_EQ(another->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(otherIdentity.GetAddressOf())), S_OK);
  EXPECT_NE(identity.Get(), engine_->Identity());
  EXPECT_NE(identity.Get(), otherIdentity.Get());
  zr::ComPtr<ITranslationEngine3> started;
  ASSERT_EQ(engine.As(&started), S_OK);
  zr::Bstr source{std::u16string_view(u"A new engine translates.")}, translated;
  ASSERT_EQ(started->Translate(source.Get(), translated.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(translated.Text(), u"A new engine translates.");
  // Every reference to the two started engines has to go before the count is read, or an engine
  // going later would change it too.
  started = nullptr;
  engine = nullptr;
  another = nullptr;
  identity = nullptr;
  otherIdentity = nullptr;

  // A description alone holds a module lock.
  second = nullptr;
  // The fixture's engine is still counted here, so the check is for a drop of exactly one when the
  // last description goes.
  LONG withSpecification = ServerModule::Instance().LockCount();
  first = nullptr;
  EXPECT_EQ(ServerModule::Instance().LockCount(), withSpecification - 1);
}

// More text than one chain can name tokens for: the translation ends with a plain error, all
// that was written is the text as it came in, and the engine translates on.
TEST_F(EngineTranslationTest, AHundredMegabyteSourceEndsWithATooLongErrorAndTheEngineGoesOn) {
  auto source = zr::MakeObject<GeneratedEnglishSource>();
  auto sink = zr::MakeObject<PrefixCheckingSink>();
  auto progress = zr::MakeObject<zr::testing::CompletionProgress>();
  auto errors = zr::MakeObject<zr::testing::RecordingErrorLogger>();
  IDispatch* background = nullptr;
  ASSERT_EQ(Engine2()->StartTranslation(source.Get(), sink.Get(), progress.Get(), errors->AsDispatch(), &background),
            S_OK);
  // Source, sink and error list are used by the background run; the checks below are valid only
  // once this wait has succeeded.
  ASSERT_TRUE(progress->WaitDone(600));
  background->Release();

  EXPECT_EQ(progress->DoneCalls(), 1);
  // A run cut short did not end normally.
  EXPECT_EQ(progress->LastDone(), 0);
  ASSERT_EQ(errors->errors.size(), 1u);
  EXPECT_EQ(errors->errors[0].severity, 3);
  EXPECT_EQ(errors->errors[0].code, 23);
  EXPECT_EQ(errors->errors[0].arg1Type, VT_BSTR);
  // 16777215 is 2 to the power of 24, less 1. The message reaches the client as text, so its
  // wording is part of what is checked.
  EXPECT_EQ(errors->errors[0].arg1, "the text is too long for one translation (more than 16777215 tokens)");
  // The run got as far as the serials reach (more than one token per character would stop it
  // before 8 M characters), and stopped well before the end of the source.
  EXPECT_GT(sink->Received(), uint64_t{8} << 20);
  // Together these say that the output is an unchanged beginning of the input: no more came out
  // than was read, reading stopped before the end, and no character differs from the text at its
  // place.
  EXPECT_LE(sink->Received(), source->HandedOut());
  EXPECT_LT(source->HandedOut(), GeneratedEnglishSource::kCharacters);
  EXPECT_EQ(sink->Differing(), 0u);

  EXPECT_EQ(Run(&ITranslationEngine3::Translate, Engine3(), u"The cat sat on the mat."), u"The cat sat on the mat.");
}

TEST(MemorySourceSink, HandOutTheTextOnceAndCollectUpToANul) {
  auto source = zr::MakeObject<MemoryTranslationSource>(u"Whole text.");
  zr::Bstr piece;
  ASSERT_EQ(source->ReadCharacters(piece.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(piece.Text(), u"Whole text.");
  ASSERT_EQ(source->ReadCharacters(piece.ReleaseAndGetAddressOf()), S_OK);
  // The text goes out whole in the first read; the empty string with S_OK in the second marks the
  // end.
  EXPECT_EQ(piece.Text(), u"");
  EXPECT_EQ(source->ReadCharacters(nullptr), STG_E_INVALIDPOINTER);

  auto sink = zr::MakeObject<MemoryTranslationSink>();
  const char16_t withNul[] = u"ab\0cd";
  // The length 5 is given because a view made from the pointer alone would stop at the NUL. The
  // sink keeps "ab" of this piece, takes nothing from the null one and goes on with "ef", so a NUL
  // ends its own piece and not the whole collection.
  EXPECT_EQ(sink->WriteCharacters(zr::Bstr(std::u16string_view(withNul, 5)).Get()), S_OK);
  EXPECT_EQ(sink->WriteCharacters(nullptr), S_OK);
  EXPECT_EQ(sink->WriteCharacters(zr::Bstr(u"ef").Get()), S_OK);
  EXPECT_EQ(sink->Text(), u"abef");

  // Made with a null argument, the progress object still answers a frequency, -1, but refuses
  // Done. seconds starts at 0, so the -1 must have been written by the call.
  auto none = zr::MakeObject<TranslationEngineProgress>(nullptr);
  float seconds = 0;
  EXPECT_EQ(none->get_NotificationFrequency(&seconds), S_OK);
  EXPECT_EQ(seconds, -1.0f);
  EXPECT_EQ(none->Done(1), E_INVALIDARG);
}

}  // namespace
