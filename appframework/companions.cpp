// Starting the system's companions.
#include "appframework/companions.h"

#include <filesystem>

#include "platform/kernel/paths.h"
#include "platform/ui/run_program.h"

std::string SharedOptionsAppletPath() {
  const std::string program = zr::ModulePath();
  if (program.empty()) return std::string();
  return (std::filesystem::path(program).parent_path() / "prefdeck").string();
}

void OpenSharedOptionsApplet() {
  const std::string applet = SharedOptionsAppletPath();
  if (!applet.empty()) zr::ui::StartProgram({applet});
}
