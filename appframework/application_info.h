// The program's one application-information object (its names and how it reports errors nobody
// else handled), the exceptions the message loop reports, and the fixed table that turns each
// of them into an alert.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

// The failures of starting a companion tool; `name` is its short name (may be empty).
struct AppletCreationError {
  std::string name;
};
struct AppletCreationError_CannotBeFound : AppletCreationError {};
struct AppletCreationError_CannotBeStarted : AppletCreationError {};

// A character the text field refuses.
struct InvalidCharacterEnteredException {
  char16_t character;
};

class ApplicationInfo {
 public:
  virtual ~ApplicationInfo() = default;
  // The program's display name: the "%s" of alert captions and the source of its window tag.
  virtual std::string GetApplicationName() = 0;
  // The name of the program's key under the maker's: the application name less a leading
  // "Zorvander " (exact case).
  virtual std::string GetProductName();
  // A failure of the standard library other than exhausted memory: ReportUnexpectedError.
  virtual void ReportLibraryException(const std::exception& e);
  // Alert 300, two empty texts.
  virtual void ReportOutOfMemory();
  // Alert 301, two empty texts.
  virtual void ReportUnexpectedError();
  // Alert 304 with the number's text; 81 shows nothing; a number without a text is reported as
  // unexpected.
  virtual void ReportErrorNumber(uint16_t number);
  // A failed COM call: ReportUnexpectedError.
  virtual void ReportHRESULT(int32_t hr);

 protected:
  // Shows `report` unless another guarded report's alert is open (a report raised inside that
  // alert's modal loop is dropped).
  void Guarded(const std::function<void()>& report);

 private:
  bool reporting_ = false;
};

// The process's application-information object: not owned; set before the first window (the
// settings applet, loaded by another program, sets its own). Null until then.
void SetApplicationInfo(ApplicationInfo* info);

// "The required codepage, %s, is not installed." in the interface language with `name` put in.
std::string CodePageNotInstalledText(const std::string& name);
ApplicationInfo* CurrentApplicationInfo();

// The text of a numbered error in the current interface language, or nothing.
const char* ErrorNumberText(uint16_t number);

// Reports the exception `error` by the fixed table: silent errors show nothing; exhausted memory,
// numbers (16-bit: error numbers; 32-bit: HRESULTs), engine, preferences, locator and companion
// failures, missing code pages and refused characters each their alert; any other standard
// exception and anything else as unexpected. The application-information object must be set.
void ReportLoopException(std::exception_ptr error);

// Runs `work` and reports whatever it throws; true when something was thrown (the message or
// idle pass was abandoned, and the loop goes on).
bool RunReportingErrors(const std::function<void()>& work);
