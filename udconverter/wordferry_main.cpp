// The wordferry program: the user-dictionary converter, a local COM server with no window.
#include "engine/server/single_class_server.h"
#include "engine/userdict/ud_entry.h"
#include "platform/tools/program_usage.h"
#include "udconverter/converter_object.h"

namespace {

// Answers a request for usage, or hands the process to the single-class server runner along with
// the class ID, the two registration functions and a maker for the class factory. The usage check
// comes first, so asking for help neither changes a setting nor starts the server.
constexpr char kUsage[] =
    "usage: wordferry -RegServer | -UnregServer\n"
    "The Zorvander user-dictionary converter (\"ZREJ50UDConverter.Converter\"), a local automation server\n"
    "without a window that converts user dictionaries of the older format (.zru) into the current one\n"
    "(.zruej); the dictionary workbench and the translation pad start it (with -Embedding).\n"
    "  -RegServer     register the converter and the .zru importer, and end\n"
    "  -UnregServer   remove its class and type library, and end\n";

}  // namespace

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
  // Old dictionaries stored unused semantic slots as "automatic".
  AllowAutomaticInUnusedSemanticSlots(true);
  // The semantic-slot setting above is process-wide state for the conversions, so it is made
  // before the runner can create a factory through the lambda.
  return RunSingleClassServer(
      {"wordferry", CLSID_Wordferry, wordferry::RegisterConverter, wordferry::UnregisterConverter,
       [] { return zr::ComPtr<IUnknown>(zr::MakeObject<wordferry::ConverterClassFactory>()->Identity()); }},
      argc, argv);
}
