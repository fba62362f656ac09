// The registrar window's opening position from the saved one and the work area.
#include "addinregistrar/window_position.h"

#include <gtest/gtest.h>

namespace zr::addinregistrar {
namespace {

TEST(RegistrarWindowPosition, SavedPositionIsKeptInsideTheWorkArea) {
  const WorkArea area{0, 24, 1280, 1000};
  const struct {
    int x, y;
    std::optional<ScreenPoint> expected;
  } cases[] = {
      {30000, 100, std::nullopt},        {100, 30000, std::nullopt},     {100, 200, ScreenPoint{100, 200}},
      {-5, 200, ScreenPoint{0, 200}},    {100, 10, ScreenPoint{100, 0}}, {1100, 900, ScreenPoint{980, 700}},
      {980, 700, ScreenPoint{980, 700}},
  };
  for (const auto& c : cases) EXPECT_EQ(StartPosition(c.x, c.y, area), c.expected) << c.x << "," << c.y;
}

}  // namespace
}  // namespace zr::addinregistrar
