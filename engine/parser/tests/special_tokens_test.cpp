/*
 * Checks the readings that a scan makes for tokens no dictionary entry covers directly: numbers,
 * years, decades, clock times, initials, identifiers, words in capitals, hyphen and slash
 * compounds, and spans with a set part of speech. The fixture registers the text of each token,
 * scans, and collects the words reported back. Tests then compare the grammar codes in a cell with
 * those of named generic-entry rows and look at the translations. Token kinds, flags and compound
 * marks are set by hand before the scan where a case needs them.
 */
#include <gtest/gtest.h>

#include "engine/dictionary/generic_entries.h"
#include "engine/common/sjis_strings.h"
#include "engine/common/sjis_text.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/parser/tests/lookup_fixture.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/code_pages.h"

namespace {

using lookup_test::AddWord;
using lookup_test::Tokens;

class SpecialTokenTest : public ::testing::Test {
 protected:
  // The three prepositions are known words, so a sentence such as "on 1st" reports nothing but the
  // token under test, which stands at index 1.
  SpecialTokenTest() {
    main.CreateTemporary(), main.SetDictionaryID(1);
    for (const char* word : {"on", "in", "at"}) AddWord(main, word, "PREP");
  }

  // Looks up the sentence (its raw tokens and texts registered, so source texts are known).
  void Scan(std::vector<TokenRecord> tokens) {
    context = std::make_unique<SentenceContext>(settings);
    // This loop must run before SetUp, because the tokens are moved away there.
    for (const TokenRecord& token : tokens) {
      texts.SetText(token.token, zr::ToUtf16(token.text, 932));
      context->rawTokens.push_back(token.token);
    }
    context->tokenTextTable = &texts;
    context->SetUp(std::move(tokens), runs, {});
    // The callback appends, so words from an earlier scan would otherwise remain in the list.
    reported.clear();
    // The callback captures nothing and receives the list through its data pointer, which is why
    // the address of reported is passed along.
    ScanSentence(
        *context,
        [](const char* text, uint16_t, void* data) { static_cast<std::vector<std::string>*>(data)->push_back(text); },
        &reported, main);
  }
  void Scan(const std::string& sentence) { Scan(Tokens(sentence)); }

  // The template names of the readings of cell (j, e), found through the generic-entry rows'
  // grammar codes and translations.
  std::vector<std::string> Translations(size_t j, size_t e) {
    // This local list hides the fixture's token text table of the same name.
    std::vector<std::string> texts;
    const ChartCell& cell = context->chartCells->Cell(j, e);
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      FinePOS_EX reading = context->chartCells->ChartFinePOS(cell.entries[i]);
      texts.push_back(reading.GetParaphrases().Current().GetText());
    }
    return texts;
  }
  // Entry i must exist, so tests that depend on the number of readings assert entryCount first.
  int GrammarCodeAt(size_t j, size_t e, int i = 0) {
    const ChartCell& cell = context->chartCells->Cell(j, e);
    return context->chartCells->ChartFinePOS(cell.entries[i]).GetGrammarCode();
  }
  // Looking the code up by row name keeps numeric codes out of the tests. The code starts at -1,
  // and an unknown row name fails the check with that name.
  static int RowCode(const char* row) {
    int code = -1;
    EXPECT_TRUE(FindGenericEntryRow(row, &code, nullptr, nullptr, nullptr)) << row;
    return code;
  }
  static std::string FullWidth(const char* digits) { return zr::DigitsToFullWidth(digits); }

  TranslatorSettings settings;
  Dictionary_EX main;
  // The context holds a pointer to this table. Declared before the context, the table is destroyed
  // after it.
  TokenTextTable texts;
  std::vector<TokenRange> runs;
  std::unique_ptr<SentenceContext> context;
  std::vector<std::string> reported;
};

