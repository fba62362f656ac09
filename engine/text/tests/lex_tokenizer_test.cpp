// Tests of the English tokenizer: token boundaries and kinds of the scanner rules, the end of
// input rules, and how upstream pieces, breaks and pass-through tokens are handled.
#include "engine/text/lex_tokenizer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "engine/stream/compound_token_database.h"
#include "platform/kernel/code_pages.h"
#include "engine/text/tests/text_chain_fixture.h"

namespace {

struct ScanCase {
  const char16_t* text;
  const char* tokens;  // printable form, without the final EOF
};

void ExpectScans(const std::vector<ScanCase>& cases) {
  for (const ScanCase& c : cases) {
    EXPECT_EQ(Tokenize(c.text), std::string(c.tokens) + (c.tokens[0] != '\0' ? " EOF" : "EOF"))
        << "input: " << zr::Utf16ToUtf8(c.text);
  }
}

TEST(LexTokenizerTest, AbbreviationsKeepInnerPeriodsAndLeaveTheFinalOne) {
  ExpectScans({
      {u"U.S.", R"(Word"U.S" Period".")"},
      {u"e.g. this", R"(Word"e.g" Period"." Space" " Word"this")"},
      {u"Mr. Smith", R"(Word"Mr" Period"." Space" " Word"Smith")"},
      {u"file_name.txt", R"(Word"file_name.txt")"},
      {u"end.", R"(Word"end" Period".")"},
      {u"Wait... what", R"(Word"Wait" Period"." Period"." Period"." Space" " Word"what")"},
      {u"so\u2026", "Word\"so\" Word\"\u2026\""},
  });
}

TEST(LexTokenizerTest, NumbersAndOrdinals) {
  ExpectScans({
      {u"3.14", R"(Number"3.14")"},
      {u"1,000,000", R"(Number"1,000,000")"},
      {u".5", R"(Number".5")"},
      {u"1,000th", R"(Word"1,000th")"},
      {u"21st", R"(Word"21st")"},
      {u"4th", R"(Word"4th")"},
      {u"22ND", R"(Word"22ND")"},
      {u"3a", R"(Word"3a")"},
  });
}

TEST(LexTokenizerTest, PhoneNumbersAndNumberSequences) {
  ExpectScans({
      {u"(555) 123-4567 and", R"(PhoneNumber"(555) 123-4567" Space" " Word"and")"},
      {u"12/25/98 ", R"(NumberSequence"12/25/98" Space" ")"},
      {u"12 / 3 ", R"(NumberSequence"12 / 3" Space" ")"},
      {u"12-34-56-78 ", R"(NumberSequence"12-34-56" Dash"-" Number"78" Space" ")"},
      {u"12-34x", R"(Number"12" Dash"-" Word"34x")"},
      {u"10-20.5", R"(Number"10" Dash"-" Number"20.5")"},
  });
}

// Rules that hold only at the very end of the input give the final mark back.
TEST(LexTokenizerTest, NumberSequenceAtTheEndOfInputGivesBackItsPeriod) {
  ExpectScans({
      {u"10-20.", R"(NumberSequence"10-20" Period".")"},
      {u"10-20. ", R"(NumberSequence"10-20" Period"." Space" ")"},
      {u"10-20", R"(NumberSequence"10-20")"},
      {u"call (555) 123-4567.", R"(Word"call" Space" " PhoneNumber"(555) 123-4567" Period".")"},
  });
}

TEST(LexTokenizerTest, InternetNames) {
  ExpectScans({
      {u"mail john@example.com.", R"(Word"mail" Space" " InternetName"john@example.com" Period".")"},
      {u"see www.example.com/path/page.html.",
       R"(Word"see" Space" " InternetName"www.example.com/path/page.html" Period".")"},
      {u"www.example.com", R"(Word"www.example.com")"},
      {u"http://example.com/a?b=1, then", R"(InternetName"http://example.com/a?b=1" Word"," Space" " Word"then")"},
      {u"c:\\temp\\file.txt", R"(InternetName"c:\\temp\\file.txt")"},
  });
}

// A name with the empty parentheses of a call or a manual section written against it is one
// word; parentheses with anything else inside, or apart from the word, stay tokens of their own.
TEST(LexTokenizerTest, CallsAndManualSectionsAreOneWord) {
  ExpectScans({
      {u"open() now", R"x(Word"open()" Space" " Word"now")x"},
      {u"see ls(1).", R"x(Word"see" Space" " Word"ls(1)" Period".")x"},
      {u"perl(3pm)", R"x(Word"perl(3pm)")x"},
      {u"os.path.join()", R"x(Word"os.path.join()")x"},
      {u"open (), x", R"x(Word"open" Space" " OpenParen"(" CloseParen")" Word"," Space" " Word"x")x"},
      {u"file(s)", R"x(Word"file" OpenParen"(" Word"s" CloseParen")")x"},
      {u"f(x)", R"x(Word"f" OpenParen"(" Word"x" CloseParen")")x"},
      {u"a (1)", R"x(Word"a" Space" " OpenParen"(" Number"1" CloseParen")")x"},
      {u"open(", R"x(Word"open" OpenParen"(")x"},
  });
}

TEST(LexTokenizerTest, BlanksLineEndsAndDashes) {
  ExpectScans({
      {u"a b", R"(Word"a" Space" " Word"b")"},
      {u"a   b", R"(Word"a" Tab"   " Word"b")"},
      {u"a\tb", R"(Word"a" Tab"\t" Word"b")"},
      {u"a\r\nb\nc", R"(Word"a" Newline"\r\n" Word"b" Newline"\n" Word"c")"},
      {u"a\u3000b", "Word\"a\" Space\"\u3000\" Word\"b\""},
      {u"a--b", R"(Word"a" Dash"--" Word"b")"},
      {u"**", R"(Bullet"**")"},
      {u"---", R"(Separator"---")"},
      {u"*** x", R"(Separator"*** " Word"x")"},
      {u"\u2022 item", "Dash\"\u2022\" Space\" \" Word\"item\""},
      {u"a+b ++", R"(Word"a" Plus"+" Word"b" Space" " Word"++")"},
  });
}

TEST(LexTokenizerTest, QuotesAndApostrophes) {
  ExpectScans({
      {u"''a''", R"(OpenQuote"''" Word"a" OpenQuote"''")"},
      {u"'a", R"(SingleOpenQuote"'" Word"a")"},
      {u"don't", R"(Word"don" SingleOpenQuote"'" Word"t")"},
      {u"\u201Ca\u201D", "OpenQuote\"\u201C\" Word\"a\" CloseQuote\"\u201D\""},
      {u"\u2018a\u2019", "SingleOpenQuote\"\u2018\" Word\"a\" SingleCloseQuote\"\u2019\""},
      {u"\"a\"", R"(OpenQuote"\"" Word"a" OpenQuote"\"")"},
  });
}

TEST(LexTokenizerTest, ScriptsAndSpecialMarks) {
  ExpectScans({
      {u"\u65E5\u672C\u8A9E\u3067\u3059", "Word\"\u65E5\u672C\u8A9E\u3067\u3059\""},
      {u"abc\u03B1\u03B2", "Word\"abc\" Word\"\u03B1\u03B2\""},
      {u"caf\u00E9", "Word\"caf\u00E9\""},
      {u"\u00E9", "Word\"\u00E9\""},
      {u"%END%", R"(EndOfSentence"%END%")"},
      {u"%cont%", R"(ContinueSentence"%cont%")"},
      {u"\U0001F600", "Word\"\U0001F600\""},
  });
  // A token's text ends at its first 0 unit (the text table's rule), so nothing after it is scanned.
  EXPECT_EQ(Tokenize(std::u16string(u"a\0b", 3)), R"(Word"a" EOF)");
}

TEST(LexTokenizerTest, WordCutAcrossUpstreamPiecesIsJoinedAndMarkupFollowsIt) {
  TextChain chain;
  ScriptedProducer source({{kWord, u"trans"}, {100, u"<b>"}, {kWord, u"lation"}, {kWord, u" done"}});
  LexTokenizer tokenizer;
  EXPECT_EQ(chain.Format(chain.Pull(source, tokenizer)), R"(Word"translation" Kind#100"<b>" Space" " Word"done" EOF)");
}

TEST(LexTokenizerTest, UpstreamTokenBreakSeparatesWordsAndIsDropped) {
  TextChain chain;
  ScriptedProducer source({{kWord, u"ab"}, {kTokenBreak, u"", false}, {kWord, u"cd"}, {kWord, u"e\u0001f"}});
  LexTokenizer tokenizer;
  EXPECT_EQ(chain.Format(chain.Pull(source, tokenizer)), R"(Word"ab" Word"cde" Space" " Word"f" EOF)")
      << "a break unit inside upstream text becomes a space";
}

TEST(LexTokenizerTest, ControlTokensComeOutAtTheirPositionAndAllBeforeEof) {
  TextChain chain;
  ScriptedProducer source({{kWord, u"one "},
                           {kEndOfSentence, u"", false},
                           {kWord, u"two"},
                           {kStopTranslating, u"", false},
                           {kSkippedSent, u"", false}});
  LexTokenizer tokenizer;
  EXPECT_EQ(chain.Format(chain.Pull(source, tokenizer)),
            R"(Word"one" Space" " EndOfSentence Word"two" StopTranslating SkippedSent EOF)");
}

TEST(LexTokenizerTest, TextTokensWithoutTextContributeNothing) {
  TextChain chain;
  ScriptedProducer source({{kWord, u"a"}, {kWord, u"", false}, {kSpace, u"b"}});
  LexTokenizer tokenizer;
  EXPECT_EQ(chain.Format(chain.Pull(source, tokenizer)), R"(Word"ab" EOF)");
}

TEST(LexTokenizerTest, EmptyInputGivesEofAndKeepsGivingIt) {
  TextChain chain;
  ScriptedProducer source({});
  LexTokenizer tokenizer;
  chain.Link(source);
  chain.Link(tokenizer);
  tokenizer.SetSource(&source);
  TokenValue token = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TokenKindOf(tokenizer.NextToken(token)), kEOF);
}

TEST(LexTokenizerTest, AfterTheEndEveryFurtherTokenIsEof) {
  TextChain chain;
  ScriptedProducer source(WordPieces({u"10-20"}));
  LexTokenizer tokenizer(&source, &chain.allocator, &chain.texts);
  chain.Link(source);
  EXPECT_EQ(chain.Format(PullUntilEof(tokenizer)), R"(NumberSequence"10-20" EOF)");
  TokenValue token = 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TokenKindOf(tokenizer.NextToken(token)), kEOF);
}

// Each translation has its own scanner state: tokenizers on several threads at once cut the
// same text the same way.
TEST(LexTokenizerTest, SeveralTranslationsScanAtOnce) {
  std::u16string text;
  for (int i = 0; i < 400; ++i) text += u"Call (555) 123-4567 or mail a.b@example.com on 12/25/98, don't wait. ";
  std::string expected = Tokenize(text);
  std::vector<std::string> results(6);
  std::vector<std::thread> threads;
  for (std::string& result : results) threads.emplace_back([&text, &result] { result = Tokenize(text); });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

// Text longer than the scanner's 8192-unit reads and its buffer arrives in pieces and leftovers.
TEST(LexTokenizerTest, LongUpstreamTextIsScannedAcrossBufferRefills) {
  std::u16string text;
  for (int i = 0; i < 30000; ++i) text += u"word ";
  TextChain chain;
  ScriptedProducer source(WordPieces({text, u"tail"}));
  LexTokenizer tokenizer;
  std::vector<TokenValue> tokens = chain.Pull(source, tokenizer);
  ASSERT_EQ(tokens.size(), 60002u);
  for (size_t i = 0; i < 60000; i += 2) {
    ASSERT_EQ(chain.texts.TextOf(tokens[i]), u"word") << i;
    ASSERT_EQ(TokenKindOf(tokens[i + 1]), kSpace) << i;
  }
  EXPECT_EQ(chain.texts.TextOf(tokens[60000]), u"tail");
}

// A run of units with no blank or line break in it is cut into tokens of at most
// kMaxRunLength units before the scanner sees it, so no run overflows the scanner's buffer or
// makes its scan slow; the text comes through whole, and nothing is written anywhere.
TEST(LexTokenizerTest, ARunLongerThanTheBoundIsCutIntoBoundedTokens) {
  const std::u16string cases[] = {
      std::u16string(70000, u'a'),
      std::u16string(70000, u'\u65E5'),
      u"see " + std::u16string(3 * LexTokenizer::kMaxRunLength, u'7') + u" then",
      std::u16string(LexTokenizer::kMaxRunLength, u'b'),
  };
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(text.size());
    TextChain chain;
    ScriptedProducer source(WordPieces({text}));
    LexTokenizer tokenizer;
    std::ostringstream diagnostics;
    tokenizer.SetDiagnosticStream(&diagnostics);
    std::vector<TokenValue> tokens;
    ASSERT_NO_THROW(tokens = chain.Pull(source, tokenizer));
    std::u16string joined;
    for (TokenValue token : tokens) {
      std::u16string_view piece = chain.texts.TextOf(token);
      EXPECT_LE(piece.size(), LexTokenizer::kMaxRunLength);
      joined += piece;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(diagnostics.str(), "");
  }
  // A run at the bound stays one token.
  EXPECT_EQ(Tokenize(std::u16string(LexTokenizer::kMaxRunLength, u'b') + u" c"),
            "Word\"" + std::string(LexTokenizer::kMaxRunLength, 'b') + "\" Space\" \" Word\"c\" EOF");
}

// Upstream text, a compound token (standing for one component with its own text) and more
// text, through a tokenizer with the compound database attached. Gives the scanned tokens,
// each followed by its recorded components in brackets when it has any.
std::string ScanAroundCompound(std::u16string before, std::u16string compoundText, std::u16string componentText,
                               std::u16string after) {
  TextChain chain;
  CompoundTokenDatabase compounds;
  auto make = [&chain](const std::u16string& text) {
    TokenValue token = chain.allocator.NewTokenId(kWord);
    chain.texts.SetText(token, text);
    return token;
  };
  TokenValue compound = make(compoundText);
  compounds.AddCompound(compound, {make(componentText)});
  PresetProducer source({make(before), compound, make(after)});
  LexTokenizer tokenizer(nullptr, nullptr, nullptr, &compounds);
  std::string out;
  for (TokenValue token : chain.Pull(source, tokenizer)) {
    if (!out.empty()) out += ' ';
    out += FormatToken(token, &chain.texts);
    std::vector<TokenValue> parts;
    if (compounds.FindComponents(token, parts)) out += "[" + chain.Format(parts) + "]";
  }
  return out;
}

TEST(LexTokenizerTest, TokenOverACompoundRecordsItsComponents) {
  EXPECT_EQ(ScanAroundCompound(u"ab", u"&", u"&amp;", u"cd more"),
            R"(Word"ab" Word"&"[Word"&amp;"] Word"cd" Space" " Word"more" EOF)");
}

TEST(LexTokenizerTest, WordAroundACompoundIsCutIntoPieces) {
  EXPECT_EQ(ScanAroundCompound(u"th", u"e", u"&#101;", u"me"), R"(Word"theme"[Word"th" Word"&#101;" Word"me"] EOF)");
}

}  // namespace
