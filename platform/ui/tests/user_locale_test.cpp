// Tests of the locale the user-interface language is chosen from.
#include "platform/ui/user_locale.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using zr::ui::GetUserDefaultUILocale;
using zr::ui::LocaleNameToLCID;

// Checks the two steps from environment to language number: a locale name is turned into an LCID,
// and the variables are tried in their order of precedence. 0 means no known language.
TEST(UserLocaleTest, NamesGiveTheLanguageWithTheDefaultSubLanguage) {
  struct Case {
    const char* name;
    LCID lcid;
  } cases[] = {
      {"ja_JP.UTF-8", 0x0411},
      {"ja", 0x0411},
      {"en_GB.UTF-8", 0x0409},
      {"es_ES@euro", 0x040A},
      {"de_DE", 0x0407},
      {"C", 0},
      {"POSIX", 0},
      {"", 0},
      {"C.UTF-8", 0},
      {"xx_YY", 0},
      {"jam", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LocaleNameToLCID(c.name), c.lcid) << c.name;
}

TEST(UserLocaleTest, LcAllThenLcMessagesThenLang) {
  struct Case {
    std::map<std::string, std::string> environment;
    LCID lcid;
  } cases[] = {
      {{{"LANG", "ja_JP.UTF-8"}}, 0x0411},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "es_ES.UTF-8"}}, 0x040A},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "es_ES"}, {"LC_ALL", "de_DE"}}, 0x0407},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}}, 0x0411},  // an empty variable counts as unset
      {{}, 0},
  };
  for (const Case& c : cases) {
    // Stands in for getenv, with null for an unset variable.
    auto lookup = [&](const char* name) -> const char* {
      auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(GetUserDefaultUILocale(lookup), c.lcid);
  }
}

}  // namespace
