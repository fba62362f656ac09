// Tests of the type-information tables: look-ups by dispid and name through base interfaces, the
// process-wide table by IID, and what the ITypeInfo over a table answers.
#include "platform/com/typeinfo.h"

#include <gtest/gtest.h>

namespace zr {
namespace {

constexpr IID kBaseIid = MakeGuid("10000000-0000-0000-0000-0000000000AA");
constexpr IID kDerivedIid = MakeGuid("10000000-0000-0000-0000-0000000000AB");
// Left out of the tables below on purpose, for the look-up that must fail.
constexpr IID kUnlistedIid = MakeGuid("10000000-0000-0000-0000-0000000000AC");

// A hand-written table of the shape idlc generates: Base { [propget] Size, [propput] Size,
// Resize(width, [optional, defaultvalue(1)] height, [out, retval] area) }, Derived : Base { Name }.
const ParamInfo kSizeGet[] = {{u"size", VT_I4, kParamOut | kParamRetval, nullptr, VT_EMPTY, nullptr}};
const ParamInfo kSizePut[] = {{u"size", VT_I4, kParamIn, nullptr, VT_EMPTY, nullptr}};
const ParamInfo kResize[] = {{u"width", VT_I4, kParamIn, nullptr, VT_EMPTY, nullptr},
                             {u"height", VT_I4, kParamIn | kParamOptional | kParamHasDefault, nullptr, VT_I4, u"1"},
                             {u"area", VT_I4, kParamOut | kParamRetval, nullptr, VT_EMPTY, nullptr}};
const ParamInfo kName[] = {{u"name", VT_BSTR, kParamOut | kParamRetval, nullptr, VT_EMPTY, nullptr}};
// The get and put entries share dispid 1, so only the kind tells them apart. The fourth value is
// the vtable slot: IUnknown and IDispatch take slots 0 to 6, so the first own method is at 7.
const MethodInfo kBaseMethods[] = {
    {u"Size", 1, DISPATCH_PROPERTYGET, 7, 1, kSizeGet, nullptr},
    {u"Size", 1, DISPATCH_PROPERTYPUT, 8, 1, kSizePut, nullptr},
    {u"Resize", 2, DISPATCH_METHOD, 9, 3, kResize, nullptr},
};
// The first 10 is the dispid and the second the vtable slot, which follows on from slot 9 of the
// base.
const MethodInfo kDerivedMethods[] = {{u"Name", 10, DISPATCH_PROPERTYGET, 10, 1, kName, nullptr}};
const InterfaceInfo kBase = {u"IBase", &kBaseIid,    nullptr, kInterfaceDual | kInterfaceDispatch,
                             3,        kBaseMethods, nullptr};
// Only the interface's own method is listed; the base's three are reached through the &kBase
// pointer.
const InterfaceInfo kDerived = {
    u"IDerived", &kDerivedIid,    &kBase, kInterfaceDual | kInterfaceDispatch | kInterfaceHidden,
    1,           kDerivedMethods, nullptr};
const InterfaceInfo* const kAll[] = {&kBase, &kDerived};
// The constructor adds the list to the process-wide table during static initialisation, before any
// test runs. It keeps the pointer to kAll, so the array must live as long as the registration.
const InterfaceRegistration kRegistration(kAll, 2);

TEST(TypeInfoTables, MembersAreFoundByDispidKindAndNameThroughBases) {
  EXPECT_EQ(FindMember(kDerived, 1, DISPATCH_PROPERTYPUT), &kBaseMethods[1]);
  EXPECT_EQ(FindMember(kDerived, 1, DISPATCH_PROPERTYGET), &kBaseMethods[0]);
  // The dispid exists, but not with this kind.
  EXPECT_EQ(FindMember(kDerived, 1, DISPATCH_METHOD), nullptr);
  // The search runs from an interface to its bases and never down to a derived one.
  EXPECT_EQ(FindMember(kBase, 10, DISPATCH_PROPERTYGET), nullptr);
  EXPECT_EQ(FindMemberByName(kDerived, u"rEsIzE"), &kBaseMethods[2]);
  EXPECT_EQ(FindMemberByName(kDerived, u"Resiz"), nullptr);
  EXPECT_EQ(CountMethods(kDerived), 4u);
  // Indexes count the root interface first: 0 to 2 are the members of kBase, 3 is Name, and 4 is
  // past the end.
  EXPECT_EQ(MethodAt(kDerived, 0), &kBaseMethods[0]);
  EXPECT_EQ(MethodAt(kDerived, 3), &kDerivedMethods[0]);
  EXPECT_EQ(MethodAt(kDerived, 4), nullptr);
}

TEST(TypeInfoTables, RegisteredTablesAreFoundByIid) {
  EXPECT_EQ(FindInterfaceInfo(kDerivedIid), &kDerived);
  EXPECT_EQ(FindInterfaceInfo(kBaseIid), &kBase);
  EXPECT_EQ(FindInterfaceInfo(kUnlistedIid), nullptr);
}

class TableTypeInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CreateTableTypeInfo(kDerived, &info_), S_OK); }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, when info_ may still be null.
    if (info_) info_->Release();
  }
  ITypeInfo* info_ = nullptr;
};

