// Tests of the alert templates, their parameters and their display through a sink.
#include "appframework/alerts.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "appframework/tests/framework_test_support.h"
#include "client/alerts.h"

namespace {

using zr::ui::AlertButton;
using zr::ui::AlertIcon;

TEST(AlertsTest, Alert304ShowsItsTextInEachLanguage) {
  struct Case {
    int language;
    const char* caption;
    const char* ok;
  } cases[] = {
      {0, "Millrun Error", "OK"},
      {1, "エラー：Millrun", "OK"},
      {2, "Millrun Error", "Aceptar"},
  };
  for (const Case& c : cases) {
    ScopedUILanguage language(c.language);
    RecordedAlerts alerts;
    EXPECT_EQ(ShowAlertDialog(304, "Disk full", ""), IDOK);
    ASSERT_EQ(alerts.sink.shown.size(), 1u);
    const zr::ui::AlertContent& shown = alerts.sink.shown[0];
    EXPECT_EQ(shown.alert, 304);
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.text, "Disk full");
    EXPECT_EQ(shown.icon, AlertIcon::kError);
    EXPECT_EQ(shown.buttons, (std::vector<AlertButton>{{IDOK, c.ok}}));
  }
}

TEST(AlertsTest, ParametersAreReplacedOnceAndNotReread) {
  // A "^0" inside text 0 is shown as it is; "^1" inside text 0 is replaced by text 1, as the
  // dialog replaces the first "^1" of the text after the first "^0".
  struct Case {
    int alert;
    const char* text0;
    const char* text1;
    const char* shown;
  } cases[] = {
      {304, "a ^0 b", "", "a ^0 b"},
      {304, "x^1", "y", "xy"},
      {308, "report.txt", "", "report.txt\nThis file already exists.\nReplace existing file? "},
      {307, "a.txt", "", "Cannot delete file a.txt"},
      {309, "b.txt", "", "The file 'b.txt' does not exist and cannot be opened."},
      // The "%s" of 305 belongs to its text and is not replaced.
      {305, "", "", "This file has been locked by another application. Try closing open %s window?"},
  };
  for (const Case& c : cases) {
    RecordedAlerts alerts;
    ShowAlertDialog(c.alert, c.text0, c.text1);
    ASSERT_EQ(alerts.sink.shown.size(), 1u);
    EXPECT_EQ(alerts.sink.shown[0].text, c.shown) << c.alert;
  }
}

TEST(AlertsTest, TemplatesCarryTheirCaptionsIconsAndButtons) {
  ScopedUILanguage japanese(kUILanguageJapanese);
  auto alert300 = BuildAlert(300, "Millrun", "", "");
  EXPECT_EQ(alert300.caption, "エラー：Zorvander Millrun");
  EXPECT_EQ(
      alert300.text,
      "メモリ不足でコマンドが実行できません。開いている文書を閉じるか、他のアプリケーションを終了してみてください。 ");
  auto alert303 = BuildAlert(303, "Millrun", "careful", "");
  EXPECT_EQ(alert303.caption, "警告：Millrun");
  EXPECT_EQ(alert303.icon, AlertIcon::kWarning);
  auto alert308 = BuildAlert(308, "Millrun", "f", "");
  EXPECT_EQ(alert308.buttons, (std::vector<AlertButton>{{IDOK, "OK"}, {IDCANCEL, "キャンセル"}}));
  auto alert310 = BuildAlert(310, "Millrun", "q", "");
  EXPECT_EQ(alert310.caption, "Millrun");
  EXPECT_EQ(alert310.buttons, (std::vector<AlertButton>{{IDCANCEL, "キャンセル"}, {IDYES, "はい"}}));
  EXPECT_TRUE(BuildAlert(306, "Millrun", "", "").centred);
  EXPECT_THROW(BuildAlert(299, "Millrun", "", ""), std::out_of_range);
}

TEST(AlertsTest, AnswersTheButtonOrTwoWhenNothingIsShown) {
  RecordedAlerts alerts;
  alerts.sink.answers = {IDYES};
  EXPECT_EQ(ShowAlertDialog(310, "Replace?", ""), IDYES);
  EXPECT_EQ(ShowAlertDialog(310, "Replace?", ""), IDCANCEL) << "unanswered, the first button closes it";
  EXPECT_EQ(ShowAlertDialog(-1, "x", ""), IDCANCEL);
  EXPECT_EQ(alerts.sink.shown.size(), 2u) << "alert -1 shows nothing";
  EXPECT_EQ(alerts.sink.beeps, 0);

  // A missing template beeps instead.
  EXPECT_EQ(ShowAlertDialog(299, "x", ""), IDCANCEL);
  EXPECT_EQ(alerts.sink.beeps, 1);

  // So does a window layer that fails to show the alert.
  alerts.sink.whileOpen = [](const zr::ui::AlertContent&) { throw std::runtime_error("no display"); };
  EXPECT_EQ(ShowAlertDialog(304, "x", ""), IDCANCEL);
  EXPECT_EQ(alerts.sink.beeps, 2);
}

TEST(AlertsTest, ClientAlertsKeepEveryCharacter) {
  RecordedAlerts alerts;
  InstallClientAlertHook();
  // The client library's texts are UTF-8 and arrive as they are, with letters the ANSI code page
  // (932) lacks.
  const std::string text = "¿Está dañado el diccionario 日本_pingüino? ¡Sí!";
  ::ShowAlert(304, text, "");
  SetAlertHook(nullptr);
  ASSERT_EQ(alerts.sink.shown.size(), 1u);
  EXPECT_EQ(alerts.sink.shown[0].text, text);
}

TEST(SubstituteMessageParamsTest, ReplacesEveryPlaceholderInOrder) {
  struct Case {
    const char* message;
    const char* t0;
    const char* t1;
    const char* result;
  } cases[] = {
      {"^1 before ^0", "first", "second", "second before first"},
      {"a ^0 b ^0", "x", "", "a x b x"},
      // t0 holding "^1" is filled by the second pass.
      {"<^0>", "^1!", "one", "<one!>"},
      // t0 holding "^0" is inserted once and the pass ends.
      {"<^0>", "^0^0", "", "<^0^0>"},
      {"no placeholders", "x", "y", "no placeholders"},
      {"^2 and ^3", "", "", "two and three"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SubstituteMessageParams(c.message, c.t0, c.t1, "two", "three"), c.result) << c.message;
}

}  // namespace
