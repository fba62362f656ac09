// The COM object through which the engine reads and edits one open user dictionary (UDFile),
// and the iterator objects its look-ups and walks hand out. One file object exists per open file
// in the process (see ud_file_table.h, which alone makes them); look-ups and walks run together,
// edits, Load and Save alone. Every iterator holds a reference to its file object.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "engine/userdict/ud_file.h"
#include "engine/userdict/userdict.idl.h"
#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/persist.h"

// The result an equal stored entry gives to AddEntry and ReplaceEntry.
inline constexpr HRESULT UD_E_ENTRY_EXISTS = static_cast<HRESULT>(0x80040201);
// IPersistFile::Load mode bit: create a new file, which must not exist yet.
inline constexpr DWORD kUDFileCreate = 0x1000;
inline constexpr CLSID CLSID_UDFile = zr::MakeGuid("591E5F02-4F06-421B-A805-468636BC3FFE");

class UDFile
    : public zr::ComObject<zr::DualImpl<IUDFile>, zr::DualImpl<IUDFileTranslation>, IPersistFile, ISupportErrorInfo> {
 public:
  UDFile() = default;

  // The last release removes the object from the table of open files under the table's lock,
  // so the table never hands out an object that is going away.
  ULONG AddRef() override;
  ULONG Release() override;
  // For the table, under its lock: a reference when the object still has one, else false.
  bool AddRefIfAlive();

  // IUDFile
  HRESULT GetIterator(IUDEntryIterator** iterator) override;
  HRESULT GetBidirectionalIterator(IUDEntryBidirectionalIterator** iterator) override;
  HRESULT GetIteratorAt(BSTR headword, IUDEntryBidirectionalIterator** iterator) override;
  HRESULT AddEntry(IUnknown* entry, IUDEntryBidirectionalIterator** iterator) override;
  HRESULT DeleteEntry(IUnknown* entry, IUDEntryBidirectionalIterator** iterator) override;
  HRESULT ReplaceEntry(IUnknown* oldEntry, IUnknown* newEntry, IUDEntryBidirectionalIterator** iterator) override;
  HRESULT IsModifiable(LONG* modifiable) override;
  HRESULT GetFileSize(LONG* size) override;
  HRESULT GetEntryCount(LONG* count) override;
  // IUDFileTranslation
  HRESULT FindInflection(BSTR text, IUDEntryBidirectionalIterator** iterator, LONG* longerKey) override;
  HRESULT LookupEntries(BSTR text, IUDEntryIterator** iterator) override;
  HRESULT LookupEntriesEx(BSTR text, IUDEntryIterator** iterator, LONG* longerKey) override;
  HRESULT GetPrefixIterator(BSTR prefix, IUDEntryIterator** iterator, LONG* longerKey) override;
  // IPersistFile
  HRESULT GetClassID(CLSID* classId) override;
  HRESULT IsDirty() override;
  HRESULT Load(LPCOLESTR fileName, DWORD mode) override;
  HRESULT Save(LPCOLESTR fileName, BOOL remember) override;
  HRESULT SaveCompleted(LPCOLESTR fileName) override;
  HRESULT GetCurFile(LPOLESTR* fileName) override;
  // ISupportErrorInfo
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

  // A batch of many changes: while one is open, each change still reaches the operating system
  // when it is made, but the flushes to disk wait for the end of the last open batch, which makes
  // them all durable at once. E_FAIL without a file; EndBatch gives E_UNEXPECTED without an open
  // batch and the failure of the flush (as Save) when it fails.
  HRESULT BeginBatch();
  HRESULT EndBatch();

  // Held by look-ups and walks: the gate shared, so they run together while no edit runs, and
  // the file's own structures (its record cache and the list of live index positions change
  // even when reading) one at a time. A reader first passes the turnstile, which a waiting edit
  // holds, so a stream of readers cannot keep an edit out.
  class ReadAccess {
   public:
    explicit ReadAccess(UDFile& file) : gate_(PassTurnstile(file)), structures_(file.structures_) {}

   private:
    static std::shared_mutex& PassTurnstile(UDFile& file) {
      std::lock_guard pass(file.turnstile_);
      return file.gate_;
    }
    std::shared_lock<std::shared_mutex> gate_;
    std::lock_guard<std::mutex> structures_;
  };
  // Held by edits, Load and Save: the file alone.
  class EditAccess {
   public:
    explicit EditAccess(UDFile& file) : turnstile_(file.turnstile_), gate_(file.gate_) {}

   private:
    std::lock_guard<std::mutex> turnstile_;
    std::lock_guard<std::shared_mutex> gate_;
  };
  UDFile_EX_50& File() { return *file_; }
  // Counts the edits begun on the file, so that readers can tell that what they remember of its
  // keys may be out of date.
  uint64_t EditCount() const { return edits_.load(std::memory_order_acquire); }

 private:
  ~UDFile() override;
  // Commits and closes the file, then gives back its writer lock.
  void Close();
  // Runs an edit alone: E_FAIL without a file, E_POINTER for a missing group.
  template <class Edit>
  HRESULT RunEdit(IUDEntryBidirectionalIterator** iterator, Edit edit);

  // Closes the handle that holds the file's writer lock.
  struct WriterLockCloser {
    void operator()(void* handle) const;
  };
  // Takes the whole-file lock that keeps writers of other processes out; false when another
  // holds it.
  bool LockAgainstOtherWriters();

  std::atomic<ULONG> references_{1};
  std::atomic<uint64_t> edits_{0};
  int batches_ = 0;  // open batches, under the gate held alone
  // A lock on the whole file through a handle of its own, held while the file is open: two
  // processes never change one dictionary at once.
  std::unique_ptr<void, WriterLockCloser> writerLock_;
  std::unique_ptr<UDFile_EX_50> file_;
  std::u16string fileName_;
  std::mutex turnstile_;
  std::shared_mutex gate_;
  std::mutex structures_;
};

