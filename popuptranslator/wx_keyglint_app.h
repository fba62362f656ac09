// Keyglint's application: a resident copy per user that starts hidden with "Startup", waits for
// its hot key and tray icon, and serves "ZRKeyglint.Application" to automation clients.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframework/app_com_module.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_resident_desktop.h"

namespace keyglint {

class KeyglintApp : public AppBase {
 public:
  KeyglintApp();
  ~KeyglintApp() override;

 protected:
  bool AppInitInstance() override;
  int AppExitInstance() override;
  // A second start: the window comes up pinned where it stands.
  void ActivateRunningInstance(const std::vector<std::string>& arguments) override;

 private:
  // The hot key, the tray, the window stack and the text injector on the display.
  void SetUpDesktop();

  AppComModule module_;
  ResidentDesktop desktop_;
};

}  // namespace keyglint
