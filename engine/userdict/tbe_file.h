// The translation-memory archive file: a 48-byte header, a node area holding two bit tries over
// the records, and a record area of record and free blocks. Every integer is big-endian and
// every position an absolute file offset (0 = none); texts are NUL-terminated Shift-JIS.
//
// Header (offset 0, 48 bytes):
//   0  4  signature "0.4 "            4  2  formatVersion (4; 0..3 older, above 4 refused)
//   6  2  characterSet (2)            8  2  updateFlag (1 while an update is in progress)
//  10  2  reserved                   12  4  nodeAreaStart (48)
//  16  4  nodeAreaEnd (first block)  20  4  forwardRoot
//  24  4  backwardRoot               28  4  reserved (non-zero: needs attention)
//  32  4  freeNodeHead               36  4  freeBlockHead
//  40  4  recordAreaEnd (file length) 44  4  recordCount
// Node (20 bytes, node k at 48 + 20k): record, parent (next free node in a free node), child0,
//   child1, bitIndex (65535: one of the links is null).
// Record block: 0 2 blockSize (whole block), 2 2 liveFlag (1 live, 0 free), 4 4 forwardNode (next
//   free block in a free block), 8 4 backwardNode, 12 4 checksum, 16 2 sourceOffset (24),
//   18/20/22 2 offsets of translations 23, 22, 21; texts from 24, back to back. Free blocks form
//   a list in ascending order of size.
// The checksum is the CRC-32C of the block's first four bytes and of its bytes from 16 to the end
//   of its last text (the node fields change without the record, the padding is never read).
//   Archives written before it carry 0 there, which leaves the record unchecked; a freed block
//   gets 0 too, so a block marked free whose checksum still matches is a record whose flag was
//   damaged.
// Older record block (versions 0..3): 0 2 size, 2 2 flag, 4 4 node, 12/14/16/18 2 text offsets,
//   texts from 20 at (offset - sourceOffset).
//
// Every offset read from the file is checked before use (node offsets against the node area
// and its 20-byte grid, block sizes of at least 24 inside the record area) and every walk is
// bounded: a damaged archive raises TBEBadFileErrorException, never a crash or a hang.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/file_errors.h"
#include "engine/userdict/simple_file_lock.h"
#include "engine/userdict/tma_record.h"

class TBE_File;

// Told when a long operation starts, steps and ends. The base class does nothing.
class TBE_BusyIndicator {
 public:
  virtual ~TBE_BusyIndicator() = default;
  virtual uint32_t BeginBusy() { return 0; }
  virtual void EndBusy(uint32_t /*token*/) {}
  virtual void StepBusy() {}
};

// The engine's busy indicator: behaves as the base.
class MillrunTBE_BusyIndicator : public TBE_BusyIndicator {};

// Asked questions and told when an archive needs attention.
class TBEFile_Helper {
 public:
  virtual ~TBEFile_Helper() = default;
  // Answers a question (1 = yes). The base class throws TBE_File::TBEFileNotOpenErrorException.
  virtual int AskUser(int message, const char* a, const char* b, const char* c, const char* d);
  // Called by Open for an archive that Open did not repair itself (an older format, or an
  // archive opened read-only). The base class does nothing.
  virtual void ArchiveNeedsAttention(TBE_File& /*archive*/, const char* /*path*/, int /*mode*/) {}
};

// The engine's helper: answers every question with yes.
class MillrunTBEFile_Helper : public TBEFile_Helper {
 public:
  int AskUser(int, const char*, const char*, const char*, const char*) override { return 1; }
  // Repairs the archive (CheckFormat mode 1); throws TBE_Archive::TBEFileRebuildErrorException
  // (tbe_dictionary.h) for the path when that fails.
  void CheckArchive(TBE_File& archive, const char* path);
};

class TBE_File : public virtual SimpleFileLock_ {
 public:
  class TBEFileNotOpenErrorException {};
  class TBEFileAlreadyExistErrorException {};
  class TBEWrongCharacterSetErrorException {};
  class TBEBadFileErrorException {};
  class TBEOldArchiveFormatErrorException {};