TEST_F(SpecialTokenTest, NumbersOrdinalsAndYears) {
  // The ordinal ending is checked loosely: "2th" passes, "1nd" does not. 1999 is a year, but 1000
  // and 2201 are plain numbers, and a range of two years still counts as a year. A sign or hyphen
  // at either end makes the token no number.
  const struct {
    const char* text;
    const char* row;     // null: not a number
    const char* number;  // the translated digits
  } cases[] = {
      {"1st", "N_ORDNUM", "1"},
      {"22nd", "N_ORDNUM", "22"},
      {"3RD", "N_ORDNUM", "3"},
      {"1,000th", "N_ORDNUM", "1,000"},
      {"2th", "N_ORDNUM", "2"},
      {"1999", "N_YEAR", "1999"},
      {"1999-2000", "N_YEAR", "1999-2000"},
      {"1000", "N_DECINUM", "1000"},
      {"2201", "N_DECINUM", "2201"},
      {"3.14", "N_DECINUM", "3.14"},
      {"1,000", "N_DECINUM",
       "1\x81\x43"
       "000"},  // the grouping comma full width
      {"12/25", "N_DECINUM", "12/25"},
      {"99999999999999999999999", "N_DECINUM", "99999999999999999999999"},
      {"1nd", nullptr, nullptr},
      {",", nullptr, nullptr},
      {"-5", nullptr, nullptr},
      {"5-", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Scan(std::string("on ") + c.text);
    if (!c.row) {
      EXPECT_EQ(reported, std::vector<std::string>{c.text}) << c.text;  // unknown, or an identifier
      // The remaining checks would use the null row and number.
      continue;
    }
    EXPECT_TRUE(reported.empty()) << c.text;
    ASSERT_EQ(context->chartCells->Cell(1, 0).entryCount, 1) << c.text;
    EXPECT_EQ(GrammarCodeAt(1, 0), RowCode(c.row)) << c.text;
    // rfind with position 0 returns 0 exactly when the translation begins with these digits, so
    // text after them is allowed.
    EXPECT_EQ(Translations(1, 0)[0].rfind(FullWidth(c.number), 0), 0u) << c.text;
  }
}

// Figures and a number word that multiplies them are one number, in place of the figures alone:
// the word's value is its translation's.
TEST_F(SpecialTokenTest, FiguresWithAMultiplierWordAreOneNumber) {
  AddWord(main, "million", "NUMBER", "{\x95\x53\x96\x9C}");  // 百万
  AddWord(main, "hundred", "NUMBER", "{\x95\x53}");          // 百
  AddWord(main, "dozen", "NUMBER", "{\x8F\x5C\x93\xF1}");    // 十二
  AddWord(main, "miles", "N", "{\x83\x7D\x83\x43\x83\x8B}");
  // 649 x 1,000,000 is 649,000,000, written as 6 units of 億 and 4900 of 万.
  Scan("on 649 million");
  // Cell (2, 1) covers tokens 1 and 2, the figures together with the word.
  ASSERT_EQ(context->chartCells->Cell(2, 1).entryCount, 1);
  EXPECT_EQ(GrammarCodeAt(2, 1), RowCode("N_DECINUM"));
  EXPECT_EQ(Translations(2, 1)[0], zr::WCharsToSJISString(u"６億４９００万"));
  EXPECT_EQ(context->chartCells->Cell(1, 0).entryCount, 0);  // the figures alone are no reading
  // 2.5 x 100 gives 250, so a decimal fraction may be multiplied as well.
  Scan("on 2.5 hundred");
  ASSERT_EQ(context->chartCells->Cell(2, 1).entryCount, 1);
  EXPECT_EQ(Translations(2, 1)[0], FullWidth("250"));
  // A number word that is no power of ten, another word, or figures that are no count.
  for (const char* sentence : {"on 3 dozen", "on 3 miles", "on 3-4 million", "on 1999-2000 million"}) {
    // 十二 is 12 and no power of ten, "miles" is no number word, and the last two sentences hold
    // ranges, not one count. In each, the figures keep their own reading and the pair gets none.
    Scan(sentence);
    EXPECT_EQ(context->chartCells->Cell(2, 1).entryCount, 0) << sentence;
    EXPECT_EQ(context->chartCells->Cell(1, 0).entryCount, 1) << sentence;
  }
}

TEST_F(SpecialTokenTest, DecadesAreTimeNounsOfTheirYears) {
  Scan("in 1980s");
  EXPECT_TRUE(reported.empty());
  ASSERT_EQ(context->chartCells->Cell(1, 0).entryCount, 1);
  // The decade uses the identifier row for its grammar, so what marks it as a time is its
  // translation and its feature atom.
  EXPECT_EQ(GrammarCodeAt(1, 0), RowCode("N_IDENTIFIER"));
  EXPECT_EQ(Translations(1, 0)[0], "{" + FullWidth("1980") + "\x94\x4E\x91\xE3}");  // 年代
  FinePOS_EX reading = context->chartCells->ChartFinePOS(context->chartCells->Cell(1, 0).entries[0]);
  EXPECT_NE(reading.GetParaphrases().Current().GetFeatures()[0].atoms[0], 0);  // a time
  // Not decades: a year outside the years, a year not ending in 0, other lengths.
  for (const char* text : {"0990s", "1985s", "980s", "19800s", "1980x"}) {
    Scan(std::string("in ") + text);
    // Such tokens may still get other readings, so the check is that none of the translations
    // contains 年代.
    for (const std::string& translation : Translations(1, 0))
      EXPECT_EQ(translation.find("\x94\x4E\x91\xE3"), std::string::npos) << text;
  }
}

TEST_F(SpecialTokenTest, NumberSequencesAndClockTimes) {
  auto tokens = Tokens("at 3-5");
  // The kind decides here, not the text alone: "3-5" marked as a number sequence gets the row for
  // two numbers, while the same text unmarked, or a marked sequence of three numbers, is read as
  // N_DECINUM.
  tokens[1].token = WithTokenKind(tokens[1].token, kNumberSequence);
  Scan(tokens);
  EXPECT_EQ(GrammarCodeAt(1, 0), RowCode("DECIHYPHENDECI"));
  tokens = Tokens("at 3-5-7");
  tokens[1].token = WithTokenKind(tokens[1].token, kNumberSequence);
  Scan(tokens);
  EXPECT_EQ(GrammarCodeAt(1, 0), RowCode("N_DECINUM"));
  Scan("at 3-5");  // not a number sequence
  EXPECT_EQ(GrammarCodeAt(1, 0), RowCode("N_DECINUM"));

  tokens = Tokens("at 11th");
  // With both flags the token gets one reading as an hour and one as a minute, in that order, and
  // these two replace the ordinal reading that "11th" would otherwise have.
  tokens[1].flags2 = kTokenHourPart | kTokenMinutePart;
  Scan(tokens);
  ASSERT_EQ(context->chartCells->Cell(1, 0).entryCount, 2);
  EXPECT_EQ(GrammarCodeAt(1, 0, 0), RowCode("N_HOURNUM"));
  EXPECT_EQ(GrammarCodeAt(1, 0, 1), RowCode("N_MINNUM"));
}

TEST_F(SpecialTokenTest, InitialSequences) {
  GrammarStrings initialStrings;
  ASSERT_TRUE(FindGenericEntryRow("INITIALSEQUENCE", nullptr, &initialStrings, nullptr, nullptr));
  // A bar splits tokens without a space between them. The period in "U.S|." is a separate token
  // touching "U.S" and completes the initials, while after a space it does not. One letter is too
  // few, and a small letter breaks the sequence.
  const struct {
    const char* sentence;
    bool initials;
  } cases[] = {{"in U.S.A.", true}, {"in U.S|.", true}, {"in U.S .", false}, {"in A.", false}, {"in U.s.", false}};
  for (const auto& c : cases) {
    Scan(c.sentence);
    // A reading counts as an initial sequence when its first grammar string equals that of the
    // INITIALSEQUENCE row, whatever other readings share the cell.
    bool made = false;
    const ChartCell& cell = context->chartCells->Cell(1, 0);
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      FinePOS_EX reading = context->chartCells->ChartFinePOS(cell.entries[i]);
      made |= reading.GetGrammarStrings()[0] == initialStrings[0];
    }
    EXPECT_EQ(made, c.initials) << c.sentence;
  }
  Scan("in U.S.A.");
  FinePOS_EX reading = context->chartCells->ChartFinePOS(context->chartCells->Cell(1, 0).entries[0]);
  zr::FeatureRecords features = reading.GetParaphrases().Current().GetFeatures();
  EXPECT_NE(features[0].atoms[0], 0);  // the initial-sequence features
  // The features fill record 0 and leave record 1 empty.
  EXPECT_EQ(features[1].atoms[0], 0);
}

