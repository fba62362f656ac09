// Tests of the quote closer: per-token rules over scanned text, and sentence-wide pairing.
#include "engine/text/english_quote_closer.h"

#include <gtest/gtest.h>

#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/text/tests/text_chain_fixture.h"
#include "platform/kernel/code_pages.h"

namespace {

// A new closer is built for each text, so a quote left open in one case cannot influence the next.
std::string Close(const std::u16string& text) {
  EnglishQuoteCloser closer;
  return RunText(text, closer);
}

struct QuoteCase {
  const char16_t* text;
  const char* tokens;  // without the final EOF
};

// Appends the closing EOF token to each expected string. EXPECT_EQ does not stop the loop, so one
// run reports every failing case, with its input as UTF-8.
void ExpectCloses(const std::vector<QuoteCase>& cases) {
  for (const QuoteCase& c : cases)
    EXPECT_EQ(Close(c.text), std::string(c.tokens) + " EOF") << "input: " << zr::Utf16ToUtf8(c.text);
}

TEST(EnglishQuoteCloserTest, DoubleQuotesOpenAfterWhiteSpaceAndCloseBeforeIt) {
  ExpectCloses({
      {u"say \"hi\" now", R"(Word"say" Space" " OpenQuote"\"" Word"hi" CloseQuote"\"" Space" " Word"now")"},
      {u"\"Hi,\" he said", R"(OpenQuote"\"" Word"Hi" Word"," CloseQuote"\"" Space" " Word"he" Space" " Word"said")"},
      {u"it ended.\" Then", R"(Word"it" Space" " Word"ended" Period"." CloseQuote"\"" Space" " Word"Then")"},
      {u"a \" b", R"(Word"a" Space" " OpenQuote"\"" Space" " Word"b")"},
      {u"x\u201Cy\u201D", "Word\"x\" OpenQuote\"\u201C\" Word\"y\" CloseQuote\"\u201D\""},
      {u"\"Stop.\" He left.", R"(OpenQuote"\"" Word"Stop" Period"." CloseQuote"\"" Space" " Word"He" Space" " )"
                              R"(Word"left" Period".")"},
  });
}

