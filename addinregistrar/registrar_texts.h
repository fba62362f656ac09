// The registrar's string table: its window, dialogs and messages speak Japanese only.
#pragma once

#include <string>

namespace zr::addinregistrar {

constexpr int kTitleText = 57346;         // the frame's title and every box's title
constexpr int kClearPromptTitle = 129;    // the clearing start's question box
constexpr int kClearPrompt = 130;         // its text
constexpr int kSingleInstanceName = 131;  // names the one-at-a-time lock
constexpr int kWindowSearchFailed = 20001;
constexpr int kRegisterFailed = 20008;
constexpr int kNoWritePermission = 20036;
constexpr int kInternetExplorerRunning = 20101;

// The text of string `id` in UTF-8; empty when the table has no such string.
std::string RegistrarText(int id);

}  // namespace zr::addinregistrar
