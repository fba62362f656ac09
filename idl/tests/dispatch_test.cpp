// Tests of the generated dispatch: every kind of member called through Invoke by name and by
// dispid (positional, named, optional, by-reference and retval arguments, the errors that stop a
// call before the implementation runs) and the generated proxies over a loopback channel.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "idl/tests/test_objects.h"
#include "platform/com/com_values.h"
#include "platform/com/tests/loopback_channel.h"

namespace zr::testing {
namespace {

// Builds DISPPARAMS from arguments in their natural order and frees what the test allocated.
class Call {
 public:
  // Stores the VARIANT as a plain bitwise copy and takes no ownership; values that hold memory
  // should pass through Keep first.
  Call& Arg(VARIANT v) {
    positional_.push_back(v);
    return *this;
  }
  Call& Named(DISPID id, VARIANT v) {
    named_.emplace_back(id, v);
    return *this;
  }
  // DISPPARAMS wants the named arguments first and then the positional ones from last to first.
  // Arg(1).Arg(2).Named(5, x) is sent as x, 2, 1, and argErr is an index into that order.
  HRESULT Run(IDispatch* d, DISPID id, WORD flags = DISPATCH_METHOD) {
    // Rebuilt on each run, so one Call can be run again with the same arguments.
    args_.clear();
    ids_.clear();
    for (auto& [name, v] : named_) {
      args_.push_back(v);
      ids_.push_back(name);
    }
    for (auto it = positional_.rbegin(); it != positional_.rend(); ++it) args_.push_back(*it);
    DISPPARAMS params{args_.data(), ids_.data(), static_cast<UINT>(args_.size()), static_cast<UINT>(ids_.size())};
    // A sentinel that no real argument index reaches here; finding it afterwards shows that Invoke
    // left argErr alone.
    argErr = 12345;
    return d->Invoke(id, IID_NULL, 0, flags, &params, result_.ReleaseAndGetAddressOf(), nullptr, &argErr);
  }
  // A VARIANT that the call frees at the end of the test.
  VARIANT Keep(VARIANT v) {
    *owned_.emplace_back().Get() = v;
    // Shares its memory with the copy in owned_, so the test must not clear it. It stays valid as
    // long as this Call does.
    return v;
  }
  // The value the last call returned.
  const VARIANT& result() const { return *result_.Get(); }

  UINT argErr = 0;

