// Drawing the registrar's toolbar pictures and check images.
#include "addinregistrar/wx_registrar_pictures.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "addinregistrar/registrar_commands.h"

namespace zr::addinregistrar {
namespace {

// Draws the registrar's small pictures in memory at run time: a coloured tile with a white letter
// for a command, and an image list with an empty and a ticked box. Both functions paint through a
// memory device context and release the bitmap from it before passing it on.
constexpr int kSize = 16;

struct Picture {
  int command;
  const char* letter;
  wxColour colour;
};

}  // namespace

wxBitmap ToolbarPicture(int command) {
  const Picture pictures[] = {
      {kCmdBrowserMenu, "e", wxColour(0x1E, 0x5A, 0xB4)}, {kCmdWord, "W", wxColour(0x2B, 0x57, 0x9A)},
      {kCmdExcel, "X", wxColour(0x21, 0x73, 0x46)},       {kCmdOutlook, "O", wxColour(0x00, 0x72, 0xC6)},
      {kCmdPowerPoint, "P", wxColour(0xD2, 0x47, 0x26)},
  };
  // A command without a picture of its own gets the first one.
  const Picture* picture = &pictures[0];
  for (const Picture& p : pictures)
    if (p.command == command) picture = &p;
  wxBitmap bitmap(kSize, kSize);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(wxPen(picture->colour));
  dc.SetBrush(wxBrush(picture->colour));
  dc.DrawRoundedRectangle(1, 1, kSize - 2, kSize - 2, 3);
  wxFont font(wxFontInfo(8).Bold().Family(wxFONTFAMILY_SWISS));
  dc.SetFont(font);
  dc.SetTextForeground(*wxWHITE);
  wxSize extent = dc.GetTextExtent(picture->letter);
  // The letter is centred by its measured size: one 8 pixels wide starts at (16 - 8) / 2 = 4.
  dc.DrawText(picture->letter, (kSize - extent.x) / 2, (kSize - extent.y) / 2);
  // A bitmap must leave the device context before other code uses it.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxImageList* CreateCheckImages() {
  auto* images = new wxImageList(kSize, kSize, true);
  // The order fixes the indices: off is added first as image 0, on second as image 1.
  for (bool on : {false, true}) {
    wxBitmap bitmap(kSize, kSize);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(wxColour(0x40, 0x40, 0x40)));
    // The white inside is masked along with the background, so the row's colour shows through the
    // box.
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(2, 2, 12, 12);
    if (on) {
      dc.SetPen(wxPen(*wxBLACK, 2));
      // The two strokes of the tick meet at (7, 11).
      dc.DrawLine(4, 8, 7, 11);
      dc.DrawLine(7, 11, 12, 4);
    }
    dc.SelectObject(wxNullBitmap);
    // White is transparent.
    images->Add(bitmap, *wxWHITE);
  }
  return images;
}

}  // namespace zr::addinregistrar
