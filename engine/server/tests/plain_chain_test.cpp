// Tests of the plain translator chain in one process: the caller's source through the English
// stages and the pass-through sentence translator to the caller's sink.
#include "engine/server/zrejb_translator.h"

#include <gtest/gtest.h>

#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/text/tests/caller_objects.h"
#include "engine/text/user_canceled_exception.h"
#include "platform/com/com_error.h"
#include "platform/registry/temporary_registry.h"

namespace {

using zr::MakeObject;
using zr::testing::ChunkSource;
using zr::testing::FancySink;
using zr::testing::PlainSink;
using zr::testing::RecordingProgress;
using zr::testing::ScriptedSentence;
using zr::testing::SentenceSource;

class PlainChain : public ::testing::Test {
 protected:
  PlainChain() {
    loader_ = std::make_shared<zr::testing::ScriptedLoader>();
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    Set(u"UseLearning", u"0");
  }
  IDispatch* Prefs() { return static_cast<ITranslationPreferences2*>(prefs_.Get()); }
  void Set(std::u16string_view name, std::u16string_view value) { zr::testing::Set(*prefs_, name, value); }

  // Runs a whole chain over `source` into `sink`; returns the characters it reported processed.
  LONG Translate(IUnknown* source, IUnknown* sink, IUnknown* progress = nullptr) {
    InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
    ZREJBTranslator chain(preferences, source, sink, progress, preferences.GetDecorePrefs());
    EXPECT_FALSE(chain.RunChain());
    return chain.GetProgress();
  }

  zr::TemporaryRegistry registry_;
  std::shared_ptr<zr::testing::ScriptedLoader> loader_;
  zr::ComPtr<TranslationPreferences> prefs_;
};

std::u16string Joined(const std::vector<zr::testing::WrittenSentence>& sentences) {
  std::u16string all;
  for (const auto& s : sentences) all += s.output;
  return all;
}

TEST_F(PlainChain, TextComesOutUnchangedSentenceBySentence) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"The cat sat. It was ", u"warm!\nA last line"});
  auto sink = MakeObject<PlainSink>();
  const std::u16string text = u"The cat sat. It was warm!\nA last line";
  EXPECT_EQ(Translate(source.Get(), sink.Get()), static_cast<LONG>(text.size()));
  EXPECT_EQ(sink->All(), text);
}

TEST_F(PlainChain, LargeInputInSmallChunksComesOutWhole) {
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"Sentence number " + std::u16string(1, u'0' + i % 10) + u" ends here. ";
  std::vector<std::u16string> chunks;
  for (size_t i = 0; i < text.size(); i += 7) chunks.push_back(text.substr(i, 7));
  auto source = MakeObject<ChunkSource>(chunks);
  auto sink = MakeObject<PlainSink>();
  EXPECT_EQ(Translate(source.Get(), sink.Get()), static_cast<LONG>(text.size()));
  EXPECT_EQ(sink->All(), text);
}

TEST_F(PlainChain, CrLfBecomesLfForAPlainSinkAndCrLfAgainForAFancySink) {
  const std::vector<std::u16string> chunks = {u"First line.\r", u"\nSecond line.\r\n\r\nThird."};
  auto plainSource = MakeObject<ChunkSource>(chunks);
  auto plain = MakeObject<PlainSink>();
  EXPECT_EQ(Translate(plainSource.Get(), plain.Get()), 32);
  EXPECT_EQ(plain->All(), u"First line.\nSecond line.\n\nThird.");

  auto fancySource = MakeObject<ChunkSource>(chunks);
  auto fancy = MakeObject<FancySink>();
  Translate(fancySource.Get(), fancy->Unknown());
  EXPECT_EQ(fancy->plainCalls, 0);
  EXPECT_EQ(Joined(fancy->sentences), u"First line.\r\nSecond line.\r\n\r\nThird.");
  // Positions count the caller's text: the consumed lengths add up to the input with its CR LFs.
  LONG consumed = 0;
  for (const auto& s : fancy->sentences) {
    consumed += s.inputTextConsumed;
    EXPECT_TRUE(s.words.empty());
    for (VARTYPE vt : s.arrayTypes) EXPECT_EQ(vt, VT_ARRAY | VT_UI4);
  }
  EXPECT_EQ(consumed, 35);
}

