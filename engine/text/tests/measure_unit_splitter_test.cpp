// Tests of the measure-unit splitter.
#include "engine/text/measure_unit_splitter.h"

#include <gtest/gtest.h>

#include "engine/text/tests/text_chain_fixture.h"
#include "platform/kernel/code_pages.h"

namespace {

// Each text gets a new splitter, so nothing held back from one case can reach the next.
std::string Split(const std::u16string& text) {
  MeasureUnitSplitter splitter;
  return RunText(text, splitter);
}

TEST(MeasureUnitSplitterTest, SplitsNumbersFromUnitNames) {
  struct Case {
    const char16_t* text;
    const char* tokens;
  } cases[] = {
      {u"5km", R"(Number"5" Word"km" EOF)"},
      {u"2.5MB away", R"(Number"2.5" Word"MB" Space" " Word"away" EOF)"},
      {u"10lbs", R"(Number"10" Word"lbs" EOF)"},
      {u"5kb", R"(Word"5kb" EOF)"},      // unit names are case-sensitive
      {u"5kmh", R"(Word"5kmh" EOF)"},    // the rest must be exactly a unit
      {u"1920", R"(Number"1920" EOF)"},  // nothing after the digits
      {u"3rd", R"(Word"3rd" EOF)"},
  };
  for (const Case& c : cases) EXPECT_EQ(Split(c.text), c.tokens) << zr::Utf16ToUtf8(c.text);
}

// The script feeds the splitter directly, without a tokenizer, so ".km" arrives as one word. It
// has a unit name but no digit before it and stays whole. "12" has digits but no unit and even
// keeps its kind Word.
TEST(MeasureUnitSplitterTest, FullStopAndUnitWithoutDigitStaysOneWord) {
  TextChain chain;
  ScriptedProducer source({{kWord, u".km"}, {kWord, u"12"}});
  // The splitter receives the text table and allocator through its constructor; Link supplies them
  // to the source.
  MeasureUnitSplitter splitter(&source, &chain.texts, &chain.allocator);
  chain.Link(source);
  EXPECT_EQ(chain.Format(PullUntilEof(splitter)), R"(Word".km" Word"12" EOF)");
}

}  // namespace
