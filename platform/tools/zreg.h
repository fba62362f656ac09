// zreg: the registry tool's commands (query, add, delete, export, import) for the command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zr {

// Runs one zreg command line (without the program name), writing results to out and
// "zreg: error: …" messages (and usage) to err. Returns the exit status: 0 success, 1 a failed
// registry call or file, 2 a malformed command line.
//
//   query KEY [VALUE | /v NAME | /ve]    prints the key's values and subkeys, or one value
//   add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/s SEP] [/f]
//                                        creates the key and, with a value, writes it
//   delete KEY [/v NAME | /ve | /va] [/f] deletes the key with its subtree, or values
//   export KEY FILE                      writes the subtree as a registration script ("-": out)
//   import FILE                          applies a registration script ("-": standard input)
//
// KEY begins with HKCR, HKCU, HKLM or a long root name (HKEY_CURRENT_USER …), then "\" and
// the path. TYPE is REG_SZ (the default), REG_EXPAND_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ or
// REG_NONE; DATA of a REG_DWORD is decimal or 0x hex, of REG_BINARY and REG_NONE hex digits,
// of REG_MULTI_SZ strings separated by SEP ("\0" unless /s gives another).
// The usage printed after a malformed command line, and by "zreg --help".
inline constexpr char kRegToolUsage[] =
    "usage: zreg query KEY [VALUE | /v NAME | /ve]\n"
    "       zreg add KEY [/v NAME | /ve] [/t TYPE] [/d DATA] [/s SEPARATOR] [/f]\n"
    "       zreg delete KEY [/v NAME | /ve | /va] [/f]\n"
    "       zreg export KEY FILE\n"
    "       zreg import FILE\n"
    "KEY starts with HKCR, HKCU, HKLM, HKEY_CLASSES_ROOT, HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE.\n";

int RunRegTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zr
