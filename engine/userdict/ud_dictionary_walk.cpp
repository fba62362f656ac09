// The walk over a user dictionary's entry groups.
#include "engine/userdict/ud_dictionary_walk.h"

#include "platform/com/com_values.h"
#include "platform/com/com_error.h"

namespace {

// With no headword the iterator starts at the first group; with one, SeekGroup uses it to start at
// that headword. Each call makes a separate iterator, which lets walks move independently.
zr::ComPtr<IUDEntryBidirectionalIterator> NewFileIterator(IUDFile* file, BSTR headword = nullptr) {
  if (!file) throw zr::ComError(E_NOINTERFACE);
  zr::ComPtr<IUDEntryBidirectionalIterator> files;
  zr::ThrowIfFailed(file->GetIteratorAt(headword, files.ReleaseAndGetAddressOf()));
  return files;
}

bool SameTextIgnoringAsciiCase(const std::u16string& a, const std::u16string& b) {
  return CompareIgnoringAsciiCase(a, b) == 0;
}

}  // namespace

UDWalkIteratorRep::UDWalkIteratorRep(Dictionary_EX dictionary, Mode mode)
    : dictionary_(std::move(dictionary)), mode_(mode) {
  // The file iterator has to be in place before the form is set, because HeadwordForm reads the
  // group it stands at.
  files_ = NewFileIterator(UserDictionary().File());
  form_ = HeadwordForm();
}

DictionaryRep_EX_50UserDict& UDWalkIteratorRep::UserDictionary() const {
  // The cast is unchecked, so a walk may only be built on a user dictionary.
  return static_cast<DictionaryRep_EX_50UserDict&>(*dictionary_.Rep());
}

UDWalkIteratorRep::Owner UDWalkIteratorRep::Clone() const {
  auto files = NewFileIterator(UserDictionary().File());
  zr::ThrowIfFailed(files->MoveTo(Position()));
  // The form is handed over separately because moving the file iterator restores only the group; a
  // walk over all forms may stand at a later form of it.
  return Owner(new UDWalkIteratorRep(dictionary_, mode_, std::move(files), form_));
}

zr::ComPtr<IUDEntryGroup> UDWalkIteratorRep::CurrentGroup() const {
  zr::ComPtr<IUDEntryGroup> group;
  const HRESULT hr = files_->GetCurrent(group.ReleaseAndGetAddressOf());
  // A bad index means past the last group and becomes null, which the callers treat as the end.
  // Any other failure is thrown.
  if (hr == DISP_E_BADINDEX) return nullptr;
  zr::ThrowIfFailed(hr);
  return group;
}

int UDWalkIteratorRep::HeadwordForm() const {
  zr::ComPtr<IUDEntryGroup> group = CurrentGroup();
  if (!group) return 0;
  LONG index = 0;
  zr::ThrowIfFailed(group->get_HeadwordIndex(&index));
  return static_cast<int>(index);
}

Entry_EX UDWalkIteratorRep::Current() const {
  zr::ComPtr<IUDEntryGroup> group = CurrentGroup();
  if (!group) ThrowIteratorPastEnd();
  return Entry_EX(new EntryRep_EX_50UserDict(dictionary_, group, form_));
}

void UDWalkIteratorRep::Advance() {
  zr::ComPtr<IUDEntryGroup> group = CurrentGroup();
  // Advancing at the end does nothing.
  if (!group) return;
  if (mode_ == kAllForms) {
    const UDEntryInOSS_EX record = ReadGroupRecord(*group);
    // With text in forms 0 and 3 only, the walk goes from 0 to 3 and then to the next group.
    // Starting at the headword form misses nothing, as it is the first form with text.
    for (int form = form_ + 1; form < UDEntryInOSS_EX::kInflections; ++form) {
      if (!record.SourceInflection(form).empty()) {
        form_ = form;
        return;
      }
    }
  }
  zr::ThrowIfFailed(files_->MoveNext());
  form_ = HeadwordForm();
}

