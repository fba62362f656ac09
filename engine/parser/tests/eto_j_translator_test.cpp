/*
 * Drives an EtoJTranslator over scripted tokens and checks what it emits, how often it tries a
 * sentence and what happens when analysis fails. Run joins a scripted producer and the translator
 * through one id allocator and text table, then pulls tokens until EOF and formats them.
 * WatchedTranslator replaces the parse with switches and logs its attempts, so tests can see
 * retries and the context each one got. Settings, logs and the failure count outlive a Run, so
 * tests with several runs clear or allow for what has piled up. Some tests start with an empty Run
 * just to get the translator wired.
 */
#include "engine/parser/eto_j_translator.h"

#include <gtest/gtest.h>

#include "engine/stream/token_id_allocator.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/stream/tests/stream_test_support.h"
#include "engine/stream/token_format.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/tests/text_chain_fixture.h"

namespace {

// A translator whose analysis steps can be watched and made to fail.
class WatchedTranslator : public EtoJTranslator {
 public:
  std::vector<int> rejections;
  // speeds, fragmentFlags and spans gain one entry per ParseSentence call, so their length is the
  // number of attempts made.
  std::vector<uint16_t> speeds;
  std::vector<uint8_t> fragmentFlags;
  std::vector<std::vector<PosSpan>> spans;
  int hitLimits = 0;        // parses that throw HitLimitException before any succeeds
  bool lockFails = false;   // the parse throws zr::userdict::LockAttemptFailed
  bool otherFails = false;  // the parse throws another exception
  bool parses = false;      // the parse succeeds

  using EtoJTranslator::EmitTranslation;

 protected:
  void NoteSentenceRejected(int reason) override { rejections.push_back(reason); }
  // Logs before any scripted failure, so an attempt that throws is still counted. The switches are
  // tested in a fixed order: a lock failure wins over another exception, and both win over
  // hitLimits.
  bool ParseSentence(SentenceContext& context) override {
    speeds.push_back(context.translationSpeed);
    fragmentFlags.push_back(context.allowFragmentParse);
    spans.push_back(posSpans_);
    if (lockFails) throw zr::userdict::LockAttemptFailed();
    if (otherFails) throw std::runtime_error("broken");
    if (hitLimits > 0) {
      // Counted down before the throw, so with hitLimits at 1 the first attempt throws and the
      // second reaches the return below.
      --hitLimits;
      throw HitLimitException("limit");
    }
    return parses;
  }
  bool TranslateSentence(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                         SentenceContext& context, const std::vector<TokenValue>& sentence) override {
    // A parsed sentence is translated into one made word (the base hands parsed sentences on in
    // English until generation exists).
    (void)wordRecords, (void)sentence;
    // On a failed parse outTokens stays untouched; an exception from the parse passes straight
    // through to the base class's caller.
    if (!ParseSentence(context)) return false;
    outTokens.push_back(MadeWord());
    return true;
  }

 private:
  // Needs the allocator and text table that Run installs. The text is stored in the shared table
  // under the new id, where FormatTokens later looks it up.
  TokenValue MadeWord() {
    TokenValue token = Context()->NewTokenId(kWord);
    Texts()->SetText(token, u"訳");
    return token;
  }
};

class TranslatorTest : public ::testing::Test {
 protected:
  TranslatorTest() {
    dictionary.CreateTemporary();
    dictionary.SetDictionaryID(1);
    for (const char* word : {"I", "ate", "an", "apple", ".", "word"}) {
      FinePOS_EX reading = dictionary.AddEntry(word).AddFinePOS();
      reading.AddParaphrase().SetText("x");
    }
  }

  // Runs the script through the translator and formats what comes out, up to the first EOF.
  std::string Run(std::vector<ScriptedToken> script) {
    // The member owns the producer because the translator gets a raw pointer and may be used after
    // Run returns. Assigning here destroys the previous producer, so nothing may be pulled until
    // SetSource below names the new one.
    source = std::make_unique<ScriptedProducer>(std::move(script));
    // Both stages share one allocator and one table, so ids made by the producer and by MadeWord
    // cannot clash and their texts are found in one place.
    for (Producer* stage : {static_cast<Producer*>(source.get()), static_cast<Producer*>(&translator)}) {
      stage->SetContext(&allocator);
      stage->SetTokenTextTable(&texts);
    }
    translator.SetSource(source.get());
    translator.SetDictionaries({dictionary});
    return FormatTokens(PullUntilEof(translator), &texts);
  }

