// The toolkit's names of keys follow the interface language, looked up as the toolkit looks them
// up for a menu item's accelerator: in its own message catalog, under the "keyboard label" context.
#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "appframework/toolkit_text_language.h"

namespace {

constexpr const char* kToolkitDomain = "gtk30";

// The toolkit's name of `key` beside a menu item.
std::string KeyLabel(const char* key) {
  // The toolkit reads its catalog in UTF-8 whatever the process's character locale.
  bind_textdomain_codeset(kToolkitDomain, "UTF-8");
  const std::string id = std::string("keyboard label") + '\004' + key;
  const std::string found = dgettext(kToolkitDomain, id.c_str());
  return found == id ? key : found;
}

// The process's message locale and LANGUAGE, put back as they were.
class MessageLanguageKept {
 public:
  MessageLanguageKept() : messages_(std::setlocale(LC_MESSAGES, nullptr)) {
    if (const char* language = std::getenv("LANGUAGE")) language_ = language;
  }
  ~MessageLanguageKept() {
    UILanguageState::Instance().Change(kUILanguageEnglish);
    std::setlocale(LC_MESSAGES, messages_.c_str());
    if (language_)
      setenv("LANGUAGE", language_->c_str(), 1);
    else
      unsetenv("LANGUAGE");
  }

 private:
  std::string messages_;
  std::optional<std::string> language_;
};

}  // namespace

// Each change of the interface language gives the toolkit's key names of that language, also after
// another language's names were looked up (gettext keeps what it found).
TEST(ToolkitTextLanguageTest, KeyNamesFollowEachChangeOfTheInterfaceLanguage) {
  for (const char* language : {"ja", "es"})
    if (!std::filesystem::exists(std::filesystem::path("/usr/share/locale") / language / "LC_MESSAGES/gtk30.mo"))
      GTEST_SKIP() << "the toolkit's " << language << " catalog is not installed";
  MessageLanguageKept kept;
  ToolkitTextLanguage follow;
  struct Case {
    int language;
    const char* key;
    const char* shown;
  } cases[] = {{kUILanguageSpanish, "Return", "Intro"},  {kUILanguageSpanish, "Shift", "Mayús"},
               {kUILanguageJapanese, "Escape", "Esc"},   {kUILanguageEnglish, "Return", "Return"},
               {kUILanguageEnglish, "Escape", "Escape"}, {kUILanguageSpanish, "Return", "Intro"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(UILanguageName(c.language)) + " " + c.key);
    UILanguageState::Instance().Change(c.language);
    EXPECT_EQ(KeyLabel(c.key), c.shown);
  }
}
