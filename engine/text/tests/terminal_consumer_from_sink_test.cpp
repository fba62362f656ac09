// Tests of the terminal consumer that writes sentences and progress to the caller's objects.
#include "engine/text/terminal_consumer_from_sink.h"

#include <gtest/gtest.h>

#include "engine/stream/token_id_allocator.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/sentence_tokens_database.h"
#include "engine/text/tests/caller_objects.h"
#include "engine/text/user_canceled_exception.h"
#include "platform/com/com_error.h"

namespace {

using zr::MakeObject;
using zr::testing::FancySink;
using zr::testing::PlainSink;
using zr::testing::RecordingProgress;

// The value the n-th token of a ScriptedProducer gets in a fresh chain.
constexpr TokenValue Nth(uint32_t serial, BYTE kind) { return (serial << 8) | kind; }

// Stands in for the chain's options hook: it counts how often options are applied, can cancel the
// consumer at a chosen call, and notes each sentence reported as written.
class CountingHook : public ChainOptionsHook {
 public:
  void ApplyOptions() override {
    // The count goes up before the comparison, so cancelAt is counted from 1 and its default of -1
    // is never reached.
    if (++calls == cancelAt && consumer) consumer->Cancel();
  }
  // Each written sentence's end, with how many pieces the sink held when it was reported.
  void SentenceWritten(TokenValue endOfSentence) override {
    // The number of pieces is taken at the moment of the report, which lets a test see whether the
    // sink already had the sentence.
    written.push_back({endOfSentence, sinkPieces ? sinkPieces->size() : 0});
  }
  int calls = 0;
  int cancelAt = -1;
  TerminalConsumerFromITranslationSink* consumer = nullptr;
  const std::vector<std::u16string>* sinkPieces = nullptr;
  std::vector<std::pair<TokenValue, size_t>> written;
};

// Holds everything a consumer points to, so it must outlive the consumer. Tests fill the
// sentences, records and matches before they call ConsumeNext.
struct Fixture {
  TokenIdAllocator allocator;
  TokenTextTable texts;
  ScriptedProducer source;
  CountingHook hook;
  SentenceTokensDatabase sentences;
  SentenceWordRecords records;
  SentenceMatchMap matches;

