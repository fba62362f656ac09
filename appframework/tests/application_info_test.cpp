// Tests of the application information and the message loop's table of error reports.
#include "appframework/application_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "appframework/tests/framework_test_support.h"
#include "client/alerts.h"
#include "client/code_types.h"
#include "client/engine_refs.h"

namespace {

// Throws errors of many kinds through RunReportingErrors and compares the alerts that come out.
// ReportOf makes one throw into one Report, with RecordedAlerts taking the alerts in place of a
// window and keeping their numbers and texts. A table pairs thrown values with their alerts;
// further tests cover the interface language, a run without an error, reports made while another
// is open, and the product name used by an application.
struct Report {
  int alert;  // 0 when nothing is shown
  std::string text;
};

// Throws inside RunReportingErrors and answers the alert it showed.
Report ReportOf(const std::function<void()>& thrower) {
  // A new recorder for each throw, in place before the thrower runs, so the list holds the alerts
  // of this throw alone.
  RecordedAlerts alerts;
  // True says that something was thrown and dealt with, also for errors that show no alert.
  EXPECT_TRUE(RunReportingErrors(thrower));
  if (alerts.sink.shown.empty()) return {0, ""};
  EXPECT_EQ(alerts.sink.shown.size(), 1u);
  return {alerts.sink.shown[0].alert, alerts.sink.shown[0].text};
}

TEST(ErrorReportTest, EachKindGetsItsAlert) {
  // The common end of the texts about a missing component; the rows put only their own beginning
  // before it.
  const std::string reinstall =
      ": a required component is missing or damaged. Please re-install the translation software.";
  // The thrown type picks the alert, so the rows spell it out. A plain "throw 204" would throw an
  // int and land with the HRESULTs at alert 301, where uint16_t{204} is looked up as an error
  // number and gets its text in alert 304. Among the numbers, 81 shows nothing, and 999, which has
  // no text, falls to 301.
  struct Case {
    const char* what;
    // Holds the throw back until ReportOf calls it inside RunReportingErrors.
    std::function<void()> thrower;
    int alert;
    // Compared for alert 304 only. Rows with 300 or 301 leave it empty, which says nothing about
    // the text of those alerts.
    std::string text;
  } cases[] = {
      {"silent", [] { throw SilentErrorException(); }, 0, ""},
      {"out of memory", [] { throw std::bad_alloc(); }, 300, ""},
      {"numbered error", [] { throw uint16_t{204}; }, 304,
       "The entry duplicates an existing. Change the entry and try again."},
      {"numbered error 81", [] { throw uint16_t{81}; }, 0, ""},
      {"unknown number", [] { throw uint16_t{999}; }, 301, ""},
      {"HRESULT", [] { throw int32_t{-2147467259}; }, 301, ""},
      {"engine", [] { throw TranslationEngineCreationError(); }, 304,
       "An error occurred finding or starting the translation engine" + reinstall},
      {"engine not started", [] { throw TranslationEngineCreationError_CannotBeStarted(); }, 304,
       "An error occurred finding or starting the translation engine" + reinstall},
      {"options not found", [] { throw TranslationPreferencesCreationError_CannotBeFound(); }, 304,
       "An error occurred finding the translation options in the translation engine" + reinstall},
      // Also a TranslationPreferencesCreationError, but reported by its own text.
      {"options not supported", [] { throw TranslationPreferencesCreationError_NotSupported(); }, 304,
       "This translation engine does not support translation options."},
      {"options not started", [] { throw TranslationPreferencesCreationError_CannotBeStarted(); }, 304,
       "An error occurred opening the translation options in the translation engine" + reinstall},
      {"options", [] { throw TranslationPreferencesCreationError(); }, 304,
       "An error occurred creating the translation options in the translation engine" + reinstall},
      {"locator", [] { throw TranslationEngineLocatorCreationError{-1}; }, 304,
       "An error occurred creating or opening the translation engine locator" + reinstall},
      {"applet not found", [] { throw AppletCreationError_CannotBeFound{{""}}; }, 304,
       "An error occurred finding an applet" + reinstall},
      {"named applet not found", [] { throw AppletCreationError_CannotBeFound{{"Nearmark"}}; }, 304,
       "An error occurred finding Zorvander Nearmark" + reinstall},
      {"applet not started", [] { throw AppletCreationError_CannotBeStarted{{""}}; }, 304,
       "An error occurred starting an applet" + reinstall},
      {"named applet not started", [] { throw AppletCreationError_CannotBeStarted{{"Lexiscope"}}; }, 304,
       "An error occurred starting Zorvander Lexiscope" + reinstall},
      {"applet", [] { throw AppletCreationError{""}; }, 304,
       "An error occurred creating or opening an applet" + reinstall},
      // A name that is no tool is shown as it is; a "%s" in it is not a format.
      {"named applet", [] { throw AppletCreationError{"Odd %s"}; }, 304,
       "An error occurred creating or opening Odd %s" + reinstall},
      {"code page", [] { throw CodePageNotInstalledException(932); }, 304,
       "The required codepage, 932  Japan (Shift-JIS), is not installed."},
      {"refused character", [] { throw InvalidCharacterEnteredException{u'\x1b'}; }, 304,
       "Invalid character: '0x1b' cannot be entered here."},
      {"library exception", [] { throw std::logic_error("bug"); }, 301, ""},
      {"anything else", [] { throw 2.5; }, 301, ""},
  };
  for (const Case& c : cases) {
    Report report = ReportOf(c.thrower);
    EXPECT_EQ(report.alert, c.alert) << c.what;
    // Alert 304 is the one whose text is made up for the error at hand, so its number alone would
    // not tell the rows apart.
    if (c.alert == 304) {
      EXPECT_EQ(report.text, c.text) << c.what;
    }
  }
}

TEST(ErrorReportTest, TextsFollowTheInterfaceLanguage) {
  ScopedUILanguage japanese(kUILanguageJapanese);
  // U+007F cannot be shown as a character, so the message gives its code, 0x7f.
  EXPECT_EQ(ReportOf([] { throw InvalidCharacterEnteredException{u'\x7f'}; }).text,
            "不正な文字（0x7f）が含まれています。入力できません。");
  EXPECT_EQ(ReportOf([] { throw uint16_t{311}; }).text, "英語単語には不正なコードが含まれています。");
  // Opened while the Japanese scope is still alive. Locals end in reverse order, so this one goes
  // first; keep such scopes nested.
  ScopedUILanguage spanish(kUILanguageSpanish);
  EXPECT_EQ(
      ReportOf([] { throw AppletCreationError_CannotBeStarted{{"Lexiscope"}}; }).text,
      "Ocurrió un error al iniciar Zorvander Lexiscope: un componente requerido falta o está dañado. Reinstale el "
      "software de traducción.");
}

TEST(ErrorReportTest, NothingThrownReportsNothing) {
  // Needed although no alert is expected: the empty list at the end is the proof that none was
  // shown.
  RecordedAlerts alerts;
  int ran = 0;
  // False means that nothing was thrown. The callable has still run, exactly once.
  EXPECT_FALSE(RunReportingErrors([&] { ++ran; }));
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(alerts.sink.shown.empty());
}

TEST(ErrorReportTest, AReportInsideAnOpenReportIsDropped) {
  RecordedAlerts alerts;
  // While the out-of-memory alert is open, its modal loop dispatches a message that fails too.
  int nested = 0;
  // Called by the sink while an alert counts as open, which is how the test gets reports to arrive
  // inside another report.
  alerts.sink.whileOpen = [&](const zr::ui::AlertContent&) {
    // Lets only the first call report again. Without this guard, a nested report that was shown
    // after all would call back here and recurse without end.
    if (nested++ == 0) {
      alerts.info.ReportOutOfMemory();
      alerts.info.ReportErrorNumber(204);
      alerts.info.ReportUnexpectedError();
    }
  };
  alerts.info.ReportOutOfMemory();
  // Four reports were made, one outer and three nested, and only the outer one is recorded.
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].alert, 300);
  // Once it has closed, reports are shown again.
  alerts.info.ReportUnexpectedError();
  // Two, not five: the nested reports were dropped for good and not kept back until the first
  // alert closed.
  EXPECT_EQ(alerts.sink.shown.size(), 2u);
}

// What is dropped is "Zorvander " with its space, at the start and in exactly this case.
// "Zorvander Glanceword" loses ten characters, "zorvander Glanceword" none, and "Zorvander" alone
// has no space after it and stays whole, so the product name does not become empty.
TEST(ApplicationInfoTest, ProductNameDropsTheMakersName) {
  EXPECT_EQ(TestApplicationInfo("Millrun").GetProductName(), "Millrun");
  EXPECT_EQ(TestApplicationInfo("Zorvander Glanceword").GetProductName(), "Glanceword");
  EXPECT_EQ(TestApplicationInfo("zorvander Glanceword").GetProductName(), "zorvander Glanceword");
  EXPECT_EQ(TestApplicationInfo("Zorvander").GetProductName(), "Zorvander");
}

}  // namespace
