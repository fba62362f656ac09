// Tests of the references to the locator, descriptions, engines and preferences, the engine
// suite and persistence into registry values, with small in-process stand-ins for the objects.
#include "client/engine_refs.h"
#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/com/com_values.h"
#include "platform/com/com_object.h"
#include "platform/com/memory_stream.h"
#include "platform/com/persist.h"
#include "platform/com/storage.h"
#include "comdata/variant_arrays.h"
#include "platform/registry/temporary_registry.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;

// SysStringLen reads the stored length, so zero characters inside the text are kept. A null BSTR
// is a legal empty string and gives "".
std::u16string TextOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

// Turns a thrown ComError into its HRESULT so a test can compare it. S_OK means the call returned
// normally; an exception of another type is not caught here and fails the test.
int32_t Thrown(auto call) {
  try {
    call();
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    return hr;
  }
  return S_OK;
}

// Preferences that answer only the older interface and persist as "name=value;" text.
class OldPreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences>, IPersistStream> {
 public:
  HRESULT GetPreference(BSTR name, BSTR* value) override {
    auto found = values.find(TextOf(name));
    // A missing name is a failure here, not an empty value, and *value stays untouched. The
    // indexed preferences test relies on this to see what the reference makes of the failure.
    if (found == values.end()) return E_INVALIDARG;
    *value = SysAllocStringLen(found->second.data(), static_cast<UINT>(found->second.size()));
    return S_OK;
  }
  HRESULT SetPreference(BSTR name, BSTR value) override {
    values[TextOf(name)] = TextOf(value);
    // Counts every call, even one that stores the value already there. Load and direct writes to
    // `values` do not count.
    ++changes;
    return S_OK;
  }
  HRESULT GetChangeCount(LONG* count) override {
    *count = changes;
    return S_OK;
  }
  HRESULT GetClassID(CLSID* id) override {
    *id = CLSID{};
    return S_OK;
  }
  HRESULT IsDirty() override { return S_OK; }
  HRESULT Load(IStream* stream) override {
    char text[256] = {};
    ULONG read = 0;
    // Reads at most 255 bytes, enough for the short records of these tests; a longer record would
    // be cut. The string is built from `read`, so the terminating zero is not needed.
    stream->Read(text, sizeof text - 1, &read);
    std::string all(text, read);
    // The prefix is checked before the values are cleared, so foreign bytes leave the object as it
    // was. The registry test with junk bytes depends on this order.
    if (all.rfind("P:", 0) != 0) return E_FAIL;  // not ours
    values.clear();
    for (size_t at = 2; at < all.size();) {
      // With "P:A=1;" the first turn has at = 2, equals = 3 and end = 5, which stores A = 1. Then
      // at becomes 6, the size of the text, and the loop ends.
      size_t equals = all.find('=', at), end = all.find(';', at);
      // An entry without its '=' or ';' ends the reading quietly: the entries before it stay and
      // the result is still S_OK.
      if (equals == std::string::npos || end == std::string::npos) break;
      values[std::u16string(all.begin() + at, all.begin() + equals)] =
          std::u16string(all.begin() + equals + 1, all.begin() + end);
      at = end + 1;
    }
    return S_OK;
  }
  HRESULT Save(IStream* stream, BOOL) override {
    std::string all = "P:";
    // The map is sorted by name, so equal values give equal bytes whatever the order they were set
    // in. Each character is narrowed to one byte, so only ASCII names and values survive a round
    // trip.
    for (const auto& [name, value] : values)
      all += std::string(name.begin(), name.end()) + "=" + std::string(value.begin(), value.end()) + ";";
    return stream->Write(all.data(), static_cast<ULONG>(all.size()), nullptr);
  }
  HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

  std::map<std::u16string, std::u16string> values;
  LONG changes = 0;
};

