// Tests of the sentence ender: explicit ends, the end of input, the sentence bound, labels.
#include "engine/text/english_sentence_ender.h"

#include <gtest/gtest.h>

#include "engine/text/tests/text_chain_fixture.h"
#include "platform/kernel/code_pages.h"

namespace {

// Source → tokenizer → sentence ender, with the chain's abbreviation-period set.
struct EnderChain : TextChain {
  // The constructor body runs after every member is built, so the set behind the pointer already
  // exists. The ender keeps filling this chain's own set, so the chain must stay where it was
  // built while it is in use.
  explicit EnderChain(std::vector<ScriptedToken> script) : source(std::move(script)) {
    ender.SetAbbreviationPeriods(&periods);
  }
  // Pulling drains the scripted input up to and including EOF, so a chain gives its tokens once; a
  // second run needs a new chain.
  std::vector<TokenValue> Tokens() { return Pull(source, tokenizer, ender); }
  std::string Run() { return Format(Tokens()); }

  ScriptedProducer source;
  LexTokenizer tokenizer;
  EnglishSentenceEnder ender;
  // Holds token serials, not positions in the output, so a test has to translate an index into a
  // serial before comparing.
  std::set<uint32_t> periods;
};

std::string End(std::vector<ScriptedToken> script) { return EnderChain(std::move(script)).Run(); }

// Input that stops without a line end gets a Newline with no text before its EndOfSentence. Input
// with a line end of its own keeps that one, and no second Newline is added.
TEST(EnglishSentenceEnderTest, EndOfInputClosesTheSentenceWithANewline) {
  EXPECT_EQ(End(WordPieces({u"Hi there."})), R"(Word"Hi" Space" " Word"there" Period"." Newline EndOfSentence EOF)");
  EXPECT_EQ(End(WordPieces({u"Hi.\n"})), R"(Word"Hi" Period"." Newline"\n" EndOfSentence EOF)");
  EXPECT_EQ(End(WordPieces({u"  \n"})), R"(Space"  " Newline"\n" EOF)") << "blanks alone are no sentence";
  EXPECT_EQ(End({}), "EOF");
}

// Both periods, after "Mr" and after "left", pass through with no end behind them. The line end
// closes the whole line as one sentence.
TEST(EnglishSentenceEnderTest, PeriodsAloneDoNotEndSentences) {
  EXPECT_EQ(End(WordPieces({u"Mr. Smith left. He came back.\n"})),
            R"(Word"Mr" Period"." Space" " Word"Smith" Space" " Word"left" Period"." Space" " Word"He" Space" " )"
            R"(Word"came" Space" " Word"back" Period"." Newline"\n" EndOfSentence EOF)");
}

// SkippedSent closes " Two " by itself, so no EndOfSentence stands before it. Explicit ends add no
// Newline; only "Three", closed by the end of input, gets one.
TEST(EnglishSentenceEnderTest, ExplicitEndsAndSkippedSentencesEndSentences) {
  EXPECT_EQ(End({{kWord, u"One."},
                 {kEndOfSentence, u"", false},
                 {kWord, u" Two "},
                 {kSkippedSent, u"", false},
                 {kWord, u"Three"}}),
            R"(Word"One" Period"." EndOfSentence Space" " Word"Two" Space" " SkippedSent Word"Three" Newline )"
            R"(EndOfSentence EOF)");
}

// An end that cannot apply is turned into IgnoredEndOfSentence and stays in the stream. After
// ContinueSentence the end has no effect, so "a " and "b" come out as one sentence with one real
// end.
TEST(EnglishSentenceEnderTest, EndWithNothingBeforeItOrAfterAContinuationIsIgnored) {
  EXPECT_EQ(End({{kEndOfSentence, u"", false},
                 {kWord, u"a "},
                 {kContinueSentence, u"", false},
                 {kEndOfSentence, u"", false},
                 {kWord, u"b"}}),
            R"(IgnoredEndOfSentence Word"a" Space" " ContinueSentence IgnoredEndOfSentence Word"b" Newline )"
            R"(EndOfSentence EOF)");
  // Blanks do not count as something to end, so an end after them is ignored just like one at the
  // very start.
  EXPECT_EQ(End({{kWord, u"  "}, {kEndOfSentence, u"", false}, {kWord, u"x"}}),
            R"(Space"  " IgnoredEndOfSentence Word"x" Newline EndOfSentence EOF)");
}

TEST(EnglishSentenceEnderTest, QuotesOfTheSentenceArePaired) {
  EXPECT_EQ(End(WordPieces({u"He said \"go\u201D.\n"})),
            "Word\"He\" Space\" \" Word\"said\" Space\" \" OpenQuote\"\\\"\" Word\"go\" CloseQuote\"\u201D\" "
            "Period\".\" Newline\"\\n\" EndOfSentence EOF");
}

// A closer of the chain's own replaces the stage's member closer and gets its links.
TEST(EnglishSentenceEnderTest, AttachedQuoteCloserIsReadThrough) {
  class MarkedApostrophes : public EnglishQuoteCloser {
   public:
    // The base class builds the joined word, and this override only rewrites its text through
    // Texts(). The angle brackets in the output therefore prove both that the override ran and
    // that the text table was linked.
    TokenValue MakeApostropheWord(TokenValue quote, TokenValue following) override {
      TokenValue word = EnglishQuoteCloser::MakeApostropheWord(quote, following);
      std::u16string marked(u"<");
      marked.append(Texts()->TextOf(word));
      marked.push_back(u'>');
      Texts()->SetText(word, marked);
      return word;
    }
  } closer;
  // The tokenizer cuts "don't" into "don", a quote mark and "t". The closer joins the last two
  // into 't, which the override marks as <'t>. The closer is declared before the chain and so
  // outlives the ender that uses it.
  EnderChain chain(WordPieces({u"don't"}));
  chain.ender.AttachQuoteCloser(&closer);
  EXPECT_EQ(chain.Run(), R"(Word"don" Word"<'t>" Newline EndOfSentence EOF)");
  // A null pointer detaches the closer and does not leave the ender without one. The input is
  // already used up, so the next token is EOF again.
  chain.ender.AttachQuoteCloser(nullptr);
  TokenValue token = 0;
  EXPECT_EQ(TokenKindOf(chain.ender.NextToken(token)), kEOF) << "back on its own closer";
}

// A stretch of 5000 tokens without an end is cut there and closed, never held whole.
TEST(EnglishSentenceEnderTest, SentenceWithoutAnEndIsCutAtTheBound) {
  std::u16string text;
  // Each "ab " gives a word and a space, so the text makes 6000 tokens with no line end among
  // them.
  for (int i = 0; i < 3000; ++i) text += u"ab ";
  EnderChain chain(WordPieces({text}));
  std::vector<TokenValue> tokens = chain.Tokens();
  ASSERT_GT(tokens.size(), 5001u);
  // Tokens 0 to 4999 fill the first sentence, which puts its end at index 5000. The remaining 1000
  // form a second sentence that the end of input closes. The size check above must come first to
  // keep this index in range.
  EXPECT_EQ(TokenKindOf(tokens[5000]), kEndOfSentence);
  for (size_t i = 0; i < 5000; ++i) ASSERT_NE(TokenKindOf(tokens[i]), kEndOfSentence) << i;
  EXPECT_EQ(chain.Format({tokens.end() - 3, tokens.end()}), R"(Newline EndOfSentence EOF)");
  EXPECT_EQ(tokens.size(), 6000u + 1 + 1 + 2) << "all tokens, the cut's end, a newline, the last end, EOF";
}

// A mark is recorded when the label starts the line and more text follows on that line. "Chapter
// 5. Introduction" gives Chapter, space, 5, period, hence index 3. The same words in mid-line, or
// "5." followed by a line end, record nothing. In "1-a. x" index 1 is the dash, so the set can
// hold more than periods.
TEST(EnglishSentenceEnderTest, LinePeriodsOfLabelsAreRecorded) {
  struct Case {
    const char16_t* text;
    std::vector<size_t> labelPeriods;  // indexes in the output of the periods recorded
  } cases[] = {
      {u"Chapter 5. Introduction", {3}},
      {u"5. Item", {1}},
      {u"3a. Item", {1}},
      {u"Chap. Two", {1}},
      {u"Chap. 5. x", {1, 4}},
      {u"1-a. x", {1, 3}},
      {u"He read chapter 5. Then", {}},
      {u"5.\nItem", {}},
  };
  for (const Case& c : cases) {
    EnderChain chain(WordPieces({c.text}));
    std::vector<TokenValue> tokens = chain.Tokens();
    std::set<uint32_t> expected;
    // Serials come from the tokens of this run, since they are not known before the chain has been
    // pulled.
    for (size_t index : c.labelPeriods) expected.insert(TokenSerialOf(tokens[index]));
    EXPECT_EQ(chain.periods, expected) << zr::Utf16ToUtf8(c.text) << ": " << chain.Format(tokens);
  }
}

}  // namespace
