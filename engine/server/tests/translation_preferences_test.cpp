// Tests of the preferences object: its interfaces, store, change count, clone, merge and cache.
#include <gtest/gtest.h>

#include <map>

#include "engine/server/error_table.h"
#include "engine/server/preference_failures.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "platform/com/com_error.h"
#include "platform/kernel/threads.h"

namespace {

using namespace zr::testing;
using zr::Bstr;
using zr::ComPtr;

// Reads all preference names through the SAFEARRAY in the variant. The bounds are inclusive and
// start at 0, so an empty store has an upper bound of -1 and the loop does not run. Starting both
// bounds at -1 gives the same empty result if a bound call fails, while the check on the lower
// bound still reports it.
std::vector<std::u16string> Tags(TranslationPreferences& prefs) {
  zr::Variant tags;
  EXPECT_EQ(prefs.get_PreferenceTags(tags.Get()), S_OK);
  EXPECT_EQ(V_VT(tags.Get()), VT_ARRAY | VT_BSTR);
  SAFEARRAY* array = V_ARRAY(tags.Get());
  LONG lower = -1, upper = -1;
  SafeArrayGetLBound(array, 1, &lower);
  SafeArrayGetUBound(array, 1, &upper);
  EXPECT_EQ(lower, 0);
  std::vector<std::u16string> names;
  BSTR* data = nullptr;
  SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
  // The length comes from the BSTR itself, so a name with an embedded null character would be
  // copied whole.
  for (LONG i = 0; i <= upper; ++i) names.emplace_back(data[i], SysStringLen(data[i]));
  // Pairs with SafeArrayAccessData: the array stays locked until this call, and a locked array
  // cannot be destroyed. The names are copied by now, so nothing returned points into it.
  SafeArrayUnaccessData(array);
  return names;
}

// A client's preferences object that offers only the older interface.
class OldStylePreferences : public zr::ComObject<zr::DualImpl<ITranslationPreferences>> {
 public:
  // An absent name and a failed read are different answers: E_INVALIDARG means the name is not
  // stored, while readFailure stands for a call that broke down and is tested first, even for
  // stored names. An empty value is returned as a null BSTR with S_OK, which callers must read as
  // an empty string.
  HRESULT GetPreference(BSTR name, BSTR* value) override {
    if (FAILED(readFailure)) return readFailure;
    auto found = entries.find(std::u16string(name, SysStringLen(name)));
    if (found == entries.end()) return E_INVALIDARG;
    *value = found->second.empty() ? nullptr : SysAllocString(found->second.c_str());
    return S_OK;
  }
  // There is no count method here, so a caller walks the indexes from 0 until one is refused. The
  // counter goes up before the range check and so includes the refused call: three entries walked
  // to the end make four calls.
  HRESULT GetIthPreferenceTag(LONG index, BSTR* name) override {
    ++tagCalls;
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return E_INVALIDARG;
    *name = SysAllocString(std::next(entries.begin(), index)->first.c_str());
    return S_OK;
  }
  // The map is sorted, so index i means the i-th name in code unit order and an insertion can
  // shift the later indexes.
  std::map<std::u16string, std::u16string> entries;
  int tagCalls = 0;
  HRESULT readFailure = S_OK;  // every GetPreference fails with it when set
};

TEST(TranslationPreferences, AnswersExactlyItsInterfaces) {
  auto prefs = NewPreferences();
  const IID answered[] = {
      IID_IUnknown,          IID_IDispatch,      IID_ITranslationPreferences2, IID_ITranslationPreferences,
      IID_ISupportErrorInfo, IID_IPersistStream, IID_IPersistStorage,          IID_IInternalObjectIdentification,
      IID_ICachedDecorePrefs};
  for (const IID& iid : answered) {
    ComPtr<IUnknown> itf;
    EXPECT_EQ(prefs->QueryInterface(iid, itf.ReleaseAndGetVoidAddress()), S_OK);
  }
  const IID refused[] = {IID_IPersist, IID_IPersistStreamInit, IID_IPersistFile, IID_IStream};
  for (const IID& iid : refused) {
    // Starts as a non-null junk pointer, so the check below proves that a refusal writes null to
    // the output and does not merely leave it alone.
    void* itf = reinterpret_cast<void*>(1);
    EXPECT_EQ(prefs->QueryInterface(iid, &itf), E_NOINTERFACE);
    EXPECT_EQ(itf, nullptr);
  }
  // IDispatch is the ITranslationPreferences2 face.
  ComPtr<IDispatch> dispatch;
  ComPtr<ITranslationPreferences2> prefs2;
  prefs->QueryInterface(IID_IDispatch, dispatch.ReleaseAndGetVoidAddress());
  prefs->QueryInterface(IID_ITranslationPreferences2, prefs2.ReleaseAndGetVoidAddress());
  // The object has more than one IDispatch base, one per dual interface. Comparing the pointers as
  // IDispatch shows which of them a plain IDispatch request gets, and so which member numbers
  // late-bound callers use.
  EXPECT_EQ(static_cast<IDispatch*>(prefs2.Get()), dispatch.Get());

  EXPECT_EQ(prefs->InterfaceSupportsErrorInfo(IID_ITranslationPreferences), S_OK);
  // S_FALSE is a success code, so the exact value has to be compared; SUCCEEDED would accept both
  // answers.
  EXPECT_EQ(prefs->InterfaceSupportsErrorInfo(IID_ITranslationPreferences2), S_FALSE);
}

// The count goes 0, 1, 1, 2: the repeated "Balanced" leaves it alone, but "balanced" counts
// because values are compared with case.
TEST(TranslationPreferences, SettingAnEqualValueIsNoChange) {
  auto prefs = NewPreferences();
  EXPECT_EQ(ChangeCount(*prefs), 0);
  EXPECT_EQ(prefs->IsDirty(), S_FALSE);
  Set(*prefs, u"TranslationSpeed", u"Balanced");
  Set(*prefs, u"TranslationSpeed", u"Balanced");
  EXPECT_EQ(ChangeCount(*prefs), 1);
  Set(*prefs, u"TranslationSpeed", u"balanced");
  EXPECT_EQ(ChangeCount(*prefs), 2);
  EXPECT_EQ(Get(*prefs, u"TranslationSpeed"), u"balanced");
  EXPECT_EQ(prefs->IsDirty(), S_OK);
}

TEST(TranslationPreferences, EmptyValueIsStoredAndClearingRemovesIt) {
  auto prefs = NewPreferences();
  Set(*prefs, u"HTMLBaseURL", u"");
  Bstr name(u"HTMLBaseURL"), value;
  ASSERT_EQ(prefs->get_Preference(name.Get(), value.ReleaseAndGetAddressOf()), S_OK);
  // A stored empty value comes back as an allocated BSTR of length 0, not as null, which keeps it
  // distinct from an absent name.
  ASSERT_NE(value.Get(), nullptr);
  EXPECT_EQ(SysStringLen(value.Get()), 0u);

  EXPECT_EQ(prefs->ClearPreference(name.Get()), S_OK);
  // A marker that is never dereferenced: get_Preference must leave the output as it was when the
  // name is absent. GetIthPreferenceTag differs and sets its output to null on failure.
  BSTR untouched = reinterpret_cast<BSTR>(0x1);
  EXPECT_EQ(prefs->get_Preference(name.Get(), &untouched), E_INVALIDARG);
  EXPECT_EQ(untouched, reinterpret_cast<BSTR>(0x1));
  EXPECT_EQ(prefs->ClearPreference(name.Get()), E_INVALIDARG);
  // The set and the successful clear count one each; the second clear found nothing and adds none.
  EXPECT_EQ(ChangeCount(*prefs), 2);
}

// A null name is an ordinary key, the empty string, and can be stored and read back. Only a null
// output pointer is refused, even though the entry exists.
TEST(TranslationPreferences, NullNameAndValueAreEmptyStrings) {
  auto prefs = NewPreferences();
  ASSERT_EQ(prefs->put_Preference(nullptr, nullptr), S_OK);
  EXPECT_EQ(Get(*prefs, u""), u"");
  EXPECT_EQ(prefs->get_Preference(nullptr, nullptr), E_POINTER);
}

TEST(TranslationPreferences, TagsAreInCodeUnitOrder) {
  auto prefs = NewPreferences();
  EXPECT_TRUE(Tags(*prefs).empty());
  for (const char16_t* name : {u"b", u"B", u"a", u"Dictionary_2", u"Dictionary_10"}) Set(*prefs, name, u"1");
  // Capitals sort before small letters, and "Dictionary_10" before "Dictionary_2" because '1' is
  // less than '2'. Tag order is therefore not the numeric order of a dictionary list.
  EXPECT_EQ(Tags(*prefs), (std::vector<std::u16string>{u"B", u"Dictionary_10", u"Dictionary_2", u"a", u"b"}));
}

TEST(TranslationPreferences, IthTagOutOfRangeGivesNullName) {
  auto prefs = NewPreferences();
  Set(*prefs, u"a", u"1");
  Set(*prefs, u"b", u"2");
  Bstr name;
  ASSERT_EQ(prefs->GetIthPreferenceTag(1, name.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(name.Text(), u"b");
  // With two names the valid indexes are 0 and 1, so 2 is the first one past the end.
  for (LONG index : {2, -1}) {
    BSTR out = reinterpret_cast<BSTR>(0x1);
    EXPECT_EQ(prefs->GetIthPreferenceTag(index, &out), E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
  }
}

TEST(TranslationPreferences, ClearAllCountsOnceAndNotWhenEmpty) {
  auto prefs = NewPreferences();
  EXPECT_EQ(prefs->ClearAllPreferences(), S_OK);
  EXPECT_EQ(ChangeCount(*prefs), 0);
  EXPECT_EQ(prefs->IsDirty(), S_FALSE);
  Set(*prefs, u"a", u"1");
  Set(*prefs, u"b", u"1");
  EXPECT_EQ(prefs->ClearAllPreferences(), S_OK);
  // Two sets and one clear make 3: clearing counts once however many entries it removes.
  EXPECT_EQ(ChangeCount(*prefs), 3);
  EXPECT_TRUE(Tags(*prefs).empty());
}

TEST(TranslationPreferences, OlderInterfaceForwardsToTheNewOne) {
  auto prefs = NewPreferences();
  ComPtr<ITranslationPreferences> old;
  ASSERT_EQ(prefs->QueryInterface(IID_ITranslationPreferences, old.ReleaseAndGetVoidAddress()), S_OK);
  Bstr name(u"Politeness"), value(u"Desu"), read;
  ASSERT_EQ(old->SetPreference(name.Get(), value.Get()), S_OK);
  ASSERT_EQ(old->GetPreference(name.Get(), read.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(read.Text(), u"Desu");
  ASSERT_EQ(old->IncrementChangeCount(), S_OK);
  LONG count = 0;
  old->GetChangeCount(&count);
  // One for SetPreference and one for IncrementChangeCount; the read between them adds nothing.
  EXPECT_EQ(count, 2);
}

TEST(TranslationPreferences, CloneCountsEveryEntryAsAChange) {
  auto prefs = NewPreferences();
  Set(*prefs, u"a", u"1");
  Set(*prefs, u"b", u"");
  Set(*prefs, u"c", u"3");
  // Takes the source to 4, so that the 3 expected of the copy shows the count is built from the
  // copied entries and not taken over.
  prefs->IncrementChangeCount();
  ComPtr<IDispatch> copy;
  ASSERT_EQ(prefs->Clone(copy.GetAddressOf()), S_OK);
  ComPtr<ITranslationPreferences2> copy2;
  ASSERT_EQ(copy.As(&copy2), S_OK);
  // The downcast is valid only because Clone makes an object of this same class in this process; a
  // proxy or another implementation of the interface could not be cast this way.
  auto* copied = static_cast<TranslationPreferences*>(copy2.Get());
  EXPECT_EQ(ChangeCount(*copied), 3);
  EXPECT_EQ(copied->IsDirty(), S_OK);
  EXPECT_EQ(Tags(*copied), Tags(*prefs));
  EXPECT_EQ(Get(*copied, u"b"), u"");
  EXPECT_EQ(prefs->Clone(nullptr), E_INVALIDARG);
}

TEST(TranslationPreferences, MergeOverwritesEqualNamesAndKeepsOthers) {
  auto target = NewPreferences();
  Set(*target, u"keep", u"mine");
  Set(*target, u"same", u"v");
  Set(*target, u"differ", u"old");
  auto source = NewPreferences();
  Set(*source, u"same", u"v");
  Set(*source, u"differ", u"new");
  Set(*source, u"added", u"");
  // Three sets make this 3, so the merge must end at 5. The equal "same" passes through without
  // counting, and the empty "added" is stored rather than skipped.
  LONG before = ChangeCount(*target);
  ASSERT_EQ(target->MergeInPreferences(static_cast<ITranslationPreferences2*>(source.Get())), S_OK);
  EXPECT_EQ(ChangeCount(*target), before + 2);  // "differ" and "added"
  EXPECT_EQ(Get(*target, u"keep"), u"mine");
  EXPECT_EQ(Get(*target, u"differ"), u"new");
  EXPECT_EQ(Get(*target, u"added"), u"");
}

TEST(TranslationPreferences, MergeFromAnOldStyleObjectAsksForTagsUntilRefused) {
  auto target = NewPreferences();
  auto source = zr::MakeObject<OldStylePreferences>();
  source->entries = {{u"A", u"1"}, {u"B", u""}, {u"C", u"3"}};
  // The inner cast picks the older interface's IDispatch, the only one this object has. The merge
  // has to find out by itself that the newer interface is missing and fall back to asking for tags
  // one by one.
  ASSERT_EQ(target->MergeInPreferences(static_cast<IDispatch*>(static_cast<ITranslationPreferences*>(source.Get()))),
            S_OK);
  // Indexes 0, 1 and 2 give names and 3 is refused, which ends the walk without failing the merge.
  EXPECT_EQ(source->tagCalls, 4);
  EXPECT_EQ(Get(*target, u"A"), u"1");
  // The source hands over this value as a null BSTR, which must be stored as an empty string and
  // not dropped.
  EXPECT_EQ(Get(*target, u"B"), u"");
  EXPECT_EQ(Get(*target, u"C"), u"3");
}

TEST(TranslationPreferences, MergeRefusesNullAndForeignObjects) {
  auto target = NewPreferences();
  // The cast chooses between the IDispatch and IUnknown overloads, which a bare nullptr would
  // leave ambiguous.
  EXPECT_EQ(target->MergeInPreferences(static_cast<IDispatch*>(nullptr)), E_INVALIDARG);
  auto logger = zr::MakeObject<RecordingErrorLogger>();
  // The logger is a working automation object but has neither preferences interface, so the answer
  // differs from the one for null.
  EXPECT_EQ(target->MergeInPreferences(logger->AsDispatch()), E_NOINTERFACE);
  // Through the older interface an object without IDispatch arrives as null.
  EXPECT_EQ(target->MergeInPreferences(static_cast<IUnknown*>(nullptr)), E_INVALIDARG);
}

TEST(TranslationPreferences, IdentifiesItsProcessAndItselfWithinIt) {
  auto prefs = NewPreferences();
  auto other = NewPreferences();
  LONG pid = 0, id = 0, otherPid = 0, otherId = 0;
  ASSERT_EQ(prefs->GetInternalObjectID(&pid, &id), S_OK);
  ASSERT_EQ(other->GetInternalObjectID(&otherPid, &otherId), S_OK);
  EXPECT_EQ(static_cast<DWORD>(pid), GetCurrentProcessId());
  EXPECT_EQ(otherPid, pid);
  // Both objects are still alive here, so their numbers must differ; nothing is checked about
  // reuse after one is released.
  EXPECT_NE(id, otherId);
  LONG again = 0;
  ASSERT_EQ(prefs->GetInternalObjectID(&pid, &again), S_OK);
  EXPECT_EQ(again, id);
}

TEST(TranslationPreferences, CachedRecordIsBuiltOnceAndDroppedByAnyChange) {
  auto loader = std::make_shared<ScriptedLoader>();
  auto prefs = NewPreferences(loader);
  Set(*prefs, u"TranslationSpeed", u"Best");
  std::shared_ptr<const DecorePrefs> first, again, rebuilt;
  ASSERT_EQ(prefs->GetCachedDecorePrefs(nullptr, &first, FALSE), S_OK);
  ASSERT_EQ(prefs->GetCachedDecorePrefs(nullptr, &again, TRUE), S_OK);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(loader->loads, 1);
  EXPECT_EQ(first->core.speed, 0);
  EXPECT_EQ(first->allowNoSystemDictionary, 0);  // the later flag does not rebuild

  // No value changes here: raising the count alone is enough to make the cached record stale.
  prefs->IncrementChangeCount();
  ASSERT_EQ(prefs->GetCachedDecorePrefs(nullptr, &rebuilt, FALSE), S_OK);
  // Comparing addresses is meaningful because "first" still holds the old record, so the new one
  // cannot be placed at the same address.
  EXPECT_NE(rebuilt.get(), first.get());
  EXPECT_EQ(loader->loads, 2);
  // The record handed out earlier stays valid for its holder.
  EXPECT_EQ(first->core.speed, 0);

  ComPtr<IStream> stream = StreamOf(U32(0) + U32(1) + U32(0));
  ASSERT_EQ(prefs->Load(stream.Get()), S_OK);
  std::shared_ptr<const DecorePrefs> afterLoad;
  ASSERT_EQ(prefs->GetCachedDecorePrefs(nullptr, &afterLoad, FALSE), S_OK);
  EXPECT_EQ(loader->loads, 3);
  // The speed was 0 under "Best" and is 50 now, so the record was built from the loaded content
  // and not from the earlier entries.
  EXPECT_EQ(afterLoad->core.speed, 50);
}

TEST(TranslationPreferences, FailedBuildIsReportedOnceAndNothingIsCached) {
  auto loader = std::make_shared<ScriptedLoader>();
  // The exception must not leave the COM method. It becomes error 11 at the logger, and the
  // returned code tells the caller not to report it a second time.
  loader->onLoad = [](const PreferencesAccessor&, IUnknown*, DecorePrefs&) { throw NoSystemDictionarySpecified{}; };
  auto prefs = NewPreferences(loader);
  auto logger = zr::MakeObject<RecordingErrorLogger>();
  std::shared_ptr<const DecorePrefs> record;
  EXPECT_EQ(prefs->GetCachedDecorePrefs(logger->AsDispatch(), &record, FALSE), E_ALREADY_REPORTED);
  EXPECT_EQ(record, nullptr);
  ASSERT_EQ(logger->errors.size(), 1u);
  EXPECT_EQ(logger->errors[0].code, 11);

  loader->onLoad = nullptr;
  ASSERT_EQ(prefs->GetCachedDecorePrefs(logger->AsDispatch(), &record, FALSE), S_OK);
  // The failed build counts as a load too. A second load shows that the failure was not remembered
  // and that a later call tries again.
  EXPECT_EQ(loader->loads, 2);
  EXPECT_EQ(prefs->GetCachedDecorePrefs(nullptr, nullptr, FALSE), E_POINTER);
}

TEST(TranslationPreferences, ChangesDuringABuildAreNotHiddenByTheCache) {
  auto loader = std::make_shared<ScriptedLoader>();
  // The loader has to exist before the preferences that use it, so the hook captures this variable
  // by reference and it is filled in before the first build. A plain pointer also keeps the hook
  // from holding a reference to the object.
  TranslationPreferences* raw = nullptr;
  loader->onLoad = [&](const PreferencesAccessor&, IUnknown*, DecorePrefs&) {
    // The loader has already counted the current load when the hook runs, so this changes the
    // preferences during the first build only. The record must be cached under the count from
    // before the build; with the count from after it, the second call would find a match and
    // return a record that missed the change.
    if (loader->loads == 1) raw->IncrementChangeCount();
  };
  auto prefs = NewPreferences(loader);
  raw = prefs.Get();
  std::shared_ptr<const DecorePrefs> first, second;
  ASSERT_EQ(prefs->GetCachedDecorePrefs(nullptr, &first, FALSE), S_OK);
  ASSERT_EQ(prefs->GetCachedDecorePrefs(nullptr, &second, FALSE), S_OK);
  EXPECT_EQ(loader->loads, 2);
}

TEST(PreferencesAccessor, ReadsAndWritesThroughEitherInterface) {
  auto prefs = NewPreferences();
  PreferencesAccessor accessor(static_cast<ITranslationPreferences2*>(prefs.Get()));
  ASSERT_TRUE(accessor.HasNewInterface());
  accessor.SetPreference(std::string_view("LearningDirectory"), std::string_view("C:\\L"));
  EXPECT_EQ(accessor.GetPreference(std::u16string_view(u"LearningDirectory")), u"C:\\L");
  // An absent name reads as empty in both the narrow and the wide form; other failures are thrown.
  EXPECT_EQ(accessor.GetPreference(std::string_view("Absent")), "");
  EXPECT_EQ(accessor.GetPreference(std::u16string_view(u"Absent")), u"");

  auto old = zr::MakeObject<OldStylePreferences>();
  old->entries = {{u"A", u"1"}};
  PreferencesAccessor oldAccessor(static_cast<ITranslationPreferences*>(old.Get()));
  EXPECT_FALSE(oldAccessor.HasNewInterface());
  EXPECT_EQ(oldAccessor.GetPreference(std::u16string_view(u"A")), u"1");
  // The old-style double offers no SetPreference: its failure is thrown.
  EXPECT_THROW(oldAccessor.SetPreference(std::u16string_view(u"A"), u"2"), zr::ComError);

  // Making an accessor over null is allowed and IsUsable tells of it; the exception comes with the
  // first read.
  PreferencesAccessor none(nullptr);
  EXPECT_FALSE(none.IsUsable());
  EXPECT_THROW(none.GetPreference(std::u16string_view(u"A")), zr::ComError);
  EXPECT_THROW(none.GetPreference(std::string_view("A")), zr::ComError);
}

// Only the E_INVALIDARG of an absent name may read as empty. Any other failure has to reach the
// caller, or a stored "Strong" would silently be taken for no setting at all.
TEST(PreferencesAccessor, AFailedReadIsThrownNotReadAsEmpty) {
  auto failing = zr::MakeObject<OldStylePreferences>();
  failing->entries = {{u"LearningStrength", u"Strong"}};
  PreferencesAccessor accessor(static_cast<ITranslationPreferences*>(failing.Get()));
  for (HRESULT failure : {E_ACCESSDENIED, E_OUTOFMEMORY, RPC_E_DISCONNECTED}) {
    failing->readFailure = failure;
    // A try block rather than EXPECT_THROW, because the exception must also carry the very HRESULT
    // that the read returned.
    try {
      accessor.GetPreference(std::string_view("LearningStrength"));
      ADD_FAILURE() << "the narrow read answered despite " << std::hex << failure;
    } catch (const zr::ComError& error) {
      EXPECT_EQ(error.Result(), failure);
    }
  }
}

// The list is numbered from 0 and closed by an empty value: three names fill Dictionary_0 to
// Dictionary_2 and the marker goes to Dictionary_3.
TEST(PreferencesAccessor, DictionaryListEndsAtTheFirstEmptyValue) {
  auto prefs = NewPreferences();
  PreferencesAccessor accessor(static_cast<ITranslationPreferences2*>(prefs.Get()));
  accessor.SetDictionaryNames({u"a.sdej", u"b.tdej", u"c.zruej"});
  EXPECT_EQ(Get(*prefs, u"Dictionary_3"), u"");
  EXPECT_EQ(accessor.GetDictionaryNames(), (std::vector<std::u16string>{u"a.sdej", u"b.tdej", u"c.zruej"}));
  // Writes "x.sdej" to Dictionary_0 and the empty marker to Dictionary_1. Reading stops there and
  // never reaches the old Dictionary_2, so the list must be read through the accessor and not by
  // collecting tags.
  accessor.SetDictionaryNames({u"x.sdej"});
  // Entries after the end marker stay stored but are no longer part of the list.
  EXPECT_EQ(Get(*prefs, u"Dictionary_2"), u"c.zruej");
  EXPECT_EQ(accessor.GetDictionaryNames(), (std::vector<std::u16string>{u"x.sdej"}));
}

}  // namespace

namespace {

TEST(TranslationPreferences, LateBoundCallersReachTheSameStore) {
  auto prefs = NewPreferences();
  Set(*prefs, u"Politeness", u"Desu");
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(prefs->QueryInterface(IID_IDispatch, dispatch.ReleaseAndGetVoidAddress()), S_OK);
  zr::Variant name;
  V_VT(name.Get()) = VT_BSTR;
  V_BSTR(name.Get()) = SysAllocString(u"Politeness");
  // One positional argument and no named ones: the property's name parameter.
  DISPPARAMS params{name.Get(), nullptr, 1, 0};
  zr::Variant result;
  // Member 1 is the preference property. These numbers are what late-bound callers depend on, so
  // renumbering the interface breaks them even if the method names stay.
  ASSERT_EQ(dispatch->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, result.Get(), nullptr, nullptr), S_OK);
  ASSERT_EQ(V_VT(result.Get()), VT_BSTR);
  EXPECT_EQ(std::u16string(V_BSTR(result.Get())), u"Desu");

  zr::Variant count;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  ASSERT_EQ(dispatch->Invoke(11, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, count.Get(), nullptr, nullptr), S_OK);
  // The single Set made the count 1, and reading the property through Invoke did not raise it.
  EXPECT_EQ(V_I4(count.Get()), 1);
}

}  // namespace