  // Builds word and space pairs, then a period and an end token. Sentence(2) gives six tokens:
  // word, space, word, space, period, end of sentence. With words at 0 it is just the period and
  // the end token.
  static std::vector<ScriptedToken> Sentence(int words, const std::u16string& word = u"word") {
    std::vector<ScriptedToken> script;
    for (int i = 0; i < words; ++i) {
      script.push_back({kWord, word});
      script.push_back({kSpace, u" "});
    }
    script.push_back({kPeriod, u"."});
    script.push_back({kEndOfSentence, u"", false});
    return script;
  }

  TokenIdAllocator allocator;
  TokenTextTable texts;
  std::unique_ptr<ScriptedProducer> source;
  Dictionary_EX dictionary;
  WatchedTranslator translator;
};

TEST_F(TranslatorTest, AnUntranslatedSentenceGoesOnAsItsOwnTokens) {
  // parses is false here, so the parse fails without an exception. Comparing two runs through the
  // same translator shows that the first leaves nothing behind that changes the second; the two
  // searches below show that the English words survive.
  std::string out = Run({{kSpace, u" "}, {kWord, u"I"}, {kSpace, u" "}, {kWord, u"ate"}, {kEndOfSentence, u"", false}});
  EXPECT_EQ(out, Run({{kSpace, u" "}, {kWord, u"I"}, {kSpace, u" "}, {kWord, u"ate"}, {kEndOfSentence, u"", false}}));
  EXPECT_NE(out.find("I"), std::string::npos);
  EXPECT_NE(out.find("ate"), std::string::npos);
}

TEST_F(TranslatorTest, ATranslatedSentenceKeepsItsLeadingWhiteSpaceAndEndToken) {
  translator.parses = true;
  std::string out = Run({{kNewline, u"\n"},
                         {kSpace, u" "},
                         {kWord, u"I"},
                         {kSpace, u" "},
                         {kWord, u"ate"},
                         {kEndOfSentence, u"", false}});
  // The one word from MadeWord stands for the whole sentence, so neither scripted word may remain
  // beside it.
  EXPECT_EQ(out.find("I"), std::string::npos) << out;
  EXPECT_EQ(out.find("ate"), std::string::npos) << out;
  EXPECT_NE(out.find("訳"), std::string::npos) << out;
}

TEST_F(TranslatorTest, SentencesWithTooManyWordsOrAnOverlongWordAreRejected) {
  // With parses set, a sentence that passes the length checks succeeds at its first attempt, which
  // is what makes the count of one below exact.
  translator.parses = true;
  // The cases sit on both sides of each limit: 120 words pass and 121 do not, a word of 80
  // characters passes and one of 81 does not. The 200 spaces show that the word length limit does
  // not apply to white space.
  const struct {
    std::vector<ScriptedToken> script;
    int rejection;  // 0: analysed
  } cases[] = {
      {Sentence(120), 0},
      {Sentence(121), EtoJTranslator::kTooManyWords},
      {Sentence(1, std::u16string(80, u'a')), 0},
      {Sentence(1, std::u16string(81, u'a')), EtoJTranslator::kOverlongWord},
      {{{kWord, u"I"}, {kSpace, std::u16string(200, u' ')}, {kWord, u"ate"}, {kEndOfSentence, u"", false}}, 0},
      {{{kWord, u"I"}, {kSeparator, u"|"}, {kWord, u"ate"}, {kEndOfSentence, u"", false}},
       EtoJTranslator::kSeparatorInside},
  };
  for (const auto& c : cases) {
    // One translator serves all the cases, so entries of the previous case would otherwise be
    // compared with this one.
    translator.rejections.clear();
    translator.speeds.clear();
    Run(c.script);
    // A rejected sentence must report exactly one reason and never reach ParseSentence; an
    // accepted one reports none and is parsed once.
    if (c.rejection) {
      EXPECT_EQ(translator.rejections, std::vector<int>{c.rejection});
      EXPECT_TRUE(translator.speeds.empty());
    } else {
      EXPECT_TRUE(translator.rejections.empty());
      EXPECT_EQ(translator.speeds.size(), 1u);
    }
  }
}

TEST_F(TranslatorTest, ControlTokensAndPartOfSpeechTagsDoNotComeOut) {
  // These control tokens have empty text, so the searches below look for the names that
  // FormatTokens would print for them.
  std::string out = Run({{kWord, u"I"},
                         {kContinueSentence, u"", false},
                         {kSpace, u" "},
                         {43, u"", false},
                         {kWord, u"apple"},
                         {44, u"", false},
                         {kIgnoredEndOfSentence, u"", false},
                         {kEndOfSentence, u"", false}});
  EXPECT_EQ(out.find("ContinueSentence"), std::string::npos) << out;
  EXPECT_EQ(out.find("IgnoredEndOfSentence"), std::string::npos) << out;
  EXPECT_EQ(out.find("POSNoun"), std::string::npos) << out;
}

TEST_F(TranslatorTest, PartOfSpeechTagsBecomeSpansAndLiteralsMerge) {
  // Tags take up no text, so offsets count the visible tokens alone: "apple" covers 0 to 5, the
  // space 5 to 6 and "ate" 6 to 9, with the end exclusive.
  Run({{43, u"", false},
       {63, u"", false},
       {kWord, u"apple"},
       {64, u"", false},
       {44, u"", false},
       {kSpace, u" "},
       {45, u"", false},
       {kWord, u"ate"},
       {46, u"", false},
       {kEndOfSentence, u"", false}});
  // The parse fails without hitting a limit and there is one attempt, so spans holds one copy. The
  // assertion also guards the indexing that follows.
  ASSERT_EQ(translator.spans.size(), 1u);
  const std::vector<PosSpan>& spans = translator.spans[0];
  // Three tag pairs leave two spans. The pair 63 and 64 inside 43 and 44 covers the same word and
  // gets no span of its own; the merged span has the 0x8000 bit, which the plain span of "ate"
  // lacks.
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].code, 0x8001);
  EXPECT_EQ(spans[0].start, 0);
  EXPECT_EQ(spans[0].end, 5);
  EXPECT_EQ(spans[1].code, 0x0002);
  EXPECT_EQ(spans[1].start, 6);
  EXPECT_EQ(spans[1].end, 9);
}

