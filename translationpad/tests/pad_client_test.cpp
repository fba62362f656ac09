// Tests of the pad's own client routines: the feature question on engines with and without the
// interfaces it reads, user-dictionary names, dictionary lists written into preferences,
// dictionary display names, and the inflected forms of both kinds of dictionary entry.
#include "translationpad/pad_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "comdata/variant_arrays.h"

#include "platform/com/com_error.h"
#include "translationpad/pad_lookup.h"
#include "translationpad/tests/fake_pad_engine.h"

namespace glanceword {

namespace {

// Checks the pad's client routines against small COM objects, each with just the interfaces its
// case needs, so that a routine's search for an interface succeeds or fails as the test wants. The
// fakes keep what is written in plain maps, which the tests compare whole or read back through the
// routines. Failures leave the routines as a thrown ComError; the Thrown helpers turn that into an
// HRESULT that a table row can hold.
class OnlyAlternateSentences : public zr::ComObject<zr::DualImpl<IAlternateTranslation2>> {};

// Says yes to "UDs" and no to every other name, and keeps the last name asked so a test can see
// that it arrived unchanged.
class FeatureEngine : public zr::ComObject<zr::DualImpl<IFeaturesSupported>> {
 public:
  HRESULT FeatureSupported(BSTR name, VARIANT_BOOL* supported) override {
    asked = zr::BstrText(name);
    *supported = asked == u"UDs" ? VARIANT_TRUE : VARIANT_FALSE;
    // The answer is written even when `result` is a failure, so a caller that looked at the answer
    // without the HRESULT would take "UDs" for supported.
    return result;
  }
  std::u16string asked;
  HRESULT result = S_OK;
};

// S_OK means that nothing was thrown, so expecting a failure code also fails when the call quietly
// succeeds. Exceptions other than ComError pass through and fail the test by themselves.
template <class Call>
HRESULT Thrown(Call call) {
  try {
    call();
  } catch (const zr::ComError& error) {
    return error.Result();
  }
  return S_OK;
}

// Drops the feature's yes or no; only the failure matters to its callers.
HRESULT Thrown(IFeaturesSupportedHelper& helper, const std::u16string& name) {
  return Thrown([&] { helper.IsFeatureSupported(name); });
}

// Preferences with the older interface only; writes fail with `putResult` from the `failAt`-th on.
class OlderPreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences>> {
 public:
  HRESULT SetPreference(BSTR name, BSTR value) override {
    // Counts from one and includes refused writes: with `failAt` 2 the first write is stored, and
    // the second and all later ones return `putResult` and store nothing.
    if (++puts >= failAt) return putResult;
    values[zr::BstrText(name)] = zr::BstrText(value);
    return S_OK;
  }
  std::map<std::u16string, std::u16string> values;
  // The default lies far beyond the few writes these tests make, so nothing is refused unless a
  // test lowers it.
  int puts = 0, failAt = 1000;
  HRESULT putResult = S_OK;
};

// A user-dictionary entry keeping one text per side and inflection name; reads and writes fail
// with `result` when it is set.
class EditableEntry : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry_UDEntry>> {
 public:
  // The prefixes keep both sides in one map: the source form "Past" is stored under "s:Past" and
  // cannot collide with the translation's "t:Past".
  HRESULT get_SourceInflection(BSTR name, BSTR* text) override { return Get(u"s:", name, text); }
  HRESULT put_SourceInflection(BSTR name, BSTR text) override { return Put(u"s:", name, text); }
  HRESULT get_TranslationInflection(BSTR name, BSTR* text) override { return Get(u"t:", name, text); }
  HRESULT put_TranslationInflection(BSTR name, BSTR text) override { return Put(u"t:", name, text); }
  HRESULT Get(const std::u16string& side, BSTR name, BSTR* text) {
    // A form never put reads as empty text, and looking it up with [] adds it to `forms`. A test
    // that compares the whole map does so before it reads.
    return FAILED(result) ? result : zr::PutBstr(text, forms[side + zr::BstrText(name)]);
  }
  HRESULT Put(const std::u16string& side, BSTR name, BSTR text) {
    if (FAILED(result)) return result;
    forms[side + zr::BstrText(name)] = zr::BstrText(text);
    return S_OK;
  }
  std::map<std::u16string, std::u16string> forms;
  HRESULT result = S_OK;
};

// A look-up result whose source forms are whatever VARIANT the test puts in `answer`.
class OddResult : public zr::ComObject<zr::DualImpl<IDictionaryLookupResultEntry>> {
 public:
  // Ignores the inflection name and gives out a copy, so the caller can clear what it received
  // while `answer` stays usable for the next read.
  HRESULT get_SourceInflection(BSTR, VARIANT* texts) override { return VariantCopy(texts, answer.Get()); }
  zr::Variant answer;
};

TEST(PadClient, FeaturesFromInterfacesOrFromTheEngine) {
  auto alternates = zr::MakeObject<OnlyAlternateSentences>();
  IFeaturesSupportedHelper older(static_cast<IDispatch*>(alternates.Get()));
  EXPECT_TRUE(older.IsFeatureSupported(u"SupportAlternateSentence")) << "the newer interface alone is enough";
  EXPECT_FALSE(older.IsFeatureSupported(u"SupportPOSSetting"));
  // No interface stands for "UDs", and this object lacks IFeaturesSupported, so there is nobody to
  // ask; that is an error, not a plain no.
  EXPECT_EQ(Thrown(older, u"UDs"), E_NOINTERFACE) << "other names need the engine's own answer";

  // Without an engine the feature judged by interface is simply absent, while a name that needs
  // the engine's own answer still throws.
  IFeaturesSupportedHelper none(nullptr);
  EXPECT_FALSE(none.IsFeatureSupported(u"SupportAlternateSentence"));
  EXPECT_EQ(Thrown(none, u"AddWordToUDCommand"), E_NOINTERFACE);

  auto engine = zr::MakeObject<FeatureEngine>();
  IFeaturesSupportedHelper asking(static_cast<IDispatch*>(engine.Get()));
  EXPECT_TRUE(asking.IsFeatureSupported(u"UDs"));
  EXPECT_FALSE(asking.IsFeatureSupported(u"Diccionarios ñ"));
  EXPECT_EQ(engine->asked, u"Diccionarios ñ") << "the name reaches the engine whole";
  // The engine goes on writing VARIANT_TRUE for "UDs", so this shows that its failure outweighs
  // the answer beside it.
  engine->result = E_UNEXPECTED;
  EXPECT_EQ(Thrown(asking, u"UDs"), E_UNEXPECTED);
}

TEST(PadClient, UserDictionariesAmongThePreferencesDictionaries) {
  auto preferences = zr::MakeObject<fake_pad::Preferences>();
  // One name of each kind: a built-in dictionary to be left out, a user dictionary to be returned,
  // and an empty name as the end of the list.
  preferences->values = {
      {u"Dictionary_0", u"builtin://General.sd"}, {u"Dictionary_1", u"/home/ana/Términos.ud"}, {u"Dictionary_2", u""}};
  preferences->userSuffix = u".ud";
  EXPECT_EQ(GetUserDictionaryNamesFromPreferences(static_cast<IDispatch*>(preferences.Get())),
            std::vector<std::string>{"/home/ana/Términos.ud"});
  EXPECT_TRUE(GetUserDictionaryNamesFromPreferences(nullptr).empty());
}

TEST(PadClient, DictionaryDisplayNames) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"builtin://General.sd", u"General"},          {u"builtin://Computing", u"Computing"},
      {u"file:///C:/Dict/My.txt", u"C:/Dict/My.txt"}, {u"file:///home/ana/Términos.ud", u"home/ana/Términos.ud"},
      {u"/home/ana/plain.ud", u"/home/ana/plain.ud"}, {u"", u""},
  };
  for (const auto& [locator, shown] : cases) EXPECT_EQ(DictionaryDisplayName(locator), shown);
}