 private:
  std::vector<VARIANT> positional_;
  std::vector<std::pair<DISPID, VARIANT>> named_;
  std::vector<VARIANT> args_;
  std::vector<DISPID> ids_;
  std::deque<Variant> owned_;  // a deque, as a Variant cannot move
  Variant result_;
};

VARIANT I4(LONG v) {
  VARIANT r{};
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}
VARIANT R8(double v) {
  VARIANT r{};
  r.vt = VT_R8;
  r.dblVal = v;
  return r;
}
// The string belongs to `c`, so pass the Call that will run with it, or one that outlives that
// run.
VARIANT Str(Call& c, const char16_t* text) {
  VARIANT r{};
  r.vt = VT_BSTR;
  r.bstrVal = SysAllocString(text);
  return c.Keep(r);
}
// The COM convention for an optional argument left out explicitly: an error variant holding
// DISP_E_PARAMNOTFOUND.
VARIANT Missing() {
  VARIANT r{};
  r.vt = VT_ERROR;
  r.scode = DISP_E_PARAMNOTFOUND;
  return r;
}
// `p` must point to storage of the type that `vt` names, such as a BSTR* for VT_BSTR, and that
// storage must live until Run returns.
VARIANT Ref(VARTYPE vt, void* p) {
  VARIANT r{};
  r.vt = static_cast<VARTYPE>(VT_BYREF | vt);
  r.byref = p;
  return r;
}
// Borrows the pointer without AddRef, so the result must not go through Keep, which would release
// a reference never taken.
VARIANT Dispatch(IDispatch* d) {
  VARIANT r{};
  r.vt = VT_DISPATCH;
  r.pdispVal = d;
  return r;
}

// GoogleTest builds a new fixture for each test, so names, children and call counts set in one
// test do not reach the next.
class DispatchTest : public ::testing::Test {
 protected:
  DispatchTest() : target_(MakeObject<TestTarget>()) {
    target_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(disp_.ReleaseAndGetAddressOf()));
  }
  ComPtr<TestTarget> target_;
  ComPtr<IDispatch> disp_;
};

TEST_F(DispatchTest, NamesGiveDispidsAndParameterPositions) {
  // Writable arrays, because LPOLESTR points to non-const characters. The mixed case checks that
  // lookup ignores case.
  OLECHAR add[] = u"ADD", b[] = u"b", a[] = u"A", nope[] = u"nope";
  LPOLESTR names[] = {add, b, a};
  DISPID ids[3] = {};
  // The first name is the member and the rest are its parameters, answered by position: b is 1 and
  // a is 0, whatever order they are asked in.
  ASSERT_EQ(disp_->GetIDsOfNames(IID_NULL, names, 3, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 1);
  EXPECT_EQ(ids[2], 0);
  LPOLESTR unknown[] = {nope, a};
  EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, unknown, 2, 0, ids), DISP_E_UNKNOWNNAME);
  // Without a member there is nothing to look parameters up in, so the known name "A" comes back
  // unknown as well.
  EXPECT_EQ(ids[0], DISPID_UNKNOWN);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  // Members of the base interface are found through the derived one.
  OLECHAR more[] = u"More", name[] = u"name";
  LPOLESTR derived[] = {more, name};
  // The count of 1 makes only "More" part of this lookup; "name" is a member, not a parameter of
  // More, so it is asked for separately below.
  EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, derived, 1, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 100);
  EXPECT_EQ(disp_->GetIDsOfNames(IID_NULL, derived + 1, 1, 0, ids), S_OK);
  EXPECT_EQ(ids[0], 1);
}

TEST_F(DispatchTest, ArgumentsArriveByPositionNameDefaultAndCoercion) {
  struct Case {
    const char* what;
    std::function<void(Call&)> args;
    LONG sum;
  };
  // Every case calls Add, dispid 2, whose parameters are a at 0 and b at 1. The default of b is
  // 10, which is why 2 alone gives 12.
  const Case cases[] = {
      {"positional", [](Call& c) { c.Arg(I4(2)).Arg(I4(3)); }, 5},
      {"default for a missing optional", [](Call& c) { c.Arg(I4(2)); }, 12},
      {"default for an explicit missing", [](Call& c) { c.Arg(I4(2)).Arg(Missing()); }, 12},
      {"named after positional", [](Call& c) { c.Arg(I4(1)).Named(1, I4(5)); }, 6},
      {"all named, any order", [](Call& c) { c.Named(1, I4(7)).Named(0, I4(1)); }, 8},
      {"text coerced to long", [](Call& c) { c.Arg(Str(c, u"7")).Arg(R8(2.0)); }, 9},
      {"by-reference input",
       [](Call& c) {
         // Static because the lambda has returned by the time Run reads through the pointer.
         static LONG value = 40;
         c.Arg(Ref(VT_I4, &value)).Arg(I4(2));
       },
       42},
  };
  for (const Case& k : cases) {
    Call c;
    k.args(c);
    ASSERT_EQ(c.Run(disp_.Get(), 2), S_OK) << k.what;
    EXPECT_EQ(c.result().vt, VT_I4) << k.what;
    EXPECT_EQ(c.result().lVal, k.sum) << k.what;
  }
}

