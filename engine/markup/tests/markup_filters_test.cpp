// The markup filters: references in and out, no-translate regions, sentence breaks, recording.
#include "engine/markup/markup_filters.h"

#include <gtest/gtest.h>

#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/tests/markup_chain_support.h"
#include "platform/kernel/code_pages.h"

namespace {

class MarkupFiltersTest : public ::testing::Test, public MarkupChainFixture {
 protected:
  // Builds a stage on top of the source and keeps it until the test ends. The cast back is exact
  // because the element was pushed just before, and later stages can point at the returned one
  // since the vector holds it by pointer.
  template <typename Stage, typename... Args>
  Stage& Add(Producer& source, Args&&... args) {
    stages.push_back(std::make_unique<Stage>(&source, std::forward<Args>(args)...));
    return static_cast<Stage&>(*stages.back());
  }
  HTMLRefSubstituter& References(const std::u16string& document) {
    return Add<HTMLRefSubstituter>(Tokenizer(document), &tags, &ids, &texts, &compounds, true);
  }
  // Runs the document through tokenizer and substituter and prints the tokens, with neighbouring
  // one-character words joined.
  std::string Substituted(const std::u16string& document) { return Format(PullUntilEof(References(document))); }
  // Script tokens of the given kinds (no texts).
  Producer& Markers(std::vector<std::pair<BYTE, std::u16string>> script) {
    std::vector<ScriptedToken> tokens;
    // An empty text clears the flag, so the token prints as its bare kind, such as EndOfSentence,
    // and not with an empty pair of quotes.
    for (auto& [kind, text] : script) tokens.push_back({kind, text, !text.empty()});
    return Source(tokens);
  }

