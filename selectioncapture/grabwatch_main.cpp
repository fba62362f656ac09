// The grabwatch program: the selection-capture server, a local COM server with no window.
#include "engine/server/single_class_server.h"
#include "platform/tools/program_usage.h"
#include "selectioncapture/grabwatch_object.h"

namespace {

constexpr char kUsage[] =
    "usage: grabwatch -RegServer | -UnregServer\n"
    "The Zorvander selection-capture server (\"ZRGrabwatch.Application\"), a local automation server\n"
    "without a window: GetFrontmostWindowSelection copies and answers the text selected in the window\n"
    "in front (the clipboard's earlier content is lost). The translation pad starts it (with\n"
    "-Embedding).\n"
    "  -RegServer     register the server and end\n"
    "  -UnregServer   remove its registration and end\n";

}  // namespace

int main(int argc, char** argv) {
  // The usage request is answered before any server work begins, so asking for help neither
  // registers nor starts anything.
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
  // The class id, the two registration functions and the factory maker go in together. The factory
  // comes from a lambda, so it is made when the server calls for it and not while this argument
  // list is built.
  return RunSingleClassServer(
      {"grabwatch", CLSID_Grabwatch, grabwatch::RegisterGrabwatch, grabwatch::UnregisterGrabwatch,
       [] { return zr::ComPtr<IUnknown>(zr::MakeObject<grabwatch::GrabwatchClassFactory>()->Identity()); }},
      argc, argv);
}
