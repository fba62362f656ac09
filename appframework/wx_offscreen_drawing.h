// Drawing off the screen: a memory surface a window paints in one step, a bitmap drawn with one
// colour transparent, and the language-pair pictures as bitmaps.
#pragma once

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/dcmemory.h>

// A memory surface like the target (its depth and scale) of the given size: a bitmap selected
// into a memory drawing context, selected out again when the surface goes. A window draws there
// and copies the result in one step, so it never shows half a picture. Throws std::runtime_error
// when the bitmap cannot be made.
class CompatibleCDC : public wxMemoryDC {
 public:
  CompatibleCDC(wxDC& target, const wxSize& size);
  ~CompatibleCDC() override;
  CompatibleCDC(const CompatibleCDC&) = delete;
  CompatibleCDC& operator=(const CompatibleCDC&) = delete;

  // Turns every pixel of the areas into its complement, as an inverted selection is shown.
  void InvertAreas(const std::vector<wxRect>& areas);
  // Copies the whole surface to the target with its top-left corner at (x, y).
  void CopyTo(wxDC& target, int x, int y);
  // The picture drawn so far (a copy that stays valid after the surface goes).
  wxBitmap Picture();

 private:
  wxBitmap bitmap_;
};

// Draws the bitmap with its top-left corner at (x, y); its pixels of the transparent colour leave
// the target as it was. The bitmap itself is not changed. A bitmap that cannot be used draws
// nothing, and nothing is thrown.
void DrawTransparentBitmap(wxDC& target, const wxBitmap& bitmap, int x, int y, const wxColour& transparent);

// The picture of an XPM text whose lines end in '\n'.
wxBitmap BitmapOfXpm(const std::string& xpm);
// The pair picture of the program's resource table, found whatever the case of the name; an
// invalid bitmap when there is none.
wxBitmap LoadPairPicture(const std::string& name);
// The pair picture drawn over the background colour, its white transparent.
wxBitmap PairPictureOn(const std::string& name, const wxColour& background);
