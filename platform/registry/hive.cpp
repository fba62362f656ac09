// One hive of the registry: its SQLite database and the key and value operations on key ids.
#include "platform/registry/hive.h"

#include <unicode/uchar.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <random>
#include <thread>

#include "platform/kernel/files.h"
#include "platform/registry/registry.h"

namespace zr {

namespace {

constexpr int32_t kApplicationId = 0x5A524547;  // "ZREG"
constexpr int kFormatVersion = 1;
// Limits both the wait for another writer's lock in BusyHandler and the retries of
// UseWriteAheadLog.
constexpr auto kBusyLimit = std::chrono::seconds(30);
constexpr auto kCheckpointInterval = std::chrono::seconds(1);

// Key 1 is the root and the only row inserted without a parent. AUTOINCREMENT keeps the id of a
// deleted key from being given out again, so a caller still holding it gets ERROR_KEY_DELETED
// instead of some other key. The fold column decides both lookup and the order of subkeys, while
// values are listed by id, that is in order of creation. The serial columns hold the number of the
// last change: the plain ones for the key itself, the tree ones for the key and all below it.
const char kSchema[] =
    "CREATE TABLE keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  written INTEGER NOT NULL,"
    "  name_serial INTEGER NOT NULL DEFAULT 0,"
    "  value_serial INTEGER NOT NULL DEFAULT 0,"
    "  tree_name_serial INTEGER NOT NULL DEFAULT 0,"
    "  tree_value_serial INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX keys_by_name ON keys(parent, fold);"
    "CREATE TABLE vals("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  key INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL);"
    "CREATE UNIQUE INDEX vals_by_name ON vals(key, fold);"
    "CREATE INDEX vals_in_order ON vals(key, id);"
    "CREATE TABLE serial(n INTEGER NOT NULL);"
    "INSERT INTO serial VALUES(0);"
    "INSERT INTO keys(id, parent, name, fold, written) VALUES(1, NULL, x'', x'', 0);"
    "PRAGMA application_id = 1515341127;"
    "PRAGMA user_version = 1;";

// Subtree of ?1 (itself included), for the deletes below.
#define ZR_SUBTREE                                  \
  "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL " \
  "SELECT keys.id FROM keys JOIN sub ON keys.parent = sub.id) "
// ?1 and its ancestors.
#define ZR_ANCESTORS                               \
  "WITH RECURSIVE up(id) AS (SELECT ?1 UNION ALL " \
  "SELECT keys.parent FROM keys JOIN up ON keys.id = up.id WHERE keys.parent IS NOT NULL) "

// Added terminator bytes a string value may need when read (odd byte, one or two zero units).
#define ZR_READ_SIZE "length(data) + CASE type WHEN 1 THEN 3 WHEN 2 THEN 3 WHEN 7 THEN 5 ELSE 0 END"

}  // namespace

// Each enumerator is an index into both kSql and statements_, so a new one goes at the same
// position here and in kSql, before kStatementCount.
enum Hive::Stmt : size_t {
  kKeyExists,
  kFindChild,
  kInsertKey,
  kCountSubkeys,
  kQueryValue,
  kUpsertValue,
  kDeleteValue,
  kNextSerial,
  kTouchNames,
  kTouchTreeNames,
  kTouchValues,
  kTouchTreeValues,
  kParentOf,
  kDeleteSubtreeValues,
  kDeleteSubtreeKeys,
  kDeleteOwnValues,
  kChildren,
  kSubkeyAfter,
  kSubkeyAt,
  kValueAfter,
  kValueAt,
  kSubkeyInfo,
  kValueInfo,
  kWritten,
  kSerials,
  kDataVersion,
  kBegin,
  kCommit,
  kRollback,
  kStatementCount
};

