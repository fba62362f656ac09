// The pad's application: one copy per user that starts shown, or hidden at log-in ("/Startup")
// while its hot key or tray icon can reach it, stays resident while the hot key or the
// clipboard observer is on, and serves "ZRGlanceword.Application" to automation clients.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appframework/app_com_module.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_resident_desktop.h"

namespace glanceword {

class GlancewordApp : public AppBase {
 public:
  GlancewordApp();
  ~GlancewordApp() override;

 protected:
  bool AppInitInstance() override;
  int AppExitInstance() override;
  // A second start: the running window is centred on the work area and comes to the front.
  void ActivateRunningInstance(const std::vector<std::string>& arguments) override;

 private:
  // The hot key, the clipboard, the tray, the window stack and the caret on the display.
  void SetUpDesktop();

  AppComModule module_;
  ResidentDesktop desktop_;
};

}  // namespace glanceword
