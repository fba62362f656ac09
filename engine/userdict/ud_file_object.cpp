// The COM object of one open user dictionary and its iterators.
#include "engine/userdict/ud_file_object.h"
#include "platform/com/com_error.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "platform/kernel/file_errors.h"
#include "engine/userdict/ud_entry_group.h"
#include "engine/userdict/text_conversions.h"
#include "engine/userdict/ud_file_table.h"
#include "platform/com/memory.h"
#include "platform/kernel/files.h"

namespace {

// Look-up texts meet the inflection index upper-cased (a to z only, as the index keys are).
std::u16string LookupKey(BSTR text) { return UpperCaseAsciiLetters(TextOf(text)); }

// The result of a failure inside an operation: a thrown HRESULT is returned itself, the file's
// own exceptions give their documented results, anything else E_FAIL.
HRESULT FailureResult() {
  try {
    throw;
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    return hr;
  } catch (const InvalidEntry&) {
    return E_INVALIDARG;
  } catch (const NonUniqueEntry&) {
    return UD_E_ENTRY_EXISTS;
  } catch (const MultiStreamFile::FileAlreadyExistsException&) {
    return STG_E_FILEALREADYEXISTS;
  } catch (const MultiStreamFile::FileNotFoundException&) {
    return STG_E_FILENOTFOUND;
  } catch (const FileNotFoundException&) {
    return STG_E_FILENOTFOUND;
  } catch (const MultiStreamFile::NotEnoughSpaceException&) {
    return STG_E_MEDIUMFULL;
  } catch (const FileNoSpaceError&) {
    return STG_E_MEDIUMFULL;
  } catch (...) {
    return zr::CaughtComResult();
  }
}

// Gives an empty pointer both for a null object and for one that does not offer IUDEntryGroup, so
// the edit methods answer E_POINTER in either case.
zr::ComPtr<IUDEntryGroup> GroupOf(IUnknown* object) {
  zr::ComPtr<IUDEntryGroup> group;
  if (object) object->QueryInterface(IID_IUDEntryGroup, group.ReleaseAndGetVoidAddress());
  return group;
}

// Hands out a new iterator object of kind Made.
template <class Made, class Out, class... Args>
HRESULT Give(Out** out, Args&&... args) {
  *out = new Made(std::forward<Args>(args)...);
  return S_OK;
}

}  // namespace

// ---- UDFile -------------------------------------------------------------------------------------

ULONG UDFile::AddRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

// Gives up a reference in two stages. While others remain, the count drops without any lock; the
// step from 1 to 0 is made only under the table's lock, so that GetFileObject cannot pick up the
// object at the same moment.
ULONG UDFile::Release() {
  ULONG left = references_.load(std::memory_order_relaxed);
  // A failed exchange reloads left, so the loop tests the fresh count each time and stops at 1
  // without taking it to 0.
  while (left > 1)
    if (references_.compare_exchange_weak(left, left - 1, std::memory_order_acq_rel)) return left - 1;
  UDFileObjectTable& table = UDFileObjectTable::Process();
  {
    std::lock_guard hold(table.Lock());
    // The count may have grown while this thread waited for the lock. If GetFileObject raised it
    // from 1 to 2 meanwhile, the subtraction leaves 1 and the object lives on.
    left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left != 0) return left;
    // The file is closed and its lock given back before the table forgets the object: an open
    // of the same file waits for the table meanwhile, and then finds the file free instead of
    // locked by an object that is going away.
    Close();
    table.Unregister(fileName_);
  }
  // Runs after the block above has given back the table's lock. The destructor calls Close again,
  // which then finds both pointers empty and does nothing.
  delete this;
  return 0;
}