namespace {

// The numbered parameters are bound by position in the methods below, and result columns are read
// by position too, so a change of either order has to be made in both places. The upsert leaves id
// and name of an existing value alone: it keeps its place in the enumeration and the spelling it
// was first written with.
const char* const kSql[] = {
    /* kKeyExists */ "SELECT 1 FROM keys WHERE id = ?1",
    /* kFindChild */ "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2",
    /* kInsertKey */ "INSERT INTO keys(parent, name, fold, written) VALUES(?1, ?2, ?3, ?4)",
    /* kCountSubkeys */ "SELECT count(*) FROM keys WHERE parent = ?1",
    /* kQueryValue */ "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2",
    /* kUpsertValue */
    "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
    /* kDeleteValue */ "DELETE FROM vals WHERE key = ?1 AND fold = ?2",
    /* kNextSerial */ "UPDATE serial SET n = n + 1 RETURNING n",
    /* kTouchNames */ "UPDATE keys SET name_serial = ?2, written = ?3 WHERE id = ?1",
    /* kTouchTreeNames */ ZR_ANCESTORS "UPDATE keys SET tree_name_serial = ?2 WHERE id IN up",
    /* kTouchValues */ "UPDATE keys SET value_serial = ?2, written = ?3 WHERE id = ?1",
    /* kTouchTreeValues */ ZR_ANCESTORS "UPDATE keys SET tree_value_serial = ?2 WHERE id IN up",
    /* kParentOf */ "SELECT parent FROM keys WHERE id = ?1",
    /* kDeleteSubtreeValues */ ZR_SUBTREE "DELETE FROM vals WHERE key IN sub",
    /* kDeleteSubtreeKeys */ ZR_SUBTREE "DELETE FROM keys WHERE id IN sub",
    /* kDeleteOwnValues */ "DELETE FROM vals WHERE key = ?1",
    /* kChildren */ "SELECT id FROM keys WHERE parent = ?1",
    /* kSubkeyAfter */
    "SELECT name, fold, written FROM keys WHERE parent = ?1 AND fold > ?2 ORDER BY fold LIMIT 1",
    /* kSubkeyAt */
    "SELECT name, fold, written FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2",
    /* kValueAfter */
    "SELECT id, name, type, data FROM vals WHERE key = ?1 AND id > ?2 ORDER BY id LIMIT 1",
    /* kValueAt */
    "SELECT id, name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
    /* kSubkeyInfo */ "SELECT count(*), coalesce(max(length(name)), 0) FROM keys WHERE parent = ?1",
    /* kValueInfo */
    "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(" ZR_READ_SIZE
    "), 0) "
    "FROM vals WHERE key = ?1",
    /* kWritten */ "SELECT written FROM keys WHERE id = ?1",
    /* kSerials */
    "SELECT name_serial, value_serial, tree_name_serial, tree_value_serial FROM keys WHERE id = ?1",
    /* kDataVersion */ "PRAGMA data_version",
    /* kBegin */ "BEGIN IMMEDIATE",
    /* kCommit */ "COMMIT",
    /* kRollback */ "ROLLBACK",
};

// The view points into memory of the statement and ends with its next step or reset, so callers
// copy the bytes while the Statement is still in scope.
std::string_view Blob(sqlite3_stmt* stmt, int column) {
  const void* data = sqlite3_column_blob(stmt, column);
  int size = sqlite3_column_bytes(stmt, column);
  if (data == nullptr || size <= 0) return {};
  return {static_cast<const char*>(data), static_cast<size_t>(size)};
}

// Names are stored as UTF-16 with the low byte first: the bytes 41 01 become the unit 0x0141. An
// odd last byte is dropped by the division.
std::u16string NameFromBlob(std::string_view blob) {
  std::u16string name(blob.size() / 2, u'\0');
  for (size_t i = 0; i < name.size(); ++i) {
    name[i] = static_cast<char16_t>(static_cast<uint8_t>(blob[2 * i]) | (static_cast<uint8_t>(blob[2 * i + 1]) << 8));
  }
  return name;
}

// The inverse of NameFromBlob, written byte by byte so that the stored form does not depend on the
// byte order of the machine.
std::string NameToBlob(std::u16string_view name) {
  std::string blob(name.size() * 2, '\0');
  for (size_t i = 0; i < name.size(); ++i) {
    blob[2 * i] = static_cast<char>(name[i] & 0xFF);
    blob[2 * i + 1] = static_cast<char>(name[i] >> 8);
  }
  return blob;
}

}  // namespace

// Builds the key under which names are compared: each unit in upper case, high byte first. SQLite
// compares blobs byte by byte, so this order makes the blobs sort like the units themselves:
// 0x00FF gives 00 FF and 0x0100 gives 01 00, which sorts after it; low byte first would turn the
// two around. The stored folds depend on this mapping, so changing it would leave existing names
// impossible to find.
std::string FoldName(std::u16string_view name) {
  std::string fold(name.size() * 2, '\0');
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t unit = name[i];
    // Surrogate halves are no characters by themselves and stay as they are, so names with
    // characters beyond the 16-bit range are compared exactly there.
    if (unit < 0xD800 || unit > 0xDFFF) {
      UChar32 upper = u_toupper(unit);
      // An upper case form that does not fit one unit is not used, which keeps the fold as long as
      // the name.
      if (upper <= 0xFFFF) unit = static_cast<char16_t>(upper);
    }
    fold[2 * i] = static_cast<char>(unit >> 8);
    fold[2 * i + 1] = static_cast<char>(unit & 0xFF);
  }
  return fold;
}

