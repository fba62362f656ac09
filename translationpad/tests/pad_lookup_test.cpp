// Tests of the pad's dictionary commands: the look-up entry, the word at the selection, and the
// workbench link, look-up and word adding over a recording workbench registered under its ProgID
// in a private registry and an engine in this process.
#include "translationpad/pad_lookup.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "appframework/application_info.h"
#include "platform/com/activation.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_error.h"
#include "comdata/variant_arrays.h"
#include "platform/registry/temporary_registry.h"
#include "translationpad/pad_texts.h"
#include "translationpad/tests/fake_pad_engine.h"
#include "translationpad/tests/fake_workbench.h"

namespace glanceword {

namespace {

using namespace fake_workbench;

EngineSpecificationRef SpecNaming(const std::u16string& progId) {
  return EngineSpecificationRef(zr::MakeObject<Specification>(progId).Get());
}

// The engine's user-dictionary entry and browsing service, and an engine offering them with the
// part-of-speech names and the feature question.
class UDEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_UDEntry>> {
 public:
  // One map holds all texts of the entry. The suffixes /s and /t keep the source and translation
  // text of the same inflection name apart, and the parts of speech have keys of their own.
  // Reading a name that was not set succeeds with an empty text.
  HRESULT get_SourceInflection(BSTR name, BSTR* text) override { return zr::PutBstr(text, values[Text(name) + u"/s"]); }
  HRESULT put_SourceInflection(BSTR name, BSTR text) override { return Put(Text(name) + u"/s", text); }
  HRESULT get_TranslationInflection(BSTR name, BSTR* text) override {
    return zr::PutBstr(text, values[Text(name) + u"/t"]);
  }
  HRESULT put_TranslationInflection(BSTR name, BSTR text) override { return Put(Text(name) + u"/t", text); }
  HRESULT get_SourcePartOfSpeech(BSTR* name) override { return zr::PutBstr(name, values[u"pos"]); }
  HRESULT put_SourcePartOfSpeech(BSTR name) override { return Put(u"pos", name); }
  HRESULT put_TranslationPartOfSpeech(BSTR name) override { return Put(u"tpos", name); }
  HRESULT Put(const std::u16string& key, BSTR text) {
    values[key] = Text(text);
    return S_OK;
  }
  std::map<std::u16string, std::u16string> values;
};

class Browsing : public zr::ComObject<zr::DualImpl<IDictionaryBrowsing_UDEditing>> {
 public:
  HRESULT NewEntry(IDispatch** entry) override {
    // On failure the out pointer is left unwritten, so a caller has to look at the result first.
    if (FAILED(newEntryResult)) return newEntryResult;
    *entry = static_cast<IDispatch*>(zr::MakeObject<UDEntry>().Detach());
    return S_OK;
  }
  HRESULT newEntryResult = S_OK;
};

class WordEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine3>, zr::DualImpl<IDictionaryBrowsingFinder>,
                                        zr::DualImpl<IFinePOSInfo>, zr::DualImpl<IFeaturesSupported>> {
 public:
  HRESULT GetDefaultPreferences(IDispatch** preferences) override {
    auto made = zr::MakeObject<fake_pad::Preferences>();
    // The engine keeps the same object it hands out, which lets a test read afterwards what the
    // command wrote into these preferences.
    defaults = made;
    *preferences = static_cast<IDispatch*>(made.Detach());
    return S_OK;
  }
  HRESULT GetDictionaryBrowsingInterface(IDispatch* preferences, IDispatch** result) override {
    // Kept so that a test can check which preferences object the browsing service was requested
    // for.
    browsedWith = zr::ComPtr<IDispatch>(preferences);
    *result = static_cast<IDispatch*>(zr::ComPtr<Browsing>(browsing).Detach());
    return S_OK;
  }
  // Only 7 is a verb; every other number answers Adverb, which is what the second pair of the
  // sample sentence, with its 9, relies on.
  HRESULT GetHighLevelPOSName(LONG fine, BSTR* name) override {
    return zr::PutBstr(name, fine == 7 ? u"Verb" : u"Adverb");
  }
  // The two features have separate switches, and a name other than these two is reported as not
  // supported. A failing result returns before the answer is written.
  HRESULT FeatureSupported(BSTR name, VARIANT_BOOL* supported) override {
    if (FAILED(featureResult)) return featureResult;
    const std::u16string asked = Text(name);
    *supported = (asked == u"UDs" && userDictionaries) || (asked == u"AddWordToUDCommand" && addWord);
    return S_OK;
  }
  zr::ComPtr<Browsing> browsing = zr::MakeObject<Browsing>();
  zr::ComPtr<fake_pad::Preferences> defaults;
  zr::ComPtr<IDispatch> browsedWith;
  bool userDictionaries = true, addWord = true;
  HRESULT featureResult = S_OK;
};

// Builds a one-to-one word pair with the same part of speech on both sides. An extent is a start
// and a length, counted in UTF-16 units.
SharedWordEntry Pair(DWORD dictionary, DWORD partOfSpeech, WordExtent source, WordExtent target) {
  SharedWordEntry pair;
  pair.SetDictID(dictionary);
  pair.SetSrcPOS(partOfSpeech);
  pair.SetTrgPOS(partOfSpeech);
  pair.sourceWords.push_back(source);
  pair.targetWords.push_back(target);
  return pair;
}

// One translated sentence "I saw it." whose word "saw" (part of speech 7, from dictionary 1)
// is 見た.
SentenceRecords OneSentence() {
  SentenceRecords records;
  SentenceRecord record{u"I saw it.", u"私はそれを見た。", {}};
  // In the source, {2, 3} covers "saw" and {6, 2} covers "it"; in the translation, {5, 2} covers
  // 見た and {2, 2} covers それ. The words "I" and 私 belong to no pair, which the cases without a word
  // at the caret depend on.
  record.pairs = {Pair(1, 7, {2, 3}, {5, 2}), Pair(0, 9, {6, 2}, {2, 2})};
  records.Append(record);
  return records;
}

// Selection goes through the real GetSelectedWord over the sample records, so the command tests
// cover it too. Alerts and page openings land in one list, which keeps their order visible.
class FakeHost : public PadWordHost {
 public:
  std::u16string SelectedWord(WordInformation* info) override { return GetSelectedWord(records, selection, info); }
  zr::ComPtr<IDispatch> WordEngine() override { return engine; }
  zr::ComPtr<IDispatch> CurrentPreferences() override { return preferences; }
  EngineSpecificationRef CurrentSpecification() override { return SpecNaming(kWorkbenchProgID); }
  void ShowWordAlert(const std::string& text) override { events.push_back("alert " + text); }
  void ShowDictionariesPage() override { events.push_back("dictionaries page"); }

