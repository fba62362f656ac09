// Building, flattening, packing and unpacking the word alignment of a sentence.
#include "comdata/sentence_word_info.h"

#include <new>
#include <utility>

#include "comdata/variant_arrays.h"
#include "platform/com/com_error.h"

// Carries a sentence's word alignment between three forms: entries that hold their word extents,
// flat lists of words, and one variant array per column. Packing flattens the entries and writes
// the columns; unpacking reads the columns and builds the entries again. A flat word names its
// entry by index, so the order of the entries must survive each step. Copies of an entry can share
// its data, and Writable gives an entry data of its own before a change, leaving the other copies
// as they were.
SharedWordEntryData& SharedWordEntry::Writable() {
  if (!data_)
    data_ = std::make_shared<SharedWordEntryData>();
  else if (data_.use_count() > 1)
    data_ = std::make_shared<SharedWordEntryData>(*data_);
  return *data_;
}

SentenceWordInfo BuildSentenceWordInfo(const FlatWordLists& lists) {
  SentenceWordInfo info(lists.shared.size());
  // The part of speech of the last word seen on each side carries over to entries without one.
  DWORD srcPOS = 0, trgPOS = 0;
  std::vector<const WordItem*> lastSource(info.size(), nullptr), lastTarget(info.size(), nullptr);
  for (const WordItem& word : lists.source) {
    // A word that names an entry outside the list is dropped, which keeps the indexing below in
    // range.
    if (word.whichSharedWordEntry >= info.size()) continue;
    info[word.whichSharedWordEntry].sourceWords.push_back({word.start, word.length});
    // Overwritten by each later word, so the last word listed for an entry decides its part of
    // speech. The pointers stay valid because lists is not changed here.
    lastSource[word.whichSharedWordEntry] = &word;
  }
  for (const WordItem& word : lists.target) {
    if (word.whichSharedWordEntry >= info.size()) continue;
    info[word.whichSharedWordEntry].targetWords.push_back({word.start, word.length});
    lastTarget[word.whichSharedWordEntry] = &word;
  }
  for (size_t i = 0; i < info.size(); ++i) {
    // If only entries 0 and 2 have source words, with parts of speech 5 and 7, the three entries
    // get 5, 5 and 7; entries before the first word get 0.
    if (lastSource[i]) srcPOS = lastSource[i]->partOfSpeech;
    if (lastTarget[i]) trgPOS = lastTarget[i]->partOfSpeech;
    info[i].SetDictID(lists.shared[i].dictID);
    info[i].SetDictWordLen(lists.shared[i].dictWordLen);
    info[i].SetSrcPOS(srcPOS);
    info[i].SetTrgPOS(trgPOS);
  }
  return info;
}

FlatWordLists FlattenSentenceWordInfo(const SentenceWordInfo& info) {
  FlatWordLists lists;
  for (size_t k = 0; k < info.size(); ++k) {
    const SharedWordEntry& entry = info[k];
    const DWORD index = static_cast<DWORD>(k);
    // An entry without data still takes a place, or the indexes of the entries after it would no
    // longer match.
    lists.shared.push_back(entry.HasData() ? SharedEntryItem{entry.DictID(), entry.DictWordLen()} : SharedEntryItem{});
    // Words come out grouped by entry rather than in text order, and each takes the part of speech
    // of its entry.
    for (const WordExtent& w : entry.sourceWords) lists.source.push_back({w.start, w.length, entry.SrcPOS(), index});
    for (const WordExtent& w : entry.targetWords) lists.target.push_back({w.start, w.length, entry.TrgPOS(), index});
  }
  return lists;
}

SentenceWordArrays::SentenceWordArrays() {
  // VariantClear reads the type of a variant, so each must be initialised before the destructor or
  // PackSentenceWordInfo clears it.
  for (VARIANT& v : arrays_) VariantInit(&v);
}

SentenceWordArrays::~SentenceWordArrays() {
  for (VARIANT& v : arrays_) VariantClear(&v);
}

namespace {

// One column of a flat list.
template <class Item>
using Column = DWORD Item::*;

// The order of these two tables is the order of the arrays, for packing and unpacking alike; a
// change here changes the layout callers see.
constexpr Column<SharedEntryItem> kSharedColumns[] = {&SharedEntryItem::dictID, &SharedEntryItem::dictWordLen};
constexpr Column<WordItem> kWordColumns[] = {&WordItem::start, &WordItem::length, &WordItem::partOfSpeech,
                                             &WordItem::whichSharedWordEntry};

// Overwrites `out` without clearing it, so it must be empty on entry. It then owns the new array,
// and if a later column throws, the destructor of SentenceWordArrays still releases this one.
template <class Item>
void PackColumn(const std::vector<Item>& items, Column<Item> column, VARIANT& out) {
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI4, 0, static_cast<ULONG>(items.size()));
  if (!array) throw std::bad_alloc();
  auto* data = static_cast<DWORD*>(array->pvData);
  for (size_t i = 0; i < items.size(); ++i) data[i] = items[i].*column;
  V_VT(&out) = VT_ARRAY | VT_UI4;
  V_ARRAY(&out) = array;
}

