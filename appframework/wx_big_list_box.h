// The big list box as a window: the window-free list on the window layer, drawing and measuring
// its item texts (Unicode) in its font, wrapping at the window's width unless the items are
// single-line; it paints each picture off the screen and shows it in one step.
#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/window.h>

#include "appframework/big_list_box.h"

class CompatibleCDC;
class wxDC;

class BigListBox_Led : public wxWindow, public MFCBigListBox {
 public:
  // The window always has a vertical scroll bar (with wxALWAYS_SHOW_SB in `style`, shown disabled
  // when every item fits; else hidden then).
  BigListBox_Led(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                 MFCBigListBoxOwner* owner = nullptr, long style = wxBORDER_SUNKEN | wxALWAYS_SHOW_SB);

  // The font of all items: the GUI font unless set; setting it lays the rows out anew.
  const wxFont& ListFont() const { return font_; }
  void SetListFont(const wxFont& font);
  // The picture the window shows, drawn off the screen as a paint draws it.
  wxBitmap PaintedPicture();
  // The laid-out rows, one a line: "* " before the selected item, "> " before a caret that is
  // not selected (what the window dump records).
  wxString GetLabel() const override;

  int MeasureItemText(const std::u16string& text, int width, bool wrap) override;

 protected:
  // Paints the laid-out row `row` (counted from the top item) holding `text` in `rect`: the text
  // inset by 2 pixels (moved up by the offset in a tall item, cut at the row's edges), the caret
  // frame over a caret that is not selected, the whole row inverted for the selected item.
  virtual void DrawItem(CompatibleCDC& dc, const std::u16string& text, const wxRect& rect, int row);
  // The dotted focus frame over the caret's row.
  virtual void DrawCaretFrame(CompatibleCDC& dc, const wxRect& rect, int row);
  // Draws the text in the rectangle: wrapped lines from its top, or one line cut with an ellipsis.
  virtual void DrawItemText(wxDC& dc, const std::u16string& text, const wxRect& rect, bool wrap);

  bool WindowExists() const override { return true; }
  int ClientWidth() const override { return GetClientSize().x; }
  int ClientHeight() const override { return GetClientSize().y; }
  void RedrawRect(const RECT& rect, bool now) override;
  void InvalidateAll(bool erase) override { Refresh(erase); }
  void RepaintNow() override;
  void SetScrollBar(int range, int page, int position) override;
  void TakeFocus() override { SetFocus(); }

 private:
  void PaintOn(wxDC& target);
  void OnKeyDown(wxKeyEvent& event);
  void OnScrollEvent(wxScrollWinEvent& event);

  wxFont font_;
};

// A big list box serving texts it holds.
class TextBigListBox : public BigListBox_Led {
 public:
  using BigListBox_Led::BigListBox_Led;
  void SetTexts(std::vector<std::u16string> texts);
  std::u16string GetItemText(int index) override;

 private:
  std::vector<std::u16string> texts_;
};

// The text broken into lines no wider than `width` in the context's font: at blanks where it can,
// else between characters (a line keeps at least one); line breaks in the text end lines.
std::vector<wxString> WrapTextLines(const wxDC& dc, const wxString& text, int width);
