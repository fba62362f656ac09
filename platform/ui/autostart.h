// Starting a program when the user logs in: a desktop entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart/<program>.desktop, with $HOME/.config for an unset or relative
// XDG_CONFIG_HOME), which the desktop reads at log-in.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zr::ui {

class Autostart {
 public:
  // The program's name names the file; it is used only when it is a plain file name of letters,
  // digits, '.', '-' and '_' not beginning with '.', else every operation fails.
  explicit Autostart(std::string program);

  // Whether the program starts at log-in (its entry exists).
  bool IsEnabled() const;
  // Writes the entry starting the program at the absolute path with the arguments; false, with
  // nothing written, for an empty or relative path, or when the file cannot be written.
  bool Enable(const std::string& programPath, const std::vector<std::string>& arguments) const;
  // Removes the entry; true when none is left.
  bool Disable() const;
  // The entry's file; empty for a name that is not usable.
  std::filesystem::path EntryPath() const;

 private:
  std::string program_;
};

// The entry's text: a Desktop Entry of type Application named after the program, whose Exec
// line starts the path with the arguments.
std::string AutostartEntryText(const std::string& program, const std::string& programPath,
                               const std::vector<std::string>& arguments);

// One argument of an Exec line: quoted when it holds a reserved character, with '"', '`', '$'
// and '\' escaped inside the quotes and '%' doubled, then with the escapes of a desktop entry's
// string values ("\\" for '\', "\n", "\t", "\r").
std::string QuoteExecArgument(const std::string& argument);

}  // namespace zr::ui
