// prefdeck: opens the common settings applet. It is the Control Panel stand-in preset to the
// applet library prefdeck.cpl beside it, so other programs (and the desktop menu) open the
// applet by starting it.
#include <cstdio>
#include <string>

#include "platform/kernel/paths.h"
#include "platform/tools/program_usage.h"
#include "platform/tools/zcontrol.h"

namespace {

constexpr char kUsage[] =
    "usage: prefdeck\n"
    "Opens the Zorvander settings applet (prefdeck.cpl beside this program): the interface language,\n"
    "the fonts per language and the translation engine that every Zorvander program uses.\n"
    "Help: F1 in the sheet, or its Help button.\n";

}  // namespace

int main(int argc, char** argv) {
  if (zr::AskedForUsage(argc, argv)) return zr::PrintUsage(kUsage);
  if (!zr::DisplayNamed()) {
    std::fputs("prefdeck: error: no display to show the settings on (DISPLAY is not set)\n", stderr);
    return 1;
  }
  const std::string self = zr::ModulePath();
  return zr::tools::RunControlPanel({"prefdeck.cpl"}, self.substr(0, self.rfind('/') + 1));
}
