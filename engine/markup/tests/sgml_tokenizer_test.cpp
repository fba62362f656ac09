// The SGML tokenizer over HTML documents: markup and text tokens, folding, re-assembly.
#include "engine/markup/sgml_tokenizer.h"

#include <gtest/gtest.h>

#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/tests/markup_chain_support.h"

namespace {

class SGMLTokenizerTest : public ::testing::Test, public MarkupChainFixture {
 protected:
  std::string Tokens(const std::u16string& document) { return Format(PullUntilEof(Tokenizer(document))); }
};

TEST_F(SGMLTokenizerTest, RuleExamples) {
  struct Case {
    std::u16string document;
    std::string tokens;
  } cases[] = {
      {u"<p>\n\nab", R"(StartMarkup"<p>\n" TokenBreak Word*"\nab" EOF)"},
      {u"x\n</p>", R"(Word*"x" EndMarkup"\n</p>" TokenBreak EOF)"},
      {u"&amp x", R"(ReferenceMarkup"&amp" Word*" x" EOF)"},
      {u"&amp<b>", R"(Word*"&amp" StartMarkup"<b>" EOF)"},
      {u"&amp\tx", R"(Word*"&amp\tx" EOF)"},
      {u"&amp;x", R"(ReferenceMarkup"&amp;" Word*"x" EOF)"},
      {u"&amp\nx", R"(ReferenceMarkup"&amp\n" Word*"x" EOF)"},
      {u"&a_b;", R"(Word*"&a_b;" EOF)"},
      {u"&#38;&#x26;", R"(ReferenceMarkup"&#38;" ReferenceMarkup"&#x26;" EOF)"},
      {u"<!-- a -- b -->", R"(StartMarkup"<!-- a -- b -->" EOF)"},
      {u"<!---->", R"(StartMarkup"<!---->" EOF)"},
      {u"<!-->", R"(StartMarkup"<!-->" EOF)"},
      {u"<!-- abc", R"(StartMarkup"<!-- abc" EOF)"},
      {u"<!-- <script>x</script> --> a <!-- b --> c",
       R"(StartMarkup"<!-- <script>x</script> --> a <!-- b -->" Word*" c" EOF)"},
      {u"a < b and c > d", R"(Word*"a " StartMarkup"< b and c >" Word*" d" EOF)"},
      // A stray "<" is text up to the next "<": the tag there stays a tag.
      {u"<p>If x < 3 then stop.</p>",
       R"(StartMarkup"<p>" TokenBreak Word*"If x < 3 then stop." EndMarkup"</p>" TokenBreak EOF)"},
      {u"x < 3 <b>y</b>", R"(Word*"x < 3 " StartMarkup"<b>" Word*"y" EndMarkup"</b>" EOF)"},
      {u"x <<b>y", R"(Word*"x <" StartMarkup"<b>" Word*"y" EOF)"},
      {u"a < b < c > d", R"(Word*"a < b " StartMarkup"< c >" Word*" d" EOF)"},
      {u"<a --x < y>", R"(Word*"<a --x " StartMarkup"< y>" EOF)"},
      // Inside quotes and brackets "<" belongs to the tag.
      {u"<a title=\"x<y\">z", R"(StartMarkup"<a title=\"x<y\">" Word*"z" EOF)"},
      {u"<a --x>", R"(StartMarkup"<a --x>" EOF)"},
      {u"<a title=\"x\ny\">z", R"(StartMarkup"<a title=\"x\ny\">" Word*"z" EOF)"},
      {u"</a --x>", R"(EndMarkup"</a --x>" EOF)"},
      {u"<a --x <b>", R"(Word*"<a --x " StartMarkup"<b>" EOF)"},
      {u"<!DOCTYPE x [ <!ENTITY e \"v\"> ]>t", R"(StartMarkup"<!DOCTYPE x [ <!ENTITY e \"v\"> ]>" Word*"t" EOF)"},
      {u"<?xml a?>", R"(StartMarkup"<?xml a?>" EOF)"},
      {u"<script>if (a<b) x='</p>';</script>",
       R"(StartMarkup"<script>if (a<b) x='</p>';" TokenBreak EndMarkup"</script>" TokenBreak EOF)"},
      {u"<script>abc", R"(StartMarkup"<script>abc" TokenBreak EOF)"},
      {u"<script>\n<script>\n</script>\n</script>tail",
       R"(StartMarkup"<script>\n<script>\n</script>" TokenBreak EndMarkup"\n</script>" TokenBreak Word*"tail" EOF)"},
      {u"<script>document.write('<script>x</script>')</script>b",
       R"x(StartMarkup"<script>document.write('<script>x</script>')" TokenBreak EndMarkup"</script>" TokenBreak Word*"b" EOF)x"},
      {u"<>\nx", R"(StartMarkup"<>\n" Word*"x" EOF)"},
      {u"<br>x<b>y</b>", R"(StartMarkup"<br>" TokenBreak Word*"x" StartMarkup"<b>" Word*"y" EndMarkup"</b>" EOF)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tokens(c.document), c.tokens) << std::string(c.document.begin(), c.document.end());
  }
}

// An element kept whole (KEEPWHOLE in the built-in scheme: SVG, MATH, CANVAS, AUDIO, VIDEO,
// TEMPLATE) is one StartMarkup with its content as written, then its end tag; no TokenBreak comes
// after either, so the sentence around it goes on.
TEST_F(SGMLTokenizerTest, ElementsKeptWholeHoldTheirContent) {
  struct Case {
    std::u16string document;
    std::string tokens;
  } cases[] = {
      // Unknown tags (SOURCE, TRACK, an SVG picture's TEXT) stay inside, so does the text between them.
      {u"a <video src=\"v.mp4\"><source src=\"v.webm\"><track src=\"t\">No video.</video> b",
       R"(Word*"a " StartMarkup"<video src=\"v.mp4\"><source src=\"v.webm\"><track src=\"t\">No video." EndMarkup"</video>" Word*" b" EOF)"},
      {u"<svg><text x=\"1\">Hi</text><title>Round</title></svg>.",
       R"(StartMarkup"<svg><text x=\"1\">Hi</text><title>Round</title>" EndMarkup"</svg>" Word*"." EOF)"},
      // The end tag of a nested element of the same name does not end the outer one; nor does one
      // inside a comment.
      {u"<svg><svg><text>a</text></svg><!-- </svg> --><text>b</text></svg>c",
       R"(StartMarkup"<svg><svg><text>a</text></svg><!-- </svg> --><text>b</text>" EndMarkup"</svg>" Word*"c" EOF)"},
      {u"<math><mi>x</mi><mo>=</mo><mn>2</mn></math>",
       R"(StartMarkup"<math><mi>x</mi><mo>=</mo><mn>2</mn>" EndMarkup"</math>" EOF)"},
      {u"<canvas>Draw <b>here</b>.</canvas>", R"(StartMarkup"<canvas>Draw <b>here</b>." EndMarkup"</canvas>" EOF)"},
      {u"<template><p>a</p><td>b</td></template>x",
       R"(StartMarkup"<template><p>a</p><td>b</td>" EndMarkup"</template>" Word*"x" EOF)"},
      // A tag the element may not contain ends it and is read as usual (a SCRIPT still takes its
      // raw content); so does the end of the text.
      {u"<video>a<p>b", R"(StartMarkup"<video>a" StartMarkup"<p>" TokenBreak Word*"b" EOF)"},
      {u"<math>x</p>y", R"(StartMarkup"<math>x" EndMarkup"</p>" TokenBreak Word*"y" EOF)"},
      {u"<audio>a<script>x<p></script>b",
       R"(StartMarkup"<audio>a" StartMarkup"<script>x<p>" TokenBreak EndMarkup"</script>" TokenBreak Word*"b" EOF)"},
      {u"<canvas>abc", R"(StartMarkup"<canvas>abc" EOF)"},
      // One written as its own end holds nothing.
      {u"<svg/>x<svg><svg /></svg>y",
       R"(StartMarkup"<svg/>" Word*"x" StartMarkup"<svg><svg />" EndMarkup"</svg>" Word*"y" EOF)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tokens(c.document), c.tokens) << std::string(c.document.begin(), c.document.end());
  }
}

TEST_F(SGMLTokenizerTest, UpstreamTokensKeepTheirPlaceInTheText) {
  SGMLTokenizer& tokenizer = Tokenizer({{kWord, u"ab"},
                                        {kStartSelectionRegion, u"", false},
                                        {kWord, u"c<b"},
                                        {kEndSelectionRegion, u"", false},
                                        {kWord, u">d"}});
  EXPECT_EQ(Format(PullUntilEof(tokenizer)),
            R"(Word*"ab" StartSelectionRegion Word*"c" StartMarkup"<b>" EndSelectionRegion Word*"d" EOF)");
}

TEST_F(SGMLTokenizerTest, LongUpstreamTextsArriveWhole) {
  std::u16string document;
  for (int i = 0; i < 3000; ++i) document += u"ab<i>c</i>";
  std::vector<TokenValue> tokens = PullUntilEof(Tokenizer({{kWord, document}, {kWord, u""}, {kWord, u"z"}}));
  std::u16string rebuilt;
  for (TokenValue token : tokens) rebuilt += texts.TextOf(token);
  EXPECT_EQ(rebuilt, document + u"z");
}

TEST_F(SGMLTokenizerTest, ManyOpenAnglesWithoutCloseComeBackAsText) {
  std::u16string document(70000, u'<');
  std::vector<TokenValue> tokens = PullUntilEof(Tokenizer(document + u"x"));
  EXPECT_EQ(tokens.size(), 70000u + 2u);

  // With a tag far behind, every "<" before it is text and the tag stays a tag of its own.
  std::vector<TokenValue> closed = PullUntilEof(Tokenizer(document + u"<b>x"));
  std::u16string rebuilt;
  for (TokenValue token : closed) rebuilt += texts.TextOf(token);
  EXPECT_EQ(rebuilt, document + u"<b>x");
  EXPECT_EQ(closed.size(), 70000u + 3u);
  ASSERT_GE(closed.size(), 3u);
  EXPECT_EQ(TokenKindOf(closed[closed.size() - 3]), kStartMarkup);
  EXPECT_EQ(texts.TextOf(closed[closed.size() - 3]), u"<b>");

  // A tag longer than the scanner's longest match is no tag: its "<" is text.
  const std::u16string tooLong = u"<" + std::u16string(SGMLScanner::kMaxMatch, u'a') + u">x";
  std::vector<TokenValue> capped = PullUntilEof(Tokenizer(tooLong));
  rebuilt.clear();
  for (TokenValue token : capped) {
    EXPECT_NE(TokenKindOf(token), kStartMarkup);
    rebuilt += texts.TextOf(token);
  }
  EXPECT_EQ(rebuilt, tooLong);
}

TEST_F(SGMLTokenizerTest, AfterTheEndItKeepsAnsweringEof) {
  SGMLTokenizer& tokenizer = Tokenizer(u"a");
  PullUntilEof(tokenizer);
  TokenValue token = 0;
  EXPECT_EQ(TokenKindOf(tokenizer.NextToken(token)), kEOF);
  EXPECT_EQ(TokenKindOf(tokenizer.NextToken(token)), kEOF);
}

}  // namespace