// A chain that shows how many sentences' records it still holds.
class RecordCountingChain : public ZREJBTranslator {
 public:
  using ZREJBTranslator::ZREJBTranslator;
  size_t KeptSentences() const { return sentences_.EntryCount(); }
  size_t KeptWordRecords() const { return wordRecords_.size(); }
  size_t KeptMatches() const { return matches_.size(); }
};

// A long text must not keep the records of every sentence to its end: each is dropped once the
// sink has the next sentence; every sentence still got its source text (its consumed length).
TEST_F(PlainChain, ARunKeepsNoRecordsOfSentencesItHasWritten) {
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"Sentence " + std::u16string(1, u'a' + i % 26) + u" ends. ";
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{text});
  auto sink = MakeObject<FancySink>();
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  RecordCountingChain chain(preferences, source.Get(), sink->Unknown(), nullptr, preferences.GetDecorePrefs());
  chain.RunChain();
  EXPECT_EQ(sink->sentences.size(), 201u);  // the 200 sentences, then the blank after the last
  LONG consumed = 0;
  for (const auto& s : sink->sentences) consumed += s.inputTextConsumed;
  EXPECT_EQ(consumed, static_cast<LONG>(text.size()));
  // What stays: the last sentence's records, and the empty one of the piece the input's end closes
  // (it has no sentence end to be written with).
  EXPECT_LE(chain.KeptSentences(), 1u);
  EXPECT_LE(chain.KeptWordRecords(), 2u);
  EXPECT_LE(chain.KeptMatches(), 1u);
}

// A chain that shows how many pages of token texts it holds and how many serials it used.
class TextCountingChain : public ZREJBTranslator {
 public:
  using ZREJBTranslator::ZREJBTranslator;
  size_t TextPages() const { return texts_.PageCount(); }
  size_t SerialPages() const { return static_cast<size_t>(allocator_.Count()) / TokenTextTable::PageSerials(); }
};

// The token texts of a long text are given back behind it: the table holds no more than the
// kept stretch and the pages of the sentences at work, while every sentence still comes out
// whole, its source text included (a text released too early would come out empty).
TEST_F(PlainChain, ALongTextKeepsOnlyTheTokenTextsOfItsLastStretch) {
  std::u16string text;
  for (int i = 0; text.size() < 300000; ++i)
    text += u"The \"quoted\" word number " + std::u16string(1, u'a' + i % 26) + u" ends here, said Dr. Ames. ";
  std::vector<std::u16string> chunks;
  for (size_t i = 0; i < text.size(); i += 4096) chunks.push_back(text.substr(i, 4096));
  auto source = MakeObject<ChunkSource>(chunks);
  auto sink = MakeObject<FancySink>();
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  TextCountingChain chain(preferences, source.Get(), sink->Unknown(), nullptr, preferences.GetDecorePrefs());
  chain.RunChain();
  EXPECT_EQ(Joined(sink->sentences), text);
  LONG consumed = 0;
  for (const auto& s : sink->sentences) consumed += s.inputTextConsumed;
  EXPECT_EQ(consumed, static_cast<LONG>(text.size()));
  const size_t kept = BasicTranslator::kKeptTextSerials / TokenTextTable::PageSerials();
  ASSERT_GT(chain.SerialPages(), kept + 16) << "the text is long enough to release pages";
  EXPECT_LE(chain.TextPages(), kept + 4);
}

TEST_F(PlainChain, AFailingReadEndsTheRunWithItsResult) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"One. Two. ", u"Three."});
  source->failAt = 1;
  source->failure = STG_E_READFAULT;
  auto sink = MakeObject<PlainSink>();
  try {
    Translate(source.Get(), sink.Get());
    FAIL() << "no failure";
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    EXPECT_EQ(hr, STG_E_READFAULT);
  }
}