TEST_F(DispatchTest, BadCallsAreRefusedBeforeTheImplementationRuns) {
  struct Case {
    const char* what;
    DISPID id;
    WORD flags;
    std::function<void(Call&)> args;
    HRESULT expected;
    UINT argErr;  // 12345: not set
  };
  // The last column is an index into the reversed argument list. For "a b", 0, 0 the order sent is
  // 0, 0, "a b", so index 1 is the first of the two out arguments. Where an argument is absent
  // altogether there is no index to give, and the sentinel stays.
  const Case cases[] = {
      {"unknown dispid", 999, DISPATCH_METHOD, [](Call&) {}, DISP_E_MEMBERNOTFOUND, 12345},
      {"put on a method", 2, DISPATCH_PROPERTYPUT, [](Call& c) { c.Named(DISPID_PROPERTYPUT, I4(1)); },
       DISP_E_MEMBERNOTFOUND, 12345},
      {"too many arguments", 2, DISPATCH_METHOD, [](Call& c) { c.Arg(I4(1)).Arg(I4(2)).Arg(I4(3)); },
       DISP_E_BADPARAMCOUNT, 12345},
      {"required argument missing", 2, DISPATCH_METHOD, [](Call&) {}, DISP_E_BADPARAMCOUNT, 12345},
      {"required named argument missing", 2, DISPATCH_METHOD, [](Call& c) { c.Named(1, I4(1)); },
       DISP_E_PARAMNOTOPTIONAL, 12345},
      {"required argument passed as missing", 2, DISPATCH_METHOD, [](Call& c) { c.Arg(Missing()); },
       DISP_E_PARAMNOTOPTIONAL, 0},
      {"named argument that is no parameter", 2, DISPATCH_METHOD, [](Call& c) { c.Arg(I4(1)).Named(5, I4(1)); },
       DISP_E_PARAMNOTFOUND, 0},
      {"argument given twice", 2, DISPATCH_METHOD, [](Call& c) { c.Arg(I4(1)).Named(0, I4(1)); }, DISP_E_PARAMNOTFOUND,
       0},
      {"text that is no number", 2, DISPATCH_METHOD, [](Call& c) { c.Arg(I4(1)).Arg(Str(c, u"x")); },
       DISP_E_TYPEMISMATCH, 0},
      {"out argument not by reference", 5, DISPATCH_METHOD,
       [](Call& c) { c.Arg(Str(c, u"a b")).Arg(I4(0)).Arg(I4(0)); }, DISP_E_TYPEMISMATCH, 1},
      {"object without the interface", 6, DISPATCH_PROPERTYPUTREF,
       [](Call& c) {
         // Static, since Dispatch only borrows the pointer and the object must outlive the lambda.
         static TestSink sink;  // answers IDispatch but not ITestTarget
         c.Named(DISPID_PROPERTYPUT, Dispatch(&sink));
       },
       DISP_E_TYPEMISMATCH, 0},
      {"array of the wrong type", 7, DISPATCH_METHOD,
       [](Call& c) {
         VARIANT v{};
         v.vt = VT_ARRAY | VT_I4;
         v.parray = SafeArrayCreateVector(VT_I4, 0, 1);
         c.Arg(c.Keep(v));
       },
       DISP_E_TYPEMISMATCH, 0},
  };
  for (const Case& k : cases) {
    Call c;
    k.args(c);
    EXPECT_EQ(c.Run(disp_.Get(), k.id, k.flags), k.expected) << k.what;
    EXPECT_EQ(c.argErr, k.argErr) << k.what;
  }
  // Starts at -1 so that a Calls that wrote nothing could not pass for zero. It is called directly
  // on the object, and one count covers all the cases above.
  LONG calls = -1;
  target_->Calls(&calls);
  EXPECT_EQ(calls, 0);
}

