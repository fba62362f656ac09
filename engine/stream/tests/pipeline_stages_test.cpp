// Tests of the stage classes: a chain of small stages pulled from its terminal consumer.
#include "engine/stream/pipeline_stages.h"

#include <gtest/gtest.h>

#include <deque>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_format.h"
#include "engine/stream/token_text_table.h"

namespace {

// Drops Space tokens: a stage that passes the others through with their values unchanged.
class DropSpaces : public Filter {
 public:
  TokenValue NextToken(TokenValue& token) override {
    do GetSource()->NextToken(token);
    while (TokenKindOf(token) == kSpace);
    return token;
  }
};

// Splits every Word of two or more units after its first unit into two new Word tokens,
// reading ahead through its own queue: a stage that makes tokens and texts.
class SplitFirstLetter : public Filter {
 public:
  TokenValue NextToken(TokenValue& token) override {
    if (queue_.empty()) {
      TokenValue next = 0;
      GetSource()->NextToken(next);
      std::u16string_view text = Texts()->TextOf(next);
      if (TokenKindOf(next) == kWord && text.size() >= 2) {
        std::u16string rest(text.substr(1));
        TokenValue head = Context()->NewTokenId(kWord);
        Texts()->SetText(head, text.substr(0, 1));
        TokenValue tail = Context()->NewTokenId(kWord);
        Texts()->SetText(tail, rest);
        queue_.push_back(head);
        queue_.push_back(tail);
      } else {
        queue_.push_back(next);
      }
    }
    token = queue_.front();
    queue_.pop_front();
    return token;
  }

 private:
  std::deque<TokenValue> queue_;
};

struct Chain {
  TokenIdAllocator allocator;
  TokenTextTable texts;

  void Link(Producer& producer) {
    producer.SetContext(&allocator);
    producer.SetTokenTextTable(&texts);
  }
};

TEST(PipelineStagesTest, ChainIsPulledFromItsEndThroughEveryStage) {
  Chain chain;
  ScriptedProducer source({{kWord, u"ab"}, {kSpace, u" "}, {kWord, u"c"}, {kSpace, u" "}, {kWord, u"de"}});
  DropSpaces drop;
  SplitFirstLetter split;
  CollectingConsumer sink;
  chain.Link(source);
  chain.Link(drop);
  chain.Link(split);
  drop.SetSource(&source);
  split.SetSource(&drop);
  sink.SetSource(&split);
  sink.SetTokenTextTable(&chain.texts);

  int calls = 0;
  while (sink.ConsumeNext()) ASSERT_LT(++calls, 100);
  EXPECT_EQ(FormatTokens(sink.Tokens(), &chain.texts), R"(Word"a" Word"b" Word"c" Word"d" Word"e" EOF)");
  EXPECT_EQ(sink.GetSource(), &split);
  EXPECT_EQ(split.GetSource(), &drop);
}

TEST(PipelineStagesTest, PassedThroughTokensKeepTheirValueAndText) {
  Chain chain;
  ScriptedProducer source({{kWord, u"x"}, {kSpace, u" "}, {kNumber, u"42"}});
  DropSpaces drop;
  chain.Link(source);
  chain.Link(drop);
  drop.SetSource(&source);
  std::vector<TokenValue> out = PullUntilEof(drop);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], source.HandedOut()[0]);
  EXPECT_EQ(out[1], source.HandedOut()[2]);
  EXPECT_EQ(chain.texts.TextOf(out[1]), u"42");
}

TEST(PipelineStagesTest, ProducerKeepsDeliveringEofAtTheEnd) {
  Chain chain;
  ScriptedProducer source({{kWord, u"x"}});
  chain.Link(source);
  TokenValue token = 0;
  source.NextToken(token);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(TokenKindOf(source.NextToken(token)), kEOF);
  EXPECT_EQ(TokenKindOf(token), kEOF);
}

TEST(PipelineStagesTest, FilterLinksThroughItsProducerPart) {
  Chain chain;
  ScriptedProducer source({});
  DropSpaces first, second;
  chain.Link(source);
  Producer* part = &first;  // the Producer part of a filter is what the next stage reads
  second.SetSource(part);
  first.SetSource(&source);
  EXPECT_EQ(second.GetSource(), static_cast<Producer*>(&first));
  chain.Link(first);
  EXPECT_EQ(first.Context(), &chain.allocator);
  EXPECT_EQ(first.Texts(), &chain.texts);
}

}  // namespace
