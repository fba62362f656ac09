// The optional capabilities of a user dictionary.
#include "engine/userdict/ud_dictionary_capabilities.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_dictionary_walk.h"
#include "engine/userdict/ud_entry_group.h"
#include "platform/com/com_error.h"
#include "platform/com/persist.h"

namespace {

// A null representation ends like one of another kind: dynamic_cast gives null for both, and
// std::bad_cast is thrown.
const EntryRep_EX_50UserDict& UserEntryOf(EntryRep_EX* rep) {
  auto* entry = dynamic_cast<const EntryRep_EX_50UserDict*>(rep);
  if (!entry) throw std::bad_cast();
  return *entry;
}

// The entry group that holds a paraphrase, and the form a fine POS presents.
struct LearnedForm {
  IUDEntryGroup* group;
  int form;
};

// The group comes from the paraphrase and the form number from `finePOS`, because one group keeps
// separate learning data for each of its forms. The group pointer carries no reference of its own,
// so the paraphrase has to outlive the result.
LearnedForm FormOf(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
  return {UserEntryOf(paraphrase.GetFinePOS().EntryRep()).Group(), UserEntryOf(finePOS.EntryRep()).FormIndex()};
}

LONG ReadLearning(IUDEntryGroup& group, HRESULT (IUDEntryGroup::*get)(LONG, LONG*), int form) {
  LONG value = 0;
  zr::ThrowIfFailed((group.*get)(form, &value));
  return value;
}

// Replaces `group` in the file by a copy changed by `change`; the file iterator of the replaced
// group.
template <class Change>
zr::ComPtr<IUDEntryBidirectionalIterator> ReplaceWithChanged(IUDFile* file, IUDEntryGroup& group, Change change) {
  if (!file) throw zr::ComError(E_NOINTERFACE);
  zr::ComPtr<IUDEntryGroup> copy;
  // The change is made on a clone and ReplaceEntry comes last, so an exception from `change`
  // leaves the group in the file as it was.
  zr::ThrowIfFailed(group.Clone(copy.ReleaseAndGetAddressOf()));
  change(*copy);
  zr::ComPtr<IUDEntryBidirectionalIterator> at;
  zr::ThrowIfFailed(file->ReplaceEntry(&group, copy.Get(), at.ReleaseAndGetAddressOf()));
  return at;
}

}  // namespace

void UDStatisticsInterface::ClearAllWeights() {
  std::lock_guard hold(lock_);
  IUDFile* file = dictionary_.File();
  if (!file) throw zr::ComError(E_NOINTERFACE);
  zr::ComPtr<IUDEntryBidirectionalIterator> files;
  zr::ThrowIfFailed(file->GetBidirectionalIterator(files.ReleaseAndGetAddressOf()));
  for (;;) {
    zr::ComPtr<IUDEntryGroup> group;
    const HRESULT hr = files->GetCurrent(group.ReleaseAndGetAddressOf());
    // The file iterator reports its end as a bad index, so this is the normal way out of the loop;
    // other failures are thrown.
    if (hr == DISP_E_BADINDEX) return;
    zr::ThrowIfFailed(hr);
    // Every form slot is cleared, including slots without text. The walk goes on from the iterator
    // the replacement returned, which stands at the new group. If a later group fails, the groups
    // already replaced stay cleared.
    files = ReplaceWithChanged(file, *group, [](IUDEntryGroup& copy) {
      for (int form = 0; form < UDEntryInOSS_EX::kInflections; ++form) {
        zr::ThrowIfFailed(copy.put_LearningValue(form, 0));
        zr::ThrowIfFailed(copy.put_LearningFlags(form, 0));
      }
    });
    zr::ThrowIfFailed(files->MoveNext());
  }
}

bool UDStatisticsInterface::GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight) {
  std::lock_guard hold(lock_);
  // A pair that is not of user entries has no weight here (rather than failing a translation).
  if (!dynamic_cast<EntryRep_EX_50UserDict*>(finePOS.EntryRep()) ||
      !dynamic_cast<EntryRep_EX_50UserDict*>(paraphrase.EntryRep()))
    return false;
  const LearnedForm at = FormOf(finePOS, paraphrase);
  const LONG flags = ReadLearning(*at.group, &IUDEntryGroup::get_LearningFlags, at.form);
  const LONG value = ReadLearning(*at.group, &IUDEntryGroup::get_LearningValue, at.form);
  // The stored field can hold about -16 to 16, so a larger weight is cut only here, on the way
  // out: a stored weight of 2 is reported as 1.
  weight = std::clamp(FormWeight(value, flags), -1.0f, 1.0f);
  return true;
}

void UDStatisticsInterface::ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
  // No lock is taken here because SetWeight takes it, and std::mutex can't be locked twice by one
  // thread.
  SetWeight(finePOS, paraphrase, 0.0f);
}