  SentenceRecords records = OneSentence();
  PadSelection selection;
  zr::ComPtr<IDispatch> engine;
  zr::ComPtr<IDispatch> preferences;
  std::vector<std::string> events;
};

// Gives each test a private registry, an apartment, two registered workbench classes and an
// in-process engine. The link starts without an engine, so a test that needs a workbench calls
// UseEngineOf first.
class PadLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These variables belong to the fake workbench and outlive a test, so they are reset here;
    // otherwise calls or a failing hide would carry over from the test before.
    calls.clear();
    madeWorkbenches = 0;
    hideResult = S_OK;
    // The temporary registry must be in place before anything is registered, so that the ProgIDs
    // are written to it.
    registry_.emplace();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    cookies_.push_back(RegisterWorkbench());
    Register(kOlderProgID, "{3F0C9A52-6D2E-4B7A-910E-5C2B8D4716A3}", kOlderWorkbenchClass,
             zr::MakeObject<zr::ClassFactory<OlderWorkbench>>().Get());
    // Dictionary_0 is a system dictionary and the other two end in the user suffix. Counted among
    // user dictionaries alone, Términos is therefore 0 and Más is 1, which is how the add-word
    // tests pass their index.
    auto preferences = zr::MakeObject<fake_pad::Preferences>();
    preferences->values = {{u"Dictionary_0", u"builtin://General.sd"},
                           {u"Dictionary_1", u"/home/ana/Términos.ud"},
                           {u"Dictionary_2", u"/home/ana/Más.ud"}};
    preferences->userSuffix = u".ud";
    host.preferences = zr::ComPtr<IDispatch>(static_cast<IDispatch*>(preferences.Get()));
    // The engine implements several dual interfaces, each with its own IDispatch base, so the cast
    // has to name the one meant.
    host.engine = zr::ComPtr<IDispatch>(static_cast<ITranslationEngine3*>(engine->Get()));
  }
  void TearDown() override {
    // The link may hold a workbench, so it lets go while COM is still running. The class objects
    // are revoked next, still inside the apartment, and the registry goes last.
    link.reset();
    for (DWORD cookie : cookies_) CoRevokeClassObject(cookie);
    CoUninitialize();
    registry_.reset();
  }
  void Register(const std::u16string& progId, const std::string& clsidText, const CLSID& clsid, IUnknown* factory) {
    // The qualification is needed: a plain Register would find this member function and call
    // itself. A zero cookie means the registration failed; others are kept for TearDown to revoke.
    const DWORD cookie = fake_workbench::Register(progId, clsidText, clsid, factory);
    ASSERT_NE(cookie, 0u);
    cookies_.push_back(cookie);
  }
  void UseEngineOf(const std::u16string& progId) { link->SetEngine(SpecNaming(progId), host.preferences.Get()); }