TEST_F(PlainChain, ASentenceSourceIsTranslatedAsTheCallerBrokeIt) {
  auto source = MakeObject<SentenceSource>(std::vector<ScriptedSentence>{
      {u"Dr. Smith came", {0}, {3}, {u"Noun"}}, {u"home. Then left.", {}, {}, {}, VT_UI4, true}});
  auto sink = MakeObject<PlainSink>();
  Translate(source.Get(), sink.Get());
  EXPECT_EQ(sink->pieces, (std::vector<std::u16string>{u"Dr. Smith came", u"home. Then left."}));
}

TEST_F(PlainChain, EMailPrefixesAreCleanedUnlessThePreferenceIsOff) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"> Quoted text.\n"});
  auto sink = MakeObject<PlainSink>();
  Translate(source.Get(), sink.Get());
  EXPECT_EQ(sink->All(), u"  Quoted text.\n");

  Set(u"HandleInputEMailPrefixes", u"0");
  auto again = MakeObject<ChunkSource>(std::vector<std::u16string>{u"> Quoted text.\n"});
  auto kept = MakeObject<PlainSink>();
  Translate(again.Get(), kept.Get());
  EXPECT_EQ(kept->All(), u"> Quoted text.\n");
}

TEST_F(PlainChain, DigitTranslationDbcsWidensNumbers) {
  Set(u"DigitTranslation", u"DBCS");
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"Room 42 is open."});
  auto sink = MakeObject<PlainSink>();
  Translate(source.Get(), sink.Get());
  EXPECT_EQ(sink->All(), u"Ｒｏｏｍ ４２ ｉｓ ｏｐｅｎ.");
}

TEST_F(PlainChain, ProgressReportsCharactersAfterEverySentence) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"One. Two."});
  auto sink = MakeObject<PlainSink>();
  auto progress = MakeObject<RecordingProgress>(0);
  Translate(source.Get(), sink.Get(), progress.Get());
  ASSERT_FALSE(progress->notes.empty());
  EXPECT_EQ(progress->notes.back(), 9);
  EXPECT_TRUE(std::is_sorted(progress->notes.begin(), progress->notes.end()));
}

TEST_F(PlainChain, CancelEndsTheRun) {
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"One. Two."});
  auto sink = MakeObject<PlainSink>();
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, preferences.GetDecorePrefs());
  chain.Cancel();
  EXPECT_THROW(chain.RunChain(), UserCanceledException);
  EXPECT_TRUE(sink->pieces.empty());
}

// The translator gets settings derived from the chain's options, not the options themselves:
// speed 25 arrives as 24 (the derivation truncates a single-precision factor; its own test has
// the full table), and the non-default Technical domain arrives switched on.
TEST_F(PlainChain, TheTranslatorGetsTheOptionsAndAReplacedOneIsLinkedOnTheNextRun) {
  Set(u"InputTextDomainType", u"Technical");
  auto source = MakeObject<ChunkSource>(std::vector<std::u16string>{u"One."});
  auto sink = MakeObject<PlainSink>();
  InProcessPreferences preferences(Prefs(), nullptr, true, loader_);
  CorePrefs options = preferences.GetDecorePrefs();
  options.speed = 25;
  ZREJBTranslator chain(preferences, source.Get(), sink.Get(), nullptr, options);
  chain.Run();
  const EtoJTranslator* first = chain.Translator();
  EXPECT_FALSE(first->ScanOnly());
  EXPECT_NE(first->UnknownWordCollector(), nullptr);
  EXPECT_EQ(first->Settings().translationSpeed, 24);
  EXPECT_TRUE(first->technicalText);
  EXPECT_EQ(sink->All(), u"One.");

  EtoJTranslator replacement;
  chain.SetTranslator(&replacement);
  chain.Run();  // the source is at its end: the replacement is linked and sees only EOF
  EXPECT_NE(replacement.GetSource(), nullptr);
  EXPECT_EQ(replacement.Settings().translationSpeed, 24);
  EXPECT_FALSE(replacement.ScanOnly());
}

}  // namespace
