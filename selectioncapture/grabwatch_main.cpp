// The grabwatch program: the selection-capture server, a local COM server with no window.
#include "engine/server/single_class_server.h"
#include "selectioncapture/grabwatch_object.h"

int main(int argc, char** argv) {
  return RunSingleClassServer(
      {"grabwatch", CLSID_Grabwatch, RegisterGrabwatch, UnregisterGrabwatch,
       [] { return zr::ComPtr<IUnknown>(zr::MakeObject<GrabwatchClassFactory>()->Identity()); }},
      argc, argv);
}
