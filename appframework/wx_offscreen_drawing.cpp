// Drawing off the screen.
#include "appframework/wx_offscreen_drawing.h"

#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "appframework/pair_pictures.h"

void DrawTransparentBitmap(wxDC& target, const wxBitmap& bitmap, int x, int y, const wxColour& transparent) {
  try {
    if (!bitmap.IsOk() || !target.IsOk()) return;
    // A masked copy: the caller's bitmap keeps its pixels and can be drawn again.
    wxImage image = bitmap.ConvertToImage();
    if (image.HasAlpha()) image.ClearAlpha();
    image.SetMaskColour(transparent.Red(), transparent.Green(), transparent.Blue());
    target.DrawBitmap(wxBitmap(image), x, y, true);
  } catch (...) {
    // As drawing goes, a failure leaves what was drawn so far.
  }
}

wxBitmap LoadPairPicture(const std::string& name) {
  const std::string* xpm = FindPairPicture(zr::ui::ResourceTable::Program(), name);
  if (!xpm) return wxBitmap();
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = xpm->find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(xpm->substr(start, end - start));
  std::vector<const char*> data;
  for (const std::string& line : lines) data.push_back(line.c_str());
  return wxBitmap(data.data());
}

wxBitmap PairPictureOn(const std::string& name, const wxColour& background) {
  wxBitmap picture = LoadPairPicture(name);
  if (!picture.IsOk()) return wxBitmap();
  wxBitmap face(picture.GetWidth(), picture.GetHeight());
  wxMemoryDC dc(face);
  dc.SetBackground(wxBrush(background));
  dc.Clear();
  DrawTransparentBitmap(dc, picture, 0, 0, *wxWHITE);
  dc.SelectObject(wxNullBitmap);
  return face;
}
