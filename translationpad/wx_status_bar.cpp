// The pad's status bar.
#include "translationpad/wx_status_bar.h"

#include <wx/dcclient.h>

namespace glanceword {

namespace {

// Lays out the status bar's panes and keeps the chooser button inside the last one. The wanted
// widths live in widths_, and a change reaches the toolkit only through ApplyWidths; PlaceButton
// then fits the button to the resulting field, as it also does after each resize.
constexpr int kPaneMargin = 8;
// Room beside the chooser button in its pane.
constexpr int kButtonPaneMargin = 4;

}  // namespace

EngineChooserStatusBar::EngineChooserStatusBar(wxWindow* parent, int panes)
    : wxStatusBar(parent, wxID_ANY, wxSTB_DEFAULT_STYLE), buttonPane_(panes - 1), widths_(panes, 60) {
  // A negative width stretches in wxWidgets. Three panes start as -1, 60 and 0, so the button's
  // pane is closed until the button is shown.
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
  // An unset width (-1) starts at 20; PlaceButton then widens it to at least 28 + 4 = 32.
  widths_[buttonPane_] = buttonPaneWidth_ < 0 ? 20 : buttonPaneWidth_;
  ApplyWidths();
  button_->Show();
  // The qualified name picks the chooser's Update, not the window's method of the same name.
  if (force || changed) button_->EngineChooser::Update();
  PlaceButton();
}

void EngineChooserStatusBar::SetChooserOwner(EngineChooserOwner* owner) {
  // Remembered even without a button, so that one created later gets it.
  owner_ = owner;
  if (!button_) return;
  button_->SetChooserOwner(owner);
  PlaceButton();
}

void EngineChooserStatusBar::SetPaneText(int pane, const wxString& text) {
  SetStatusText(text, pane);
  if (pane == 0 || pane == buttonPane_) return;
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const int needed = dc.GetTextExtent(text).x + kPaneMargin;
  // Panes only grow: a text 100 wide needs 108 and widens a pane of 60, and a shorter text later
  // leaves it at 108.
  if (needed > widths_[pane]) {
    widths_[pane] = needed;
    ApplyWidths();
    PlaceButton();
  }
}

void EngineChooserStatusBar::PlaceButton() {
  if (!button_ || !buttonShown_) return;
  // The button keeps the size its pair's picture needs (the picture and the face around it); its
  // pane and the bar grow to hold it whole.
  const wxSize size(std::max(kButtonWidth, button_->GetMinSize().x), std::max(kButtonHeight, button_->GetMinSize().y));
  if (widths_[buttonPane_] > 0 && widths_[buttonPane_] < size.x + kButtonPaneMargin) {
    widths_[buttonPane_] = size.x + kButtonPaneMargin;
    ApplyWidths();
  }
  wxRect pane;
  if (!GetFieldRect(buttonPane_, pane)) return;
  if (pane.height < size.y) {
    SetMinHeight(size.y + 2);
    // Posted, so the parent lays out the taller bar later; the resize that follows places the
    // button again.
    if (GetParent()) GetParent()->SendSizeEvent(wxSEND_EVENT_POST);
    if (!GetFieldRect(buttonPane_, pane)) return;
  }
  // Centred vertically: a button 16 high in a pane of 20 sits 2 down, and one taller than its pane
  // starts at the top.
  button_->SetSize(pane.x, pane.y + std::max(0, (pane.height - size.y) / 2), size.x, size.y);
  button_->Refresh();
}

}  // namespace glanceword
