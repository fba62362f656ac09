// JSON dumps and screenshots of windows.
#include "platform/ui/window_dump.h"

#include <wx/window.h>
#include <wx/choice.h>
#include <wx/textentry.h>

#include <cstdio>
#include <sstream>

#include "platform/ui/run_program.h"

namespace zr::ui {
namespace {

// A text control's text, a choice list's chosen item, else the window's label.
wxString TextOf(wxWindow* window) {
  // Tried before the label, since what the user typed is the entry's value.
  if (auto* entry = dynamic_cast<wxTextEntryBase*>(window)) return entry->GetValue();
  if (auto* choice = dynamic_cast<wxChoice*>(window)) return choice->GetStringSelection();
  return window->GetLabel();
}

// Walks depth first, each parent before its children, into one flat list. `first` is shared by all
// levels of the recursion so that commas fall only between entries.
void DumpChildren(wxWindow* top, wxWindow* parent, std::ostringstream& out, bool& first) {
  for (wxWindow* child : parent->GetChildren()) {
    // A dialog or frame owned by the window is left out together with everything inside it.
    if (child->IsTopLevel()) continue;
    wxRect rect = child->GetScreenRect();
    // Both positions are in screen coordinates, so their difference is relative to the client area
    // of `top` at any depth: a child at 130,250 with the origin at 100,200 is written as 30,50.
    wxPoint origin = top->ClientToScreen(wxPoint(0, 0));
    out << (first ? "\n" : ",\n") << "    {\"id\": " << child->GetId() << ", \"class\": \""
        << JsonEscape(wxString(child->GetClassInfo()->GetClassName()).utf8_string())
        << "\", \"x\": " << rect.x - origin.x << ", \"y\": " << rect.y - origin.y << ", \"w\": " << rect.width
        << ", \"h\": " << rect.height << ", \"shown\": " << (child->IsShownOnScreen() ? "true" : "false")
        << ", \"text\": \"" << JsonEscape(TextOf(child).utf8_string()) << "\"}";
    first = false;
    DumpChildren(top, child, out, first);
  }
}

}  // namespace

std::string JsonEscape(const std::string& text) {
  std::string out;
  // Unsigned, so that UTF-8 bytes from 0x80 up do not count as negative, fail the control
  // character test and pass through unchanged.
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

std::string DumpWindowJson(wxWindow* window) {
  std::ostringstream out;
  wxSize client = window->GetClientSize();
  out << "{\n  \"title\": \"" << JsonEscape(window->GetLabel().utf8_string())
      << "\",\n  \"client\": {\"w\": " << client.x << ", \"h\": " << client.y << "},\n  \"controls\": [";
  bool first = true;
  DumpChildren(window, window, out, first);
  out << "\n  ]\n}\n";
  return out.str();
}

bool SaveWindowScreenshot(wxWindow* window, const std::string& path) {
  // The display's own pixels, read by ImageMagick's import: a screen device context of GTK 3
  // can hand back what an earlier window left there.
  window->Update();
  // Screen coordinates, because the picture is cut out of the root window.
  wxRect rect(window->ClientToScreen(wxPoint(0, 0)), window->GetClientSize());
  if (rect.IsEmpty()) return false;
  char crop[64];
  // Width, height, then the offset: 640x480+100+50 for a client area of that size at 100,50.
  std::snprintf(crop, sizeof crop, "%dx%d+%d+%d", rect.width, rect.height, rect.x, rect.y);
  // The +repage drops the offset that the crop would otherwise leave recorded in the picture. Any
  // result but 0 counts as failure.
  return RunProgram({"import", "-window", "root", "-crop", crop, "+repage", path}) == 0;
}

}  // namespace zr::ui