// An engine that answers only its first interface.
class OldEngine : public zr::ComObject<zr::DualImpl<ITranslationEngine>> {
 public:
  HRESULT GetPreferences(IDispatch** preferences) override {
    ++gets;
    return current.CopyTo(preferences);
  }
  HRESULT SetPreferences(IUnknown* preferences) override {
    ++sets;
    // Cleared first, so a null argument or an object without IDispatch leaves the engine with no
    // current preferences instead of the former ones.
    current = nullptr;
    if (preferences) preferences->QueryInterface(IID_IDispatch, current.ReleaseAndGetVoidAddress());
    return S_OK;
  }
  // Makes a new object at each call and hands its reference to the caller. Two calls therefore
  // never give the same pointer, which lets a test tell the current preferences from fresh
  // defaults.
  HRESULT GetDefaultPreferences(IDispatch** preferences) override {
    *preferences = static_cast<ITranslationPreferences*>(MakeObject<OldPreferences>().Detach());
    return S_OK;
  }
  ComPtr<IDispatch> current;
  int gets = 0, sets = 0;
};

class FakeSpecification : public zr::ComObject<zr::DualImpl<ITranslationEngineSpecification>> {
 public:
  HRESULT get_FullName(BSTR* value) override {
    *value = SysAllocString(u"Fake 1.0");
    return S_OK;
  }
  HRESULT get_MajorVersionName(BSTR* value) override {
    *value = SysAllocString(u"1.0");
    return S_OK;
  }
  HRESULT GetRemoteTranslationEngine(IDispatch** engine) override {
    // Each call makes another engine, so this count shows whether a caller reused the engine it
    // had or started a second one.
    ++started;
    *engine = static_cast<ITranslationEngine*>(MakeObject<OldEngine>().Detach());
    return S_OK;
  }
  int started = 0;
};

// A locator that offers only its oldest interface.
class OldLocator : public zr::ComObject<zr::DualImpl<ITranslationEngineLocator>> {
 public:
  HRESULT GetLanguagePairs(VARIANT* pairs) override {
    return MakeBstrArray(std::vector<std::u16string>{u"English to Japanese", u"English to Spanish"}, pairs);
  }
  HRESULT GetEngineNames(BSTR pair, VARIANT* names) override {
    // The pair is repeated in the name so the test can see that the argument arrived unchanged.
    return MakeBstrArray(std::vector<std::u16string>{u"Fake for " + TextOf(pair)}, names);
  }
  HRESULT GetEngineSpecifications(BSTR, VARIANT* specs) override {
    SAFEARRAY* array = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    LONG index = 0;
    // SafeArrayPutElement adds its own reference to the object, so `spec` keeps the one it holds.
    // The array passes to the caller inside the variant.
    SafeArrayPutElement(array, &index, static_cast<IDispatch*>(spec.Get()));
    V_VT(specs) = VT_ARRAY | VT_DISPATCH;
    V_ARRAY(specs) = array;
    return S_OK;
  }
  HRESULT GetEngineSpecification(BSTR, IDispatch** out) override {
    *out = ComPtr<IDispatch>(spec.Get()).Detach();
    return S_OK;
  }
  ComPtr<FakeSpecification> spec = MakeObject<FakeSpecification>();
};

TEST(EngineRefsTest, ALocatorWithOnlyItsOldestInterfaceServesAllFourOperations) {
  auto locator = MakeObject<OldLocator>();
  TranslationEngineLocatorRef ref(static_cast<IDispatch*>(locator.Get()));
  EXPECT_EQ(ref.GetLanguagePairs(true), (std::vector<std::string>{"English to Japanese", "English to Spanish"}));
  EXPECT_EQ(ref.GetEngineNames("English to Japanese", true), std::vector<std::string>{"Fake for English to Japanese"});
  EngineSpecificationRef spec = ref.GetEngineSpecification("Fake");
  EXPECT_EQ(spec.GetFullName(), "Fake 1.0");
  std::vector<EngineSpecificationRef> all = ref.GetEngineSpecifications("Fake");
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].GetMajorVersionName(), "1.0");

  // The empty description and an object that is no description answer E_NOINTERFACE.
  EXPECT_EQ(Thrown([] { EngineSpecificationRef().GetFullName(); }), E_NOINTERFACE);
  // An engine is a valid IDispatch object that lacks the description interface, so this covers a
  // failed interface query, where the line above covers a null pointer.
  auto notASpec = MakeObject<OldEngine>();
  EXPECT_EQ(Thrown([&] { EngineSpecificationRef(static_cast<IDispatch*>(notASpec.Get())).GetFullName(); }),
            E_NOINTERFACE);
}

