// Tests of token preparation: records, pseudo-words, time suffixes, attached periods, quoted
// final punctuation, capitalisation marks and sequences, compounds and colon insertions.
#include "engine/text/token_preparer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/dictionary/compiled_dictionary.h"
#include "engine/text/tests/text_chain_fixture.h"

namespace {

// Prepares one sentence at a time and compares the records, ranges and insertions that come out.
// PrepareTokens takes hand-made tokens, for cases that need exact token kinds, while Prepare sends
// text through the tokenizer. Both leave the sentence in tokens and call Run, which fills the
// three result lists. Tests that change unjoinable or wordLists must do so before the next Run,
// and both settings stay in force until changed. Texts and Record then read the results, so they
// describe the latest run only.
class TokenPreparation : public ::testing::Test {
 protected:
  // Prepares a sentence given as tokens (kind, text); an EndOfSentence is appended.
  void PrepareTokens(const std::vector<std::pair<BYTE, std::u16string>>& sentence) {
    // Only the token list starts afresh; the allocator goes on counting, so the same sentence
    // prepared twice gets different serials.
    tokens.clear();
    for (const auto& [kind, text] : sentence) {
      tokens.push_back(chain.allocator.NewTokenId(kind));
      chain.texts.SetText(tokens.back(), text);
    }
    tokens.push_back(chain.allocator.NewTokenId(kEndOfSentence));
    Run();
  }
  // Tokenizes text as one sentence (its EOF replaced by an EndOfSentence) and prepares it.
  void Prepare(const std::u16string& text) {
    ScriptedProducer source(WordPieces({text}));
    LexTokenizer tokenizer;
    tokens = chain.Pull(source, tokenizer);
    // Pull returns the EOF as its last token, and this takes its place so that the list ends as a
    // sentence does.
    tokens.back() = chain.allocator.NewTokenId(kEndOfSentence);
    Run();
  }
  void Run() {
    // A new preparer for each run keeps anything remembered from an earlier sentence out of the
    // result.
    TokenPreparer preparer(&chain.allocator, &chain.texts, &unjoinable);
    preparer.SetWordListSource(wordLists);
    records.clear();
    ranges.clear();
    insertions.clear();
    preparer.NormalizePunctuationTokens(records, ranges, insertions, tokens);
  }
  // The record texts joined by "|".
  std::string Texts() const {
    std::string joined;
    for (const TokenRecord& record : records) joined += (joined.empty() ? "" : "|") + record.text;
    return joined;
  }
  // Returns the first record with this text, so a word that occurs twice needs an index instead. A
  // missing text fails the test and yields the first record, which requires at least one record.
  const TokenRecord& Record(const std::string& text) const {
    for (const TokenRecord& record : records)
      if (record.text == text) return record;
    ADD_FAILURE() << "no record " << text << " in " << Texts();
    return records.front();
  }
  TextChain chain;
  Dictionary_EX wordLists;
  std::set<uint32_t> unjoinable;
  std::vector<TokenValue> tokens;
  std::vector<TokenRecord> records;
  std::vector<TokenRange> ranges;
  std::vector<TokenInsertion> insertions;
};

TEST_F(TokenPreparation, PseudoWordsStandForPunctuationAndLayout) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"Wait...", "Wait|zxjDOTDOT"},    {u"Wait . . .", "Wait|zxjDOTDOT"}, {u"It rained\n", "It|rained|zxjCR"},
      {u"It rained", "It|rained|zxjCR"}, {u"It rained.", "It|rained|."},    {u"It rained\t", "It|rained|zxjCR"},
      {u"a\tb.", "a|zxjTAB|b|."},
  };
  // A sentence without a final mark gets one zxjCR, whether or not it ends in a real line break. A
  // tab becomes zxjTAB between words, but at the end it gives way to the zxjCR.
  for (const auto& [text, expected] : cases) {
    Prepare(text);
    EXPECT_EQ(Texts(), expected) << std::string(text.begin(), text.end());
  }
}

