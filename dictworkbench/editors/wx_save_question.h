// The save question before a changed entry is left (dialog 802): Save, Cancel or Discard.
#pragma once

#include <string>

class wxDialog;
class wxWindow;

// Answers of the save question.
constexpr int kSaveAnswer = 1;
constexpr int kCancelAnswer = 2;
constexpr int kDiscardAnswer = 7;

// The dialog over `parent`, its text naming `reason` (UTF-8), its title the program's name; each
// button ends it with its own id. Null when the template is missing.
wxDialog* MakeSaveQuestion(wxWindow* parent, const std::string& reason);
// Shows it modally; Cancel when it cannot be shown or is closed otherwise.
int AskSaveQuestion(wxWindow* parent, const std::string& reason);
