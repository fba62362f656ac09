// The LocalServer32 command of a class: parsing it into an argument vector and starting it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zr::rpc {

// Splits a LocalServer32 value into the program and its arguments. Words are separated by
// blanks or tabs; a double-quoted part belongs to its word with the quotes removed, so a program
// path with blanks is written in quotes. No other character has a meaning (no shell is involved).
// False for an empty value, an unterminated quote, or a program that is not an absolute path.
bool ParseServerCommandLine(const std::string& text, std::vector<std::string>* argv);

// Starts argv (argv[0] is the program) with the process's environment, without a shell: the
// child's pid, or -1 when it could not be started.
pid_t StartServerProcess(const std::vector<std::string>& argv);

}  // namespace zr::rpc
