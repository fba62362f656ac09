// The other translations of a word of a translated sentence, asked of the verbatrix program from
// this process with the word records its translation reported.
#include <algorithm>
#include <filesystem>
#include <set>

#include "comdata/variant_arrays.h"
#include "engine/server/tests/translation_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "engine/text/tests/caller_objects.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

using zr::ComPtr;
using zr::MakeObject;

// A word of a translated sentence as its records describe it.
struct ClickedWord {
  // The fields are filled by position, here in Click and again for the made-up word "zorblax", so
  // their order is part of what those places rely on.
  std::u16string source;
  std::u16string target;
  // Where the word starts in the source text. The tests that put a choice into the whole sentence
  // pass it on as the start of the word's span.
  LONG sourceStart = 0;
  LONG srcPOS = 0;
  LONG trgPOS = 0;
  // The length that goes with the target word's category. It is passed back unchanged with srcPOS
  // and trgPOS, since a request for alternatives needs the whole record and not just the two
  // texts.
  LONG dictWordLen = 0;
};

// The index of a text among the alternatives; -1 when absent.
LONG IndexOf(const std::vector<std::u16string>& texts, const std::u16string& text) {
  // The first match counts. The -1 for an absent text is itself an index the server refuses, so
  // tests that need the entry assert that the result is not negative before they use it.
  auto it = std::find(texts.begin(), texts.end(), text);
  return it == texts.end() ? -1 : static_cast<LONG>(it - texts.begin());
}

// Gives a test one engine of the server program and the steps a client takes: Click translates a
// sentence and picks a word's record out of it, Alternates asks for that word's list, and Texts
// reads the list's translations in order. The tests change single fields of the clicked word in
// between to ask about other forms.
class AlternateWordsServerTest : public VerbatrixServerTest {
 protected:
  // The base prepares the server surroundings first, because creating the engine depends on them.
  // Without an engine the assertion ends the test before its body runs.
  void SetUp() override {
    VerbatrixServerTest::SetUp();
    engine = CreateEngine();
    ASSERT_TRUE(engine);
  }
  // The engine is let go before the base takes its surroundings down, so no reference of the test
  // is left pointing into the server by then.
  void TearDown() override {
    engine = nullptr;
    VerbatrixServerTest::TearDown();
  }

  // The word of `text`'s translation whose Japanese starts with `japanese`.
  ClickedWord Click(const std::u16string& text, const std::u16string& japanese,
                    zr::testing::WrittenSentence* written = nullptr) {
    // The whole text goes in as one chunk, so offsets in the word records can be used directly as
    // offsets into `text`.
    auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text});
    auto sink = MakeObject<zr::testing::FancySink>();
    auto done = MakeObject<zr::testing::CompletionProgress>();
    ComPtr<IDispatch> translation;
    // The call returns while the translation may still be running, and `translation` holds its
    // object meanwhile. The sink is not read until the progress object has reported the end.
    EXPECT_EQ(engine->StartTranslation(source.Get(), static_cast<IFancyTranslationSink*>(sink.Get()), done.Get(),
                                       nullptr, translation.GetAddressOf()),
              S_OK);
    EXPECT_TRUE(done->WaitDone());
    for (const auto& sentence : sink->sentences)
      for (const SharedWordEntry& entry : sentence.words) {
        // A record can lack words on one side, as an article has no Japanese of its own. Such
        // records are skipped, because front() on an empty list is undefined.
        if (entry.targetWords.empty() || entry.sourceWords.empty()) continue;
        const WordExtent& t = entry.targetWords.front();
        const WordExtent& s = entry.sourceWords.front();
        // Target extents count from the start of this sentence's output, while source extents are
        // cut from the whole text below. The two agree here because the callers pass a single
        // sentence.
        std::u16string target = sentence.output.substr(t.start, t.length);
        if (!target.starts_with(japanese)) continue;
        // The whole sentence is copied, output and records together, since the sink goes away on
        // return and a later change to the sentence needs both from the same translation.
        if (written) *written = sentence;
        return {text.substr(s.start, s.length),    target,
                static_cast<LONG>(s.start),        static_cast<LONG>(entry.SrcPOS()),
                static_cast<LONG>(entry.TrgPOS()), static_cast<LONG>(entry.DictWordLen())};
      }
    // This marks the test as failed but does not stop it: the caller goes on with an empty word,
    // and its later checks may fail as a consequence.
    ADD_FAILURE() << "no record for the word";
    return {};
  }

  // Asks for the list of the word exactly as its record describes it. A failed step gives null, so
  // callers assert the result before using it.
  ComPtr<IAlternateWordsInfo2> Alternates(const ClickedWord& word) {
    auto words = zr::QueryAs<IAlternateWord2>(engine.Get());
    // The checks here are EXPECT and not ASSERT, because an ASSERT returns without a value and
    // cannot stand in a function that returns one. The explicit null test below does the stopping.
    EXPECT_TRUE(words);
    if (!words) return nullptr;
    zr::Bstr source{std::u16string_view(word.source)}, target{std::u16string_view(word.target)};
    ComPtr<IDispatch> result;
    EXPECT_EQ(words->GenerateAlternateWords(source.Get(), word.srcPOS, target.Get(), word.trgPOS, word.dictWordLen,
                                            result.GetAddressOf()),
              S_OK);
    return zr::QueryAs<IAlternateWordsInfo2>(result.Get());
  }

  // Reads the translations in list order, so a position in the result is also the index the list's
  // other methods take. If the count cannot be had it stays 0 and the result is empty. `info` must
  // not be null.
  static std::vector<std::u16string> Texts(IAlternateWordsInfo2* info) {
    std::vector<std::u16string> texts;
    LONG count = 0;
    EXPECT_EQ(info->get_count(&count), S_OK);
    for (LONG i = 0; i < count; ++i) {
      zr::Bstr text;
      EXPECT_EQ(info->GetTrgText(i, text.ReleaseAndGetAddressOf()), S_OK);
      texts.push_back(text.Text());
    }
    return texts;
  }

  // Holds the server's engine for the length of a test. The learning test clears it in mid-test so
  // that the server can end, and then sets it anew.
  ComPtr<ITranslationEngine2> engine;
};

