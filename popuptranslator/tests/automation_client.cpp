// A second-process automation client of a running keyglint for the desktop test: it makes one
// "ZRKeyglint.Application" object and calls every member of its interface by name through
// IDispatch, printing "NAME = result" per call.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/local_server.h"

namespace keyglint {

namespace {

// Holds the one reference obtained in main, which must be released before COM is shut down.
IDispatch* object = nullptr;
int failures = 0;

// Calls the member with the arguments (given first to last); prints the result or the failure.
void Call(const char* label, const char16_t* name, WORD flags, std::vector<VARIANT> arguments) {
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(name))};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
  // IDispatch takes arguments last to first, so SetWindowRect's 10, 20, 300, 40 travel as 40, 300,
  // 20, 10.
  std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // A property put must name its new value with this DISPID; method calls and property gets pass
  // no named arguments.
  DISPID named = DISPID_PROPERTYPUT;
  if (flags == DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  VARIANT result;
  VariantInit(&result);
  // When the name lookup failed, Invoke is skipped and the lookup's own error is printed.
  if (SUCCEEDED(hr)) hr = object->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
  if (FAILED(hr)) {
    std::printf("%s = error 0x%08X\n", label, static_cast<unsigned>(hr));
    ++failures;
  } else if (result.vt == VT_BSTR) {
    std::printf("%s = \"%s\"\n", label, zr::Utf16ToUtf8(zr::BstrText(result.bstrVal)).c_str());
  } else if (result.vt == VT_I4 || result.vt == VT_INT) {
    std::printf("%s = %d\n", label, static_cast<int>(result.lVal));
  } else {
    std::printf("%s = ok\n", label);
  }
  VariantClear(&result);
  // Call owns its arguments and frees them here. The reversed vector holds bitwise copies of the
  // same values, so clearing it too would release everything twice. By-reference arguments keep
  // what they point to.
  for (VARIANT& argument : arguments) VariantClear(&argument);
  // Flushed after each call so that a reader on a pipe sees the results obtained so far, even if a
  // later call hangs.
  std::fflush(stdout);
}

VARIANT Long(long value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT Text(const std::u16string& text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  // Detach hands the string over to the VARIANT, which Call then frees.
  v.bstrVal = zr::Bstr(text).Detach();
  return v;
}

}  // namespace

}  // namespace keyglint

int main() {
  using namespace keyglint;
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  // Exit code 2 means that no object could be had, 1 that at least one call failed, and 0 that all
  // succeeded.
  if (FAILED(zr::InitializeLocalServers())) return 2;
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(u"ZRKeyglint.Application", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object)))) {
    std::printf("no object\n");
    return 2;
  }
  Call("SetWindowRect", u"SetWindowRect", DISPATCH_METHOD, {Long(10), Long(20), Long(300), Long(40)});
  Call("WindowRectX", u"WindowRectX", DISPATCH_PROPERTYGET, {});
  Call("WindowRectY", u"WindowRectY", DISPATCH_PROPERTYGET, {});
  Call("WindowRectWidth", u"WindowRectWidth", DISPATCH_PROPERTYGET, {});
  Call("WindowRectHeight", u"WindowRectHeight", DISPATCH_PROPERTYGET, {});
  Call("WindowVisible", u"WindowVisible", DISPATCH_PROPERTYGET, {});
  Call("WindowVisible put", u"WindowVisible", DISPATCH_PROPERTYPUT, {Long(2)});
  Call("WindowTitle put", u"WindowTitle", DISPATCH_PROPERTYPUT, {Text(u"Client window")});
  Call("WindowTitle", u"WindowTitle", DISPATCH_PROPERTYGET, {});
  Call("SourceText put", u"SourceText", DISPATCH_PROPERTYPUT, {Text(u"The cat sat on the mat.")});
  Call("SourceText", u"SourceText", DISPATCH_PROPERTYGET, {});
  Call("TranslatedText", u"TranslatedText", DISPATCH_PROPERTYGET, {});
  Call("HelpFilePath put", u"HelpFilePath", DISPATCH_PROPERTYPUT, {Text(u"/nowhere/help.htm")});
  Call("HelpFilePath", u"HelpFilePath", DISPATCH_PROPERTYGET, {});
  Call("Select", u"Select", DISPATCH_METHOD, {});
  // The engine's objects go out and come back in.
  {
    VARIANT engine, prefs, spec;
    for (VARIANT* v : {&engine, &prefs, &spec}) {
      VariantInit(v);
      // By-reference variants let the server write its object pointers into e, p and s, which
      // therefore start as null and must outlive the call.
      v->vt = VT_DISPATCH | VT_BYREF;
    }
    IDispatch* e = nullptr;
    IDispatch* p = nullptr;
    IDispatch* s = nullptr;
    engine.ppdispVal = &e;
    prefs.ppdispVal = &p;
    spec.ppdispVal = &s;
    Call("GetEngineEtc", u"GetEngineEtc", DISPATCH_METHOD, {engine, prefs, spec});
    std::printf("engine = %s\n", e ? "object" : "none");
    VARIANT inEngine, inPrefs, inSpec;
    for (auto [v, d] : {std::pair{&inEngine, e}, std::pair{&inPrefs, p}, std::pair{&inSpec, s}}) {
      VariantInit(v);
      v->vt = VT_DISPATCH;
      // The reference received from GetEngineEtc moves into the variant without AddRef, and Call
      // releases it when it clears its arguments. Releasing e, p or s here as well would be one
      // release too many. If GetEngineEtc failed, null pointers are passed.
      v->pdispVal = d;
    }
    Call("SetEngineEtc", u"SetEngineEtc", DISPATCH_METHOD, {inEngine, inPrefs, inSpec});
  }
  // The proxy is released while the server connection and COM are still up; the two shutdown calls
  // follow in the reverse order of their setup.
  object->Release();
  zr::ShutdownLocalServers();
  CoUninitialize();
  return failures == 0 ? 0 : 1;
}
