// The zcom commands over IDispatch: argument conversion, the call, and printing results.
#include "platform/tools/zcom.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/com/activation.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/kernel/code_pages.h"

namespace zr {

namespace {

constexpr char kUsage[] =
    "usage: zcom call PROGID METHOD [ARG ...]\n"
    "       zcom get PROGID PROPERTY\n"
    "       zcom put PROGID PROPERTY VALUE\n";

std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
  return text;
}

std::string Narrow(BSTR b) { return b ? Utf16ToUtf8(std::u16string_view(b, SysStringLen(b))) : std::string(); }

// The VARIANT an argument stands for (see zcom.h).
void ToVariant(const std::string& text, VARIANT* v) {
  VariantInit(v);
  if (!text.empty()) {
    char* end = nullptr;
    errno = 0;
    long long whole = std::strtoll(text.c_str(), &end, 10);
    if (*end == 0 && errno == 0 && whole >= INT32_MIN && whole <= INT32_MAX &&
        text.find_first_of(" \t") == std::string::npos) {
      v->vt = VT_I4;
      v->lVal = static_cast<LONG>(whole);
      return;
    }
    double real = std::strtod(text.c_str(), &end);
    if (*end == 0 && errno == 0 && text.find_first_of(".eE") != std::string::npos &&
        text.find_first_not_of("0123456789+-.eE") == std::string::npos) {
      v->vt = VT_R8;
      v->dblVal = real;
      return;
    }
  }
  v->vt = VT_BSTR;
  v->bstrVal = SysAllocString(Utf8ToUtf16(text).c_str());
}

void PrintValue(const VARIANT& v, std::ostream& out);

void PrintArray(SAFEARRAY* psa, VARTYPE vt, std::ostream& out) {
  if (!psa || SafeArrayGetDim(psa) != 1) {
    out << "(array)\n";
    return;
  }
  LONG lower = 0, upper = -1;
  SafeArrayGetLBound(psa, 1, &lower);
  SafeArrayGetUBound(psa, 1, &upper);
  for (LONG i = lower; i <= upper; ++i) {
    VARIANT element;
    VariantInit(&element);
    if (vt == VT_VARIANT) {
      SafeArrayGetElement(psa, &i, &element);
    } else {
      element.vt = vt;
      element.llVal = 0;
      SafeArrayGetElement(psa, &i, &element.llVal);
    }
    PrintValue(element, out);
    VariantClear(&element);
  }
}

void PrintValue(const VARIANT& v, std::ostream& out) {
  if (v.vt & VT_ARRAY) return PrintArray(v.parray, static_cast<VARTYPE>(v.vt & VT_TYPEMASK), out);
  switch (v.vt) {
    case VT_EMPTY: return;
    case VT_NULL: out << "(null)\n"; return;
    case VT_UNKNOWN:
    case VT_DISPATCH: out << (v.punkVal ? "(object)\n" : "(nothing)\n"); return;
    case VT_ERROR: out << Hex(v.scode) << "\n"; return;
    default: break;
  }
  VARIANT text;
  VariantInit(&text);
  if (SUCCEEDED(VariantChangeType(&text, &v, VARIANT_ALPHABOOL, VT_BSTR))) {
    out << Narrow(text.bstrVal) << "\n";
    VariantClear(&text);
  } else {
    out << "(value of type " << v.vt << ")\n";
  }
}

// The description of a failure: the exception's, else the thread's error object's.
std::string Describe(const ExcepInfo& excep) {
  std::string said = Narrow(excep->bstrDescription);
  if (!said.empty()) return said;
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.ReleaseAndGetAddressOf()) == S_OK) {
    Bstr description;
    info->GetDescription(description.ReleaseAndGetAddressOf());
    said = Narrow(description.Get());
  }
  return said;
}

// The interface through which `name` is called: the object's own IDispatch when it knows the
// name, else the first interface with type information that has the name and that the object
// answers. S_OK with *iid and *member, or the failure of the IDispatch's GetIDsOfNames.
HRESULT FindMember(IDispatch* object, std::u16string& name, IID* iid, DISPID* member) {
  LPOLESTR names[] = {name.data()};
  *iid = IID_IDispatch;
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, member);
  if (SUCCEEDED(hr)) return hr;
  for (const InterfaceInfo* info : RegisteredInterfaces()) {
    const MethodInfo* method = FindMemberByName(*info, name.c_str());
    if (!method) continue;
    ComPtr<IUnknown> asked;
    if (FAILED(object->QueryInterface(*info->iid, asked.ReleaseAndGetVoidAddress()))) continue;
    *iid = *info->iid;
    *member = method->dispid;
    return S_OK;
  }
  return hr;
}

int Fail(std::ostream& err, const std::string& what, HRESULT hr, const std::string& description = {}) {
  err << "zcom: error: " << what << ": " << Hex(hr);
  if (!description.empty()) err << ": " << description;
  err << "\n";
  return 1;
}

}  // namespace

int RunComTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() < 3) {
    err << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  WORD flags = 0;
  if (command == "call")
    flags = DISPATCH_METHOD;
  else if (command == "get" && args.size() == 3)
    flags = DISPATCH_PROPERTYGET;
  else if (command == "put" && args.size() == 4)
    flags = DISPATCH_PROPERTYPUT;
  if (!flags) {
    err << kUsage;
    return 2;
  }
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(Utf8ToUtf16(args[1]).c_str(), &clsid);
  if (FAILED(hr)) return Fail(err, "unknown ProgID " + args[1], hr);
  ComPtr<IDispatch> object;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                        IID_IDispatch, object.ReleaseAndGetVoidAddress());
  if (FAILED(hr)) return Fail(err, "cannot create " + args[1], hr);
  std::u16string name = Utf8ToUtf16(args[2]);
  IID iid = IID_IDispatch;
  DISPID member = DISPID_UNKNOWN;
  hr = FindMember(object.Get(), name, &iid, &member);
  if (FAILED(hr)) return Fail(err, args[1] + " has no member " + args[2], hr);

  std::vector<VARIANT> values(args.size() - 3);
  for (size_t i = 0; i < values.size(); ++i) ToVariant(args[3 + i], &values[values.size() - 1 - i]);
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{values.empty() ? nullptr : values.data(), flags == DISPATCH_PROPERTYPUT ? &putId : nullptr,
                    static_cast<UINT>(values.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
  VARIANT result;
  VariantInit(&result);
  ExcepInfo excep;
  UINT argErr = 0;
  SetErrorInfo(0, nullptr);
  hr = InvokeInterface(object.Get(), iid, member, flags, &params, flags == DISPATCH_PROPERTYPUT ? nullptr : &result,
                       excep.Get(), &argErr);
  for (VARIANT& v : values) VariantClear(&v);
  if (hr == DISP_E_EXCEPTION && FAILED(excep->scode)) hr = excep->scode;
  if (FAILED(hr)) {
    std::string what = args[2] + " failed";
    if (hr == DISP_E_TYPEMISMATCH && argErr < values.size())
      what += " (argument " + std::to_string(values.size() - argErr) + ")";
    return Fail(err, what, hr, Describe(excep));
  }
  PrintValue(result, out);
  VariantClear(&result);
  return 0;
}

}  // namespace zr
