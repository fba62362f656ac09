// The language-pair menu's items painted on a drawing context.
#include "appframework/wx_pair_menu_item.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "appframework/wx_offscreen_drawing.h"

namespace {

// Paints one menu item from a plan worked out elsewhere: this code supplies sizes and system
// colours, and the planner decides the areas, the positions and which parts show. Measuring and
// drawing both hand over the picture's size and the check mark's width. System colours are asked
// for at each call and not kept, so a changed theme shows at the next paint.
wxColour ColourOf(MenuColour colour) {
  switch (colour) {
    case MenuColour::Menu: return wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    case MenuColour::MenuText: return wxSystemSettings::GetColour(wxSYS_COLOUR_MENUTEXT);
    case MenuColour::Highlight: return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    case MenuColour::HighlightText: return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    case MenuColour::GreyText: return wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    case MenuColour::White: break;
  }
  return *wxWHITE;
}

void Fill(wxDC& dc, const ItemRect& area, const wxColour& colour) {
  // Without this the rectangle would get an outline in whatever pen the context held.
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(colour));
  dc.DrawRectangle(area.x, area.y, area.width, area.height);
}

ItemSize SizeOf(const wxBitmap& picture) {
  return picture.IsOk() ? ItemSize{picture.GetWidth(), picture.GetHeight()} : ItemSize{};
}

}  // namespace

const wxBitmap& PairMenuCheckMark() {
  // Drawn at the first call and kept for the rest of the program.
  static const wxBitmap mark = [] {
    wxBitmap bitmap(13, 13);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(0, 0, 0), 2));
    dc.DrawLine(3, 6, 5, 9);
    dc.DrawLine(5, 9, 10, 3);
    dc.SelectObject(wxNullBitmap);
    return bitmap;
  }();
  return mark;
}

wxSize MeasurePairMenuItem(wxDC& dc, const wxBitmap& picture, const wxString& name) {
  // The context must already have the font the item will be drawn in, or the measured width will
  // not fit the name.
  const wxSize text = dc.GetTextExtent(name);
  const ItemSize size = MeasurePairMenuItem(SizeOf(picture), {text.x, text.y}, PairMenuCheckMark().GetWidth());
  return {size.width, size.height};
}

void DrawPairMenuItem(wxDC& dc, const wxRect& item, const wxBitmap& picture, const wxString& name,
                      PairMenuItemState state) {
  const wxBitmap& mark = PairMenuCheckMark();
  const PairMenuItemPaint plan =
      PlanPairMenuItem({item.x, item.y, item.width, item.height}, SizeOf(picture), mark.GetWidth(), state);
  Fill(dc, plan.backgroundArea, ColourOf(plan.background));
  if (plan.blankPictureArea) Fill(dc, plan.pictureArea, ColourOf(MenuColour::Menu));
  // A sub-bitmap needs a valid picture and a rectangle that is not empty.
  if (picture.IsOk() && plan.pictureSource.width > 0 && plan.pictureSource.height > 0) {
    const ItemRect& from = plan.pictureSource;
    dc.DrawBitmap(picture.GetSubBitmap(wxRect(from.x, from.y, from.width, from.height)), plan.pictureAt.x,
                  plan.pictureAt.y);
  }
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  if (plan.engraved) {
    // The white copy goes first, so that the item's own text lies over it.
    dc.SetTextForeground(ColourOf(MenuColour::White));
    dc.DrawText(name, plan.engravedAt.x, plan.engravedAt.y);
  }
  dc.SetTextForeground(ColourOf(plan.text));
  dc.DrawText(name, plan.textAt.x, plan.textAt.y);
  if (plan.checkMark) DrawTransparentBitmap(dc, mark, plan.checkMarkAt.x, plan.checkMarkAt.y, *wxWHITE);
}
