// Drawing off the screen.
#include "appframework/wx_offscreen_drawing.h"

#include <stdexcept>
#include <vector>

#include <wx/image.h>

#include "appframework/pair_pictures.h"

// Draws off the screen and hands the result over whole. A surface is a memory context with its own
// bitmap selected into it; drawing calls land in that bitmap, and CopyTo blits it to a window.
// Work on the bitmap itself first selects it out and then back in, so the surface can be drawn on
// afterwards. The free functions turn XPM text into bitmaps and draw one over a background with a
// colour left out.
CompatibleCDC::CompatibleCDC(wxDC& target, const wxSize& size) : wxMemoryDC(&target) {
  if (size.x <= 0 || size.y <= 0 || !bitmap_.Create(size.x, size.y, target))
    throw std::runtime_error("no memory surface of that size");
  SelectObject(bitmap_);
}

CompatibleCDC::~CompatibleCDC() { SelectObject(wxNullBitmap); }

void CompatibleCDC::InvertAreas(const std::vector<wxRect>& areas) {
  if (areas.empty()) return;
  // The bitmap is selected out while its pixels are read and replaced, since a context should not
  // hold it during that.
  SelectObject(wxNullBitmap);
  wxImage image = bitmap_.ConvertToImage();
  const wxRect all(image.GetSize());
  unsigned char* pixels = image.GetData();
  for (const wxRect& area : areas) {
    // Clipping keeps the index below inside the image. A pixel in two overlapping areas is
    // inverted twice and ends as it began.
    const wxRect part = area.Intersect(all);
    for (int y = part.y; y < part.y + part.height; ++y)
      for (int x = part.x; x < part.x + part.width; ++x)
        for (int channel = 0; channel < 3; ++channel) {
          // Rows follow one another at three bytes a pixel: with a width of 10, the green of pixel
          // (2, 1) is byte (10 + 2) * 3 + 1 = 37.
          unsigned char& value = pixels[(static_cast<size_t>(y) * all.width + x) * 3 + channel];
          value = static_cast<unsigned char>(255 - value);
        }
  }
  bitmap_ = wxBitmap(image, bitmap_.GetDepth());
  SelectObject(bitmap_);
}

void CompatibleCDC::CopyTo(wxDC& target, int x, int y) {
  target.Blit(x, y, bitmap_.GetWidth(), bitmap_.GetHeight(), this, 0, 0);
}

wxBitmap CompatibleCDC::Picture() {
  SelectObject(wxNullBitmap);
  wxBitmap copy = bitmap_.GetSubBitmap(wxRect(bitmap_.GetSize()));
  SelectObject(bitmap_);
  return copy;
}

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

wxBitmap BitmapOfXpm(const std::string& xpm) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = xpm.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(xpm.substr(start, end - start));
  // The pointers are taken only once all lines are stored, since a growing vector can move its
  // strings.
  std::vector<const char*> data;
  for (const std::string& line : lines) data.push_back(line.c_str());
  return wxBitmap(data.data());
}

wxBitmap LoadPairPicture(const std::string& name) {
  const std::string* xpm = FindPairPicture(zr::ui::ResourceTable::Program(), name);
  return xpm ? BitmapOfXpm(*xpm) : wxBitmap();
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
