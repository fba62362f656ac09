// Tests of the alternates client over engines with each generation of the alternate-word
// interfaces, and of a choice put into a sentence.
#include "appframework/alternate_words_client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"

namespace {

// Runs AlternateWordsInfoClient over in-process fake engines and checks the records it returns,
// the sentence edits it makes and the HRESULTs it throws. A test sets up a fake, puts it into an
// AlternateWordInterfaces, creates the client from that and then reads back what the fake
// recorded. One fake answers with six parallel column arrays; another hands out an information
// object, whose newer or older view decides whether Apply takes the engine's rewrite or edits the
// sentence itself. ThrownResult turns an exception into a comparable HRESULT, with S_OK for none.
HRESULT ThrownResult(const std::function<void()>& work) {
  try {
    work();
  } catch (const zr::ComError& error) {
    return error.Result();
  }
  return S_OK;
}

// The values are copied as raw four-byte elements, so `type` must be a four-byte type such as
// VT_UI4. An empty vector skips the copy and gives an array of no elements. Whoever receives the
// VARIANT owns the array.
VARIANT NumberArray(const std::vector<LONG>& values, VARTYPE type = VT_UI4) {
  VARIANT out;
  VariantInit(&out);
  SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
  if (!values.empty()) std::memcpy(array->pvData, values.data(), values.size() * 4);
  V_VT(&out) = VT_ARRAY | type;
  V_ARRAY(&out) = array;
  return out;
}

// Detach leaves each string to the array, which frees its BSTR elements when it is destroyed;
// without it the temporary would free the string the array still points to.
VARIANT TextArray(const std::vector<std::u16string>& texts) {
  VARIANT out;
  VariantInit(&out);
  SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, static_cast<ULONG>(texts.size()));
  for (size_t i = 0; i < texts.size(); ++i) static_cast<BSTR*>(array->pvData)[i] = zr::Bstr(texts[i]).Detach();
  V_VT(&out) = VT_ARRAY | VT_BSTR;
  V_ARRAY(&out) = array;
  return out;
}

// An engine with only the oldest interface: its six columns are set by the test.
class OldestEngine : public zr::ComObject<zr::DualImpl<IAlternateWord>> {
 public:
  // Each column function runs anew per call, so the caller gets arrays of its own to free. The
  // order of `outs` fixes the meaning of an index into `columns`, which the malformed-column test
  // relies on.
  HRESULT GenerateAlternateWords(BSTR, LONG, BSTR, LONG, LONG, VARIANT* texts, VARIANT* sourcePOS,
                                 VARIANT* translationPOS, VARIANT* wordLengths, VARIANT* dictIDs,
                                 VARIANT* enabled) override {
    ++listCalls;
    VARIANT* outs[] = {texts, sourcePOS, translationPOS, wordLengths, dictIDs, enabled};
    for (int i = 0; i < 6; ++i) *outs[i] = columns[i]();
    return S_OK;
  }
  // The answers are computed from the inputs so that a test can tell where a value came from:
  // index 1 with source part of speech 7 gives "alt+", 1007 and 71. Here learning is a flag of the
  // same call, not a call of its own.
  HRESULT GenerateChosenInflection(BSTR, LONG sourcePOS, BSTR translation, LONG, LONG, LONG index, LONG learn,
                                   BSTR* text, LONG* outSourcePOS, LONG* outTranslationPOS, LONG* wordLength,
                                   LONG* dictID) override {
    learned += learn != 0;
    asked = zr::BstrText(translation);
    *text = zr::Bstr(u"alt" + std::u16string(static_cast<size_t>(index), u'+')).Detach();
    *outSourcePOS = sourcePOS + 1000;
    *outTranslationPOS = 70 + index;
    *wordLength = 1;
    *dictID = 9;
    return S_OK;
  }
  // Read across, the columns make rows: row 1 is 会った with parts of speech 2 and 4, word length 1,
  // dictionary 6 and enabled 0. All six must have the same length for the client to accept them.
  std::function<VARIANT()> columns[6] = {[] {
                                           return TextArray({u"見た", u"会った"});
                                         },
                                         [] {
                                           return NumberArray({1, 2});
                                         },
                                         [] {
                                           return NumberArray({3, 4});
                                         },
                                         [] {
                                           return NumberArray({1, 1});
                                         },
                                         [] {
                                           return NumberArray({5, 6});
                                         },
                                         [] {
                                           return NumberArray({1, 0});
                                         }};
  int listCalls = 0;
  int learned = 0;
  std::u16string asked;
};

