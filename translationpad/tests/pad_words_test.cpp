// Tests of the pad's word services over a fake engine: the word a look-up found, its alternatives
// as the hover and the context menu list them, and a chosen alternative put into its sentence.
#include "translationpad/pad_words.h"

#include <gtest/gtest.h>

#include "platform/com/com_object.h"
#include "platform/com/com_values.h"

namespace glanceword {

namespace {

// An information object with the older view only (so a choice is put in by the client): the
// alternatives' texts are set by the test; "!" fails that alternative, and a failing count
// fails the whole list.
class FakeInfo : public zr::ComObject<zr::DualImpl<IAlternateWordsInfo>> {
 public:
  HRESULT get_count(LONG* count) override {
    *count = static_cast<LONG>(texts.size());
    return countFails ? E_FAIL : S_OK;
  }
  HRESULT GenerateChosenInflection(BSTR, LONG, BSTR, LONG, LONG, LONG index, BSTR* text, LONG* sourcePOS,
                                   LONG* translationPOS, LONG* wordLength, LONG* dictID) override {
    if (index < 0 || static_cast<size_t>(index) >= texts.size() || texts[static_cast<size_t>(index)] == u"!")
      return E_FAIL;
    *text = zr::Bstr(texts[static_cast<size_t>(index)]).Detach();
    *sourcePOS = 1;
    *translationPOS = 2;
    *wordLength = 1;
    *dictID = 3;
    return S_OK;
  }
  HRESULT LearnChoice(LONG index) override {
    learned.push_back(index);
    return S_OK;
  }
  std::vector<std::u16string> texts;
  bool countFails = false;
  std::vector<LONG> learned;
};

// An engine with the middle generation of the alternate-word interface.
class FakeEngine : public zr::ComObject<zr::DualImpl<IAlternateWord2>> {
 public:
  explicit FakeEngine(zr::ComPtr<FakeInfo> info) : info_(std::move(info)) {}
  HRESULT GenerateAlternateWords(BSTR sourceWord, LONG, BSTR, LONG, LONG, IDispatch** out) override {
    asked = zr::BstrText(sourceWord);
    *out = static_cast<IDispatch*>(static_cast<zr::DualImpl<IAlternateWordsInfo>*>(info_.Get()));
    (*out)->AddRef();
    return S_OK;
  }
  std::u16string asked;