void UDStatisticsInterface::SetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) {
  std::lock_guard hold(lock_);
  const LearnedForm at = FormOf(finePOS, paraphrase);
  // The old flags are read first so that the bits outside the weight marks survive the write
  // below.
  const LONG flags = ReadLearning(*at.group, &IUDEntryGroup::get_LearningFlags, at.form);
  // Fixed point with 11 fraction bits in 16 bits; a weight beyond that range keeps the nearest
  // value the field can hold.
  const double scaled = std::floor(static_cast<double>(weight) * 2048.0);
  // 0.5 becomes 1024. Since floor rounds down, 0.3 gives 614 but -0.3 gives -615. A weight of 16
  // scales to 32768 and is held at 32767 instead of wrapping to a negative number.
  const auto value = static_cast<int16_t>(std::clamp(scaled, -32768.0, 32767.0));
  ReplaceWithChanged(dictionary_.File(), *at.group, [&](IUDEntryGroup& copy) {
    zr::ThrowIfFailed(copy.put_LearningValue(at.form, value));
    zr::ThrowIfFailed(copy.put_LearningFlags(at.form, flags | kLearningWeightFlags));
  });
}

void UDStatisticsInterface::Save() {
  std::lock_guard hold(lock_);
  zr::ComPtr<IPersistFile> persist;
  // A file object without IPersistFile has no way to save, and the call then returns quietly. Only
  // a save that was tried and failed throws.
  if (FAILED(dictionary_.FileObject()->QueryInterface(IID_IPersistFile, persist.ReleaseAndGetVoidAddress()))) return;
  zr::ThrowIfFailed(persist->Save(nullptr, TRUE));
}

int32_t Dictionary_EX_UD_MiscDictInfoIface::NumberOfEntries() {
  LONG count = 0;
  zr::ThrowIfFailed(file_->GetEntryCount(&count));
  return count;
}

int32_t Dictionary_EX_UD_MiscDictInfoIface::FileSize() {
  LONG size = 0;
  zr::ThrowIfFailed(file_->GetFileSize(&size));
  return size;
}

bool Dictionary_EX_UD_MiscDictInfoIface::Modifiable() {
  LONG modifiable = 0;
  zr::ThrowIfFailed(file_->IsModifiable(&modifiable));
  return modifiable != 0;
}

IUDEntryGroup* Dict_EX50_UDBrowsingAndEditingInterface::GetEntryGroup(const Paraphrase_EX& paraphrase) {
  auto* entry = dynamic_cast<EntryRep_EX_50UserDict*>(paraphrase.GetFinePOS().EntryRep());
  if (!entry) return nullptr;
  entry->Group()->AddRef();
  return entry->Group();
}

// The raw pointer carries a reference for the caller, who has to release it, as with
// GetEntryGroup.
IDispatch* Dict_EX50_UDBrowsingAndEditingInterface::GetFileObject() {
  fileObject_->AddRef();
  return fileObject_.Get();
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::InOrderBegin() { return IteratorAt(0); }

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::InOrderEnd() {
  // Positions count from 0, so the group count is the place just past the last group: with three
  // groups, 0 to 2 are elements and 3 is the end.
  return IteratorAt(GetGroupCount());
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::FindGroupLeader(const Entry_EX& entry) {
  auto* own = dynamic_cast<EntryRep_EX_50UserDict*>(entry.Rep());
  // Entries of another user dictionary are turned away too, since their groups can't be found in
  // this file.
  if (!own || own->GetDictionary().Rep() != &dictionary_) return InOrderEnd();
  auto* walk = new UDWalkIteratorRep(Dictionary_EX(&dictionary_), UDWalkIteratorRep::kGroupLeaders);
  BidirectionalIterator<Entry_EX> at(walk);
  // The seek asks for the headword form whatever form `entry` shows. Iterator equality compares
  // the form as well, so another form would never match an element of the in-order walk.
  if (!walk->SeekGroup(*own, own->Record().HeadwordIndex())) return InOrderEnd();
  return at;
}

int32_t Dict_UD50_InOrderDictionaryIteratorInterface::GetGroupCount() {
  return UDWalkIteratorRep(Dictionary_EX(&dictionary_), UDWalkIteratorRep::kGroupLeaders).GroupCount();
}

BidirectionalIterator<Entry_EX> Dict_UD50_InOrderDictionaryIteratorInterface::IteratorAt(int32_t position) {
  auto* walk = new UDWalkIteratorRep(Dictionary_EX(&dictionary_), UDWalkIteratorRep::kGroupLeaders);
  BidirectionalIterator<Entry_EX> at(walk);
  walk->MoveTo(position);
  return at;
}

int32_t Dict_UD50_InOrderDictionaryIteratorInterface::PositionOf(const BidirectionalIterator<Entry_EX>& iterator) {
  auto* walk = dynamic_cast<const UDWalkIteratorRep*>(iterator.RepPointer());
  // The check covers the kind of iterator, not its mode: a walk over all forms is accepted too and
  // gives the number of the group it stands in.
  if (!walk) throw std::bad_cast();
  return walk->Position();
}

void UDFileReadLock::Lock() {
  std::lock_guard hold(lock_);
  LONG open = 0;
  // A failing IsModifiable counts as a closed file. The throw comes before the count is raised, so
  // only a Lock that returned needs an Unlock.
  if (!file_ || FAILED(file_->IsModifiable(&open)) || open == 0) throw UserDictionaryLockFailed();
  ++count_;
}

void UDFileReadLock::Unlock() {
  std::lock_guard hold(lock_);
  // A surplus Unlock is ignored, so the count can't go negative and spoil later nesting.
  if (count_ > 0) --count_;
}

int32_t UDFileReadLock::LockCount() const {
  std::lock_guard hold(lock_);
  return count_;
}
