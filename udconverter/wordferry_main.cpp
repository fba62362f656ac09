// The wordferry program: the user-dictionary converter, a local COM server with no window.
#include "engine/server/single_class_server.h"
#include "engine/userdict/ud_entry.h"
#include "udconverter/converter_object.h"

int main(int argc, char** argv) {
  // Old dictionaries stored unused semantic slots as "automatic".
  AllowAutomaticInUnusedSemanticSlots(true);
  return RunSingleClassServer(
      {"wordferry", CLSID_Wordferry, RegisterConverter, UnregisterConverter,
       [] { return zr::ComPtr<IUnknown>(zr::MakeObject<ConverterClassFactory>()->Identity()); }},
      argc, argv);
}