TEST_F(TranslatorTest, AtTheBestSpeedAFailedSentenceIsTriedOnceMoreAtSpeed25) {
  TranslatorSettings settings;
  settings.translationSpeed = 0;
  translator.SetSettings(settings);
  // One throw is enough to use up the attempt at speed 0; the retry then finds the counter at zero
  // and succeeds.
  translator.hitLimits = 1;
  translator.parses = true;
  std::string out = Run(Sentence(2));
  // The first attempt runs at speed 0 with fragment parsing off, the second at 25 with it on.
  EXPECT_EQ(translator.speeds, (std::vector<uint16_t>{0, 25}));
  EXPECT_EQ(translator.fragmentFlags, (std::vector<uint8_t>{0, 1}));
  EXPECT_NE(out.find("訳"), std::string::npos);
  // The changed speed and fragment flag belong to the attempts' contexts. If they stuck in the
  // settings, the next sentence would start at 25 and lose its try at the best speed.
  EXPECT_EQ(translator.Settings().translationSpeed, 0);
  EXPECT_EQ(translator.Settings().allowFragmentParse, 1);

  // The log still holds 0 and 25 from the first run; without the clear the comparison below would
  // see four entries.
  translator.speeds.clear();
  translator.hitLimits = 2;  // the retry fails too: the sentence goes on in English
  out = Run(Sentence(2));
  EXPECT_EQ(translator.speeds, (std::vector<uint16_t>{0, 25}));
  EXPECT_NE(out.find("word"), std::string::npos);
  EXPECT_EQ(translator.Settings().translationSpeed, 0);
}

TEST_F(TranslatorTest, AtOtherSpeedsThereIsNoSecondAttempt) {
  TranslatorSettings settings;
  settings.translationSpeed = 50;
  translator.SetSettings(settings);
  // A second attempt would succeed, since the counter is then used up, so English in the output
  // proves that none was made.
  translator.hitLimits = 1;
  translator.parses = true;
  std::string out = Run(Sentence(2));
  EXPECT_EQ(translator.speeds, (std::vector<uint16_t>{50}));
  EXPECT_NE(out.find("word"), std::string::npos);
}