TEST_F(TokenPreparation, FinalPunctuationInsideClosingQuotesIsDoubledOut) {
  const std::pair<BYTE, std::string> marks[] = {{kQuestionMark, "zxjQMARKor0|zxjCLOSEQ|zxjQMARKorPRD"},
                                                {kExclamationMark, "zxjEXMRKor0|zxjCLOSEQ|zxjEXMRKorPRD"},
                                                {kPeriod, "zxjPRDor0|zxjCLOSEQ|."}};
  // The token kind decides the pseudo-word, not the text, which is "?" in all three rounds.
  for (const auto& [kind, expected] : marks) {
    PrepareTokens({{kWord, u"He"},
                   {kSpace, u" "},
                   {kWord, u"said"},
                   {kSpace, u" "},
                   {kOpenQuote, u"\""},
                   {kWord, u"Why"},
                   {kind, u"?"},
                   {kCloseQuote, u"\""}});
    EXPECT_EQ(Texts(), "He|said|zxjOPENQ|Why|" + expected);
    // Records 4 and 6 are the mark inside the quotes and its copy after them, and both carry the
    // same flags.
    EXPECT_EQ(records[4].flags2, 0x22);
    EXPECT_EQ(records[6].flags2, 0x22);
    // The copy has no characters of its own, so it sits with zero length at the end of the closing
    // quote.
    EXPECT_EQ(records[6].start, records[5].end);
    EXPECT_EQ(records[6].end, records[5].end);
  }

  // A comma before a closing quote changes places with it; each place keeps its positions.
  PrepareTokens({{kOpenQuote, u"\""},
                 {kWord, u"Yes"},
                 {kWord, u","},
                 {kCloseQuote, u"\""},
                 {kSpace, u" "},
                 {kWord, u"he"},
                 {kSpace, u" "},
                 {kWord, u"said"},
                 {kPeriod, u"."}});
  EXPECT_EQ(Texts(), "zxjOPENQ|Yes|zxjCLOSEQ|,|he|said|.");
  // The comma stood at 4 and the quote at 5. After the exchange the quote takes 4 and the comma
  // takes 5 along with the blank that follows, so positions still rise through the list.
  EXPECT_EQ(records[2].start, 4);
  EXPECT_FALSE(records[2].FollowedBySpace());
  EXPECT_EQ(records[3].start, 5);
  EXPECT_TRUE(records[3].FollowedBySpace());
}

TEST_F(TokenPreparation, PositionsCountTheShiftJisBytesOfEveryToken) {
  Prepare(u"Wait . . . now");
  ASSERT_EQ(Texts(), "Wait|zxjDOTDOT|now|zxjCR");
  EXPECT_EQ(records[0].start, 0);
  EXPECT_EQ(records[0].end, 4);
  EXPECT_TRUE(records[0].FollowedBySpace());
  // "Wait" fills 0 to 4 and a blank follows, so the run starts at 5; three periods and two blanks
  // bring it to 10.
  EXPECT_EQ(records[1].start, 5);
  EXPECT_EQ(records[1].end, 10) << "a run of periods spans the blanks between them";
  EXPECT_EQ(TokenKindOf(records[1].token), 32);
  EXPECT_EQ(records[2].start, 11);
  EXPECT_EQ(records[3].start, 14) << "the added line break has no length";
  EXPECT_EQ(records[3].end, 14);
  EXPECT_EQ(TokenKindOf(records[3].token), kNewline);

  Prepare(u"日本 is far.");
  EXPECT_EQ(records[0].end, 4) << "two double-byte characters";
  EXPECT_EQ(records[1].start, 5);
}

