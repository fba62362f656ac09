// The optional capabilities of a user dictionary: learned weights kept in the entry records of
// the file itself, size and modifiability, the way back from an entry to the file object and its
// entry group, the walk one element per entry group, and the read lock a translation holds.
#pragma once

#include <mutex>

#include "engine/dictionary/dictionary_interfaces.h"
#include "engine/userdict/ud_dictionary.h"

// Learned weights per English form of an entry. A form's learning value counts choices unless
// one of the flag bits 0x0B marks it as a fixed-point weight (times 2048). Every operation runs
// under the capability's own lock; writes replace the entry group in the file.
class UDStatisticsInterface : public DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> {
 public:
  explicit UDStatisticsInterface(DictionaryRep_EX_50UserDict& dictionary) : dictionary_(dictionary) {}

  // Every form of every group back to a learning value and flags of 0.
  void ClearAllWeights() override;
  // True for a pair of user entries, each of which has a weight (clamped to -1..1); false for a
  // pair of other entries. SetWeight and ResetWeight throw std::bad_cast for those.
  bool GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight) override;
  // An explicit weight of 0 (the choice count is gone).
  void ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) override;
  void SetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) override;
  bool IsLearningActive() override { return true; }
  // A user dictionary keeps its weights in its own file: nothing to attach.
  void SetStatisticsFile(const char*) override {}

  // Writes the file's pending changes to disk; throws the HRESULT of a failing save.
  void Save();

 private:
  std::mutex lock_;
  DictionaryRep_EX_50UserDict& dictionary_;
};

// Entry count, file size and modifiability of the file object. Failures are thrown as their
// HRESULT (zr::ComError).
class Dictionary_EX_UD_MiscDictInfoIface : public Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_ {
 public:
  explicit Dictionary_EX_UD_MiscDictInfoIface(IUDFile* file) : file_(file) {}
  int32_t NumberOfEntries() override;
  int32_t FileSize() override;
  bool Modifiable() override;

 private:
  zr::ComPtr<IUDFile> file_;
};

// From a user entry back to its entry group and to the file object, for editing.
class Dict_EX50_UDBrowsingAndEditingInterface : public UDBrowsingAndEditingInterface_ {
 public:
  explicit Dict_EX50_UDBrowsingAndEditingInterface(IDispatch* fileObject) : fileObject_(fileObject) {}
  // The group of a paraphrase of this kind of entry, with a reference for the caller; null for a
  // paraphrase of another kind of entry.
  IUDEntryGroup* GetEntryGroup(const Paraphrase_EX& paraphrase) override;
  IDispatch* GetFileObject() override;

 private:
  zr::ComPtr<IDispatch> fileObject_;
};

// The entry groups in file order, one element (the headword form) per group, with positions.
class Dict_UD50_InOrderDictionaryIteratorInterface : public Dictionary<Entry_EX>::InOrderDictionaryIteratorInterface_ {
 public:
  explicit Dict_UD50_InOrderDictionaryIteratorInterface(DictionaryRep_EX_50UserDict& dictionary)
      : dictionary_(dictionary) {}
  BidirectionalIterator<Entry_EX> InOrderBegin() override;
  BidirectionalIterator<Entry_EX> InOrderEnd() override;
  BidirectionalIterator<Entry_EX> FindGroupLeader(const Entry_EX& entry) override;
  int32_t GetGroupCount() override;
  BidirectionalIterator<Entry_EX> IteratorAt(int32_t position) override;
  // std::bad_cast for an iterator of another capability.
  int32_t PositionOf(const BidirectionalIterator<Entry_EX>& iterator) override;

 private:
  DictionaryRep_EX_50UserDict& dictionary_;
};

// The read lock a translation takes on a user dictionary for its whole run. The file object keeps
// other processes from writing the file while it is open; a read lock checks that the file is
// still open and held, and nests.
class UDFileReadLock : public UserDictionaryLockingInterface_ {
 public:
  explicit UDFileReadLock(IUDFile* file) : file_(file) {}
  // Throws UserDictionaryLockFailed when the file is no longer open.
  void Lock() override;
  void Unlock() override;
  int32_t LockCount() const;

 private:
  mutable std::mutex lock_;
  int32_t count_ = 0;
  zr::ComPtr<IUDFile> file_;
};
