// The error loggers.
#include "client/error_loggers.h"
#include "platform/com/com_error.h"

#include "client/alerts.h"
#include "client/engine_error_texts.h"

namespace {

constexpr int kErrorAlert = 304;

}  // namespace

SimpleErrorLoggingAlerter::~SimpleErrorLoggingAlerter() {
  // The base's way of showing, also for derived loggers (they are gone by now).
  if (gathering_) Flush([](const std::string& text) { ShowAlert(kErrorAlert, text, ""); });
}

HRESULT SimpleErrorLoggingAlerter::LogError(LONG severity, LONG code, VARIANT arg1, VARIANT arg2, VARIANT arg3,
                                            VARIANT arg4, BSTR summary) {
  // Counted before ShouldLog and outside the try block, so neither a filter nor a failure in
  // formatting or showing hides an error from ErrorsLogged.
  if (severity >= kLogError) ++errors_;
  try {
    if (!ShouldLog(severity, code)) return S_OK;
    std::string text = FormatMessage(severity, code, &arg1, &arg2, &arg3, &arg4, summary);
    if (!gathering_) {
      ShowMessage(text);
      return S_OK;
    }
    // Out-of-range severities are clamped to the four queues: -2 goes to queue 0 and 7 to queue 3.
    // Flush does not read queue 0.
    std::string& queue = queues_[severity < 0 ? 0 : severity > 3 ? 3 : severity];
    if (!queue.empty()) queue += "\r\n";
    queue += text;
    return S_OK;
  } catch (...) {
    // Exceptions must not cross the COM call, so they are turned into a result code.
    return zr::CaughtComResult();
  }
}

void SimpleErrorLoggingAlerter::ShowMessage(const std::string& text) { ShowAlert(kErrorAlert, text, ""); }

template <class Show>
void SimpleErrorLoggingAlerter::Flush(Show show) {
  // One call shows one group. With errors and warnings both waiting, the first call shows the
  // errors and a second one the warnings.
  for (int severity = 3; severity >= 1; --severity) {
    if (queues_[severity].empty()) continue;
    std::string text;
    // The queue is emptied before `show` runs, so a text logged meanwhile starts a fresh queue and
    // is not lost.
    text.swap(queues_[severity]);
    show(text);
    return;
  }
}

void SimpleErrorLoggingAlerter::FlushMessages() {
  Flush([this](const std::string& text) { ShowMessage(text); });
}

bool SimpleErrorLoggingAlerter::ShouldLog(LONG severity, LONG) { return severity > 1; }

std::string SimpleErrorLoggingAlerter::FormatMessage(LONG severity, LONG code, const VARIANT* arg1, const VARIANT* arg2,
                                                     const VARIANT* arg3, const VARIANT* arg4, BSTR summary) {
  return FormatEngineError(severity, code, arg1, arg2, arg3, arg4, summary);
}

bool ErrorLogLines::AddWarning(const std::string& text, bool showWarnings) {
  // The line is kept even when the window is not to be shown, so it is there once warnings are
  // turned on.
  lines_.push_back(text);
  return showWarnings;
}

bool ErrorLoggingAlerter::Preference(const char* name, bool fallback) {
  bool value = fallback;
  prefs_.GetBoolValue(name, value);
  return value;
}

void ErrorLoggingAlerter::ShowMessage(const std::string& text) {
  // The answer is not used, as this class has no window; WindowErrorLoggingAlerter overrides the
  // method to show one.
  lines_.AddWarning(text, Preference("ShowWarningsToo", true));
}

bool ErrorLoggingAlerter::ShouldLog(LONG severity, LONG) {
  if (severity <= kLogInformation) return Preference("ShowInformationMessagesToo", false);
  if (severity == kLogWarning) return Preference("ShowWarningsToo", true);
  return true;
}
