// zcontrol: the Control Panel stand-in. "zcontrol FILE.cpl" opens the applet's first item as a
// double click in Control Panel does; "zcontrol --list FILE.cpl" prints the names of its items.
#include <string>
#include <vector>

#include "platform/kernel/paths.h"
#include "platform/tools/program_usage.h"
#include "platform/tools/zcontrol.h"

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(zr::tools::kControlPanelUsage);
  const std::string self = zr::ModulePath();
  return zr::tools::RunControlPanel(std::vector<std::string>(argv + 1, argv + argc),
                                    self.substr(0, self.rfind('/') + 1));
}
