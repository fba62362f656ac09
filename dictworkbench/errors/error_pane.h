// The error pane at the foot of the main window: one error of the entry being saved, until the
// entry editor hides it or the next error replaces it.
#pragma once

#include <string>

#include "dictworkbench/errors/logged_error.h"

namespace workbench {

class ErrorPane {
 public:
  virtual ~ErrorPane() = default;

  // Keeps the record and shows its display text (nothing when it is not active).
  void ShowError(const LoggedError& error);
  void HideError();
  bool IsShowingError() const { return shown_.active; }
  // 0 while no error shows; else the height of the text wrapped to `width` (at most 10000)
  // plus 10.
  int GetNeededHeight(int width);

 protected:
  virtual void SetPaneText(const std::u16string& text) = 0;
  // The height of the pane's text wrapped to `width` pixels, in its font.
  virtual int MeasureTextHeight(int width) = 0;

 private:
  LoggedError shown_;
};

}  // namespace workbench
