// The pad's status bar: the message pane, the engine status pane, which widens to its text, and
// the pane of the language-pair chooser button.
#pragma once

#include <wx/statusbr.h>

#include "appframework/wx_engine_chooser_button.h"

namespace glanceword {

class EngineChooserStatusBar : public wxStatusBar {
 public:
  static constexpr int kChooserButtonId = 813;
  static constexpr int kButtonWidth = 28;
  static constexpr int kButtonHeight = 16;

  // A bar of `panes` panes (the last holds the button), the first stretching.
  EngineChooserStatusBar(wxWindow* parent, int panes);

  // Shows or hides the chooser button; the first showing creates it.
  void ShowChooserButton(bool show, bool force);
  EngineChooserButton_SupportEngineOptions* ChooserButton() const { return button_; }
  // Sets the chooser's owner (not owned; may be null).
  void SetChooserOwner(EngineChooserOwner* owner);
  // The text of a pane, which widens when the text is wider than it.
  void SetPaneText(int pane, const wxString& text);
  // The stored width of the button's pane (-1 until set).
  void SetButtonPaneWidth(int width);

 private:
  void PlaceButton();
  void ApplyWidths();

  EngineChooserButton_SupportEngineOptions* button_ = nullptr;
  EngineChooserOwner* owner_ = nullptr;
  int buttonPane_;
  int buttonPaneWidth_ = -1;
  std::vector<int> widths_;
  bool buttonShown_ = false;
};

}  // namespace glanceword
