// The converter's automation object ZREJ50Convertor (IUserDictImporter2) and the program's
// registration.
#pragma once

#include <string>

#include "idl/wordferry.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

inline constexpr const char16_t* kConverterProgId = u"ZREJ50UDConverter.Converter";

// Holds no state between calls; each object keeps the server running while it lives.
class ZREJ50Convertor : public zr::ComObject<zr::DualImpl<IUserDictImporter2>> {
 public:
  ZREJ50Convertor();
  ~ZREJ50Convertor() override;

  HRESULT Convert(BSTR origUDPath, BSTR outputUDPath, IDispatch* targetEngine, IDispatch* errorInterface,
                  IDispatch* progressHandler) override;
  HRESULT CanConvert(BSTR origUDPath) override;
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