TEST_F(AlternateWordsServerTest, AVerbOfASentenceHasItsOtherTranslations) {
  ClickedWord saw = Click(u"I saw a man.", u"見");
  EXPECT_EQ(saw.source, u"saw");
  ComPtr<IAlternateWordsInfo2> info = Alternates(saw);
  ASSERT_TRUE(info);
  std::vector<std::u16string> texts = Texts(info.Get());
  // Two entries are the least that shows a choice: the one the sentence used and another.
  ASSERT_GE(texts.size(), 2u);
  // The list gives dictionary forms: the record's target was the stem 見, and its entry here reads
  // 見る.
  EXPECT_EQ(texts[0], u"見る") << "the translation the sentence used comes first";
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"会う"), texts.end());

  for (LONG i = 0; i < static_cast<LONG>(texts.size()); ++i) {
    zr::Bstr source;
    ASSERT_EQ(info->GetSrcText(i, source.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(source.Text(), u"saw") << "an ordinary translation has the caller's word as its source";
    // The starting values differ from the expected ones, so a call that returned success without
    // writing its result would fail the checks below.
    LONG pos = 0, dictID = -1, enabled = -1, length = -1;
    ASSERT_EQ(info->GetSrcPOS(i, &pos), S_OK);
    // The part of speech sits in the bits from 11 up: a value from 4 << 11 = 0x2000 to 0x27FF
    // shifts down to 4, whatever its lower bits hold.
    EXPECT_EQ(pos >> 11, 4) << "a verb";
    ASSERT_EQ(info->GetTrgPOS(i, &pos), S_OK);
    // The low byte of the target's value is its category. For the w-row verb 会う another test
    // expects 40 there.
    EXPECT_NE(pos & 0xFF, 0) << "a verb's generation category";
    ASSERT_EQ(info->GetDictID(i, &dictID), S_OK);
    EXPECT_EQ(dictID, 0) << "the system dictionary is the first listed";
    ASSERT_EQ(info->GetEnabled(i, &enabled), S_OK);
    EXPECT_EQ(enabled, 1);
    ASSERT_EQ(info->GetDictWordLen(i, &length), S_OK);
    // A listed dictionary form carries the length 0. A stem length comes with an inflected choice,
    // as the 3 reported for 会った.
    EXPECT_EQ(length, 0);
  }

  // The same word cut out of its sentence, and the same list as arrays.
  auto words3 = zr::QueryAs<IAlternateWord3>(engine.Get());
  ASSERT_TRUE(words3);
  zr::Bstr sentence{std::u16string_view(u"I saw a man.")}, target{std::u16string_view(saw.target)};
  ComPtr<IDispatch> again;
  ASSERT_EQ(words3->GenerateAlternateWords(sentence.Get(), 2, 5, saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen,
                                           again.GetAddressOf()),
            S_OK);
  auto cut = zr::QueryAs<IAlternateWordsInfo2>(again.Get());
  ASSERT_TRUE(cut);
  EXPECT_EQ(Texts(cut.Get()), texts);

  auto words1 = zr::QueryAs<IAlternateWord>(engine.Get());
  ASSERT_TRUE(words1);
  zr::Bstr source{std::u16string_view(saw.source)};
  // The oldest interface returns no list object but six parallel arrays: the translations first,
  // then five arrays of numbers with one value for each translation.
  zr::Variant arrays[6];
  ASSERT_EQ(words1->GenerateAlternateWords(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen,
                                           arrays[0].Get(), arrays[1].Get(), arrays[2].Get(), arrays[3].Get(),
                                           arrays[4].Get(), arrays[5].Get()),
            S_OK);
  EXPECT_EQ(V_VT(arrays[0].Get()), VT_ARRAY | VT_BSTR);
  std::vector<std::u16string> arrayTexts;
  ASSERT_EQ(ReadBstrArray(*arrays[0].Get(), arrayTexts), S_OK);
  EXPECT_EQ(arrayTexts, texts);
  // The element count is checked for all five number arrays. The values are compared for arrays 4
  // and 5 alone, where every entry must match what the list object reported: dictionary 0 and
  // enabled 1.
  for (int i = 1; i < 6; ++i) {
    EXPECT_EQ(V_VT(arrays[i].Get()), VT_ARRAY | VT_UI4) << "array " << i;
    std::vector<uint32_t> values;
    ASSERT_EQ(ReadUInt32Array(*arrays[i].Get(), values), S_OK);
    EXPECT_EQ(values.size(), texts.size()) << "array " << i;
    if (i == 4 || i == 5) {
      for (uint32_t v : values) EXPECT_EQ(v, i == 4 ? 0u : 1u) << "dictionary numbers, enabled flags";
    }
  }
}

TEST_F(AlternateWordsServerTest, EveryIndexAndSpanOfTheCallerIsChecked) {
  ClickedWord saw = Click(u"I saw a man.", u"見");
  ComPtr<IAlternateWordsInfo2> info = Alternates(saw);
  ASSERT_TRUE(info);
  LONG count = 0;
  ASSERT_EQ(info->get_count(&count), S_OK);
  ASSERT_GT(count, 0);
  // Kept apart because `count` is overwritten with 0 by the empty list further down, while the
  // last check needs the length of the list for "saw".
  const LONG listed = count;
  // The bad indexes are the first one past the end, the one just before the start, and the largest
  // a LONG can hold. The methods that change something must refuse them just as the reading ones
  // do.
  for (LONG bad : {count, LONG{-1}, LONG{0x7FFFFFFF}}) {
    zr::Bstr text;
    LONG value = 0;
    EXPECT_EQ(info->GetSrcText(bad, text.ReleaseAndGetAddressOf()), E_INVALIDARG) << bad;
    EXPECT_EQ(info->GetTrgText(bad, text.ReleaseAndGetAddressOf()), E_INVALIDARG) << bad;
    EXPECT_EQ(info->GetSrcPOS(bad, &value), E_INVALIDARG) << bad;
    EXPECT_EQ(info->GetTrgPOS(bad, &value), E_INVALIDARG) << bad;
    EXPECT_EQ(info->GetDictID(bad, &value), E_INVALIDARG) << bad;
    EXPECT_EQ(info->GetDictWordLen(bad, &value), E_INVALIDARG) << bad;
    EXPECT_EQ(info->GetEnabled(bad, &value), E_INVALIDARG) << bad;
    EXPECT_EQ(info->LearnChoice(bad), E_INVALIDARG) << bad;
    EXPECT_EQ(info->EnableAlternate(bad, 0), E_INVALIDARG) << bad;
  }

  // A word no dictionary holds has an empty list.
  ComPtr<IAlternateWordsInfo2> none = Alternates({u"zorblax", u"zorblax", 0, saw.srcPOS, saw.trgPOS, 0});
  ASSERT_TRUE(none);
  ASSERT_EQ(none->get_count(&count), S_OK);
  EXPECT_EQ(count, 0);
  LONG value = 0;
  // With no entries, even index 0 is out of range.
  EXPECT_EQ(none->GetEnabled(0, &value), E_INVALIDARG);

  // The span of the word in its sentence: start inside what is left after cutting at the end.
  auto words3 = zr::QueryAs<IAlternateWord3>(engine.Get());
  ASSERT_TRUE(words3);
  auto words1 = zr::QueryAs<IAlternateWord>(engine.Get());
  ASSERT_TRUE(words1);
  zr::Bstr sentence{std::u16string_view(u"I saw a man.")}, target{std::u16string_view(saw.target)};
  struct Span {
    LONG start, end;
    HRESULT result;
  };
  // The sentence has 12 units. An end of -1 or past the text means the text's end, so 8..-1 and
  // 8..100 are accepted, while 12..-1 leaves nothing to start in. 5..5 and 4..2 fail because the
  // start must lie before the end.
  for (const Span& span : {Span{12, -1, E_INVALIDARG}, Span{-1, 5, E_INVALIDARG}, Span{5, 5, E_INVALIDARG},
                           Span{4, 2, E_INVALIDARG}, Span{2, 5, S_OK}, Span{8, -1, S_OK}, Span{8, 100, S_OK}}) {
    ComPtr<IDispatch> result;
    EXPECT_EQ(words3->GenerateAlternateWords(sentence.Get(), span.start, span.end, saw.srcPOS, target.Get(), saw.trgPOS,
                                             saw.dictWordLen, result.GetAddressOf()),
              span.result)
        << span.start << ".." << span.end;
    // The pointer is new for each span, so a null one after a refusal shows that the failed call
    // handed out nothing.
    EXPECT_EQ(result != nullptr, span.result == S_OK);
  }

  zr::Bstr source{std::u16string_view(saw.source)};
  // `listed` is used here because `count` is 0 by now, and 0 is a valid index in the list for
  // "saw".
  for (LONG bad : {listed, LONG{-1}})
    EXPECT_EQ(words1->EnableAlternate(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen, bad, 1),
              E_INVALIDARG);
}

TEST_F(AlternateWordsServerTest, WordRecordsThatDoNotFitTheirWordAreRefused) {
  ClickedWord saw = Click(u"I saw a man.", u"見");
  auto words1 = zr::QueryAs<IAlternateWord>(engine.Get());
  auto words2 = zr::QueryAs<IAlternateWord2>(engine.Get());
  ASSERT_TRUE(words1 && words2);
  zr::Bstr source{std::u16string_view(saw.source)};

  // A w-row verb whose stem length leaves nothing of the word before the w.
  zr::Bstr tooShort{std::u16string_view(u"ata")};
  ComPtr<IDispatch> list;
  EXPECT_EQ(words2->GenerateAlternateWords(source.Get(), saw.srcPOS, tooShort.Get(), 40, 1, list.GetAddressOf()),
            E_INVALIDARG);
  // The refusal comes before there is a list, so the output pointer stays null.
  EXPECT_FALSE(list);

  // A verb chosen for an adjective in a form verbs do not have (becoming high: takakunaru).
  ClickedWord adjective = saw;
  adjective.target = u"たかくなる";
  adjective.trgPOS = 101;
  adjective.dictWordLen = 4;
  // The altered record is good enough for making a list. The mismatch shows when the chosen verb
  // has to take over the adjective's form, and it is that call which is refused.
  ComPtr<IAlternateWordsInfo2> info = Alternates(adjective);
  ASSERT_TRUE(info);
  const LONG meet = IndexOf(Texts(info.Get()), u"会う");
  ASSERT_GE(meet, 0);
  zr::Bstr target{std::u16string_view(adjective.target)};
  zr::Bstr text;
  LONG srcPOS = 0, trgPOS = 0, length = 0, dictID = 0;
  EXPECT_EQ(words1->GenerateChosenInflection(source.Get(), adjective.srcPOS, target.Get(), adjective.trgPOS,
                                             adjective.dictWordLen, meet, 0, text.ReleaseAndGetAddressOf(), &srcPOS,
                                             &trgPOS, &length, &dictID),
            E_INVALIDARG);
}

TEST_F(AlternateWordsServerTest, AnAlternativeSwitchedOffIsReportedOff) {
  ClickedWord saw = Click(u"I saw a man.", u"見");
  ComPtr<IAlternateWordsInfo2> info = Alternates(saw);
  ASSERT_TRUE(info);
  LONG enabled = -1;
  // Index 1 is the second translation, so the test leans on the list for "saw" having at least
  // two. The state is read back through the same list object that changed it.
  ASSERT_EQ(info->EnableAlternate(1, 0), S_OK);
  ASSERT_EQ(info->GetEnabled(1, &enabled), S_OK);
  EXPECT_EQ(enabled, 0);
  // The flag 5 reads back as 1: the state is kept as on or off, not as the number given.
  ASSERT_EQ(info->EnableAlternate(1, 5), S_OK);
  ASSERT_EQ(info->GetEnabled(1, &enabled), S_OK);
  EXPECT_EQ(enabled, 1) << "any non-zero flag switches it on";
}

TEST_F(AlternateWordsServerTest, ASentenceHasOtherRenderings) {
  auto alternates = zr::QueryAs<IAlternateTranslation2>(engine.Get());
  ASSERT_TRUE(alternates);
  // Each rendering of the sentence reaches the sink once; the text after the first sentence is
  // not read.
  struct Case {
    LONG selStart, selEnd;
  };
  // The pairs are selection spans. -1..-1 selects nothing in particular, 2..5 is "saw", and a span
  // with one end at -1 or with no length is accepted as well. All four must give at least two
  // renderings.
  for (const Case& c : {Case{-1, -1}, Case{2, 5}, Case{-1, 5}, Case{5, 5}}) {
    auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"I saw a man. He runs."});
    auto sink = MakeObject<zr::testing::FancySink>();
    // Unlike StartTranslation, this call has written its renderings by the time it returns, so the
    // sink is read without waiting.
    ASSERT_EQ(alternates->GenerateAlternates(source.Get(), static_cast<IFancyTranslationSink*>(sink.Get()), nullptr, 0,
                                             c.selStart, c.selEnd, nullptr),
              S_OK);
    std::vector<std::u16string> renderings;
    // Sentences without output are passed over, as they would otherwise count as repeated empty
    // renderings.
    for (const auto& sentence : sink->sentences)
      if (!sentence.output.empty()) renderings.push_back(sentence.output);
    ASSERT_GE(renderings.size(), 2u) << c.selStart;
    EXPECT_EQ(renderings[0], u"私は男を見た。") << "the best rendering comes first";
    std::set<std::u16string> distinct(renderings.begin(), renderings.end());
    EXPECT_EQ(distinct.size(), renderings.size()) << "no rendering repeats";
    // 彼 is the Japanese for the "He" of the second sentence. Its absence shows that the run
    // stopped after the first one.
    for (const std::u16string& r : renderings) EXPECT_EQ(r.find(u"彼"), std::u16string::npos);
  }

  // The older interface, and the sentence's source and sink are required.
  auto older = zr::QueryAs<IAlternateTranslation>(engine.Get());
  ASSERT_TRUE(older);
  auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{u"I saw a man."});
  auto sink = MakeObject<zr::testing::PlainSink>();
  ASSERT_EQ(older->GenerateAlternates(source.Get(), sink.Get(), 1, -1, -1, nullptr), S_OK);
  EXPECT_NE(sink->All().find(u"私は男を見た。"), std::u16string::npos);
  // Source and sink are left out one at a time, so each refusal has a single cause.
  EXPECT_EQ(alternates->GenerateAlternates(nullptr, sink.Get(), nullptr, 0, -1, -1, nullptr), E_INVALIDARG);
  EXPECT_EQ(alternates->GenerateAlternates(source.Get(), nullptr, nullptr, 0, -1, -1, nullptr), E_INVALIDARG);

  // A region that is reversed, negative or beyond the offsets a sentence can have is refused, and
  // nothing reaches the sink.
  for (const Case& c : {Case{5, 2}, Case{-2, 5}, Case{2, -7}, Case{0, 0x10000}, Case{0x7FFFFFFF, 0x7FFFFFFF}}) {
    // A new sink for each region, so an empty one shows that this very call wrote nothing.
    auto fancy = MakeObject<zr::testing::FancySink>();
    EXPECT_EQ(alternates->GenerateAlternates(source.Get(), static_cast<IFancyTranslationSink*>(fancy.Get()), nullptr, 0,
                                             c.selStart, c.selEnd, nullptr),
              E_INVALIDARG)
        << c.selStart << " " << c.selEnd;
    EXPECT_TRUE(fancy->sentences.empty());
  }
}