// A parse without translation (a developer's trace) makes the attempts a translation makes, each
// with its own context, and leaves the settings as they were.
TEST_F(TranslatorTest, ParsingWithoutTranslationMakesATranslationsAttempts) {
  // At speed 0 a failed answer leads to a second attempt at 25; at 49 the first answer is final
  // and fragment parsing is on from the start.
  const struct {
    uint16_t speed;
    std::vector<bool> answers;  // of the parse of each attempt, in order
    bool parsed;
    std::vector<uint16_t> speeds;
    std::vector<uint8_t> fragmentFlags;
  } cases[] = {
      {0, {true}, true, {0}, {0}},
      {0, {false, true}, true, {0, 25}, {0, 1}},
      {0, {false, false}, false, {0, 25}, {0, 1}},
      {49, {false}, false, {49}, {1}},
      {49, {true}, true, {49}, {1}},
  };
  for (const auto& c : cases) {
    TranslatorSettings settings;
    settings.translationSpeed = c.speed;
    translator.SetSettings(settings);
    // The empty script installs the allocator, text table and dictionaries in the translator. The
    // source is then replaced by hand, because Run would translate the sentence instead of leaving
    // it for ParseNextSentence.
    Run({});
    source = std::make_unique<ScriptedProducer>(Sentence(2));
    source->SetContext(&allocator);
    source->SetTokenTextTable(&texts);
    translator.SetSource(source.get());
    std::vector<uint16_t> speeds;
    std::vector<uint8_t> fragmentFlags;
    std::vector<int> numbers;
    // The callback plays the parse. It records the attempt number before reading its answer, so
    // the first call reads answers[0]; a call beyond the listed answers would index past the end.
    bool parsed = translator.ParseNextSentence(dictionary, [&](SentenceContext& context, int number) {
      speeds.push_back(context.translationSpeed);
      fragmentFlags.push_back(context.allowFragmentParse);
      numbers.push_back(number);
      EXPECT_EQ(context.TokenCount(), 3);  // looked up afresh: two words and the period
      return c.answers[numbers.size() - 1];
    });
    EXPECT_EQ(parsed, c.parsed) << c.speed;
    EXPECT_EQ(speeds, c.speeds) << c.speed;
    EXPECT_EQ(fragmentFlags, c.fragmentFlags) << c.speed;
    // Attempts are numbered from 0 without a gap at the end: two calls must finish with number 1.
    // back() relies on at least one call having been made.
    EXPECT_EQ(numbers.back(), static_cast<int>(numbers.size()) - 1);
    EXPECT_EQ(translator.Settings().translationSpeed, c.speed);
    EXPECT_EQ(translator.Settings().allowFragmentParse, 1);
  }
}

TEST_F(TranslatorTest, OnlyALockFailureLeavesTheTranslator) {
  translator.otherFails = true;
  // An ordinary exception is swallowed and the sentence goes on in English, whereas the lock
  // failure below must travel out through the pull to the caller.
  EXPECT_NE(Run(Sentence(2)).find("word"), std::string::npos);
  translator.otherFails = false;
  translator.lockFails = true;
  EXPECT_THROW(Run(Sentence(2)), zr::userdict::LockAttemptFailed);
}

TEST_F(TranslatorTest, SwallowedFailuresAreCountedAndReported) {
  std::vector<std::string> reports;
  // The lambda refers to a local vector while the translator belongs to the fixture and outlives
  // it; the later SetFailureReporter call replaces the lambda before the vector is gone.
  translator.SetFailureReporter([&](const std::string& what) { reports.push_back(what); });
  translator.otherFails = true;
  EXPECT_NE(Run(Sentence(2)).find("word"), std::string::npos);
  EXPECT_EQ(translator.SwallowedFailureCount(), 1u);
  EXPECT_EQ(reports, std::vector<std::string>{
                         "a sentence was left untranslated after a failure in analysing a sentence: broken"});
  // A parse that hits its limits or simply fails is no fault of the engine.
  translator.otherFails = false;
  translator.hitLimits = 1;
  // The run ends in English as before, yet the count must stay at 1, because a hit limit is an
  // expected outcome.
  Run(Sentence(2));
  EXPECT_EQ(translator.SwallowedFailureCount(), 1u);
  // A reporter that fails itself leaves the sentence in English all the same.
  translator.SetFailureReporter([](const std::string&) { throw std::runtime_error("no logger"); });
  translator.otherFails = true;
  EXPECT_NE(Run(Sentence(2)).find("word"), std::string::npos);
  // The count goes from 1 to 2 even though the reporter threw, so counting does not depend on the
  // report getting through.
  EXPECT_EQ(translator.SwallowedFailureCount(), 2u);
}