// The 32-bit elements of one caller array; a malformed one is thrown as its result.
std::vector<DWORD> ReadColumn(const VARIANT& v) {
  std::vector<DWORD> values;
  const HRESULT hr = ReadUInt32Array(v, values);
  zr::ThrowIfFailed(hr);
  return values;
}

// Reads a group of equally long columns into items.
template <class Item, size_t N>
std::vector<Item> ReadGroup(const VARIANT* arrays, const Column<Item> (&columns)[N]) {
  std::vector<DWORD> values[N];
  for (size_t c = 0; c < N; ++c) {
    values[c] = ReadColumn(arrays[c]);
    // Item i is made of element i of every column, so the columns of a group must be equally long;
    // the shared, source and target groups may differ from each other.
    if (values[c].size() != values[0].size()) throw zr::ComError(E_INVALIDARG);
  }
  std::vector<Item> items(values[0].size());
  for (size_t c = 0; c < N; ++c)
    for (size_t i = 0; i < items.size(); ++i) items[i].*columns[c] = values[c][i];
  return items;
}

}  // namespace

void PackSentenceWordInfo(const SentenceWordInfo& info, SentenceWordArrays& arrays) {
  // Releases the arrays of an earlier packing, which PackColumn would otherwise overwrite.
  for (size_t i = 0; i < SentenceWordArrays::kCount; ++i) VariantClear(&arrays[i]);
  const FlatWordLists lists = FlattenSentenceWordInfo(info);
  size_t slot = 0;
  for (auto column : kSharedColumns) PackColumn(lists.shared, column, arrays[slot++]);
  for (auto column : kWordColumns) PackColumn(lists.source, column, arrays[slot++]);
  for (auto column : kWordColumns) PackColumn(lists.target, column, arrays[slot++]);
}

SentenceWordInfo UnpackSentenceWordInfo(const VARIANT* arrays) {
  FlatWordLists lists;
  lists.shared = ReadGroup(arrays, kSharedColumns);
  // The source columns fill slots 2 to 5, after the two shared ones, and the target columns slots
  // 6 to 9.
  lists.source = ReadGroup(arrays + 2, kWordColumns);
  lists.target = ReadGroup(arrays + 6, kWordColumns);
  return BuildSentenceWordInfo(lists);
}

// Moves the extents of one side only, as source and translation are separate texts; each needs its
// own adjuster during its own conversion.
void TextOffsetAdjuster_DictSourceInfo::AdjustOffsets(uint32_t position, int32_t delta, bool extendAtStart) {
  for (SharedWordEntry& entry : info_)
    for (WordExtent& extent : source_ ? entry.sourceWords : entry.targetWords)
      ShiftStretch(extent.start, extent.length, position, delta, extendAtStart);
}

DictionaryIndexMap::DictionaryIndexMap(const std::vector<std::string>& listedNames,
                                       std::vector<std::string> loadedLocators, std::vector<WORD> loadedIDs)
    : locators_(std::move(loadedLocators)), ids_(std::move(loadedIDs)) {
  // emplace keeps the first entry, so a name listed twice maps to its earlier position.
  for (size_t i = 0; i < listedNames.size(); ++i) positions_.emplace(listedNames[i], static_cast<DWORD>(i));
}

DWORD DictionaryIndexMap::MapID(DWORD dictionaryID) const {
  // Stops at the shorter list, so an ID without a locator is never matched.
  for (size_t i = 0; i < ids_.size() && i < locators_.size(); ++i) {
    if (ids_[i] != dictionaryID) continue;
    // The first matching ID decides: when its locator is not among the listed names, the number is
    // unknown and no later match is tried.
    auto found = positions_.find(locators_[i]);
    return found == positions_.end() ? kUnknownDictionaryNumber : found->second;
  }
  return kUnknownDictionaryNumber;
}

SharedWordEntry DictionaryIndexMap::Map(const SharedWordEntry& entry) const {
  SharedWordEntry mapped = entry;
  // Only the dictionary number changes in the copy; the word extents stay as they are.
  mapped.SetDictID(MapID(entry.DictID()));
  return mapped;
}