TEST_F(AlternateWordsServerTest, TheClientShowsTheRenderingsAndTheOtherWords) {
  std::string output;
  // The program is run as a user would run it, and its exit code tells the outcomes apart: 0 for a
  // run that worked and 2 for a selection it cannot use.
  ASSERT_EQ(zr::testing::RunProgram({ZR_ZRALTERNATES, "I saw a man."}, &output), 0) << output;
  // rfind from position 0 that returns 0 means the output starts with this text. It ends just
  // before the second rendering, so at least two are printed without fixing what the second says.
  EXPECT_EQ(output.rfind("translation 1: 私は男を見た。\ntranslation 2: ", 0), 0u) << output;
  // A word's line shows the part its record covers, the English in brackets, then the list of
  // dictionary forms. That is why the stem 見 is followed by 見る.
  EXPECT_NE(output.find("\n見 (saw): 見る, "), std::string::npos) << output;
  EXPECT_NE(output.find(", 会う"), std::string::npos) << output;

  // With "saw" selected each rendering names the Japanese of that word.
  ASSERT_EQ(zr::testing::RunProgram({ZR_ZRALTERNATES, "--select=2,5", "I saw a man."}, &output), 0) << output;
  // The brackets hold the word without its ending: 見 of 見た and 会っ of 会った. The particle changes
  // with the verb, from を to に, because a rendering is a whole new sentence.
  EXPECT_EQ(output.rfind("translation 1: 私は男を見た。 [見]\ntranslation 2: 私は男に会った。 [会っ]\n", 0), 0u)
      << output;
  // The four bad selections are a reversed span, one with no end, one that is no number, and one
  // with text after the number.
  for (const char* wrong : {"--select=5,2", "--select=2", "--select=a,5", "--select=2,5x"})
    EXPECT_EQ(zr::testing::RunProgram({ZR_ZRALTERNATES, wrong, "I saw a man."}, &output), 2) << wrong;
}

