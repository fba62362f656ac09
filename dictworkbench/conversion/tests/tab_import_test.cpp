// Tests of the tab-separated import: decoding (byte-order marks, BOM-less UTF-8, Shift-JIS, EUC,
// line ends, end-of-file marks), measuring (header and comment lines, field counts, the column
// limit), what dialog 811 is opened with and how its answer picks the writer.
#include <gtest/gtest.h>

#include <optional>

#include "appframework/tests/framework_test_support.h"
#include "dictworkbench/conversion/conversion_fields.h"
#include "dictworkbench/conversion/conversion_vocabulary.h"
#include "dictworkbench/conversion/import_decoding.h"
#include "dictworkbench/conversion/tab_import.h"
#include "dictworkbench/conversion/tests/conversion_test_support.h"

namespace {

using conversion_testing::EngineSchemaLists;
using conversion_testing::LoadedEntryCount;

constexpr char16_t kEnglishToJapanese[] = u"Zorvander Verbatrix English to Japanese";
constexpr char16_t kJapaneseToEnglish[] = u"Zorvander Ostravine Japanese to English";
// The engine without an old format: the box is not offered for it and its label is empty, whereas
// both names above get one.
constexpr char16_t kOtherEngine[] = u"Some Other Engine";

// What the fake user does in dialog 811. kOk leaves the box as the import set it; the last two
// force it on or off before accepting.
enum class Answer { kOk, kCancel, kOkWithOldFormat, kOkWithoutOldFormat };

// Plays the import command's side: it supplies the names and schema lists, collects warnings
// instead of showing them, and answers the dialog from a preset. Tests set the public fields
// before the conversion and read warnings and opened after it.
class FakeImportHost : public TabImportHost {
 public:
  std::u16string EngineFullName() override { return engine; }
  std::u16string SourceLanguageName() override { return u"English"; }
  std::u16string TranslationLanguageName() override { return translationLanguage; }
  SchemaLists& Schema() override { return lists; }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  bool RunConversionFieldsDialog(ConversionFieldsRequest& request) override {
    // Copied before the answer changes anything, so the tests see the request as the import
    // prepared it, also when the dialog is cancelled.
    opened = request;
    if (answer == Answer::kCancel) return false;
    if (answer == Answer::kOkWithOldFormat) request.useOldFormat = true;
    if (answer == Answer::kOkWithoutOldFormat) request.useOldFormat = false;
    return true;
  }

