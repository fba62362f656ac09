// The converter's automation object and the registration of the wordferry program.
#include "udconverter/converter_object.h"

#include <new>
#include <string_view>

#include "engine/server/engine_registration.h"
#include "engine/server/server_module.h"
#include "platform/registry/registrar.h"
#include "platform/registry/registry.h"
#include "udconverter/conversion.h"

namespace wordferry {

// Implements the converter's COM object, the factory that makes it, and the registry entries by
// which callers find it. Convert and CanConvert pass their arguments to the conversion functions
// and keep exceptions from crossing the COM boundary. Each object holds a module lock from
// constructor to destructor. When there is an outer object, the public IUnknown methods forward to
// it, while the nested Inner works on the object's own count. Registration runs two registry
// scripts in order, class keys before type library keys, and then writes the conversion key
// directly.
ZREJ50Convertor::ZREJ50Convertor(IUnknown* outer) : outer_(outer) { ServerModule::Instance().Lock(); }

ZREJ50Convertor::~ZREJ50Convertor() { ServerModule::Instance().Unlock(); }

HRESULT ZREJ50Convertor::QueryInterface(REFIID riid, void** ppv) {
  return outer_ ? outer_->QueryInterface(riid, ppv) : Base::QueryInterface(riid, ppv);
}

ULONG ZREJ50Convertor::AddRef() { return outer_ ? outer_->AddRef() : Base::AddRef(); }

ULONG ZREJ50Convertor::Release() { return outer_ ? outer_->Release() : Base::Release(); }

IUnknown* ZREJ50Convertor::InnerUnknown() { return outer_ ? static_cast<IUnknown*>(&inner_) : Identity(); }

HRESULT ZREJ50Convertor::Inner::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  // The qualified call matters: the virtual QueryInterface would go to the outer object, which may
  // be the one asking, and the request could circle without end.
  if (!IsEqualGUID(riid, IID_IUnknown)) return object_.Base::QueryInterface(riid, ppv);
  *ppv = this;
  // This is Inner's own AddRef, so the reference lands on the object's count and not on the outer
  // object's.
  AddRef();
  return S_OK;
}

HRESULT ConverterClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
  if (!outer) return ServerClassFactory::CreateInstance(outer, riid, ppv);
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualGUID(riid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  // Holds the module across construction, so there is no gap before the new object's constructor
  // takes its own lock. The temporary lock is dropped on the failure path too, since Unlock comes
  // before the null check.
  if (!ServerModule::Instance().LockUnlessEnded()) return CO_E_SERVER_STOPPING;
  auto* object = new (std::nothrow) ZREJ50Convertor(outer);
  ServerModule::Instance().Unlock();
  if (!object) return E_OUTOFMEMORY;
  *ppv = object->InnerUnknown();  // the object's first reference
  return S_OK;
}

HRESULT ZREJ50Convertor::Convert(BSTR origUDPath, BSTR outputUDPath, IDispatch* targetEngine, IDispatch* errorInterface,
                                 IDispatch* progressHandler) {
  try {
    // Other success codes become S_OK, and every failure code becomes E_FAIL.
    return SUCCEEDED(ConvertUserDictionary(origUDPath, outputUDPath, targetEngine, errorInterface, progressHandler))
               ? S_OK
               : E_FAIL;
  } catch (...) {
    // The converter answers S_OK or E_FAIL only; what it could tell went to the error interface.
    return E_FAIL;
  }
}

HRESULT ZREJ50Convertor::CanConvert(BSTR origUDPath) {
  try {
    // Unlike Convert, this passes the HRESULT through unchanged, so a caller can see the specific
    // code unless an exception was thrown.
    return CanConvertUserDictionary(origUDPath);
  } catch (...) {
    // Whatever stops the question being answered answers "cannot convert".
    return E_FAIL;
  }
}