TEST_F(SpecialTokenTest, IdentifiersAndWordsInCapitals) {
  Scan("abc123");
  EXPECT_EQ(GrammarCodeAt(0, 0), RowCode("N_IDENTIFIER"));
  // The translation is a fixed marker, not the text of the token.
  EXPECT_EQ(Translations(0, 0)[0], kSurfaceFormTranslation);

  AddWord(main, "and", "CONJ");
  AddWord(main, "fox", "N");
  auto tokens = Tokens("CPU and RAM");
  // The flag is set by hand on the two words, and "and" stays an ordinary dictionary word between
  // them.
  tokens[0].flags = tokens[2].flags = kTokenAllCapitals;
  Scan(tokens);
  EXPECT_EQ(GrammarCodeAt(0, 0), RowCode("N_ALLCAPWORD"));
  EXPECT_EQ(Translations(0, 0)[0], "{CPU}");
  EXPECT_EQ(GrammarCodeAt(2, 0), RowCode("N_ALLCAPWORD"));
  // Words in capitals are still reported although they have received a reading.
  EXPECT_EQ(reported, (std::vector<std::string>{"CPU", "RAM"}));

  // Here three neighbouring words out of four are in capitals, and none of them may be read as an
  // N_ALLCAPWORD.
  tokens = Tokens("THE QUICK BROWN fox");
  for (int i = 0; i < 3; ++i) tokens[i].flags = kTokenAllCapitals;
  Scan(tokens);
  for (int i = 0; i < 3; ++i) {
    const ChartCell& cell = context->chartCells->Cell(i, 0);
    for (uint16_t k = 0; k < cell.entryCount; ++k) EXPECT_NE(GrammarCodeAt(i, 0, k), RowCode("N_ALLCAPWORD")) << i;
  }
}