  // The stages of a test share this one database: the expander can only unfold a NoTranslate token
  // through the components the folding filter stored here.
  CompoundTokenDatabase compounds;
  std::vector<std::unique_ptr<Filter>> stages;
};

// A known name works without its semicolon, while an unknown one is a reference only with it and
// plain text otherwise. The numbers 145 to 151 are read as Windows-1252 punctuation and get quote
// or dash kinds. The non-breaking space is a preserved reference, so its markup stays and a blank
// follows it.
TEST_F(MarkupFiltersTest, ReferencesBecomeCharacters) {
  struct Case {
    std::u16string document;
    std::string tokens;
  } cases[] = {
      {u"&amp;", R"(Word*"&" EOF)"},
      {u"&amp x", R"(Word*"& x" EOF)"},
      {u"&nbsp;", R"(StartMarkup"&nbsp;" Space" " EOF)"},
      {u"&notin;&supe;", R"(Word*"¬⊃" EOF)"},
      {u"&#233;&#xE9;&#XE9;&#x41;", R"(Word*"éééA" EOF)"},
      {u"&#147;&#150;&#151;&#183;&#145;&#146;&#148;",
       R"(OpenQuote"“" Dash"–" Dash"—" Dash"•" SingleOpenQuote"‘" SingleCloseQuote"’" CloseQuote"”" EOF)"},
      {u"&#32;", R"(Word*" " EOF)"},
      // A character beyond the basic plane keeps its surrogate pair in one token.
      {u"&#x1F363;&#65601;&65;", R"(Word"🍣" Word"𐁁" Word*"A" EOF)"},
      {u"&x;", R"(Word"" EOF)"},
      {u"&foo;", R"(ReferenceMarkup"&foo;" EOF)"},
      {u"&foo x", R"(Word*"&foo x" EOF)"},
      {u"&#12a;", R"(ReferenceMarkup"&#12a;" EOF)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Substituted(c.document), c.tokens) << std::string(c.document.begin(), c.document.end());
  }
}

TEST_F(MarkupFiltersTest, SubstitutedCharactersRememberTheirReference) {
  std::vector<TokenValue> tokens = PullUntilEof(References(u"&amp;&nbsp;"));
  // The four are the ampersand, the kept markup, the blank made of it, and EOF.
  ASSERT_EQ(tokens.size(), 4u);
  std::vector<TokenValue> parts;
  ASSERT_TRUE(compounds.FindComponents(tokens[0], parts));
  EXPECT_EQ(Format(parts), R"(ReferenceMarkup"&amp;")");
  // The preserved reference keeps the markup (made of nothing) and gives the English stages a
  // blank made of it, so the source text comes back exactly once.
  ASSERT_TRUE(compounds.FindComponents(tokens[1], parts));
  EXPECT_EQ(Format(parts), R"(Word"")");
  ASSERT_TRUE(compounds.FindComponents(tokens[2], parts));
  EXPECT_EQ(Format(parts), R"(StartMarkup"&nbsp;")");
}

// A numeric reference names the character of its value, in the basic plane or beyond it.
TEST_F(MarkupFiltersTest, NumericReferencesNameEveryCharacter) {
  // The number field is the expected return value. A reference without digits still counts as a
  // number and names no character, while a stray letter or a missing semicolon makes the call
  // return false.
  struct Case {
    std::u16string text;
    bool number;
    std::u16string character;
    BYTE kind;
  } cases[] = {
      {u"&#65;", true, u"A", kWord},
      {u"&#x;", true, u"", kWord},
      {u"&#;", true, u"", kWord},
      {u"&#xffff;", true, u"\uFFFF", kWord},
      {u"&#65536;", true, u"\U00010000", kWord},
      {u"&#x1F363;", true, u"\U0001F363", kWord},
      {u"&#x10FFFF;", true, u"\U0010FFFF", kWord},
      // Past the last code point, however many digits: the replacement character.
      {u"&#x110000;", true, u"\uFFFD", kWord},
      {u"&#99999999999999999999;", true, u"\uFFFD", kWord},
      {u"&#149;", true, u"\u2022", kDash},
      {u"&#1x;", false, u"", 0},
      {u"&#x1g;", false, u"", 0},
      {u"&#65\n", false, u"", 0},
  };
  for (const Case& c : cases) {
    // Both outputs start with values that no case expects, so one left unwritten shows up in the
    // comparison.
    std::u16string character = u"?";
    BYTE kind = 99;
    EXPECT_EQ(NumericRef(c.text, character, kind), c.number) << zr::Utf16ToUtf8(c.text);
    // After a refusal the outputs are not compared; only the return value counts.
    if (!c.number) continue;
    EXPECT_EQ(character, c.character) << zr::Utf16ToUtf8(c.text);
    EXPECT_EQ(kind, c.kind);
  }
}

// The stages build on each other: markers are put around the element, the bracketed run is folded
// into one token, and the expander brings the run back without its markers. A chain is used up
// once it is drained, so each of the three checks builds its own from the document.
TEST_F(MarkupFiltersTest, DontTranslateElementsAreBracketedFoldedAndExpanded) {
  const std::u16string document = u"<CODE>x = a &lt; b;</CODE> text";
  auto& marked = Add<HTMLNoTranslateFilter>(References(document), &tags, &ids, &texts);
  EXPECT_EQ(Format(PullUntilEof(marked)),
            R"(StopTranslating StartMarkup"<CODE>" TokenBreak Word*"x = a < b;" EndMarkup"</CODE>" StartTranslating)"
            R"( TokenBreak Word*" text" EOF)");

  auto& bracketed = Add<HTMLNoTranslateFilter>(References(document), &tags, &ids, &texts);
  auto& folded = Add<NoTranslateFilter>(bracketed, &ids, &compounds);
  auto& expanded = Add<NoTranslateExpander>(folded, &ids, &compounds);
  std::vector<TokenValue> tokens = PullUntilEof(expanded);
  EXPECT_EQ(Format(tokens),
            R"(StartMarkup"<CODE>" TokenBreak Word*"x = a < b;" EndMarkup"</CODE>" TokenBreak Word*" text" EOF)");

  // Without the expander the whole element is a single NoTranslate token, and the token break
  // after the end tag stays outside it.
  auto& once =
      Add<NoTranslateFilter>(Add<HTMLNoTranslateFilter>(References(document), &tags, &ids, &texts), &ids, &compounds);
  EXPECT_EQ(Format(PullUntilEof(once)), R"(NoTranslate TokenBreak Word*" text" EOF)");
}

// The tag that ends a region stands outside it, where the page's element tree can be read from it.
TEST_F(MarkupFiltersTest, RegionEndsBeforeATagTheElementMayNotContain) {
  struct Case {
    std::u16string document;
    const char* expected;
  };
  // CODE may contain B but not P, so B stays in the region, while P ends it and comes after the
  // StartTranslating marker. An end tag with no CODE opened before it gets no markers, unlike one
  // whose region was ended early.
  for (const Case& c : std::vector<Case>{
           {u"<CODE>a<B>b</B><P>c",
            R"(StopTranslating StartMarkup"<CODE>" TokenBreak Word*"a" StartMarkup"<B>" Word*"b" EndMarkup"</B>")"
            R"( StartTranslating StartMarkup"<P>" TokenBreak Word*"c" EOF)"},
           {u"<CODE><P>a</P>",
            R"(StopTranslating StartMarkup"<CODE>" TokenBreak StartTranslating StartMarkup"<P>" TokenBreak)"
            R"( Word*"a" EndMarkup"</P>" TokenBreak EOF)"},
           // The element's own end tag, after the region has ended, is bracketed alone: the
           // text after it is translated.
           {u"<CODE><P>a</CODE>b",
            R"(StopTranslating StartMarkup"<CODE>" TokenBreak StartTranslating StartMarkup"<P>" TokenBreak)"
            R"( Word*"a" StopTranslating EndMarkup"</CODE>" StartTranslating TokenBreak Word*"b" EOF)"},
           {u"<P>a</CODE>b", R"(StartMarkup"<P>" TokenBreak Word*"a" EndMarkup"</CODE>" TokenBreak Word*"b" EOF)"},
           // The ending tag opens a region of its own when it is a DONTTRANSLATE element's.
           {u"<CODE>a<P><CODE>b</CODE>",
            R"(StopTranslating StartMarkup"<CODE>" TokenBreak Word*"a" StartTranslating StartMarkup"<P>")"
            R"( TokenBreak StopTranslating StartMarkup"<CODE>" TokenBreak Word*"b" EndMarkup"</CODE>")"
            R"( StartTranslating TokenBreak EOF)"},
       }) {
    auto& marked = Add<HTMLNoTranslateFilter>(References(c.document), &tags, &ids, &texts);
    EXPECT_EQ(Format(PullUntilEof(marked)), c.expected) << zr::Utf16ToUtf8(c.document);
  }
}

// Markers nest: with two stops, the first start only goes one level back, so b is still folded and
// c is the first token outside. A region left open is closed by EOF, and an empty one leaves no
// token at all.
TEST_F(MarkupFiltersTest, NoTranslateRegionsFoldIntoOneToken) {
  struct Case {
    std::vector<std::pair<BYTE, std::u16string>> script;
    std::string tokens;
  } cases[] = {
      {{{kStopTranslating, u""},
        {kStopTranslating, u""},
        {kWord, u"a"},
        {kStartTranslating, u""},
        {kWord, u"b"},
        {kStartTranslating, u""},
        {kWord, u"c"}},
       R"(NoTranslate Word*"c" EOF)"},
      {{{kStopTranslating, u""}, {kWord, u"a"}}, R"(NoTranslate EOF)"},
      {{{kWord, u"a"}, {kStopTranslating, u""}, {kStartTranslating, u""}, {kWord, u"b"}}, R"(Word*"ab" EOF)"},
      // A StartTranslating without a region does not spoil the next region.
      {{{kStartTranslating, u""}, {kStopTranslating, u""}, {kWord, u"a"}, {kStartTranslating, u""}, {kWord, u"b"}},
       R"(NoTranslate Word*"b" EOF)"},
  };
  for (const Case& c : cases) {
    // The script is handed in without tokenizer or tags, so unbalanced markers can be tried that a
    // document would not easily give.
    auto& folded = Add<NoTranslateFilter>(Markers(c.script), &ids, &compounds);
    std::vector<TokenValue> tokens = PullUntilEof(folded);
    EXPECT_EQ(Format(tokens), c.tokens);
  }
}

// A breaking tag or a region has a sentence end on both sides, but neighbours share one: the mark
// already in the script before P is not doubled, and a single one stands between the TD end tag
// and the region. B does not break and stays in the sentence of b.
TEST_F(MarkupFiltersTest, BreakingTagsAndRegionsAreSentencesOfTheirOwn) {
  auto& ender = Add<HTMLSentenceEnder>(Markers({{kWord, u"a"},
                                                {kEndOfSentence, u""},
                                                {kStartMarkup, u"<P>"},
                                                {kWord, u"b"},
                                                {kStartMarkup, u"<B>"},
                                                {kStartMarkup, u"<TD>"},
                                                {kEndMarkup, u"</TD>"},
                                                {kNoTranslate, u""},
                                                {kWord, u"c"}}),
                                       &tags, &ids);
  EXPECT_EQ(
      Format(PullUntilEof(ender)),
      R"(Word*"a" EndOfSentence StartMarkup"<P>" EndOfSentence Word*"b" StartMarkup"<B>" EndOfSentence)"
      R"( StartMarkup"<TD>" EndOfSentence EndMarkup"</TD>" EndOfSentence NoTranslate EndOfSentence Word*"c" EOF)");
}

// For META the attributes decide: the content type and MS.LOCALE ones are left out, the author one
// is kept. Tag names match in either letter case.
TEST_F(MarkupFiltersTest, RecorderLeavesOutDontCopyTagsAndCharsetMeta) {
  struct Case {
    BYTE kind;
    std::u16string text;
    bool recorded;
  } cases[] = {
      {kStartMarkup, u"<B>", false},
      {kEndMarkup, u"</b>", false},
      // STYLE, like SCRIPT, is kept with its content: a translated page keeps its layout.
      {kStartMarkup, u"<STYLE>p {}", true},
      {kStartMarkup, u"<SCRIPT>f();", true},
      {kStartMarkup, u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=x\">", false},
      {kStartMarkup, u"<meta name=\"MS.LOCALE\" content=\"en\">", false},
      {kStartMarkup, u"<META NAME=\"author\" CONTENT=\"x\">", true},
      {kStartMarkup, u"<P>", true},
      {kWord, u"a", true},
  };
  for (const Case& c : cases) {
    // Each case gets new state tables, so nothing recorded earlier can affect the answer. The
    // recorder has no source, which is enough because only ShouldRecord is called and no token is
    // pulled.
    MarkupStateTables state(&tags, &texts, &ids);
    HTMLStateRecorder recorder(nullptr, &tags, &ids, &texts, &state);
    TokenValue token = Token(c.kind, c.text);
    EXPECT_EQ(recorder.ShouldRecord(token), c.recorded) << std::string(c.text.begin(), c.text.end());
  }
}

// A reference token must pass as it is, or its ampersand would be escaped twice. Start markup with
// a blank after its opening bracket is no tag, so its brackets are escaped like text. The Japanese
// characters stay, while the no-break space becomes its named reference.
TEST_F(MarkupFiltersTest, CharSetFilterEscapesTextButNotMarkup) {
  auto& escaped = Add<HTMLCharSetFilter>(Markers({{kWord, u"R&D"},
                                                  {kStartMarkup, u"<b>"},
                                                  {kStartMarkup, u"< b and c >"},
                                                  {kWord, u"日本\u00A0x"},
                                                  {kReferenceMarkup, u"&amp;"}}),
                                         &tags, &ids, &texts);
  EXPECT_EQ(
      Format(PullUntilEof(escaped)),
      R"(Word"R&amp;D" StartMarkup"<b>" StartMarkup"&lt; b and c &gt;" Word"日本&nbsp;x" ReferenceMarkup"&amp;" EOF)");
}

}  // namespace
