// Starting helper programs (xdg-open, ImageMagick) with an argument list, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace zr::ui {

// Starts arguments[0], found on PATH, with the rest as its arguments and the process's
// environment; answers its process id, or -1 when it cannot be started.
int StartProgram(const std::vector<std::string>& arguments);
// Starts the program as StartProgram does and reaps it whenever it ends, so that a program left
// running (another window of the caller's, a document viewer) leaves no zombie behind a
// long-lived caller; false when it cannot be started.
bool StartProgramDetached(const std::vector<std::string>& arguments);
// Starts the program and waits for it: its exit status, or -1 when it could not be started or
// did not exit normally.
int RunProgram(const std::vector<std::string>& arguments);
// Opens a file or address with the desktop's program for it (xdg-open), without waiting; false
// when xdg-open cannot be started.
bool OpenWithDesktop(const std::string& fileOrAddress);

}  // namespace zr::ui
