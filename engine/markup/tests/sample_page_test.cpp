// A whole HTML page through the markup stages that stand before the sentence translator: the
// markup, references, no-translate region, sentence breaks and recorded state come out right,
// and the tokens still give back the page exactly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <algorithm>

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_tag_attributes.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/tests/markup_chain_support.h"
#include "platform/kernel/code_pages.h"

namespace {

class SamplePageTest : public ::testing::Test, public MarkupChainFixture {
 protected:
  void SetUp() override {
    std::ifstream file(ZR_MARKUP_TEST_DATA "/sample_page.html", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    page = zr::Utf8ToUtf16(bytes.str());
    ASSERT_FALSE(page.empty());
    // The source hands the page over in pieces, as a caller's source does.
    std::vector<std::u16string> pieces;
    for (size_t at = 0; at < page.size(); at += 97) pieces.push_back(page.substr(at, 97));
    SGMLTokenizer& tokenizer = Tokenizer(WordPieces(pieces));
    references = std::make_unique<HTMLRefSubstituter>(&tokenizer, &tags, &ids, &texts, &compounds, true);
    regions = std::make_unique<HTMLNoTranslateFilter>(references.get(), &tags, &ids, &texts);
    folder = std::make_unique<NoTranslateFilter>(regions.get(), &ids, &compounds);
    ender = std::make_unique<HTMLSentenceEnder>(folder.get(), &tags, &ids);
    recorder = std::make_unique<HTMLStateRecorder>(ender.get(), &tags, &ids, &texts, &state);
    tokens = PullUntilEof(*recorder);
  }

  // The source text a token stands for: a folded region gives back its tokens, and a character
  // made from a reference gives back the reference.
  std::u16string SourceOf(TokenValue token, bool unfold = true) {
    std::vector<TokenValue> parts;
    if (!compounds.FindComponents(token, parts)) return std::u16string(texts.TextOf(token));
    std::u16string text;
    for (TokenValue part : parts) {
      text += unfold && TokenKindOf(token) == kNoTranslate ? SourceOf(part, false) : texts.TextOf(part);
    }
    return text;
  }
  std::vector<std::u16string> MarkupTexts(BYTE kind) {
    std::vector<std::u16string> found;
    for (TokenValue token : tokens) {
      if (TokenKindOf(token) == kind) found.emplace_back(texts.TextOf(token));
    }
    return found;
  }
  TokenValue FirstWordAfter(std::u16string_view text) {
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
      if (texts.TextOf(tokens[i]) == text) return tokens[i + 1];
    }
    ADD_FAILURE() << "no such token";
    return 0;
  }