TEST_F(TokenPreparation, TimeSuffixesAreSplitFromNumbers) {
  Prepare(u"Meet at 5pm.");
  EXPECT_EQ(Texts(), "Meet|at|5|p.m|.");
  // The hour 5 has bit 0x80 in addition to the 0x40 that 25 also gets below.
  EXPECT_EQ(Record("5").flags2, 0xC0);
  // The suffix has zero length at the end of the number, so the two do not overlap.
  EXPECT_EQ(Record("p.m").start, Record("5").end);
  EXPECT_EQ(Record("p.m").end, Record("5").end);

  Prepare(u"Meet at 25pm.");
  EXPECT_EQ(Record("25").flags2, 0x40) << "a number above 24 is no hour";
  Prepare(u"Meet at 7AM.");
  EXPECT_EQ(Texts(), "Meet|at|7|a.m|.");
  Prepare(u"I am here.");
  EXPECT_EQ(Texts(), "I|am|here|.") << "no digit before the suffix";
}

TEST_F(TokenPreparation, PeriodsWrittenAgainstAWordJoinIt) {
  const std::vector<std::pair<BYTE, std::u16string>> sentence = {{kWord, u"Ask"}, {kSpace, u" "},    {kWord, u"Dr"},
                                                                 {kPeriod, u"."}, {kWord, u"Smith"}, {kSpace, u" "},
                                                                 {kWord, u"now"}, {kPeriod, u"."}};
  PrepareTokens(sentence);
  EXPECT_EQ(Texts(), "Ask|Dr.|Smith|now|.") << "nothing follows the final period";
  // "Dr" fills 4 to 6, and the joined period extends the record to 7.
  EXPECT_EQ(Record("Dr.").end, 7);

  // tokens[3] is the period after "Dr". Run is called directly because PrepareTokens would make
  // new tokens whose serials are not in the set.
  unjoinable = {TokenSerialOf(tokens[3])};
  Run();
  EXPECT_EQ(Texts(), "Ask|Dr|.|Smith|now|.") << "a period the translator keeps apart";

  unjoinable.clear();
  PrepareTokens({{kWord, u"Ask"},
                 {kSpace, u" "},
                 {kWord, u"Dr"},
                 {kPeriod, u"."},
                 {kOpenParen, u"("},
                 {kWord, u"x"},
                 {kCloseParen, u")"}});
  EXPECT_EQ(Texts(), "Ask|Dr|.|(|x|)|zxjCR") << "no joining before a parenthesis";
}

TEST_F(TokenPreparation, ColonsWithoutSpacesGetAnInsertion) {
  Prepare(u"The ratio 3:2 holds.");
  ASSERT_EQ(insertions.size(), 1u) << Texts();
  EXPECT_EQ(insertions[0].pseudoWord, "zxjCOLON_NOSPACE");
  // The insertion is tied to the colon's own record, and first and last are equal because it
  // covers that one record.
  EXPECT_EQ(records[insertions[0].first].text, ":");
  EXPECT_EQ(insertions[0].second, insertions[0].first);

  // One blank after the colon is enough to prevent the insertion.
  Prepare(u"Note: this holds.");
  EXPECT_TRUE(insertions.empty());
}

TEST_F(TokenPreparation, CapitalisedSequencesBecomeRanges) {
  Prepare(u"We like Bank of America Corp today.");
  // "We" is cut off by "like", and "of" is kept because capitalised words stand on both sides of
  // it. The range therefore runs from "Bank" to "Corp" and ends before "today".
  ASSERT_EQ(ranges.size(), 1u) << Texts();
  EXPECT_EQ(ranges[0].type, 3);
  EXPECT_EQ(records[ranges[0].first].text, "Bank");
  EXPECT_EQ(records[ranges[0].last].text, "Corp");

  Prepare(u"We like Bank of today.");
  ASSERT_EQ(ranges.size(), 0u) << "a trailing connector is dropped, leaving one word";
  // The connector is dropped here too, but two capitalised words remain, which is enough for a
  // range.
  Prepare(u"We like Bank Street of today.");
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(records[ranges[0].last].text, "Street");
  Prepare(u"We met on Monday June first.");
  EXPECT_TRUE(ranges.empty()) << "day and month names end a run";
}