int64_t FileTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const FILETIME time = zr::FileTimeFromUnix(now.tv_sec, now.tv_nsec);
  // Joins the two 32-bit halves into the single integer stored in the written column.
  return static_cast<int64_t>((static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

// A prepared statement in use: bound by the caller, reset (and unbound) when the scope ends.
class Hive::Statement {
 public:
  // Takes the hive's cached statement instead of a new one, so two live objects for the same Stmt
  // would disturb each other's bindings and position; the methods below close one scope before the
  // next use. The statement is null if it could not be prepared, and ok() has to be asked before
  // Bind or Step.
  Statement(Hive& hive, Stmt which) : stmt_(hive.Prepared(which)) {}
  ~Statement() {
    if (stmt_ != nullptr) {
      // A read left on a row would keep its snapshot open and hold back checkpoints, so the reset
      // comes as soon as the scope ends. Clearing the bindings drops the pointers to the caller's
      // bytes, which may be gone by the next use.
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  Statement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // SQLITE_STATIC means the bytes are not copied: they must live until the step is done.
  // Temporaries such as FoldName(name) last to the end of the full expression, which is why
  // callers chain Bind and Step in one.
  Statement& Bind(int index, std::string_view bytes) {
    if (bytes.empty()) {
      // A null data pointer would be bound as SQL NULL, which the NOT NULL columns reject and
      // which compares equal to nothing. The zero-length blob keeps an empty value name or empty
      // data storable and findable.
      sqlite3_bind_zeroblob(stmt_, index, 0);
    } else {
      sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_STATIC);
    }
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return sqlite3_step(stmt_); }
  int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  sqlite3_stmt* stmt_;
};

// BEGIN IMMEDIATE … COMMIT; rolled back unless committed.
class Hive::WriteTransaction {
 public:
  explicit WriteTransaction(Hive& hive) : hive_(hive) {}
  ~WriteTransaction() {
    // Reached with open_ still set when the body failed or when the commit itself did; in both
    // cases the changes are undone and the write lock is released.
    if (open_) {
      Statement rollback(hive_, kRollback);
      if (rollback.ok()) rollback.Step();
    }
  }
  // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens here,
  // before the body has read anything that could be outdated by the time it writes.
  LONG Begin() {
    Statement begin(hive_, kBegin);
    if (!begin.ok()) return hive_.Fail(sqlite3_errcode(hive_.db_), "begin");
    int rc = begin.Step();
    if (rc != SQLITE_DONE) return hive_.Fail(rc, "begin");
    open_ = true;
    return ERROR_SUCCESS;
  }
  LONG Commit() {
    Statement commit(hive_, kCommit);
    if (!commit.ok()) return hive_.Fail(sqlite3_errcode(hive_.db_), "commit");
    int rc = commit.Step();
    if (rc != SQLITE_DONE) return hive_.Fail(rc, "commit");
    open_ = false;
    // data_version does not move for commits of the own connection, so ChangeStamp needs this
    // count to show them.
    ++hive_.localWrites_;
    return ERROR_SUCCESS;
  }

 private:
  Hive& hive_;
  bool open_ = false;
};

// Opens nothing: the database is opened by the first operation that calls Ready.
Hive::Hive(std::string path, std::vector<std::u16string> initialKeys)
    : path_(std::move(path)), initialKeys_(std::move(initialKeys)), statements_(kStatementCount, nullptr) {
  // Catches a statement added to only one of the two lists, but not two entries in a different
  // order.
  static_assert(sizeof(kSql) / sizeof(kSql[0]) == kStatementCount);
}

// The flag is set under the mutex so that the copying thread cannot check it and then miss the
// notification on its way into the wait. The lock is released before the join because that thread
// needs the mutex to wake and leave its loop. Only after the join is the connection closed.
Hive::~Hive() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  copyDue_.notify_all();
  if (copier_.joinable()) copier_.join();
  CloseDatabase();
}

// Body of the copying thread, which Write starts. The mutex is held except during the waits, and
// the state is examined anew after each wake, so a spurious wake does no harm. With the last
// checkpoint at 10.0 s and a write at 10.3 s, the thread waits until 11.0 s and copies then;
// writes in between are covered by the same copy.
void Hive::CopyWhenDue() {
  std::unique_lock lock(mutex_);
  while (!closing_) {
    if (!uncopied_) {
      // Nothing is left to copy, so there is no deadline: the next write or the destructor wakes
      // the thread.
      copyDue_.wait(lock);
    } else if (const auto due = lastCheckpoint_ + kCheckpointInterval; std::chrono::steady_clock::now() < due) {
      copyDue_.wait_until(lock, due);
    } else {
      CheckpointLocked();
    }
  }
}

void Hive::Checkpoint() {
  std::unique_lock lock(mutex_, std::try_to_lock);
  // A hive in use by another thread (a process ending mid-call) is left to its log.
  if (lock.owns_lock()) CheckpointLocked();
}

// The caller holds mutex_, or is the destructor after the join. The outcome is not examined,
// because pages that could not be copied yet stay in the log, which SQLite reads as part of the
// database.
void Hive::CheckpointLocked() {
  // Passive: copies what no reader still needs from the log into the file, never waits.
  if (db_ != nullptr) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Moved on failure too, so that a checkpoint that cannot proceed is not repeated in a tight loop
  // by CopyWhenDue.
  lastCheckpoint_ = std::chrono::steady_clock::now();
  uncopied_ = false;
}

// Also used after an open that failed halfway, so the handle and the statements may be null here.
// The statements go first because sqlite3_close refuses a connection that still has some. Their
// slots are cleared so that Prepared makes new ones for the next connection.
void Hive::CloseDatabase() {
  CheckpointLocked();
  for (auto& stmt : statements_) {
    sqlite3_finalize(stmt);
    stmt = nullptr;
  }
  if (db_ != nullptr) sqlite3_close(db_);
  db_ = nullptr;
}

// Turns an SQLite code into a registry error, and reports it on stderr. It has to be called before
// anything else uses the connection, whose message belongs to the latest call.
LONG Hive::Fail(int rc, const char* what) {
  // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779
  // & 0xFF is 11, SQLITE_CORRUPT.
  int primary = rc & 0xFF;
  LONG error;
  switch (primary) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_SCHEMA:
    case SQLITE_FORMAT: error = ERROR_BADDB; break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: error = ERROR_CANTOPEN; break;
    case SQLITE_READONLY: error = ERROR_CANTWRITE; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: error = ERROR_BUSY; break;
    case SQLITE_NOMEM: error = ERROR_OUTOFMEMORY; break;
    case SQLITE_FULL: error = ERROR_DISK_FULL; break;
    case SQLITE_TOOBIG: error = ERROR_INVALID_PARAMETER; break;
    default: error = ERROR_REGISTRY_IO_FAILED; break;
  }
  // The same code in a row is reported once, so a caller that keeps retrying does not flood the
  // output; Ready resets this after a successful open. Data too large for SQLite is the caller's
  // error and is returned without a report.
  if (error != ERROR_INVALID_PARAMETER && lastReported_ != rc) {
    lastReported_ = rc;
    // The connection's message when the failure is its own, else the code's (a check of ours).
    const char* message =
        db_ != nullptr && sqlite3_extended_errcode(db_) == rc ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    std::fprintf(stderr, "registry: %s: %s (%s)\n", path_.c_str(), message, what);
  }
  // A connection that found its file damaged is opened afresh on the next call (not now: the
  // caller's statements are still in use).
  if (error == ERROR_BADDB) reopen_ = true;
  return error;
}

// SQLite calls this while a lock is held elsewhere: nonzero means try again, 0 gives up, and the
// call then ends as ERROR_BUSY through Fail. It runs inside a step with mutex_ held, so other
// threads using this hive wait as well.
int Hive::BusyHandler(void* self, int count) {
  Hive* hive = static_cast<Hive*>(self);
  auto now = std::chrono::steady_clock::now();
  // A count of 0 marks the start of a new wait, from which the limit is measured.
  if (count == 0) hive->busySince_ = now;
  if (now - hive->busySince_ > kBusyLimit) return 0;
  // Short, jittered sleeps: writers of several processes take turns without long idle gaps.
  thread_local std::minstd_rand random{std::random_device{}()};
  // The first twenty sleeps grow from 20 to 210 microseconds; later ones are random between 200
  // and 999.
  int micros = count < 20 ? 20 + 10 * count : 200 + static_cast<int>(random() % 800);
  std::this_thread::sleep_for(std::chrono::microseconds(micros));
  return 1;
}

// Prepares a statement on first use and keeps it until CloseDatabase. A failure leaves the slot
// null, so the next use tries again.
sqlite3_stmt* Hive::Prepared(Stmt which) {
  if (db_ == nullptr) return nullptr;
  // A reference to the slot, so that preparing fills the cache directly.
  sqlite3_stmt*& stmt = statements_[which];
  if (stmt == nullptr) {
    int rc = sqlite3_prepare_v3(db_, kSql[which], -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(stmt);
      stmt = nullptr;
    }
  }
  return stmt;
}

// Called under mutex_ at the start of an operation, before it has a Statement of its own; this is
// what makes it possible to close a damaged connection here.
LONG Hive::Ready() {
  if (reopen_) {
    CloseDatabase();
    reopen_ = false;
  }
  if (db_ != nullptr) return ERROR_SUCCESS;
  LONG result = OpenDatabase();
  if (result != ERROR_SUCCESS) {
    // A connection that failed one of the checks must not stay in db_, or the next call would take
    // it for ready. Closed, it is opened and checked again from the start.
    CloseDatabase();
    return result;
  }
  // The hive works again, so a later failure is reported even if it has the same code as the last
  // one.
  lastReported_ = 0;
  return ERROR_SUCCESS;
}

LONG Hive::OpenDatabase() {
  // A new database file is private to the user (SQLite gives its log files the same mode).
  int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // The descriptor only served to create the file with its mode; if that failed, the SQLite open
  // below reports the reason.
  if (fd >= 0) close(fd);
  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, "open");
  // Fail compares the code it is given with the connection's extended one to choose the message,
  // so the calls have to return extended codes as well.
  sqlite3_extended_result_codes(db_, 1);
  // Installed before the first statement, since even the opening steps can meet another process's
  // lock.
  sqlite3_busy_handler(db_, &Hive::BusyHandler, this);
  if ((rc = UseWriteAheadLog()) != SQLITE_OK) return Fail(rc, "open");
  // With the write-ahead log this leaves out the sync at each commit. The latest commits can be
  // lost in a power failure, but the database stays consistent.
  rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, "open");
  LONG result = CheckSchema();
  // The header is checked first, so a database of another kind is refused without reading all its
  // pages.
  return result == ERROR_SUCCESS ? CheckPages() : result;
}

