// Finding and replacing in a pane: the search over a text, Find Next, Replace and Replace All on
// a pane that records its steps, the not-found notice and the settings in a private registry.
#include "translationpad/pane_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/registry/temporary_registry.h"
#include "translationpad/glanceword_prefs.h"

namespace glanceword {

namespace {

class FakePane : public SearchablePane {
 public:
  explicit FakePane(std::u16string text) : text_(std::move(text)) {}
  const std::u16string& Text() override { return text_; }
  uint32_t SelectionStart() override { return start_; }
  uint32_t SelectionEnd() override { return end_; }
  void Select(uint32_t start, uint32_t end) override { start_ = start, end_ = end; }
  bool ReplaceSelection(const std::u16string& text) override {
    if (readOnly) return false;
    text_.replace(start_, end_ - start_, text);
    end_ = start_ + static_cast<uint32_t>(text.size());
    ++undoSteps;
    return true;
  }
  void ScrollToSelection() override { ++scrolls; }

  bool readOnly = false;
  int undoSteps = 0, scrolls = 0;

 private:
  std::u16string text_;
  uint32_t start_ = 0, end_ = 0;
};

class RecordingNotice : public NotFoundNotice {
 public:
  void Show(int message, const std::u16string& searchText) override { shown.push_back({message, searchText}); }
  std::vector<std::pair<int, std::u16string>> shown;
};

FindSettings Settings(std::u16string text, bool wrap = true, bool matchCase = false, bool wholeWords = false) {
  FindSettings settings;
  settings.text = std::move(text);
  settings.wrapAtEnd = wrap;
  settings.matchCase = matchCase;
  settings.wholeWordsOnly = wholeWords;
  return settings;
}

TEST(PaneSearchTest, FindsByCaseWholeWordsAndWrap) {
  const std::u16string text = u"Cat scatter cat. CAT_x 猫cat";
  struct Case {
    const char* what;
    std::u16string needle;
    uint32_t from;
    bool wrap, matchCase, wholeWords;
    std::optional<uint32_t> found;
  } cases[] = {
      {"case ignored", u"cat", 0, false, false, false, 0},
      {"case kept", u"cat", 0, false, true, false, 5},
      {"inside a word", u"cat", 1, false, false, false, 5},
      {"whole words skip scatter", u"cat", 1, false, false, true, 12},
      {"an underscore joins words", u"cat", 13, false, false, true, std::nullopt},
      {"after a kanji", u"cat", 24, false, true, false, 24},
      {"a kanji is a word unit", u"cat", 24, false, true, true, std::nullopt},
      {"no wrap past the last", u"cat", 25, false, false, false, std::nullopt},
      {"wrap to the start", u"cat", 25, true, false, false, 0},
      {"empty search", u"", 0, true, false, false, std::nullopt},
      {"longer than the text", std::u16string(40, u'a'), 0, true, false, false, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindInText(text, c.needle, c.from, Settings(c.needle, c.wrap, c.matchCase, c.wholeWords), c.wrap),
              c.found)
        << c.what;
}

TEST(PaneSearchTest, FindNextSelectsOrSaysWhyNot) {
  {
    // Wrap off and the only occurrence above the caret.
    FakePane pane(u"one two one");
    pane.Select(11, 11);
    RecordingNotice notice;
    PaneSearch(pane, notice).FindNext(Settings(u"two", false));
    ASSERT_EQ(notice.shown.size(), 1u);
    EXPECT_EQ(notice.shown[0].first, kNotFound);
    EXPECT_EQ(pane.SelectionStart(), 11u);
  }
  {
    // The only occurrence already selected, wrap on: it stays selected.
    FakePane pane(u"one two one");
    pane.Select(4, 7);
    RecordingNotice notice;
    PaneSearch(pane, notice).FindNext(Settings(u"two"));
    ASSERT_EQ(notice.shown.size(), 1u);
    EXPECT_EQ(notice.shown[0].first, kNoOtherOccurrence);
    EXPECT_EQ(pane.SelectionStart(), 4u);
    EXPECT_EQ(pane.SelectionEnd(), 7u);
  }
  {
    FakePane pane(u"one two one");
    pane.Select(0, 3);
    RecordingNotice notice;
    PaneSearch(pane, notice).FindNext(Settings(u"ONE"));
    EXPECT_TRUE(notice.shown.empty());
    EXPECT_EQ(pane.SelectionStart(), 8u);
    EXPECT_EQ(pane.SelectionEnd(), 11u);
    EXPECT_EQ(pane.scrolls, 1);
  }
}

TEST(PaneSearchTest, ReplaceFindsTheSelectedOccurrenceAgainAndSelectsWhatItPutIn) {
  FakePane pane(u"red fish, red fish");
  pane.Select(0, 3);
  RecordingNotice notice;
  PaneSearch search(pane, notice);
  search.Replace(Settings(u"red"), u"blue");
  EXPECT_EQ(pane.Text(), u"blue fish, red fish");
  EXPECT_EQ(pane.SelectionStart(), 0u);
  EXPECT_EQ(pane.SelectionEnd(), 4u);
  search.Replace(Settings(u"red"), u"blue");
  EXPECT_EQ(pane.Text(), u"blue fish, blue fish");
  EXPECT_EQ(pane.undoSteps, 2);
  search.Replace(Settings(u"red"), u"blue");
  ASSERT_EQ(notice.shown.size(), 1u);
  EXPECT_EQ(notice.shown[0].first, kNotFound);
}

TEST(PaneSearchTest, ReplaceAllGoesOnAfterWhatItPutIn) {
  struct Case {
    const char* what;
    std::u16string text, needle, replacement, result;
    bool wholeWords;
  } cases[] = {
      {"a by aa ends after one pass", u"banana", u"a", u"aa", u"baanaanaa", false},
      {"an empty replacement deletes", u"x-y-z", u"-", u"", u"xyz", false},
      {"whole words only", u"cat scatter cat", u"cat", u"dog", u"dog scatter dog", true},
  };
  for (const Case& c : cases) {
    FakePane pane(c.text);
    pane.Select(static_cast<uint32_t>(c.text.size()), static_cast<uint32_t>(c.text.size()));
    RecordingNotice notice;
    PaneSearch(pane, notice).ReplaceAll(Settings(c.needle, true, false, c.wholeWords), c.replacement);
    EXPECT_EQ(pane.Text(), c.result) << c.what;
    EXPECT_TRUE(notice.shown.empty()) << c.what;
  }
  FakePane pane(u"nothing here");
  RecordingNotice notice;
  PaneSearch(pane, notice).ReplaceAll(Settings(u"zebra"), u"x");
  ASSERT_EQ(notice.shown.size(), 1u);
  EXPECT_EQ(notice.shown[0].first, kNotFound);
}

TEST(PaneSearchTest, AReadOnlyPaneEndsReplaceAllUnchanged) {
  FakePane pane(u"x-y-z");
  pane.readOnly = true;
  RecordingNotice notice;
  PaneSearch(pane, notice).ReplaceAll(Settings(u"-"), u"");
  EXPECT_EQ(pane.Text(), u"x-y-z");
  EXPECT_EQ(pane.SelectionStart(), 1u) << "the first occurrence is left selected";
}

class ScriptedNotice : public PadNotFoundNotice {
 public:
  using PadNotFoundNotice::PadNotFoundNotice;
  int answer = 1;
  bool uncheck = false;
  std::vector<std::u16string> alerts;
  int beeps = 0;

 protected:
  int ShowAlert(const std::u16string& message, bool& showAgain) override {
    alerts.push_back(message);
    EXPECT_TRUE(showAgain) << "the box starts checked";
    if (uncheck) showAgain = false;
    return answer;
  }
  void Beep() override { ++beeps; }
};

TEST(PaneSearchTest, TheNoticeTurnsIntoABeepOnlyWhenTheBoxIsClearedWithOK) {
  zr::TemporaryRegistry registry;
  GlancewordPrefFile prefs;
  ScriptedNotice notice(prefs, 1);
  notice.uncheck = true;
  notice.answer = 2;  // Cancel: nothing stored
  notice.Show(kNotFound, u"犬");
  ASSERT_EQ(notice.alerts.size(), 1u);
  EXPECT_EQ(notice.alerts[0], u"文字列 '犬' が見つかりません。");
  notice.answer = 1;  // OK with the box cleared
  notice.Show(kNoOtherOccurrence, u"dog");
  EXPECT_EQ(notice.alerts.size(), 2u);
  notice.Show(kNotFound, u"dog");
  EXPECT_EQ(notice.alerts.size(), 2u);
  EXPECT_EQ(notice.beeps, 1);
}

TEST(PaneSearchTest, SettingsHaveTheirDefaultsAndKeepEveryCharacter) {
  zr::TemporaryRegistry registry;
  GlancewordPrefFile prefs;
  FindSettings settings = FindSettings::Load(prefs);
  EXPECT_EQ(settings.text, u"");
  EXPECT_TRUE(settings.wrapAtEnd);
  EXPECT_FALSE(settings.matchCase);
  EXPECT_FALSE(settings.wholeWordsOnly);
  settings = Settings(u"año € 😀 猫", false, true, true);
  settings.Store(prefs);
  const FindSettings back = FindSettings::Load(prefs);
  EXPECT_EQ(back.text, settings.text);
  EXPECT_FALSE(back.wrapAtEnd);
  EXPECT_TRUE(back.matchCase);
  EXPECT_TRUE(back.wholeWordsOnly);
}

TEST(PaneSearchTest, MessagesInEachLanguage) {
  EXPECT_EQ(NotFoundMessage(kNotFound, 0, u"x"), u"Cannot find the string 'x'");
  EXPECT_EQ(NotFoundMessage(kNoOtherOccurrence, 2, u"x"), u"No es posible encontrar otra cadena del mismo tipo 'x'");
  EXPECT_EQ(NotFoundMessage(kNoOtherOccurrence, 1, u"x"), u"文字列 'x'は、この文書中にこれ以上見つかりません。");
}

}  // namespace

}  // namespace glanceword
