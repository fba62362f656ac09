// The path-length and count limits on dictionary files of the "Ostravine" engine.
#include "dictworkbench/open_limits.h"

#include <gtest/gtest.h>

#include "client/ui_language.h"

namespace {

// These texts are compared whole, so any change to the program's wording has to be made here too.
const std::string kTooLong = "Filename is too long. (126baytes)";
const std::string kTooManyUser = "Up to 5 user dictionaries can be created and used at the same time by the Ostravine.";
const std::string kTooManyTechnical = "Up to 10 technical dictionaries can be loaded at a time by the Ostravine.";

// A path of exactly `length` characters ending in `suffix`.
std::u16string PathOf(size_t length, const std::u16string& suffix) {
  // For 126 and ".zruje" this is 1 + 119 + 6. The length must be at least one more than the
  // suffix, or the unsigned subtraction wraps to a huge count.
  return u"/" + std::u16string(length - 1 - suffix.size(), u'a') + suffix;
}

TEST(OpenLimitsTest, LongPathsOfTheFourExtensionsAreRefused) {
  struct Case {
    std::u16string path;
    bool refused;
  };
  // The limit lies between 126 and 127, and the suffix is recognised in capitals too. The last two
  // rows show that characters are counted, not UTF-16 units: 1 + 1 + 118 + 6 makes 126 and passes,
  // although the string holds 127 units.
  const Case cases[] = {
      {PathOf(126, u".zruje"), false},
      {PathOf(127, u".zruje"), true},
      {PathOf(127, u".JUD"), true},
      {PathOf(127, u".tdje"), true},
      {PathOf(127, u".Jtd"), true},
      {PathOf(127, u".zruej"), false},  // the other engine's user dictionaries have no limit
      {PathOf(127, u".sdje"), false},
      // 126 characters, one of them outside the basic plane (two UTF-16 units).
      {u"/\U0001F600" + std::u16string(118, u'a') + u".zruje", false},
      {u"/\U0001F600" + std::u16string(119, u'a') + u".zruje", true},
  };
  for (const Case& c : cases) {
    // Labels a failure with the last eight units, which are plain ASCII in every row, and the size
    // in UTF-16 units. Each path must be longer than eight.
    SCOPED_TRACE(std::string(c.path.end() - 8, c.path.end()) + " " + std::to_string(c.path.size()));
    EXPECT_EQ(FileNameLengthRefusal(c.path), c.refused ? kTooLong : "");
    // Nothing is open in this call, so length is the only possible ground for refusal. An empty
    // text means the file may be opened.
    EXPECT_EQ(OstravineLimitRefusal("Ostravine", c.path, {}, 0), c.refused ? kTooLong : "");
  }
}

TEST(OpenLimitsTest, CountsOfOpenDictionariesOfOstravineOnly) {
  auto names = [](int users, int technical, bool system) {
    std::vector<std::u16string> open;
    // One digit or letter keeps the names distinct, which holds for up to ten user and 26
    // technical dictionaries.
    for (int i = 0; i < users; ++i) open.push_back(u"file:///u" + std::u16string(1, char16_t(u'0' + i)) + u".zruje");
    for (int i = 0; i < technical; ++i) open.push_back(u"file:///t" + std::u16string(1, char16_t(u'a' + i)) + u".tdje");
    if (system) open.push_back(u"builtin://Main.sdje");
    return open;
  };
  struct Case {
    const char* label;
    std::string engine;
    std::u16string path;
    int users, technical;
    bool system;
    std::string refusal;
  };
  // The counts are of dictionaries already open, before the new one: 4 user dictionaries leave
  // room for a fifth, 5 do not. Only the kind being opened is held against its limit, and the
  // system dictionary is not counted as technical.
  const Case cases[] = {
      {"fifth user dictionary", "Ostravine", u"/x.zruje", 4, 0, true, ""},
      {"sixth user dictionary", "Ostravine", u"/x.zruje", 5, 0, true, kTooManyUser},
      {"sixth, old suffix", "Ostravine", u"/x.JUD", 5, 0, false, kTooManyUser},
      {"sixth of another engine", "Zorvander", u"/x.zruje", 5, 0, false, ""},
      {"tenth technical", "Ostravine", u"/x.tdje", 0, 9, false, ""},
      {"eleventh technical", "Ostravine", u"/x.jtd", 2, 10, false, kTooManyTechnical},
      {"tenth beside the system dictionary", "Ostravine", u"/x.tdje", 0, 9, true, ""},
      {"eleventh beside the system dictionary", "Ostravine", u"/x.tdje", 0, 10, true, kTooManyTechnical},
      {"a technical one among many user dictionaries", "Ostravine", u"/x.tdje", 5, 9, true, ""},
      {"a user dictionary among many technical ones", "Ostravine", u"/x.zruje", 1, 12, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The number of user dictionaries is passed separately, while technical ones can be counted
    // only from the names.
    EXPECT_EQ(OstravineLimitRefusal(c.engine, c.path, names(c.users, c.technical, c.system), c.users), c.refusal);
  }
}

TEST(OpenLimitsTest, RefusalsInEachLanguage) {
  const std::u16string longPath = PathOf(127, u".zruje");
  const std::string expected[][2] = {
      {kTooLong, kTooManyUser},
      {"ファイル名が長過ぎます。（126バイトまで）", "ユーザ辞書は、同時に５つまで使用することができます。"},
      {"...", "Ostravine puede crear y utilizar hasta 5 diccionarios de usuario al mismo tiempo."},
  };
  for (int language = 0; language < 3; ++language) {
    // The language number is also the row of expected, so the two orders must match.
    UILanguageState::Instance().Change(language);
    EXPECT_EQ(FileNameLengthRefusal(longPath), expected[language][0]);
    // The list is empty and the count is 5, yet the refusal comes: the user limit goes by the
    // number, not by the names.
    EXPECT_EQ(OstravineLimitRefusal("Ostravine", u"/x.zruje", {}, 5), expected[language][1]);
  }
  // The language is shared by the whole process, and the other tests here expect the English texts
  // of language 0.
  UILanguageState::Instance().Change(0);
}

}  // namespace
