// The iterator representations that walk the indexes of an open user dictionary. Each yields
// copies of the cached records and throws CorruptUDFile for a stored entry that fails
// validation. They use the file's cache, so they are used under the same ordering as the file.
#pragma once

#include <string>

#include "engine/userdict/ud_file.h"

// Over either index: IndexSet is the file's InflectionIndex or GroupLeaderIndex.
template <class IndexSet>
class UDFile_EX_50_RandomAccessIteratorRep : public RandomAccessIteratorRep_<UDEntryInOSS_EX> {
 public:
  UDFile_EX_50_RandomAccessIteratorRep(typename IndexSet::SmartIterator position, UDFile_EX_50* file)
      : position_(std::move(position)), file_(file) {}
  Owner Clone() const override { return std::make_unique<UDFile_EX_50_RandomAccessIteratorRep>(*this); }
  UDEntryInOSS_EX Current() const override;
  void Advance() override { position_.Next(); }
  void Retreat() override { position_.Prev(); }
  bool IsEqual(const RandomAccessIteratorRep_<UDEntryInOSS_EX>& other) const override {
    auto* same = dynamic_cast<const UDFile_EX_50_RandomAccessIteratorRep*>(&other);
    return same && same->position_ == position_;
  }
  bool AtBegin() const override { return position_.AtBegin(); }
  bool AtEnd() const override { return position_.AtEnd(); }
  void MoveTo(size_t n) override { position_.MoveTo(n); }
  size_t Count() const override { return position_.Set()->Size(); }
  size_t Index() const override { return position_.Index(); }

 private:
  typename IndexSet::SmartIterator position_;
  UDFile_EX_50* file_;
};

// The entries with an inflection key equal to a search text, each once for a run of its keys.
class UDFile_EX_50_ForwardIteratorRep_InitialSubstring : public ForwardIteratorRep_<UDEntryInOSS_EX> {
 public:
  // `position` is the first key not below the search text; the text is made upper case.
  UDFile_EX_50_ForwardIteratorRep_InitialSubstring(UDFile_EX_50::InflectionIndex::SmartIterator position,
                                                   UDFile_EX_50* file, std::u16string_view text);
  Owner Clone() const override { return std::make_unique<UDFile_EX_50_ForwardIteratorRep_InitialSubstring>(*this); }
  UDEntryInOSS_EX Current() const override;
  void Advance() override;
  bool IsEqual(const ForwardIteratorRep_<UDEntryInOSS_EX>& other) const override;
  bool AtEnd() const override;

 private:
  UDFile_EX_50::InflectionIndex::SmartIterator position_;
  UDFile_EX_50* file_;
  std::u16string text_;
};

// A copy of the valid record of stream `s`; CorruptUDFile when it fails validation.
UDEntryInOSS_EX CurrentEntryOf(UDFile_EX_50& file, uint32_t s);

template <class IndexSet>
UDEntryInOSS_EX UDFile_EX_50_RandomAccessIteratorRep<IndexSet>::Current() const {
  if (position_.AtEnd()) ThrowIteratorPastEnd();
  return CurrentEntryOf(*file_, position_->streamId);
}
