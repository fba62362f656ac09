// Tests of the sentence retriever.
#include "engine/text/sentence_retriever.h"

#include <gtest/gtest.h>

#include "engine/text/sentence_tokens_database.h"
#include "engine/text/tests/text_chain_fixture.h"

namespace {

// Runs two sentences and a skipped one through the retriever, which hands every token on unchanged
// while it collects them, and stores each finished list under its EndOfSentence token.
TEST(SentenceRetrieverTest, RecordsEachSentenceUnderItsEndAndPassesEverythingOn) {
  TextChain chain;
  ScriptedProducer source({{kWord, u"a"},
                           {kEndOfSentence, u"", false},
                           {kWord, u"dropped"},
                           {kSkippedSent, u"", false},
                           {kWord, u"b"},
                           {kPeriod, u"."},
                           {kEndOfSentence, u"", false}});
  SentenceTokensDatabase sentences;
  SentenceRetriever retriever(&source, &chain.allocator, &sentences);
  chain.Link(source);
  std::vector<TokenValue> out = PullUntilEof(retriever);
  EXPECT_EQ(out, source.HandedOut());
  std::vector<TokenValue> list;
  // out[1] and out[6] are the two sentence ends. The skip at out[3] empties the list being
  // collected, so the second sentence starts at "b".
  ASSERT_TRUE(sentences.FindComponents(out[1], list));
  EXPECT_EQ(chain.Format(list), R"(Word"a" EndOfSentence)");
  ASSERT_TRUE(sentences.FindComponents(out[6], list));
  EXPECT_EQ(chain.Format(list), R"(Word"b" Period"." EndOfSentence)") << "tokens before the skip are not kept";
}

}  // namespace