TEST(EngineRefsTest, ArraysOfStringsOrVariantsUnpackAndOthersAreRefused) {
  zr::Variant strings;
  ASSERT_EQ(MakeBstrArray(std::vector<std::u16string>{u"a", u"b"}, strings.Get()), S_OK);
  EXPECT_EQ(VariantToWideStringVector(*strings.Get()), (std::vector<std::u16string>{u"a", u"b"}));

  zr::Variant variants;
  // The lower bound is 1, not 0, and the count is 2, so the valid indices are 1 and 2. Unpacking
  // code that assumed a zero base would miss "b" and ask for an element that does not exist.
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 1, 2);
  for (LONG i = 1; i <= 2; ++i) {
    zr::Variant element;
    V_VT(element.Get()) = VT_BSTR;
    V_BSTR(element.Get()) = SysAllocString(i == 1 ? u"a" : u"b");
    // The array takes a copy of the variant and its string, so `element` still owns its own and
    // can go at the end of each turn.
    SafeArrayPutElement(array, &i, element.Get());
  }
  V_VT(variants.Get()) = VT_ARRAY | VT_VARIANT;
  V_ARRAY(variants.Get()) = array;
  EXPECT_EQ(VariantToWideStringVector(*variants.Get()), (std::vector<std::u16string>{u"a", u"b"}));

  // Two different refusals: an array with elements of the wrong type gives DISP_E_BADVARTYPE,
  // while a variant that holds no array at all gives E_INVALIDARG.
  zr::Variant numbers;
  V_VT(numbers.Get()) = VT_ARRAY | VT_I4;
  V_ARRAY(numbers.Get()) = SafeArrayCreateVector(VT_I4, 0, 2);
  EXPECT_EQ(Thrown([&] { VariantToWideStringVector(*numbers.Get()); }), DISP_E_BADVARTYPE);
  zr::Variant notArray;
  EXPECT_EQ(Thrown([&] { VariantToWideStringVector(*notArray.Get()); }), E_INVALIDARG);
  EXPECT_EQ(Thrown([&] { VariantToDispatchVector(*notArray.Get()); }), E_INVALIDARG);
}

TEST(EngineRefsTest, IndexedPreferencesStopAtTheFirstEmptyValue) {
  auto prefs = MakeObject<OldPreferences>();
  // Dictionary_2 exists but is empty and ends the list, so Dictionary_3 must not appear although
  // it has a value.
  prefs->values = {
      {u"Dictionary_0", u"a.sdej"}, {u"Dictionary_1", u"b.udej"}, {u"Dictionary_2", u""}, {u"Dictionary_3", u"c.tdej"}};
  EXPECT_EQ(GetDictionaryNames(static_cast<ITranslationPreferences*>(prefs.Get())),
            (std::vector<std::string>{"a.sdej", "b.udej"}));
  TranslationPreferencesRef ref(static_cast<ITranslationPreferences*>(prefs.Get()));
  // The object answers E_INVALIDARG for this name; the reference turns that into an empty string
  // instead of throwing.
  EXPECT_EQ(ref.GetPreferenceW(u"Missing"), u"");
  ref.SetPreferenceW(u"X", u"1");
  // Only the SetPreferenceW call counts; filling the map directly above did not touch the counter.
  EXPECT_EQ(ref.GetChangeCount(), 1);
}

