// Drawing off the screen: a bitmap drawn with one colour transparent, and the language-pair
// pictures as bitmaps.
#pragma once

#include <string>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>

// Draws the bitmap with its top-left corner at (x, y); its pixels of the transparent colour leave
// the target as it was. The bitmap itself is not changed. A bitmap that cannot be used draws
// nothing, and nothing is thrown.
void DrawTransparentBitmap(wxDC& target, const wxBitmap& bitmap, int x, int y, const wxColour& transparent);

// The pair picture of the program's resource table, found whatever the case of the name; an
// invalid bitmap when there is none.
wxBitmap LoadPairPicture(const std::string& name);
// The pair picture drawn over the background colour, its white transparent.
wxBitmap PairPictureOn(const std::string& name, const wxColour& background);