// Raises the count only from a value above 0. A plain AddRef could bring a count of 0 back to 1
// while Release is already tearing the object down.
bool UDFile::AddRefIfAlive() {
  ULONG count = references_.load(std::memory_order_relaxed);
  while (count > 0)
    if (references_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return true;
  return false;
}

UDFile::~UDFile() { Close(); }

// Takes no access guard, since it runs only from the last Release and the destructor, when no
// caller should hold the object. It may be called repeatedly.
void UDFile::Close() {
  if (file_) {
    try {
      file_->Commit();
    } catch (...) {
      // Every change is on disk when its call returns; a stream in progress is all that is lost.
    }
    file_.reset();
  }
  // Comes after the file is closed, so that no other process can take the writer lock while the
  // commit or the closing still writes.
  writerLock_.reset();
}

HRESULT UDFile::GetIterator(IUDEntryIterator** iterator) {
  if (!iterator) return E_POINTER;
  IUDEntryBidirectionalIterator* both = nullptr;
  HRESULT hr = GetIteratorAt(nullptr, &both);
  // The result goes through a local of the derived interface type, because the address of an
  // IUDEntryIterator pointer cannot be passed where a bidirectional one is expected. On failure
  // the caller's pointer stays untouched.
  if (SUCCEEDED(hr)) *iterator = both;
  return hr;
}

HRESULT UDFile::GetBidirectionalIterator(IUDEntryBidirectionalIterator** iterator) {
  return GetIteratorAt(nullptr, iterator);
}

// Both whole-file walks come here with a null headword. The text is sought as given, without the
// upper-casing that LookupKey applies for the inflection index.
HRESULT UDFile::GetIteratorAt(BSTR headword, IUDEntryBidirectionalIterator** iterator) {
  if (!iterator) return E_POINTER;
  try {
    ReadAccess hold(*this);
    // The file pointer is set only by a successful Load, so every operation tests it once it holds
    // its guard.
    if (!file_) return E_FAIL;
    return Give<UDEntryBiDirIteratorFromIterator>(iterator, file_->SeekHeadword(TextOf(headword)), this);
  } catch (...) {
    return FailureResult();
  }
}

template <class Edit>
HRESULT UDFile::RunEdit(IUDEntryBidirectionalIterator** iterator, Edit edit) {
  try {
    EditAccess hold(*this);
    if (!file_) return E_FAIL;
    // Counted before the edit runs, so an attempt that fails also raises EditCount. Readers may
    // then refresh needlessly, but they do not miss a change.
    edits_.fetch_add(1, std::memory_order_acq_rel);
    // Declared after the guard and therefore destroyed before it, so the position leaves the index
    // while the file is still held.
    RandomAccessIterator<UDEntryInOSS_EX> at;
    if (HRESULT hr = edit(at); FAILED(hr)) return hr;
    if (iterator) *iterator = new UDEntryBiDirIteratorFromIterator(std::move(at), this);
    return S_OK;
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDFile::AddEntry(IUnknown* entry, IUDEntryBidirectionalIterator** iterator) {
  return RunEdit(iterator, [&](RandomAccessIterator<UDEntryInOSS_EX>& at) {
    zr::ComPtr<IUDEntryGroup> group = GroupOf(entry);
    if (!group) return E_POINTER;
    at = file_->AddEntry(RecordFromEntryGroup(*group.Get()));
    return S_OK;
  });
}

HRESULT UDFile::DeleteEntry(IUnknown* entry, IUDEntryBidirectionalIterator** iterator) {
  return RunEdit(iterator, [&](RandomAccessIterator<UDEntryInOSS_EX>& at) {
    zr::ComPtr<IUDEntryGroup> group = GroupOf(entry);
    if (!group) return E_POINTER;
    at = file_->DeleteEntry(RecordFromEntryGroup(*group.Get()));
    return S_OK;
  });
}

HRESULT UDFile::ReplaceEntry(IUnknown* oldEntry, IUnknown* newEntry, IUDEntryBidirectionalIterator** iterator) {
  return RunEdit(iterator, [&](RandomAccessIterator<UDEntryInOSS_EX>& at) {
    zr::ComPtr<IUDEntryGroup> oldGroup = GroupOf(oldEntry), newGroup = GroupOf(newEntry);
    if (!oldGroup || !newGroup) return E_POINTER;
    // Both records are built before the file's ReplaceEntry is entered, so a group that cannot be
    // converted throws while the stored entries are still as they were.
    at = file_->ReplaceEntry(RecordFromEntryGroup(*oldGroup.Get()), RecordFromEntryGroup(*newGroup.Get()));
    return S_OK;
  });
}

HRESULT UDFile::IsModifiable(LONG* modifiable) {
  if (!modifiable) return E_POINTER;
  *modifiable = file_ ? 1 : 0;
  return S_OK;
}

HRESULT UDFile::GetFileSize(LONG* size) {
  if (!size) return E_POINTER;
  *size = file_ ? static_cast<LONG>(file_->FileSize()) : 0;
  return S_OK;
}

HRESULT UDFile::GetEntryCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = file_ ? static_cast<LONG>(file_->EntryCount()) : 0;
  return S_OK;
}

HRESULT UDFile::FindInflection(BSTR text, IUDEntryBidirectionalIterator** iterator, LONG* longerKey) {
  if (!iterator) return E_POINTER;
  try {
    ReadAccess hold(*this);
    if (!file_) return E_FAIL;
    bool longer = false;
    // The key is upper-cased to match the index, so "run" and "Run" both look up "RUN".
    auto at = file_->SeekInflection(LookupKey(text), &longer);
    if (longerKey) *longerKey = longer ? 1 : 0;
    return Give<UDEntryBiDirIteratorFromIterator>(iterator, std::move(at), this);
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDFile::LookupEntries(BSTR text, IUDEntryIterator** iterator) {
  // The null third argument is allowed: LookupEntriesEx reports the longer-key flag only when
  // given a place for it.
  return LookupEntriesEx(text, iterator, nullptr);
}

// Copies all matches into entry groups while the file is held and hands out an iterator over that
// array. Later edits therefore do not move or shorten the result, unlike the iterators that stand
// on a live index position.
HRESULT UDFile::LookupEntriesEx(BSTR text, IUDEntryIterator** iterator, LONG* longerKey) {
  if (!iterator) return E_POINTER;
  try {
    ReadAccess hold(*this);
    if (!file_) return E_FAIL;
    bool longer = false;
    std::vector<UDEntryInOSS_EX> records = file_->LookupEntries(LookupKey(text), &longer);
    std::vector<zr::ComPtr<IUDEntryGroup>> groups;
    groups.reserve(records.size());
    for (const UDEntryInOSS_EX& record : records) groups.push_back(MakeEntryGroup(record));
    if (longerKey) *longerKey = longer ? 1 : 0;
    return Give<UDEntryIteratorFromArray>(iterator, std::move(groups));
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDFile::GetPrefixIterator(BSTR prefix, IUDEntryIterator** iterator, LONG* longerKey) {
  if (!iterator) return E_POINTER;
  try {
    ReadAccess hold(*this);
    if (!file_) return E_FAIL;
    // Kept in a local because it is used twice: first to find the starting position, then moved
    // into the iterator, which derives its upper bound from it. The seek must come before the
    // move.
    std::u16string key = LookupKey(prefix);
    bool longer = false;
    auto at = file_->SeekInflection(key, &longer);
    if (longerKey) *longerKey = longer ? 1 : 0;
    return Give<UDEntryForwardIteratorFromIterator>(iterator, std::move(at), std::move(key), this);
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDFile::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = CLSID_UDFile;
  return S_OK;
}

HRESULT UDFile::IsDirty() {
  if (!file_) return E_FAIL;
  // S_FALSE is also a success code, so callers have to compare with S_OK; SUCCEEDED would be true
  // for both answers.
  return file_->IsWriting() ? S_OK : S_FALSE;
}

void UDFile::WriterLockCloser::operator()(void* handle) const { CloseHandle(handle); }

bool UDFile::LockAgainstOtherWriters() {
  // The share mode lets other handles open the file as well; exclusion comes from the LockFile
  // call below, not from this open.
  HANDLE handle = CreateFileW(fileName_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return true;  // the open itself reports what is wrong
  writerLock_.reset(handle);
  // Offset 0 with both length halves at 0xFFFFFFFF spans the whole file, including whatever later
  // edits append. The lock lasts as long as writerLock_ keeps the handle open.
  if (LockFile(handle, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF)) return true;
  writerLock_.reset();
  return false;
}

// Opens or creates the file, takes the writer lock and lists the object in the table, in an order
// that depends on the mode. Every failure path clears the file, the lock and the name again, so
// the object is left as if never loaded.
HRESULT UDFile::Load(LPCOLESTR fileName, DWORD mode) {
  EditAccess hold(*this);
  // Tested before the name is assigned, so a second Load leaves the open file and its name alone.
  if (file_) return CO_E_ALREADYINITIALIZED;
  fileName_ = fileName ? std::u16string(fileName) : std::u16string();
  const bool create = (mode & kUDFileCreate) != 0;
  try {
    // An existing file is locked before it is opened, as opening may already write to it.
    if (!create && !LockAgainstOtherWriters()) {
      // An empty name makes GetCurFile fail and makes the final Release skip the table; otherwise
      // that Release could remove the entry of another object listed under the same path.
      fileName_.clear();
      return STG_E_LOCKVIOLATION;
    }
    file_ = std::make_unique<UDFile_EX_50>(fileName_, create);
    // A new file does not exist until the constructor above has made it, so here the lock can only
    // be taken afterwards.
    if (create && !LockAgainstOtherWriters()) {
      file_.reset();
      fileName_.clear();
      return STG_E_LOCKVIOLATION;
    }
    // Comes last, so the table lists only objects whose file is open and locked. Called through
    // GetFileObject, this thread already holds the table's lock, which is recursive for that
    // reason.
    UDFileObjectTable::Process().Register(fileName_, this);
    return S_OK;
  } catch (...) {
    HRESULT hr = FailureResult();
    file_.reset();
    writerLock_.reset();
    fileName_.clear();
    // These two codes speak of an entry argument, which Load does not have, so they would mislead
    // its caller and become E_FAIL.
    return hr == E_INVALIDARG || hr == UD_E_ENTRY_EXISTS ? E_FAIL : hr;
  }
}

HRESULT UDFile::Save(LPCOLESTR fileName, BOOL) {
  // Only saving in place is supported, which IPersistFile expresses as a null name. The second
  // argument has no effect.
  if (fileName) return E_NOTIMPL;
  try {
    EditAccess hold(*this);
    if (!file_) return E_FAIL;
    file_->Commit();
    return S_OK;
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDFile::BeginBatch() {
  EditAccess hold(*this);
  if (!file_) return E_FAIL;
  // Batches nest by counting. After two BeginBatch calls, the first EndBatch brings the count from
  // 2 to 1 and flushes nothing; the second brings it to 0 and ends the deferral.
  if (batches_++ == 0) file_->DeferSyncs();
  return S_OK;
}

HRESULT UDFile::EndBatch() {
  try {
    EditAccess hold(*this);
    if (!file_) return E_FAIL;
    if (batches_ == 0) return E_UNEXPECTED;
    // The count drops before the flush, so a flush that throws still leaves the batch closed, and
    // a further EndBatch gives E_UNEXPECTED.
    if (--batches_ == 0) file_->EndDeferredSyncs();
    return S_OK;
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDFile::SaveCompleted(LPCOLESTR) { return file_ ? S_OK : E_FAIL; }

HRESULT UDFile::GetCurFile(LPOLESTR* fileName) {
  if (!fileName) return E_POINTER;
  ReadAccess hold(*this);
  if (fileName_.empty()) return E_FAIL;
  // Counts the terminator too: a name of 5 units needs 12 bytes. The copy comes from
  // CoTaskMemAlloc because COM callers free it with CoTaskMemFree.
  size_t bytes = (fileName_.size() + 1) * sizeof(char16_t);
  auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
  if (!copy) return E_OUTOFMEMORY;
  std::memcpy(copy, fileName_.c_str(), bytes);
  *fileName = copy;
  return S_OK;
}

// Only IUDFile is reported as giving error information; for the translation interface the answer
// is S_FALSE.
HRESULT UDFile::InterfaceSupportsErrorInfo(REFIID riid) { return IsEqualGUID(riid, IID_IUDFile) ? S_OK : S_FALSE; }

// ---- Iterators over an index ---------------------------------------------------------------------

UDEntryBiDirIteratorFromIterator::UDEntryBiDirIteratorFromIterator(RandomAccessIterator<UDEntryInOSS_EX> position,
                                                                   UDFile* file)
    : position_(std::move(position)), owner_(static_cast<IUDFile*>(file)), file_(file) {}

// The position has to be emptied by hand. Members are destroyed in reverse order, so owner_ goes
// before position_, and releasing owner_ may close the file whose index the position stands in.
// The guard ends with this body, before owner_ can destroy the mutexes it holds.
UDEntryBiDirIteratorFromIterator::~UDEntryBiDirIteratorFromIterator() {
  UDFile::ReadAccess hold(*file_);
  position_ = RandomAccessIterator<UDEntryInOSS_EX>();
}

HRESULT UDEntryBiDirIteratorFromIterator::GetCurrent(IUDEntryGroup** entry) {
  try {
    UDFile::ReadAccess hold(*file_);
    if (position_.AtEnd()) return DISP_E_BADINDEX;
    // A null entry is allowed and merely tests that there is a current entry. Detach passes the
    // new group's reference to the caller.
    if (entry) *entry = MakeEntryGroup(position_.Current()).Detach();
    return S_OK;
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDEntryBiDirIteratorFromIterator::IsAtEnd(LONG* atEnd) {
  if (!atEnd) return E_POINTER;
  UDFile::ReadAccess hold(*file_);
  *atEnd = position_.AtEnd() ? 1 : 0;
  return S_OK;
}

HRESULT UDEntryBiDirIteratorFromIterator::MoveNext() {
  UDFile::ReadAccess hold(*file_);
  if (position_.AtEnd()) return DISP_E_BADINDEX;
  position_.Advance();
  return S_OK;
}

HRESULT UDEntryBiDirIteratorFromIterator::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  UDFile::ReadAccess hold(*file_);
  *count = static_cast<LONG>(position_.Count());
  return S_OK;
}

HRESULT UDEntryBiDirIteratorFromIterator::GetPosition(LONG* position) {
  if (!position) return E_POINTER;
  UDFile::ReadAccess hold(*file_);
  *position = static_cast<LONG>(position_.Index());
  return S_OK;
}

HRESULT UDEntryBiDirIteratorFromIterator::MoveTo(LONG position) {
  UDFile::ReadAccess hold(*file_);
  // The count itself is accepted and means the end. With 10 entries, 0 to 10 are valid and 10
  // makes IsAtEnd true, while -1 and 11 give DISP_E_BADINDEX.
  if (position < 0 || static_cast<size_t>(position) > position_.Count()) return DISP_E_BADINDEX;
  position_.MoveTo(static_cast<size_t>(position));
  return S_OK;
}

HRESULT UDEntryBiDirIteratorFromIterator::MovePrevious() {
  UDFile::ReadAccess hold(*file_);
  if (position_.AtBegin()) return DISP_E_BADINDEX;
  position_.Retreat();
  return S_OK;
}

HRESULT UDEntryBiDirIteratorFromIterator::IsEqualTo(IUnknown* other) {
  // Declared before the guard, so it is released after it. If this were the other iterator's last
  // reference, its destructor would take the same non-recursive guard and block forever under it.
  zr::ComPtr<IUDEntryBidirectionalIterator> both;
  if (!other || FAILED(other->QueryInterface(IID_IUDEntryBidirectionalIterator, both.ReleaseAndGetVoidAddress())))
    return S_FALSE;
  // Only iterators of this kind made in this process can be compared by position.
  auto* same = dynamic_cast<UDEntryBiDirIteratorFromIterator*>(both.Get());
  if (!same) return S_FALSE;
  if (same == this) return S_OK;
  UDFile::ReadAccess hold(*file_);
  // The files are compared first, because the guard covers only this iterator's file and positions
  // are comparable only within one.
  return same->file_ == file_ && position_.IsEqual(same->position_) ? S_OK : S_FALSE;
}

UDEntryForwardIteratorFromIterator::UDEntryForwardIteratorFromIterator(RandomAccessIterator<UDEntryInOSS_EX> position,
                                                                       std::u16string prefix, UDFile* file)
    : position_(std::move(position)), prefixEnd_(std::move(prefix)), owner_(static_cast<IUDFile*>(file)), file_(file) {
  // Keys that begin with the prefix sort below the prefix with its last unit raised; an empty
  // prefix, or one ending in U+FFFF, has no such bound.
  if (!prefixEnd_.empty() && prefixEnd_.back() != u'\xFFFF')
    ++prefixEnd_.back();
  else
    prefixEnd_.clear();
}

// Empties the position under the guard for the same reason as the bidirectional iterator: owner_
// is destroyed before position_ and may take the file with it.
UDEntryForwardIteratorFromIterator::~UDEntryForwardIteratorFromIterator() {
  UDFile::ReadAccess hold(*file_);
  position_ = RandomAccessIterator<UDEntryInOSS_EX>();
}

bool UDEntryForwardIteratorFromIterator::AtEnd() {
  if (position_.AtEnd()) return true;
  if (prefixEnd_.empty()) return false;
  // The bound is sought anew on each call instead of being remembered as a number, since an edit
  // between two calls may shift the index. The caller must already hold ReadAccess, and the seek
  // may throw, which is why the public methods around it catch.
  return position_.Index() >= file_->File().SeekInflection(prefixEnd_).Index();
}

HRESULT UDEntryForwardIteratorFromIterator::GetCurrent(IUDEntryGroup** entry) {
  try {
    UDFile::ReadAccess hold(*file_);
    if (AtEnd()) return DISP_E_BADINDEX;
    if (entry) *entry = MakeEntryGroup(position_.Current()).Detach();
    return S_OK;
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDEntryForwardIteratorFromIterator::IsAtEnd(LONG* atEnd) {
  if (!atEnd) return E_POINTER;
  try {
    UDFile::ReadAccess hold(*file_);
    *atEnd = AtEnd() ? 1 : 0;
    return S_OK;
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDEntryForwardIteratorFromIterator::MoveNext() {
  try {
    UDFile::ReadAccess hold(*file_);
    if (AtEnd()) return DISP_E_BADINDEX;
    position_.Advance();
    return S_OK;
  } catch (...) {
    return FailureResult();
  }
}

HRESULT UDEntryForwardIteratorFromIterator::IsEqualTo(IUnknown*) { return S_FALSE; }

// ---- Iterator over an array ----------------------------------------------------------------------

HRESULT UDEntryIteratorFromArray::GetCurrent(IUDEntryGroup** entry) {
  if (position_ >= groups_.size()) return DISP_E_BADINDEX;
  if (entry) {
    *entry = groups_[position_].Get();
    (*entry)->AddRef();
  }
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::IsAtEnd(LONG* atEnd) {
  if (!atEnd) return E_POINTER;
  *atEnd = position_ >= groups_.size() ? 1 : 0;
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::MoveNext() {
  if (position_ >= groups_.size()) return DISP_E_BADINDEX;
  ++position_;
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::GetCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(groups_.size());
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::GetPosition(LONG* position) {
  if (!position) return E_POINTER;
  // At the end there is no position to report, so after MoveTo(3) on 3 groups this fails, whereas
  // the index iterator would return its index.
  if (position_ >= groups_.size()) return DISP_E_BADINDEX;
  *position = static_cast<LONG>(position_);
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::MoveTo(LONG position) {
  if (position < 0 || static_cast<size_t>(position) > groups_.size()) return DISP_E_BADINDEX;
  position_ = static_cast<size_t>(position);
  return S_OK;
}

HRESULT UDEntryIteratorFromArray::IsEqualTo(IUnknown* other) {
  zr::ComPtr<IUDEntryIterator> iterator;
  if (!other || FAILED(other->QueryInterface(IID_IUDEntryIterator, iterator.ReleaseAndGetVoidAddress())))
    return S_FALSE;
  // Compares identity, not content: two iterators over equal results of the same look-up are
  // unequal.
  return iterator.Get() == static_cast<IUDEntryIterator*>(this) ? S_OK : S_FALSE;
}