  std::u16string engine = kEnglishToJapanese;
  std::u16string translationLanguage = u"Japanese";
  Answer answer = Answer::kOk;
  EngineSchemaLists lists;
  std::vector<std::string> warnings;
  // Stays empty unless the dialog was run, which lets a test tell "not opened" from "opened with
  // default values".
  std::optional<ConversionFieldsRequest> opened;
};

// Writes each UTF-16 unit low byte first, so 猫 (U+732B) becomes 2B 73. No ending zero is added;
// callers that need one append it.
std::string Utf16Le(const std::u16string& text, bool byteOrderMark) {
  std::string bytes = byteOrderMark ? "\xFF\xFE" : "";
  for (char16_t c : text) bytes += static_cast<char>(c & 0xFF), bytes += static_cast<char>(c >> 8);
  return bytes;
}

// Used to build wide lines: "cat" followed by 29 copies of a tab and x is a line of 30 fields.
std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// One file and everything its import should show. The table names only the members that differ
// from the defaults, and designated initializers must keep the order of declaration. With the
// defaults a case expects no warning, no dialog and an empty result.
struct ImportCase {
  const char* name;
  std::string bytes;
  std::u16string engine = kEnglishToJapanese;
  Answer answer = Answer::kOk;
  // Warnings shown (prefixes of the texts).
  std::vector<std::string> warnings = {};
  // Dialog 811: not opened when columnCount is 0.
  int columnCount = 0;
  // The mapping the dialog opens with, before the fake user answers.
  ColumnMapping mapping = {};
  bool useOldFormat = false;
  // The entries of the result (-1: empty result) and a text it must hold.
  int entries = -1;
  // When left empty, the search for it succeeds in any document, so only the entry count is
  // checked.
  std::u16string holds = {};
};

// Expected values belong to two moments: columnCount, mapping and useOldFormat describe the dialog
// as it opens, entries and holds the result after the answer. UncheckingTheBoxUsesTheMapping
// therefore expects useOldFormat true although the answer clears it, and a cancelled case still
// lists its columns. Headers, comments and blank lines alone count as no data and end in a warning
// without a dialog. The line of 30 fields gets both: a warning, then a dialog limited to 25
// columns.
const ImportCase kImportCases[] = {
    {.name = "EmptyFile", .bytes = "", .warnings = {"This file contains no data"}},
    {.name = "HeaderAlone", .bytes = ";;ZREJ2.5\r\n", .warnings = {"This file contains no data"}},
    {.name = "BlankLinesAlone", .bytes = "\r\n\n\r", .warnings = {"This file contains no data"}},
    {.name = "OneLetterPutsSourceAndTranslationOnColumnOne",
     .bytes = "a",
     .columnCount = 1,
     .mapping = {0, 0, -1, -1, -1, -1, -1, -1},
     .entries = 1},
    {.name = "LastLineWithoutLineFeedCountsItsFields",
     .bytes = "cat\tneko\r\ndog\tinu",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 2,
     .holds = u"inu"},
    {.name = "CommentLineTabsDoNotWiden",
     .bytes = "cat\tneko\n;\t\t\t\t\t\t\ndog\tinu\n",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 2},
    {.name = "EmptyLineBeforeAHeaderIsNoData",
     .bytes = "cat\tneko\n\n;;ZRJE2.0 later\t\t\t\n",
     .answer = Answer::kCancel,
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .useOldFormat = true,
     .entries = -1},
    {.name = "EightColumnsMapEveryField",
     .bytes = "walk\taruku\tVerb\twalked\twalked\twalks\twalking\tx\n",
     .columnCount = 8,
     .mapping = {0, 1, 2, 3, 4, 5, 6, 7},
     .entries = 1},
    {.name = "ThirtyFieldsAreCutToTwentyFive",
     .bytes = "cat" + Repeat("\tx", 29) + "\n",
     .warnings = {"Some lines in this file contained as many as 30 tabs. Fields past 25 tabs"},
     .columnCount = 25,
     .mapping = {0, 1, 2, 3, 4, 5, 6, 7},
     .entries = 1},
    {.name = "LowerCaseHeaderChecksTheOldFormatBox",
     .bytes = ";;zrej2.5\ncup\t茶碗\tn\n",
     .answer = Answer::kOk,
     .columnCount = 3,
     .mapping = {0, 1, 2, -1, -1, -1, -1, -1},
     .useOldFormat = true,
     .entries = 1,
     .holds = u"茶碗"},
    {.name = "HeaderAnywhereChecksTheBox",
     .bytes = "cup\t茶碗\n;;ZREJ User Dictionary Text File Format version A.2\n",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .useOldFormat = true,
     .entries = 1},
    {.name = "HeaderWithAnEngineOfNeitherKindLeavesTheBoxClear",
     .bytes = ";;ZREJ2.5\ncup\tchawan\n",
     .engine = kOtherEngine,
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 1},
    {.name = "OldFormatAskedOfAnEngineOfNeitherKindImportsNothing",
     .bytes = "cup\tchawan\n",
     .engine = kOtherEngine,
     .answer = Answer::kOkWithOldFormat,
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = -1},
    {.name = "JapaneseToEnglishFormat",
     .bytes = ";;ZRJE2.0\n猫\tcat\t名詞\n",
     .engine = kJapaneseToEnglish,
     .columnCount = 3,
     .mapping = {0, 1, 2, -1, -1, -1, -1, -1},
     .useOldFormat = true,
     .entries = 1,
     .holds = u"猫"},
    {.name = "UncheckingTheBoxUsesTheMapping",
     .bytes = ";;ZREJ2.5\ncup\tchawan\n",
     .answer = Answer::kOkWithoutOldFormat,
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .useOldFormat = true,
     .entries = 1},
    {.name = "CancelImportsNothing",
     .bytes = "cat\tneko\n",
     .answer = Answer::kCancel,
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = -1},
    {.name = "Utf16WithByteOrderMark",
     .bytes = Utf16Le(u"猫\tねこ\r\n犬\tいぬ", true),
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 2,
     .holds = u"いぬ"},
    {.name = "Utf8WithByteOrderMark",
     .bytes = "\xEF\xBB\xBF猫\tねこ\n",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 1,
     .holds = u"ねこ"},
    {.name = "Utf8WithoutByteOrderMark",
     .bytes = "walk\t歩く\ncat\t猫\n",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 2,
     .holds = u"歩く"},
    {.name = "ShiftJis",
     .bytes = "walk\t\x95\xe0\x82\xad\ncat\t\x94\x4c\n",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 2,
     .holds = u"歩く"},
    {.name = "Euc",
     // The trail byte 0xFE of 京 tells EUC from Shift-JIS.
     .bytes = "walk\t\xca\xe2\xa4\xaf\nTokyo\t\xc5\xec\xb5\xfe\n",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 2,
     .holds = u"東京"},
    {.name = "TrailingEndOfFileMarkIsNoLine",
     .bytes = "cat\tneko\r\n\x1A",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 1},
    {.name = "LoneCarriageReturnsEndLines",
     .bytes = "cat\tneko\rdog\tinu\r",
     .columnCount = 2,
     .mapping = {0, 1, -1, -1, -1, -1, -1, -1},
     .entries = 2},
};

class TabImportCaseTest : public testing::TestWithParam<ImportCase> {};

TEST_P(TabImportCaseTest, Converts) {
  const ImportCase& c = GetParam();
  // The warnings in the table are the English texts, so the language is fixed before the import
  // runs.
  ScopedUILanguage english(0);
  FakeImportHost host;
  host.engine = c.engine;
  host.answer = c.answer;
  // As the import command passes a file: its bytes and two zero bytes, all counted.
  std::string bytes = c.bytes;
  // Even the EmptyFile case thus hands over two bytes; a block of length zero is tried in the test
  // of the interface languages.
  bytes.append(2, '\0');
  const std::u16string result =
      ConvertTabSeparatedText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), host);

  // Must stop the test on a mismatch, because the loop below indexes both lists by the same
  // counter.
  ASSERT_EQ(host.warnings.size(), c.warnings.size());
  // rfind with start 0 can match only at the beginning, so each expected text is compared as a
  // prefix.
  for (size_t i = 0; i < c.warnings.size(); ++i)
    EXPECT_EQ(host.warnings[i].rfind(c.warnings[i], 0), 0u) << host.warnings[i];
  // A column count of 0 in the table stands for a dialog that never opened, so an unexpected
  // dialog fails here as well as a missing one.
  ASSERT_EQ(host.opened.has_value(), c.columnCount != 0);
  if (host.opened) {
    EXPECT_EQ(host.opened->columnCount, c.columnCount);
    EXPECT_EQ(host.opened->mapping, c.mapping);
    EXPECT_EQ(host.opened->useOldFormat, c.useOldFormat);
    // Offering the box depends on the engine alone, while checking it also needs a header line: an
    // ordinary file for a known engine opens with the box offered but clear.
    EXPECT_EQ(host.opened->offerOldFormat, c.engine != kOtherEngine);
    EXPECT_EQ(host.opened->checkBoxLabel, OldFormatBoxLabel(c.engine));
  }
  // An empty result is what a file without data, a cancelled dialog and the old format asked of an
  // engine without one have in common.
  if (c.entries < 0) {
    EXPECT_TRUE(result.empty());
  } else {
    EXPECT_EQ(LoadedEntryCount(result), c.entries);
    EXPECT_NE(result.find(c.holds), std::u16string::npos);
  }
}

