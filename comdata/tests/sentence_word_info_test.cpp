// Tests of the sentence word-information lists and the ten arrays that carry them across COM.
#include "comdata/sentence_word_info.h"

#include "platform/com/com_error.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Copies the values as raw 4-byte units, so `type` must have 4-byte elements, as VT_UI4 and VT_I4
// do. The copy is skipped for no values, when data() may be null. The caller owns the result.
SAFEARRAY* Array(VARTYPE type, const std::vector<DWORD>& values) {
  SAFEARRAY* array = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
  if (!values.empty()) std::memcpy(array->pvData, values.data(), values.size() * 4);
  return array;
}

// Ten caller arrays made from columns; `vt` overrides the VARIANT type of one column.
struct CallerArrays {
  // `columns` must hold at least ten lists, in the order of the ten arrays. Each new SAFEARRAY
  // passes to its VARIANT, which SentenceWordArrays clears on destruction.
  explicit CallerArrays(const std::vector<std::vector<DWORD>>& columns) {
    for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) {
      V_VT(&arrays[i]) = VT_ARRAY | VT_UI4;
      V_ARRAY(&arrays[i]) = Array(VT_UI4, columns[i]);
    }
  }
  SentenceWordArrays arrays;
};

// The groups have two shared entries, three source words and one target word. The first two source
// words point at entry 0; the third source word and the target word point at entry 1.
const std::vector<std::vector<DWORD>> kTwoEntries = {
    {7, 10001},    // DictID
    {5, 2},        // DictWordLen
    {0, 6, 12},    // source Start
    {5, 5, 3},     // source Length
    {31, 31, 40},  // source POS
    {0, 0, 1},     // source WhichSharedWordEntry
    {3},           // target Start
    {4},           // target Length
    {900},         // target POS
    {1},           // target WhichSharedWordEntry
};

// Entry 0 collects the source words at 0 and 6 in list order, while entry 1 gets the one at 12 and
// the only target word.
TEST(SentenceWordInfo, UnpackGroupsWordsByEntryAndTakesTheLastWordsPartOfSpeech) {
  CallerArrays caller(kTwoEntries);
  const SentenceWordInfo info = UnpackSentenceWordInfo(caller.arrays.Data());
  ASSERT_EQ(info.size(), 2u);
  EXPECT_EQ(info[0].DictID(), 7u);
  EXPECT_EQ(info[0].DictWordLen(), 5u);
  EXPECT_EQ(info[0].sourceWords, (std::vector<WordExtent>{{0, 5}, {6, 5}}));
  EXPECT_TRUE(info[0].targetWords.empty());
  EXPECT_EQ(info[0].SrcPOS(), 31u);
  EXPECT_EQ(info[0].TrgPOS(), 0u);  // no target word yet: nothing to carry over
  EXPECT_EQ(info[1].sourceWords, (std::vector<WordExtent>{{12, 3}}));
  EXPECT_EQ(info[1].targetWords, (std::vector<WordExtent>{{3, 4}}));
  EXPECT_EQ(info[1].SrcPOS(), 40u);
  EXPECT_EQ(info[1].TrgPOS(), 900u);
}

// The round trip is compared in flat form, because SharedWordEntry has no equality operator while
// the flat items do.
TEST(SentenceWordInfo, PackThenUnpackGivesTheSameLists) {
  CallerArrays caller(kTwoEntries);
  const SentenceWordInfo info = UnpackSentenceWordInfo(caller.arrays.Data());
  SentenceWordArrays packed;
  PackSentenceWordInfo(info, packed);
  for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) {
    EXPECT_EQ(V_VT(&packed[i]), VT_ARRAY | VT_UI4);
    // Starts at -1 so that a bound that was never written cannot pass for 0.
    LONG lower = -1;
    SafeArrayGetLBound(V_ARRAY(&packed[i]), 1, &lower);
    EXPECT_EQ(lower, 0);
  }
  const FlatWordLists again = FlattenSentenceWordInfo(UnpackSentenceWordInfo(packed.Data()));
  const FlatWordLists first = FlattenSentenceWordInfo(info);
  EXPECT_EQ(again.shared, first.shared);
  EXPECT_EQ(again.source, first.source);
  EXPECT_EQ(again.target, first.target);
  // The second source word starts at 6, is 5 units long, has part of speech 31 and points at entry
  // 0.
  EXPECT_EQ(first.source[1], (WordItem{6, 5, 31, 0}));
}