// Iterator over one index of a file (group leaders or inflections), moving both ways.
class UDEntryBiDirIteratorFromIterator : public zr::ComObject<zr::DualImpl<IUDEntryBidirectionalIterator>> {
 public:
  UDEntryBiDirIteratorFromIterator(RandomAccessIterator<UDEntryInOSS_EX> position, UDFile* file);
  // Leaves the index before the file object may go.
  ~UDEntryBiDirIteratorFromIterator() override;
  HRESULT GetCurrent(IUDEntryGroup** entry) override;
  HRESULT IsAtEnd(LONG* atEnd) override;
  HRESULT MoveNext() override;
  HRESULT GetCount(LONG* count) override;
  HRESULT GetPosition(LONG* position) override;
  HRESULT MoveTo(LONG position) override;
  HRESULT IsEqualTo(IUnknown* other) override;
  HRESULT MovePrevious() override;

 private:
  RandomAccessIterator<UDEntryInOSS_EX> position_;
  zr::ComPtr<IUDFile> owner_;
  UDFile* file_;
};

// Iterator over the inflection keys that begin with a prefix, forward only.
class UDEntryForwardIteratorFromIterator : public zr::ComObject<zr::DualImpl<IUDEntryIterator>> {
 public:
  UDEntryForwardIteratorFromIterator(RandomAccessIterator<UDEntryInOSS_EX> position, std::u16string prefix,
                                     UDFile* file);
  ~UDEntryForwardIteratorFromIterator() override;
  HRESULT GetCurrent(IUDEntryGroup** entry) override;
  HRESULT IsAtEnd(LONG* atEnd) override;
  HRESULT MoveNext() override;
  HRESULT IsEqualTo(IUnknown* other) override;

 private:
  // At the end of the index or past the keys that begin with the prefix; under the gate.
  bool AtEnd();

  RandomAccessIterator<UDEntryInOSS_EX> position_;
  std::u16string prefixEnd_;  // the first text above every key beginning with the prefix
  zr::ComPtr<IUDFile> owner_;
  UDFile* file_;
};

// A snapshot: entry groups held in an array.
class UDEntryIteratorFromArray : public zr::ComObject<zr::DualImpl<IUDEntryIterator>> {
 public:
  explicit UDEntryIteratorFromArray(std::vector<zr::ComPtr<IUDEntryGroup>> groups) : groups_(std::move(groups)) {}
  HRESULT GetCurrent(IUDEntryGroup** entry) override;
  HRESULT IsAtEnd(LONG* atEnd) override;
  HRESULT MoveNext() override;
  HRESULT GetCount(LONG* count) override;
  HRESULT GetPosition(LONG* position) override;
  HRESULT MoveTo(LONG position) override;
  HRESULT IsEqualTo(IUnknown* other) override;

 private:
  std::vector<zr::ComPtr<IUDEntryGroup>> groups_;
  size_t position_ = 0;
};