// An information object with both views; its inflection appends '+' per index to "alt", and its
// fancy inflection is set by the test.
class FakeInfo : public zr::ComObject<zr::DualImpl<IAlternateWordsInfo2>, zr::DualImpl<IAlternateWordsInfo>> {
 public:
  HRESULT get_count(LONG* count) override {
    *count = 3;
    return S_OK;
  }
  HRESULT GetSrcText(LONG, BSTR* text) override { return Text(u"saw", text); }
  HRESULT GetTrgText(LONG index, BSTR* text) override { return Text(index == 1 ? u"会う" : u"見る", text); }
  HRESULT GetSrcPOS(LONG index, LONG* out) override { return Number(10 + index, out); }
  HRESULT GetTrgPOS(LONG index, LONG* out) override { return Number(20 + index, out); }
  HRESULT GetDictID(LONG, LONG* out) override { return Number(4, out); }
  HRESULT GetDictWordLen(LONG, LONG* out) override { return Number(1, out); }
  // Index 2 fails on purpose: single alternates 0 and 1 can be read, while a listing of all three
  // meets the failure.
  HRESULT GetEnabled(LONG index, LONG* out) override { return index == 2 ? E_FAIL : Number(1, out); }
  // The parts of speech are fixed at 55 and 66 and differ from those of the getters, so a record
  // built from an inflection can't be mistaken for a listed alternate.
  HRESULT SimpleGenerateChosenInflection(BSTR, LONG, BSTR, LONG, LONG, LONG index, BSTR* text, LONG* sourcePOS,
                                         LONG* translationPOS, LONG* wordLength, LONG* dictID) override {
    *text = zr::Bstr(u"alt" + std::u16string(static_cast<size_t>(index), u'+')).Detach();
    *sourcePOS = 55;
    *translationPOS = 66;
    *wordLength = 1;
    *dictID = 4;
    return S_OK;
  }
  // The ten arrays and the translation are both input and output: what the caller passed is
  // released and replaced. The outputs are filled even when fancyResult is a failure, so a test
  // can see that the client drops them.
  HRESULT FancyGenerateChosenInflection(BSTR, LONG start, LONG, VARIANT* a0, VARIANT* a1, VARIANT* a2, VARIANT* a3,
                                        VARIANT* a4, VARIANT* a5, LONG, BSTR* translation, VARIANT* a6, VARIANT* a7,
                                        VARIANT* a8, VARIANT* a9) override {
    fancyStart = start;
    VARIANT* arrays[] = {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9};
    SentenceWordArrays answer;
    PackSentenceWordInfo(fancyEntries, answer);
    for (int i = 0; i < 10; ++i) {
      VariantClear(arrays[i]);
      VariantCopy(arrays[i], &answer[i]);
    }
    // The incoming string has to be freed before its pointer is overwritten, or it would leak.
    SysFreeString(*translation);
    *translation = zr::Bstr(fancyText).Detach();
    return fancyResult;
  }
  HRESULT LearnChoice(LONG index) override {
    learnedIndexes.push_back(index);
    return S_OK;
  }
  HRESULT GenerateChosenInflection(BSTR a, LONG b, BSTR c, LONG d, LONG e, LONG index, BSTR* text, LONG* f, LONG* g,
                                   LONG* h, LONG* i) override {
    return SimpleGenerateChosenInflection(a, b, c, d, e, index, text, f, g, h, i);
  }

  SentenceWordInfo fancyEntries;
  std::u16string fancyText;
  HRESULT fancyResult = S_OK;
  // Starts at a value that no test passes as a start, so reading 2 afterwards proves that the call
  // arrived.
  LONG fancyStart = -2;
  std::vector<LONG> learnedIndexes;

 private:
  static HRESULT Text(const char16_t* value, BSTR* out) {
    *out = zr::Bstr(value).Detach();
    return S_OK;
  }
  static HRESULT Number(LONG value, LONG* out) {
    *out = value;
    return S_OK;
  }
};