void UDWalkIteratorRep::Retreat() {
  int headword = HeadwordForm();
  // Past the end and at a headword form there is nothing earlier in this group, so the walk steps
  // back a group first. A failing MovePrevious throws before the form changes.
  if (mode_ == kGroupLeaders || !CurrentGroup() || form_ == headword) {
    zr::ThrowIfFailed(files_->MovePrevious());
    headword = HeadwordForm();
    // One past the last form is only a starting point for the downward search below, which then
    // begins at the group's last slot.
    form_ = mode_ == kGroupLeaders ? headword : UDEntryInOSS_EX::kInflections;
  }
  if (mode_ == kGroupLeaders) return;
  const UDEntryInOSS_EX record = ReadGroupRecord(*CurrentGroup());
  // Coming back into a group with text in forms 0 and 3, the search tries 4, which is empty, and
  // stops at 3. The next Retreat passes 2 and 1 and ends at 0, the headword form.
  int form = form_ - 1;
  while (form > headword && record.SourceInflection(form).empty()) --form;
  form_ = form;
}

bool UDWalkIteratorRep::IsEqual(const BidirectionalIteratorRep_<Entry_EX>& other) const {
  auto* walk = dynamic_cast<const UDWalkIteratorRep*>(&other);
  // The comparison is with S_OK because S_FALSE is also a success code. Two walks at the end
  // match, since the form is 0 there.
  return walk && walk->form_ == form_ && files_->IsEqualTo(walk->files_.Get()) == S_OK;
}

bool UDWalkIteratorRep::AtBegin() const {
  // The only test for the first group is to try a step back. If it succeeds, the step is undone,
  // so this const call moves the file iterator for a moment.
  const HRESULT hr = files_->MovePrevious();
  if (hr == DISP_E_BADINDEX) return mode_ == kGroupLeaders || form_ == HeadwordForm();
  zr::ThrowIfFailed(hr);
  zr::ThrowIfFailed(files_->MoveNext());
  return false;
}

bool UDWalkIteratorRep::AtEnd() const {
  LONG atEnd = 1;
  zr::ThrowIfFailed(files_->IsAtEnd(&atEnd));
  return atEnd != 0;
}

void UDWalkIteratorRep::MoveToEnd() { MoveTo(GroupCount()); }

void UDWalkIteratorRep::MoveTo(int32_t position) {
  zr::ThrowIfFailed(files_->MoveTo(position));
  // The form is read again after each move, as the new group may have its headword in another
  // slot.
  form_ = HeadwordForm();
}

int32_t UDWalkIteratorRep::Position() const {
  LONG position = 0;
  zr::ThrowIfFailed(files_->GetPosition(&position));
  return position;
}

int32_t UDWalkIteratorRep::GroupCount() const {
  LONG count = 0;
  zr::ThrowIfFailed(files_->GetCount(&count));
  return count;
}

bool UDWalkIteratorRep::SeekGroup(const EntryRep_EX_50UserDict& entry, int form) {
  const std::u16string& headword = entry.Record().SourceInflection(entry.Record().HeadwordIndex());
  const zr::Bstr key(headword);
  // The walk is already moved here, so after a false result its position is of no use until it is
  // placed again.
  files_ = NewFileIterator(UserDictionary().File(), key.Get());
  // Groups of one headword lie together from the first one on.
  for (zr::ComPtr<IUDEntryGroup> group = CurrentGroup(); group; group = CurrentGroup()) {
    if (group->IsEqualTo(entry.Group()) == S_OK) {
      form_ = form;
      return true;
    }
    const UDEntryInOSS_EX record = ReadGroupRecord(*group);
    // The comparison ignores case because entries are ordered caselessly first: groups for "March"
    // and "march" are neighbours, and the search has to pass through one to reach the other.
    if (!SameTextIgnoringAsciiCase(record.SourceInflection(record.HeadwordIndex()), headword)) return false;
    zr::ThrowIfFailed(files_->MoveNext());
  }
  return false;
}
