// Tests of the producer that reads the caller's source into the token stream.
#include "engine/text/producer_from_translation_source.h"

#include <gtest/gtest.h>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_format.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/pos_tags.h"
#include "engine/text/tests/caller_objects.h"
#include "engine/text/user_canceled_exception.h"
#include "platform/com/com_error.h"

namespace {

using namespace std::string_literals;
using zr::MakeObject;
using zr::testing::ChunkSource;
using zr::testing::ScriptedSentence;
using zr::testing::SentenceSource;

// Owns what one producer needs to run by itself. The producer is declared last and so destroyed
// first, while the allocator and text table it points to still exist.
struct Chain {
  TokenIdAllocator allocator;
  TokenTextTable texts;
  std::unique_ptr<EJProducerFromITranslationSource> producer;

  // The producer takes the allocator when it is built but the text table separately, so the table
  // is set here, before any token can be asked for.
  explicit Chain(IUnknown* source, bool sentenceMode = false) {
    producer = std::make_unique<EJProducerFromITranslationSource>(source, &allocator, sentenceMode);
    producer->SetTokenTextTable(&texts);
  }
  // Everything up to and including the first EOF, printed.
  std::string Pull() { return FormatTokens(PullUntilEof(*producer, 10000), &texts); }
  // The characters only, concatenated.
  std::u16string Text() {
    std::u16string text;
    for (TokenValue t : PullUntilEof(*producer, 10000)) text += texts.TextOf(t);
    return text;
  }
};

// Blanks and line ends are also Word tokens at this stage, since sorting into kinds is left to the
// tokenizer. The border between the two chunks leaves no trace, and the count of 4 does not
// include EOF.
TEST(ProducerFromITranslationSource, EveryCharacterIsOneWordToken) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"a b", u"\n"});
  Chain chain(source.Get());
  EXPECT_EQ(chain.Pull(), R"(Word"a" Word" " Word"b" Word"\n" EOF)");
  EXPECT_EQ(chain.producer->CharactersHandedOut(), 4);
}

// Line ends are folded however the reads cut them; nothing ends the input before an empty read.
TEST(ProducerFromITranslationSource, LineEndsAndNulsAcrossChunks) {
  const struct {
    const char* what;
    std::vector<std::u16string> chunks;
    std::u16string text;
  } cases[] = {
      {"CR LF inside a chunk", {u"a\r\nb\rc"}, u"a\nb\nc"},
      {"CR LF split between chunks", {u"a\r", u"\nb"}, u"a\nb"},
      {"a chunk that is only the LF of a split pair", {u"a\r", u"\n", u"b"}, u"a\nb"},
      {"a lone CR at a chunk end, then text", {u"a\r", u"b"}, u"a\nb"},
      {"two line ends", {u"a\r\n\r\nb"}, u"a\n\nb"},
  };
  // When a CR ends a chunk, it comes out as a line feed and an LF opening the next chunk is
  // swallowed: "a\r" and "\nb" give "a\nb". A chunk holding only that LF yields no characters, yet
  // it must not be taken for the end of input.
  for (const auto& c : cases) {
    auto source = MakeObject<ChunkSource>(c.chunks);
    Chain chain(source.Get());
    EXPECT_EQ(chain.Text(), c.text) << c.what;
    // The count is taken after folding: the six units of "a\r\nb\rc" count as 5.
    EXPECT_EQ(chain.producer->CharactersHandedOut(), static_cast<LONG>(c.text.size())) << c.what;
  }
}

// A NUL keeps the words around it apart: it stands as a blank, and counts as handed out.
TEST(ProducerFromITranslationSource, ANulIsABreakBetweenWords) {
  const struct {
    const char* what;
    // The texts with a NUL need the s suffix, which keeps the literal's full length; converted
    // from a plain pointer they would stop at the first NUL.
    std::vector<std::u16string> chunks;
    const char* tokens;
    LONG handedOut;
  } cases[] = {
      {"a NUL inside a chunk", {u"a\0b"s, u"c"}, R"(Word"a" Word" " Word"b" Word"c" EOF)", 4},
      {"a chunk of NULs only", {u"a", u"\0\0"s, u"c"}, R"(Word"a" Word" " Word" " Word"c" EOF)", 4},
  };
  for (const auto& c : cases) {
    auto source = MakeObject<ChunkSource>(c.chunks);
    Chain chain(source.Get());
    EXPECT_EQ(chain.Pull(), c.tokens) << c.what;
    EXPECT_EQ(chain.producer->CharactersHandedOut(), c.handedOut) << c.what;
  }
}