TEST(PadClient, DictionaryListsWrittenFromUtf8Names) {
  // The empty name in the middle keeps its place, so the result has as many names as the input, in
  // the same order.
  EXPECT_EQ(WideStringVector({"builtin://General.sd", "/home/ana/Términos.ud", "", "辞書.ud"}),
            (std::vector<std::u16string>{u"builtin://General.sd", u"/home/ana/Términos.ud", u"", u"辞書.ud"}));
  EXPECT_TRUE(WideStringVector({}).empty());

  // `after` is the whole map, so a write to an unexpected name fails the case too. Two names over
  // the old list write Dictionary_0, Dictionary_1 and an empty Dictionary_2, leaving "old3" behind
  // the end; no names write just an empty Dictionary_0.
  struct Case {
    std::vector<std::string> names;
    std::map<std::u16string, std::u16string> after;
  } cases[] = {
      {{"builtin://General.sd", "/home/ana/Términos.ud"},
       {{u"Dictionary_0", u"builtin://General.sd"},
        {u"Dictionary_1", u"/home/ana/Términos.ud"},
        {u"Dictionary_2", u""},
        {u"Dictionary_3", u"old3"},
        {u"Politeness", u"Desu"}}},
      {{},
       {{u"Dictionary_0", u""},
        {u"Dictionary_1", u"old1"},
        {u"Dictionary_2", u"old2"},
        {u"Dictionary_3", u"old3"},
        {u"Politeness", u"Desu"}}},
  };
  for (const Case& c : cases) {
    const std::map<std::u16string, std::u16string> before = {{u"Dictionary_0", u"old0"},
                                                             {u"Dictionary_1", u"old1"},
                                                             {u"Dictionary_2", u"old2"},
                                                             {u"Dictionary_3", u"old3"},
                                                             {u"Politeness", u"Desu"}};
    auto newer = zr::MakeObject<fake_pad::Preferences>();
    newer->values = before;
    SetDictionaryNamesFromAnsi(static_cast<IDispatch*>(newer.Get()), c.names);
    EXPECT_EQ(newer->values, c.after) << "the list ends at the empty name after the last";
    auto older = zr::MakeObject<OlderPreferences>();
    older->values = before;
    SetDictionaryNamesFromAnsi(static_cast<IDispatch*>(older.Get()), c.names);
    EXPECT_EQ(older->values, c.after) << "the older preferences interface is written the same way";
  }
  // Starts from an empty map, so whatever is read back can only come from the write just made.
  auto after = zr::MakeObject<fake_pad::Preferences>();
  after->userSuffix = u".ud";
  SetDictionaryNamesFromAnsi(static_cast<IDispatch*>(after.Get()), {"builtin://General.sd", "/home/ana/Más.ud"});
  EXPECT_EQ(GetUserDictionaryNamesFromPreferences(static_cast<IDispatch*>(after.Get())),
            std::vector<std::string>{"/home/ana/Más.ud"})
      << "read back as written";
}