// Switching a new database to the write-ahead log needs it alone for a moment. While other
// processes open it too, SQLite may answer busy at once (to avoid a deadlock, without waiting in
// the busy handler), so the switch is tried again until the busy limit.
int Hive::UseWriteAheadLog() {
  thread_local std::minstd_rand random{std::random_device{}()};
  auto start = std::chrono::steady_clock::now();
  while (true) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      const unsigned char* mode = sqlite3_column_text(stmt, 0);
      rc = mode != nullptr && std::string_view(reinterpret_cast<const char*>(mode)) == "wal" ? SQLITE_OK : SQLITE_BUSY;
    }
    sqlite3_finalize(stmt);
    int primary = rc & 0xFF;
    // Success and errors other than busy or locked end the loop at once; past the limit the last
    // busy code is returned.
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || std::chrono::steady_clock::now() - start > kBusyLimit) {
      return rc;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 2000));
  }
}

// A new (empty) database gets the schema; anything else must carry our application id and
// format version.
LONG Hive::CheckSchema() {
  // Application id, number of tables and format version, read in one statement so that they
  // come from one snapshot even while another process is creating the schema.
  struct Header {
    int64_t applicationId = 0, tables = 0, version = 0;
  } header;
  auto readHeader = [this, &header] {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT (SELECT application_id FROM pragma_application_id), "
                                "(SELECT count(*) FROM sqlite_schema), (SELECT user_version FROM pragma_user_version)",
                                -1, &stmt, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      header = {sqlite3_column_int64(stmt, 0), sqlite3_column_int64(stmt, 1), sqlite3_column_int64(stmt, 2)};
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
  };
  int rc = readHeader();
  if (rc != SQLITE_OK) return Fail(rc, "open");
  // Both must be zero: a file that has tables but no application id belongs to something else, and
  // is refused below instead of being filled with the schema.
  if (header.applicationId == 0 && header.tables == 0) {
    char* error = nullptr;
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK) return Fail(rc, "create");
    // Another process may have created it meanwhile.
    rc = readHeader();
    // Two processes can both see an empty file. The second then waits at BEGIN IMMEDIATE, finds
    // the tables when it reads the header again, and commits without having changed anything. The
    // schema, both header numbers and the initial keys belong to one transaction, so no other
    // process sees a part of them.
    if (rc == SQLITE_OK && header.tables == 0) {
      rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
      for (size_t i = 0; rc == SQLITE_OK && i < initialKeys_.size(); ++i) {
        // Can be prepared only now, as the statement needs the tables made by kSchema. The scope
        // ends with each round, which resets it for the next key.
        Statement insert(*this, kInsertKey);
        rc = insert.ok() ? insert.Bind(1, kRootKeyId)
                               .Bind(2, NameToBlob(initialKeys_[i]))
                               .Bind(3, FoldName(initialKeys_[i]))
                               .Bind(4, FileTimeNow())
                               .Step()
                         : sqlite3_errcode(db_);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
      }
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // Fail comes before the rollback, which would replace the connection's error message.
      LONG result = Fail(rc, "create");
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return result;
    }
    // The schema goes into the file at once: a file without it is a new hive, never one whose
    // log was lost.
    CheckpointLocked();
    // Read again so that the comparison below judges what is in the file now, whichever process
    // created it.
    if ((rc = readHeader()) != SQLITE_OK) return Fail(rc, "open");
  }
  if (header.applicationId != kApplicationId || header.version != kFormatVersion) {
    // A refused hive is opened again by each call, so the message is held back while it would be
    // the same.
    if (lastReported_ != SQLITE_NOTADB) {
      lastReported_ = SQLITE_NOTADB;
      std::fprintf(stderr, "registry: %s: not a registry database (application id %lld, version %lld)\n", path_.c_str(),
                   static_cast<long long>(header.applicationId), static_cast<long long>(header.version));
    }
    return ERROR_BADDB;
  }
  Statement root(*this, kKeyExists);
  if (!root.ok()) return Fail(sqlite3_errcode(db_), "open");
  root.Bind(1, kRootKeyId);
  rc = root.Step();
  if (rc == SQLITE_DONE) {
    std::fprintf(stderr, "registry: %s: the root key is missing\n", path_.c_str());
    return ERROR_BADDB;
  }
  if (rc != SQLITE_ROW) return Fail(rc, "open");
  return ERROR_SUCCESS;
}