// Only the older view of an information object (so a choice is put in locally).
class OlderViewInfo : public zr::ComObject<zr::DualImpl<IAlternateWordsInfo>> {
 public:
  // Set against the two-character 見た, index 0 gives a longer word and any other index a shorter
  // one, so both directions of moving later words can be tested.
  HRESULT GenerateChosenInflection(BSTR, LONG, BSTR, LONG, LONG, LONG index, BSTR* text, LONG* sourcePOS,
                                   LONG* translationPOS, LONG* wordLength, LONG* dictID) override {
    *text = zr::Bstr(index == 0 ? u"会った" : u"見").Detach();
    *sourcePOS = 5;
    *translationPOS = 6;
    *wordLength = 1;
    *dictID = 8;
    return S_OK;
  }
  HRESULT LearnChoice(LONG) override {
    ++learned;
    return S_OK;
  }
  int learned = 0;
};

// Hands out the information object it was built with and records the span it was asked for. Built
// with null, it answers E_OUTOFMEMORY and a null object, which stands for a failing engine.
class NewestEngine : public zr::ComObject<zr::DualImpl<IAlternateWord3>> {
 public:
  explicit NewestEngine(zr::ComPtr<IDispatch> info) : info_(std::move(info)) {}
  HRESULT GenerateAlternateWords(BSTR, LONG start, LONG end, LONG, BSTR, LONG, LONG, IDispatch** out) override {
    span = {start, end};
    *out = info_.Get();
    // The caller receives a reference of its own, while info_ keeps the engine's.
    if (*out) (*out)->AddRef();
    return info_ ? S_OK : E_OUTOFMEMORY;
  }
  SentenceWordSpan span{-9, -9};

 private:
  zr::ComPtr<IDispatch> info_;
};

SharedWordEntry Entry(std::vector<WordExtent> source, std::vector<WordExtent> target) {
  SharedWordEntry entry;
  entry.sourceWords = std::move(source);
  entry.targetWords = std::move(target);
  entry.SetSrcPOS(1);
  return entry;
}

// The source part of speech 7 differs from every value the fakes return unchanged, so a 7 in a
// result must have come from this word.
AlternateWordRecord Word(std::u16string source, std::u16string translation) {
  AlternateWordRecord word;
  word.sourceText = std::move(source);
  word.translationText = std::move(translation);
  word.sourcePOS = 7;
  return word;
}

// The end is the start plus the word's length, even when nothing is found: "saw" gives 2 + 3 = 5,
// and "Saw", which differs in case, gives -1 + 3 = 2. An empty word is found at 0.
TEST(FindWordInSentence, FirstExactOccurrenceOrMinusOne) {
  const struct {
    const char16_t* sentence;
    const char16_t* word;
    SentenceWordSpan span;
  } cases[] = {
      {u"I saw a man who saw.", u"saw", {2, 5}},
      {u"I saw a man.", u"Saw", {-1, 2}},  // not found: -1 and the word's length - 1
      {u"I saw a man.", u"", {0, 0}},
      {u"", u"a", {-1, 0}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FindWordInSentence(c.sentence, c.word), c.span) << std::u16string(c.word).size();
}

TEST(AlternateWordsInfoClient, NewestInterfaceGetsTheWordsPlaceAndReadsThroughTheNewerView) {
  auto info = zr::MakeObject<FakeInfo>();
  // FakeInfo reaches IDispatch through two bases, so the cast has to name the one to go through.
  auto engine =
      zr::MakeObject<NewestEngine>(zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<IAlternateWordsInfo2>*>(info.Get())));
  auto interfaces = AlternateWordInterfaces::Query(static_cast<IDispatch*>(engine.Get()));
  ASSERT_TRUE(interfaces.word3);
  auto client = AlternateWordsInfoClient::Create(interfaces, u"I saw a man.", Word(u"saw", u"見"));
  EXPECT_EQ(engine->span, (SentenceWordSpan{2, 5}));
  EXPECT_EQ(client->Count(), 3);
  // Index 1 gives parts of speech 10 + 1 and 20 + 1; word length 1 and dictionary 4 are the same
  // for each index.
  EXPECT_EQ(client->Alternate(1), (AlternateWordRecord{u"saw", u"会う", 11, 21, 1, 4, true}));
  EXPECT_EQ(ThrownResult([&] { client->Alternates(); }), E_FAIL);  // the third one's failure passes on

  // A word that isn't in the sentence still goes to the engine, with start -1 and end -1 + 4 = 3.
  AlternateWordsInfoClient::Create(interfaces, u"I saw a man.", Word(u"sawn", u"見"));
  EXPECT_EQ(engine->span, (SentenceWordSpan{-1, 3}));

  // Inflecting index 2 works although GetEnabled fails for it, and the result counts as enabled.
  // Learning is a separate LearnChoice call here, so the later Inflect with false must leave the
  // recorded list as it was.
  const AlternateWordRecord chosen = client->Inflect(Word(u"saw", u"見た"), 2, true);
  EXPECT_EQ(chosen, (AlternateWordRecord{u"saw", u"alt++", 55, 66, 1, 4, true}));
  EXPECT_EQ(info->learnedIndexes, std::vector<LONG>{2});
  client->Inflect(Word(u"saw", u"見た"), 1, false);
  EXPECT_EQ(info->learnedIndexes, std::vector<LONG>{2});
}