namespace {

constexpr std::string_view kClassScript = R"(
HKCR
{
  ZREJ50UDConverter.Converter.1 = s 'ZREJ50UDConverter Class'
  {
    CLSID = s '{CA27B997-7FD3-11d2-B601-00C04F72F2EE}'
  }
  ZREJ50UDConverter.Converter = s 'ZREJ50UDConverter Class'
  {
    CLSID = s '{CA27B997-7FD3-11d2-B601-00C04F72F2EE}'
    CurVer = s 'ZREJ50UDConverter.Converter.1'
  }
  NoRemove CLSID
  {
    ForceRemove {CA27B997-7FD3-11d2-B601-00C04F72F2EE} = s 'ZREJ50UDConverter Class'
    {
      ProgID = s 'ZREJ50UDConverter.Converter.1'
      VersionIndependentProgID = s 'ZREJ50UDConverter.Converter'
      ForceRemove 'Programmable'
      LocalServer32 = s '%SERVER%'
      val AppID = s '{CA27B998-7FD3-11d2-B601-00C04F72F2EE}'
    }
  }
}
)";

// The keys that name the type library; its type information is compiled into the program.
constexpr std::string_view kTypeLibraryScript = R"(
HKCR
{
  NoRemove TypeLib
  {
    {CA27B996-7FD3-11D2-B601-00C04F72F2EE}
    {
      ForceRemove 3.1 = s 'Wordferry Type Library'
      {
        409
        {
          win32 = s '%MODULE%'
        }
        FLAGS = s '0'
        HELPDIR = s '%MODULEDIR%'
      }
    }
  }
}
)";

// Creates or opens a subkey with read and write access; null when that fails.
HKEY CreateKey(HKEY parent, const std::u16string& name) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(parent, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

}  // namespace

// The four names form one chain under HKEY_CLASSES_ROOT, for example .zru, Conversion, .zruej,
// then the program ID. Keys made before a failing step stay in the registry.
bool RegisterConversion(const std::u16string& oldExtension, const std::u16string& newExtension,
                        const std::u16string& progId) {
  const std::u16string path[] = {oldExtension, u"Conversion", newExtension, progId};
  HKEY keys[4] = {};
  HKEY parent = HKEY_CLASSES_ROOT;
  bool ok = true;
  // Each key is the parent of the next. A failure leaves a null parent, but clearing ok ends the
  // loop before it is used.
  for (int i = 0; i < 4 && ok; ++i) {
    keys[i] = CreateKey(parent, path[i]);
    ok = keys[i] != nullptr;
    parent = keys[i];
  }
  if (ok)
    ok = RegSetValueExW(keys[3], nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(progId.c_str()),
                        static_cast<DWORD>((progId.size() + 1) * sizeof(char16_t))) == ERROR_SUCCESS;
  // Entries that were never reached are still null from the initialisation, so this also cleans up
  // after a partial chain.
  for (HKEY key : keys)
    if (key) RegCloseKey(key);
  return ok;
}

HRESULT RegisterConverter(const std::string& programPath) {
  zr::Registrar registrar = MakeServerRegistrar(programPath);
  std::string error;
  HRESULT result = RegistrationResult(registrar.Register(kClassScript, &error));
  // The type library script runs only after the class script succeeded, so result holds the first
  // failure.
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Register(kTypeLibraryScript, &error));
  // Attempted whatever the scripts returned; result is left as it was.
  RegisterConversion(u".zru", u".zruej", kConverterProgId);
  return result;
}

HRESULT UnregisterConverter(const std::string& programPath) {
  zr::Registrar registrar = MakeServerRegistrar(programPath);
  std::string error;
  HRESULT result = RegistrationResult(registrar.Unregister(kClassScript, &error));
  // Skipped when removing the class keys failed, which leaves the type library keys in place.
  if (SUCCEEDED(result)) result = RegistrationResult(registrar.Unregister(kTypeLibraryScript, &error));
  return result;
}

}  // namespace wordferry