// The end is not remembered. Each further call reads the source once more, so after three calls
// there have been three reads, each giving EOF.
TEST(ProducerFromITranslationSource, AtTheEndEveryTokenIsEofAndAsksTheSourceAgain) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{});
  Chain chain(source.Get());
  TokenValue token = 0;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(TokenKindOf(chain.producer->NextToken(token)), kEOF);
    EXPECT_EQ(source->reads, static_cast<size_t>(i));
  }
}

// Each mark at the start of a line becomes one space, so the line keeps its length: "> > " turns
// into four spaces and "-> " into three. The dash in "a-b" and the mark in "plain > x" stay,
// because other text stands before them.
TEST(ProducerFromITranslationSource, EMailPrefixesBecomeSpacesWhenAskedFor) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"> > quoted a-b\n-> next\r\nplain > x"});
  Chain chain(source.Get());
  chain.producer->SetHandleEMailPrefixes(true);
  EXPECT_EQ(chain.Text(), u"    quoted a-b\n   next\nplain > x");

  // Without the setting the marks pass through unchanged.
  auto untouched = MakeObject<ChunkSource>(std::vector<std::u16string>{u"> a"});
  Chain plain(untouched.Get());
  EXPECT_EQ(plain.Text(), u"> a");
}

// Reads are counted from 0, so the second one fails. The two characters of the first read are
// still handed out, and the third call raises the error carrying the source's own result code.
TEST(ProducerFromITranslationSource, AFailingReadEndsTheRunWithItsResult) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"ab", u"cd"});
  source->failAt = 1;
  source->failure = STG_E_READFAULT;
  Chain chain(source.Get());
  TokenValue token = 0;
  chain.producer->NextToken(token);
  chain.producer->NextToken(token);
  try {
    chain.producer->NextToken(token);
    FAIL() << "no failure";
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    EXPECT_EQ(hr, STG_E_READFAULT);
  }
}

// "b" and "c" belong to the chunk already read, but they are not handed out once the run is
// canceled.
TEST(ProducerFromITranslationSource, CancelTakesEffectAtTheNextToken) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"abc"});
  Chain chain(source.Get());
  TokenValue token = 0;
  chain.producer->NextToken(token);
  chain.producer->Cancel();
  EXPECT_THROW(chain.producer->NextToken(token), UserCanceledException);
}

// Each sentence ends with a TokenBreak and then an EndOfSentence. The break keeps the last word of
// one sentence from joining the first word of the next.
TEST(ProducerFromITranslationSource, SentenceModeClosesEachReadWithAnEndOfSentence) {
  auto source =
      MakeObject<SentenceSource>(std::vector<ScriptedSentence>{{u"abc", {}, {}, {}, VT_UI4, true}, {u"d", {}, {}, {}}});
  Chain chain(source.Get(), true);
  EXPECT_EQ(chain.Pull(), R"(Word"a" Word"b" Word"c" TokenBreak EndOfSentence Word"d" TokenBreak EndOfSentence EOF)");
}

// Both settings start at 0, with lengths 2 and 3. The longer one opens first although it is listed
// second, so the noun closes after "b" inside the verb phrase, which closes after "c". The name
// "Verb Phrase" is matched with its space.
TEST(ProducerFromITranslationSource, SettingsBecomeNestedAnnotationTags) {
  auto source =
      MakeObject<SentenceSource>(std::vector<ScriptedSentence>{{u"abc", {0, 0}, {2, 3}, {u"Noun", u"Verb Phrase"}}});
  Chain chain(source.Get(), true);
  EXPECT_EQ(
      chain.Pull(),
      R"(POSVerbPhrase POSNoun Word"a" Word"b" EndPOSNoun Word"c" EndPOSVerbPhrase TokenBreak EndOfSentence EOF)");
}