TEST_F(TokenPreparation, CapitalsAreMarked) {
  Prepare(u"The NASA team met Smith.");
  // Bit 0x08 marks a word all in capitals and bit 0x04 a capital that stands out among small
  // words, so "NASA" has both and "Smith" is tested for the second.
  EXPECT_EQ(Record("NASA").flags & 0x08, 0x08u);
  EXPECT_EQ(Record("The").flags, 0u) << "the first word of the sentence";
  EXPECT_EQ(Record("Smith").flags & 0x04, 0x04u) << "a capital among small words";
  EXPECT_EQ(Record("NASA").flags & 0x04, 0x04u);

  Prepare(u"ALL CAPS HERE.");
  EXPECT_EQ(Record("CAPS").flags, 0x08u) << "no small words at that depth";
}

TEST_F(TokenPreparation, HyphenatedCompoundsAreCounted) {
  auto marks = [this]() {
    std::string joined;
    for (const TokenRecord& record : records)
      joined += record.text + ":" + std::to_string(record.compoundStarts) + std::to_string(record.compoundEnds) + " ";
    return joined;
  };
  PrepareTokens({{kWord, u"a"},
                 {kSpace, u" "},
                 {kWord, u"well"},
                 {kWord, u"-"},
                 {kWord, u"known"},
                 {kSpace, u" "},
                 {kWord, u"state"},
                 {kWord, u"-"},
                 {kWord, u"of"},
                 {kWord, u"-"},
                 {kWord, u"art"},
                 {kSpace, u" "},
                 {kWord, u"idea"},
                 {kPeriod, u"."}});
  // "state-of-art" counts as one compound, opened by "state" and closed by "art"; the hyphens and
  // "of" between them count nothing.
  EXPECT_EQ(marks(), "a:00 well:10 -:00 known:01 state:10 -:00 of:00 -:00 art:01 idea:00 .:00 ");

  PrepareTokens({{kWord, u"a"},
                 {kSpace, u" "},
                 {kWord, u"well"},
                 {kSpace, u" "},
                 {kWord, u"-"},
                 {kSpace, u" "},
                 {kWord, u"known"},
                 {kPeriod, u"."}});
  EXPECT_EQ(Record("well").compoundStarts, 0) << "spaces around the hyphen";
  PrepareTokens({{kWord, u"well"}, {kWord, u"-"}, {kNewline, u"\n"}, {kWord, u"known"}, {kPeriod, u"."}});
  EXPECT_EQ(Record("well").compoundStarts, 1) << "a line break after the hyphen still joins";
}

TEST_F(TokenPreparation, TheSystemWordListsKeepOrdinaryCapitalsOutOfSequences) {
  const char* path = ZR_SYSTEM_DICTIONARY;
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "the build did not make " << path;
  int fd = open(path, O_RDONLY);
  ASSERT_GE(fd, 0);
  // Must be set before Prepare, because Run passes the word lists to each new preparer.
  wordLists = Dictionary_EX(new DictionaryRep_EX_50Compiled(fd));
  Prepare(u"The Bank of America Corp opened.");
  ASSERT_EQ(ranges.size(), 1u) << Texts();
  // "The" is capitalised and stands directly before "Bank", so without the word lists' help it
  // could become the start of the range.
  EXPECT_EQ(records[ranges[0].first].text, "Bank");
  EXPECT_EQ(records[ranges[0].last].text, "Corp");
}

}  // namespace

