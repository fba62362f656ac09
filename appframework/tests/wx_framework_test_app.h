// The application object of the framework's window test programs: the framework's own, without
// its start-up.
#pragma once

#include "appframework/tests/framework_test_support.h"
#include "appframework/wx_app_base.h"

class FrameworkTestApp : public AppBase {
 public:
  FrameworkTestApp() : AppBase(info_) {}

 protected:
  bool AppInitInstance() override { return true; }

 private:
  TestApplicationInfo info_;
};