// No words still means ten real arrays, not empty VARIANTs, and reading them back gives an empty
// sentence.
TEST(SentenceWordInfo, ASentenceWithoutWordsPacksTenEmptyArrays) {
  SentenceWordArrays packed;
  PackSentenceWordInfo({}, packed);
  for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) {
    LONG lower = 0, upper = 0;
    SafeArrayGetLBound(V_ARRAY(&packed[i]), 1, &lower);
    SafeArrayGetUBound(V_ARRAY(&packed[i]), 1, &upper);
    // An empty array has its upper bound one below the lower one, so the count is -1 - 0 + 1 = 0.
    EXPECT_EQ(upper - lower + 1, 0);
  }
  EXPECT_TRUE(UnpackSentenceWordInfo(packed.Data()).empty());
}

TEST(SentenceWordInfo, WordsPointingPastTheEntriesAreDropped) {
  auto columns = kTwoEntries;
  // Only indexes 0 and 1 exist, so the word at 12 with index 9 belongs to no entry and entry 1 is
  // left without source words.
  columns[5] = {0, 0, 9};
  CallerArrays caller(columns);
  const SentenceWordInfo info = UnpackSentenceWordInfo(caller.arrays.Data());
  EXPECT_TRUE(info[1].sourceWords.empty());
}

TEST(SentenceWordInfo, SignedArraysAreReadLikeUnsigned) {
  CallerArrays caller(kTwoEntries);
  // Frees the VT_UI4 array the constructor put there; overwriting the VARIANT without this would
  // leak it.
  VariantClear(&caller.arrays[0]);
  V_VT(&caller.arrays[0]) = VT_ARRAY | VT_I4;
  // As VT_I4 the first element is -1; reading must give the same 32 bits back as an unsigned ID.
  V_ARRAY(&caller.arrays[0]) = Array(VT_I4, {0xFFFFFFFF, 3});
  EXPECT_EQ(UnpackSentenceWordInfo(caller.arrays.Data())[0].DictID(), 0xFFFFFFFFu);
}

// Each case spoils one array; every one must be refused before anything is read.
TEST(SentenceWordInfo, MalformedArraysAreInvalidArguments) {
  // `slot` counts the ten arrays from 0. Slot 5 gets four values beside three in slots 2 to 4, and
  // slot 1 gets one beside two in slot 0, so those rows break only the equal counts within a
  // group.
  const struct {
    const char* what;
    size_t slot;
    VARTYPE variantType;
    VARTYPE elementType;
    std::vector<DWORD> values;
    bool nullArray = false;
  } cases[] = {
      {"lengths 2,2,2,3 in the source group", 5, VT_ARRAY | VT_UI4, VT_UI4, {0, 0, 1, 1}},
      {"different counts in the shared group", 1, VT_ARRAY | VT_UI4, VT_UI4, {5}},
      {"no VT_ARRAY", 2, VT_UI4, VT_UI4, {0, 6, 12}},
      {"a null array", 7, VT_ARRAY | VT_UI4, VT_UI4, {}, true},
      {"BSTR elements", 0, VT_ARRAY | VT_BSTR, VT_BSTR, {}},
      {"2-byte elements", 8, VT_ARRAY | VT_I2, VT_I2, {900}},
      {"8-byte elements", 9, VT_ARRAY | VT_R8, VT_R8, {1}},
      {"a variant type that belies its array", 3, VT_ARRAY | VT_UI4, VT_I4, {5, 5, 3}},
  };
  // Every row starts from fresh valid arrays, so the one replaced slot is the sole reason for the
  // refusal.
  for (const auto& c : cases) {
    CallerArrays caller(kTwoEntries);
    VariantClear(&caller.arrays[c.slot]);
    V_VT(&caller.arrays[c.slot]) = c.variantType;
    if (!c.nullArray) {
      SAFEARRAY* array = SafeArrayCreateVector(c.elementType, 0, static_cast<ULONG>(c.values.size()));
      // Values are written only where an element is 4 bytes wide; DWORD writes into 2-byte
      // elements would run past the storage. The other rows are refused for their type, so their
      // contents do not matter.
      if (c.elementType == VT_UI4 || c.elementType == VT_I4)
        for (size_t i = 0; i < c.values.size(); ++i) static_cast<DWORD*>(array->pvData)[i] = c.values[i];
      // Without VT_ARRAY the VARIANT would not own the array and clearing it would not free it, so
      // that row destroys the array here.
      if (c.variantType & VT_ARRAY)
        V_ARRAY(&caller.arrays[c.slot]) = array;
      else
        SafeArrayDestroy(array);
    }
    // The row without VT_ARRAY carries a plain number instead of an array pointer.
    if (!(c.variantType & VT_ARRAY)) V_UI4(&caller.arrays[c.slot]) = 1;
    // Caught by hand rather than with EXPECT_THROW so that the HRESULT can be checked too and the
    // failing row named.
    try {
      UnpackSentenceWordInfo(caller.arrays.Data());
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const zr::ComError& error) {
      HRESULT hr = error.Result();
      EXPECT_EQ(hr, E_INVALIDARG) << c.what;
    }
  }
}

