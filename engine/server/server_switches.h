// The engine program's command line: which of its three modes a command line asks for.
#pragma once

#include <string>
#include <string_view>

enum class ServerMode { kRun, kRegister, kUnregister };

// Scans the command line for the switch characters '-' and '/'. At each one the WHOLE rest of the
// line after it is compared, without regard to letter case, first with "UnregServer", then with
// "RegServer"; the first match decides. No match anywhere is a server run. So "verbatrix
// /regserver" registers, while "verbatrix -RegServer extra" and a path such as
// "/opt/my-tools/verbatrix" alone do not.
ServerMode ServerModeFromCommandLine(std::string_view commandLine);

// The command line a Windows program would see: here the program's arguments, the program path
// included, joined with single spaces (no quoting is added, so an argument with a blank in it
// reads as two words).
std::string CommandLineFromArguments(int argc, const char* const* argv);