  static constexpr uint32_t kHeaderSize = 48;
  static constexpr char kSignature[] = "0.4 ";
  static constexpr uint32_t kNodeSize = 20;
  static constexpr uint32_t kNodesPerStep = 2000;
  static constexpr uint32_t kMinimumBlockSize = 24;
  static constexpr uint32_t kLeafBit = 0xFFFF;
  static constexpr uint16_t kCurrentFormat = 4;
  // A source longer than this is refused: its key bits would not fit a 16-bit bit index.
  static constexpr size_t kMaxSourceLength = 4096;

  struct Header {
    uint16_t formatVersion = 0;
    uint16_t characterSet = 0;
    uint16_t updateFlag = 0;
    uint32_t nodeAreaStart = 0;
    uint32_t nodeAreaEnd = 0;
    uint32_t roots[2] = {0, 0};  // forward, backward
    uint32_t reserved28 = 0;
    uint32_t freeNodeHead = 0;
    uint32_t freeBlockHead = 0;
    uint32_t recordAreaEnd = 0;
    uint32_t recordCount = 0;
  };

  struct Node {
    uint32_t record = 0;
    uint32_t parent = 0;
    uint32_t child[2] = {0, 0};
    uint32_t bitIndex = 0;
  };

  // Null arguments select the process-wide default instances.
  explicit TBE_File(TBE_BusyIndicator* busyIndicator = nullptr, TBEFile_Helper* helper = nullptr);
  ~TBE_File() override;

  // Opens an existing archive; an empty file becomes a new archive. A current-format archive
  // that was interrupted or fails the attention checks is repaired under the exclusive lock when
  // it is opened writable; any other archive that needs attention is reported to the helper.
  // Throws FileException for a file that cannot be opened, TBEBadFileErrorException and
  // TBEWrongCharacterSetErrorException for a file it refuses (and leaves the archive closed).
  void Open(const std::string& path, bool writable, int mode);
  // Releases the lock slots and closes the file. Never throws.
  void Close() noexcept;
  bool IsOpen() const { return fd_ >= 0; }
  const std::string& PathText() const { return pathText_; }

  // Record operations (they take the locks themselves). FindExact normalises `text` in place;
  // `closest` receives the closest record whenever the search reaches one.
  bool FindExact(std::string& text, TMARecord& closest, TrieDirection direction);
  bool NextRecord(TMARecord& record);
  bool PreviousRecord(TMARecord& record);
  uint32_t CountRecords();
  // Stores a record under the key `source` (normalised here) or updates the stored record with
  // that key; false (nothing written) for a blank source, a source over kMaxSourceLength or
  // three blank translations. The record is read back, carrying its node offsets.
  bool AddRecord(std::string source, TMARecord& record);
  bool UpdateRecord(TMARecord& record);
  bool DeleteRecord(TMARecord& record);

  // Repair and upgrade.
  bool CheckFormat(int mode);
  // What a rebuild kept and what it dropped as damaged.
  struct RepairReport {
    struct Stretch {
      uint32_t offset = 0;
      uint32_t length = 0;
    };
    uint32_t recordsKept = 0;
    uint32_t recordsExpected = 0;  // the count the header held before the rebuild
    std::vector<Stretch> damaged;  // dropped as free space, or cut off at the end of the file
    std::string backup;            // where the archive as it was before the rebuild is kept
    // "kept 1,987 of 2,001 records; dropped 3 damaged stretches (4,096 bytes) ..." in English.
    std::string Describe() const;
  };

  // Recreates both tries and both free lists from the record blocks, scanning to the end of the
  // file. A block that cannot be read starts a damaged stretch that ends where the next intact
  // record begins; the stretch becomes free space and the walk goes on, so every intact record is
  // kept (a damaged tail with no record after it is cut off). Dropping anything first needs the
  // helper's consent (AskUser 5). The archive as it was is kept beside itself (path + ".bak"):
  // always when something was dropped, otherwise only when no earlier backup is there, so that
  // the bytes of an earlier repair's damage are not overwritten by a clean one. A file of the
  // header alone starts anew.
  bool Rebuild();
  // The last rebuild's report (none when this object has not rebuilt the archive).
  const std::optional<RepairReport>& LastRepair() const { return lastRepair_; }
  // Convert an archive of an older format (versions 0 to 3) whose name ends in ".tma": the new
  // archive is written to a private temporary file beside it, committed and renamed over it,
  // and the archive is reopened. UpgradeWithBackup first copies the archive to the same name
  // with "35" before ".tma". False when the old archive's blocks are damaged (the old file is
  // then left as it was).
  bool UpgradeInPlace();
  bool UpgradeWithBackup();