  std::u16string page;
  CompoundTokenDatabase compounds;
  MarkupStateTables state{&tags, &texts, &ids};
  std::unique_ptr<HTMLRefSubstituter> references;
  std::unique_ptr<HTMLNoTranslateFilter> regions;
  std::unique_ptr<NoTranslateFilter> folder;
  std::unique_ptr<HTMLSentenceEnder> ender;
  std::unique_ptr<HTMLStateRecorder> recorder;
  std::vector<TokenValue> tokens;
};

TEST_F(SamplePageTest, TokensGiveBackThePageExactly) {
  std::u16string rebuilt;
  for (TokenValue token : tokens) rebuilt += SourceOf(token);
  EXPECT_EQ(zr::Utf16ToUtf8(rebuilt), zr::Utf16ToUtf8(page));
}

TEST_F(SamplePageTest, MarkupIsWholeAndTextHasNoStrayTags) {
  std::vector<std::u16string> starts = MarkupTexts(kStartMarkup);
  ASSERT_GE(starts.size(), 6u);
  EXPECT_EQ(starts[0].substr(0, 10), u"<!DOCTYPE ");
  auto has = [&](std::u16string_view prefix) {
    return std::any_of(starts.begin(), starts.end(), [&](const std::u16string& s) { return s.starts_with(prefix); });
  };
  EXPECT_TRUE(has(u"<!-- the page header -->"));
  EXPECT_TRUE(has(u"<style type=\"text/css\">\np { margin: 0 }"));
  EXPECT_TRUE(has(u"&nbsp;"));  // the preserved reference stays markup
  // The script is one token up to its end tag, with the "</p>" of its string inside.
  auto script =
      std::find_if(starts.begin(), starts.end(), [](const std::u16string& s) { return s.starts_with(u"<script"); });
  ASSERT_NE(script, starts.end());
  EXPECT_NE(script->find(u"document.write('</p><b>late</b>')"), std::u16string::npos);
  EXPECT_TRUE(script->ends_with(u"// -->"));  // the line break goes with the end tag

  for (TokenValue token : tokens) {
    if (TokenKindOf(token) != kWord) continue;
    std::u16string_view text = texts.TextOf(token);
    EXPECT_TRUE(text != u"<" && text != u">") << zr::Utf16ToUtf8(text);
  }
  EXPECT_TRUE(MarkupTexts(kReferenceMarkup).empty());  // every reference was read
}

TEST_F(SamplePageTest, ReferencesBecomeTheirCharacters) {
  std::u16string text;
  for (TokenValue token : tokens) {
    if (!tags.IsMarkupToken(token) && TokenKindOf(token) != kNoTranslate) text += texts.TextOf(token);
  }
  EXPECT_NE(text.find(u"Garden & Kitchen Notes"), std::u16string::npos);
  EXPECT_NE(text.find(u"sun and water"), std::u16string::npos);
  EXPECT_NE(text.find(u"May\u2014not earlier"), std::u16string::npos);
  EXPECT_NE(text.find(u"June \u00A9 2024"), std::u16string::npos);
  EXPECT_NE(text.find(u"compost & sand"), std::u16string::npos);
}

TEST_F(SamplePageTest, CodeElementIsFoldedIntoOneUntranslatedToken) {
  std::vector<TokenValue> folded;
  for (TokenValue token : tokens) {
    if (TokenKindOf(token) == kNoTranslate) folded.push_back(token);
  }
  ASSERT_EQ(folded.size(), 1u);
  EXPECT_EQ(SourceOf(folded[0]), u"<code>make garden &lt;all&gt;</code>");
}

TEST_F(SamplePageTest, BreakingTagsStandBetweenSentences) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    std::u16string_view text;
    if (!tags.IsMarkupToken(tokens[i]) || !tags.TokenText(tokens[i], text)) continue;
    const MarkupTagInfo* entry = tags.FindTagEntry(text);
    if (entry == nullptr || !entry->breaking) continue;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(TokenKindOf(tokens[i - 1]), kEndOfSentence) << zr::Utf16ToUtf8(text);
    EXPECT_EQ(TokenKindOf(tokens[i + 1]), kEndOfSentence) << zr::Utf16ToUtf8(text);
  }
}

TEST_F(SamplePageTest, StateKnowsWhereEachWordStands) {
  auto path = [&](TokenValue token) {
    std::vector<TokenValue> elements;
    EXPECT_TRUE(state.GetElementPath(token, elements));
    std::string names;
    for (TokenValue element : elements) {
      MarkupTagAttributes tag(texts.TextOf(element));
      names += (names.empty() ? "" : " ") + zr::Utf16ToUtf8(tag.Name());
    }
    return names;
  };
  // Declarations, comments and references are empty elements that only the next empty element
  // closes (any element may stand in them), so they stay in the paths of what follows.
  EXPECT_EQ(path(FirstWordAfter(u"<h1>")), "!DOCTYPE HTML BODY !-- H1");
  EXPECT_EQ(path(FirstWordAfter(u"<td>")), "!DOCTYPE HTML BODY !-- TABLE TR TD");
  // The second list item closed the first one.
  TokenValue secondItem = 0;
  int items = 0;
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (texts.TextOf(tokens[i]) == u"<li>" && ++items == 2) secondItem = tokens[i + 1];
  }
  EXPECT_EQ(path(secondItem), "!DOCTYPE HTML BODY !-- UL LI");
  // The empty anchor stands before the words that follow it.
  std::vector<TokenValue> before;
  ASSERT_TRUE(state.CollectPrecedingTags(FirstWordAfter(u"</a>"), before));
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(texts.TextOf(before[0]), u"<a name=\"end\">");
  // The character-set declaration is left out of the state; the style sheet is kept in it, so a
  // translated page keeps its layout.
  for (TokenValue token : tokens) {
    std::u16string_view text = texts.TextOf(token);
    if (text.starts_with(u"<style") || text.starts_with(u"<meta")) {
      std::vector<TokenValue> unused;
      EXPECT_EQ(state.GetElementPath(token, unused), text.starts_with(u"<style")) << zr::Utf16ToUtf8(text);
    }
  }
  EXPECT_EQ(Format(state.GetOpenTags()).substr(0, 30), R"(StartMarkup"<!DOCTYPE HTML PUB)");
}

}  // namespace