TEST_F(DispatchTest, PropertiesGetAndPut) {
  Call put;
  // Automation passes the new value of a property as an argument named DISPID_PROPERTYPUT, not as
  // a positional one.
  put.Named(DISPID_PROPERTYPUT, Str(put, u"renamed"));
  ASSERT_EQ(put.Run(disp_.Get(), 1, DISPATCH_PROPERTYPUT), S_OK);
  Call get;
  // Both flags together are what a caller sends when its syntax cannot tell a property read from a
  // method call without arguments.
  ASSERT_EQ(get.Run(disp_.Get(), 1, DISPATCH_PROPERTYGET | DISPATCH_METHOD), S_OK);
  ASSERT_EQ(get.result().vt, VT_BSTR);
  EXPECT_EQ(Text(get.result().bstrVal), u"renamed");

  // putref of an object, then get: the same object comes back as VT_DISPATCH.
  ComPtr<TestTarget> child = MakeObject<TestTarget>();
  IDispatch* childDispatch = nullptr;
  child->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&childDispatch));
  Call putref;
  putref.Named(DISPID_PROPERTYPUT, Dispatch(childDispatch));
  EXPECT_EQ(putref.Run(disp_.Get(), 6, DISPATCH_PROPERTYPUTREF), S_OK);
  Call getChild;
  ASSERT_EQ(getChild.Run(disp_.Get(), 6, DISPATCH_PROPERTYGET), S_OK);
  ASSERT_EQ(getChild.result().vt, VT_DISPATCH);
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  // COM promises one stable pointer per object only for IUnknown, so identity is compared through
  // it and not through the IDispatch pointers.
  getChild.result().pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a));
  child->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b));
  EXPECT_EQ(a, b);
  a->Release();
  b->Release();
  // Balances the QueryInterface above; the putref argument only borrowed this reference.
  childDispatch->Release();
}

TEST_F(DispatchTest, OptionalVariantWithoutDefaultArrivesAsParamNotFound) {
  Call without;
  // The long 1 arrives as flag -1, the value of VARIANT_TRUE, and the third argument is left out.
  without.Arg(R8(3.0)).Arg(I4(1));
  ASSERT_EQ(without.Run(disp_.Get(), 3), S_OK);
  EXPECT_EQ(Text(without.result().bstrVal), u"d=3 flag=-1 extra=missing");
  Call with;
  with.Arg(I4(4)).Arg(I4(0)).Arg(I4(9));
  ASSERT_EQ(with.Run(disp_.Get(), 3), S_OK);
  EXPECT_EQ(Text(with.result().bstrVal), u"d=4 flag=0 extra=9");
}

TEST_F(DispatchTest, ByReferenceArgumentsAreReadAndWritten) {
  // [in, out] through typed references.
  LONG x = 5;
  BSTR s = SysAllocString(u"abc");
  Call swap;
  swap.Arg(Ref(VT_I4, &x)).Arg(Ref(VT_BSTR, &s));
  // The result is kept and checked only after `s` is adopted: the call may replace the string, and
  // a failing ASSERT_EQ returns at once, which would leak it.
  HRESULT swapResult = swap.Run(disp_.Get(), 4);
  Bstr swapped = Bstr::Adopt(s);
  ASSERT_EQ(swapResult, S_OK);
  EXPECT_EQ(x, -5);
  EXPECT_EQ(swapped.Text(), u"cba");

  // [in, out] through VARIANT references, with coercion of the value in.
  VARIANT vx = I4(0);
  // Retags the zeroed number as the text "8", to be coerced to a long on the way in.
  vx.vt = VT_BSTR;
  vx.bstrVal = SysAllocString(u"8");
  Variant vsOwner;
  VARIANT& vs = *vsOwner.Get();
  vs.vt = VT_BSTR;
  vs.bstrVal = SysAllocString(u"xy");
  Call swapVariants;
  swapVariants.Arg(Ref(VT_VARIANT, &vx)).Arg(Ref(VT_VARIANT, &vs));
  ASSERT_EQ(swapVariants.Run(disp_.Get(), 4), S_OK);
  // The value is written back in the parameter's type, not the caller's: the text "8" goes in and
  // the long -8 comes out. So vx ends up holding no memory and needs no owner, unlike vs.
  EXPECT_EQ(vx.vt, VT_I4);
  EXPECT_EQ(vx.lVal, -8);
  EXPECT_EQ(Text(vs.bstrVal), u"yx");

  // [out] into a typed reference and into a VARIANT that held something before.
  Bstr first;
  VARIANT rest{};
  rest.vt = VT_BSTR;
  rest.bstrVal = SysAllocString(u"old");
  Call split;
  // The source string is kept by `split` itself, so it lives through the run. The two outputs use
  // different kinds of reference on purpose.
  split.Arg(Str(split, u"hello big world"))
      .Arg(Ref(VT_BSTR, first.ReleaseAndGetAddressOf()))
      .Arg(Ref(VT_VARIANT, &rest));
  ASSERT_EQ(split.Run(disp_.Get(), 5), S_OK);
  EXPECT_EQ(first.Text(), u"hello");
  EXPECT_EQ(rest.vt, VT_I4);
  // The length of what follows the first word: "big world" is 3 + 1 + 5 = 9. The variant's old
  // text has given way to a number.
  EXPECT_EQ(rest.lVal, 9);
}