  explicit Fixture(std::vector<ScriptedToken> script) : source(std::move(script)) {
    // The source needs the allocator and text table before its first token, since it makes token
    // values and texts while being pulled.
    source.SetContext(&allocator);
    source.SetTokenTextTable(&texts);
  }
  std::unique_ptr<TerminalConsumerFromITranslationSink> Consumer(IUnknown* sink, IUnknown* progress = nullptr,
                                                                 DictionaryIndexMap map = {}) {
    auto consumer = std::make_unique<TerminalConsumerFromITranslationSink>(sink, &source, &texts, nullptr, progress,
                                                                           &hook, std::move(map));
    consumer->SetSentenceWordRecords(&records);
    consumer->SetSentenceSourceDatabase(&sentences);
    consumer->SetSentenceMatchMap(&matches);
    // The hook keeps a plain pointer, valid only while the returned consumer lives. A temporary
    // consumer lasts until its ConsumeNext call is over, which is as long as the hook uses it.
    hook.consumer = consumer.get();
    return consumer;
  }
};

const std::vector<ScriptedToken> kTwoSentences = {{kWord, u"One"},   {kPeriod, u"."}, {kEndOfSentence, u"", false},
                                                  {kNewline, u"\n"}, {kWord, u"Two"}, {kEndOfSentence, u"", false}};

TEST(TerminalConsumer, APlainSinkGetsEachSentenceWithLfLineEnds) {
  Fixture f(kTwoSentences);
  auto sink = MakeObject<PlainSink>();
  // One call runs through the whole script to EOF and then returns false.
  EXPECT_FALSE(f.Consumer(sink.Get())->ConsumeNext());
  EXPECT_EQ(sink->pieces, (std::vector<std::u16string>{u"One.", u"\nTwo"}));
  // Six scripted tokens and the EOF make seven.
  EXPECT_GE(f.hook.calls, 7);  // options are put in force before every token
}

// The chain drops a sentence's records when told it is written: never before the sink has it, and
// never for a tail without a sentence end (it has no records).
TEST(TerminalConsumer, TheChainHearsOfEachSentenceOnlyAfterTheSinkHasIt) {
  Fixture f({{kWord, u"One"},
             {kEndOfSentence, u"", false},
             {kWord, u"Two"},
             {kEndOfSentence, u"", false},
             {kNewline, u"\n"}});
  auto sink = MakeObject<PlainSink>();
  f.hook.sinkPieces = &sink->pieces;
  f.Consumer(sink.Get())->ConsumeNext();
  EXPECT_EQ(sink->pieces.size(), 3u);
  // Serials start at 1, so the sentence ends are tokens 2 and 4. The sink held one piece at the
  // first report and two at the second; the newline tail is the third piece and is not reported.
  EXPECT_EQ(f.hook.written,
            (std::vector<std::pair<TokenValue, size_t>>{{Nth(2, kEndOfSentence), 1}, {Nth(4, kEndOfSentence), 2}}));
}

// Text after the last sentence end (a final line without a period) must not be lost.
TEST(TerminalConsumer, TokensAfterTheLastSentenceEndStillReachTheSink) {
  Fixture f({{kWord, u"One"}, {kEndOfSentence, u"", false}, {kNewline, u"\n"}, {kWord, u"tail"}});
  auto plain = MakeObject<PlainSink>();
  f.Consumer(plain.Get())->ConsumeNext();
  EXPECT_EQ(plain->All(), u"One\ntail");

  Fixture g({{kWord, u"One"}, {kEndOfSentence, u"", false}, {kNewline, u"\n"}});
  auto fancy = MakeObject<FancySink>();
  g.Consumer(fancy->Unknown())->ConsumeNext();
  ASSERT_EQ(fancy->sentences.size(), 2u);
  EXPECT_EQ(fancy->sentences[1].output, u"\r\n");
  // The single "\n" is written as CR LF and counted as two characters.
  EXPECT_EQ(fancy->sentences[1].inputTextConsumed, 2);
}

TEST(TerminalConsumer, AFancySinkGetsCrLfAndWordExtentsShiftedPastEachInsertedCr) {
  Fixture f({{kWord, u"The"},
             {kSpace, u" "},
             {kWord, u"cat"},
             {kNewline, u"\n"},
             {kWord, u"sat"},
             {kEndOfSentence, u"", false}});
  const TokenValue end = Nth(6, kEndOfSentence);
  // The stored source sentence uses the same tokens as the output, so source and target extents
  // come out equal.
  f.sentences.StoreSentence(end, {Nth(1, kWord), Nth(2, kSpace), Nth(3, kWord), Nth(4, kNewline), Nth(5, kWord), end});
  // Key 6 is the serial of the sentence end, and the match map below uses the same key.
  f.records[6] = {{10001, 900, 3, 77, {Nth(3, kWord)}, {Nth(3, kWord)}},
                  {1003, 901, 3, 78, {Nth(5, kWord)}, {Nth(5, kWord)}},
                  {1, 902, 0, 79, {Nth(99, kWord)}, {}}};
  f.matches[6] = {3};
  // A word's dictionary number is its position in this list: 1 is at position 0 and 10001 at
  // position 1, while 1003 is absent.
  DictionaryIndexMap map({"builtin://Zorvander E to J Dictionary.sdej", "file:///u.zruej"},
                         {"builtin://Zorvander E to J Dictionary.sdej", "file:///u.zruej"}, {1, 10001});
  auto sink = MakeObject<FancySink>();
  f.Consumer(sink->Unknown(), nullptr, std::move(map))->ConsumeNext();

  EXPECT_EQ(sink->plainCalls, 0);
  ASSERT_EQ(sink->sentences.size(), 1u);
  const auto& s = sink->sentences[0];
  for (VARTYPE vt : s.arrayTypes) EXPECT_EQ(vt, VT_ARRAY | VT_UI4);
  EXPECT_EQ(s.output, u"The cat\r\nsat");
  // 3 + 1 + 3 + 2 + 3, with the line end counted as two.
  EXPECT_EQ(s.inputTextConsumed, 12);
  ASSERT_EQ(s.words.size(), 3u);
  EXPECT_EQ(s.words[0].DictID(), 1u);  // user dictionary 10001 is second in the list
  // "cat" starts after "The" and a blank, at 4. "sat" would start at 8 with a bare LF, but the
  // added CR moves it to 9.
  EXPECT_EQ(s.words[0].sourceWords, (std::vector<WordExtent>{{4, 3}}));
  EXPECT_EQ(s.words[0].SrcPOS(), 77u);
  EXPECT_EQ(s.words[0].TrgPOS(), 900u);
  EXPECT_EQ(s.words[1].DictID(), kUnknownDictionaryNumber);  // an archive not in the list
  EXPECT_EQ(s.words[1].sourceWords, (std::vector<WordExtent>{{9, 3}}));
  EXPECT_EQ(s.words[1].targetWords, (std::vector<WordExtent>{{9, 3}}));
  EXPECT_EQ(s.words[1].SrcPOS(), 65002u);  // exact memory match
  EXPECT_EQ(s.words[2].DictID(), 0u);
  EXPECT_EQ(s.words[2].sourceWords, (std::vector<WordExtent>{{0, 0}}));  // its token has no extent
}

TEST(TerminalConsumer, AMemoryWordWithoutAnExactMatchIs65001) {
  Fixture f({{kWord, u"hi"}, {kEndOfSentence, u"", false}});
  f.sentences.StoreSentence(Nth(2, kEndOfSentence), {Nth(1, kWord), Nth(2, kEndOfSentence)});
  // 4999 and 5000 lie on either side of a limit: the first is reported as a memory word with
  // 65001, the second keeps its own part of speech, 5. No match map entry is set for this
  // sentence.
  f.records[2] = {{4999, 0, 2, 5, {Nth(1, kWord)}, {Nth(1, kWord)}}, {5000, 0, 2, 5, {Nth(1, kWord)}, {}}};
  auto sink = MakeObject<FancySink>();
  f.Consumer(sink->Unknown())->ConsumeNext();
  EXPECT_EQ(sink->sentences.at(0).words.at(0).SrcPOS(), 65001u);
  EXPECT_EQ(sink->sentences.at(0).words.at(1).SrcPOS(), 5u);
}

TEST(TerminalConsumer, ProgressFollowsTheCallersFrequency) {
  const struct {
    float seconds;
    HRESULT result;
    // A negative frequency means no calls, and 0 means one after each of the two sentences. A
    // failing call stops further notes but not the translation. With 3600 seconds the first note
    // comes at once and the second is not yet due.
    size_t calls;
  } cases[] = {{-1, S_OK, 0}, {0, S_OK, 2}, {0, E_FAIL, 1}, {3600, S_OK, 1}};
  for (const auto& c : cases) {
    Fixture f(kTwoSentences);
    auto sink = MakeObject<PlainSink>();
    auto progress = MakeObject<RecordingProgress>(c.seconds);
    progress->result = c.result;
    EXPECT_FALSE(f.Consumer(sink.Get(), progress.Get())->ConsumeNext());
    EXPECT_EQ(progress->notes.size(), c.calls) << c.seconds;
    EXPECT_EQ(sink->pieces.size(), 2u);
  }
}

TEST(TerminalConsumer, FailuresOfTheSinkEndTheRun) {
  Fixture f(kTwoSentences);
  auto sink = MakeObject<PlainSink>();
  sink->result = STG_E_MEDIUMFULL;
  try {
    f.Consumer(sink.Get())->ConsumeNext();
    FAIL() << "no failure";
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    // The sink's own error code must come through unchanged in the exception.
    EXPECT_EQ(hr, STG_E_MEDIUMFULL);
  }
  Fixture g(kTwoSentences);
  auto progress = MakeObject<RecordingProgress>(0);  // no sink interface at all
  EXPECT_THROW(g.Consumer(progress.Get())->ConsumeNext(), zr::ComError);
}

TEST(TerminalConsumer, CancelEndsTheRunBeforeTheNextToken) {
  Fixture f(kTwoSentences);
  // Calls 1 to 3 precede "One", the period and the sentence end. The fourth comes before the
  // newline, so the first sentence is already written and nothing of the second is.
  f.hook.cancelAt = 4;
  auto sink = MakeObject<PlainSink>();
  EXPECT_THROW(f.Consumer(sink.Get())->ConsumeNext(), UserCanceledException);
  EXPECT_EQ(sink->pieces, (std::vector<std::u16string>{u"One."}));
}

}  // namespace
