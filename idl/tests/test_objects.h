// Objects of the dispatch and marshalling tests (and the dispatch benchmark): a target with one
// member of every kind, and a sink that records the thread it is called on.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "idl/tests/dispatch_test.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/kernel/threads.h"

namespace zr::testing {

// Provides COM objects whose effects a test can read back. TestSink keeps the text and the thread
// of the writes it receives. TestTarget answers from its arguments or from its own plain fields,
// and its CallSink calls into a sink passed by the caller, which joins the two classes. Text
// serves both by copying a BSTR with its stored length, a null one becoming an empty string. The
// fields have no locks, so a test that shares an object between threads must order the calls
// itself.
inline std::u16string Text(BSTR b) { return b ? std::u16string(b, SysStringLen(b)) : std::u16string(); }

class TestSink final : public ComObject<DualImpl<ITestSink>> {
 public:
  HRESULT Write(BSTR text) override {
    // Appends, so writes of "ab" and "cd" leave "abcd", while writerThread keeps just the latest
    // thread.
    written += Text(text);
    writerThread = static_cast<LONG>(GetCurrentThreadId());
    return S_OK;
  }
  HRESULT get_ThreadId(LONG* id) override {
    *id = static_cast<LONG>(GetCurrentThreadId());
    return S_OK;
  }
  std::u16string written;
  LONG writerThread = 0;
};

class TestTarget final : public ComObject<DualImpl<ITestTarget2>, ITestCounter> {
 public:
  HRESULT get_Name(BSTR* name) override {
    *name = SysAllocStringLen(name_.data(), static_cast<UINT>(name_.size()));
    return S_OK;
  }
  HRESULT put_Name(BSTR name) override {
    name_ = Text(name);
    return S_OK;
  }
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    // Calls reports this count, and only Add raises it.
    ++calls_;
    *sum = a + b;
    return S_OK;
  }
  HRESULT Describe(double d, VARIANT_BOOL flag, VARIANT extra, BSTR* text) override {
    std::string s = "d=" + std::to_string(static_cast<int>(d)) + " flag=" + std::to_string(flag) + " extra=";
    // An omitted optional argument arrives as this error code, so it is told apart before the
    // other types. For d 2.9, a flag of VARIANT_TRUE (-1) and a VT_I4 of 7 the text is "d=2
    // flag=-1 extra=7".
    if (extra.vt == VT_ERROR && extra.scode == DISP_E_PARAMNOTFOUND)
      s += "missing";
    else if (extra.vt == VT_I4)
      s += std::to_string(extra.lVal);
    else if (extra.vt == VT_BSTR)
      s += "text";
    else
      s += "vt" + std::to_string(extra.vt);
    *text = SysAllocString(std::u16string(s.begin(), s.end()).c_str());
    return S_OK;
  }
  HRESULT Swap(LONG* x, BSTR* s) override {
    *x = -*x;
    // For an in/out string COM has the callee free the old value, so owned takes it over, and its
    // text is copied before *s is replaced.
    zr::Bstr owned = zr::Bstr::Adopt(*s);
    std::u16string old = owned.Text();
    std::u16string reversed(old.rbegin(), old.rend());
    *s = SysAllocString(reversed.c_str());
    return S_OK;
  }
  HRESULT Split(BSTR text, BSTR* first, LONG* restLength) override {
    std::u16string all = Text(text);
    // "ab cde" gives "ab" and 6 - 2 - 1 = 3. Without a space, npos makes substr take the whole
    // text, and the rest is 0.
    size_t space = all.find(u' ');
    std::u16string head = all.substr(0, space);
    *first = SysAllocString(head.c_str());
    *restLength = space == std::u16string::npos ? 0 : static_cast<LONG>(all.size() - space - 1);
    return S_OK;
  }
  HRESULT putref_Child(ITestTarget* child) override {
    child_ = ComPtr<ITestTarget>(child);
    return S_OK;
  }
  HRESULT get_Child(ITestTarget** child) override { return child_.CopyTo(child); }
  HRESULT Lengths(SAFEARRAY* names, SAFEARRAY** lengths) override {
    VARTYPE vt = VT_EMPTY;
    if (!names || FAILED(SafeArrayGetVartype(names, &vt)) || vt != VT_BSTR) return E_INVALIDARG;
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(names, 1, &lower);
    SafeArrayGetUBound(names, 1, &upper);
    *lengths = SafeArrayCreateVector(VT_I4, 0, static_cast<ULONG>(upper - lower + 1));
    for (LONG i = lower; i <= upper; ++i) {
      zr::Bstr name;
      SafeArrayGetElement(names, &i, name.ReleaseAndGetAddressOf());
      LONG length = static_cast<LONG>(SysStringLen(name.Get()));
      // The input may start at any lower bound but the result starts at 0: with lower 5, element 7
      // goes to index 2.
      LONG at = i - lower;
      SafeArrayPutElement(*lengths, &at, &length);
    }
    return S_OK;
  }
  HRESULT Fail(HRESULT result) override { return result; }
  HRESULT Echo(VARIANT value, VARIANT* result) override { return VariantCopy(result, &value); }
  HRESULT SwapMode(TestMode mode, TestMode* previous) override {
    *previous = mode_;
    mode_ = mode;
    return S_OK;
  }
  // The sum turns to double at f, so ul and i are added as doubles and a large ul cannot wrap.
  HRESULT Small(BYTE b, USHORT u, SHORT s, float f, ULONG ul, INT i, double* sum) override {
    *sum = b + u + s + static_cast<double>(f) + ul + i;
    return S_OK;
  }
  // Leaves by a C++ exception instead of an HRESULT, so a direct call needs a handler.
  HRESULT Throw() override { throw std::runtime_error("a fault of the implementation"); }
  HRESULT CallSink(ITestSink* sink, BSTR text) override { return sink ? sink->Write(text) : E_POINTER; }
  // Reports the thread that runs the body, which shows a test where a marshalled call was
  // executed.
  HRESULT get_ThreadId(LONG* id) override {
    *id = static_cast<LONG>(GetCurrentThreadId());
    return S_OK;
  }
  HRESULT Calls(LONG* count) override {
    *count = calls_;
    return S_OK;
  }
  HRESULT More(BSTR text, BSTR* result) override {
    *result = SysAllocString((u"more:" + Text(text)).c_str());
    return S_OK;
  }
  // Answers the running total: steps of 3 and 4 give 3, then 7.
  HRESULT Increment(LONG by, LONG* total) override {
    *total = (counter_ += by);
    return S_OK;
  }

 private:
  std::u16string name_ = u"target";
  ComPtr<ITestTarget> child_;
  TestMode mode_ = ModeOff;
  LONG calls_ = 0;
  LONG counter_ = 0;
};

}  // namespace zr::testing