// Damage that reads would not notice (a page that lost cells gives short answers without an
// error, keys that exist read as absent) is found by SQLite's check of every page, run once per
// open: a damaged hive is refused as such rather than served in part. The full check, because
// only it compares each index with its table: an index whose cells were altered is still a
// well-formed tree, and through it values that are there read as absent.
LONG Hive::CheckPages() {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
  std::string finding;
  // The argument 1 ends the check at the first problem; an intact database gives the single row
  // "ok".
  if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    finding = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return Fail(rc, "check");
  if (finding == "ok") return ERROR_SUCCESS;
  if (lastReported_ != SQLITE_CORRUPT) {
    lastReported_ = SQLITE_CORRUPT;
    // Line breaks in the finding are replaced to keep the report on one line.
    for (char& c : finding)
      if (c == '\n') c = ' ';
    std::fprintf(stderr, "registry: %s: the database is damaged (%s)\n", path_.c_str(), finding.c_str());
  }
  return ERROR_BADDB;
}

// Statement failures below go through Fail; a statement that cannot be prepared reports the
// connection's error.
#define ZR_PREPARE(var, which) \
  Statement var(*this, which); \
  if (!var.ok()) return Fail(sqlite3_errcode(db_), "prepare")

// Also called after a read that found nothing, to tell a key without such an entry from a key that
// is gone.
LONG Hive::KeyExists(KeyId key) {
  ZR_PREPARE(stmt, kKeyExists);
  int rc = stmt.Bind(1, key).Step();
  if (rc == SQLITE_ROW) return ERROR_SUCCESS;
  if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
  return Fail(rc, "read");
}

// The fold must come from FoldName. *child is written only on success.
LONG Hive::FindChild(KeyId parent, const std::string& fold, KeyId* child) {
  ZR_PREPARE(stmt, kFindChild);
  int rc = stmt.Bind(1, parent).Bind(2, fold).Step();
  if (rc == SQLITE_ROW) {
    *child = stmt.Int(0);
    return ERROR_SUCCESS;
  }
  if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
  return Fail(rc, "read");
}

// Follows path from base; *parent receives the key that holds the result (base for an empty
// path). A missing base gives ERROR_KEY_DELETED, a missing name ERROR_FILE_NOT_FOUND.
LONG Hive::Walk(KeyId base, const KeyPath& path, KeyId* key, KeyId* parent) {
  LONG result = KeyExists(base);
  if (result != ERROR_SUCCESS) return result;
  KeyId current = base;
  *parent = base;
  // With base 5, A as key 8 and B as key 12, the path A\B moves *parent from 5 to 8 and ends with
  // key 12. If B is missing, *parent is 8, the key that lacks it, and *key is not written.
  for (std::u16string_view name : path) {
    *parent = current;
    // The result goes into current itself, so *parent has to be set before this call.
    result = FindChild(current, FoldName(name), &current);
    if (result != ERROR_SUCCESS) return result;
  }
  *key = current;
  return ERROR_SUCCESS;
}

// Counts direct children only. An aggregate gives one row even for a key without any, so a missing
// row is an error.
LONG Hive::CountSubkeys(KeyId key, int64_t* count) {
  ZR_PREPARE(stmt, kCountSubkeys);
  int rc = stmt.Bind(1, key).Step();
  if (rc != SQLITE_ROW) return Fail(rc, "read");
  *count = stmt.Int(0);
  return ERROR_SUCCESS;
}

