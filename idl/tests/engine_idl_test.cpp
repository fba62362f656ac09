// Tests that the engine's interface definitions compile into the identifiers, dispatch ids and
// slot order that callers of the engine rely on.
#include <gtest/gtest.h>

#include "idl/engine.idl.h"

namespace zr {
namespace {

// Holds the generated interface tables against literal values written out by hand. The first test
// compares GUID constants, the second looks up each listed IID with FindInterfaceInfo, and the
// third goes from an interface type through TypeInfoOf to single members, found by name or by
// dispatch id. Each test walks a local array of cases, so extending a check means adding a row.
// The tests share no state and can run in any order.
TEST(EngineIdl, IdentifiersHaveTheirFixedValues) {
  struct Case {
    const char* name;
    // A reference, so the row is bound to the header's own constant, while expected holds a
    // separate value built from the text.
    const IID& iid;
    IID expected;
  };
  const Case cases[] = {
      {"ITranslationEngine3", IID_ITranslationEngine3, MakeGuid("{A24BBCB1-9E75-11D2-B642-00104B2FD67C}")},
      {"ITranslationEngine2", IID_ITranslationEngine2, MakeGuid("{9AC2B492-8C5D-11D1-8E65-00A0C9080C73}")},
      {"ITranslationEngine", IID_ITranslationEngine, MakeGuid("{AEAC4285-0467-11D1-8DDF-00A0C9080C73}")},
      {"IBackgroundTranslation2", IID_IBackgroundTranslation2, MakeGuid("{BDAAF891-9E71-11D2-B642-00104B2FD67C}")},
      {"ISentenceEndFinder3", IID_ISentenceEndFinder3, MakeGuid("{87777290-5301-4258-A672-2B87D3CE231F}")},
      {"IAlternateTranslation2", IID_IAlternateTranslation2, MakeGuid("{6A570260-1B77-11D4-86A6-00104BD0E74B}")},
      {"IFinePOSInfo", IID_IFinePOSInfo, MakeGuid("{909AAFE1-1444-11D2-B598-00104B2FD67C}")},
      {"ITranslationPreferences2", IID_ITranslationPreferences2, MakeGuid("{431B56FB-123C-4E1F-A452-D090517E7602}")},
      {"ITranslationSource", IID_ITranslationSource, MakeGuid("{B17AC2A5-1B3A-11D1-8DF0-00A0C9080C73}")},
      {"IFancyTranslationSink", IID_IFancyTranslationSink, MakeGuid("{92A0CA21-56C5-11D1-8E24-00A0C9080C73}")},
      {"IStringArrayTranslationContext", IID_IStringArrayTranslationContext,
       MakeGuid("{ABC37411-AA39-11D2-B64B-00104B2FD67C}")},
      {"CLSID_TranslationEngine", CLSID_TranslationEngine, MakeGuid("{04A87F3E-7C95-4D60-9E56-27EC673175FF}")},
      {"CLSID_TranslationPreferences", CLSID_TranslationPreferences,
       MakeGuid("{E44B02D7-9368-4ED5-AA2F-BEBB3F7EABAE}")},
      {"LIBID_VerbatrixLib", LIBID_VerbatrixLib, MakeGuid("{5E88C1F6-2CC8-4176-A6AD-B3C023D5EF98}")},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports each wrong
  // identifier by its name.
  for (const Case& c : cases) EXPECT_TRUE(IsEqualGUID(c.iid, c.expected)) << c.name;
}

// The list is kept by hand: an interface that is not added here goes unchecked. Pointers are used
// because an array cannot hold references.
TEST(EngineIdl, EveryInterfaceIsRegisteredWithItsTable) {
  const IID* all[] = {&IID_ITranslationEngine,
                      &IID_ITranslationEngine2,
                      &IID_ITranslationEngine3,
                      &IID_ITranslationEngineSpecification,
                      &IID_IBackgroundTranslation,
                      &IID_IBackgroundTranslation2,
                      &IID_ITranslationPreferences,
                      &IID_ITranslationPreferences2,
                      &IID_ISentenceEndFinder,
                      &IID_ISentenceEndFinder2,
                      &IID_ISentenceEndFinder3,
                      &IID_IScanForUndefinedWords,
                      &IID_IAlternateWord,
                      &IID_IAlternateWord2,
                      &IID_IAlternateWord3,
                      &IID_IAlternateWordsInfo,
                      &IID_IAlternateWordsInfo2,
                      &IID_IAlternateTranslation,
                      &IID_IAlternateTranslation2,
                      &IID_IPOSSettingRegistry,
                      &IID_IFinePOSInfo,
                      &IID_ITranslationContextProducer,
                      &IID_ITranslationContext,
                      &IID_IZorvanderFileAnalyzer,
                      &IID_IDictionaryBrowsingFinder,
                      &IID_ITranslationSource,
                      &IID_IPOSSettingTranslationSource,
                      &IID_ITranslationSink,
                      &IID_IFancyTranslationSink,
                      &IID_ISimpleTranslationProgress,
                      &IID_ITranslationError,
                      &IID_IStringArrayTranslationContext,
                      &IID_IPreferencesEditorNotifier};
  for (const IID* iid : all) {
    const InterfaceInfo* info = FindInterfaceInfo(*iid);
    // Stops the test at the first unregistered interface, because the next checks dereference
    // info.
    ASSERT_NE(info, nullptr);
    // flags is a set of bits, so the dual bit is masked out instead of comparing the whole value.
    // The cast makes a failure print the address of the name, not its characters.
    EXPECT_TRUE(info->flags & kInterfaceDual) << static_cast<const void*>(info->name);
    EXPECT_NE(info->makeProxy, nullptr);
  }
}

// A dispatch id has a meaning only within its interface: 121 is errorInterface in
// ITranslationEngine3 but GetRemoteTranslationEngine in ITranslationEngineSpecification. That is
// why each row names the interface as well as the member.
TEST(EngineIdl, DispatchIdsAndSlotOrder) {
  struct Case {
    const InterfaceInfo& info;
    const char16_t* member;
    DISPID dispid;
  };
  const Case cases[] = {
      {TypeInfoOf<ITranslationEngine3>(), u"StartTranslation", 151},
      {TypeInfoOf<ITranslationEngine3>(), u"errorInterface", 121},
      {TypeInfoOf<ITranslationEngine2>(), u"Translate1", 5},
      {TypeInfoOf<ITranslationEngineSpecification>(), u"GetRemoteTranslationEngine", 121},
      {TypeInfoOf<IBackgroundTranslation2>(), u"TranslationContextResult", 5},
      {TypeInfoOf<ITranslationPreferences2>(), u"IsTMADictionaryName", 45},
      {TypeInfoOf<ITranslationPreferences>(), u"ValidateDictionary", 11},
      {TypeInfoOf<IStringArrayTranslationContext>(), u"GetString", 0x60020001},
      {TypeInfoOf<IZorvanderFileAnalyzer>(), u"AnalyzeFile", 1001},
      {TypeInfoOf<IDictionaryBrowsingFinder>(), u"GetDictionaryBrowsingInterface", 901},
      {TypeInfoOf<ITranslationError>(), u"LogError", 1},
  };
  for (const Case& c : cases) {
    const MethodInfo* m = FindMemberByName(c.info, c.member);
    // A member missing from the table ends the test here, before m is dereferenced.
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->dispid, c.dispid);
  }
  // Slot order follows the declaration: after IDispatch's seven, get before put of a property.
  const InterfaceInfo& engine3 = TypeInfoOf<ITranslationEngine3>();
  // Must be an ASSERT: the lines below index up to methods[9], which exists only when there are
  // ten entries.
  ASSERT_EQ(engine3.methodCount, 10);
  // The table leaves out the inherited members. IUnknown's three and IDispatch's four take slots 0
  // to 6, so entry 0 sits in slot 7.
  EXPECT_EQ(engine3.methods[0].vtableSlot, 7);
  // A readable and writable property takes two entries, and so counts twice in methodCount.
  EXPECT_EQ(engine3.methods[2].kind, DISPATCH_PROPERTYGET);
  EXPECT_EQ(engine3.methods[3].kind, DISPATCH_PROPERTYPUT);
  // Wrapped in a string so that the characters are compared; two bare pointers would compare by
  // address.
  EXPECT_EQ(std::u16string(engine3.methods[9].name), u"StartTranslation");
  // The kind is part of the lookup because the get and put of one property share a dispatch id, so
  // an id alone can be ambiguous.
  const MethodInfo* start = FindMember(TypeInfoOf<IBackgroundTranslation2>(), 4, DISPATCH_METHOD);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->paramCount, 6);
}

}  // namespace
}  // namespace zr
