// The registrar window's opening position.
#include "addinregistrar/window_position.h"

namespace zr::addinregistrar {

// Limits a saved position so the window opens within reach: in an area ending at 1280,1000 a saved
// 1100,900 becomes 980,700, each limit being 300 less.
std::optional<ScreenPoint> StartPosition(int savedX, int savedY, const WorkArea& area) {
  if (savedX == kUnsavedPosition || savedY == kUnsavedPosition) return std::nullopt;
  auto fit = [](int value, int low, int high) {
    if (value < low) return 0;
    return value > high ? high : value;
  };
  return ScreenPoint{fit(savedX, area.left, area.right - 300), fit(savedY, area.top, area.bottom - 300)};
}

}  // namespace zr::addinregistrar
