// Pictures kept as XPM texts (the resource table's form of our own drawings) made into bitmaps.
#pragma once

#include <string>

#include <wx/bitmap.h>

namespace zr::ui {

// The bitmap of an XPM text whose lines are joined by '\n'; not IsOk() for a malformed text.
wxBitmap BitmapFromXpmText(const std::string& xpm);

}  // namespace zr::ui
