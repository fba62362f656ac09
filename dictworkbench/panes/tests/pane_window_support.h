// What the panes' window tests share: dumps compared with checked-in files, screenshots on
// request, a few passes of the event loop, steps run from inside a drag's own loop, and the
// header strip's items as JSON.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "platform/kernel/code_pages.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/tests/wx_timed_steps.h"
#include "platform/ui/wx_header_ctrl.h"
#include "platform/ui/tests/wx_settle.h"

namespace pane_testing {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Compares a dump with its checked-in expectation in `folder`; a differing one is written beside
// the test.
inline void ExpectMatchesFile(const std::string& actual, const std::string& folder, const std::string& name) {
  const std::string expected = ReadText(folder + "/" + name);
  if (actual != expected) std::ofstream(name, std::ios::binary) << actual;
  EXPECT_TRUE(actual == expected) << name << " differs; see the one written in the test's folder";
}

// With ZR_SCREENSHOT_DIR set, the window's picture goes there.
inline void MaybeScreenshot(wxWindow* window, const std::string& name) {
  if (const char* dir = std::getenv("ZR_SCREENSHOT_DIR"))
    zr::ui::SaveWindowScreenshot(window, std::string(dir) + "/" + name);
}

using ::RunSteps;

inline std::string Quoted(const std::u16string& text) {
  return "\"" + zr::ui::JsonEscape(zr::Utf16ToUtf8(text)) + "\"";
}

// The header's items, one JSON object a line, each ended by ",\n" but the last.
inline std::string HeaderItemsJson(const zr::ui::HeaderCtrl* header) {
  std::string json;
  for (int position = 0; position < header->GetItemCount(); ++position) {
    json += "    {\"column\": " + std::to_string(header->GetItemColumn(position)) +
            ", \"width\": " + std::to_string(header->GetItemWidth(position)) +
            ", \"title\": " + Quoted(header->GetItemTitle(position)) + "}" +
            (position + 1 < header->GetItemCount() ? ",\n" : "\n");
  }
  return json;
}

}  // namespace pane_testing
