// The selection-capture server's automation object Grabwatch (IGrabwatch) and the program's
// registration.
#pragma once

#include <string>

#include "engine/server/server_module.h"
#include "idl/grabwatch.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"

namespace grabwatch {

// Keeps no state between calls; each object keeps the server running while it lives.
class Grabwatch : public zr::ComObject<zr::DualImpl<IGrabwatch>> {
 public:
  Grabwatch();
  ~Grabwatch() override;
  // The selection of the window in front; always S_OK, with an empty text when there is none.
  HRESULT GetFrontmostWindowSelection(BSTR* theSelection) override;
};

using GrabwatchClassFactory = ServerClassFactory<Grabwatch>;

// Writes the class, AppID and type library keys (LocalServer32 = programPath) and the copy tables
// with their default rows.
HRESULT RegisterGrabwatch(const std::string& programPath);
// Removes what RegisterGrabwatch wrote.
HRESULT UnregisterGrabwatch(const std::string& programPath);

}  // namespace grabwatch
