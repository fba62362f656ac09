// Tests of row splitting (mapped and unmapped), comment lines, the field count of a line and the
// recognition of header lines.
#include <gtest/gtest.h>

#include "dictworkbench/conversion/import_splitting.h"

namespace {

// The index is the row field and the value is the zero-based text column that fills it, with -1
// for a field no column feeds. Here field 0 takes column 0 and field 1 takes column 1.
constexpr ColumnMapping kSourceTranslation = {0, 1, -1, -1, -1, -1, -1, -1};

// Builds the expected row of a mapped split: always eight fields, one per mapping entry, the ones
// not given left empty. At most eight texts may be passed, because the loop writes by index
// without growing the row.
ImportRow Mapped(std::vector<std::u16string> first) {
  ImportRow row(8);
  // Set before the copy so that a third text replaces it: {go, 行く, Verb} ends with Verb, while
  // {word, Wort} keeps Noun. Even an empty mapped line is therefore expected to carry Noun.
  row[2] = u"Noun";
  for (size_t i = 0; i < first.size(); ++i) row[i] = first[i];
  return row;
}

// Without a mapping a row has 19 fields whatever the line holds; resize pads a short list with
// empty texts and would cut a longer one.
ImportRow Unmapped(std::vector<std::u16string> first) {
  first.resize(19);
  return first;
}

struct SplitCase {
  const char* name;
  std::u16string text;
  std::optional<ColumnMapping> mapping;
  std::vector<ImportRow> rows;
};

TEST(ImportSplittingTest, TextsBecomeRows) {
  const ColumnMapping posMapped = {0, 1, 2, -1, -1, -1, -1, -1};
  const ColumnMapping twice = {0, 0, -1, -1, -1, -1, -1, -1};
  // Field 0 reads column 1, field 1 column 0, field 4 column 5 and field 7 column 4. The line
  // Wort, word, vt, words, w3, w2 thus puts w2 in field 4 and w3 in field 7, and leaves fields 5
  // and 6 empty.
  const ColumnMapping inflections = {1, 0, 2, 3, 5, -1, -1, 4};
  std::vector<std::u16string> wide;
  std::u16string wideLine;
  // Makes the cells ca to cy, all different, so that a dropped or shifted column shows. Tabs go
  // only between cells: 24 tabs for 25 cells.
  for (int i = 0; i < 25; ++i) {
    wide.push_back(u"c" + std::u16string(1, static_cast<char16_t>(u'a' + i)));
    wideLine += (i ? u"\t" : u"") + wide.back();
  }
  // Two rules are easy to break here: a comment line yields no row while an empty line yields one,
  // and a line feed at the very end starts no further row.
  const SplitCase cases[] = {
      {"one mapped line", u"word\tWort\n", kSourceTranslation, {Mapped({u"word", u"Wort"})}},
      {"last line without LF, mapped", u"a\tb\nc\td", kSourceTranslation, {Mapped({u"a", u"b"}), Mapped({u"c", u"d"})}},
      {"last line without LF, unmapped", u"a\tb\nc\td", std::nullopt, {Unmapped({u"a", u"b"}), Unmapped({u"c", u"d"})}},
      {"keyword column", u"go\t行く\tvi\n", posMapped, {Mapped({u"go", u"行く", u"Verb"})}},
      {"Japanese label in keyword column", u"cat\t猫\t名詞", posMapped, {Mapped({u"cat", u"猫", u"Noun"})}},
      {"empty keyword column", u"cat\t猫\t\n", posMapped, {Mapped({u"cat", u"猫", u"Noun"})}},
      {"comment lines", u";;ZRJE2.0\na\n;x\tb\n", std::nullopt, {Unmapped({u"a"})}},
      {"blank before ;", u" ;x\n", std::nullopt, {Unmapped({u" ;x"})}},
      {"; inside a line", u"a;b\n", kSourceTranslation, {Mapped({u"a;b"})}},
      {"empty line mapped", u"a\n\nb\n", kSourceTranslation, {Mapped({u"a"}), Mapped({}), Mapped({u"b"})}},
      {"empty line unmapped", u"a\n\nb\n", std::nullopt, {Unmapped({u"a"}), Unmapped({}), Unmapped({u"b"})}},
      {"two tabs in a row", u"a\t\tc\n", std::nullopt, {Unmapped({u"a", u"", u"c"})}},
      {"25 columns keep 19",
       wideLine,
       std::nullopt,
       {Unmapped(std::vector<std::u16string>(wide.begin(), wide.begin() + 19))}},
      {"one column mapped twice", u"x\ty\n", twice, {Mapped({u"x", u"x"})}},
      {"inflections in any column order",
       u"Wort\tword\tvt\twords\tw3\tw2",
       inflections,
       {Mapped({u"word", u"Wort", u"Verb", u"words", u"w2", u"", u"", u"w3"})}},
      {"fewer columns than mapped", u"only", posMapped, {Mapped({u"only"})}},
      {"empty text", u"", std::nullopt, {}},
      {"only a comment without LF", u";c", kSourceTranslation, {}},
  };
  for (const SplitCase& c : cases) {
    const std::vector<ImportRow> rows = SplitImportText(c.text, c.mapping ? &*c.mapping : nullptr);
    EXPECT_EQ(rows, c.rows) << c.name;
  }
}

TEST(ImportSplittingTest, LinesMoveThePositionPastTheirLineFeed) {
  const std::u16string text = u";head\nword\tWort\nlast";
  size_t position = 0;
  EXPECT_EQ(ReadCommentLine(text, position), u";head");
  EXPECT_EQ(position, 6u);
  EXPECT_EQ(SplitImportLine(text, position, &kSourceTranslation), Mapped({u"word", u"Wort"}));
  EXPECT_EQ(position, 16u);
  EXPECT_EQ(SplitImportLine(text, position, nullptr), Unmapped({u"last"}));
  EXPECT_EQ(position, text.size());
  // Reading may start in the middle of a line: from position 1 the semicolon is already behind,
  // and the rest comes back as it stands.
  position = 1;
  EXPECT_EQ(ReadCommentLine(u";x", position), u"x");
  EXPECT_EQ(position, 2u);
}

struct CountCase {
  std::u16string text;
  std::vector<int> counts;  // one per call until the text is used up
};

TEST(ImportSplittingTest, FieldCountsOfLines) {
  const CountCase cases[] = {
      {u"", {0}},
      {u"\r", {0}},
      {u"\r\n", {0}},
      {u"x\n", {1}},
      {u"a\tb", {2}},
      {u"a\tb\n", {2}},
      {u"\t", {2}},
      {u"\t\t\r\n", {3}},
      {u"a\n\nb\tc\n", {1, 0, 2}},
      {std::u16string(u"a\tb\0c\td", 7), {2}},
  };
  for (const CountCase& c : cases) {
    size_t position = 0;
    std::vector<int> counts;
    // The body runs before the test so that an empty text still gets its one call and count 0.
    do {
      // The loop never moves the position itself. In a\n\nb\tc\n the first call stops on the line
      // feed at 1, the second steps over it and stops at 2 with count 0, and the third counts two
      // fields and stops at 6.
      counts.push_back(CountLineFields(c.text, position));
      ASSERT_TRUE(position == c.text.size() || c.text[position] == u'\n' || c.text[position] == 0);
    } while (position + 1 < c.text.size() && c.text[position] != 0);
    EXPECT_EQ(counts, c.counts) << std::string(c.text.begin(), c.text.end());
  }
}

// The line must start with a complete header: words after it are allowed, but a blank before it, a
// shortened form such as ;;ZREJ2 or another version ending is not.
TEST(ImportSplittingTest, HeaderLinesAreCaseInsensitivePrefixes) {
  const std::pair<std::u16string, bool> cases[] = {
      {u";;ZREJ User Dictionary Text File Format version A.1", true},
      {u";;ZREJ User Dictionary Text File Format version A.2 written today", true},
      {u";;zrej2.5 and more words", true},
      {u";;ZRJE2.0", true},
      {u";;ZREJ2", false},
      {u";;ZREJ User Dictionary Text File Format version A.3", false},
      {u" ;;ZRJE2.0", false},
      {u";", false},
  };
  for (const auto& [line, header] : cases)
    EXPECT_EQ(IsFormatHeaderLine(line), header) << std::string(line.begin(), line.end());
}

}  // namespace