TEST(ProducerFromITranslationSource, AnUnknownNameIsAGroupAndPositionsFollowFoldedLineEnds) {
  // Names are matched by case: "noun" is not "Noun" and becomes a group. With CR at 1 and LF at 2,
  // start 3 falls on the third character handed out.
  auto source = MakeObject<SentenceSource>(std::vector<ScriptedSentence>{{u"a\r\nbc", {3}, {1}, {u"noun"}}});
  Chain chain(source.Get(), true);
  // Start 3 counts the caller's CR LF: it is the "b".
  EXPECT_EQ(chain.Pull(), R"(Word"a" Word"\n" POSGroup Word"b" EndPOSGroup Word"c" TokenBreak EndOfSentence EOF)");
}

// A NUL takes one position in the caller's text and gives one blank, so unlike a CR LF it shifts
// no later position.
TEST(ProducerFromITranslationSource, NulsCountInThePositionsOfSettings) {
  // Start 2 and length 3 cover "b", a NUL and "c".
  auto source = MakeObject<SentenceSource>(std::vector<ScriptedSentence>{{u"a\0b\0cd"s, {2}, {3}, {u"Noun"}}});
  Chain chain(source.Get(), true);
  EXPECT_EQ(chain.Pull(),
            R"(Word"a" Word" " POSNoun Word"b" Word" " Word"c" EndPOSNoun Word"d" TokenBreak EndOfSentence EOF)");
}

// Settings a sentence cannot carry are dropped; the sentence itself is translated.
TEST(ProducerFromITranslationSource, MalformedSettingsAreDropped) {
  // Every row must give the same output as a sentence without settings. A setting that runs past
  // the end is dropped whole, not shortened to fit: start 1 with length 5 leaves no tag on "b".
  const struct {
    const char* what;
    ScriptedSentence sentence;
  } cases[] = {
      {"Start and Length of different lengths", {u"ab", {0, 1}, {1}, {u"Noun", u"Verb"}}},
      {"names missing", {u"ab", {0}, {1}, {}}},
      {"numbers as 2-byte integers", {u"ab", {0}, {1}, {u"Noun"}, VT_I2}},
      {"numbers as doubles", {u"ab", {0}, {1}, {u"Noun"}, VT_R8}},
      {"a setting past the end", {u"ab", {1}, {5}, {u"Noun"}}},
      {"a setting of length 0", {u"ab", {1}, {0}, {u"Noun"}}},
  };
  for (const auto& c : cases) {
    auto source = MakeObject<SentenceSource>(std::vector<ScriptedSentence>{c.sentence});
    Chain chain(source.Get(), true);
    EXPECT_EQ(chain.Pull(), R"(Word"a" Word"b" TokenBreak EndOfSentence EOF)") << c.what;
  }
}

// Signed four-byte numbers are read, whereas the two-byte integers and doubles above cause the
// setting to be dropped.
TEST(ProducerFromITranslationSource, SignedSettingArraysAreAccepted) {
  auto source = MakeObject<SentenceSource>(std::vector<ScriptedSentence>{{u"ab", {1}, {1}, {u"Adverb"}, VT_I4}});
  Chain chain(source.Get(), true);
  EXPECT_EQ(chain.Pull(), R"(Word"a" POSAdverb Word"b" EndPOSAdverb TokenBreak EndOfSentence EOF)");
}

TEST(ProducerFromITranslationSource, SelectedRegionsAreMarked) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"a\r\nbcd"});
  Chain chain(source.Get());
  // Regions are pairs of start and end, with the end not included, unlike settings, which give a
  // start and a length. They may come in any order: the second one starts first and encloses the
  // other. Its end, 5, is the position of "d", so it closes after "c".
  chain.producer->SetSelectionRegions({{3, 4}, {0, 5}});
  // Positions count the caller's text: the region 3-4 ("b") moves back with the folded CR LF.
  EXPECT_EQ(
      chain.Pull(),
      R"(StartSelectionRegion Word"a" Word"\n" StartSelectionRegion Word"b" EndSelectionRegion Word"c" EndSelectionRegion Word"d" EOF)");
}

// Building the chain succeeds with an object that offers no way to read text; the error comes only
// with the first token.
TEST(ProducerFromITranslationSource, ASourceWithoutEitherInterfaceIsRefused) {
  auto sink = MakeObject<zr::testing::PlainSink>();
  Chain chain(sink.Get());
  TokenValue token = 0;
  EXPECT_THROW(chain.producer->NextToken(token), zr::ComError);
}

}  // namespace
