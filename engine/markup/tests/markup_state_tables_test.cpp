// The markup state of recorded documents: element paths, matched ends, preceding tags.
#include "engine/markup/markup_state_tables.h"

#include <gtest/gtest.h>

#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/tests/markup_chain_support.h"

namespace {

class MarkupStateTablesTest : public ::testing::Test, public MarkupChainFixture {
 protected:
  // Records the document's tokens (as the tokenizer cuts them, one Word per unit) and returns
  // them, EOF left out.
  std::vector<TokenValue> Record(const std::u16string& document) {
    std::vector<TokenValue> tokens = PullUntilEof(Tokenizer(document));
    tokens.pop_back();
    for (TokenValue token : tokens) state.Record(token);
    return tokens;
  }
  // The first recorded Word whose text is the unit.
  TokenValue WordOf(const std::vector<TokenValue>& tokens, char16_t unit) {
    for (TokenValue token : tokens) {
      if (TokenKindOf(token) == kWord && texts.TextOf(token) == std::u16string_view(&unit, 1)) return token;
    }
    ADD_FAILURE() << "no word";
    return 0;
  }
  std::string Path(TokenValue token) {
    std::vector<TokenValue> path;
    if (!state.GetElementPath(token, path)) return "not recorded";
    return Format(path);
  }

  MarkupStateTables state{&tags, &texts, &ids};
};

TEST_F(MarkupStateTablesTest, EmptyElementsStayOpenUntilClosed) {
  std::vector<TokenValue> tokens = Record(u"<P>H<BR>w</P>");
  EXPECT_EQ(Path(WordOf(tokens, u'H')), R"(StartMarkup"<P>")");
  EXPECT_EQ(Path(WordOf(tokens, u'w')), R"(StartMarkup"<P>" StartMarkup"<BR>")");
  EXPECT_TRUE(state.GetOpenTags().empty());
  TokenValue end;
  EXPECT_TRUE(state.FindMatchedEnd(tokens[0], end));
  EXPECT_EQ(texts.TextOf(end), u"</P>");
}

TEST_F(MarkupStateTablesTest, MisnestedEndTagLeavesTheInnerElementOpen) {
  std::vector<TokenValue> tokens = Record(u"<B><I>x</B>y");
  EXPECT_EQ(Path(WordOf(tokens, u'y')), R"(StartMarkup"<B>" StartMarkup"<I>")");
  EXPECT_EQ(Format(state.GetOpenTags()), R"(StartMarkup"<B>" StartMarkup"<I>" Word"")");
}

// A block left open inside the element an end tag closes ends with it: a list item open at its
// list's end tag closes, so the outer item holds what follows (and nothing stays open to be closed
// again at the end of the page).
TEST_F(MarkupStateTablesTest, AnEndTagClosesTheBlocksLeftOpenInsideItsElement) {
  std::vector<TokenValue> tokens = Record(u"<UL><LI>a<UL><LI>b</UL>c</LI></UL>");
  EXPECT_EQ(Path(WordOf(tokens, u'c')), R"(StartMarkup"<UL>" StartMarkup"<LI>")");
  EXPECT_TRUE(state.GetOpenTags().empty()) << Format(state.GetOpenTags());
}

TEST_F(MarkupStateTablesTest, EndTagsThatCloseNothingAreNotRecorded) {
  std::vector<TokenValue> tokens = Record(u"</B>x");
  EXPECT_EQ(Path(tokens[0]), "not recorded");
  // TD needs TR or TABLE: its end tag does not reach past the open TR.
  tokens = Record(u"<TABLE><TD>a<TR>b</TD>c");
  TokenValue endTd = 0;
  for (TokenValue token : tokens) {
    if (texts.TextOf(token) == u"</TD>") endTd = token;
  }
  EXPECT_EQ(Path(endTd), "not recorded");
  EXPECT_EQ(Path(WordOf(tokens, u'c')), R"(StartMarkup"<TABLE>" StartMarkup"<TR>")");
}

TEST_F(MarkupStateTablesTest, TagsWithoutTextPrecedeTheNextWord) {
  std::vector<TokenValue> tokens = Record(u"<A NAME=\"x\"></A>W <B>V</B>");
  std::vector<TokenValue> preceding;
  ASSERT_TRUE(state.CollectPrecedingTags(WordOf(tokens, u'W'), preceding));
  EXPECT_EQ(Format(preceding), R"(StartMarkup"<A NAME=\"x\">" EndMarkup"</A>")");
  std::vector<TokenValue> none;
  EXPECT_FALSE(state.CollectPrecedingTags(WordOf(tokens, u'V'), none));
  EXPECT_TRUE(none.empty());
}

TEST_F(MarkupStateTablesTest, OpenTagsTravelAsTextsAndComeBack) {
  Record(u"<HTML><BODY>\n<P>Text");
  std::vector<std::u16string> texts = state.GetOpenTagTexts();
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"<HTML>", u"<BODY>\n", u"<P>", u""}));

  MarkupStateTables restored(&tags, &this->texts, &ids);
  restored.RestoreOpenTags(texts);
  EXPECT_EQ(restored.GetOpenTagTexts(), texts);
}

