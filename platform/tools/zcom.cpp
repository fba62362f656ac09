// The zcom commands over IDispatch: argument conversion, the call, and printing results.
#include "platform/tools/zcom.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/com/activation.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/kernel/code_pages.h"

namespace zr {

namespace {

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

// The error interface zcom hands an object that takes one (a property named "errorInterface"):
// every LogError(severity, code, arg1, arg2, arg3, arg4, summary) call prints one line to err,
// and a report of severity 3 or more (an error) makes the command fail even when the call itself
// succeeds. It answers IDispatch and every interface with type information that has a LogError
// member, so an object in another process can query it for its own error interface.
class ErrorLog final : public ComObject<IDispatch> {
 public:
  explicit ErrorLog(std::ostream& err) : err_(err) {
    for (const InterfaceInfo* info : RegisteredInterfaces()) {
      if (const MethodInfo* method = FindMemberByName(*info, kLogError)) {
        iids_.push_back(*info->iid);
        dispids_.push_back(method->dispid);
      }
    }
  }

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    for (const IID& iid : iids_) {
      if (IsEqualGUID(riid, iid)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
      }
    }
    return ComObject::QueryInterface(riid, ppv);
  }
  HRESULT GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return DISP_E_BADINDEX; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (count != 1 || !names || !ids) return DISP_E_UNKNOWNNAME;
    *ids = DISPID_UNKNOWN;
    if (Utf16ToUtf8(names[0]) != "LogError") return DISP_E_UNKNOWNNAME;
    *ids = kLogErrorDispid;
    return S_OK;
  }
  HRESULT Invoke(DISPID dispid, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    bool known = dispid == kLogErrorDispid;
    for (DISPID d : dispids_) known = known || d == dispid;
    if (!known || !(flags & DISPATCH_METHOD)) return DISP_E_MEMBERNOTFOUND;
    if (!params || params->cArgs != 7 || params->cNamedArgs != 0) return DISP_E_BADPARAMCOUNT;
    const VARIANT* args = params->rgvarg;  // the last argument first
    LONG severity = Number(args[6]);
    err_ << "zcom: "
         << (severity >= kSeverityError ? "error"
             : severity == 2            ? "warning"
                                        : "note")
         << " " << Number(args[5]) << ": " << Text(args[0]) << "\n";
    if (severity >= kSeverityError) ++errors_;
    return S_OK;
  }

  int Errors() const { return errors_; }

 private:
  static constexpr OLECHAR kLogError[] = u"LogError";
  static constexpr DISPID kLogErrorDispid = 1;
  static constexpr LONG kSeverityError = 3;

  static LONG Number(const VARIANT& v) {
    Variant value;
    return SUCCEEDED(VariantChangeType(value.Get(), &v, 0, VT_I4)) ? value.Get()->lVal : 0;
  }
  static std::string Text(const VARIANT& v) {
    Variant value;
    return SUCCEEDED(VariantChangeType(value.Get(), &v, 0, VT_BSTR)) ? Narrow(value.Get()->bstrVal) : std::string();
  }

  std::ostream& err_;
  std::vector<IID> iids_;
  std::vector<DISPID> dispids_;
  int errors_ = 0;
};

// Hands the object the error log when it has a settable "errorInterface" property.
void AttachErrorLog(IDispatch* object, ErrorLog* log) {
  std::u16string name = u"errorInterface";
  IID iid = IID_IDispatch;
  DISPID member = DISPID_UNKNOWN;
  if (FAILED(FindMember(object, name, &iid, &member))) return;
  VARIANT value;
  value.vt = VT_DISPATCH;
  value.pdispVal = log;
  DISPID putId = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &putId, 1, 1};
  ExcepInfo excep;
  UINT argErr = 0;
  InvokeInterface(object, iid, member, DISPATCH_PROPERTYPUT, &params, nullptr, excep.Get(), &argErr);
}

// Whether the method `member` of interface iid (known by its type information) takes an error
// interface as its parameter after the `given` ones, so that zcom passes its error log there.
bool TakesErrorInterfaceNext(REFIID iid, DISPID member, size_t given) {
  const InterfaceInfo* info = FindInterfaceInfo(iid);
  const MethodInfo* method = info ? FindMember(*info, member, DISPATCH_METHOD) : nullptr;
  if (!method || given >= method->paramCount) return false;
  const ParamInfo& next = method->params[given];
  return (next.vt == VT_DISPATCH || next.vt == VT_UNKNOWN) && !(next.flags & kParamRetval) &&
         Utf16ToUtf8(next.name) == "errorInterface";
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
    err << kComToolUsage;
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
    err << kComToolUsage;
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

  // Reports logged during the call go to err as they come.
  auto log = MakeObject<ErrorLog>(err);
  AttachErrorLog(object.Get(), log.Get());

  std::vector<VARIANT> values(args.size() - 3);
  for (size_t i = 0; i < values.size(); ++i) ToVariant(args[3 + i], &values[values.size() - 1 - i]);
  if (flags == DISPATCH_METHOD && TakesErrorInterfaceNext(iid, member, values.size())) {
    VARIANT logged;
    logged.vt = VT_DISPATCH;
    logged.pdispVal = log.Get();
    log->AddRef();
    values.insert(values.begin(), logged);  // rgvarg holds the last argument first
  }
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
  return log->Errors() > 0 ? 1 : 0;
}

}  // namespace zr
