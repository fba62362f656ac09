// Tests of the pop-up window's sentence records: keeping them, finding words, listing and
// applying alternates over a fake engine.
#include "popuptranslator/sentence_records.h"

#include <gtest/gtest.h>

#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/com/dispatch.h"

namespace keyglint {

namespace {

// The four numbers differ by default (3, 103, 1 and 2), so a description that swapped two of them
// would fail its comparison in DescribesTheWordForTheChooser.
SharedWordEntry Entry(std::vector<WordExtent> source, std::vector<WordExtent> target, DWORD pos = 3) {
  SharedWordEntry entry;
  entry.sourceWords = std::move(source);
  entry.targetWords = std::move(target);
  entry.SetSrcPOS(pos);
  entry.SetTrgPOS(pos + 100);
  entry.SetDictWordLen(1);
  entry.SetDictID(2);
  return entry;
}

// One write of the engine: with arrays (WriteSentence) or without (WriteCharacters).
struct Write {
  // An absent value sends a null array pointer, while an empty SentenceWordInfo still packs arrays
  // that hold no entries. Both are legal writes and the record tests use both.
  std::optional<SentenceWordInfo> entries;
  // Counted in UTF-16 units of the source, line ends included. The cases below pin the edges: -1
  // takes the whole source in the characters-only write, 0 ends record keeping, and 99 is cut to
  // what is left.
  int32_t consumed;
  std::u16string output;
};

// Returns what the window would show: the pieces handed back by RecordTranslatedSentence, joined
// in order, with CR LF already shortened to one line feed. Its size is therefore the pane length,
// not the length of the engine's output.
std::u16string Record(TranslationRecords& records, const std::vector<Write>& writes) {
  std::u16string pane;
  for (const Write& write : writes) {
    SentenceWordArrays arrays;
    if (write.entries) PackSentenceWordInfo(*write.entries, arrays);
    pane += records.RecordTranslatedSentence(write.entries ? arrays.Data() : nullptr, write.consumed, write.output);
  }
  return pane;
}

// "I saw a man.\r\nHe ran." in two sentences; the pane shows "私は男を見た。\n彼は走った。".
const std::u16string kSource = u"I saw a man.\r\nHe ran.";
// Extents are start and length within their own sentence, in the engine's text with CR LF. The
// first sentence consumes 14 units (12 visible plus CR LF) and the second 7, which uses up the
// source. The first output is 9 units for the engine but 8 in the pane, so 走った, at 2 in its
// sentence, is at 11 for the engine and at 10 in the pane.
const std::vector<Write> kTwoSentences = {
    {SentenceWordInfo{Entry({{0, 1}}, {{0, 1}}), Entry({{8, 3}}, {{2, 1}}), Entry({{2, 3}}, {{4, 2}})}, 14,
     u"私は男を見た。\r\n"},
    {SentenceWordInfo{Entry({{0, 2}}, {{0, 1}}), Entry({{3, 3}, {0, 2}}, {{2, 3}})}, 7, u"彼は走った。"},
};

// The pane text comes back whole in all the cases, even when no record is kept. In the last one
// the output has 2 units and the consumed source 14, so target 1+2 and source 13+2 each end one
// unit too far, and the entry between them survives alone.
TEST(TranslationRecords, KeepsWhatEachSentenceConsumedAndWrote) {
  const struct {
    const char* name;
    std::vector<Write> writes;
    std::u16string pane;
    std::vector<std::u16string> sources;
    std::vector<size_t> entryCounts;
  } cases[] = {
      {"two sentences", kTwoSentences, u"私は男を見た。\n彼は走った。", {u"I saw a man.\r\n", u"He ran."}, {3, 2}},
      {"written as characters only", {{std::nullopt, -1, u"私は。\r\n彼。"}}, u"私は。\n彼。", {kSource}, {0}},
      {"consumed nothing: no more records",
       {{SentenceWordInfo{}, 0, u"私は"}, {std::nullopt, -1, u"。"}},
       u"私は。",
       {},
       {}},
      {"consumed more than is left", {{SentenceWordInfo{}, 99, u"全部"}}, u"全部", {kSource}, {0}},
      {"an entry beyond the output or the source is dropped",
       {{SentenceWordInfo{Entry({{0, 1}}, {{1, 2}}), Entry({{0, 1}}, {{0, 1}}), Entry({{13, 2}}, {{0, 1}})}, 14,
         u"私は"}},
       u"私は",
       {u"I saw a man.\r\n"},
       {1}},
  };
  for (const auto& c : cases) {
    TranslationRecords records;
    records.Start(kSource);
    EXPECT_EQ(Record(records, c.writes), c.pane) << c.name;
    // Asserted rather than expected, because the loop below indexes Records() by the expected
    // count.
    ASSERT_EQ(records.Records().size(), c.sources.size()) << c.name;
    for (size_t i = 0; i < c.sources.size(); ++i) {
      EXPECT_EQ(records.Records()[i].source, c.sources[i]) << c.name;
      EXPECT_EQ(records.Records()[i].pairs.size(), c.entryCounts[i]) << c.name;
    }
  }
}

TEST(TranslationRecords, UnequalArraysEndRecordKeeping) {
  TranslationRecords records;
  records.Start(kSource);
  SentenceWordArrays arrays;
  PackSentenceWordInfo({Entry({{0, 1}}, {{0, 1}})}, arrays);
  // Clearing first frees the packed array, which would leak if the new pointer were simply written
  // over it. The replacement has two elements, although the packed info described one entry with a
  // single source piece.
  VariantClear(&arrays[3]);  // the source lengths go missing
  V_VT(&arrays[3]) = VT_ARRAY | VT_UI4;
  V_ARRAY(&arrays[3]) = SafeArrayCreateVector(VT_UI4, 0, 2);
  EXPECT_EQ(records.RecordTranslatedSentence(arrays.Data(), 14, u"私\r\n"), u"私\n");
  // A well-formed write after the bad one still yields its text but adds no record: a lost
  // sentence would shift the offsets of those that follow.
  EXPECT_EQ(Record(records, {kTwoSentences[1]}), u"彼は走った。");
  EXPECT_TRUE(records.Empty());
}

TEST(TranslationRecords, TakeSentenceTextClampsToWhatIsLeft) {
  TranslationRecords records;
  records.Start(u"abcdef");
  EXPECT_EQ(records.TakeSentenceText(2), u"ab");
  EXPECT_EQ(records.TakeSentenceText(0), u"");
  EXPECT_EQ(records.TakeSentenceText(10), u"cdef");
  // The source is used up by now, so this pins the empty result at the end, not what -1 takes
  // while text is left.
  EXPECT_EQ(records.TakeSentenceText(-1), u"");
}

TEST(TranslationRecords, WordsAtPanePositionsAndTheNearestInEachDirection) {
  TranslationRecords records;
  records.Start(kSource);
  const auto paneLength = static_cast<uint32_t>(Record(records, kTwoSentences).size());
  using Span = std::optional<PaneSpan>;
  const struct {
    uint32_t offset;
    // The word covering the offset, then FindWordNear's answer forward and backward. Spans are
    // half-open: offset 1 is outside {0, 1} and 13 outside {10, 13}. An offset inside a word gives
    // that same word in both directions, so a caller that steps must first move off it.
    Span at, forward, backward;
  } cases[] = {
      {0, PaneSpan{0, 1}, PaneSpan{0, 1}, PaneSpan{0, 1}},
      {1, std::nullopt, PaneSpan{2, 3}, PaneSpan{0, 1}},
      {5, PaneSpan{4, 6}, PaneSpan{4, 6}, PaneSpan{4, 6}},
      {7, std::nullopt, PaneSpan{8, 9}, PaneSpan{4, 6}},  // the line end
      {8, PaneSpan{8, 9}, PaneSpan{8, 9}, PaneSpan{8, 9}},
      {10, PaneSpan{10, 13}, PaneSpan{10, 13}, PaneSpan{10, 13}},  // one less than in the engine's text
      {13, std::nullopt, std::nullopt, PaneSpan{10, 13}},          // Right on the last word stays
      {14, std::nullopt, std::nullopt, PaneSpan{10, 13}},
      {500, std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(records.FindWordAtTranslationOffset(c.offset), c.at) << c.offset;
    EXPECT_EQ(records.FindWordNear(c.offset, true, paneLength), c.forward) << c.offset;
    // Backward search is compared only for offsets up to the pane's end, so the row for 500 checks
    // just the first two answers.
    if (c.offset <= paneLength) {
      EXPECT_EQ(records.FindWordNear(c.offset, false, paneLength), c.backward) << c.offset;
    }
  }
  // The length passed next is still the old one; after Clear the answer must come from the
  // records, not from that number.
  records.Clear();
  EXPECT_EQ(records.FindWordNear(0, true, paneLength), std::nullopt);
}

TEST(TranslationRecords, AWordOfOnlyALineEndIsNoWordInThePane) {
  // The engine names the CR or the LF after 見た as a word: the pane shows one line feed for both,
  // so neither alone is a word to step to.
  for (const WordExtent lineEnd : {WordExtent{7, 1}, WordExtent{8, 1}}) {
    TranslationRecords records;
    records.Start(u"I saw.\r\nHe ran.");
    const auto paneLength = static_cast<uint32_t>(
        Record(records,
               {{SentenceWordInfo{Entry({{2, 3}}, {lineEnd}), Entry({{2, 3}}, {{4, 2}})}, 8, u"私は男を見た。\r\n"}})
            .size());
    // Offset 7 in the pane is the single line feed, whichever half of the CR LF the entry names.
    // Going back must therefore reach 見た at 4 to 6, and going forward finds nothing.
    EXPECT_EQ(records.FindWordAtTranslationOffset(7), std::nullopt) << lineEnd.start << "+" << lineEnd.length;
    EXPECT_EQ(records.FindWordNear(7, false, paneLength), (PaneSpan{4, 6})) << lineEnd.start;
    EXPECT_EQ(records.FindWordNear(7, true, paneLength), std::nullopt) << lineEnd.start;
  }
}

TEST(TranslationRecords, DescribesTheWordForTheChooser) {
  TranslationRecords records;
  records.Start(kSource);
  Record(records, kTwoSentences);
  AlternateRequest request;
  // Offset 5 is the second character of 見た; the request reports the word's start, 4. The word
  // index is the entry's place in the engine's list.
  ASSERT_TRUE(records.DescribeWordAtTranslationOffset(request, 5));
  EXPECT_EQ(request.sentence, 0);
  EXPECT_EQ(request.wordIndex, 2);
  EXPECT_EQ(request.sourceOffset, 2u);
  EXPECT_EQ(request.targetOffset, 4u);
  EXPECT_EQ(request.word, (AlternateWordRecord{u"saw", u"見た", 3, 103, 1, 2, true}));

  // A word of two source pieces: no part of speech or dictionary data.
  ASSERT_TRUE(records.DescribeWordAtTranslationOffset(request, 11));
  EXPECT_EQ(request.sentence, 1);
  EXPECT_EQ(request.wordIndex, 1);
  // Request offsets count in the full source and the engine's full output. The source offset is 14
  // consumed units plus 3 for the first piece; the target offset is 9 units of the first output
  // plus 2, although the pane shows the word at 10. The word's source text is likewise the first
  // piece, "ran", without "He".
  EXPECT_EQ(request.sourceOffset, 17u);
  EXPECT_EQ(request.targetOffset, 11u);
  EXPECT_EQ(request.sentenceTargetOffset, 9u);
  EXPECT_EQ(request.sourceWords, (std::vector<WordExtent>{{3, 3}, {0, 2}}));
  EXPECT_EQ(request.word, (AlternateWordRecord{u"ran", u"走った", 0, 0, 0, 0, true}));

  EXPECT_FALSE(records.DescribeWordAtTranslationOffset(request, 1));
  // The request still held sentence 1 from the call before, so a failed description has to reset
  // it.
  EXPECT_EQ(request.sentence, -1);
}

// Alternates of the older information view: the inflected texts by index, one learned count.
class FakeInfo : public zr::ComObject<zr::DualImpl<IAlternateWordsInfo>> {
 public:
  explicit FakeInfo(std::vector<std::u16string> texts) : texts_(std::move(texts)) {}
  HRESULT get_count(LONG* count) override {
    *count = static_cast<LONG>(texts_.size());
    return S_OK;
  }
  // Looks only at the index. A text of "!" makes that index fail, as does one out of range, which
  // is how a list comes to its end. Detach hands the string to the caller, who must free it.
  HRESULT GenerateChosenInflection(BSTR, LONG, BSTR, LONG, LONG, LONG index, BSTR* text, LONG* sourcePOS,
                                   LONG* translationPOS, LONG* wordLength, LONG* dictID) override {
    if (index < 0 || static_cast<size_t>(index) >= texts_.size() || texts_[index] == u"!") return E_FAIL;
    *text = zr::Bstr(texts_[static_cast<size_t>(index)]).Detach();
    *sourcePOS = *translationPOS = *wordLength = *dictID = 1;
    return S_OK;
  }
  HRESULT LearnChoice(LONG index) override {
    learned.push_back(index);
    return S_OK;
  }
  // Public so that tests can tell listing, which must leave it empty, from applying a choice,
  // which adds one index.
  std::vector<LONG> learned;

 private:
  std::vector<std::u16string> texts_;
};

class FakeEngine : public zr::ComObject<zr::DualImpl<IAlternateWord3>> {
 public:
  explicit FakeEngine(zr::ComPtr<FakeInfo> info) : info_(std::move(info)) {}
  // The added reference belongs to the caller, as COM out parameters require; without it the
  // caller's release would take away one held by info_. A null info_ plays an engine that has no
  // alternates.
  HRESULT GenerateAlternateWords(BSTR, LONG, LONG, LONG, BSTR, LONG, LONG, IDispatch** out) override {
    if (!info_) return E_FAIL;
    *out = info_.Get();
    (*out)->AddRef();
    return S_OK;
  }

 private:
  zr::ComPtr<FakeInfo> info_;
};

struct Fixture {
  explicit Fixture(std::vector<std::u16string> texts)
      : info(zr::MakeObject<FakeInfo>(std::move(texts))), engine(zr::MakeObject<FakeEngine>(info)) {
    records.Start(kSource);
    Record(records, kTwoSentences);
  }
  AlternateWordInterfaces Interfaces() { return AlternateWordInterfaces::Query(engine.Get()); }
  // Must stay declared before the engine, because members are initialized in declaration order and
  // the engine is built from it.
  zr::ComPtr<FakeInfo> info;
  zr::ComPtr<FakeEngine> engine;
  TranslationRecords records;
  // Filled by ListAlternates and then passed to ApplyAlternate, so it carries the listed rows from
  // one call to the other.
  AlternateRequest request;
};

TEST(TranslationRecords, ListsEachInflectedTextOnce) {
  const struct {
    const char* name;
    std::vector<std::u16string> texts;
    uint32_t offset;
    std::vector<std::u16string> listed;
    std::vector<LONG> indexes;
  } cases[] = {
      {"a duplicate", {u"見た", u"会った", u"見た", u"眺めた"}, 4, {u"見た", u"会った", u"眺めた"}, {0, 1, 3}},
      {"a failure keeps what came before", {u"見た", u"!", u"眺めた"}, 4, {u"見た"}, {0}},
      {"no word there", {u"見た"}, 1, {}, {}},
  };
  for (const auto& c : cases) {
    Fixture f(c.texts);
    EXPECT_EQ(f.records.ListAlternates(f.request, f.Interfaces(), c.offset), c.listed) << c.name;
    // Rows map to engine indexes, not to themselves: with the duplicate at 2 skipped, row 2 stands
    // for index 3.
    EXPECT_EQ(f.request.alternates, c.indexes) << c.name;
    EXPECT_TRUE(f.info->learned.empty()) << c.name;
  }
  Fixture noEngine({u"見た"});
  EXPECT_TRUE(noEngine.records.ListAlternates(noEngine.request, {}, 4).empty());
  EXPECT_FALSE(noEngine.request.client);
}

TEST(TranslationRecords, ListsAtMostAHundredAlternates) {
  std::vector<std::u16string> texts;
  // Growing runs of x keep all 150 texts different, so the limit of 100 shortens the list and not
  // the removal of duplicates.
  for (int i = 0; i < 150; ++i) texts.push_back(u"語" + std::u16string(static_cast<size_t>(i), u'x'));
  Fixture f(texts);
  EXPECT_EQ(f.records.ListAlternates(f.request, f.Interfaces(), 4).size(), 100u);
}

TEST(TranslationRecords, AChoiceRewritesItsSentenceAndLaterWordsFollow) {
  Fixture f({u"見た", u"ご覧になった", u"見た"});
  ASSERT_EQ(f.records.ListAlternates(f.request, f.Interfaces(), 4).size(), 2u);
  const auto edit = f.records.ApplyAlternate(f.request, 1);
  ASSERT_TRUE(edit);
  // "見た" (2) becomes "ご覧になった" (6): the pane's sentence with its line end, the new word selected.
  EXPECT_EQ(*edit, (PaneEdit{{0, 8}, u"私は男をご覧になった。\n", {4, 10}}));
  EXPECT_EQ(f.info->learned, std::vector<LONG>{1});
  // The record keeps the engine's CR LF while the edit carries one line feed, so later engine
  // offsets still add up.
  EXPECT_EQ(f.records.Records()[0].output, u"私は男をご覧になった。\r\n");
  // The next sentence now starts four later in the pane.
  EXPECT_EQ(f.records.FindWordAtTranslationOffset(14), (PaneSpan{14, 17}));
  EXPECT_EQ(f.records.FindWordAtTranslationOffset(2), (PaneSpan{2, 3}));

  // The list still names a row, but the pane changed since: nothing happens.
  f.records.Clear();
  EXPECT_FALSE(f.records.ApplyAlternate(f.request, 0));
  EXPECT_EQ(f.info->learned, std::vector<LONG>{1});
}

TEST(TranslationRecords, RowsTheChooserDidNotListChangeNothing) {
  Fixture f({u"見た", u"会った"});
  for (int row : {-1, 2, 5399}) EXPECT_FALSE(f.records.ApplyAlternate(f.request, row)) << row;  // nothing listed
  f.records.ListAlternates(f.request, f.Interfaces(), 4);
  for (int row : {-1, 2}) EXPECT_FALSE(f.records.ApplyAlternate(f.request, row)) << row;
  // The row itself is valid here, but its engine index is negative; the choice must be refused
  // without teaching the engine or touching the output.
  f.request.alternates[0] = -1;
  EXPECT_FALSE(f.records.ApplyAlternate(f.request, 0));
  EXPECT_TRUE(f.info->learned.empty());
  EXPECT_EQ(f.records.Records()[0].output, u"私は男を見た。\r\n");
}

}  // namespace

}  // namespace keyglint
