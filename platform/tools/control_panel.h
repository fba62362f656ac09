// The contract between a Control Panel host and an applet library (".cpl"): the messages of the
// applet's entry point CPlApplet, the record it fills for each item, and the export through which
// the host reads the library's string table (the stand-in for loading a module's strings).
#pragma once

#include "platform/kernel/types.h"

constexpr UINT CPL_INIT = 1;
constexpr UINT CPL_GETCOUNT = 2;
constexpr UINT CPL_INQUIRE = 3;
constexpr UINT CPL_SELECT = 4;
constexpr UINT CPL_DBLCLK = 5;
constexpr UINT CPL_STOP = 6;
constexpr UINT CPL_EXIT = 7;
constexpr UINT CPL_NEWINQUIRE = 8;

// What CPL_INQUIRE fills for an item: its icon and two string-table numbers, and a value handed
// back with CPL_DBLCLK and CPL_STOP.
struct CPLINFO {
  int idIcon;
  int idName;
  int idInfo;
  LONG_PTR lData;
};

extern "C" {
// CPlApplet(host window, message, parameter 1, parameter 2).
using APPLET_PROC = LONG (*)(HWND, UINT, LPARAM, LPARAM);
// ZrModuleLoadString(number, buffer, size): copies string `number` of the library's table (UTF-8,
// cut to size - 1 bytes on a character boundary, zero-terminated); answers its length, 0 when the
// table has no such string.
using ZR_LOAD_STRING_PROC = int (*)(UINT, char*, int);
}
