// A stand-in for the selection-capture server in another process: registered as
// "ZRGrabwatch.Application", it answers every request for the selection in front with the text
// of $FAKE_GRABWATCH_TEXT ("The cat sat." when unset).
#include <cstdlib>

#include "engine/server/engine_registration.h"
#include "engine/server/single_class_server.h"
#include "idl/grabwatch.idl.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace glanceword {

namespace {

constexpr const char* kScript = R"(HKCR
{
  ZRGrabwatch.Application = s 'Grabwatch Class'
  {
    CLSID = s '{D31CDA10-65D1-11D1-AFE4-0000C0913D81}'
  }
  NoRemove CLSID
  {
    ForceRemove {D31CDA10-65D1-11D1-AFE4-0000C0913D81} = s 'Grabwatch Class'
    {
      LocalServer32 = s '%MODULE%'
    }
  }
})";

class FakeGrabwatch : public zr::ComObject<zr::DualImpl<IGrabwatch>> {
 public:
  HRESULT GetFrontmostWindowSelection(BSTR* selection) override {
    if (!selection) return E_POINTER;
    const char* text = std::getenv("FAKE_GRABWATCH_TEXT");
    *selection = zr::Bstr(zr::Utf8ToUtf16(text ? text : "The cat sat.")).Detach();
    return S_OK;
  }
};

HRESULT Apply(const std::string& programPath, bool remove) {
  zr::Registrar registrar = MakeServerRegistrar(programPath);
  std::string error;
  return RegistrationResult(remove ? registrar.Unregister(kScript, &error) : registrar.Register(kScript, &error));
}

}  // namespace

}  // namespace glanceword

int main(int argc, char** argv) {
  using namespace glanceword;
  return RunSingleClassServer(
      {"fake_grabwatch", CLSID_Grabwatch, [](const std::string& path) { return Apply(path, false); },
       [](const std::string& path) { return Apply(path, true); },
       [] { return zr::ComPtr<IUnknown>(zr::MakeObject<zr::ClassFactory<FakeGrabwatch>>()); }},
      argc, argv);
}
