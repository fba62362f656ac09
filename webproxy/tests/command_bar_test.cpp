// The command bar's script and page, and its images.
#include "webproxy/command_bar.h"

#include <gtest/gtest.h>

#include "client/text_utils.h"

namespace {

TEST(CommandPageTest, TheButtonOfTheCurrentModeIsShownDisabled) {
  struct Case {
    const char* prefix;
    const char* disabled;
  } cases[] = {
      {"zrcmd|", "kShowOriginalDisabled.gif"},
      {"zrcmd|UnTranslated|", "kShowOriginalDisabled.gif"},
      {"zrcmd|TranslatePage|", "kTranslatePageDisabled.gif"},
      {"zrcmd|translatepage|", "kTranslatePageDisabled.gif"},
      {"zrcmd|TranslatePageInterlinear|", "kTranslateEandJPageDisabled.gif"},
      {"zrcmd|TranslatePageHAndA|", "kTranslateHNADisabled.gif"},
  };
  for (const Case& c : cases) {
    std::string page = BuildCommandPage(false, "origin/a.html", c.prefix, 0);
    EXPECT_NE(page.find(c.disabled), std::string::npos) << c.prefix;
    size_t disabled = 0;
    for (size_t at = page.find("Disabled.gif"); at != std::string::npos; at = page.find("Disabled.gif", at + 1))
      ++disabled;
    EXPECT_EQ(disabled, 1u) << c.prefix;
  }
}

TEST(CommandPageTest, AddressesUseTheBangAndCannotBreakOutOfTheirStrings) {
  std::string page = BuildCommandPage(false, "origin/a'b\"<c>.html", "zrcmd|TranslatePage|", 0);
  EXPECT_NE(page.find("OpenURLInOpenerWindow('http://UnTranslated!origin/a%27b%22%3Cc%3E.html')"), std::string::npos);
  EXPECT_NE(page.find("HREF=\"http://ShowOptionsDlg!zrcmd!TranslatePage!origin/a&#39;b&quot;&lt;c&gt;.html\""),
            std::string::npos);
  EXPECT_EQ(page.find('|'), std::string::npos) << "no address the proxy writes uses '|'";
  EXPECT_NE(page.find("top.opener.location.href = newURL;"), std::string::npos);
  EXPECT_NE(BuildCommandPage(true, "o/", "zrcmd|", 0).find("window.open(newURL)"), std::string::npos);
}

TEST(CommandPageTest, SpanishLabelsAreUTF8) {
  std::string page = BuildCommandPage(false, "o/", "zrcmd|", 2);
  EXPECT_NE(page.find("Mostrar sin traducción"), std::string::npos);
  EXPECT_NE(page.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(BuildCommandPage(false, "o/", "zrcmd|", 1).find("Show Untranslated"), std::string::npos);
}

TEST(CommandWindowScriptTest, OpensTheCommandAddressExceptForFrames) {
  std::string script = MultiByteFromWide(BuildCommandWindowScript("TranslatePage|origin/a\"b"), 1252);
  EXPECT_NE(script.find("window.open(\"http://zrcmd!TranslatePage!origin/a%22b\",\"ZRProxyCommands\""),
            std::string::npos);
  EXPECT_NE(script.find("function onFocus()"), std::string::npos);
  EXPECT_TRUE(BuildCommandWindowScript("f|TranslatePage|origin/").empty());
  EXPECT_TRUE(BuildCommandWindowScript("F!origin/").empty());
}

TEST(CommandBarImageTest, KnownImagesAreGifsAndOthersAreMissing) {
  std::string bytes;
  ASSERT_TRUE(FindCommandBarImage("KOPTIONS", bytes));
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  EXPECT_EQ(bytes.back(), ';');
  EXPECT_FALSE(FindCommandBarImage("nothing", bytes));
}

}  // namespace
