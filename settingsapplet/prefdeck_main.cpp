// prefdeck: opens the common settings applet. It is the Control Panel stand-in preset to the
// applet library prefdeck.cpl beside it, so other programs (and the desktop menu) open the
// applet by starting it.
#include <string>

#include "platform/kernel/paths.h"
#include "platform/tools/zcontrol.h"

int main() {
  const std::string self = zr::ModulePath();
  return zr::tools::RunControlPanel({"prefdeck.cpl"}, self.substr(0, self.rfind('/') + 1));
}
