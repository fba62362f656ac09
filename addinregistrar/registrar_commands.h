// The command ids of the registrar's menu, toolbar and form.
#pragma once

namespace zr::addinregistrar {

constexpr int kCmdBrowserMenu = 32771;
constexpr int kCmdWord = 32825;
constexpr int kCmdExcel = 32826;
constexpr int kCmdOutlook = 32827;
constexpr int kCmdPowerPoint = 32830;
constexpr int kCmdAddinVersions = 32807;
constexpr int kCmdExit = 57665;
constexpr int kCmdAbout = 57664;
constexpr int kCmdHelp = 57670;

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