TEST_F(MarkupStateTablesTest, ClosedPairsAndSentencesAreTakenFromTheRecord) {
  std::vector<TokenValue> tokens = Record(u"<B>x</B><I>y");
  std::vector<TokenValue> list = tokens;
  state.RemoveClosedPairs(list);
  EXPECT_EQ(Format(list), R"(Word*"x" StartMarkup"<I>" Word*"y")");

  TokenValue sentenceEnd = ids.NewTokenId(kEndOfSentence);
  state.Record(sentenceEnd);
  TokenValue z = Token(kWord, u"z");
  state.Record(z);
  TokenValue secondEnd = ids.NewTokenId(kEndOfSentence);
  state.Record(secondEnd);
  EXPECT_EQ(Format(state.GetSentenceTokens(sentenceEnd)), Format(tokens));
  EXPECT_EQ(Format(state.GetSentenceTokens(secondEnd)), R"(Word*"z")");
}

// Regression: every empty element used to nest inside the one before, so a page of many BR
// grew a path (and each closing walk) as long as the page.
TEST_F(MarkupStateTablesTest, ManyEmptyElementsDoNotNestWithoutBound) {
  std::u16string document = u"<DIV>";
  for (int i = 0; i < 20000; ++i) document += u"<BR>";
  std::vector<TokenValue> tokens = Record(document + u"x<P>y");
  EXPECT_EQ(Path(WordOf(tokens, u'x')), R"(StartMarkup"<DIV>" StartMarkup"<BR>")");
  EXPECT_EQ(Path(WordOf(tokens, u'y')), R"(StartMarkup"<DIV>" StartMarkup"<P>")");
}

TEST_F(MarkupStateTablesTest, ElementsNestAtMostToTheDepthBound) {
  std::u16string document;
  for (int i = 0; i < 1000; ++i) document += u"<I>";
  std::vector<TokenValue> tokens = Record(document + u"x");
  std::vector<TokenValue> path;
  ASSERT_TRUE(state.GetElementPath(WordOf(tokens, u'x'), path));
  EXPECT_EQ(path.size(), MarkupStateTables::kMaxDepth);
}

TEST_F(MarkupStateTablesTest, PrecedingTagChainsAreCollectedWithoutRecursion) {
  std::u16string document;
  for (int i = 0; i < 5000; ++i) document += u"<A></A>";
  std::vector<TokenValue> tokens = Record(document + u"w");
  std::vector<TokenValue> preceding;
  ASSERT_TRUE(state.CollectPrecedingTags(tokens.back(), preceding));
  EXPECT_EQ(preceding.size(), MarkupStateTables::kMaxPrecedingTags);
}

}  // namespace

namespace {

// Two records of the same document, one cut after each sentence: everything from the cut on
// answers the same in both.
class ForgettingStateTest : public MarkupStateTablesTest {
 protected:
  // Records the pieces with an EndOfSentence after each; the cut record forgets up to each end
  // once the next piece is recorded.
  void RecordPieces(const std::vector<std::u16string>& pieces) {
    TokenValue lastEnd = 0;
    for (const std::u16string& piece : pieces) {
      std::vector<TokenValue> tokens = PullUntilEof(Tokenizer(piece));
      tokens.pop_back();
      tokens.push_back(ids.NewTokenId(kEndOfSentence));
      for (TokenValue token : tokens) {
        state.Record(token);
        cut.Record(token);
      }
      if (lastEnd != 0) cut.ForgetBefore(lastEnd);
      lastEnd = tokens.back();
      sentences.push_back(tokens);
      ExpectSameAnswers(tokens);
    }
  }
  // Paths, matched ends and the sentence of the tokens are the same in both records.
  void ExpectSameAnswers(const std::vector<TokenValue>& tokens) {
    for (TokenValue token : tokens) {
      EXPECT_EQ(PathIn(cut, token), PathIn(state, token)) << FormatToken(token, &texts);
      TokenValue a = 0, b = 0;
      EXPECT_EQ(cut.FindMatchedEnd(token, a), state.FindMatchedEnd(token, b)) << FormatToken(token, &texts);
      EXPECT_EQ(a, b);
    }
  }
  std::string PathIn(MarkupStateTables& tables, TokenValue token) {
    std::vector<TokenValue> path;
    if (!tables.GetElementPath(token, path)) return "not recorded";
    return Format(path);
  }

  MarkupStateTables cut{&tags, &texts, &ids};
  std::vector<std::vector<TokenValue>> sentences;
};

TEST_F(ForgettingStateTest, WhatComesAfterTheCutAnswersAsBefore) {
  RecordPieces({u"<HTML><BODY><DIV><P>One <B>two</B>", u"three <A HREF=x>four</A></P>", u"<UL><LI>five<BR>six</LI>",
                u"</UL></DIV>seven", u"<P>eight"});
  const std::vector<TokenValue>& last = sentences.back();
  EXPECT_EQ(Format(cut.GetSentenceTokens(last.back())), Format(state.GetSentenceTokens(last.back())));
  // The DIV opened in the first sentence and closed in the fourth kept its end.
  TokenValue div = sentences[0][4], end = 0;
  ASSERT_EQ(texts.TextOf(div), u"<DIV>");
  EXPECT_TRUE(state.FindMatchedEnd(div, end));
  EXPECT_EQ(Format(cut.GetOpenTags()), Format(state.GetOpenTags()));
  // What came before the cut is forgotten.
  EXPECT_EQ(PathIn(cut, WordOf(sentences[0], u'O')), "not recorded");
}

TEST_F(ForgettingStateTest, ElementsOpenAtTheCutStayOpen) {
  RecordPieces({u"<HTML><BODY><TABLE><TR><TD>a", u"b", u"c</TD>d", u"e"});
  EXPECT_EQ(Format(cut.GetOpenTags()), Format(state.GetOpenTags()));
}

}  // namespace