// With no interface at all the client throws E_NOINTERFACE; an engine's own failure code reaches
// the caller unchanged.
TEST(AlternateWordsInfoClient, EngineFailuresAndMissingInterfacesAreThrown) {
  EXPECT_EQ(ThrownResult([] { AlternateWordsInfoClient::Create({}, u"x", Word(u"x", u"y")); }), E_NOINTERFACE);
  auto failing = zr::MakeObject<NewestEngine>(nullptr);
  auto interfaces = AlternateWordInterfaces::Query(static_cast<IDispatch*>(failing.Get()));
  EXPECT_EQ(ThrownResult([&] { AlternateWordsInfoClient::Create(interfaces, u"x", Word(u"x", u"y")); }), E_OUTOFMEMORY);
}

TEST(AlternateWordsInfoClient, OldestInterfaceFillsItsListOnceOnFirstUse) {
  auto engine = zr::MakeObject<OldestEngine>();
  AlternateWordInterfaces interfaces;
  // Only word1 is set, so the client has nothing newer to choose.
  interfaces.word1 = zr::ComPtr<IAlternateWord>(engine.Get());
  auto client = AlternateWordsInfoClient::Create(interfaces, u"I saw a man.", Word(u"saw", u"見"));
  // Creating the client doesn't ask the engine for the list; the first Count does, and the later
  // reads share that one answer.
  EXPECT_EQ(engine->listCalls, 0);
  EXPECT_EQ(client->Count(), 2);
  EXPECT_EQ(client->Count(), 2);
  EXPECT_EQ(engine->listCalls, 1);
  EXPECT_EQ(client->Alternates(), (std::vector<AlternateWordRecord>{{u"saw", u"見た", 1, 3, 1, 5, true},
                                                                    {u"saw", u"会った", 2, 4, 1, 6, false}}));
  // The list has two rows, so 2 is the first index past the end.
  EXPECT_EQ(ThrownResult([&] { client->Alternate(2); }), E_INVALIDARG);
  EXPECT_EQ(ThrownResult([&] { client->Alternate(-1); }), E_INVALIDARG);

  // The list's own word is inflected, and its source part of speech kept.
  const AlternateWordRecord chosen = client->Inflect(Word(u"saw", u"ignored"), 1, true);
  // The 7 is the part of speech of the word given to Create, not the engine's 1007; 71 is the
  // engine's 70 + 1.
  EXPECT_EQ(chosen, (AlternateWordRecord{u"saw", u"alt+", 7, 71, 1, 9, true}));
  EXPECT_EQ(engine->asked, u"見");
  EXPECT_EQ(engine->learned, 1);
}