// The case name becomes part of the test name, so it has to be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, TabImportCaseTest, testing::ValuesIn(kImportCases),
                         [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// Runs the no-data warning and the box label in each of the three languages. Only the Japanese
// label contains the engine's name, which is why the second engine is checked in that language
// afterwards.
TEST(TabImportTest, WarningsAndLabelsFollowTheInterfaceLanguage) {
  struct {
    int language;
    const char* noData;
    const char* label;
  } const kLanguages[] = {
      {0, "This file contains no data, so no conversion was performed.", "&Use Old Export Format"},
      {1, "このファイルにはデータがありませんので、変換は実行されませんでした。", "Verbatrix専用のテキスト変換(&U)"},
      {2, "Este archivo no contiene datos y no se realizó ninguna conversión.",
       "&Utilizar antiguo formato de Exportación"},
  };
  for (const auto& l : kLanguages) {
    ScopedUILanguage scope(l.language);
    FakeImportHost host;
    // A valid pointer with length 0: here not even the two ending zero bytes are present, and the
    // answer must still be the warning.
    ConvertTabSeparatedText(reinterpret_cast<const unsigned char*>(""), 0, host);
    // Compares the whole list, so a second warning or any change in the wording fails.
    EXPECT_EQ(host.warnings, std::vector<std::string>{l.noData});
    EXPECT_EQ(OldFormatBoxLabel(kEnglishToJapanese), l.label);
  }
  ScopedUILanguage japanese(1);
  EXPECT_EQ(OldFormatBoxLabel(kJapaneseToEnglish), "Ostravine専用のテキスト変換(&U)");
  EXPECT_EQ(OldFormatBoxLabel(kOtherEngine), "");
}

// Each field takes the column of its own index while there is one, and the rest get -1. The
// exception is a single column, which serves both source and translation. With 25 columns the
// mapping still ends at column 7, since it has eight fields.
TEST(TabImportTest, DefaultMappingFollowsTheWidestLine) {
  EXPECT_EQ(DefaultImportMapping(1), (ColumnMapping{0, 0, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(DefaultImportMapping(2), (ColumnMapping{0, 1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(DefaultImportMapping(4), (ColumnMapping{0, 1, 2, 3, -1, -1, -1, -1}));
  EXPECT_EQ(DefaultImportMapping(25), (ColumnMapping{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(ConversionFieldsTest, ItemsAndSharedColumns) {
  // The list starts with a blank item for "no column". The numbers shown count from 1 while
  // mappings count from 0, so column 2 appears as 3.
  EXPECT_EQ(ConversionFieldItems(1), (std::vector<std::u16string>{u" ", u"1"}));
  EXPECT_EQ(ConversionFieldItems(3), (std::vector<std::u16string>{u" ", u"1", u"2", u"3"}));
  // A column is shared when two fields name it, wherever they stand: fields 0 and 7 both on column
  // 0, or fields 6 and 7 both on column 7. Repeated -1 does not count, since those fields use no
  // column.
  const struct {
    ColumnMapping mapping;
    bool shared;
  } kMappings[] = {
      {{0, 0, -1, -1, -1, -1, -1, -1}, true},    {{0, -1, -1, -1, -1, -1, -1, -1}, false},
      {{-1, -1, -1, -1, -1, -1, -1, -1}, false}, {{0, 1, 2, 3, 4, 5, 6, 7}, false},
      {{0, 1, 2, 3, 4, 5, 6, 0}, true},          {{-1, 1, 2, 3, 4, 5, 7, 7}, true},
  };
  for (const auto& m : kMappings) EXPECT_EQ(HasSharedColumn(m.mapping), m.shared);
}

// The same document in every encoding must decode to the same text, with any mark removed. 猫 is in
// it because ASCII alone would not show a wrong choice of encoding.
TEST(ImportDecodingTest, ExchangeDocumentsDecodeByTheirMarks) {
  const std::u16string document = u"<DictEntryExportData>猫</DictEntryExportData>";
  const std::string utf8 = "<DictEntryExportData>猫</DictEntryExportData>";
  std::string bigEndian = "\xFE\xFF";
  for (char16_t c : document) bigEndian += static_cast<char>(c >> 8), bigEndian += static_cast<char>(c & 0xFF);
  // The last case gives its tail an explicit length of 4, since a plain literal would stop at its
  // first zero. The zero character ends the document, and the x after it must not appear.
  const struct {
    const char* name;
    std::string bytes;
  } kDocuments[] = {
      {"utf-8 without mark", utf8},
      {"utf-8 with mark", "\xEF\xBB\xBF" + utf8},
      {"utf-16 le with mark", Utf16Le(document, true)},
      {"utf-16 le without mark", Utf16Le(document, false)},
      {"utf-16 be with mark", bigEndian},
      {"ended by a zero", Utf16Le(document, false) + std::string("\0\0x\0", 4)},
  };
  for (const auto& d : kDocuments)
    EXPECT_EQ(DecodeExchangeDocument(reinterpret_cast<const unsigned char*>(d.bytes.data()), d.bytes.size()), document)
        << d.name;
}

TEST(ImportDecodingTest, TransferBlocksAreCheckedAndCapped) {
  // Passes exactly the string's own bytes; the terminator that std::string keeps behind them is
  // not counted.
  const auto decode = [](const std::string& bytes) {
    return DecodeTransferBlock(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  };
  EXPECT_EQ(decode(Utf16Le(u"ab", true) + std::string(2, '\0')), u"ab");
  // No zero: the block's end ends the text; an odd last byte is dropped.
  EXPECT_EQ(decode(Utf16Le(u"ab", false) + "c"), u"ab");
  EXPECT_EQ(decode(""), u"");
  // One byte is half a character, so nothing is left to decode.
  EXPECT_EQ(decode("\xFF"), u"");
  // At the cap the text is taken; one character more and the block is refused.
  std::string atCap(kMaxTransferCharacters * 2, 'a');
  // The cap counts characters, not bytes: twice as many bytes of 'a' pair up into exactly the
  // permitted number of characters 0x6161.
  EXPECT_EQ(decode(atCap).size(), kMaxTransferCharacters);
  atCap += "aa";
  EXPECT_EQ(decode(atCap), u"");
  // Bytes past the ending zero do not count.
  atCap[4] = atCap[5] = '\0';
  // The zero fills bytes 4 and 5, leaving two characters. The block is still longer than the cap,
  // so this shows that the text up to the zero is what is measured.
  EXPECT_EQ(decode(atCap), u"\x6161\x6161");
}

TEST(ImportDecodingTest, MultiByteUtf8IsRecognisedOnlyWhenWellFormed) {
  // Plain ASCII is false because it has no multi-byte sequence to recognise. The other refusals
  // are a sequence cut short (E7 8C), an overlong form (C0 AF), an encoded surrogate (ED A0 80), a
  // lone continuation byte (94) and a value above U+10FFFF (F4 90 80 80). The 94 4C pair is 猫 in
  // Shift-JIS, which must not pass for UTF-8.
  const struct {
    std::string bytes;
    bool utf8;
  } kTexts[] = {
      {"plain ascii", false}, {"caf\xC3\xA9", true},         {"\xE7\x8C\xAB", true},
      {"\xE7\x8C", false},    {"\xC0\xAF", false},           {"\xED\xA0\x80", false},
      {"\x94\x4c", false},    {"\xF0\x9F\x98\x80 ok", true}, {"\xF4\x90\x80\x80", false},
  };
  for (const auto& t : kTexts)
    EXPECT_EQ(IsMultiByteUtf8(reinterpret_cast<const unsigned char*>(t.bytes.data()), t.bytes.size()), t.utf8)
        << t.bytes;
}

}  // namespace
