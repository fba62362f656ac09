// The scheme scanner's tokens: kinds, texts and the line feeds each keyword tag takes in.
#include "engine/markup/markup_tags_tokenizer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/kernel/code_pages.h"

namespace {

// "kind:text" for each token up to the end, texts in UTF-8 with line feeds as "|".
std::string Tokens(const std::string& scheme) {
  // The stream is declared before the tokenizer that reads from it, so it outlives the tokenizer.
  std::istringstream stream(scheme);
  MarkupTagsTokenizer tokenizer;
  tokenizer.SetInput(&stream);
  std::string out;
  std::u16string text;
  for (int kind; (kind = tokenizer.NextToken(text)) != kSchemeEnd;) {
    std::string utf8 = zr::Utf16ToUtf8(text);
    for (char& c : utf8) c = c == '\n' ? '|' : c;
    // Tokens are joined by one space, so a token that is itself a space shows as "5:" followed by
    // two spaces.
    out += (out.empty() ? "" : " ") + std::to_string(kind) + ":" + utf8;
  }
  return out;
}

// Which line feeds a tag takes in depends on the keyword: </TAG> takes one on each side,
// <CANCONTAIN> the one after it, </CANCONTAIN> the one before it, and <DONTCOPYATTRIBUTES> none.
// An unknown start tag takes the one after it, an unknown end tag leaves it as a token of kind 5.
// Unclosed tags and comments run to the end of the input, and a stray "/" or ">" only separates
// words.
TEST(MarkupTagsTokenizerTest, KindsAndLineFeeds) {
  struct Case {
    std::string scheme;
    std::string tokens;
  } cases[] = {
      {"<ZorvanderSGML VERSION=0.0>\n", "7:<ZorvanderSGML VERSION=0.0>|"},
      {"<TAG NAME=\"a\" EMPTY>\nx", "8:<TAG NAME=\"a\" EMPTY>| 6:x"},
      {"a\n</TAG>\nb", "6:a 9:|</TAG>| 6:b"},
      {"<CANCONTAIN>\n</CANCONTAIN>\n", "10:<CANCONTAIN>| 11:</CANCONTAIN> 5:|"},
      {"<requiredcontainers>\n</REQUIREDCONTAINERS>", "12:<requiredcontainers>| 13:</REQUIREDCONTAINERS>"},
      {"<DONTCOPYATTRIBUTES>\n</DONTCOPYATTRIBUTES>", "14:<DONTCOPYATTRIBUTES> 15:|</DONTCOPYATTRIBUTES>"},
      {"<TRANSLATEATTRIBUTES> T </TRANSLATEATTRIBUTES>",
       "16:<TRANSLATEATTRIBUTES> 5:  6:T 5:  17:</TRANSLATEATTRIBUTES>"},
      {"<CHARREF NAME=\"nbsp\" UNICODEHEX=\"A0\">\n", "18:<CHARREF NAME=\"nbsp\" UNICODEHEX=\"A0\">|"},
      {"<TAGX y>\nz", "1:<TAGX y>| 6:z"},
      {"</FOO bar>\n", "2:</FOO bar> 5:|"},
      {"<!-- a > b -->c", "4:<!-- a > b --> 6:c"},
      {"<!-->", "4:<!-->"},
      {"<! -- open", "4:<! -- open"},
      {"<unclosed", "1:<unclosed"},
      {"a/b>c", "6:a 6:b 6:c"},
      {"caf\xe9", "6:caf\xc3\xa9"},  // code page 1252
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.scheme), c.tokens) << c.scheme;
}

TEST(MarkupTagsTokenizerTest, EndRepeatsAndNoInputIsTheEnd) {
  std::istringstream stream("x");
  MarkupTagsTokenizer tokenizer;
  std::u16string text;
  // Asking before SetInput reports the end but does not stick: once a stream is set, the next call
  // returns its first word.
  EXPECT_EQ(tokenizer.NextToken(text), kSchemeEnd);  // no stream yet
  tokenizer.SetInput(&stream);
  EXPECT_EQ(tokenizer.NextToken(text), kSchemeWord);
  EXPECT_EQ(tokenizer.NextToken(text), kSchemeEnd);
  EXPECT_EQ(tokenizer.NextToken(text), kSchemeEnd);
  // Reaching the end clears the caller's text, so the "x" read earlier does not linger.
  EXPECT_TRUE(text.empty());
}

}  // namespace
