// The program's error window: a small frame listing one line per engine report that an
// ErrorLoggingAlerter logs, shown while the program preference "ShowWarningsToo" is set.
#pragma once

#include <string>
#include <vector>

#include <wx/frame.h>

#include "client/error_loggers.h"

class wxTextCtrl;

class ErrorLoggingWindow : public wxFrame {
 public:
  // At (20, 20), with room for a few lines of 560 pixels that wrap when longer, owned by `owner`,
  // titled "<application> Errors" in the interface language; not shown until a line comes.
  ErrorLoggingWindow(wxWindow* owner, const std::string& applicationName, RegistryInterface& programPrefs);

  // Adds a line; shows the window when "ShowWarningsToo" (default yes) is set, else hides it.
  void AddWarning(const std::string& text);
  // Every line shown since the window was last closed, in order.
  std::vector<std::string> GetMessages() const { return lines_.GetMessages(); }
  ErrorLogLines& Lines() { return lines_; }

 private:
  RegistryInterface& prefs_;
  ErrorLogLines lines_;
  wxTextCtrl* linesView_;
};

// An ErrorLoggingAlerter whose lines go to the error window.
class WindowErrorLoggingAlerter : public ErrorLoggingAlerter {
 public:
  WindowErrorLoggingAlerter(RegistryInterface& programPrefs, ErrorLoggingWindow& window)
      : ErrorLoggingAlerter(programPrefs, window.Lines()), window_(window) {}
  void ShowMessage(const std::string& text) override { window_.AddWarning(text); }

 private:
  ErrorLoggingWindow& window_;
};