TEST(PadClient, DictionaryListsRefuseObjectsThatAreNotPreferences) {
  EXPECT_EQ(Thrown([] { SetDictionaryNamesFromAnsi(nullptr, {"a.ud"}); }), E_NOINTERFACE);
  // A real object, but with neither preferences interface; it must be refused just as a null one
  // is.
  auto entry = zr::MakeObject<EditableEntry>();
  EXPECT_EQ(Thrown([&] { SetDictionaryNamesFromAnsi(static_cast<IDispatch*>(entry.Get()), {"a.ud"}); }), E_NOINTERFACE);
  auto refusing = zr::MakeObject<OlderPreferences>();
  // Two names need three writes, counting the empty one that ends the list. Here "a.ud" is stored
  // and "b.ud" is refused.
  refusing->failAt = 2;
  refusing->putResult = E_ACCESSDENIED;
  EXPECT_EQ(Thrown([&] {
              SetDictionaryNamesFromAnsi(static_cast<IDispatch*>(refusing.Get()), {"a.ud", "b.ud"});
            }),
            E_ACCESSDENIED)
      << "a refused write is the caller's failure";
  EXPECT_EQ(refusing->values.size(), 1u) << "nothing is written after the refusal";
}

TEST(PadClient, InflectedFormsOfBothKindsOfEntry) {
  constexpr char16_t kAll[] = u"MatchAllInflectionNames";
  auto editable = zr::MakeObject<EditableEntry>();
  IUnknown* ud = static_cast<IDispatch*>(editable.Get());
  PutInflectedForm(ud, EntrySide::kSource, kAll, u"glimmet");
  PutInflectedForm(ud, EntrySide::kTranslation, kAll, u"きらめく");
  // A second source form, there to show that the single-form read below picks "glimmet" and is not
  // confused by "glimmetted".
  PutInflectedForm(ud, EntrySide::kSource, u"Past", u"glimmetted");
  EXPECT_EQ(editable->forms, (std::map<std::u16string, std::u16string>{{u"s:MatchAllInflectionNames", u"glimmet"},
                                                                       {u"t:MatchAllInflectionNames", u"きらめく"},
                                                                       {u"s:Past", u"glimmetted"}}));
  EXPECT_EQ(GetSingleInflectedForm(ud, EntrySide::kSource), u"glimmet");
  EXPECT_EQ(GetSingleInflectedForm(ud, EntrySide::kTranslation), u"きらめく");

  // The other kind of entry: a look-up result gives its forms in a VARIANT, where the
  // user-dictionary entry gives one BSTR. The same routine has to read both.
  zr::ComPtr<SDBLRE> lookedUp = SDBLRE::ForLookup(u"saw", u"見た", u"builtin://General.sd", u"Verb");
  IUnknown* result = static_cast<IDictionaryLookupResultEntry*>(lookedUp.Get());
  EXPECT_EQ(GetSingleInflectedForm(result, EntrySide::kSource), u"saw");
  EXPECT_EQ(GetSingleInflectedForm(result, EntrySide::kTranslation), u"見た");
}

