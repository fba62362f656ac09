// The tray icon under a tray host of its own (trayer): it appears, and clicks on it reach the
// program as 513 and 516.
// The test framework before the X headers, whose macros clash with it.
#include "platform/ui/tests/desktop_test_support.h"
#include "platform/ui/wx_tray_icon.h"

#include <wx/app.h>

#include <optional>
#include <sstream>
#include <vector>

namespace {

using namespace zr::ui;
using desktop_test::Output;

// A 16 by 16 picture: blue with white stripes.
const std::string kXpm = [] {
  std::string xpm = "16 16 2 1\n. c #0040C0\n# c #FFFFFF";
  for (int row = 0; row < 16; ++row) xpm += row % 4 ? "\n................" : "\n################";
  return xpm;
}();

class WxTrayIconTest : public desktop_test::DesktopTest {};

// The centre of our icon as the tray host embeds it: in `xwininfo -root -tree`, a window of our
// program nested below the root's children, "WxH+x+y  +X+Y" with X and Y on the screen.
std::optional<wxPoint> IconCentre() {
  std::istringstream tree(Output({"xwininfo", "-root", "-tree"}));
  const std::string ours = "(\"" + wxTheApp->GetAppName().utf8_string() + "\"";
  for (std::string line; std::getline(tree, line);) {
    if (line.find(ours) == std::string::npos || line.find_first_not_of(' ') <= 5) continue;
    int width = 0, height = 0, x = 0, y = 0, screenX = 0, screenY = 0;
    const size_t geometry = line.rfind(")  ");
    if (geometry != std::string::npos &&
        sscanf(line.c_str() + geometry + 3, "%dx%d%d%d %d%d", &width, &height, &x, &y, &screenX, &screenY) == 6)
      return wxPoint(screenX + width / 2, screenY + height / 2);
  }
  return std::nullopt;
}

TEST_F(WxTrayIconTest, TheIconAppearsAndReportsLeftAndRightPresses) {
  WxTrayIcon tray(connection);
  ASSERT_TRUE(tray.IsAvailable());
  std::vector<unsigned> messages;
  ASSERT_TRUE(tray.Show(kXpm, "Glanceword", [&](unsigned message) { messages.push_back(message); }));
  EXPECT_TRUE(tray.IsShown());
  std::optional<wxPoint> centre;
  ASSERT_TRUE(PumpUntil([&] { return (centre = IconCentre()).has_value(); })) << "embedded in the tray";
  const std::string x = std::to_string(centre->x), y = std::to_string(centre->y);
  ASSERT_EQ(desktop_test::Run({"xdotool", "mousemove", x, y, "click", "1"}), 0);
  ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
  ASSERT_EQ(desktop_test::Run({"xdotool", "mousemove", x, y, "click", "3"}), 0);
  ASSERT_TRUE(PumpUntil([&] { return messages.size() >= 2; }));
  EXPECT_EQ(messages, (std::vector<unsigned>{kTrayLeftButtonDown, kTrayRightButtonDown}));
  tray.Remove();
  EXPECT_FALSE(tray.IsShown());
  EXPECT_TRUE(PumpUntil([&] { return !IconCentre(); })) << "gone from the tray";
  EXPECT_FALSE(tray.PopupMenu(nullptr));
}

TEST_F(WxTrayIconTest, AMalformedPictureShowsNothing) {
  WxTrayIcon tray(connection);
  EXPECT_FALSE(tray.Show("not a picture", "Glanceword", [](unsigned) {}));
  EXPECT_FALSE(tray.IsShown());
}

}  // namespace