  // Header and node access, for checks and dumps. HeaderNow reads the header from the file.
  Header HeaderNow();
  Node ReadNode(uint32_t offset);
  uint32_t NodeCount() const;
  bool IsUpdateFlagSet();
  // Whether the last Open or a failed operation found the archive needing repair.
  bool NeedsRepair() const { return needsRepair_; }

  static uint32_t NeededSize(const TMARecord& record);
  static bool PrepareRecord(TMARecord& record);
  // Reads the record of a block of `size` bytes; false when the block is not an intact live
  // record: another flag or first offset, texts that do not follow their offsets or end outside
  // the block, a blank source or no translation, or a checksum that does not match. With
  // `asLive` the flag is taken as live (a block marked free is tested as the record it was).
  static bool ParseRecordBlock(const uint8_t* block, uint32_t size, TMARecord* record, bool asLive = false);
  // The checksum of a record block whose last text ends at `textsEnd`.
  static uint32_t RecordChecksum(const uint8_t* block, uint32_t textsEnd);

 protected:
  void OnSharedLocked() override;

 private:
  friend class UpdateScope;
  struct DescendResult {
    uint32_t found = 0;
    uint32_t lastDownward = 0;
  };

  // Primitives.
  void RequireOpen() const;
  void ReadAt(uint64_t offset, void* buffer, size_t count);
  void WriteAt(uint64_t offset, const void* buffer, size_t count);
  void Flush();
  uint64_t Length();
  uint16_t ReadU16(uint64_t offset);
  uint32_t ReadU32(uint64_t offset);
  void WriteU16(uint64_t offset, uint16_t value);
  void WriteU32(uint64_t offset, uint32_t value);
  void LoadHeader();
  bool HasSignature();
  [[noreturn]] void Bad();

  // Update protocol.
  void MarkUpdateStarted();
  void BeginUpdate();
  void EndUpdate();
  void AbortUpdate() noexcept;

  // Header setters (each one update).
  void SetHeaderField(uint32_t offset, uint32_t& cached, uint32_t value);
  void WriteFreshHeader(uint32_t nodeAreaEnd, uint32_t recordAreaEnd);
  void WriteFreeNodeChain(uint32_t first, uint32_t count);
  void SetNodeAreaEnd(uint32_t value);
  void SetRoot(TrieDirection direction, uint32_t value);
  void SetFreeNodeHead(uint32_t value);
  void SetFreeBlockHead(uint32_t value);
  void SetRecordAreaEnd(uint32_t value);
  void SetRecordCount(uint32_t value);

  void CreateArchive();
  bool CheckFile(bool& needsAttention);

  // Nodes.
  void CheckNodeOffset(uint32_t offset) const;
  void WriteNode(uint32_t offset, const Node& node);
  void WriteNodeParent(uint32_t offset, uint32_t parent);
  uint32_t AllocateNode();
  void FreeNode(uint32_t offset);
  void GrowNodeArea(uint32_t count);
  uint32_t RelocateFirstBlock();
  uint32_t NewNodeFor(uint32_t block);

  // Blocks.
  uint16_t BlockSize(uint32_t offset);
  void CheckBlock(uint32_t offset, uint32_t size);
  bool IsFreeBlock(uint32_t offset);
  uint32_t BlockNode(uint32_t block, TrieDirection direction);
  void SetBlockNode(uint32_t block, TrieDirection direction, uint32_t node);
  uint32_t WriteNewRecord(const TMARecord& record);
  void RewriteRecord(const TMARecord& record, uint32_t offset, uint32_t size);
  void FreeBlock(uint32_t offset);
  uint32_t FindFreeFit(uint32_t size, uint32_t& previous);
  uint32_t TakeFreeBlock(uint32_t size);
  uint32_t AppendBlock(uint32_t size);
  void UnlinkFreeBlock(uint32_t offset);
  void RemoveFromFreeList(uint32_t previous, uint32_t block);
  void ReadRecord(uint32_t offset, TMARecord& record);
  void ReadOldRecord(uint32_t offset, uint32_t size, TMARecord& record);
  std::vector<uint32_t> OldFreeBlocks();
  uint32_t MaxBlockWalk();

