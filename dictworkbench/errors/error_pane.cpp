// The error pane's shown record and its height.
#include "dictworkbench/errors/error_pane.h"

#include <algorithm>

namespace workbench {

void ErrorPane::ShowError(const LoggedError& error) {
  shown_ = error;
  SetPaneText(shown_.active ? shown_.displayText : std::u16string());
}

void ErrorPane::HideError() {
  shown_.active = false;
  SetPaneText({});
}

int ErrorPane::GetNeededHeight(int width) {
  if (!IsShowingError()) return 0;
  return std::min(MeasureTextHeight(width), 10000) + 10;
}

}  // namespace workbench
