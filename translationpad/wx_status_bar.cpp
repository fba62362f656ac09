// The pad's status bar.
#include "translationpad/wx_status_bar.h"

#include <wx/dcclient.h>

namespace {

constexpr int kPaneMargin = 8;

}  // namespace

EngineChooserStatusBar::EngineChooserStatusBar(wxWindow* parent, int panes)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE), buttonPane_(panes - 1), widths_(panes, 60) {
  widths_[0] = -1;
  widths_[buttonPane_] = 0;
  SetFieldsCount(panes);
  ApplyWidths();
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    PlaceButton();
  });
}

void EngineChooserStatusBar::ApplyWidths() { SetStatusWidths(static_cast<int>(widths_.size()), widths_.data()); }

void EngineChooserStatusBar::SetButtonPaneWidth(int width) {
  buttonPaneWidth_ = width;
  if (buttonShown_) {
    widths_[buttonPane_] = width;
    ApplyWidths();
    PlaceButton();
  }
}

void EngineChooserStatusBar::ShowChooserButton(bool show, bool force) {
  if (!show) {
    widths_[buttonPane_] = buttonShown_ ? std::max(0, buttonPaneWidth_) : 0;
    if (button_) button_->Hide();
    buttonShown_ = false;
    ApplyWidths();
    return;
  }
  const bool changed = !buttonShown_;
  if (!button_) {
    button_ = new EngineChooserButton_SupportEngineOptions(this, kChooserButtonId, wxSize(kButtonWidth, kButtonHeight));
    if (owner_) button_->SetChooserOwner(owner_);
  }
  buttonShown_ = true;
  widths_[buttonPane_] = buttonPaneWidth_ < 0 ? 20 : buttonPaneWidth_;
  ApplyWidths();
  button_->Show();
  PlaceButton();
  if (force || changed) button_->EngineChooser::Update();
}

void EngineChooserStatusBar::SetChooserOwner(EngineChooserOwner* owner) {
  owner_ = owner;
  if (button_) button_->SetChooserOwner(owner);
}

void EngineChooserStatusBar::SetPaneText(int pane, const wxString& text) {
  SetStatusText(text, pane);
  if (pane == 0 || pane == buttonPane_) return;
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int needed = dc.GetTextExtent(text).x + kPaneMargin;
  if (needed > widths_[pane]) {
    widths_[pane] = needed;
    ApplyWidths();
    PlaceButton();
  }
}

void EngineChooserStatusBar::PlaceButton() {
  if (!button_ || !buttonShown_) return;
  wxRect pane;
  if (!GetFieldRect(buttonPane_, pane)) return;
  button_->SetSize(pane.x, pane.y + std::max(0, (pane.height - kButtonHeight) / 2), kButtonWidth, kButtonHeight);
  button_->Refresh();
}
