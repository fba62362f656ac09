// The command line of zrtranslate and zrtranslatefile, and the parts a long input is sent in.
#include "client/command_line_translator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/com/com_values.h"

namespace {

// The translations UnitSource makes of text with units of unitSize characters.
std::vector<std::u16string> Units(const std::string& text, size_t unitSize) {
  std::istringstream in(text);
  auto source = zr::MakeObject<UnitSource>(in, false, unitSize);
  std::vector<std::u16string> units;
  do {
    std::u16string unit;
    for (;;) {
      zr::Bstr piece;
      EXPECT_EQ(source->ReadCharacters(piece.ReleaseAndGetAddressOf()), S_OK);
      if (piece.Text().empty()) break;
      unit += piece.Text();
    }
    units.push_back(unit);
  } while (source->NextUnit() && units.size() < 100);
  return units;
}

TEST(UnitSource, ALongTextIsCutAtTheBestBreakPastTheUnitSize) {
  struct Case {
    const char* name;
    std::string text;
    size_t unitSize;
    std::vector<std::u16string> units;
  } cases[] = {
      {"short", "One line.\n\nTwo.", 100, {u"One line.\n\nTwo."}},
      {"blank lines", "Aa bb.\n\nCc dd.\n \nEe.", 4, {u"Aa bb.\n\n", u"Cc dd.\n \n", u"Ee."}},
      {"a sentence's line end past twice the size", "Aa bb.\nCc\ndd.\nEe", 3, {u"Aa bb.\n", u"Cc\ndd.\n", u"Ee"}},
      {"any line end past three times", "Aaaaaaaaa\nBbbbbbbbbb\nC", 3, {u"Aaaaaaaaa\n", u"Bbbbbbbbbb\n", u"C"}},
      {"any blank past four times", "Aaaaaaaaaaaaa bb cc", 3, {u"Aaaaaaaaaaaaa ", u"bb cc"}},
      {"no break at all", "Aaaaaaaaaaaaaaaaaaaaa", 3, {u"Aaaaaaaaaaaaaaaaaaaaa"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Units(c.text, c.unitSize), c.units);
  }
}

TEST(UnitSource, AnHtmlPageIsOneTranslationWhateverItsSize) {
  std::istringstream in("<p>Aa bb.</p>\n\n<p>Cc.</p>");
  auto source = zr::MakeObject<UnitSource>(in, true, 2);
  zr::Bstr piece;
  ASSERT_EQ(source->ReadCharacters(piece.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(piece.Text(), u"<p>Aa bb.</p>\n\n<p>Cc.</p>");
  ASSERT_EQ(source->ReadCharacters(piece.ReleaseAndGetAddressOf()), S_OK);
  EXPECT_EQ(piece.Text(), u"");
  EXPECT_FALSE(source->NextUnit());
}

TEST(CommandLineTranslation, ArgumentsAreTheTextOrFilesAndBadOnesAreRefused) {
  struct Case {
    std::vector<const char*> args;
    bool argumentsAreFiles;
    bool ok;
    std::string text;
    std::vector<std::string> files;
  } cases[] = {
      {{"The", "cat."}, false, true, "The cat.", {}},
      {{"--file", "a.txt", "The"}, false, true, "The", {"a.txt"}},
      {{"a.txt", "b.txt"}, true, true, "", {"a.txt", "b.txt"}},
      {{"--html", "page.html"}, false, true, "", {"page.html"}},
      {{"--", "--html"}, false, true, "--html", {}},
      {{"--politeness=Desu", "Hi."}, false, true, "Hi.", {}},
      {{"--politeness=Polite", "Hi."}, false, false, "", {}},
      {{"--set", "NoEquals"}, true, false, "", {}},
      {{"--file"}, false, false, "", {}},
      {{"--frobnicate"}, false, false, "", {}},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv{const_cast<char*>("zrtranslate")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    SCOPED_TRACE(c.args.front());
    CommandLineTranslation options;
    std::string error;
    EXPECT_EQ(
        ParseCommandLineTranslation(static_cast<int>(argv.size()), argv.data(), c.argumentsAreFiles, &options, &error),
        c.ok);
    EXPECT_EQ(error.empty(), c.ok) << error;
    if (!c.ok) continue;
    EXPECT_EQ(options.text, c.text);
    EXPECT_EQ(options.hasText, !c.text.empty());
    EXPECT_EQ(options.files, c.files);
  }
}

}  // namespace