TEST_F(TranslatorTest, OutputWordsCoverTheWholeTarget) {
  // EmitTranslation makes tokens and stores their texts, so the translator needs its allocator and
  // table first.
  Run({});
  std::vector<TokenValue> out;
  std::vector<SentenceWordRecord> records;
  WordAlignment first;
  first.targetStart = 1, first.targetLength = 2;
  WordAlignment second;
  second.targetStart = 4, second.targetLength = 1;
  WordAlignment empty;
  empty.targetStart = 5;
  // The alignments come out of order and cover 1 to 3 and 4 to 5 of six characters. Output follows
  // the target, and the gaps at 0, 3 and 5 become words of their own. The empty alignment at 5
  // adds no token, so the total is five.
  translator.EmitTranslation(out, records, u"私はりんごを", {second, first, empty}, {});
  // Stops the test on a wrong count, since the loop below indexes the five expected texts by
  // position.
  ASSERT_EQ(out.size(), 5u);
  const char16_t* expected[] = {u"私", u"はり", u"ん", u"ご", u"を"};
  for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(texts.TextOf(out[i]), expected[i]) << i;
  EXPECT_TRUE(records.empty());  // no word-record store
}

// A memory holding one sentence.
class OneSentenceMemory : public TranslationMemory {
 public:
  int MemberCount() const override { return 1; }
  bool UseFuzzy() const override { return useFuzzy; }
  bool AnyFormality() const override { return false; }
  int FuzzyThreshold() const override { return 85; }
  int LastMatchKind() const override { return lastKind; }
  void SetLastMatchKind(int kind) override { lastKind = kind; }
  void Reset() override { lastKind = 0; }
  // Logs the key before comparing it, so a failed lookup shows which text was asked for. On a hit
  // it also sets lastKind, which the translator can read back through LastMatchKind.
  bool FindExact(const std::string& key, TMARecord& record, uint32_t, bool) override {
    keys.push_back(key);
    if (key != "I ate.") return false;
    // Ten bytes for five characters. The second byte of a pair may be an ASCII value, as 0x48 is
    // here, so the text has to be decoded in pairs.
    record.translation23 = "\x8E\x84\x82\xCD\x90\x48\x82\xD7\x82\xBD";  // 私は食べた (Shift-JIS)
    lastKind = 3;
    return true;
  }
  bool FindFuzzy(const std::string& key, std::vector<TMARecord>&, uint32_t, int) override {
    fuzzyKeys.push_back(key);
    return false;
  }
  bool useFuzzy = true;
  int lastKind = 0;
  std::vector<std::string> keys, fuzzyKeys;
};

TEST_F(TranslatorTest, TheMemoryIsAskedFirstWithTheSentencesText) {
  OneSentenceMemory memory;
  SentenceTokensDatabase sentences;
  SentenceMatchMap matches;
  translator.SetTranslationMemory(&memory);
  translator.SetSentenceTokensDatabase(&sentences);
  translator.SetSentenceMatchMap(&matches);
  // The sentence retriever would record the sentence's tokens under its end token.
  std::vector<ScriptedToken> script = {{kSpace, u" "},  {kWord, u"I"},   {kSpace, u"  "},
                                       {kWord, u"ate"}, {kPeriod, u"."}, {kEndOfSentence, u"", false}};
  // The script is copied, not moved, because its size still sets the length of the loop below.
  source = std::make_unique<ScriptedProducer>(script);
  source->SetContext(&allocator), source->SetTokenTextTable(&texts);
  std::vector<TokenValue> tokens;
  // Pulls exactly the scripted tokens, so the last one is the end token. They are drawn ahead of
  // time because the database must hold the sentence under that token's id before the translator
  // meets it.
  for (size_t i = 0; i < script.size(); ++i) {
    TokenValue token = 0;
    tokens.push_back(source->NextToken(token));
  }
  sentences.StoreSentence(tokens.back(), tokens);
  translator.SetContext(&allocator), translator.SetTokenTextTable(&texts);
  // Replays the same ids. Scripting the sentence anew would give fresh ids that the database does
  // not know.
  PresetProducer preset(tokens);
  preset.SetContext(&allocator);
  translator.SetSource(&preset);
  translator.SetDictionaries({dictionary});
  std::string out = FormatTokens(PullUntilEof(translator, tokens.size()), &texts);
  EXPECT_EQ(memory.keys, std::vector<std::string>{"I ate."});
  // parses is false, so this text cannot come from the parse; it is the memory's Shift-JIS record
  // converted to Unicode.
  EXPECT_NE(out.find("私は食べた"), std::string::npos) << out;
  // The kind 3 set by FindExact is filed under the serial of the end token, the same token that
  // keys the stored sentence.
  EXPECT_EQ(matches[TokenSerialOf(tokens.back())].kind, 3);
}

}  // namespace