TEST(EngineRefsTest, TheSuiteStartsAnOldEngineOnceAndGivesItsPreferencesBack) {
  auto spec = MakeObject<FakeSpecification>();
  TranslationEngineObjectSuite suite{EngineSpecificationRef(static_cast<IDispatch*>(spec.Get()))};
  ComPtr<IDispatch> engine = suite.GetEngine();
  ASSERT_TRUE(engine);
  EXPECT_EQ(spec->started, 1);
  // The downcast holds because FakeSpecification hands out an OldEngine through its
  // ITranslationEngine base; with another engine class it would be undefined.
  auto* old = static_cast<OldEngine*>(static_cast<ITranslationEngine*>(engine.Get()));
  ComPtr<IDispatch> prefs = suite.GetPreferences();
  ASSERT_TRUE(prefs);  // no current preferences: the defaults, set into the engine
  // Comparing pointers shows that the engine holds the very object the suite returned, not a
  // second set of defaults.
  EXPECT_EQ(old->current.Get(), prefs.Get());

  // With the preferences dropped, the live engine is asked again; no new engine starts.
  TranslationEngineObjectSuite again(engine.Get(), nullptr,
                                     EngineSpecificationRef(static_cast<IDispatch*>(spec.Get())));
  // Taken before the second suite works, so the check below does not depend on how often the first
  // suite set preferences.
  const int sets = old->sets;
  EXPECT_EQ(again.GetEngine().Get(), engine.Get());
  EXPECT_EQ(again.GetPreferences().Get(), prefs.Get());
  // The preferences came from this engine, yet they are set into it once more: the two calls above
  // make exactly one SetPreferences call.
  EXPECT_EQ(old->sets, sets + 1);
  EXPECT_EQ(spec->started, 1);
}

// The bytes written into a memory stream so far.
std::string StreamBytes(IStream* stream) {
  ULARGE_INTEGER end = {};
  // Seeking to the end gives the size. The second seek back to the start is needed, since a read
  // from the end would return nothing. Afterwards the position is at the end again.
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_END, &end);
  stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  std::string bytes(end.QuadPart, '\0');
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes;
}

TEST(EngineRefsTest, TheWorkspaceRecordHoldsTheEngineNameAndItsPreferences) {
  auto spec = MakeObject<FakeSpecification>();
  TranslationEngineObjectSuite suite{EngineSpecificationRef(static_cast<IDispatch*>(spec.Get()))};
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.GetAddressOf()), S_OK);
  WriteTranslationEngineInfo(stream.Get(), suite);
  // The 20 bytes are the eight UTF-16 characters of "Fake 1.0" (16 bytes), a two-byte terminator
  // and "P:", the record of preferences without values. The length is given because the literal
  // contains zeros. An octal escape takes at most three digits, so "\0001" is a zero byte followed
  // by the character 1.
  EXPECT_EQ(StreamBytes(stream.Get()), std::string("F\0a\0k\0e\0 \0001\0.\0000\0\0\0P:", 20));
}

TEST(EngineRefsTest, ObjectsPersistIntoRegistryValuesAndBadBytesKeepTheDefaults) {
  zr::TemporaryRegistry registry;
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  auto saved = MakeObject<OldPreferences>();
  saved->values = {{u"A", u"1"}};
  SaveObjectToRegistryValue(static_cast<ITranslationPreferences*>(saved.Get()), key, "Engine 1.0");
  // Exactly the bytes written, no slack of the memory block.
  DWORD type = 0, size = 0;
  // Without a data buffer the query returns just the type and size. The size must be 6, the length
  // of "P:A=1;".
  ASSERT_EQ(RegQueryValueExA(key, "Engine 1.0", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(size, std::string("P:A=1;").size());

  auto loaded = MakeObject<OldPreferences>();
  LoadObjectFromRegistryValue(static_cast<ITranslationPreferences*>(loaded.Get()), key, "Engine 1.0");
  EXPECT_EQ(loaded->values, saved->values);

  // These bytes lack the "P:" prefix, so Load fails before it clears anything.
  const BYTE junk[] = {1, 2, 3};
  RegSetValueExA(key, "Junk", 0, REG_BINARY, junk, sizeof junk);
  auto defaults = MakeObject<OldPreferences>();
  defaults->values = {{u"Default", u"yes"}};
  // Neither a refused value nor a missing one may throw or change the object, so a caller can fill
  // in defaults first and load over them.
  LoadObjectFromRegistryValue(static_cast<ITranslationPreferences*>(defaults.Get()), key, "Junk");
  LoadObjectFromRegistryValue(static_cast<ITranslationPreferences*>(defaults.Get()), key, "Missing");
  EXPECT_EQ(defaults->values, (std::map<std::u16string, std::u16string>{{u"Default", u"yes"}}));
  RegCloseKey(key);
}

}  // namespace