TEST_F(DispatchTest, ArraysVariantsEnumsAndSmallTypes) {
  Call lengths;
  VARIANT names{};
  names.vt = VT_ARRAY | VT_BSTR;
  names.parray = SafeArrayCreateVector(VT_BSTR, 0, 2);
  LONG i0 = 0, i1 = 1;
  // SafeArrayPutElement stores a copy of the string, so the temporary Bstr may be freed at the end
  // of the statement.
  SafeArrayPutElement(names.parray, &i0, Bstr(u"one").Get());
  SafeArrayPutElement(names.parray, &i1, Bstr(u"three").Get());
  lengths.Arg(lengths.Keep(names));
  ASSERT_EQ(lengths.Run(disp_.Get(), 7), S_OK);
  ASSERT_EQ(lengths.result().vt, VT_ARRAY | VT_I4);
  LONG second = 0;
  // Index 1 is "three", hence the length 5.
  SafeArrayGetElement(lengths.result().parray, &i1, &second);
  EXPECT_EQ(second, 5);

  Call echo;
  echo.Arg(Str(echo, u"round trip"));
  ASSERT_EQ(echo.Run(disp_.Get(), 10), S_OK);
  ASSERT_EQ(echo.result().vt, VT_BSTR);
  EXPECT_EQ(Text(echo.result().bstrVal), u"round trip");

  Call mode;
  mode.Arg(I4(ModeAuto));
  ASSERT_EQ(mode.Run(disp_.Get(), 11), S_OK);
  Call mode2;
  // Calling the member again returns the mode stored by the call before, so the ModeAuto sent
  // first is what comes back here.
  mode2.Arg(I4(ModeOn));
  ASSERT_EQ(mode2.Run(disp_.Get(), 11), S_OK);
  EXPECT_EQ(mode2.result().lVal, ModeAuto);

  Call small;
  // Six parameters of small types fed from longs, a double and a text: 1 + 2 - 3 + 0.5 + 4 + 5 =
  // 9.5.
  small.Arg(I4(1)).Arg(I4(2)).Arg(I4(-3)).Arg(R8(0.5)).Arg(I4(4)).Arg(Str(small, u"5"));
  ASSERT_EQ(small.Run(disp_.Get(), 12), S_OK);
  EXPECT_EQ(small.result().vt, VT_R8);
  EXPECT_DOUBLE_EQ(small.result().dblVal, 9.5);
  Call overflow;
  overflow.Arg(I4(256)).Arg(I4(0)).Arg(I4(0)).Arg(I4(0)).Arg(I4(0)).Arg(I4(0));
  EXPECT_EQ(overflow.Run(disp_.Get(), 12), DISP_E_TYPEMISMATCH);
  // The 256 does not fit the first parameter and is refused, not truncated. First of six
  // arguments, it sits last in the reversed list, at index 5.
  EXPECT_EQ(overflow.argErr, 5u);
}

TEST_F(DispatchTest, ImplementationResultsPassThroughAndFaultsAreContained) {
  Call notImplemented;
  EXPECT_EQ(notImplemented.Run(disp_.Get(), 8), E_NOTIMPL);
  Call fail;
  VARIANT code{};
  code.vt = VT_ERROR;
  // Also an error variant, but its code is not DISP_E_PARAMNOTFOUND, so it counts as a real
  // argument and not as a missing one.
  code.scode = E_ABORT;
  fail.Arg(code);
  EXPECT_EQ(fail.Run(disp_.Get(), 9), E_ABORT);
  Call thrown;
  EXPECT_EQ(thrown.Run(disp_.Get(), 13), E_UNEXPECTED);
  Call more;
  ASSERT_EQ(more.Run(disp_.Get(), 100), S_OK);
  // Called without an argument, so the second "more" is the parameter's default; the proxy test
  // passes "x" and gets "more:x".
  EXPECT_EQ(Text(more.result().bstrVal), u"more:more");
}