TEST_F(TableTypeInfoTest, TypeAttrDescribesTheInterface) {
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info_->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualIID(attr->guid, kDerivedIid));
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  // Three methods from the base and one of its own.
  EXPECT_EQ(attr->cFuncs, 4);
  EXPECT_EQ(attr->wTypeFlags, TYPEFLAG_FDUAL | TYPEFLAG_FHIDDEN | TYPEFLAG_FDISPATCHABLE);
  info_->ReleaseTypeAttr(attr);
}

TEST_F(TableTypeInfoTest, FuncDescGivesKindsSlotsAndParameterFlags) {
  FUNCDESC* desc = nullptr;
  ASSERT_EQ(info_->GetFuncDesc(2, &desc), S_OK);
  EXPECT_EQ(desc->memid, 2);
  EXPECT_EQ(desc->invkind, INVOKE_FUNC);
  EXPECT_EQ(desc->cParams, 3);
  EXPECT_EQ(desc->cParamsOpt, 1);
  EXPECT_EQ(desc->oVft, 9);
  EXPECT_EQ(desc->lprgelemdescParam[1].wParamFlags, PARAMFLAG_FIN | PARAMFLAG_FOPT | PARAMFLAG_FHASDEFAULT);
  // The table lists plain VT_I4; VT_BYREF is added because the parameter is an output.
  EXPECT_EQ(desc->lprgelemdescParam[2].vt, VT_BYREF | VT_I4);
  EXPECT_EQ(desc->lprgelemdescParam[2].wParamFlags, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL);
  info_->ReleaseFuncDesc(desc);
  ASSERT_EQ(info_->GetFuncDesc(1, &desc), S_OK);
  EXPECT_EQ(desc->invkind, INVOKE_PROPERTYPUT);
  info_->ReleaseFuncDesc(desc);
  EXPECT_EQ(info_->GetFuncDesc(4, &desc), TYPE_E_ELEMENTNOTFOUND);
  // Before the failing call desc held the pointer just released, so null shows that the call reset
  // it.
  EXPECT_EQ(desc, nullptr);
}

TEST_F(TableTypeInfoTest, NamesBothWays) {
  BSTR names[4] = {};
  UINT count = 0;
  // There is room for four names, but only the method, width and height come back. The strings
  // belong to the caller, hence the loop that frees them.
  ASSERT_EQ(info_->GetNames(2, names, 4, &count), S_OK);
  ASSERT_EQ(count, 3u);  // the retval parameter has no name of its own
  EXPECT_EQ(std::u16string(names[0]), u"Resize");
  EXPECT_EQ(std::u16string(names[2]), u"height");
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
  EXPECT_EQ(info_->GetNames(77, names, 4, &count), TYPE_E_ELEMENTNOTFOUND);

  // Writable arrays are needed because LPOLESTR points to non-const characters.
  OLECHAR resize[] = u"RESIZE", height[] = u"Height", depth[] = u"depth";
  LPOLESTR asked[] = {resize, height, depth};
  MEMBERID ids[3] = {};
  // One unknown name makes the whole call fail, yet the ids that were found are still filled in. A
  // parameter's id is its position: width is 0, so height is 1.
  EXPECT_EQ(info_->GetIDsOfNames(asked, 3, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], DISPID_UNKNOWN);
}

}  // namespace
}  // namespace zr