TEST_F(AlternateWordsServerTest, AMarkedUpSentenceHasItsRenderingsWithItsMarkupHandled) {
  ComPtr<IDispatch> preferences;
  // The setting is made on the engine's own preferences object, with no put_Preferences after it,
  // and has to take effect on the calls below.
  ASSERT_EQ(engine->get_Preferences(preferences.GetAddressOf()), S_OK);
  auto prefs = zr::QueryAs<ITranslationPreferences2>(preferences.Get());
  ASSERT_TRUE(prefs);
  zr::Bstr name{std::u16string_view(u"HTML")}, on{std::u16string_view(u"1")};
  ASSERT_EQ(prefs->put_Preference(name.Get(), on.Get()), S_OK);

  // Tags and references are markup, not words to translate: every rendering is Japanese only.
  auto alternates = zr::QueryAs<IAlternateTranslation2>(engine.Get());
  ASSERT_TRUE(alternates);
  for (const std::u16string& text : {std::u16string(u"I saw a <I>man</I>."), std::u16string(u"I&#32;saw a man.")}) {
    auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text});
    auto sink = MakeObject<zr::testing::PlainSink>();
    ASSERT_EQ(alternates->GenerateAlternates(source.Get(), sink.Get(), nullptr, 0, -1, -1, nullptr), S_OK);
    const std::u16string all = sink->All();
    // The plain sink joins what it receives, so the best rendering followed at once by 私は shows
    // that a second rendering came after it.
    EXPECT_EQ(all.rfind(u"私は男を見た。私は", 0), 0u) << zr::Utf16ToUtf8(all);
    // Any of these in the output would be a piece of markup or an English word that came through.
    // "I" covers both the pronoun and the name of the tag.
    for (const char16_t* english : {u"<", u"&", u"#", u"man", u"I"})
      EXPECT_EQ(all.find(english), std::u16string::npos) << zr::Utf16ToUtf8(all);
  }
}

