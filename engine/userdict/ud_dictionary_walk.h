// The walk over a user dictionary's entry groups in file order, on a file iterator of its own:
// either every non-empty form of each group (the dictionary's Begin and End) or one element per
// group, its headword form (the in-order capability, with positions by number).
#pragma once

#include "engine/dictionary/dictionary.h"
#include "engine/userdict/ud_dictionary.h"

class UDWalkIteratorRep : public BidirectionalIteratorRep_<Entry_EX> {
 public:
  enum Mode { kAllForms, kGroupLeaders };

  // At the first group (its headword form). Throws the HRESULT of a failing file call.
  UDWalkIteratorRep(Dictionary_EX dictionary, Mode mode);

  // A new file iterator at the same position: a clone moves on its own.
  Owner Clone() const override;
  Entry_EX Current() const override;
  void Advance() override;
  // Throws the HRESULT of the file iterator (DISP_E_BADINDEX at the first element).
  void Retreat() override;
  bool IsEqual(const BidirectionalIteratorRep_<Entry_EX>& other) const override;
  bool AtBegin() const override;
  bool AtEnd() const override;

  // Past the last group.
  void MoveToEnd();
  // To group `position` (0 to the group count), at its headword form; throws the HRESULT of a
  // failing move.
  void MoveTo(int32_t position);
  int32_t Position() const;
  int32_t GroupCount() const;
  // To the group that `entry` comes from, at form `form`; false (position unchanged meaning
  // nothing) when no group from the entry's headword on is that entry.
  bool SeekGroup(const EntryRep_EX_50UserDict& entry, int form);

 private:
  UDWalkIteratorRep(Dictionary_EX dictionary, Mode mode, zr::ComPtr<IUDEntryBidirectionalIterator> files, int form)
      : dictionary_(std::move(dictionary)), mode_(mode), files_(std::move(files)), form_(form) {}
  DictionaryRep_EX_50UserDict& UserDictionary() const;
  // The current group, or null past the last.
  zr::ComPtr<IUDEntryGroup> CurrentGroup() const;
  // The headword form of the current group, 0 past the last.
  int HeadwordForm() const;

  Dictionary_EX dictionary_;
  Mode mode_;
  zr::ComPtr<IUDEntryBidirectionalIterator> files_;
  int form_ = 0;
};
