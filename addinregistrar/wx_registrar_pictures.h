// The registrar's own pictures: its toolbar buttons and the on/off images of the browser entries.
#pragma once

#include <wx/bitmap.h>

class wxImageList;

namespace zr::addinregistrar {

// The 16-pixel toolbar picture of a command of the browser entries or of an office program.
wxBitmap ToolbarPicture(int command);
// Bitmap 131 as an image list of 16-pixel images: 0 an entry that is off, 1 one that is on.
wxImageList* CreateCheckImages();

}  // namespace zr::addinregistrar
