// zcom: calls a method or property of an automation object from the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zr {

// Runs one zcom command line (without the program name) in the calling thread's apartment,
// writing results to out and "zcom: error: …" messages (and usage) to err. Returns the exit
// status: 0 success, 1 a failed activation or call, or an error the object reported, 2 a
// malformed command line.
//
//   call PROGID METHOD [ARG …]   calls the method; prints its result
//   get PROGID PROPERTY          prints the property
//   put PROGID PROPERTY VALUE    sets the property
//
// The object is created from its ProgID in process or as a local server (the context value 7)
// and reached through IDispatch. A name its IDispatch does not know is looked for in the other
// interfaces of the object that the program has type information for (the system's interfaces
// of idl/): the first that has the name and that the object answers serves the call. An argument that is a whole
// decimal number within 32 bits is passed as a long, one with a decimal point or exponent as a double, anything else as
// a string. A result is printed as text, an array one element per line, an object as "(object)". A failure prints its
// HRESULT in hex and the description the object gave, when it gave one.
//
// An object with a settable "errorInterface" property gets zcom's error log there before the
// command, and a method whose parameter after the given arguments is an interface named
// "errorInterface" gets it as that argument (Translate1 TEXT): each report it logs (LogError(severity, code, arg1…arg4,
// summary)) is printed to err as "zcom: error|warning|note CODE: SUMMARY", and a report of severity 3 (an error) makes
// the exit status 1 even when the call succeeded (a translation that failed or was cut short).
// The usage printed after a malformed command line, and by "zcom --help".
inline constexpr char kComToolUsage[] =
    "usage: zcom call PROGID METHOD [ARG ...]\n"
    "       zcom get PROGID PROPERTY\n"
    "       zcom put PROGID PROPERTY VALUE\n";

int RunComTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zr
