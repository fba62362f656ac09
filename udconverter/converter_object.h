// The converter's automation object ZREJ50Convertor (IUserDictImporter2) and the program's
// registration.
#pragma once

#include <string>

#include "engine/server/server_module.h"
#include "idl/wordferry.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

namespace wordferry {

inline constexpr const char16_t* kConverterProgId = u"ZREJ50UDConverter.Converter";

// Holds no state between calls; each object keeps the server running while it lives. It can be
// aggregated: given an outer object, its interfaces hand IUnknown to the outer one, and the outer
// object holds it through its own non-delegating IUnknown (InnerUnknown).
class ZREJ50Convertor : public zr::ComObject<zr::DualImpl<IUserDictImporter2>> {
 public:
  explicit ZREJ50Convertor(IUnknown* outer = nullptr);
  ~ZREJ50Convertor() override;

  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // The IUnknown that owns the object: its own identity, or when aggregated the non-delegating one.
  IUnknown* InnerUnknown();

  HRESULT Convert(BSTR origUDPath, BSTR outputUDPath, IDispatch* targetEngine, IDispatch* errorInterface,
                  IDispatch* progressHandler) override;
  HRESULT CanConvert(BSTR origUDPath) override;

 private:
  using Base = zr::ComObject<zr::DualImpl<IUserDictImporter2>>;
  // The non-delegating IUnknown of an aggregated object: the object's own count and interfaces.
  class Inner final : public IUnknown {
   public:
    explicit Inner(ZREJ50Convertor& object) : object_(object) {}
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return object_.Base::AddRef(); }
    ULONG Release() override { return object_.Base::Release(); }

   private:
    ZREJ50Convertor& object_;
  };

  IUnknown* const outer_;  // not counted: the outer object owns this one
  Inner inner_{*this};
};

// The converter's class object: CreateInstance also makes aggregated objects, for which only
// IUnknown may be asked (else CLASS_E_NOAGGREGATION).
class ConverterClassFactory : public ServerClassFactory<ZREJ50Convertor> {
 public:
  HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
};

// Writes the class keys (LocalServer32 = programPath) and the type library key, then the
// conversion key that names the converter for ".zru" to ".zruej" (whose failure is not reported).
HRESULT RegisterConverter(const std::string& programPath);
// Removes the class keys and the type library key; the conversion key stays.
HRESULT UnregisterConverter(const std::string& programPath);
// Sets HKCR\<oldExtension>\Conversion\<newExtension>\<progId> (default value progId); false when
// a step fails.
bool RegisterConversion(const std::u16string& oldExtension, const std::u16string& newExtension,
                        const std::u16string& progId);

}  // namespace wordferry