TEST_F(SpecialTokenTest, HyphenSequencesGetReadingsUnlessTheSpanHasOne) {
  AddWord(main, "well", "ADV");
  AddWord(main, "-", "N");
  AddWord(main, "known", "ADJ");
  // The tokens are a, well, -, known and man, so the compound runs from token 1 to token 3 and its
  // cell is (3, 2).
  auto tokens = Tokens("a well|-|known man");
  tokens[1].compoundStarts = 1;
  tokens[3].compoundEnds = 1;
  Scan(tokens);
  ASSERT_EQ(context->tokenRuns.size(), 1u);
  EXPECT_EQ(context->tokenRuns[0].type, 1);
  EXPECT_EQ(context->tokenRuns[0].text, "{well-known}");
  // The sequence receives five readings of its own as long as the dictionary has none for the
  // whole span.
  EXPECT_EQ(context->chartCells->Cell(3, 2).entryCount, 5);
  EXPECT_EQ(GrammarCodeAt(3, 2), RowCode("N_HYPHEN"));

  AddWord(main, "well-known", "ADJ");
  // Scan takes the tokens by value, so the marked list can be used again after the new word is
  // added.
  Scan(tokens);
  EXPECT_EQ(context->chartCells->Cell(3, 2).entryCount, 1);  // the dictionary's own reading only
}

// Nouns joined by hyphens that are each a word of the dictionary are one compound noun, the
// parts' translations side by side, which also modifies with の; letters spelt out and words of
// other kinds keep the sequence's own readings.
TEST_F(SpecialTokenTest, HyphenatedNounsAreOneCompound) {
  AddWord(main, "cost", "N", "{\x94\xEF\x97\x70}");        // 費用
  AddWord(main, "efficiency", "N", "{\x8C\xF8\x97\xA6}");  // 効率
  AddWord(main, "-", "N");
  AddWord(main, "c", "N", "{c}");
  AddWord(main, "a", "N", "{a}");
  AddWord(main, "well", "ADV", "{well}");
  // Marks token 1 as the start and the last token but one as the end, so the text needs exactly
  // one word before the compound and one after it.
  const auto sequence = [](const char* text) {
    auto tokens = Tokens(text);
    tokens[1].compoundStarts = 1;
    tokens[tokens.size() - 2].compoundEnds = 1;
    return tokens;
  };
  Scan(sequence("a cost|-|efficiency ratio"));
  const ChartCell& cell = context->chartCells->Cell(3, 2);
  // Two readings replace the usual five: the noun first, then the modifier, both with the joined
  // translation 費用効率.
  ASSERT_EQ(cell.entryCount, 2);
  EXPECT_EQ(GrammarCodeAt(3, 2, 0), RowCode("N_HYPHEN"));
  EXPECT_EQ(GrammarCodeAt(3, 2, 1), RowCode("ADJ_HYPHEN"));
  EXPECT_EQ(Translations(3, 2), (std::vector<std::string>(2, "{\x94\xEF\x97\x70\x8C\xF8\x97\xA6}")));
  FinePOS_EX modifier = context->chartCells->ChartFinePOS(cell.entries[1]);
  EXPECT_EQ(modifier.GetParaphrases().Current().GetTargetPOS(), 138);  // NAno: with の
  // "c" and "a" are nouns in the dictionary but single letters, so they count as spelt out, and
  // "well" is an adverb. Both sequences fall back to the five general readings.
  for (const char* text : {"a c|-|a ratio", "a well|-|efficiency ratio"}) {
    Scan(sequence(text));
    EXPECT_EQ(context->chartCells->Cell(3, 2).entryCount, 5) << text;
    EXPECT_EQ(Translations(3, 2)[0].find('{'), 0u) << text;
  }
}