TEST_F(AlternateWordsServerTest, ASentenceThatCannotBeAnalysedComesOnceInEnglish) {
  auto alternates = zr::QueryAs<IAlternateTranslation2>(engine.Get());
  ASSERT_TRUE(alternates);
  std::u16string tooLong;
  // The loop gives 130 times "cats ", 650 units, and the last word brings it to 131 words in one
  // sentence with no earlier full stop to break it.
  for (int i = 0; i < 130; ++i) tooLong += u"cats ";
  tooLong += u"sleep.";
  // The empty text takes the same path: the call succeeds and the sink stays empty.
  for (const std::u16string& text : {tooLong, std::u16string()}) {
    auto source = MakeObject<zr::testing::ChunkSource>(std::vector<std::u16string>{text});
    auto sink = MakeObject<zr::testing::PlainSink>();
    ASSERT_EQ(alternates->GenerateAlternates(source.Get(), sink.Get(), nullptr, 0, -1, -1, nullptr), S_OK);
    // Equality covers both halves of the rule, since a changed text or a second copy would differ
    // from the source.
    EXPECT_EQ(sink->All(), text);
  }
}

TEST_F(AlternateWordsServerTest, AChosenVerbTakesTheInflectionOfTheOneItReplaces) {
  zr::testing::WrittenSentence written;
  ClickedWord saw = Click(u"I saw a man.", u"見", &written);
  // The sentence's record covers the verb's stem; a client names the word with its ending.
  saw.target = u"見た";
  ComPtr<IAlternateWordsInfo2> info = Alternates(saw);
  ASSERT_TRUE(info);
  const std::vector<std::u16string> texts = Texts(info.Get());
  const LONG meet = IndexOf(texts, u"会う");
  ASSERT_GE(meet, 0);

  zr::Bstr source{std::u16string_view(saw.source)}, target{std::u16string_view(saw.target)};
  zr::Bstr text;
  LONG srcPOS = 0, trgPOS = 0, length = 0, dictID = 0;
  // The index comes from this list, and the word's own record tells which form to copy: 見た is a
  // past, so 会う becomes 会った. The outputs describe the new word and can replace the old record.
  ASSERT_EQ(
      info->SimpleGenerateChosenInflection(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen, meet,
                                           text.ReleaseAndGetAddressOf(), &srcPOS, &trgPOS, &length, &dictID),
      S_OK);
  EXPECT_EQ(text.Text(), u"会った") << "the past of the choice";
  EXPECT_EQ(srcPOS, saw.srcPOS);
  EXPECT_EQ(trgPOS & 0xFF, 40) << "a w-row verb";
  EXPECT_EQ(length, 3) << "the romanised length of its stem, kaw";
  EXPECT_EQ(dictID, 0);
  // The same form put on the list's 見る must lead back to 見た, which checks the inflection against a
  // known result.
  ASSERT_EQ(info->SimpleGenerateChosenInflection(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen,
                                                 IndexOf(texts, u"見る"), text.ReleaseAndGetAddressOf(), &srcPOS,
                                                 &trgPOS, &length, &dictID),
            S_OK);
  EXPECT_EQ(text.Text(), u"見た") << "the word's own translation gives the word back";
  for (LONG bad : {static_cast<LONG>(texts.size()), LONG{-1}})
    EXPECT_EQ(
        info->SimpleGenerateChosenInflection(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen, bad,
                                             text.ReleaseAndGetAddressOf(), &srcPOS, &trgPOS, &length, &dictID),
        E_INVALIDARG);

  // The oldest interface, without an object.
  auto words1 = zr::QueryAs<IAlternateWord>(engine.Get());
  ASSERT_TRUE(words1);
  // With no list object to refer to, the whole record is sent again and the index counts in the
  // list it yields. That list has to match the one `texts` was read from.
  ASSERT_EQ(words1->GenerateChosenInflection(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen, meet,
                                             0, text.ReleaseAndGetAddressOf(), &srcPOS, &trgPOS, &length, &dictID),
            S_OK);
  EXPECT_EQ(text.Text(), u"会った");
  EXPECT_EQ(words1->GenerateChosenInflection(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen,
                                             static_cast<LONG>(texts.size()), 0, text.ReleaseAndGetAddressOf(), &srcPOS,
                                             &trgPOS, &length, &dictID),
            E_INVALIDARG);

  // The choice put into the whole sentence, its records changed with it.
  SentenceWordArrays arrays;
  // The call works on ten arrays: the first six go in before the chosen index with the sentence's
  // records, and the last four follow the translation. They are unpacked together afterwards.
  PackSentenceWordInfo(written.words, arrays);
  zr::Bstr sentence{std::u16string_view(u"I saw a man.")};
  // A raw BSTR is used because the translation goes in and comes back through the same pointer.
  // The call may put another string there, so the test reads and frees whatever the pointer holds
  // afterwards.
  BSTR translation = SysAllocString(written.output.c_str());
  ASSERT_EQ(info->FancyGenerateChosenInflection(sentence.Get(), saw.sourceStart, saw.sourceStart + 3, &arrays[0],
                                                &arrays[1], &arrays[2], &arrays[3], &arrays[4], &arrays[5], meet,
                                                &translation, &arrays[6], &arrays[7], &arrays[8], &arrays[9]),
            S_OK);
  std::u16string changed(translation, SysStringLen(translation));
  SysFreeString(translation);
  std::u16string expected = written.output;
  // The verb alone is exchanged: 私は男を見た。 becomes 私は男を会った。 The particle stays を, unlike in a full
  // rendering of the sentence, which has 男に会った.
  expected.replace(expected.find(u"見た"), 2, u"会った");
  EXPECT_EQ(changed, expected);
  SentenceWordInfo words = UnpackSentenceWordInfo(arrays.Data());
  bool found = false;
  // The new offsets are checked by cutting them out of the changed sentence. One of them must give
  // exactly 会った, though the old record covered just the stem 見, and it must carry the new verb's
  // category and stem length.
  for (const SharedWordEntry& entry : words)
    for (const WordExtent& extent : entry.targetWords)
      if (changed.substr(extent.start, extent.length) == u"会った") {
        found = true;
        EXPECT_EQ(entry.TrgPOS() & 0xFF, 40u);
        EXPECT_EQ(entry.DictWordLen(), 3u);
      }
  EXPECT_TRUE(found) << "the new word has its record";
  // A start in no word is refused.
  translation = SysAllocString(written.output.c_str());
  PackSentenceWordInfo(written.words, arrays);
  // Offset 1 is the space between "I" and "saw", so the span 1..2 belongs to no word's record.
  EXPECT_EQ(info->FancyGenerateChosenInflection(sentence.Get(), 1, 2, &arrays[0], &arrays[1], &arrays[2], &arrays[3],
                                                &arrays[4], &arrays[5], meet, &translation, &arrays[6], &arrays[7],
                                                &arrays[8], &arrays[9]),
            E_INVALIDARG);
  SysFreeString(translation);
}

