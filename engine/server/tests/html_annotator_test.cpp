// The annotator: the source markup put back around translated words, whatever order the
// translation gives them in.
#include "engine/server/html_annotator.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/tests/markup_chain_support.h"

namespace {

std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Hands out given token values, then EOF.
class TokenList : public Producer {
 public:
  explicit TokenList(std::vector<TokenValue> tokens) : tokens_(tokens.begin(), tokens.end()) {}
  TokenValue NextToken(TokenValue& token) override {
    token = tokens_.empty() ? TokenValue{kEOF} : tokens_.front();
    if (!tokens_.empty()) tokens_.pop_front();
    return token;
  }

 private:
  std::deque<TokenValue> tokens_;
};

// Source comes first in a test: it fills the shared tables and makes the sentence end. Annotated
// then adds word records under that end and calls Run, which plays the output tokens through the
// annotator and joins the texts that come out.
class HTMLAnnotatorTest : public ::testing::Test, public MarkupChainFixture {
 protected:
  // Records the document's tokens (as the state recorder would) and a sentence end after them.
  void Source(const std::u16string& document) {
    source = PullUntilEof(Tokenizer(document));
    // The last token pulled is left out, as the sentence end made below is to close the recorded
    // run.
    source.pop_back();
    HTMLStateRecorder recorder(nullptr, &tags, &ids, &texts, &state);
    for (TokenValue token : source)
      if (recorder.ShouldRecord(token)) state.Record(token);
    end = ids.NewTokenId(kEndOfSentence);
    state.Record(end);
  }
  // The source Word tokens that spell the n-th occurrence (0-based) of `word`.
  std::vector<TokenValue> SourceWord(std::u16string_view word, int occurrence = 0) {
    // A Word token holds one character here, so "now" gives three tokens. The comparison keeps
    // case, which is how "line" passes over "Line". Near misses do not use up `occurrence`, since
    // it is counted down after a full match.
    for (size_t i = 0; i < source.size(); ++i) {
      size_t k = 0;
      while (k < word.size() && i + k < source.size() && texts.TextOf(source[i + k]) == word.substr(k, 1)) ++k;
      if (k == word.size() && occurrence-- == 0) return {source.begin() + i, source.begin() + i + k};
    }
    ADD_FAILURE() << "no word " << Narrow(word);
    return {};
  }
  // The translation: each output word made from a source word, in output order.
  std::string Annotated(const std::vector<std::pair<std::u16string, std::vector<TokenValue>>>& words) {
    std::vector<TokenValue> output;
    std::vector<SentenceWordRecord>& list = records[TokenSerialOf(end)];
    for (const auto& [text, from] : words) {
      TokenValue made = Token(kWord, text);
      output.push_back(made);
      SentenceWordRecord record;
      record.sourceTokens = from;
      record.targetTokens = {made};
      list.push_back(record);
    }
    return Run(output);
  }
  // The annotator's text over the translator's output for the sentence (its end added).
  std::string Run(std::vector<TokenValue> output) {
    output.push_back(end);
    // Makes an empty record list when Annotated has not filled one, so a sentence without records
    // still has its entry.
    records[TokenSerialOf(end)];
    TokenList translated(output);
    HTMLAnnotator annotator(&translated, &tags, &ids, &texts, &records, &state);
    std::u16string out;
    for (TokenValue token : PullUntilEof(annotator)) out += texts.TextOf(token);
    return Narrow(out);
  }

  MarkupStateTables state{&tags, &texts, &ids};
  SentenceWordRecords records;
  std::vector<TokenValue> source;
  TokenValue end = 0;
};

TEST_F(HTMLAnnotatorTest, EachWordGoesInsideTheElementsOfItsSourceWord) {
  Source(u"<P>Click <A HREF=\"x\">here</A> now.</P>");
  EXPECT_EQ(Annotated({{u"NOW", SourceWord(u"now")}, {u"HERE", SourceWord(u"here")}, {u"CLICK", SourceWord(u"Click")}}),
            "<P>NOW<A HREF=\"x\">HERE</A>CLICK</P>");
}

// BIG and RED share the SPAN but DOG lies in the P alone, so the SPAN closes before DOG and opens
// again after it while the P stays open.
TEST_F(HTMLAnnotatorTest, AnElementSplitByReorderingIsClosedAndOpenedAgain) {
  Source(u"<P><SPAN>big red</SPAN> dog</P>");
  EXPECT_EQ(Annotated({{u"BIG", SourceWord(u"big")}, {u"DOG", SourceWord(u"dog")}, {u"RED", SourceWord(u"red")}}),
            "<P><SPAN>BIG</SPAN>DOG<SPAN>RED</SPAN></P>");
}

TEST_F(HTMLAnnotatorTest, AnEmptyElementComesOutOnceBeforeTheFirstWordAfterIt) {
  Source(u"Line one<BR>line two");
  EXPECT_EQ(Annotated({{u"A", SourceWord(u"Line")},
                       {u"B", SourceWord(u"one")},
                       {u"C", SourceWord(u"line")},
                       {u"D", SourceWord(u"two")}}),
            "AB<BR>CD");
}

// D is the first output word whose source follows the BR, so the BR goes out before it; C also
// follows the BR in the source but does not bring it a second time.
TEST_F(HTMLAnnotatorTest, AnEmptyElementStaysOnceWhenItsWordsAreReversed) {
  Source(u"Line one<BR>line two");
  EXPECT_EQ(Annotated({{u"D", SourceWord(u"two")},
                       {u"C", SourceWord(u"line")},
                       {u"B", SourceWord(u"one")},
                       {u"A", SourceWord(u"Line")}}),
            "<BR>DCBA");
}

// WORLD follows the anchor in the source too, yet the anchor waits for HELLO, unlike the BR above,
// which goes before whichever later word is first.
TEST_F(HTMLAnnotatorTest, AnEmptyAnchorComesJustBeforeItsWord) {
  Source(u"<A NAME=\"top\"></A>Hello world.");
  EXPECT_EQ(Annotated({{u"WORLD", SourceWord(u"world")}, {u"HELLO", SourceWord(u"Hello")}}),
            "WORLD<A NAME=\"top\"></A>HELLO");
}

TEST_F(HTMLAnnotatorTest, TagsThatAreNotCopiedStayOut) {
  Source(u"<B>word</B>");
  EXPECT_EQ(Annotated({{u"WORD", SourceWord(u"word")}}), "WORD");
}

// Hello, the one word inside the SPAN, has no output. The start tag then goes to the front and the
// end tag to the end, so WORLD lands inside although its source was outside.
TEST_F(HTMLAnnotatorTest, MarkupNoWordReachesGoesToTheStartOrTheEnd) {
  Source(u"<SPAN>Hello</SPAN> world.");
  EXPECT_EQ(Annotated({{u"WORLD", SourceWord(u"world")}}), "<SPAN>WORLD</SPAN>");
}

TEST_F(HTMLAnnotatorTest, TokensTheTranslatorHandedOnUnchangedKeepTheirPlace) {
  Source(u"<P>Click <A HREF=\"x\">here</A> now.</P>");
  // An untranslated sentence: the source tokens themselves, without their markup, and no records.
  std::vector<TokenValue> passed;
  // With no records to consult, the annotator has to place the markup from the source tokens
  // themselves.
  for (TokenValue token : source)
    if (!tags.IsMarkupToken(token) && TokenKindOf(token) != kTokenBreak) passed.push_back(token);
  EXPECT_EQ(Run(passed), "<P>Click <A HREF=\"x\">here</A> now.</P>");
}

}  // namespace
