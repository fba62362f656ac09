// The command ids of the registrar's menu, toolbar and form.
#pragma once

#include <wx/defs.h>

namespace zr::addinregistrar {

// The toolkit takes window ids up to 32767: a command of the registrar's own numbered from 32771
// gets its number less 30000; exit, about and help are the toolkit's standard ids.
constexpr int CommandId(int number) { return number - 30000; }
constexpr int kCmdBrowserMenu = CommandId(32771);
constexpr int kCmdWord = CommandId(32825);
constexpr int kCmdExcel = CommandId(32826);
constexpr int kCmdOutlook = CommandId(32827);
constexpr int kCmdPowerPoint = CommandId(32830);
constexpr int kCmdAddinVersions = CommandId(32807);
constexpr int kCmdExit = wxID_EXIT;
constexpr int kCmdAbout = wxID_ABOUT;
constexpr int kCmdHelp = wxID_HELP;

constexpr int kBrowserLabel = 1018;
constexpr int kBrowserButton = 1000;
constexpr int kWordBox = 1010;
constexpr int kExcelBox = 1011;
constexpr int kOutlookBox = 1012;
constexpr int kPowerPointBox = 1013;

// Per office program in the order of OfficeProgram: its menu command and its check box.
constexpr int kProgramCommands[] = {kCmdWord, kCmdExcel, kCmdOutlook, kCmdPowerPoint};
constexpr int kProgramBoxes[] = {kWordBox, kExcelBox, kOutlookBox, kPowerPointBox};

}  // namespace zr::addinregistrar
