// One hive of the registry: its SQLite database and the key and value operations on key ids.
//
// Database layout (application_id 0x5A524547 "ZREG", user_version 1):
//   keys(id, parent, name, fold, written, name_serial, value_serial, tree_name_serial,
//        tree_value_serial)  one row per key; the root is id 1 with a null parent. name is the
//        UTF-16LE name as created, fold its upper-cased UTF-16BE form (unique per parent; the
//        subkey order). written is the last write as a FILETIME count. The four serials record
//        the hive serial of the last change of the key's subkeys (name), of its values (value),
//        and of the same anywhere in its subtree (tree_…); change notification compares them.
//   vals(id, key, name, fold, type, data)  one row per value; id gives the enumeration order.
//   serial(n)  one row: the hive serial, raised by every write transaction.
// Ids are never reused (AUTOINCREMENT), so a handle of a deleted key never finds another key.
//
// Every write is one BEGIN IMMEDIATE transaction; a busy database is waited for up to 30 seconds.
// Commits go to the write-ahead log; they are copied into the database file itself right after the
// schema is made, after a commit when a second has passed since the last copy, a second after the
// last copy when commits came meanwhile (by a thread of the hive's own, so a process that stays
// idle after writing does not keep them in the log), when the hive closes and (through
// Checkpoint) when the process exits, so that the file holds the hive and a lost log loses at
// most the last moments' writes.
// A Hive serialises its callers with its own mutex: one connection serves every thread.
#pragma once

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/kernel/types.h"

namespace zr {

using KeyId = int64_t;
constexpr KeyId kRootKeyId = 1;

// The names of a key path, each validated (non-empty, at most 255 characters).
using KeyPath = std::vector<std::u16string_view>;

// Change counters of one key (see the layout above).
struct KeySerials {
  int64_t name = 0;
  int64_t value = 0;
  int64_t treeName = 0;
  int64_t treeValue = 0;
  bool operator==(const KeySerials&) const = default;
};

// Where the last enumeration of a key stopped, so that asking for the next index seeks instead
// of counting from the start. Owned by a key handle.
struct EnumCursor {
  bool valid = false;
  DWORD index = 0;
  std::string lastFold;  // subkeys: fold of the entry at index
  int64_t lastId = 0;    // values: id of the entry at index
};

struct SubkeyEntry {
  std::u16string name;
  int64_t written = 0;
};

struct ValueEntry {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct KeyInfo {
  DWORD subkeys = 0;
  DWORD maxSubkeyName = 0;  // characters
  DWORD values = 0;
  DWORD maxValueName = 0;  // characters
  DWORD maxValueData = 0;  // bytes, as a read would report them
  int64_t written = 0;
};

class Hive {
 public:
  // The database file is opened on first use; a failed open is tried again on the next call.
  // A new database gets the keys initialKeys below its root (a hive's standard keys).
  Hive(std::string path, std::vector<std::u16string> initialKeys);
  ~Hive();
  Hive(const Hive&) = delete;
  Hive& operator=(const Hive&) = delete;

  // The key at path below base. ERROR_FILE_NOT_FOUND when a name is missing, ERROR_KEY_DELETED
  // when base itself is gone.
  LONG Lookup(KeyId base, const KeyPath& path, KeyId* key);
  // As Lookup, creating the missing keys (when mayCreate; else ERROR_ACCESS_DENIED) in one
  // transaction. *created tells whether the last key was made.
  LONG Create(KeyId base, const KeyPath& path, bool mayCreate, KeyId* key, bool* created);

  LONG QueryValue(KeyId key, std::u16string_view name, DWORD* type, std::vector<BYTE>* data);
  LONG SetValue(KeyId key, std::u16string_view name, DWORD type, const BYTE* data, size_t size);
  LONG DeleteValue(KeyId key, std::u16string_view name);
  // Deletes the key at path (not empty) when it has no subkeys.
  LONG DeleteKey(KeyId base, const KeyPath& path);
  // Deletes the key at path with its subtree; with an empty path, the subkeys and values of base.
  LONG DeleteTree(KeyId base, const KeyPath& path);

  LONG EnumKey(KeyId key, DWORD index, EnumCursor* cursor, SubkeyEntry* entry);
  LONG EnumValue(KeyId key, DWORD index, EnumCursor* cursor, ValueEntry* entry);
  LONG QueryInfo(KeyId key, KeyInfo* info);

  // The change counters of a key; ERROR_KEY_DELETED when it is gone.
  LONG Serials(KeyId key, KeySerials* serials);
  // A number that changes whenever a write of any process has been committed to the hive.
  LONG ChangeStamp(uint64_t* stamp);

  const std::string& path() const { return path_; }

  // Copies the log's commits into the database file, unless another thread is using the hive.
  void Checkpoint();

 private:
  enum Stmt : size_t;
  class Statement;
  class WriteTransaction;

  LONG Ready();
  // Runs body in one write transaction under the lock; commits when body succeeds, else rolls
  // back and returns body's result.
  template <class Body>
  LONG Write(Body body);
  LONG OpenDatabase();
  int UseWriteAheadLog();
  LONG CheckSchema();
  LONG CheckPages();
  void CloseDatabase();
  void CheckpointLocked();
  // The copying thread: copies commits left in the log once a second has passed since the last
  // copy, until the hive closes.
  void CopyWhenDue();
  LONG Fail(int rc, const char* what);
  sqlite3_stmt* Prepared(Stmt which);

  LONG KeyExists(KeyId key);
  LONG FindChild(KeyId parent, const std::string& fold, KeyId* child);
  LONG Walk(KeyId base, const KeyPath& path, KeyId* key, KeyId* parent);
  LONG CountSubkeys(KeyId key, int64_t* count);
  LONG BeginChange(int64_t* serial);
  // Records a change of a key's subkeys or values in its counters and its ancestors' tree
  // counters, and its write time.
  enum class Counters { kNames, kValues };
  LONG Touch(KeyId key, int64_t serial, Counters counters);
  LONG RemoveSubtree(KeyId root);

  static int BusyHandler(void* self, int count);

  const std::string path_;
  const std::vector<std::u16string> initialKeys_;
  std::mutex mutex_;  // guards everything below
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
  std::chrono::steady_clock::time_point busySince_;
  std::chrono::steady_clock::time_point lastCheckpoint_;  // the clock's start before the first
  int lastReported_ = 0;                                  // the failure last written to standard error, 0 after success
  bool reopen_ = false;                                   // the database was found damaged: open it again on next use
  uint64_t localWrites_ = 0;                              // commits made through this connection
  bool uncopied_ = false;                                 // commits since the last copy into the file
  bool closing_ = false;                                  // the copying thread is to end
  std::condition_variable copyDue_;                       // wakes the copying thread
  std::thread copier_;                                    // started by the first commit left in the log
};

// The upper-cased UTF-16BE bytes of a name: equal for names that differ only in letter case,
// and ordered as the names' upper-cased code units.
std::string FoldName(std::u16string_view name);

// Now as a FILETIME count.
int64_t FileTimeNow();

}  // namespace zr
