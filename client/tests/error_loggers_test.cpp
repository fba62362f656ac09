// Tests of the error loggers: what each logs, gathering, and the error window's lines.
#include "client/error_loggers.h"

#include <gtest/gtest.h>

#include "client/alerts.h"
#include "platform/registry/temporary_registry.h"

namespace {

class ErrorLoggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every alert shown while a test runs comes here instead of to the user. The number and the
    // empty second text are checked for each one, and the first text is kept for the test to
    // compare.
    SetAlertHook([this](int alert, const std::string& first, const std::string& second) {
      EXPECT_EQ(alert, 304);
      EXPECT_EQ(second, "");
      alerts.push_back(first);
    });
  }
  // The hook captures this fixture, so it must be removed before the fixture is destroyed.
  void TearDown() override { SetAlertHook(nullptr); }

  // Logs code `code` with no arguments at the severity.
  static void Log(ITranslationError* logger, LONG severity, LONG code) {
    VARIANT none;
    VariantInit(&none);
    EXPECT_EQ(logger->LogError(severity, code, none, none, none, none, nullptr), S_OK);
  }

  std::vector<std::string> alerts;
};

TEST_F(ErrorLoggersTest, AGatheringLoggerShowsOnlyItsMostSevereGroupWhenItGoes) {
  {
    // The inner scope releases the logger, and that is when it shows its messages. Codes 11 and 12
    // share severity 3 and are joined in the order logged; code 32, at severity 2, is dropped.
    auto logger = zr::MakeObject<SimpleErrorLoggingAlerter>(true);
    Log(logger.Get(), 3, 11);
    Log(logger.Get(), 2, 32);
    Log(logger.Get(), 3, 12);
    Log(logger.Get(), 1, 21);  // information is not logged
    EXPECT_TRUE(alerts.empty());
  }
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0], "No System Dictionary specified.\r\nMore than one System Dictionary specified.");
}

TEST_F(ErrorLoggersTest, AnImmediateLoggerShowsEachWarningAndError) {
  auto logger = zr::MakeObject<SimpleErrorLoggingAlerter>(false);
  // Severity 0 is information and shows nothing, so three calls give two alerts. The unknown code
  // 9999 still gets a general text.
  Log(logger.Get(), 0, 7);
  Log(logger.Get(), 2, 7);
  Log(logger.Get(), 3, 9999);
  EXPECT_EQ(alerts, (std::vector<std::string>{"Translation canceled (by user).", "Unknown translation engine error."}));
}

TEST_F(ErrorLoggersTest, TheWindowLoggerFollowsTheProgramsPreferences) {
  zr::TemporaryRegistry registry;
  PrefFile prefs;
  prefs.SetKeyNames("Zorvander", "Tester", "Tester Preferences");
  ErrorLogLines lines;
  auto logger = zr::MakeObject<ErrorLoggingAlerter>(prefs, lines);
  Log(logger.Get(), 1, 7);  // information: off by default
  Log(logger.Get(), 2, 7);  // warnings: on by default
  EXPECT_EQ(lines.GetMessages(), std::vector<std::string>{"Translation canceled (by user)."});

  // The preferences change after the logger was made, so it must go by their present values, not
  // by a copy taken at construction.
  prefs.SetBoolValue("ShowWarningsToo", false);
  prefs.SetBoolValue("ShowInformationMessagesToo", true);
  Log(logger.Get(), 2, 32);  // dropped
  Log(logger.Get(), 3, 11);  // errors always
  Log(logger.Get(), 0, 34);
  // The three are the first warning, the error with code 11 and the information with code 34.
  EXPECT_EQ(lines.GetMessages().size(), 3u);
  EXPECT_FALSE(lines.AddWarning("x", false));
  lines.Close();
  EXPECT_TRUE(lines.GetMessages().empty());
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