  std::optional<zr::TemporaryRegistry> registry_;
  std::vector<DWORD> cookies_;
  std::optional<zr::ComPtr<WordEngine>> engine{zr::MakeObject<WordEngine>()};
  // The caller's name and window number come back in the expected calls as the title suffix, part
  // of the registry path, and ParentWindow 77.
  std::optional<LexiscopeLink> link{LexiscopeLink::Caller{u"Glanceword", [] { return 77L; }}};
  FakeHost host;
};

TEST(PadLookupEntry, CarriesTheWordItsTranslationDictionaryAndPartOfSpeech) {
  zr::ComPtr<SDBLRE> entry = SDBLRE::ForLookup(u"saw", u"見た", u"General", u"Verb");
  VARIANT texts;
  VariantInit(&texts);
  std::vector<std::u16string> found;
  // The entry is given no inflection name for the word, yet asking for MatchAllInflectionNames
  // finds "saw".
  ASSERT_EQ(entry->get_SourceInflection(zr::Bstr(u"MatchAllInflectionNames").Get(), &texts), S_OK);
  ASSERT_EQ(ReadBstrArray(texts, found), S_OK);
  EXPECT_EQ(found, std::vector<std::u16string>{u"saw"});
  // The variant is reused for the next call, which overwrites it without freeing, so the array it
  // owns is cleared first.
  VariantClear(&texts);
  ASSERT_EQ(entry->get_TranslationInflection(zr::Bstr(u"Past").Get(), &texts), S_OK);
  ASSERT_EQ(ReadBstrArray(texts, found), S_OK);
  EXPECT_TRUE(found.empty()) << "a name not stored answers an empty array";
  VariantClear(&texts);
  ASSERT_EQ(entry->get_SemanticSlot(zr::Bstr(u"Agent").Get(), &texts), S_OK);
  ASSERT_EQ(ReadBstrArray(texts, found), S_OK);
  EXPECT_TRUE(found.empty());
  VariantClear(&texts);

  zr::Bstr value;
  // Unlike an inflection name that is not stored, an unknown attribute is an error and not an
  // empty answer.
  EXPECT_EQ(entry->get_MiscelaneousAttribute(zr::Bstr(u"Register").Get(), value.ReleaseAndGetAddressOf()),
            E_INVALIDARG);
  ASSERT_EQ(entry->get_dictionaryName(value.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(Text(value.Get()), u"General");
  ASSERT_EQ(entry->get_TranslationPartOfSpeech(value.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(Text(value.Get()), u"") << "only the source part of speech is set";
  EXPECT_EQ(entry->get_SourceGender(nullptr), E_POINTER);
  // Starting at -1 shows that the call really writes its zero.
  float count = -1;
  EXPECT_EQ(entry->get_DefaultLearningCount(zr::Bstr(u"").Get(), &count), S_OK);
  EXPECT_EQ(count, 0.0f);

  // Goes to IDispatch and back to the look-up interface, and expects the very pointer it started
  // from.
  zr::ComPtr<IDispatch> dispatch = zr::QueryAs<IDispatch>(static_cast<IDictionaryLookupResultEntry*>(entry.Get()));
  EXPECT_EQ(zr::QueryAs<IDictionaryLookupResultEntry>(dispatch.Get()).Get(),
            static_cast<IDictionaryLookupResultEntry*>(entry.Get()))
      << "IDispatch is the look-up interface's";
  EXPECT_TRUE(zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(dispatch.Get()));
}

TEST(PadSelectedWord, FromTheCaretTheSelectionOrTheSelectedText) {
  const SentenceRecords records = OneSentence();
  struct Case {
    const char* what;
    PadSelection selection;
    std::u16string word;
    std::u16string translation;
    int sentence;
  } cases[] = {
      {"caret inside a source word", {u"", 3, 3, PaneSide::kSource, 3}, u"saw", u"見た", 0},
      {"caret inside a translated word", {u"", 0, 0, PaneSide::kTranslation, 6}, u"saw", u"見た", 0},
      {"selection of exactly one word", {u"saw", 2, 5, PaneSide::kSource, 5}, u"saw", u"見た", 0},
      {"selection of part of one word", {u"aw", 3, 5, PaneSide::kSource, 5}, u"saw", u"見た", 0},
      {"selection over two words", {u"saw it", 2, 8, PaneSide::kSource, 8}, u"saw it", u"", -1},
      {"caret where no word lies", {u"", 1, 1, PaneSide::kSource, 1}, u"", u"", 0},
  };
  // A selection of "aw" (3 to 5) widens to the whole word "saw". One from 2 to 8 touches both
  // pairs, so its text is returned as it is, with no translation and sentence -1. A caret at 1
  // lies before "saw", which starts at 2: the sentence is found, index 0, but the word is empty.
  for (const Case& c : cases) {
    WordInformation info;
    EXPECT_EQ(GetSelectedWord(records, c.selection, &info), c.word) << c.what;
    EXPECT_EQ(info.word.translationText, c.translation) << c.what;
    EXPECT_EQ(info.found.sentence, c.sentence) << c.what;
  }
  // After an edit of the source the records are gone: only the selected text remains.
  WordInformation info;
  EXPECT_EQ(GetSelectedWord(SentenceRecords{}, {u"saw", 2, 5, PaneSide::kSource, 5}, &info), u"saw");
  EXPECT_FALSE(info.found.Found());
  // The word information is optional; a null pointer is accepted when just the word is wanted.
  EXPECT_EQ(GetSelectedWord(SentenceRecords{}, {u"", 3, 3, PaneSide::kSource, 3}, nullptr), u"");
}

TEST_F(PadLookupTest, TheWorkbenchIsMadeOnceAndConfiguredForThePad) {
  EXPECT_FALSE(link->GetWorkbench()) << "no engine named a workbench yet";
  UseEngineOf(kWorkbenchProgID);
  EXPECT_TRUE(calls.empty()) << "nothing starts before the first use";
  zr::ComPtr<IUnknown> workbench = link->GetWorkbench();
  ASSERT_TRUE(workbench);
  // The second request returns the same object, and the expected calls below hold a single set-up,
  // so nothing was configured twice.
  EXPECT_EQ(link->GetWorkbench().Get(), workbench.Get());
  EXPECT_EQ(calls, (std::vector<std::string>{"#1 RegistryPath Zorvander\\Glanceword\\Lexiscope Preferences",
                                             "#1 ParentWindow 77", "#1 TitleSuffix Glanceword"}));
  EXPECT_FALSE(link->IsWorkbenchVisible());
}

TEST_F(PadLookupTest, AnEngineWithAnotherWorkbenchReplacesItShownOnlyWhenTheOldOneWas) {
  UseEngineOf(kWorkbenchProgID);
  link->GetWorkbench();
  calls.clear();
  UseEngineOf(kOlderProgID);
  // The old workbench is told to hide although it was not shown. The successor gets no Visible
  // call at all.
  EXPECT_EQ(calls, (std::vector<std::string>{"#1 Visible 0", "older TitleSuffix Glanceword", "older Preferences"}))
      << "a hidden workbench's successor is made at once and stays hidden; the older interface takes the preferences";

  // Going back to the first ProgID makes a new workbench, numbered #2, since #1 was released by
  // the switch.
  UseEngineOf(kWorkbenchProgID);
  ShowWorkbenchWindow(link->GetWorkbench().Get(), true);
  calls.clear();
  // The old workbench is hidden and released before the new one is created. When creation throws,
  // the link is left with the new ProgID and no workbench.
  EXPECT_THROW(UseEngineOf(u"ZRLexiscope.Application.Other"), AppletCreationError_CannotBeFound);
  EXPECT_TRUE(link->WorkbenchProgID() == u"ZRLexiscope.Application.Other");
  EXPECT_FALSE(link->IsWorkbenchVisible()) << "the replaced workbench is gone even when the new one cannot start";
  EXPECT_EQ(calls, std::vector<std::string>{"#2 Visible 0"});
}

TEST_F(PadLookupTest, AVisibleWorkbenchIsReplacedByAShownOne) {
  Register(u"ZRLexiscope.Application.2", "{3F0C9A53-6D2E-4B7A-910E-5C2B8D4716A3}",
           {0x3f0c9a53, 0x6d2e, 0x4b7a, {0x91, 0x0e, 0x5c, 0x2b, 0x8d, 0x47, 0x16, 0xa3}},
           zr::MakeObject<zr::ClassFactory<RecordingWorkbench>>().Get());
  UseEngineOf(kWorkbenchProgID);
  ShowWorkbenchWindow(link->GetWorkbench().Get(), true);
  calls.clear();
  UseEngineOf(u"ZRLexiscope.Application.2");
  // The order matters: the old window goes first, then the new workbench is configured and given
  // the preferences, and it is shown last. The set-up has the same three calls as a first
  // creation; the preferences and Visible 1 come from the old one having been visible.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "#1 Visible 0", "#2 RegistryPath Zorvander\\Glanceword\\Lexiscope Preferences",
                       "#2 ParentWindow 77", "#2 TitleSuffix Glanceword", "#2 Preferences", "#2 Visible 1"}));
  EXPECT_TRUE(link->IsWorkbenchVisible());
}

TEST_F(PadLookupTest, ReleasingLetsTheWorkbenchGoEvenWhenHidingFails) {
  UseEngineOf(kWorkbenchProgID);
  link->GetWorkbench();
  // Makes hiding report a failure, so that the release has an error to pass on.
  hideResult = E_UNEXPECTED;
  HRESULT thrown = S_OK;
  try {
    link->ReleaseWorkbench(true);
  } catch (const zr::ComError& error) {
    thrown = error.Result();
  }
  // The error still reaches the caller, but only after the link has dropped its workbench and its
  // ProgID.
  EXPECT_EQ(thrown, E_UNEXPECTED);
  EXPECT_FALSE(link->IsWorkbenchVisible());
  EXPECT_TRUE(link->WorkbenchProgID().empty());
  EXPECT_FALSE(link->GetWorkbench()) << "the names are forgotten too";
}

TEST_F(PadLookupTest, AMissingWorkbenchIsTheAppletErrorNamingLexiscope) {
  // Setting the engine does not throw here, because there was no earlier workbench to replace; the
  // missing class shows up at first use.
  UseEngineOf(u"ZRLexiscope.NotInstalled");
  try {
    link->GetWorkbench();
    ADD_FAILURE() << "no error";
  } catch (const AppletCreationError_CannotBeFound& error) {
    EXPECT_EQ(error.name, "Lexiscope");
  }
  host.selection = {u"", 3, 3, PaneSide::kSource, 3};
  // Look-up lets the creation error pass to its caller, while adding a word below swallows it and
  // raises no alert either.
  EXPECT_THROW(DictionaryLookup(host, *link, 0), AppletCreationError_CannotBeFound)
      << "the look-up's alert is the error's";
  AddWordToUD(host, *link, 0, 0);
  EXPECT_TRUE(host.events.empty()) << "adding stops silently";
}

TEST_F(PadLookupTest, LookupHandsTheWorkbenchTheWordWithItsTranslationDictionaryAndPartOfSpeech) {
  UseEngineOf(kWorkbenchProgID);
  struct Case {
    PadSelection selection;
    const char* lookup;
  } cases[] = {
      {{u"", 3, 3, PaneSide::kSource, 3}, "#1 Lookup saw|見た|/home/ana/Términos.ud|Verb"},
      {{u"", 0, 0, PaneSide::kTranslation, 2}, "#1 Lookup it|それ|builtin://General.sd|Adverb"},
      {{u"saw it", 2, 8, PaneSide::kSource, 8}, "#1 Lookup saw it|||Unknown"},
  };
  // The dictionary number of a pair indexes the Dictionary_ names: "saw" has 1 and gives Términos,
  // "it" has 0 and gives the built-in one. A selection over two words matches no pair, so
  // translation and dictionary are empty and the part of speech is Unknown.
  for (const Case& c : cases) {
    calls.clear();
    host.selection = c.selection;
    EXPECT_TRUE(DictionaryLookupEnabled(host));
    DictionaryLookup(host, *link, 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), c.lookup);
    // Searched for anywhere in the list, because the first round also creates the workbench and so
    // records set-up calls that later rounds lack.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "#1 Visible 1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "#1 Preferences"), calls.end());
  }
  host.selection = {u"", 1, 1, PaneSide::kSource, 1};
  EXPECT_FALSE(DictionaryLookupEnabled(host)) << "no word at the caret";
}

