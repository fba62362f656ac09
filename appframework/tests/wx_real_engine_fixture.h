// The fixture of window tests over the engine program itself: a private registry with the engine
// registered and a private runtime folder (VerbatrixServerTest), a display, and the test's thread
// made a single-threaded apartment served by the toolkit's loop, as a program's window thread is.
// Each test starts in the English interface and leaves it so.
#pragma once

#include <optional>

#include "appframework/tests/wx_test_support.h"
#include "client/ui_language.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "platform/ui/wx_apartment_loop.h"

// Kept in an unnamed namespace, as the engine's fixture it builds on.
namespace {

class RealEngineWindowTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "needs a display (scripts/test runs these under Xvfb)";
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The engine's fixture joined the multithreaded apartment; a window's thread is in one of its own.
    CoUninitialize();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    loop_.emplace();
  }
  // A test's own TearDown closes its windows first, then calls this one.
  void TearDown() override {
    if (!HaveDisplay()) return;
    UILanguageState::Instance().Change(0);
    loop_.reset();
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    VerbatrixServerTest::TearDown();
  }

  std::optional<zr::ui::WxApartmentLoop> loop_;
};

}  // namespace
