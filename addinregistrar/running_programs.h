// Whether an office program or the browser runs: a top-level window whose title names it and a
// process with its executable's name, read from /proc.
#pragma once

#include <functional>
#include <string>

#include "addinregistrar/registrar_messages.h"
#include "platform/ui/window_stack.h"

namespace zr::addinregistrar {

// What identifies a running program, and the message shown when it runs.
struct ProgramCheck {
  const char* titleText;   // a top-level window's title contains it (letter case counts)
  const char* executable;  // the file name of its executable ("WINWORD.EXE")
  int message;
};

extern const ProgramCheck kInternetExplorerCheck;

// Called with each process id and a path naming its program; answers false to stop.
using ProcessVisitor = std::function<bool(long pid, const std::string& path)>;

// Visits the processes listed under procRoot: for each, the target of its "exe" link (empty when
// it cannot be read, as for another user's process) and, when its file name differs, its argv[0]
// (a program run under a compatibility layer shows its Windows path there). False when the
// list cannot be read.
bool EnumRunningPrograms(const ProcessVisitor& visit, const std::string& procRoot = "/proc");

struct ProgramSearch {
  bool found = false;
  bool readable = false;  // the process list could be read
};

// Whether a process runs whose program's file name (the part after the last '\' or '/') equals
// `executable` without regard to case.
ProgramSearch IsProgramRunning(const std::string& executable, const std::string& procRoot = "/proc");

class RunningProgramCheck {
 public:
  // `windows` lists the desktop's top-level windows; null when there is no display, which makes
  // every check fail as a failed window enumeration.
  RunningProgramCheck(ui::WindowStack* windows, RegistrarMessages& messages) : windows_(windows), messages_(messages) {}

  // True, after telling the user (the window-search failure always, the program's message while
  // messages are on), when the program runs: a window's title contains its title text and a
  // process of its executable runs, or the processes cannot be listed.
  bool IsApplicationRunning(const ProgramCheck& check);

  std::string procRoot = "/proc";

 private:
  ui::WindowStack* windows_;
  RegistrarMessages& messages_;
};

}  // namespace zr::addinregistrar