 private:
  zr::ComPtr<FakeInfo> info_;
};

SharedWordEntry Pair(WordExtent source, WordExtent target) {
  SharedWordEntry pair;
  pair.sourceWords = {source};
  pair.targetWords = {target};
  pair.SetSrcPOS(11);
  pair.SetTrgPOS(12);
  pair.SetDictID(1);
  pair.SetDictWordLen(2);
  return pair;
}

// "I saw a man." → 私は男を見た。 (saw ↔ 見た), then a second sentence after it.
SentenceRecords TwoTranslatedSentences() {
  SentenceRecords records;
  records.Append({u"I saw a man. ", u"私は男を見た。", {Pair({0, 1}, {0, 1}), Pair({2, 3}, {4, 2})}});
  records.Append({u"He ran.", u"彼は走った。", {Pair({3, 3}, {2, 3})}});
  return records;
}

struct WordsFixture {
  zr::ComPtr<FakeInfo> info = zr::MakeObject<FakeInfo>();
  zr::ComPtr<FakeEngine> engine = zr::MakeObject<FakeEngine>(info);
  AlternateWordInterfaces Interfaces() { return AlternateWordInterfaces::Query(static_cast<IDispatch*>(engine.Get())); }
};

TEST(PadWords, TheWordOfALookUpCarriesItsPairsData) {
  const SentenceRecords records = TwoTranslatedSentences();
  const WordInformation info = DescribeWord(records, records.Find(PaneSide::kSource, 3));
  EXPECT_EQ(info.word.sourceText, u"saw");
  EXPECT_EQ(info.word.translationText, u"見た");
  EXPECT_EQ(info.word.sourcePOS, 11);
  EXPECT_EQ(info.word.translationPOS, 12);
  EXPECT_EQ(info.word.dictID, 1);
  EXPECT_EQ(info.word.dictWordLen, 2);
  EXPECT_EQ(DescribeWord(records, records.Find(PaneSide::kSource, 8)).word.sourceText, u"") << "no pair at 'man'";
}

TEST(PadWords, AlternativesComeInOrderWithoutRepeatsOrFailures) {
  const struct {
    const char* what;
    std::vector<std::u16string> offered;
    bool countFails;
    std::vector<std::u16string> texts;
    std::vector<LONG> indexes;
  } cases[] = {
      {"in order, the word's own translation not repeated",
       {u"見た", u"会った", u"のこぎりで切った"},
       false,
       {u"見た", u"会った", u"のこぎりで切った"},
       {1, 2}},
      {"a text offered twice is listed once",
       {u"会った", u"会った", u"見かけた"},
       false,
       {u"見た", u"会った", u"見かけた"},
       {0, 2}},
      {"a failing alternative is skipped", {u"!", u"会った"}, false, {u"見た", u"会った"}, {1}},
      {"a failing count leaves the lists", {u"会った"}, true, {u"見た"}, {}},
  };
  for (const auto& c : cases) {
    WordsFixture fixture;
    fixture.info->texts = c.offered;
    fixture.info->countFails = c.countFails;
    SentenceRecords records = TwoTranslatedSentences();
    WordInformation info = DescribeWord(records, records.Find(PaneSide::kSource, 3));
    std::vector<std::u16string> texts = {u"見た"};  // the hover's list starts with the word's translation
    std::vector<LONG> indexes;
    CollectAlternativeTexts(records.Records()[0], texts, fixture.Interfaces(), info, indexes);
    EXPECT_EQ(texts, c.texts) << c.what;
    EXPECT_EQ(indexes, c.indexes) << c.what;
    EXPECT_EQ(fixture.engine->asked, u"saw") << c.what;
    EXPECT_TRUE(fixture.info->learned.empty()) << c.what << ": listing learns nothing";
  }
}

TEST(PadWords, AnEngineWithoutAlternativesLeavesTheListsAlone) {
  SentenceRecords records = TwoTranslatedSentences();
  WordInformation info = DescribeWord(records, records.Find(PaneSide::kSource, 3));
  std::vector<std::u16string> texts = {u"見た"};
  std::vector<LONG> indexes;
  CollectAlternativeTexts(records.Records()[0], texts, AlternateWordInterfaces{}, info, indexes);
  EXPECT_EQ(texts, std::vector<std::u16string>{u"見た"});
  EXPECT_TRUE(indexes.empty());
}

TEST(PadWords, AChosenAlternativeRewritesItsSentenceAndMovesTheLaterOnes) {
  WordsFixture fixture;
  fixture.info->texts = {u"見た", u"のこぎりで切った"};
  SentenceRecords records = TwoTranslatedSentences();
  WordInformation info = DescribeWord(records, records.Find(PaneSide::kSource, 3));
  std::vector<std::u16string> texts;
  std::vector<LONG> indexes;
  CollectAlternativeTexts(records.Records()[0], texts, fixture.Interfaces(), info, indexes);

  AppliedAlternative applied;
  ASSERT_TRUE(ApplyAlternative(records, info, 1, applied));
  EXPECT_EQ(applied.output, u"私は男をのこぎりで切った。");
  EXPECT_EQ(applied.output.substr(applied.targetStart, applied.targetLength), u"のこぎりで切った");
  EXPECT_EQ(records.Records()[0].output, applied.output);
  EXPECT_EQ(fixture.info->learned, std::vector<LONG>{1}) << "a choice is learned";
  // The second sentence's 走った now stands 6 characters later in the translation.
  const SentenceLookup ran = records.Find(PaneSide::kTranslation, 13 + 2);
  EXPECT_EQ(ran.sentence, 1);
  EXPECT_EQ(ran.targetWord, u"走った");
  EXPECT_EQ(records.Find(PaneSide::kTranslation, 4).targetWord, u"のこぎりで切った");
}

TEST(PadWords, AChoiceAfterANewTranslationIsRefused) {
  WordsFixture fixture;
  fixture.info->texts = {u"会った"};
  SentenceRecords records = TwoTranslatedSentences();
  WordInformation info = DescribeWord(records, records.Find(PaneSide::kSource, 3));
  std::vector<std::u16string> texts;
  std::vector<LONG> indexes;
  CollectAlternativeTexts(records.Records()[0], texts, fixture.Interfaces(), info, indexes);
  records.Clear();
  records.Append({u"I saw a man. ", u"私は男を見ました。", {Pair({2, 3}, {4, 2})}});
  AppliedAlternative applied;
  EXPECT_FALSE(ApplyAlternative(records, info, 0, applied));
  EXPECT_EQ(records.Records()[0].output, u"私は男を見ました。");
  EXPECT_TRUE(fixture.info->learned.empty());
}

}  // namespace

}  // namespace glanceword
