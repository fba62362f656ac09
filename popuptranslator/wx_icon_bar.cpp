// The pop-up window's icon bar.
#include "popuptranslator/wx_icon_bar.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "appframework/ui_texts.h"

namespace keyglint {

namespace {

// Draws the bar's pictures and arranges its three buttons. The pictures are painted in memory, and
// the pin gets both of its states up front, so a change of state needs only a repaint.
// LayOutButtons shows or hides the buttons by the positions LayOutIconBar answers, then sizes the
// bar to the resulting width. Tooltips are picked in the constructors and again in RefreshTexts,
// which must be called after a change of interface language.
constexpr UIText kPushpinTip{"Keep Visible", "常に表示", "Mantener visible"};
constexpr UIText kMenuTip{"Menu", "メニュー", "Menú"};
constexpr UIText kEngineTip{"Choose Translation Engine", "翻訳エンジンを選択します", "Elegir máquina de traducción"};

// A 16 by 15 picture drawn on the bar's colour.
template <class Draw>
wxBitmap Picture(Draw draw) {
  wxBitmap bitmap(16, 15);
  wxMemoryDC dc(bitmap);
  // A new bitmap's contents are undefined, so it is filled before drawing. The colour becomes part
  // of the pixels: a later theme change does not reach a picture already made.
  dc.SetBackground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  dc.Clear();
  draw(dc);
  // Frees the bitmap from the DC; it must not be used elsewhere while still selected.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

}  // namespace

wxBitmap PushpinPicture(bool pinned) {
  return Picture([pinned](wxDC& dc) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(200, 40, 40)));
    if (pinned) {
      // Seen from above, pushed in: the head, the collar and the needle down into the page.
      dc.DrawRectangle(5, 1, 6, 6);
      dc.DrawLine(3, 7, 13, 7);
      dc.DrawLine(8, 8, 8, 14);
    } else {
      // Lying on its side: the needle to the left, the head to the right.
      dc.DrawLine(1, 7, 7, 7);
      dc.DrawLine(7, 3, 7, 12);
      dc.DrawRectangle(8, 5, 6, 5);
    }
  });
}

wxBitmap MenuButtonPicture() {
  return Picture([](wxDC& dc) {
    dc.SetPen(*wxBLACK_PEN);
    // The lines end at row 9, which leaves rows 11 to 14 for the arrow; its tip is on the last row
    // of a picture 15 high.
    for (int y : {3, 6, 9}) dc.DrawLine(2, y, 14, y);
    dc.SetBrush(*wxBLACK_BRUSH);
    const wxPoint arrow[] = {{5, 11}, {11, 11}, {8, 14}};
    dc.DrawPolygon(3, arrow);
  });
}

PushPinIcon::PushPinIcon(wxWindow* parent)
    : ToolTipAwareBitmapButton(parent, kPushpinId, kPushpinTip.Pick(), PushpinPicture(false), PushpinPicture(true)) {}

// Changes only the look: no command is sent and no preference is written.
void PushPinIcon::SetPinned(bool pinned) {
  if (pinned == pinned_) return;
  pinned_ = pinned;
  Refresh();
}

const wxBitmap& PushPinIcon::PictureToDraw() const {
  // Without a usable disabled picture, a disabled pin still shows whether it is pinned.
  if (!IsEnabled() && Disabled().IsOk()) return Disabled();
  return pinned_ ? Selected() : Normal();
}

MenuIcon::MenuIcon(wxWindow* parent)
    : ToolTipAwareBitmapButton(parent, kMenuButtonId, kMenuTip.Pick(), MenuButtonPicture()) {}

MyEngineChooserButton::MyEngineChooserButton(wxWindow* parent)
    : EngineChooserButton_SupportEngineOptions(parent, kEngineButtonId,
                                               wxSize(kEngineButtonSize.width, kEngineButtonSize.height)) {
  SetToolTip(wxString::FromUTF8(kEngineTip.Pick()));
}

// The buttons are children of the bar, which destroys them, so the raw pointers are never deleted
// here.
IconBar::IconBar(wxWindow* parent)
    : wxWindow(parent, kIconBarId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE),
      pushpin_(new PushPinIcon(this)),
      engine_(new MyEngineChooserButton(this)),
      menu_(new MenuIcon(this)) {}

IconBarLayout IconBar::LayOutButtons(const IconBarShown& shown, int height) {
  const wxSize pin = pushpin_->GetBitmapSize();
  const wxSize menu = menu_->GetBitmapSize();
  const IconBarLayout layout = LayOutIconBar(shown, {pin.x, pin.y}, {menu.x, menu.y});
  auto place = [](wxWindow* button, int x, wxSize size) {
    // A negative x marks a button that is left out; 0 is a real place, the bar's left edge.
    button->Show(x >= 0);
    if (x >= 0) button->SetSize(x, 0, size.x, size.y);
  };
  place(pushpin_, layout.pushpinX, pin);
  place(engine_, layout.engineX, wxSize(kEngineButtonSize.width, kEngineButtonSize.height));
  place(menu_, layout.menuX, menu);
  // A height of 0 or less becomes 1; the buttons keep their own heights whatever the bar's.
  SetSize(0, 0, layout.width, std::max(height, 1));
  return layout;
}

void IconBar::RefreshTexts() {
  pushpin_->SetToolTipText(kPushpinTip.Pick());
  menu_->SetToolTipText(kMenuTip.Pick());
  engine_->SetToolTip(wxString::FromUTF8(kEngineTip.Pick()));
}

}  // namespace keyglint