// A client asks with the word as the sentence's record gives it: the stem 見 of 見た. A choice put
// into the sentence takes the ending that follows the stem there, whatever the alternative's
// conjugation; one word asked with its ending takes that ending too.
TEST_F(AlternateWordsServerTest, AChoiceForAStemRecordTakesTheSentencesEnding) {
  zr::testing::WrittenSentence written;
  ClickedWord saw = Click(u"I saw a man.", u"見", &written);
  // The rest of the test means something only if the record stops before た, so this is asserted
  // rather than expected.
  ASSERT_EQ(saw.target, u"見") << "the record covers the stem";
  ComPtr<IAlternateWordsInfo2> info = Alternates(saw);
  ASSERT_TRUE(info);
  const std::vector<std::u16string> texts = Texts(info.Get());
  // The three choices differ in how the past is joined: 見かける and 見る drop る and add た, while 会う
  // turns う into った.
  const struct {
    const char16_t* choice;
    const char16_t* past;
  } cases[] = {{u"見かける", u"見かけた"}, {u"会う", u"会った"}, {u"見る", u"見た"}};
  zr::Bstr sentence{std::u16string_view(u"I saw a man.")};
  for (const auto& c : cases) {
    SCOPED_TRACE(zr::Utf16ToUtf8(c.choice));
    const LONG idx = IndexOf(texts, c.choice);
    ASSERT_GE(idx, 0);
    // Arrays and translation are made anew for every choice, since the call rewrites them and the
    // next choice must again start from 見た.
    SentenceWordArrays arrays;
    PackSentenceWordInfo(written.words, arrays);
    BSTR translation = SysAllocString(written.output.c_str());
    ASSERT_EQ(info->FancyGenerateChosenInflection(sentence.Get(), saw.sourceStart, saw.sourceStart + 3, &arrays[0],
                                                  &arrays[1], &arrays[2], &arrays[3], &arrays[4], &arrays[5], idx,
                                                  &translation, &arrays[6], &arrays[7], &arrays[8], &arrays[9]),
              S_OK);
    std::u16string changed(translation, SysStringLen(translation));
    SysFreeString(translation);
    std::u16string expected = written.output;
    // The two units 見た give way to the past of the choice, so the sentence may grow: 見かけた has four
    // units. The text around it must not change.
    expected.replace(expected.find(u"見た"), 2, c.past);
    EXPECT_EQ(changed, expected);

    zr::Bstr source{std::u16string_view(saw.source)}, withEnding{std::u16string_view(u"見た")};
    zr::Bstr text;
    LONG srcPOS = 0, trgPOS = 0, length = 0, dictID = 0;
    // Here the ending comes from the word handed in, since there is no sentence to take it from.
    // The record values are still those of the stem.
    ASSERT_EQ(
        info->SimpleGenerateChosenInflection(source.Get(), saw.srcPOS, withEnding.Get(), saw.trgPOS, saw.dictWordLen,
                                             idx, text.ReleaseAndGetAddressOf(), &srcPOS, &trgPOS, &length, &dictID),
        S_OK);
    EXPECT_EQ(text.Text(), c.past);
  }
  // A form not yet known under another English word is no form of this list: the choice comes as
  // the list's own word.
  zr::Bstr other{std::u16string_view(u"ran")}, ran{std::u16string_view(u"見ました")}, text;
  LONG srcPOS = 0, trgPOS = 0, length = 0, dictID = 0;
  // The call still succeeds: with no form to carry over, the answer is the plain dictionary word
  // and not an error. Neither "ran" nor 見ました was used in an earlier request of this test.
  ASSERT_EQ(info->SimpleGenerateChosenInflection(other.Get(), saw.srcPOS, ran.Get(), saw.trgPOS, saw.dictWordLen,
                                                 IndexOf(texts, u"見かける"), text.ReleaseAndGetAddressOf(), &srcPOS,
                                                 &trgPOS, &length, &dictID),
            S_OK);
  EXPECT_EQ(text.Text(), u"見かける");
}

