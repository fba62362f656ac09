// The command bar's script and page, and its images.
#include "webproxy/command_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "client/text_utils.h"
#include "webproxy/proxy_strings.h"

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
  EXPECT_NE(page.find("(window.parent != window ? window.parent : top.opener).location.href = newURL;"),
            std::string::npos)
      << "a bar in a frame of the page loads the page itself";
  EXPECT_NE(BuildCommandPage(true, "o/", "zrcmd|", 0).find("window.open(newURL)"), std::string::npos);
}

TEST(CommandBarAddressTest, BangAddressesAreOnesBrowsersAccept) {
  struct Case {
    const char* address;
    const char* written;
  } cases[] = {
      {"TranslatePage|origin/a|b", "TranslatePage!origin/a|b"},
      {"zrcmd|TranslatePage|origin:81/", "zrcmd!TranslatePage!origin:81/"},
      {"origin/a", "origin/a"},
      // A host that ends in a number behind a prefix is no valid host for browsers: it gets the
      // label the proxy takes off again.
      {"TranslatePage|127.0.0.1:8080/a", "TranslatePage!127.0.0.1.ipv4:8080/a"},
      {"zrcmd|TranslatePage|10.0.0.1/x.1", "zrcmd!TranslatePage!10.0.0.1.ipv4/x.1"},
      {"TranslatePage|192.168.1.5/", "TranslatePage!192.168.1.5.ipv4/"},
      {"f!TranslatePage!192.168.1.5/", "f!TranslatePage!192.168.1.5.ipv4/"},
      {"127.0.0.1:8080/a", "127.0.0.1:8080/a"},
      {"TranslatePage|host/1.2.3.4", "TranslatePage!host/1.2.3.4"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BangAddress(c.address), c.written) << c.address;
    // Read back, the address names the host it was made from.
    ProxyURLParts parts = SplitProxyURL(std::string("http://") + c.written);
    std::string host = c.address;
    host.resize(host.find_first_of(":/"));
    std::replace(host.begin(), host.end(), '!', '|');
    EXPECT_EQ(parts.host, host) << c.address;
  }
  EXPECT_NE(MultiByteFromWide(BuildCommandWindowScript("TranslatePage|127.0.0.1:8080/a"), 1252)
                .find("\"http://zrcmd!TranslatePage!127.0.0.1.ipv4:8080/a\""),
            std::string::npos);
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
  // A blocked pop-up: the bar in a frame at the top of the page, on the same address.
  EXPECT_NE(script.find("if(!msgWindow)document.write(\"<IFRAME SRC=\\\"http://zrcmd!TranslatePage!origin/a%22b\\\""),
            std::string::npos)
      << script;
  EXPECT_TRUE(BuildCommandWindowScript("f|TranslatePage|origin/").empty());
  EXPECT_TRUE(BuildCommandWindowScript("F!origin/").empty());
}

// The width and height of a GIF as its screen descriptor gives them.
int GifWidth(const std::string& gif) {
  return static_cast<unsigned char>(gif[6]) | static_cast<unsigned char>(gif[7]) << 8;
}
int GifHeight(const std::string& gif) {
  return static_cast<unsigned char>(gif[8]) | static_cast<unsigned char>(gif[9]) << 8;
}

// The number after "name=" in the command window's features.
int Feature(const std::string& script, const std::string& name) {
  size_t at = script.find("," + name + "=");
  if (at == std::string::npos) return -1;
  return std::stoi(script.substr(at + name.size() + 2));
}

// The pop-up holds its whole row of images (the four mode buttons, the options button and the
// logo, with the page's margins) in every interface language.
TEST(CommandWindowScriptTest, ThePopUpIsSizedToItsButtons) {
  const std::string script = MultiByteFromWide(BuildCommandWindowScript("TranslatePage|origin/"), 1252);
  const int innerWidth = Feature(script, "innerWidth"), innerHeight = Feature(script, "innerHeight");
  EXPECT_EQ(Feature(script, "width"), innerWidth);
  EXPECT_EQ(Feature(script, "height"), innerHeight);
  for (int language : {0, 1, 2}) {
    int row = 0, tallest = 0;
    for (const char* name :
         {"kShowOriginal", "kTranslatePage", "kTranslateEandJPage", "kTranslateHNA", "kOptions", "kZorvander"}) {
      std::string gif;
      ASSERT_TRUE(FindCommandBarImage(name, language, gif)) << name;
      row += GifWidth(gif);
      tallest = std::max(tallest, GifHeight(gif));
    }
    // Besides the images: a gap between each two of them and a margin on either side.
    EXPECT_GE(innerWidth, row + 5 * 4 + 2 * 8) << "language " << language;
    EXPECT_LE(innerWidth, row + 5 * 8 + 2 * 8 + 200) << "no more than the row wants, in the widest language";
    EXPECT_GE(innerHeight, tallest + 2 * 8) << "language " << language;
  }
}

TEST(CommandBarImageTest, ButtonsCarryTheirLabelsAndEachDisabledImageIsItsOwn) {
  const char* names[] = {"kShowOriginal", "kTranslatePage", "kTranslateEandJPage", "kTranslateHNA", "kOptions"};
  std::set<std::string> seen;
  for (const char* name : names) {
    for (const std::string& variant : {std::string(name), std::string(name) + "Disabled"}) {
      std::string bytes;
      ASSERT_TRUE(FindCommandBarImage(variant, 0, bytes)) << variant;
      EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
      EXPECT_EQ(bytes.back(), ';');
      EXPECT_TRUE(seen.insert(bytes).second) << variant << " looks like another image";
    }
  }
  // The label sets the width: the longest mode name makes the widest button, and the Spanish
  // names make other buttons than the English ones (Japanese shows the English names).
  std::string shortest, longest, spanish, japanese, english;
  ASSERT_TRUE(FindCommandBarImage("kOptions", 0, shortest));
  ASSERT_TRUE(FindCommandBarImage("KTRANSLATEHNA", 0, longest));
  EXPECT_GT(GifWidth(longest), 3 * GifWidth(shortest));
  ASSERT_TRUE(FindCommandBarImage("kShowOriginal", 0, english));
  ASSERT_TRUE(FindCommandBarImage("kShowOriginal", 1, japanese));
  ASSERT_TRUE(FindCommandBarImage("kShowOriginal", 2, spanish));
  EXPECT_EQ(japanese, english);
  EXPECT_NE(spanish, english);
  std::string logo;
  EXPECT_TRUE(FindCommandBarImage("kZorvander", 0, logo));
  EXPECT_FALSE(FindCommandBarImage("nothing", 0, logo));
}

}  // namespace
