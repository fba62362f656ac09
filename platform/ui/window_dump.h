// Records of windows for tests and documentation: a JSON dump of a window's controls and a
// screenshot of it.
#pragma once

#include <string>

class wxWindow;

namespace zr::ui {

// {"title":..., "client":{"w":..,"h":..}, "controls":[{"id":..,"class":..,"x":..,"y":..,"w":..,
// "h":..,"text":..}, ...]}: every descendant in creation order, rectangles in the window's client
// coordinates, texts in UTF-8.
std::string DumpWindowJson(wxWindow* window);

// Writes the window's client area as it is on the screen to a PNG file; false on failure.
bool SaveWindowScreenshot(wxWindow* window, const std::string& path);

// The text escaped for a JSON string (without the quotes).
std::string JsonEscape(const std::string& text);

}  // namespace zr::ui