  // Tries.
  DescendResult Descend(const std::string& key, TrieDirection direction);
  bool FindExactLocked(std::string& text, TMARecord& closest, TrieDirection direction);
  void MakeHead(uint32_t block, TrieDirection direction);
  void InsertNode(uint32_t node, const std::string& key, const TMARecord& closest, TrieDirection direction);
  bool Neighbour(TMARecord& record, int far);
  uint32_t CountRecordsLocked();
  void LinkInParent(uint32_t parent, uint32_t oldChild, uint32_t newChild, TrieDirection direction);
  void ReplaceUpwardLink(uint32_t holder, uint32_t from, uint32_t to);
  void ExchangeNodes(uint32_t x, uint32_t y, TrieDirection direction);
  void UnlinkNode(uint32_t node, TrieDirection direction);
  bool AddRecordLocked(std::string source, TMARecord& record);
  bool UpdateRecordLocked(TMARecord& record);
  bool DeleteRecordLocked(TMARecord& record);
  void RepairIfNeeded();

  // Repair.
  bool RebuildLocked();
  bool ReinsertRecords(uint32_t position, RepairReport& report);
  // Where the record blocks begin when the header lost the node area's bounds: the first intact
  // record whose forward node names it, or failing that the first intact record; Bad() when the
  // file holds none.
  uint32_t FindRecordArea();
  // The first position in [from, to) where an intact record begins (for `checkedOnly`, one that
  // carries a checksum), or 0.
  uint32_t NextIntactRecord(uint64_t from, uint64_t to, bool checkedOnly);
  // Turns [offset, offset + length) into free blocks of at most 65535 bytes each.
  void FreeStretch(uint32_t offset, uint32_t length);
  // Whether the record area walks whole from the node area's end to the end of the file, every
  // live block an intact record named by its nodes, as many as the header counts. Open checks it
  // so that damage is repaired before use rather than met by a look-up.
  bool RecordAreaIntact();
  bool ReindexRecord(uint32_t block);
  void CopyArchiveTo(const std::string& target);
  // Makes the copy taken before a rebuild the backup when `keep` or when there is none yet, and
  // otherwise removes it (see Rebuild).
  void SettleBackup(const std::string& copy, bool keep);

  std::string pathText_;
  bool writable_ = false;
  int fd_ = -1;
  HANDLE handle_ = nullptr;
  uint32_t updateDepth_ = 0;
  bool rebuilding_ = false;
  bool needsRepair_ = false;
  uint32_t rebuildCursor_ = 0;  // while rebuilding: blocks from here on are not yet re-indexed
  std::optional<RepairReport> lastRepair_;
  Header header_;  // valid while the shared lock is held
  TBE_BusyIndicator* busyIndicator_;
  TBEFile_Helper* fileHelper_;
};

// Runs a group of writes as one update: the outermost one marks the archive interrupted first
// and quiescent after a flush. A scope left by an exception leaves the archive marked
// interrupted, so that the next writer or opener repairs it.
class UpdateScope {
 public:
  explicit UpdateScope(TBE_File& file) : file_(file) { file_.BeginUpdate(); }
  ~UpdateScope() {
    if (!ended_) file_.AbortUpdate();
  }
  void End() {
    ended_ = true;
    file_.EndUpdate();
  }
  UpdateScope(const UpdateScope&) = delete;
  UpdateScope& operator=(const UpdateScope&) = delete;

 private:
  TBE_File& file_;
  bool ended_ = false;
};

// The process-wide default helper and busy indicator, and the engine's own.
TBE_BusyIndicator& DefaultBusyIndicator();
TBEFile_Helper& DefaultFileHelper();
MillrunTBE_BusyIndicator& MillrunBusyIndicator();
MillrunTBEFile_Helper& MillrunFileHelper();
