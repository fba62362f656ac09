// The language-pair menu's items painted on a drawing context: the pair's picture, its name and,
// for the current pair, a check mark, in the menu's colours for the item's state.
#pragma once

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "appframework/pair_menu_item.h"

// The menu's check mark: our own drawing, a dark tick on white (white is drawn transparent).
const wxBitmap& PairMenuCheckMark();

// The size of an item with this picture and name, the name in the context's font.
wxSize MeasurePairMenuItem(wxDC& dc, const wxBitmap& picture, const wxString& name);

// Paints the item in `item`, the name in the context's font.
void DrawPairMenuItem(wxDC& dc, const wxRect& item, const wxBitmap& picture, const wxString& name,
                      PairMenuItemState state);