TEST_F(AlternateWordsServerTest, OtherWordsOfTheTextAreMatchedAgainstTheList) {
  ClickedWord saw = Click(u"I saw a man.", u"見");
  // The list is made for the inflected word, so the rows below compare with 見た and its forms, not
  // with the bare stem.
  saw.target = u"見た";
  ComPtr<IAlternateWordsInfo2> info = Alternates(saw);
  ASSERT_TRUE(info);
  struct Case {
    const char16_t* source;
    const char16_t* target;
    // `any` drops the comparison of the translations, `exact` makes upper and lower case count,
    // and `expected` is the answer, 1 for a match.
    LONG any, exact, expected;
  };
  const Case cases[] = {
      {u"saw", u"見た", 0, 0, 1},                                // the word itself
      {u"SAW", u"見た", 0, 0, 1},                                // case does not count
      {u"Saw", u"見た", 0, 1, 0},                                // unless asked to
      {u"see", u"見る", 0, 0, 1},                                // another form of the same verb and translation
      {u"seen", u"見た", 0, 0, 1},  {u"run", u"見た", 0, 0, 0},  // another English word
      {u"saw", u"会った", 0, 0, 0},                              // another translation
      {u"saw", u"会った", 1, 0, 1},                              // unless any translation will do
  };
  for (const Case& c : cases) {
    zr::Bstr source{std::u16string_view(c.source)}, target{std::u16string_view(c.target)};
    // Starts at neither 0 nor 1, so an answer that was never written cannot pass for a result.
    LONG result = -1;
    ASSERT_EQ(info->CheckWordMatches(source.Get(), saw.srcPOS, target.Get(), saw.trgPOS, saw.dictWordLen, c.any,
                                     c.exact, &result),
              S_OK);
    EXPECT_EQ(result, c.expected) << std::string(zr::Utf16ToUtf8(c.source)) << " " << c.any << c.exact;
  }
}