TEST(PadClient, InflectedFormsRefuseWhatTheEntryCannotGive) {
  auto odd = zr::MakeObject<OddResult>();
  IUnknown* result = static_cast<IDispatch*>(odd.Get());
  // Three rows of the table share the one `odd` object, so these steps are kept as functions and
  // run just before their own read; run up front, the last would overwrite the others.
  auto twoForms = [&] {
    MakeBstrArray(std::vector<std::u16string>{u"saw", u"sawn"}, odd->answer.ReleaseAndGetAddressOf());
  };
  auto noForm = [&] { MakeBstrArray(std::vector<std::u16string>{}, odd->answer.ReleaseAndGetAddressOf()); };
  // Holds a perfectly good word, but as a bare BSTR. The read must fail on the type, although the
  // text could have been used.
  auto plainText = [&] {
    V_VT(odd->answer.ReleaseAndGetAddressOf()) = VT_BSTR;
    V_BSTR(odd->answer.Get()) = SysAllocString(u"saw");
  };
  auto failing = zr::MakeObject<EditableEntry>();
  // A code that the routines' own refusals in these tables do not use, so seeing it again proves
  // that the entry's failure was passed on.
  failing->result = E_OUTOFMEMORY;
  IUnknown* ud = static_cast<IDispatch*>(failing.Get());
  // Any COM object without an entry interface would serve here; the preferences fake is one.
  auto plain = zr::MakeObject<OlderPreferences>();
  IUnknown* neither = static_cast<IDispatch*>(plain.Get());

  const struct {
    const char* what;
    std::function<void()> arrange;
    IUnknown* entry;
    HRESULT got;
  } reads[] = {
      {"a look-up result with two forms", twoForms, result, E_INVALIDARG},
      {"a look-up result with none", noForm, result, E_INVALIDARG},
      {"forms that are not a list", plainText, result, E_INVALIDARG},
      {"a failing entry", [] {}, ud, E_OUTOFMEMORY},
      {"an object that is no entry", [] {}, neither, E_NOINTERFACE},
      {"no object", [] {}, nullptr, E_NOINTERFACE},
  };
  for (const auto& c : reads) {
    c.arrange();
    EXPECT_EQ(Thrown([&] { GetSingleInflectedForm(c.entry, EntrySide::kSource); }), c.got) << c.what;
  }

  zr::ComPtr<SDBLRE> lookedUp = SDBLRE::ForLookup(u"saw", u"見た", u"", u"Verb");
  // These rows need no preparing step, since the objects are already in the state wanted: `ud`
  // still fails with E_OUTOFMEMORY. The look-up result that could be read in the test before is
  // refused for writing with E_NOINTERFACE, the same code as for an object that is no entry.
  const struct {
    const char* what;
    IUnknown* entry;
    HRESULT got;
  } writes[] = {
      {"a look-up result cannot be edited", static_cast<IDictionaryLookupResultEntry*>(lookedUp.Get()), E_NOINTERFACE},
      {"a failing entry", ud, E_OUTOFMEMORY},
      {"an object that is no entry", neither, E_NOINTERFACE},
      {"no object", nullptr, E_NOINTERFACE},
  };
  for (const auto& c : writes)
    EXPECT_EQ(Thrown([&] { PutInflectedForm(c.entry, EntrySide::kTranslation, u"MatchAllInflectionNames", u"x"); }),
              c.got)
        << c.what;
}

}  // namespace

}  // namespace glanceword