TEST_F(PadLookupTest, AnEngineWithoutAWorkbenchGivesTheLookupAlert) {
  host.selection = {u"", 3, 3, PaneSide::kSource, 3};
  // No engine was set, so the link has no ProgID to start; that ends in an alert here and not in
  // an exception.
  DictionaryLookup(host, *link, 2);
  EXPECT_EQ(host.events, std::vector<std::string>{"alert " + PadUIText(PadText::kNoLexiscope, 2)});
  EXPECT_TRUE(calls.empty());
}

TEST_F(PadLookupTest, AddWordOpensANewEntryForTheWordsAndTheUserDictionary) {
  UseEngineOf(kWorkbenchProgID);
  struct Case {
    PadSelection selection;
    size_t index;
    const char* edit;
    const char16_t* dictionary0;
  } cases[] = {
      {{u"", 3, 3, PaneSide::kSource, 3},
       1,
       "#1 EditOrAddEntry saw|見た|Verb into /home/ana/Términos.ud and /home/ana/Más.ud",
       u"/home/ana/Términos.ud"},
      {{u"saw it", 2, 8, PaneSide::kSource, 8},
       50,
       "#1 EditOrAddEntry saw it||Noun into  and /home/ana/Términos.ud",
       u""},
  };
  // In the first case index 1 picks Más as the target, and Términos, where "saw" came from, goes
  // in as Dictionary_0. In the second, index 50 is past the end and falls back to the first user
  // dictionary, Términos; two words have no source dictionary, so Dictionary_0 is empty, and the
  // part of speech becomes Noun.
  for (const Case& c : cases) {
    calls.clear();
    host.selection = c.selection;
    AddWordToUD(host, *link, c.index, 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), c.edit);
    const auto& used = (*engine)->defaults->values;
    EXPECT_EQ(used.at(u"Dictionary_0"), c.dictionary0);
    // The lookup by at() needs the key to exist, so Dictionary_2 has to hold an empty text and not
    // simply be absent.
    EXPECT_EQ(used.at(u"Dictionary_2"), u"");
    // Browsing uses the engine's default preferences, the ones filled in above, and not the pad's
    // current ones.
    EXPECT_EQ((*engine)->browsedWith.Get(), static_cast<IDispatch*>((*engine)->defaults.Get()));
  }
  EXPECT_TRUE(host.events.empty());
}