// Nouns and pronouns written as alternatives with slashes read as the first word does, with the
// words' translations joined by ／; words of other kinds are no such alternatives.
TEST_F(SpecialTokenTest, WordsWrittenAsAlternativesJoinTheirTranslations) {
  AddWord(main, "he", "PRN", "{\x94\xDE}");           // 彼
  AddWord(main, "she", "PRN", "{\x94\xDE\x8F\x97}");  // 彼女
  AddWord(main, "off", "PREP", "{off}");
  auto tokens = Tokens("on he/she");
  // The slash form is scanned as one token of the internet name kind, so the reading as
  // alternatives has to win over the address reading.
  tokens[1].token = WithTokenKind(tokens[1].token, kInternetName);
  Scan(tokens);
  ASSERT_EQ(context->chartCells->Cell(1, 0).entryCount, 1);
  EXPECT_EQ(GrammarCodeAt(1, 0), lookup_test::Code("PRN"));
  EXPECT_EQ(Translations(1, 0)[0], "{\x94\xDE}\x81\x5E{\x94\xDE\x8F\x97}");  // 彼／彼女
  EXPECT_TRUE(reported.empty());
  // These keep the address reading: two prepositions, a pronoun with a preposition, a missing
  // second word, and five words in a row.
  for (const char* text : {"on/off", "he/off", "he/", "he/she/he/she/he"}) {
    tokens = Tokens(std::string("on ") + text);
    tokens[1].token = WithTokenKind(tokens[1].token, kInternetName);
    Scan(tokens);
    EXPECT_EQ(GrammarCodeAt(1, 0), RowCode("N_INTERNET_ADDRESS")) << text;
  }
}

// The setting covers tokens 1 to 3. "big ice cream" covers tokens 0 to 2 and crosses its start, so
// it is cleared, while "ice cream" lies inside and stays.
TEST_F(SpecialTokenTest, PosSettingsMarkTheSpanAndClearCrossingCells) {
  AddWord(main, "big ice cream", "N");
  AddWord(main, "ice cream", "N");
  auto tokens = Tokens("big ice cream cake");
  Scan(tokens);
  // Without the setting the longer entry is found, so its absence later comes from the setting.
  ASSERT_EQ(context->chartCells->Cell(2, 2).entryCount, 1);
  // The context is built by hand because the settings must be added between SetUp and the scan.
  context = std::make_unique<SentenceContext>(settings);
  context->SetUp(tokens, {}, {});
  // The setting over "ice cream cake", one reversed and one past the sentence's end.
  context->posSettings = {{1, tokens[1].start, tokens[3].end}, {1, 5, 2}, {1, 0, 999}};
  ScanSentence(*context, nullptr, nullptr, main);
  const ChartCell& cell = context->chartCells->Cell(3, 2);
  EXPECT_TRUE(cell.cellFlags & kCellSegment);
  EXPECT_EQ(cell.posSetting, 1);
  ASSERT_EQ(cell.setPOSFinePOS.size(), 1u);
  // The reading made for the setting is kept in a list of its own, apart from the ordinary entries
  // of the cell.
  EXPECT_EQ(cell.setPOSFinePOS[0].first.GetGrammarCode(), RowCode("N_SETPOS"));
  EXPECT_EQ(context->chartCells->Cell(2, 2).entryCount, 0);  // "big ice cream" crosses the setting
  EXPECT_EQ(context->chartCells->Cell(2, 1).entryCount, 1);  // "ice cream" lies inside it
  // The setting that runs past the sentence starts at position 0, yet the first token stays
  // unmarked, so such a setting is ignored and not cut to fit.
  EXPECT_FALSE(context->chartCells->Cell(0, 0).cellFlags & kCellSegment);
}

}  // namespace