// Each case spoils one column and leaves the other five valid, so the error can only come from the
// column named. The client must check type, dimensions and length before it reads any data.
TEST(AlternateWordsInfoClient, MalformedColumnsOfTheOldestInterfaceLeaveTheListUnfilled) {
  const struct {
    const char* name;
    int column;
    std::function<VARIANT()> value;
  } cases[] = {
      {"one column shorter", 3, [] { return NumberArray({1}); }},
      {"not an array", 2,
       [] {
         VARIANT v{};
         VariantInit(&v);
         V_VT(&v) = VT_I4;
         return v;
       }},
      {"an empty array variant", 1,
       [] {
         VARIANT v{};
         VariantInit(&v);
         // The type says array, but the array pointer is still null from the initialisation.
         V_VT(&v) = VT_ARRAY | VT_UI4;
         return v;
       }},
      {"numbers where texts belong", 0,
       [] {
         return NumberArray({1, 2});
       }},
      {"texts where numbers belong", 4,
       [] {
         return TextArray({u"a", u"b"});
       }},
      {"two dimensions", 5,
       [] {
         VARIANT v{};
         VariantInit(&v);
         // Two by one holds two elements, as many as the other columns have, so only the number of
         // dimensions is wrong.
         SAFEARRAYBOUND bounds[2] = {{2, 0}, {1, 0}};
         V_VT(&v) = VT_ARRAY | VT_UI4;
         V_ARRAY(&v) = SafeArrayCreate(VT_UI4, 2, bounds);
         return v;
       }},
  };
  for (const auto& c : cases) {
    auto engine = zr::MakeObject<OldestEngine>();
    engine->columns[c.column] = c.value;
    AlternateWordInterfaces interfaces;
    interfaces.word1 = zr::ComPtr<IAlternateWord>(engine.Get());
    // The constructor takes the word's span as given, here 2 to 5 for "saw", where Create looks it
    // up in the sentence.
    AlternateWordsInfoClient client(interfaces, u"I saw.", 2, 5, Word(u"saw", u"見"));
    EXPECT_EQ(ThrownResult([&] { client.Count(); }), E_INVALIDARG) << c.name;
    EXPECT_EQ(ThrownResult([&] { client.Count(); }), E_INVALIDARG) << c.name;
    EXPECT_EQ(engine->listCalls, 2) << c.name;  // unfilled: asked again
  }
}

// "私は男を見た。": 私 0-1, 男 2-3, 見た 4-6; source "I saw a man.": I 0-1, saw 2-5, man 8-11.
SentenceWordInfo ThreeWords() {
  // Extents are start and length. Entries follow the source order, but their targets don't: 見た
  // stands at 4, after 男 at 2. The last entry, the "a" at 6, has no target.
  return {Entry({{0, 1}}, {{0, 1}}), Entry({{2, 3}}, {{4, 2}}), Entry({{8, 3}}, {{2, 1}}), Entry({{6, 1}}, {})};
}

// OlderViewInfo offers no rewrite of the sentence, so Apply edits the text itself. Replacing 私
// (length 1) by 会った (length 3) moves 男 from 2 to 4 and 見た from 4 to 6. Replacing 見た at 4 leaves 男
// at 2 alone, since it comes earlier in the translation although its entry comes later.
TEST(AlternateWordsInfoClient, ALocalChoiceReplacesTheWordAndMovesOnlyLaterWords) {
  const struct {
    const char* name;
    // The start needn't be the word's first character: 3 lies inside "saw" (2 to 5) and still
    // picks that entry.
    LONG wordStart;
    LONG index;
    std::u16string translation;
    std::vector<WordExtent> targets;  // first target extent of each entry
  } cases[] = {
      {"two longer", 2, 0, u"私は男を会った。", {{0, 1}, {4, 3}, {2, 1}}},
      {"shorter", 3, 1, u"私は男を見。", {{0, 1}, {4, 1}, {2, 1}}},
      {"an earlier word two longer", 0, 0, u"会ったは男を見た。", {{0, 3}, {6, 2}, {4, 1}}},
      {"no word there", 6, 0, u"私は男を見た。", {{0, 1}, {4, 2}, {2, 1}}},  // the entry has no target
      {"before the sentence", -1, 0, u"私は男を見た。", {{0, 1}, {4, 2}, {2, 1}}},
  };
  for (const auto& c : cases) {
    auto info = zr::MakeObject<OlderViewInfo>();
    auto engine = zr::MakeObject<NewestEngine>(zr::ComPtr<IDispatch>(static_cast<IDispatch*>(info.Get())));
    AlternateWordsInfoClient client(AlternateWordInterfaces::Query(static_cast<IDispatch*>(engine.Get())),
                                    u"I saw a man.", 2, 5, Word(u"saw", u"見た"));
    SentenceWordInfo entries = ThreeWords();
    std::u16string translation = u"私は男を見た。";
    client.Apply(u"I saw a man.", c.wordStart, c.wordStart + 3, entries, translation, c.index, true);
    EXPECT_EQ(translation, c.translation) << c.name;
    // Only the first three entries are compared; the fourth has no target, and front() on its
    // empty list would be undefined.
    for (size_t i = 0; i < c.targets.size(); ++i) EXPECT_EQ(entries[i].targetWords.front(), c.targets[i]) << c.name;
    const bool changed = translation != u"私は男を見た。";
    // A choice that changed nothing must not be learned, even though learning was asked for.
    EXPECT_EQ(info->learned, changed ? 1 : 0) << c.name;
    if (changed) {
      // Start 0 picks the entry of 私; the other starts that change the text, 2 and 3, pick that of
      // 見た.
      const SharedWordEntry& chosen = entries[c.wordStart == 0 ? 0 : 1];
      EXPECT_EQ(chosen.TrgPOS(), 6u);
      EXPECT_EQ(chosen.DictID(), 8u);
    }
  }
}