// Takes the next change number, which one operation then writes to all counters it touches. It has
// to run inside Write: a rollback takes the number back together with the change.
LONG Hive::BeginChange(int64_t* serial) {
  ZR_PREPARE(stmt, kNextSerial);
  int rc = stmt.Step();
  if (rc != SQLITE_ROW) return Fail(rc, "write");
  *serial = stmt.Int(0);
  return ERROR_SUCCESS;
}

// Records a change of a key's subkeys or values. With serial 42 and key 12 below 8, 5 and the root
// 1, the key's own counter and its write time are set on 12 alone, while the tree counter becomes
// 42 on 12, 8, 5 and 1. A subtree can thus be checked by reading only its top key.
LONG Hive::Touch(KeyId key, int64_t serial, Counters counters) {
  bool names = counters == Counters::kNames;
  ZR_PREPARE(own, names ? kTouchNames : kTouchValues);
  int rc = own.Bind(1, key).Bind(2, serial).Bind(3, FileTimeNow()).Step();
  if (rc != SQLITE_DONE) return Fail(rc, "write");
  ZR_PREPARE(tree, names ? kTouchTreeNames : kTouchTreeValues);
  rc = tree.Bind(1, key).Bind(2, serial).Step();
  if (rc != SQLITE_DONE) return Fail(rc, "write");
  return ERROR_SUCCESS;
}

LONG Hive::RemoveSubtree(KeyId root) {
  // Values go first, because the subtree is found through the parent links in keys; with those
  // rows gone, the values could no longer be reached.
  ZR_PREPARE(values, kDeleteSubtreeValues);
  int rc = values.Bind(1, root).Step();
  if (rc != SQLITE_DONE) return Fail(rc, "write");
  ZR_PREPARE(keys, kDeleteSubtreeKeys);
  rc = keys.Bind(1, root).Step();
  if (rc != SQLITE_DONE) return Fail(rc, "write");
  return ERROR_SUCCESS;
}

// Runs body in one transaction under mutex_. If body returns an error, all it did is rolled back,
// and its error is the result; a body can therefore give up halfway. The lock is declared before
// the transaction, so the rollback still happens under it. A body must not call methods that lock
// mutex_ themselves, such as Lookup, as the mutex is not recursive.
template <class Body>
LONG Hive::Write(Body body) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  WriteTransaction transaction(*this);
  if ((result = transaction.Begin()) != ERROR_SUCCESS) return result;
  if ((result = body()) != ERROR_SUCCESS) return result;
  if ((result = transaction.Commit()) != ERROR_SUCCESS) return result;
  // At most about one checkpoint a second is paid for by writers; the writes in between share the
  // next one.
  if (std::chrono::steady_clock::now() - lastCheckpoint_ >= kCheckpointInterval) {
    CheckpointLocked();
  } else {
    // Left in the log for now; copied when the second is up, even if no write follows.
    uncopied_ = true;
    // Started by the first write that needs it and kept until the destructor. It blocks on mutex_
    // until this call has returned.
    if (!copier_.joinable()) copier_ = std::thread([this] { CopyWhenDue(); });
    copyDue_.notify_one();
  }
  return ERROR_SUCCESS;
}

LONG Hive::Lookup(KeyId base, const KeyPath& path, KeyId* key) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  KeyId parent;
  return Walk(base, path, key, &parent);
}

// *created tells whether the last key of the path was made by this call; missing keys on the way
// are created too.
LONG Hive::Create(KeyId base, const KeyPath& path, bool mayCreate, KeyId* key, bool* created) {
  *created = false;
  {
    // Most calls open a key that exists: try that without taking the write lock.
    std::lock_guard lock(mutex_);
    LONG result = Ready();
    if (result != ERROR_SUCCESS) return result;
    KeyId parent;
    result = Walk(base, path, key, &parent);
    // Success ends here as well as errors such as a deleted base; only a missing name goes on to
    // the write.
    if (result != ERROR_FILE_NOT_FOUND) return result;
    if (!mayCreate) return ERROR_ACCESS_DENIED;
  }
  // The path is followed again from base, since another thread or process may have created or
  // deleted keys after the first look.
  return Write([&]() -> LONG {
    LONG result = KeyExists(base);
    if (result != ERROR_SUCCESS) return result;
    int64_t serial = 0;
    KeyId current = base;
    for (std::u16string_view name : path) {
      std::string fold = FoldName(name);
      KeyId child;
      result = FindChild(current, fold, &child);
      *created = result == ERROR_FILE_NOT_FOUND;
      // Below a key just created the remaining names are missing too, so the value left by the
      // last round holds for the whole path.
      if (*created) {
        // One number serves all keys created by this call. 0 means none was taken yet, as the
        // table starts at 0 and the first number given out is 1. If the path turns out to exist,
        // no counter moves.
        if (serial == 0 && (result = BeginChange(&serial)) != ERROR_SUCCESS) return result;
        ZR_PREPARE(insert, kInsertKey);
        int rc = insert.Bind(1, current).Bind(2, NameToBlob(name)).Bind(3, fold).Bind(4, FileTimeNow()).Step();
        if (rc != SQLITE_DONE) return Fail(rc, "write");
        // The id column is the rowid, so this is the new key's id; it is read before another
        // insert could change it.
        child = sqlite3_last_insert_rowid(db_);
        if ((result = Touch(current, serial, Counters::kNames)) != ERROR_SUCCESS) return result;
      } else if (result != ERROR_SUCCESS) {
        return result;
      }
      current = child;
    }
    *key = current;
    return ERROR_SUCCESS;
  });
}