// The 1 by 2 array has two elements, as many as the DictWordLen column, so the number of
// dimensions is what must get it refused.
TEST(SentenceWordInfo, TwoDimensionalArraysAreRefused) {
  CallerArrays caller(kTwoEntries);
  VariantClear(&caller.arrays[0]);
  SAFEARRAYBOUND bounds[2] = {{1, 0}, {2, 0}};
  V_VT(&caller.arrays[0]) = VT_ARRAY | VT_UI4;
  V_ARRAY(&caller.arrays[0]) = SafeArrayCreate(VT_UI4, 2, bounds);
  EXPECT_THROW(UnpackSentenceWordInfo(caller.arrays.Data()), zr::ComError);
}

// A copy shares the payload until a setter runs; SetDictID(4) then gives b its own payload and a
// keeps 3.
TEST(SentenceWordInfo, CopiesShareTheirPayloadUntilOneChanges) {
  SharedWordEntry a;
  EXPECT_EQ(a.DictID(), kUnknownDictionaryNumber);
  a.SetDictID(3);
  SharedWordEntry b = a;
  EXPECT_TRUE(b.SharesDataWith(a));
  b.SetDictID(4);
  EXPECT_FALSE(b.SharesDataWith(a));
  EXPECT_EQ(a.DictID(), 3u);
  EXPECT_EQ(b.DictID(), 4u);
}

// One unit is inserted at 10. An extent starting there grows, {10, 4} to {10, 5}, as does one
// spanning it, {8, 4} to {8, 5}. One starting later moves, {12, 3} to {13, 3}. One that ends
// before 10 or exactly at it, such as {8, 2}, stays as it was.
TEST(SentenceWordInfo, InsertingACrMovesAndGrowsExtents) {
  const struct {
    WordExtent before, after;
  } cases[] = {{{10, 4}, {10, 5}}, {{12, 3}, {13, 3}}, {{2, 3}, {2, 3}}, {{8, 4}, {8, 5}}, {{8, 2}, {8, 2}}};
  SentenceWordInfo info(1);
  for (const auto& c : cases) info[0].sourceWords.push_back(c.before);
  info[0].targetWords.push_back({12, 3});
  TextOffsetAdjuster_DictSourceInfo(info, true).AdjustOffsets(10, +1, true);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(info[0].sourceWords[i], cases[i].after) << i;
  EXPECT_EQ(info[0].targetWords[0], (WordExtent{12, 3}));  // the other side stays put
}

// An ID leads to a locator through the parallel lists, and the locator to its place in the set's
// list: 10001 is the third ID, its locator is the third name, so the answer is 2.
TEST(DictionaryIndexMap, GivesTheListPositionOfTheDictionaryOpenedUnderThatId) {
  const DictionaryIndexMap map({"builtin://Zorvander E to J Dictionary.sdej", "file:///a.tdej", "file:///b.zruej"},
                               {"builtin://Zorvander E to J Dictionary.sdej", "file:///a.tdej", "file:///b.zruej"},
                               {1, 120, 10001});
  EXPECT_EQ(map.MapID(1), 0u);
  EXPECT_EQ(map.MapID(10001), 2u);
  EXPECT_EQ(map.MapID(10002), kUnknownDictionaryNumber);  // not opened
  // Mapping returns a changed copy: 120 becomes position 1 with the words kept, while the original
  // entry still says 120.
  SharedWordEntry entry;
  entry.SetDictID(120);
  entry.sourceWords.push_back({1, 2});
  const SharedWordEntry mapped = map.Map(entry);
  EXPECT_EQ(mapped.DictID(), 1u);
  EXPECT_EQ(mapped.sourceWords, entry.sourceWords);
  EXPECT_EQ(entry.DictID(), 120u);
  EXPECT_EQ(map.Map(SharedWordEntry()).DictID(), kUnknownDictionaryNumber);
}

TEST(DictionaryIndexMap, ALocatorMissingFromTheListIsUnknown) {
  const DictionaryIndexMap map({"x.tdej"}, {"file:///x.tdej"}, {120});
  EXPECT_EQ(map.MapID(120), kUnknownDictionaryNumber);
}

}  // namespace