TEST_F(DispatchTest, TypeInfoDescribesTheDualInterface) {
  UINT count = 0;
  EXPECT_EQ(disp_->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  // There is one type description, so index 0 is the only valid one.
  EXPECT_EQ(disp_->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  ASSERT_EQ(disp_->GetTypeInfo(0, 0, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_TRUE(IsEqualIID(attr->guid, IID_ITestTarget2));
  // A property's get and put count as separate functions. Adding a member to the interface changes
  // this number.
  EXPECT_EQ(attr->cFuncs, 19);
  info->ReleaseTypeAttr(attr);
  FUNCDESC* desc = nullptr;
  ASSERT_EQ(info->GetFuncDesc(2, &desc), S_OK);  // Add, after Name's get and put
  EXPECT_EQ(desc->memid, 2);
  // Counted in slots: IUnknown takes 0 to 2, IDispatch 3 to 6, Name's get and put 7 and 8, which
  // puts Add at 9.
  EXPECT_EQ(desc->oVft, 9);
  EXPECT_EQ(desc->cParamsOpt, 1);
  // Descriptions go back to the ITypeInfo that handed them out, so this must come before the final
  // Release.
  info->ReleaseFuncDesc(desc);
  info->Release();
}

// Calls made on proxy_ go through the channel to target_, in the same process. The channel counts
// the invokes it carries.
class ProxyTest : public ::testing::Test {
 protected:
  ProxyTest() : target_(MakeObject<TestTarget>()) {
    channel_ = std::make_shared<LoopbackChannel>(target_->Identity());
    // EXPECT and not ASSERT, because ASSERT returns from the function and GoogleTest does not
    // allow that in a constructor.
    EXPECT_EQ(ProxyManager::Create(channel_, IID_ITestTarget2, proxy_.ReleaseAndGetVoidAddress()), S_OK);
  }
  ComPtr<TestTarget> target_;
  std::shared_ptr<LoopbackChannel> channel_;
  ComPtr<ITestTarget2> proxy_;
};

TEST_F(ProxyTest, EveryKindOfMethodTravelsAsOneInvoke) {
  LONG sum = 0;
  EXPECT_EQ(proxy_->Add(2, 40, &sum), S_OK);
  EXPECT_EQ(sum, 42);
  EXPECT_EQ(proxy_->put_Name(Bstr(u"proxied").Get()), S_OK);
  Bstr name;
  EXPECT_EQ(proxy_->get_Name(name.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(name.Text(), u"proxied");

  LONG x = 3;
  BSTR s = SysAllocString(u"ab");
  EXPECT_EQ(proxy_->Swap(&x, &s), S_OK);
  // Adopted after the call, since an in-out BSTR may be replaced by a new one.
  Bstr swapped = Bstr::Adopt(s);
  EXPECT_EQ(x, -3);
  EXPECT_EQ(swapped.Text(), u"ba");

  Bstr text(u"one two"), first;
  LONG rest = 0;
  EXPECT_EQ(proxy_->Split(text.Get(), first.ReleaseAndGetAddressOf(), &rest), S_OK);
  EXPECT_EQ(first.Text(), u"one");
  EXPECT_EQ(rest, 3);

  // Set to a value other than the expected ModeOff, so an out parameter left unwritten would be
  // noticed.
  TestMode previous = ModeOn;
  EXPECT_EQ(proxy_->SwapMode(ModeAuto, &previous), S_OK);
  EXPECT_EQ(previous, ModeOff);
  double total = 0;
  EXPECT_EQ(proxy_->Small(1, 2, 3, 0.25f, 4, 5, &total), S_OK);
  // 1 + 2 + 3 + 0.25 + 4 + 5 = 15.25; a quarter is exact in a float, so nothing is lost on the
  // way.
  EXPECT_DOUBLE_EQ(total, 15.25);

  VARIANT in{};
  in.vt = VT_I4;
  in.lVal = 77;
  VARIANT out{};
  EXPECT_EQ(proxy_->Echo(in, &out), S_OK);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 77);

  ComPtr<TestTarget> childObject = MakeObject<TestTarget>();
  ComPtr<ITestTarget> child(childObject.Get());
  EXPECT_EQ(proxy_->putref_Child(child.Get()), S_OK);
  ComPtr<ITestTarget> back;
  EXPECT_EQ(proxy_->get_Child(back.ReleaseAndGetAddressOf()), S_OK);
  // Both are ITestTarget pointers, so they can be compared directly: over the loopback the object
  // itself comes back, not a proxy for it.
  EXPECT_EQ(back.Get(), child.Get());

  Bstr more, arg(u"x");
  EXPECT_EQ(proxy_->More(arg.Get(), more.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(more.Text(), u"more:x");

  EXPECT_EQ(proxy_->NotImplementedHere(), E_NOTIMPL);
  EXPECT_EQ(proxy_->Fail(E_ACCESSDENIED), E_ACCESSDENIED);
  // One invoke for each of the 13 proxy calls above, the two failing ones included. Adding a call
  // to this test means raising the number.
  EXPECT_EQ(channel_->invokes, 13);
}

TEST_F(ProxyTest, QueryInterfaceGivesProxiesOfInterfacesWithTypeInformation) {
  ComPtr<ITestCounter> counter;
  ASSERT_EQ(proxy_->QueryInterface(IID_ITestCounter, counter.ReleaseAndGetVoidAddress()), S_OK);
  LONG total = 0;
  // The two calls build on each other, 5 and then 5 + 2 = 7, so the count persists between
  // separate invokes.
  EXPECT_EQ(counter->Increment(5, &total), S_OK);
  EXPECT_EQ(counter->Increment(2, &total), S_OK);
  EXPECT_EQ(total, 7);

  ComPtr<IUnknown> a, b;
  proxy_->QueryInterface(IID_IUnknown, a.ReleaseAndGetVoidAddress());
  counter->QueryInterface(IID_IUnknown, b.ReleaseAndGetVoidAddress());
  // Proxies for different interfaces of one object must share a single IUnknown, or callers could
  // not tell that they are the same object.
  EXPECT_EQ(a.Get(), b.Get());
  ComPtr<ITestTarget2> again;
  counter->QueryInterface(IID_ITestTarget2, again.ReleaseAndGetVoidAddress());
  // Asking the other way returns the very proxy the test started from, not a second one for the
  // same interface.
  EXPECT_EQ(again.Get(), proxy_.Get());

  // An interface without type information, and one with type information that the object lacks.
  ComPtr<IUnknown> none;
  EXPECT_EQ(proxy_->QueryInterface(IID_IClassFactory, none.ReleaseAndGetVoidAddress()), E_NOINTERFACE);
  EXPECT_EQ(proxy_->QueryInterface(IID_ITestSink, none.ReleaseAndGetVoidAddress()), E_NOINTERFACE);
}

TEST_F(ProxyTest, ProxyAnswersIDispatchFromItsTable) {
  ComPtr<IDispatch> disp;
  ASSERT_EQ(proxy_->QueryInterface(IID_IDispatch, disp.ReleaseAndGetVoidAddress()), S_OK);
  OLECHAR add[] = u"add";
  LPOLESTR names[] = {add};
  DISPID id = 0;
  EXPECT_EQ(proxy_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 2);
  Call c;
  c.Arg(I4(1)).Arg(I4(1));
  // The proxy is used here as a plain IDispatch, so late-bound calls give the same answer as typed
  // ones: 1 + 1 = 2.
  EXPECT_EQ(c.Run(proxy_.Get(), 2), S_OK);
  EXPECT_EQ(c.result().lVal, 2);
}

}  // namespace
}  // namespace zr::testing