LONG Hive::QueryValue(KeyId key, std::u16string_view name, DWORD* type, std::vector<BYTE>* data) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  {
    // The value is looked up without asking for the key first, which saves a query when it exists.
    // The block resets this statement before KeyExists runs.
    ZR_PREPARE(stmt, kQueryValue);
    int rc = stmt.Bind(1, key).Bind(2, FoldName(name)).Step();
    if (rc == SQLITE_ROW) {
      *type = static_cast<DWORD>(stmt.Int(0));
      std::string_view bytes = Blob(stmt.get(), 1);
      data->assign(bytes.begin(), bytes.end());
      return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE) return Fail(rc, "read");
  }
  result = KeyExists(key);
  return result == ERROR_SUCCESS ? ERROR_FILE_NOT_FOUND : result;
}

// Creates the value or replaces type and data of an existing one. Storing the same data again
// still counts as a change and moves the counters.
LONG Hive::SetValue(KeyId key, std::u16string_view name, DWORD type, const BYTE* data, size_t size) {
  return Write([&]() -> LONG {
    LONG result = KeyExists(key);
    int64_t serial;
    if (result != ERROR_SUCCESS || (result = BeginChange(&serial)) != ERROR_SUCCESS) return result;
    ZR_PREPARE(stmt, kUpsertValue);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    int rc = stmt.Bind(1, key).Bind(2, NameToBlob(name)).Bind(3, FoldName(name)).Bind(4, type).Bind(5, bytes).Step();
    if (rc != SQLITE_DONE) return Fail(rc, "write");
    return Touch(key, serial, Counters::kValues);
  });
}

LONG Hive::DeleteValue(KeyId key, std::u16string_view name) {
  return Write([&]() -> LONG {
    LONG result = KeyExists(key);
    if (result != ERROR_SUCCESS) return result;
    {
      ZR_PREPARE(stmt, kDeleteValue);
      int rc = stmt.Bind(1, key).Bind(2, FoldName(name)).Step();
      if (rc != SQLITE_DONE) return Fail(rc, "write");
    }
    // Gives the row count of the latest change, so it has to be asked before BeginChange updates
    // the serial table. Nothing was deleted, and the error makes Write roll back without using a
    // number.
    if (sqlite3_changes(db_) == 0) return ERROR_FILE_NOT_FOUND;
    int64_t serial;
    if ((result = BeginChange(&serial)) != ERROR_SUCCESS) return result;
    return Touch(key, serial, Counters::kValues);
  });
}

LONG Hive::DeleteKey(KeyId base, const KeyPath& path) {
  return Write([&]() -> LONG {
    KeyId key, parent;
    LONG result = Walk(base, path, &key, &parent);
    if (result != ERROR_SUCCESS) return result;
    // An empty path means the base key itself, which cannot be deleted this way, nor can the root.
    if (key == kRootKeyId || path.empty()) return ERROR_ACCESS_DENIED;
    int64_t subkeys, serial;
    if ((result = CountSubkeys(key, &subkeys)) != ERROR_SUCCESS) return result;
    // Only a key without subkeys is deleted here; DeleteTree takes the others.
    if (subkeys > 0) return ERROR_ACCESS_DENIED;
    if ((result = BeginChange(&serial)) != ERROR_SUCCESS) return result;
    if ((result = RemoveSubtree(key)) != ERROR_SUCCESS) return result;
    // The change is recorded on the parent, whose list of subkeys changed; the row of the key
    // itself is gone.
    return Touch(parent, serial, Counters::kNames);
  });
}

// With a path, deletes the key it leads to and all below it; with an empty path, only empties
// base. Either way it is one transaction and one change number.
LONG Hive::DeleteTree(KeyId base, const KeyPath& path) {
  return Write([&]() -> LONG {
    KeyId key, parent;
    int64_t serial;
    LONG result = Walk(base, path, &key, &parent);
    if (result != ERROR_SUCCESS || (result = BeginChange(&serial)) != ERROR_SUCCESS) return result;
    if (!path.empty()) {
      if ((result = RemoveSubtree(key)) != ERROR_SUCCESS) return result;
      return Touch(parent, serial, Counters::kNames);
    }
    // The contents of base: its values and every subtree below it; base stays.
    std::vector<KeyId> children;
    {
      ZR_PREPARE(stmt, kChildren);
      stmt.Bind(1, key);
      int rc;
      while ((rc = stmt.Step()) == SQLITE_ROW) children.push_back(stmt.Int(0));
      if (rc != SQLITE_DONE) return Fail(rc, "read");
    }
    // The ids were collected beforehand, so no read of keys is still running while its rows are
    // deleted.
    for (KeyId child : children) {
      if ((result = RemoveSubtree(child)) != ERROR_SUCCESS) return result;
    }
    {
      ZR_PREPARE(stmt, kDeleteOwnValues);
      int rc = stmt.Bind(1, key).Step();
      if (rc != SQLITE_DONE) return Fail(rc, "write");
    }
    // Both kinds are recorded, even if base had only subkeys or only values.
    if ((result = Touch(key, serial, Counters::kNames)) != ERROR_SUCCESS) return result;
    return Touch(key, serial, Counters::kValues);
  });
}

