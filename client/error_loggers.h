// Error loggers a front end hands the engine: they choose which reports to show, turn each into a
// text in the user's language and show it, at once or gathered until the logger goes. The error
// window itself waits for the window layer; ErrorLogLines keeps what it will show.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "client/pref_files.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// Severities of the engine's reports.
constexpr LONG kLogInformation = 1;  // 0 and 1
constexpr LONG kLogWarning = 2;
constexpr LONG kLogError = 3;

// Shows warnings and errors (not information) as alert 304 through the alert hook. With
// gathering on, texts wait in one queue per severity and, when the logger goes, only the most
// severe non-empty queue (errors, else warnings, else severity 1) is shown, its texts separated
// by CR LF.
class SimpleErrorLoggingAlerter : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  explicit SimpleErrorLoggingAlerter(bool gathering) : gathering_(gathering) {}
  HRESULT LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT arg3, VARIANT arg4,
                   BSTR summary) override;

  virtual void ShowMessage(const std::string& text);
  // Shows the most severe gathered group and empties it.
  void FlushMessages();
  virtual bool ShouldLog(LONG severity, LONG code);
  virtual std::string FormatMessage(LONG severity, LONG code, const VARIANT* arg1, const VARIANT* arg2,
                                    const VARIANT* arg3, const VARIANT* arg4, BSTR summary);
  // The reports of severity 3 (errors) logged so far, shown or not: a caller that got any must
  // not take the translation for complete.
  int ErrorsLogged() const { return errors_.load(); }

 protected:
  ~SimpleErrorLoggingAlerter() override;

 private:
  // Shows the first non-empty queue of severity 3, 2, 1 with `show` and empties it.
  template <class Show>
  void Flush(Show show);

  bool gathering_;
  std::array<std::string, 4> queues_;
  std::atomic<int> errors_{0};
};

// The lines of the program's error window: every added line is kept until the user closes the
// window; the window shows while "ShowWarningsToo" is set.
class ErrorLogLines {
 public:
  // Adds the line; answers whether the window is to be shown.
  bool AddWarning(const std::string& text, bool showWarnings);
  std::vector<std::string> GetMessages() const { return lines_; }
  // The user closed the window: the lines go.
  void Close() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

// Shows each report it logs as a line of the program's error window, at once. Information is
// logged when the program preference "ShowInformationMessagesToo" is set (default no), warnings
// when "ShowWarningsToo" is (default yes), errors always; the preferences are read on every call.
class ErrorLoggingAlerter : public SimpleErrorLoggingAlerter {
 public:
  // Neither is owned; both must outlive the logger.
  ErrorLoggingAlerter(RegistryInterface& programPrefs, ErrorLogLines& lines)
      : SimpleErrorLoggingAlerter(false), prefs_(programPrefs), lines_(lines) {}
  void ShowMessage(const std::string& text) override;
  bool ShouldLog(LONG severity, LONG code) override;

 private:
  bool Preference(const char* name, bool fallback);
  RegistryInterface& prefs_;
  ErrorLogLines& lines_;
};