TEST_F(PadLookupTest, AddWordWithoutUserDictionariesAlertsThenOpensTheDictionariesPage) {
  auto preferences = zr::MakeObject<fake_pad::Preferences>();
  // The only dictionary is a system one, so no user dictionary is left to add to. No engine is set
  // on the link either: the alert comes without a workbench being needed.
  preferences->values = {{u"Dictionary_0", u"builtin://General.sd"}};
  host.preferences = zr::ComPtr<IDispatch>(static_cast<IDispatch*>(preferences.Get()));
  host.selection = {u"", 3, 3, PaneSide::kSource, 3};
  AddWordToUD(host, *link, 0, 1);
  EXPECT_EQ(host.events, (std::vector<std::string>{"alert " + PadUIText(PadText::kNoUserDictionaryInstalled, 1),
                                                   "dictionaries page"}));
}

TEST_F(PadLookupTest, AFailingEngineEntryLeavesTheWorkbenchUntouched) {
  UseEngineOf(kWorkbenchProgID);
  (*engine)->browsing->newEntryResult = E_FAIL;
  host.selection = {u"", 3, 3, PaneSide::kSource, 3};
  AddWordToUD(host, *link, 0, 0);
  // No set-up calls either, so the engine's entry is requested before a workbench is created.
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(host.events.empty());
}

TEST_F(PadLookupTest, AddWordIsOfferedByTheEnginesFeatures) {
  host.selection = {u"", 3, 3, PaneSide::kSource, 3};
  EXPECT_TRUE(AddWordEnabled(host));
  (*engine)->addWord = false;
  // User dictionaries are still reported as supported here; losing the add-word feature alone is
  // enough to withdraw the command.
  EXPECT_FALSE(AddWordEnabled(host));
  (*engine)->featureResult = E_UNEXPECTED;
  EXPECT_TRUE(AddWordEnabled(host)) << "an engine that cannot answer leaves the commands offered";
  (*engine)->featureResult = S_OK;
  (*engine)->addWord = true;
  // Both engine switches were restored just before, so the refusal below comes from the caret
  // alone.
  host.selection = {u"", 1, 1, PaneSide::kSource, 1};
  EXPECT_FALSE(AddWordEnabled(host)) << "no word";
}

}  // namespace

}  // namespace glanceword