// Index access with a shortcut: the request for the index after the last one continues behind the
// last fold instead of counting rows with OFFSET. This also keeps the place when the entry just
// returned is deleted: of A, B and C, with A returned and deleted, index 1 gives B, where an
// offset of 1 would give C. Any other index starts over with the offset.
LONG Hive::EnumKey(KeyId key, DWORD index, EnumCursor* cursor, SubkeyEntry* entry) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  bool seek = cursor->valid && index == cursor->index + 1;
  ZR_PREPARE(stmt, seek ? kSubkeyAfter : kSubkeyAt);
  stmt.Bind(1, key);
  if (seek) {
    stmt.Bind(2, cursor->lastFold);
  } else {
    stmt.Bind(2, static_cast<int64_t>(index));
  }
  int rc = stmt.Step();
  if (rc == SQLITE_ROW) {
    // Copied because the cursor keeps it after the statement is reset.
    std::string fold(Blob(stmt.get(), 1));
    // Names come in rising order; one that does not (a damaged index) would enumerate forever.
    if (seek && fold <= cursor->lastFold) return Fail(SQLITE_CORRUPT_INDEX, "read: subkeys out of order");
    entry->name = NameFromBlob(Blob(stmt.get(), 0));
    entry->written = stmt.Int(2);
    cursor->valid = true;
    cursor->index = index;
    cursor->lastFold = std::move(fold);
    return ERROR_SUCCESS;
  }
  if (rc != SQLITE_DONE) return Fail(rc, "read");
  // Past the end the cursor no longer marks a place, so the next request goes by offset.
  cursor->valid = false;
  result = KeyExists(key);
  return result == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : result;
}

// Works like EnumKey, but with the row id as the position, since values are listed in the order
// they were created.
LONG Hive::EnumValue(KeyId key, DWORD index, EnumCursor* cursor, ValueEntry* entry) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  bool seek = cursor->valid && index == cursor->index + 1;
  ZR_PREPARE(stmt, seek ? kValueAfter : kValueAt);
  // The second parameter is the last id when continuing, and the number of rows to skip otherwise.
  stmt.Bind(1, key).Bind(2, seek ? cursor->lastId : static_cast<int64_t>(index));
  int rc = stmt.Step();
  if (rc == SQLITE_ROW) {
    // Ids come in rising order; one that does not (a damaged index) would enumerate forever.
    if (seek && stmt.Int(0) <= cursor->lastId) return Fail(SQLITE_CORRUPT_INDEX, "read: values out of order");
    cursor->valid = true;
    cursor->index = index;
    cursor->lastId = stmt.Int(0);
    entry->name = NameFromBlob(Blob(stmt.get(), 1));
    entry->type = static_cast<DWORD>(stmt.Int(2));
    std::string_view bytes = Blob(stmt.get(), 3);
    entry->data.assign(bytes.begin(), bytes.end());
    return ERROR_SUCCESS;
  }
  if (rc != SQLITE_DONE) return Fail(rc, "read");
  cursor->valid = false;
  result = KeyExists(key);
  return result == ERROR_SUCCESS ? ERROR_NO_MORE_ITEMS : result;
}

// A deleted key is recognised by the first statement; the two after it are aggregates, which give
// a row with zeros for a key without subkeys or values.
LONG Hive::QueryInfo(KeyId key, KeyInfo* info) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  {
    ZR_PREPARE(stmt, kWritten);
    int rc = stmt.Bind(1, key).Step();
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW) return Fail(rc, "read");
    info->written = stmt.Int(0);
  }
  {
    ZR_PREPARE(stmt, kSubkeyInfo);
    int rc = stmt.Bind(1, key).Step();
    if (rc != SQLITE_ROW) return Fail(rc, "read");
    info->subkeys = static_cast<DWORD>(stmt.Int(0));
    // The stored length is in bytes, two for each UTF-16 unit: a name of 5 units is 10 bytes long.
    info->maxSubkeyName = static_cast<DWORD>(stmt.Int(1) / 2);
  }
  ZR_PREPARE(stmt, kValueInfo);
  int rc = stmt.Bind(1, key).Step();
  if (rc != SQLITE_ROW) return Fail(rc, "read");
  info->values = static_cast<DWORD>(stmt.Int(0));
  info->maxValueName = static_cast<DWORD>(stmt.Int(1) / 2);
  // Includes room for terminators that may be added when a string is read: a value of type 1 with
  // 10 bytes counts as 13, one of type 7 as 15. The result is an upper bound for a buffer, not the
  // size of a stored value.
  info->maxValueData = static_cast<DWORD>(stmt.Int(2));
  return ERROR_SUCCESS;
}

// Reads the four counters from one row, so they belong to the same state of the key. They are
// assigned by position, in the column order of kSerials.
LONG Hive::Serials(KeyId key, KeySerials* serials) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  ZR_PREPARE(stmt, kSerials);
  int rc = stmt.Bind(1, key).Step();
  if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
  if (rc != SQLITE_ROW) return Fail(rc, "read");
  *serials = {stmt.Int(0), stmt.Int(1), stmt.Int(2), stmt.Int(3)};
  return ERROR_SUCCESS;
}

// Gives a number that is meant only to be compared with an earlier one: with data_version 3 and 5
// local writes it is 0x300000005. It is read without touching the key tables, so a poll of an idle
// hive stays cheap.
LONG Hive::ChangeStamp(uint64_t* stamp) {
  std::lock_guard lock(mutex_);
  LONG result = Ready();
  if (result != ERROR_SUCCESS) return result;
  ZR_PREPARE(stmt, kDataVersion);
  int rc = stmt.Step();
  if (rc != SQLITE_ROW) return Fail(rc, "read");
  // data_version moves with other connections' commits, localWrites_ with ours.
  *stamp = (static_cast<uint64_t>(stmt.Int(0)) << 32) ^ localWrites_;
  return ERROR_SUCCESS;
}

}  // namespace zr