TEST_F(TokenPreparation, CommandLineOptionsAreOneWord) {
  // Two hyphens make an option only when a word follows at once and none stands directly before.
  // "late -- we" fails the first condition and "late--we" the second, so both stay dashes.
  const std::pair<std::u16string, std::string> texts[] = {
      {u"Run it with --help now.", "Run|it|with|--help|now|."},
      {u"Set it (--quiet) here.", "Set|it|(|--quiet|)|here|."},
      {u"Try --verbose.", "Try|--verbose|."},
      {u"It was late -- we left.", "It|was|late|zxjDASH|we|left|."},
      {u"It was late--we left.", "It|was|late|zxjDASH|we|left|."},
  };
  for (const auto& [text, expected] : texts) {
    Prepare(text);
    EXPECT_EQ(Texts(), expected) << std::string(text.begin(), text.end());
  }
  // Hyphens inside words reach preparation as words of their own.
  using Tokens = std::vector<std::pair<BYTE, std::u16string>>;
  // Each option arrives in pieces and must come out as one record: "--", "no", "-", "gpu", "-" and
  // "2" become "--no-gpu-2". A blank, a closing quote or the final period ends it.
  const std::pair<Tokens, std::string> tokenCases[] = {
      {{{kWord, u"Add"},
        {kSpace, u" "},
        {kDash, u"--"},
        {kWord, u"no"},
        {kWord, u"-"},
        {kWord, u"gpu"},
        {kWord, u"-"},
        {kNumber, u"2"},
        {kSpace, u" "},
        {kWord, u"now"},
        {kPeriod, u"."}},
       "Add|--no-gpu-2|now|."},
      {{{kWord, u"Use"},
        {kSpace, u" "},
        {kWord, u"-"},
        {kWord, u"s"},
        {kSpace, u" "},
        {kWord, u"or"},
        {kSpace, u" "},
        {kDash, u"--"},
        {kWord, u"with"},
        {kWord, u"-"},
        {kWord, u"z"},
        {kWord, u"="},
        {kWord, u"yes"},
        {kPeriod, u"."}},
       "Use|-s|or|--with-z=yes|."},
      {{{kWord, u"Type"},
        {kSpace, u" "},
        {kOpenQuote, u"\""},
        {kWord, u"sort"},
        {kSpace, u" "},
        {kDash, u"--"},
        {kWord, u"debug"},
        {kCloseQuote, u"\""},
        {kPeriod, u"."}},
       "Type|zxjOPENQ|sort|--debug|zxjCLOSEQ|."},
      {{{kOpenQuote, u"\""}, {kDash, u"--"}, {kWord, u"all"}, {kCloseQuote, u"\""}, {kPeriod, u"."}},
       "zxjOPENQ|--all|zxjCLOSEQ|."},
      // A compound, a hyphen before a number and a hyphen at a word's end stay as they were.
      {{{kWord, u"well"}, {kWord, u"-"}, {kWord, u"known"}, {kPeriod, u"."}}, "well|-|known|."},
      {{{kWord, u"to"}, {kSpace, u" "}, {kWord, u"-"}, {kNumber, u"5"}, {kPeriod, u"."}}, "to|-|5|."},
      {{{kDash, u"--"}, {kWord, u"x"}, {kWord, u"-"}, {kSpace, u" "}, {kWord, u"y"}, {kPeriod, u"."}}, "--x|-|y|."},
  };
  for (const auto& [sentence, expected] : tokenCases) {
    PrepareTokens(sentence);
    EXPECT_EQ(Texts(), expected);
  }
  PrepareTokens({{kWord, u"Use"}, {kSpace, u" "}, {kDash, u"--"}, {kWord, u"all"}, {kPeriod, u"."}});
  // The joined record spans all its pieces: the dashes fill 4 to 6 and "all" 6 to 9.
  EXPECT_EQ(Record("--all").start, 4);
  EXPECT_EQ(Record("--all").end, 9);
}