TEST(EnglishQuoteCloserTest, ApostrophesJoinTheWordAfterThem) {
  ExpectCloses({
      {u"don't", R"(Word"don" Word"'t")"},
      {u"it\u2019s here", "Word\"it\" Word\"'\" Word\"s\" Space\" \" Word\"here\""},
      {u"rock 'n' roll", R"(Word"rock" Space" " OpenQuote"'" Word"n" CloseQuote"'" Space" " Word"roll")"},
      {u"'hello' there", R"(OpenQuote"'" Word"hello" CloseQuote"'" Space" " Word"there")"},
      {u"the '90s", R"(Word"the" Space" " OpenQuote"'" Word"90s")"},
      {u"No.'s", R"(Word"No" Period"." Word"'s")"},
  });
}

TEST(EnglishQuoteCloserTest, HyphensMinusSignsPlusSignsAndBullets) {
  // The neighbours choose the kind of a hyphen: blanks on both sides give Dash, a blank before and
  // a digit after give Minus, letters on both sides give Word. A trailing hyphen is
  // NonClosingHyphen before a space but Word before a newline.
  ExpectCloses({
      {u"a - b", R"(Word"a" Space" " Dash"-" Space" " Word"b")"},
      {u"a -5", R"(Word"a" Space" " Minus"-" Number"5")"},
      {u"a-b", R"(Word"a" Word"-" Word"b")"},
      {u"pre- and", R"(Word"pre" NonClosingHyphen"-" Space" " Word"and")"},
      {u"end-\nx", R"(Word"end" Word"-" Newline"\n" Word"x")"},
      {u"a -- b", R"(Word"a" Space" " Dash"--" Space" " Word"b")"},
      {u"+5 a+b", R"(Plus"+" Number"5" Space" " Word"a" Word"+" Word"b")"},
      {u"* item a*b", R"(Bullet"*" Space" " Word"item" Space" " Word"a" Word"*" Word"b")"},
  });
}

TEST(EnglishQuoteCloserTest, PeriodFollowedByAWordJoinsIt) {
  // Only the period that touches the word joins it: the three in Wait...and give Period, Period
  // and Word".and".
  ExpectCloses({
      {u"(see).Then", R"t(OpenParen"(" Word"see" CloseParen")" Word".Then")t"},
      {u"x. Then", R"(Word"x" Period"." Space" " Word"Then")"},
      {u"Wait...and", R"(Word"Wait" Period"." Period"." Word".and")"},
  });
}

// Sentence-wide pairing over tokens whose kinds the per-token rules left.
class CloseQuotesTest : public ::testing::Test {
 protected:
  // The kind is set by hand, so a test can start from any mix of quote kinds without running the
  // per-token rules.
  TokenValue Make(BYTE kind, std::u16string_view text) {
    TokenValue token = chain.allocator.NewTokenId(kind);
    chain.texts.SetText(token, text);
    return token;
  }
  std::string Run(std::vector<TokenValue> sentence) {
    // The second argument is the index of the last token, inclusive, so the sentence must not be
    // empty: size() - 1 would wrap around. Tokens are replaced in place, which is why the changed
    // vector can be formatted next.
    closer.CloseQuotes(sentence, sentence.size() - 1);
    return chain.Format(sentence);
  }
  TextChain chain;
  // Members are initialized in declaration order, so chain must stay above closer, which takes
  // pointers into it. Sharing them lets chain.Format read the text of tokens that the closer
  // creates.
  EnglishQuoteCloser closer{&chain.texts, &chain.allocator};
};

TEST_F(CloseQuotesTest, ClosingQuotePairsWithTheLastOpeningOfItsStyle) {
  // The closing double quote at index 3 passes over the single quote at index 2, whose style
  // differs, and pairs with index 0.
  EXPECT_EQ(Run({Make(kOpenQuote, u"\""), Make(kWord, u"abc"), Make(kOpenQuote, u"'"), Make(kCloseQuote, u"\"")}),
            R"(OpenQuote"\"" Word"abc" OpenQuote"'" CloseQuote"\"")");
  // A one-letter word before an unpaired single quote makes it an apostrophe.
  EXPECT_EQ(Run({Make(kOpenQuote, u"\""), Make(kWord, u"a"), Make(kOpenQuote, u"'"), Make(kCloseQuote, u"\"")}),
            R"(OpenQuote"\"" Word"a" Word"'" CloseQuote"\"")");
}

TEST_F(CloseQuotesTest, UnopenedQuoteAfterAPluralBecomesAnApostropheWord) {
  // This copy keeps the original token, so its serial can be compared after the vector's element
  // is replaced.
  TokenValue quote = Make(kCloseQuote, u"'");
  std::vector<TokenValue> sentence = {Make(kWord, u"boys"), quote, Make(kSpace, u" "), Make(kWord, u"toys")};
  closer.CloseQuotes(sentence, 3);
  EXPECT_EQ(chain.Format(sentence), R"(Word"boys" Word"'" Space" " Word"toys")");
  EXPECT_NE(TokenSerialOf(sentence[1]), TokenSerialOf(quote)) << "a new token takes the quote's place";
}

TEST_F(CloseQuotesTest, InchAndFootMarksAfterNumbers) {
  // The closing single mark after 6 has no opening partner and turns into a Word, while the
  // opening double mark after 5 keeps its kind.
  EXPECT_EQ(Run({Make(kNumber, u"5"), Make(kOpenQuote, u"\""), Make(kSpace, u" "), Make(kNumber, u"6"),
                 Make(kCloseQuote, u"'")}),
            R"(Number"5" OpenQuote"\"" Space" " Number"6" Word"'")");
  EXPECT_EQ(Run({Make(kOpenQuote, u"'"), Make(kNumber, u"99")}), R"(OpenQuote"'" Number"99")");
}

TEST_F(CloseQuotesTest, LeftoverQuotesArePairedByStyleThenInOrder) {
  // Both marks arrive with the wrong direction, and pairing swaps their kinds. Curly and straight
  // double quotes count as one style here; in the next case ' and `` differ, so only their order
  // pairs them.
  EXPECT_EQ(Run({Make(kCloseQuote, u"\u201C"), Make(kWord, u"hello"), Make(kOpenQuote, u"\"")}),
            "OpenQuote\"\u201C\" Word\"hello\" CloseQuote\"\\\"\"");
  EXPECT_EQ(Run({Make(kCloseQuote, u"'"), Make(kWord, u"hello"), Make(kOpenQuote, u"``")}),
            R"(OpenQuote"'" Word"hello" CloseQuote"``")");
}

TEST_F(CloseQuotesTest, OnlyTokensUpToTheLastIndexArePaired) {
  std::vector<TokenValue> sentence = {Make(kCloseQuote, u"\""), Make(kWord, u"a"), Make(kCloseQuote, u"\"")};
  // Index 1 leaves the last quote out of the pairing, so the first one finds no partner and both
  // keep their kinds.
  closer.CloseQuotes(sentence, 1);
  EXPECT_EQ(chain.Format(sentence), R"(CloseQuote"\"" Word"a" CloseQuote"\"")");
}

}  // namespace

namespace {

// Quotes in marked-up text: the tokens of an HTML document as the markup chain hands them on.
struct MarkupQuoteChain : TextChain {
  // The tags are loaded with the same text table that the tokens use; the base class has already
  // constructed it at this point.
  MarkupQuoteChain() { MarkupSchemeReader().LoadScheme(html, "builtin://HTMLMarkup", &texts, nullptr); }
  std::string Close(std::vector<ScriptedToken> script, bool withTags) {
    ScriptedProducer source(std::move(script));
    LexTokenizer tokenizer;
    EnglishQuoteCloser closer;
    // Without the tags the closer treats markup as ordinary preceding tokens, which gives the
    // tests a contrasting run.
    if (withTags) closer.SetMarkupTags(&html);
    return Format(Pull(source, tokenizer, closer));
  }
  SGMLMarkupTags html;
};

TEST(EnglishQuoteCloserTest, MarkupBetweenWordsAndQuotesIsNotThePreviousToken) {
  MarkupQuoteChain chain;
  // The quote looks past <b> to the space after say, and so it opens.
  EXPECT_EQ(chain.Close({{kWord, u"say "}, {kStartMarkup, u"<b>"}, {kWord, u"\"hi\""}, {kEndMarkup, u"</b>"}}, true),
            R"(Word"say" Space" " StartMarkup"<b>" OpenQuote"\"" Word"hi" CloseQuote"\"" EndMarkup"</b>" EOF)");
  // After a word, a quote behind a tag closes; were the tag the token before it, it would open.
  std::vector<ScriptedToken> script = {
      {kWord, u"it"}, {kStartMarkup, u"<b>"}, {kWord, u"'"}, {kEndMarkup, u"</b>"}, {kWord, u" is"}};
  EXPECT_EQ(chain.Close(script, true),
            R"(Word"it" StartMarkup"<b>" CloseQuote"'" EndMarkup"</b>" Space" " Word"is" EOF)");
  // Close takes the script by value, so the same one can run again. Only the quote's kind is
  // checked, as the rest of the output is not the point here.
  EXPECT_NE(chain.Close(script, false).find(R"(OpenQuote"'")"), std::string::npos);
}

}  // namespace
