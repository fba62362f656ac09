// XPM texts made into bitmaps.
#include "platform/ui/wx_xpm.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/xpmdecod.h>

#include <vector>

namespace zr::ui {

wxBitmap BitmapFromXpmText(const std::string& xpm) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = xpm.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(xpm.substr(start, end - start));
  if (start < xpm.size()) lines.push_back(xpm.substr(start));
  std::vector<const char*> data;
  for (const std::string& line : lines) data.push_back(line.c_str());
  if (data.empty()) return wxBitmap();
  // Decoded apart from the bitmap, whose constructor stops at a failed check on a malformed text;
  // the decoder's complaints are not shown to the user.
  wxLogNull quiet;
  const wxImage image = wxXPMDecoder().ReadData(data.data());
  return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

}  // namespace zr::ui