TEST_F(TokenPreparation, QuotedStretchesBecomeRanges) {
  // Words between quotation marks (the tokenizer's quote closer has told opening from closing
  // ones), and the first and last word of the sentence's type-4 range ("" where it has none).
  auto sentence = [](std::vector<std::u16string> quoted, std::vector<std::pair<BYTE, std::u16string>> end) {
    std::vector<std::pair<BYTE, std::u16string>> tokens = {{kWord, u"Run"}, {kSpace, u" "}, {kOpenQuote, u"\""}};
    for (size_t i = 0; i < quoted.size(); ++i) {
      if (i > 0) tokens.push_back({kSpace, u" "});
      // A lone "." must have the period kind to count as punctuation; the other pieces are passed
      // as words, even "-" and "--all".
      tokens.push_back({quoted[i] == u"." ? kPeriod : kWord, quoted[i]});
    }
    tokens.insert(tokens.end(), end.begin(), end.end());
    return tokens;
  };
  const std::pair<BYTE, std::u16string> closed[] = {{kCloseQuote, u"\""}, {kSpace, u" "}, {kWord, u"now"}};
  const std::vector<std::pair<BYTE, std::u16string>> after(std::begin(closed), std::end(closed));
  // A single word, nine words, a period inside the quotes or a missing closing quote gives no
  // range. "June bride" does give one, although a month name ends a run of capitalised words.
  const std::tuple<std::vector<std::pair<BYTE, std::u16string>>, std::string, std::string> cases[] = {
      {sentence({u"git", u"format", u"-", u"patch"}, after), "git", "patch"},
      {sentence({u"cpp", u"--all", u"-P"}, after), "cpp", "-P"},
      {sentence({u"ls", u"docs/html"}, after), "ls", "docs/html"},
      {sentence({u"June", u"bride"}, after), "June", "bride"},
      {sentence({u"OK"}, after), "", ""},
      {sentence({u"x.y", u"won", u"."}, {{kCloseQuote, u"\""}}), "", ""},
      {sentence({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"-i"}, after), "", ""},
      {sentence({u"a", u"-b"}, {{kSpace, u" "}, {kWord, u"now"}}), "", ""},
  };
  for (const auto& [tokens, first, last] : cases) {
    PrepareTokens(tokens);
    std::vector<TokenRange> quoted;
    // Other kinds of range may appear in the same sentence, so only type 4 is compared.
    std::copy_if(ranges.begin(), ranges.end(), std::back_inserter(quoted),
                 [](const TokenRange& range) { return range.type == 4; });
    // An empty first word means that no range is expected, and the lookups below would have
    // nothing to read.
    if (first.empty()) {
      EXPECT_TRUE(quoted.empty()) << Texts();
      continue;
    }
    ASSERT_EQ(quoted.size(), 1u) << Texts();
    EXPECT_EQ(records[quoted[0].first].text, first) << Texts();
    EXPECT_EQ(records[quoted[0].last].text, last) << Texts();
  }
}

TEST_F(TokenPreparation, PlusSignsAfterANameJoinIt) {
  // The signs join when they touch a name and no word follows directly. "a+b" has a word after the
  // sign and "100+" begins with a number, so both give zxjPLUS. In "C ++" the blank keeps the
  // signs apart, and they remain a record of their own.
  const std::pair<std::u16string, std::string> cases[] = {
      {u"The C++ code.", "The|C++|code|."},
      {u"Use GTK+, not Qt.", "Use|GTK+|,|not|Qt|."},
      {u"Link libstdc++ now.", "Link|libstdc++|now|."},
      {u"It is GPLv2+.", "It|is|GPLv2+|."},
      // A sum, a number and signs standing apart keep their signs.
      {u"Take a+b now.", "Take|a|zxjPLUS|b|now|."},
      {u"Over 100+ files.", "Over|100|zxjPLUS|files|."},
      {u"It is C ++ here.", "It|is|C|++|here|."},
  };
  for (const auto& [text, expected] : cases) {
    Prepare(text);
    EXPECT_EQ(Texts(), expected) << std::string(text.begin(), text.end());
  }
}
