// Where the registrar's window opens: the left and top saved when it last closed, kept inside the
// work area.
#pragma once

#include <optional>

namespace zr::addinregistrar {

// The saved coordinate that means "never saved".
constexpr int kUnsavedPosition = 30000;

struct ScreenPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

struct WorkArea {
  int left = 0;
  int top = 0;
  int right = 800;
  int bottom = 600;
};

// nullopt (centre the window) when either coordinate was never saved; otherwise the saved point,
// a coordinate left of or above the work area made 0 and one beyond its right or bottom edge
// less 300 made that limit.
std::optional<ScreenPoint> StartPosition(int savedX, int savedY, const WorkArea& area);

}  // namespace zr::addinregistrar