// The new text has 5 characters and the source sentence 12. Target {3, 5} would end at 8 and
// source {10, 3} at 13, so both rewrites are refused. The last case carries valid data, so only
// the engine's result code can make it fail.
TEST(AlternateWordsInfoClient, TheEnginesRewriteIsTakenOnlyWhenItHoldsTogether) {
  const struct {
    const char* name;
    SentenceWordInfo entries;
    std::u16string text;
    HRESULT result;
    HRESULT thrown;
  } cases[] = {
      {"good", {Entry({{2, 3}}, {{0, 5}})}, u"男に会った", S_OK, S_OK},
      {"target beyond the new text", {Entry({{2, 3}}, {{3, 5}})}, u"男に会った", S_OK, E_INVALIDARG},
      {"source beyond the sentence", {Entry({{10, 3}}, {{0, 1}})}, u"男に会った", S_OK, E_INVALIDARG},
      {"engine failure", {Entry({{2, 3}}, {{0, 5}})}, u"男に会った", E_FAIL, E_FAIL},
  };
  for (const auto& c : cases) {
    auto info = zr::MakeObject<FakeInfo>();
    info->fancyEntries = c.entries;
    info->fancyText = c.text;
    info->fancyResult = c.result;
    auto engine = zr::MakeObject<NewestEngine>(
        zr::ComPtr<IDispatch>(static_cast<zr::DualImpl<IAlternateWordsInfo2>*>(info.Get())));
    AlternateWordsInfoClient client(AlternateWordInterfaces::Query(static_cast<IDispatch*>(engine.Get())),
                                    u"I saw a man.", 2, 5, Word(u"saw", u"見た"));
    // Apply changes these two in place, so they are built anew for each case and compared
    // afterwards with their starting values.
    SentenceWordInfo entries = ThreeWords();
    std::u16string translation = u"私は男を見た。";
    EXPECT_EQ(ThrownResult([&] { client.Apply(u"I saw a man.", 2, 5, entries, translation, 1, true); }), c.thrown)
        << c.name;
    // The engine was asked in every case, so a refusal comes from checking its answer and not from
    // skipping the call.
    EXPECT_EQ(info->fancyStart, 2) << c.name;
    if (c.thrown == S_OK) {
      EXPECT_EQ(translation, c.text);
      // The engine's entries replace the whole list, four becoming one; they aren't merged into
      // it.
      ASSERT_EQ(entries.size(), 1u);
      EXPECT_EQ(entries[0].targetWords, c.entries[0].targetWords);
      EXPECT_EQ(info->learnedIndexes, std::vector<LONG>{1});
    } else {
      // On a failure the text, the entries and the learned choices all stay as they were, so the
      // check has to come before the first change and before learning.
      EXPECT_EQ(translation, u"私は男を見た。") << c.name;
      EXPECT_EQ(entries.size(), 4u) << c.name;
      EXPECT_TRUE(info->learnedIndexes.empty()) << c.name;
    }
  }
}

}  // namespace
