// Tests of the character-at-a-time producers over a caller's source.
#include "engine/server/character_stream_sources.h"

#include <gtest/gtest.h>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/com/com_error.h"

namespace {

using namespace std::string_literals;
using zr::MakeObject;
using zr::testing::ChunkSource;

// The characters up to EOF; every token must be a Word with one character.
std::u16string Drain(Producer& producer) {
  std::u16string text;
  TokenValue token = 0;
  // The limit of 1000 tokens ends the loop for a producer that never gives kEOF, so such a fault
  // shows as a wrong text instead of a hang.
  for (int i = 0; i < 1000 && TokenKindOf(producer.NextToken(token)) != kEOF; ++i) {
    EXPECT_EQ(TokenKindOf(token), kWord);
    const auto piece = producer.Texts()->TextOf(token);
    EXPECT_EQ(piece.size(), 1u);
    text += piece;
  }
  return text;
}

// The producers take the addresses of both members, so each test declares its Chain before the
// producer and thereby destroys it after.
struct Chain {
  TokenIdAllocator allocator;
  TokenTextTable texts;
};

TEST(CharacterStreamSources, FoldLineEndsHoweverTheReadsCutThem) {
  // Each chunk stands for one read, so a chunk border is where a pair can be cut. The `s` suffix
  // keeps a NUL that a plain literal would end at. In the case of a NUL between the halves, the
  // blank parts CR from LF, so the CR folds alone and the LF stays: two line ends, not one.
  const struct {
    const char* what;
    std::vector<std::u16string> chunks;
    std::u16string plain, folded;
  } cases[] = {
      {"a CR LF split between reads", {u"a\r", u"\nb"}, u"a\r\nb", u"a\nb"},
      {"a lone CR", {u"a\rb"}, u"a\rb", u"a\nb"},
      {"two CR LFs", {u"a\r\n\r\nb"}, u"a\r\n\r\nb", u"a\n\nb"},
      {"a read that is only the LF of a split pair", {u"a\r", u"\n", u"b"}, u"a\r\nb", u"a\nb"},
      // A NUL is a break between words, never glue: it stands as a blank.
      {"a NUL inside a read, a read of a NUL only", {u"a\0b"s, u"\0"s, u"c"}, u"a b c", u"a b c"},
      {"a NUL between a split CR LF's halves", {u"a\r"s, u"\0\nb"s}, u"a\r \nb", u"a\n \nb"},
      {"spaces and newlines are characters too", {u" \n "}, u" \n ", u" \n "},
  };
  for (const auto& c : cases) {
    Chain chain;
    auto source = MakeObject<ChunkSource>(c.chunks);
    MyStreamSrc plain(source.Get(), &chain.allocator, &chain.texts);
    EXPECT_EQ(Drain(plain), c.plain) << c.what;
    // The first Drain has used up its source, so the folding producer needs a new one over the
    // same chunks.
    auto again = MakeObject<ChunkSource>(c.chunks);
    MyStreamSrcWithNativeToNL folded(again.Get(), &chain.allocator, &chain.texts);
    EXPECT_EQ(Drain(folded), c.folded) << c.what;
  }
}

TEST(CharacterStreamSources, AnEmptyFirstReadIsTheEndAtOnce) {
  Chain chain;
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{});
  MyStreamSrcWithNativeToNL producer(source.Get(), &chain.allocator, &chain.texts);
  TokenValue token = 0;
  EXPECT_EQ(TokenKindOf(producer.NextToken(token)), kEOF);
}

TEST(CharacterStreamSources, FailuresAreThrownAsTheirResults) {
  EXPECT_THROW(MyStreamSrc(nullptr), zr::ComError);
  Chain chain;
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"ab"});
  source->failAt = 1;
  source->failure = STG_E_READFAULT;
  MyStreamSrc producer(source.Get(), &chain.allocator, &chain.texts);
  TokenValue token = 0;
  // Both characters of the first read must still come out. These two calls stand outside the try,
  // so a failure thrown too early fails the test.
  producer.NextToken(token);
  producer.NextToken(token);
  try {
    producer.NextToken(token);
    FAIL() << "no failure";
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    EXPECT_EQ(hr, STG_E_READFAULT);
  }
}

TEST(CharacterStreamSources, TheResettableSourceKeepsWhatItReadAndMovesBack) {
  Chain chain;
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"ab\r", u"\ncd"});
  ResettableStreamSrcWithNativeToNL producer(source.Get(), &chain.allocator, &chain.texts);
  EXPECT_EQ(Drain(producer), u"ab\ncd");
  EXPECT_EQ(producer.Buffer(), u"ab\ncd");
  // In "ab\ncd" position 3 is the 'c'. Dropping the 'a' moves every kept character down by one, so
  // the position becomes 2 and reading still goes on at 'c', though the source had already reached
  // its end.
  producer.SetReadPosition(3);
  producer.DropFront(1);
  EXPECT_EQ(producer.ReadPosition(), 2u);
  EXPECT_EQ(Drain(producer), u"cd");
  // Only four characters are left, so a larger count empties the buffer and the position stops at
  // 0 rather than wrapping below it.
  producer.DropFront(100);
  EXPECT_EQ(producer.Buffer(), u"");
  EXPECT_EQ(producer.ReadPosition(), 0u);
}

// Positions in the kept text are those of the caller's text: a NUL takes its place as a blank.
TEST(CharacterStreamSources, TheResettableSourceKeepsANulsPlace) {
  Chain chain;
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"ab\0"s, u"\0cd"s});
  ResettableStreamSrcWithNativeToNL producer(source.Get(), &chain.allocator, &chain.texts);
  EXPECT_EQ(Drain(producer), u"ab  cd");
  EXPECT_EQ(producer.Buffer().size(), 6u);
  // Two letters and two blanks come before the 'c', hence 4; were the NULs dropped, this position
  // would be the end of the text.
  producer.SetReadPosition(4);
  EXPECT_EQ(Drain(producer), u"cd");
  producer.DropFront(100);
  EXPECT_EQ(producer.Buffer(), u"");
  EXPECT_EQ(producer.ReadPosition(), 0u);
}

}  // namespace
