// The program in front and the road of the translation into it.
#include "popuptranslator/foreground_target.h"

#include <algorithm>
#include <cctype>

namespace keyglint {

namespace {

// Picks the window that is to receive the translation and the way the text gets into it.
// ChooseForegroundTarget walks the stacking order downwards and answers the first window this test
// accepts; RouteFor then compares that window's title, instance and class with fixed names to
// settle on typing or a paste chord. Neither keeps anything between calls.
bool Acceptable(const zr::ui::TopLevelWindow& window, zr::ui::WindowId self) {
  if (window.id == 0 || window.id == self) return false;
  if (window.desktop || window.dock || window.above || window.hidden || !window.mapped) return false;
  return window.title != "Mode" && window.title != "Conv";
}

// The lambda takes unsigned char because tolower is undefined for negative values, which bytes
// above 127 would be where char is signed.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// RouteFor lowers the window's names but not the table's, so an entry with a capital would never
// match.
struct TerminalClass {
  const char* className;  // lower case
  const char* chord;
  bool primaryToo;
};

// xterm and rxvt paste the primary selection on Shift+Insert; the others paste the clipboard on
// Ctrl+Shift+V.
constexpr TerminalClass kTerminals[] = {
    {"xterm", "shift+Insert", true},
    {"urxvt", "shift+Insert", true},
    {"rxvt", "shift+Insert", true},
    {"gnome-terminal", "ctrl+shift+v", false},
    {"gnome-terminal-server", "ctrl+shift+v", false},
    {"konsole", "ctrl+shift+v", false},
    {"xfce4-terminal", "ctrl+shift+v", false},
    {"mate-terminal", "ctrl+shift+v", false},
    {"lxterminal", "ctrl+shift+v", false},
    {"qterminal", "ctrl+shift+v", false},
    {"terminator", "ctrl+shift+v", false},
    {"tilix", "ctrl+shift+v", false},
    {"alacritty", "ctrl+shift+v", false},
    {"kitty", "ctrl+shift+v", false},
    {"st-256color", "ctrl+shift+v", false},
    {"foot", "ctrl+shift+v", false},
    {"org.wezfurlong.wezterm", "ctrl+shift+v", false},
};

}  // namespace

std::optional<zr::ui::TopLevelWindow> ChooseForegroundTarget(const std::vector<zr::ui::TopLevelWindow>& topFirst,
                                                             zr::ui::WindowId active, zr::ui::WindowId self) {
  auto start = std::find_if(topFirst.begin(), topFirst.end(),
                            [active](const zr::ui::TopLevelWindow& window) { return window.id == active; });
  // An active window that is not in the list counts as none, and the search then begins at the
  // top.
  if (active == 0 || start == topFirst.end()) start = topFirst.begin();
  for (auto it = start; it != topFirst.end(); ++it)
    if (Acceptable(*it, self)) return *it;
  return std::nullopt;
}

CommitRoute RouteFor(const zr::ui::TopLevelWindow& target) {
  // Titles are tested before the terminal table, by prefix and with letter case.
  if (target.title.starts_with("Zorvander Glanceword") || target.title.starts_with("Zorvander Scriventa -"))
    return {CommitRoute::Kind::kPaste, "ctrl+v", false};
  const std::string instance = Lower(target.instanceName);
  const std::string className = Lower(target.className);
  // Whole names are compared, and either one is enough: class "XTerm" matches "xterm", but
  // "xterm-dev" would not.
  for (const TerminalClass& terminal : kTerminals)
    if (className == terminal.className || instance == terminal.className)
      return {CommitRoute::Kind::kPaste, terminal.chord, terminal.primaryToo};
  return {};
}

}  // namespace keyglint
