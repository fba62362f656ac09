// Tests of the conversion writers against golden documents (generic, old-format and
// Japanese-to-English rows), with the engine's own schema lists; every document must load in the
// XML reader the engine's import uses. The single behaviours that decide a shape are also checked
// on their own.
#include <gtest/gtest.h>

#include "dictworkbench/conversion/conversion_writers.h"
#include "dictworkbench/conversion/tests/conversion_test_support.h"

namespace {

using conversion_testing::EngineSchemaLists;
using conversion_testing::ExpectGolden;
using conversion_testing::LoadedEntryCount;

std::vector<ImportRow> Unmapped(const std::u16string& text) { return SplitImportText(text, nullptr); }

TEST(ConversionWriterTest, GenericRows) {
  EngineSchemaLists lists;
  ConversionWriter writer(lists, u"English", u"Japanese");
  const std::vector<ImportRow> rows = {
      // Source, translation, a verb and its first inflection; "Past Participle" names an element
      // with "-" for its blank.
      {u"walk", u"歩く", u"Verb", u"walked", u"", u"walked", u"", u""},
      {u"seven", u"fields", u"Noun", u"", u"", u"", u""},
      {u"nine", u"fields", u"Noun", u"", u"", u"", u"", u"", u""},
      ImportRow(8),
      // Inflection 1 empty, 3 set; inflections past the noun's two names are dropped.
      {u"cat", u"猫", u"Noun", u"", u"", u"cats", u"x", u"y"},
      {u"<&>\"'",
       u"a\x1A"
       u"b\x85",
       u"Noun", u"", u"", u"", u"", u""},
  };
  const std::u16string document = writer.ConvertRows(rows);
  ExpectGolden("generic_rows.xml", document);
  EXPECT_EQ(LoadedEntryCount(document), 4);
}

TEST(ConversionWriterTest, MappedTextLineByLine) {
  EngineSchemaLists lists;
  ConversionWriter writer(lists, u"English", u"Japanese");
  const ColumnMapping mapping = {0, 1, 2, 3, -1, -1, -1, -1};
  // The second line has no part-of-speech column: its row is a noun again, without the verb's
  // inflection.
  const std::u16string text = u"walk\t歩く\tvt\twalked\n;comment\ncat\t猫\n\n";
  const std::u16string document = writer.ConvertText(text, &mapping);
  EXPECT_EQ(document, writer.ConvertRows(SplitImportText(text, &mapping)));
  EXPECT_EQ(LoadedEntryCount(document), 3);
  const size_t cat = document.find(u"<Singular>cat</Singular>");
  ASSERT_NE(cat, std::u16string::npos);
  EXPECT_EQ(document.find(u"walked", cat), std::u16string::npos);
}

TEST(ConversionWriterTest, ZeroRowsGiveTheFrameOnly) {
  EngineSchemaLists lists;
  ConversionWriter writer(lists, u"English", u"Japanese");
  const std::u16string document = writer.ConvertRows({});
  ExpectGolden("generic_no_rows.xml", document);
  EXPECT_EQ(LoadedEntryCount(document), 0);
}

TEST(ConversionWriterTest, OldFormatRows) {
  EngineSchemaLists lists;
  // A part of speech with a fourth slot: the row has no field for it.
  lists.slotNames[u"Verb"] = {u"1", u"2", u"3", u"4"};
  OldFormatConversionWriter writer(lists);
  const std::u16string text =
      u";;ZREJ User Dictionary Text File Format version A.2\n"
      // The worked shape: every part of the entry.
      u"take\t取る\tvt\ttook\ttaken\ttakes\ttaking\tを\tP\tgodan-r\t0.250000\t-0.5\t0.5\t0\t1\tに\t"
      u"action human\tabstract\tplace\n"
      // Weights present but all out of range: an empty LearningData element.
      u"lamp\t灯\tnoun\t\t\t\t\t\tAlways\t\t5\t1\t-1\t1.5\t\t\t\t\t\n"
      // Atoms with two blanks between them; "N" is not preferred; field 3 empty, field 4 not.
      u"run\t走る\tvi\t\tran\t\t\t\tN\t\t\t\t\t\t\t\tfood  time \t\t\n"
      // A part of speech without slots: no Semantics element whatever fields 16 to 18 hold.
      u"quickly\t速く\tadv\t\t\t\t\t\tp\tAutomatic\t0.5abc\t\t\t\t\t\tx\ty\tz\n"
      // Three fields only.
      u"cup\t茶碗\tn";
  const std::u16string document = writer.ConvertRows(Unmapped(text));
  ExpectGolden("old_format_rows.xml", document);
  EXPECT_EQ(LoadedEntryCount(document), 5);
  // Line by line into one reused row: the short last row keeps none of the longer rows' fields.
  EXPECT_EQ(writer.ConvertText(text, nullptr), document);
}

TEST(ConversionWriterTest, JapaneseToEnglishRows) {
  EngineSchemaLists lists;
  JEFormatConversionWriter writer(lists);
  const std::u16string text =
      u";;ZRJE2.0\n"
      // A noun with two categories and a head position of two characters.
      u"猫\tcat\t名詞\t子音\ta\t可算\t不規則\tkitties\t動植物/食物\t12354/12356\n"
      // Refused: no headword; the next row keeps its own part of speech.
      u"\tnothing\t名詞\n"
      // A verb whose head position defaults to 1; an unknown label gives an empty element; its
      // field 8 is the irregular past, not categories.
      u"走る\trun\t動詞\t子音\t自動詞\tする\tふつう\t不規則\tran\trun\tラ行五段\tfast\t\n"
      // A noun whose codes are separated by "//", with an unknown category between known ones.
      u"あい\tlove\t名詞\t母音\t\t\t\t\t部品/なし/食物\t12354//12356\n"
      u"静か\tquiet\t形容動詞\t子音\t不規則\tquieter\tquietest\t色\tquietly\n"
      u"とても\tvery\t副詞\t子音\t比較性なし\t\t\t程度\n"
      u"その\tthat\t連体詞\t子音\t規則\t\t\t量\n"
      u"そして\tand\t接続詞\t子音\n"
      u"超\tsuper\t接頭辞\t母音\n"
      u"たち\ts\t接尾辞\t子音\tthe\t可算\t規則\n"
      u"の上に\ton\t前置詞\t\n";
  const std::u16string document = writer.ConvertRows(Unmapped(text));
  ExpectGolden("je_rows.xml", document);
  EXPECT_EQ(LoadedEntryCount(document), 10);
  EXPECT_EQ(writer.ConvertText(text, nullptr), document);
}

TEST(ConversionWriterTest, PiecesOfAtomsCategoriesAndCodes) {
  using Pieces = std::vector<std::u16string>;
  using Atoms = std::vector<std::u16string_view>;
  EXPECT_EQ(OldFormatConversionWriter::SplitAtoms(u"a b"), (Atoms{u"a", u"b"}));
  EXPECT_EQ(OldFormatConversionWriter::SplitAtoms(u"a  b"), (Atoms{u"a", u"", u"b"}));
  EXPECT_EQ(OldFormatConversionWriter::SplitAtoms(u"a "), (Atoms{u"a"}));
  EXPECT_EQ(OldFormatConversionWriter::SplitAtoms(u""), Atoms{});
  EXPECT_EQ(JEFormatConversionWriter::SplitCategories(u"部品/x/食物"), (Pieces{u"Parts", u"", u"Food"}));
  EXPECT_EQ(JEFormatConversionWriter::SplitCategories(u"部品/"), (Pieces{u"Parts"}));
  EXPECT_EQ(JEFormatConversionWriter::SplitAtSlash(u"1/2//3"), (Pieces{u"1/", u"2/", u"/", u"3"}));
  EXPECT_EQ(JEFormatConversionWriter::SplitAtSlash(u"1/"), (Pieces{u"1/"}));
  const std::pair<std::u16string, std::u16string> codes[] = {
      {u"12354/12356", u"あい"},
      {u"12354//12356", u"あい"},
      {u"0/65/x/66abc", u"AB"},
      {u"65601", u"A"},  // modulo 65536
  };
  for (const auto& [field, characters] : codes)
    EXPECT_EQ(JEFormatConversionWriter::CharactersFromCodes(JEFormatConversionWriter::SplitAtSlash(field)), characters);
  // A long run of digits is reduced while it is read and never overflows.
  unsigned expected = 0;
  for (char16_t c : std::u16string(u"99999999999999999999999999999965"))
    expected = (expected * 10 + (c - u'0')) % 65536;
  EXPECT_EQ(JEFormatConversionWriter::CharactersFromCodes({u"99999999999999999999999999999965"}),
            std::u16string(1, static_cast<char16_t>(expected)));
}

TEST(ConversionWriterTest, WordFeaturesOfEmptyRows) {
  EngineSchemaLists lists;
  JEFormatConversionWriter writer(lists);
  // The part of speech is set by the entry; an empty noun row still has its subcategory.
  ImportRow noun(19);
  noun[0] = u"x";
  noun[2] = u"名詞";
  std::u16string entry;
  writer.WriteEntry(entry, 1, noun);
  EXPECT_NE(entry.find(u"<Noun-Subcategory-Tag>0</Noun-Subcategory-Tag>"), std::u16string::npos);
  std::u16string features;
  writer.WriteWordFeatures(features, 2, noun);
  EXPECT_EQ(features,
            u"\t\t<WordFeatures>\r\n\t\t\t<Noun-Subcategory-Tag>0</Noun-Subcategory-Tag>\r\n\t\t</WordFeatures>\r\n");
  ImportRow other = noun;
  other[2] = u"前置詞";
  writer.WriteEntry(entry, 1, other);
  features.clear();
  writer.WriteWordFeatures(features, 0, other);
  EXPECT_EQ(features, u"<WordFeatures>\r\n</WordFeatures>\r\n");
}

// The writer appends tags and text itself where the helper would leave them unchanged and hands
// everything else to the helper: every code unit, in a name, an element's text and an attribute's
// value, must come out as the helper's own operations write it.
class LineWriter : public ConversionWriter {
 public:
  using ConversionWriter::AttributeTagLine;
  using ConversionWriter::ConversionWriter;
  using ConversionWriter::EndTagLine;
  using ConversionWriter::StartTagLine;
  using ConversionWriter::TextLine;
};

TEST(ConversionWriterTest, LinesMatchTheHelperForEveryCodeUnit) {
  EngineSchemaLists lists;
  LineWriter writer(lists, u"English", u"Japanese");
  XMLCreatorHelper helper;
  for (char32_t code = 0; code <= 0xFFFF; ++code) {
    const char16_t c = static_cast<char16_t>(code);
    const std::u16string text = std::u16string(u"a") + c + u"b";
    const std::u16string lead = std::u16string(1, c) + u"x";
    std::u16string out;
    writer.TextLine(out, 1, u"POS", text);
    writer.TextLine(out, 0, text, u"v");
    writer.TextLine(out, 0, lead, u"v");
    writer.AttributeTagLine(out, 2, u"Slot", u"Name", text);
    writer.AttributeTagLine(out, 0, lead, text, u"v");
    writer.StartTagLine(out, 0, text);
    writer.EndTagLine(out, 0, lead);
    const std::u16string expected =
        u"\t" + helper.TextElement(u"POS", text) + kXmlLineEnd + helper.TextElement(text, u"v") + kXmlLineEnd +
        helper.TextElement(lead, u"v") + kXmlLineEnd + u"\t\t" + helper.StartTagWithAttribute(u"Slot", u"Name", text) +
        kXmlLineEnd + helper.StartTagWithAttribute(lead, text, u"v") + kXmlLineEnd + helper.StartTag(text) +
        kXmlLineEnd + helper.StartTag(kXmlEndTagSlash + lead) + kXmlLineEnd;
    ASSERT_EQ(out, expected) << "code unit " << static_cast<unsigned>(code);
  }
  // A surrogate pair is kept whole, a lone one left out, as the helper does.
  for (const std::u16string& text :
       {std::u16string(u"\xD83D\xDE00"), std::u16string(u"a\xD83D"), std::u16string(u"\xDE00")}) {
    std::u16string out;
    writer.TextLine(out, 0, u"POS", text);
    EXPECT_EQ(out, helper.TextElement(u"POS", text) + kXmlLineEnd);
  }
}

TEST(ConversionWriterTest, EngineKindsByFullName) {
  const std::tuple<std::u16string, bool, bool> cases[] = {
      {u"Verbatrix 4.2", true, false},
      {u"Ostravine 1.0", false, true},
      {u"verbatrix 4.2", false, false},
      {u"Lexiscope", false, false},
      {u"", false, false},
  };
  for (const auto& [name, ej, je] : cases) {
    EXPECT_EQ(IsEnglishToJapaneseEngine(name), ej);
    EXPECT_EQ(IsJapaneseToEnglishEngine(name), je);
  }
}

}  // namespace
