// The alert that reports a failed file operation, by the framework's file-exception cause, in the
// interface language.
#pragma once

#include <string>

// The text of cause `cause` (0 none … 14 end of file; any other the "Unknown error" row) with the
// file name put in, in interface language `uiLanguage` (0 English, 1 Japanese, other Spanish).
// The name is inserted as it is, never read as a format; the text stops at 1023 bytes.
std::string FileErrorText(int cause, const std::string& fileName, int uiLanguage);
// Shows alert 304 with that text in the current interface language; `osError` is not shown.
void ShowFileErrorAlert(int cause, long osError, const std::string& fileName);