TEST_F(AlternateWordsServerTest, ALearnedChoiceWinsTheNextTranslationAndOutlivesTheEngine) {
  const std::string folder = runtime_ + "/learning";
  std::filesystem::create_directory(folder);
  // The engine's preferences learn into the test's own folder, as strongly as they can.
  auto learnInto = [&](ITranslationEngine2* target, const char16_t* adjust = u"1") {
    ComPtr<IDispatch> prefs;
    ASSERT_EQ(target->GetDefaultPreferences(prefs.GetAddressOf()), S_OK);
    auto remote = zr::QueryAs<ITranslationPreferences2>(prefs.Get());
    ASSERT_TRUE(remote);
    const std::u16string settings[][2] = {{u"UseLearning", u"1"},
                                          {u"LearningDirectory", zr::Utf8ToUtf16(folder)},
                                          {u"LearningStrength", u"sTRONG"},
                                          {u"AutomaticallyAdjustLearningValuesBasedOnUserActions", adjust}};
    for (const auto& [name, value] : settings) {
      zr::Bstr n(name), v(value);
      ASSERT_EQ(remote->put_Preference(n.Get(), v.Get()), S_OK);
    }
    // The changed object is handed back to the engine as its preferences. Until then the settings
    // belong to the separate defaults object.
    ASSERT_EQ(target->put_Preferences(prefs.Get()), S_OK);
  };
  auto translate = [](ITranslationEngine2* target) {
    zr::Bstr text{std::u16string_view(u"I saw a man.")}, result;
    EXPECT_EQ(target->Translate1(text.Get(), nullptr, result.ReleaseAndGetAddressOf()), S_OK);
    return result.Text();
  };
  learnInto(engine.Get());
  // The starting point: in the new, empty folder the engine still prefers 見た. Without this check a
  // later 会った would prove nothing.
  ASSERT_EQ(translate(engine.Get()), u"私は男を見た。");

  ClickedWord saw = Click(u"I saw a man.", u"見");
  saw.target = u"見た";
  // This list is made while adjustment is on and keeps to that. It goes on learning further down
  // although the engine has been given other preferences by then.
  ComPtr<IAlternateWordsInfo2> info = Alternates(saw);
  ASSERT_TRUE(info);
  const LONG meet = IndexOf(Texts(info.Get()), u"会う");
  ASSERT_GE(meet, 0);
  // Without automatic adjustment (in the preferences the list was made with) a choice teaches
  // nothing.
  learnInto(engine.Get(), u"0");
  ComPtr<IAlternateWordsInfo2> unlearning = Alternates(saw);
  ASSERT_TRUE(unlearning);
  // 60 choices are three rounds of the learning loop below. None of them may change the
  // translation.
  for (int i = 0; i < 60; ++i) ASSERT_EQ(unlearning->LearnChoice(meet), S_OK);
  EXPECT_EQ(translate(engine.Get()), u"私は男を見た。");
  unlearning = nullptr;

  // Each choice raises the weight a little: the user picks it until it is the engine's own.
  int choices = 0;
  // The translation is tried again after every 20 choices, at most 20 rounds to reach 400. If the
  // weights never suffice the loop still ends, and the check after it reports the failure with the
  // number of choices.
  while (choices < 400 && translate(engine.Get()).find(u"会った") == std::u16string::npos) {
    for (int i = 0; i < 20; ++i, ++choices) ASSERT_EQ(info->LearnChoice(meet), S_OK);
  }
  EXPECT_NE(translate(engine.Get()).find(u"会った"), std::u16string::npos) << "after " << choices << " choices";

  // The list and the engine are both references into the server, so both must go before its
  // process can end. The test waits for that, since a server still running could answer from
  // memory.
  info = nullptr;
  engine = nullptr;
  ASSERT_TRUE(Within(20, [&] { return ServerPids().empty(); }));
  engine = CreateEngine();
  ASSERT_TRUE(engine);
  // The new engine starts without the test's settings and must be pointed at the folder again. No
  // choice is made in the new process, so 会った can come only from what the old one stored.
  learnInto(engine.Get());
  EXPECT_NE(translate(engine.Get()).find(u"会った"), std::u16string::npos) << "the weights file keeps the choice";
}

}  // namespace
