// The switches of a program's command line ("-RegServer", "/Embedding").
#pragma once

#include <string>
#include <vector>

namespace zr::ui {

// The program's arguments as it was started, without the program itself (from
// /proc/self/cmdline); empty when they cannot be read.
std::vector<std::string> GetCommandLineArguments();

// The text without the white space at its end (blank, tab, line feed, vertical tab, form feed,
// carriage return). The scan stops at the first byte from 0x80 up, so the last byte of a
// multibyte character is never taken for white space.
std::string TrimTrailingBlanks(std::string text);

// The switches among arguments, in order: every whole argument that starts with '-' or '/' and
// holds no further '/', without that first character and trailing white space
// (TrimTrailingBlanks), when something remains. A path such as "/tmp/UnregServer.txt" is
// therefore never a switch.
std::vector<std::string> SwitchesOfArguments(const std::vector<std::string>& arguments);

// Whether one of the switches equals name without regard to case.
bool HasSwitch(const std::vector<std::string>& switches, const std::string& name);

}  // namespace zr::ui
