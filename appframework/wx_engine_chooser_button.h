// The language-pair chooser button, shared by the engine option page, the batch translator and
// the translation pad's status bar: the current pair's picture (else its label) drawn on a button
// face; a click opens the menu of offered pairs followed by the engine's options.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

#include "appframework/engine_chooser.h"

// Commands of the chooser's menu: one per offered pair from the first (at most 101 pairs), and
// the engine's options.
constexpr int kFirstPairCommand = 1234;
constexpr int kLastPairCommand = 1334;
constexpr int kChooserOptionsCommand = 101;

class EngineChooserButton_SupportEngineOptions : public wxControl, public EngineChooser {
 public:
  // A button of the control `id` and the template's `size` (the width is kept at least).
  EngineChooserButton_SupportEngineOptions(wxWindow* parent, int id, wxSize size);

  void SetChooserOwner(EngineChooserOwner* owner);
  // The menu of offered pairs (the current one checked, greyed ones disabled), then the options.
  void ShowEngineMenu();

 protected:
  // The pair's picture (the button as tall as it), else its label.
  void Redraw() override;

 private:
  static constexpr int kFace = 3;  // the face's frame around the picture

  void Paint();
  // The menu's options item: the editor on the current pair's engine, kept by the owner when the
  // user changed the options.
  void EditOptions();

  EngineChooserOwner* owner_ = nullptr;
  int width_;
  wxBitmap picture_;
};
