// A container of independent byte streams in one disk file, each a chain of 64-byte blocks.
//
// File layout (all integers little-endian; block n starts at byte n * 64):
//
//   block 0, the container header
//     offset 0   size 4   signature chosen by the client (the user dictionary: 0x2FAD0807)
//     offset 4   size 4   freeListHead: first free block, 0 when there is none
//     offset 8   size 12  a replace in progress: "RPLC", the old stream id, the new stream id;
//                         zero otherwise (see CloseStreamReplacing)
//     offset 20  size 4   "BLKS" when the next field holds a block count, zero in older files
//     offset 24  size 4   the number of blocks the file holds at least (see below)
//     offset 28  size 36  reserved, zero
//   every other block
//     offset 0   size 3   block header, a 24-bit value:
//                           bits 0-1  kind: 0 first block of a stream, 1 continuation, 2 free
//                           bit  2    1 on the last block of a stream
//                           bits 3-23 not last: next block; last: bytes used (0 to 61);
//                                     free: next free block (0 ends the list)
//     offset 3   size 61  stream bytes
//
// A stream is named by its first block (its stream id); stream 1 always exists. Block numbers
// and byte counts fit in 21 bits.
//
// Crash safety: a stream being written is kept in memory until CloseStream, which writes its
// blocks with a placeholder header, flushes them to disk, and only then writes the first
// block's header (the link that makes the stream exist) and flushes again. Blocks taken from
// the free list are unlinked from it on disk before they are overwritten; DeleteStream first
// unlinks the stream's first block. A process killed at any point therefore leaves every
// stream whole or absent; at worst some blocks are neither in a stream nor on the free list
// (ReclaimLostBlocks takes them back).
// While syncs are deferred (a run of many changes), every write still goes to the operating system
// at once and in the same order, so a killed process leaves the file as above; only the flushes
// to disk wait, and one flush at the end of the run makes all of its changes durable.
// A stream that replaces another is linked and the old one freed under a record of the
// replace in the container header, which the next open completes, so either the old or the
// new stream is found, never both.
//
// Length record: the block count at offset 24 follows the file's growth only once the new blocks
// are flushed, and drops (flushed) before the file is cut, so on disk it never exceeds the file's
// real length. A file shorter than its record was cut short (the layout has no other sign of
// entries lost from its end) and is refused at open; a file without the record opens as before.
//
// Everything read from the file is checked before use: a block's kind, that a block lies inside
// the file, that a chain is not longer than the file (a cycle), that the free-list head is a
// free block; damage raises CorruptFile. One thread at a time may use a container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/file_errors.h"

class MultiStreamFile {
 public:
  class FileNotFoundException : public FileException {
   public:
    using FileException::FileException;
  };
  class FileAlreadyExistsException : public FileException {
   public:
    using FileException::FileException;
  };
  class NotEnoughSpaceException : public FileException {
   public:
    using FileException::FileException;
  };
  class BadStreamIDException : public FileException {
   public:
    using FileException::FileException;
  };
  class FileLimitExceededException : public FileException {
   public:
    using FileException::FileException;
  };

  using StreamId = uint32_t;

  static constexpr uint32_t kBlockSize = 64;
  static constexpr uint32_t kBlockData = 61;
  static constexpr uint32_t kValueLimit = 1u << 21;  // block numbers and counts stay below

  // Opens the file `fileName` (UTF-8) read/write, or with `create` creates it (it must not
  // exist; permissions follow the umask) with an empty stream 1 open for writing. An opened
  // file starts with stream 1 selected. Throws FileNotFoundException, FileAlreadyExistsException,
  // the errno family of file_errors.h, or CorruptFile (empty file, other signature, shorter than
  // its length record).
  // A replace a crash interrupted is finished at open, unless `finishReplace` is false: the owner
  // then reads the file first and calls FinishInterruptedReplace itself (see InterruptedReplace).
  MultiStreamFile(uint32_t signature, const std::string& fileName, bool create, bool finishReplace = true);
  // Writes out a stream still being written (failures are swallowed) and closes the file.
  virtual ~MultiStreamFile();

  MultiStreamFile(const MultiStreamFile&) = delete;
  MultiStreamFile& operator=(const MultiStreamFile&) = delete;

  // Reserves a block for a new stream and opens it for writing; returns its id.
  StreamId CreateStream();
  // Closes the current stream and selects `id` for reading; BadStreamIDException unless `id`
  // is the first block of a stream inside the file.
  void SelectStream(StreamId id);
  // Selects the stream with the next higher first block, or stream 1 after the last.
  void NextStream();
  StreamId CurrentStream() const { return currentStream_; }
  // Copies up to `count` bytes from the current stream; fewer mean its end was reached.
  size_t Read(void* buffer, size_t count);
  // Appends to the current stream, which must be open for writing.
  size_t Write(const void* data, size_t count);
  // Writes out a stream being written (durably) and leaves no current stream. When writing
  // fails the new stream is left absent and the failure is thrown; only when the failure comes
  // after the stream was linked (a failed flush) does the stream stay.
  void CloseStream();
  // CloseStream for a stream that takes the place of `old` (not stream 1): the new stream is
  // linked and `old` freed as one step that a crash cannot split. Throws as CloseStream when
  // the new stream cannot be written (`old` then stays); once it is linked, a failure to free
  // `old` is left for the next open to finish.
  void CloseStreamReplacing(StreamId old);
  // Puts every block that is neither in a stream nor on the free list (what a killed process
  // can leave) back on the free list, or cuts it off when it ends the file. Returns how many
  // blocks it took back. Not while a stream is being written.
  uint32_t ReclaimLostBlocks();
  // The old stream of a replace a crash interrupted after linking the new one (the stream the
  // next FinishInterruptedReplace frees), or 0.
  StreamId InterruptedReplace() const;
  // Finishes a replace that a crash interrupted: frees the old stream when the new one is linked,
  // and clears the record.
  void FinishInterruptedReplace();
  // Frees the stream's blocks; stream 1 is emptied and reopened for writing instead.
  void DeleteStream(StreamId id);
  // Defers the flushes to disk (see the header comment) until EndDeferredSyncs, which makes every
  // change since durable and throws as CloseStream when the flush fails. The destructor ends a
  // deferral too (swallowing a failure).
  void DeferSyncs() { syncsDeferred_ = true; }
  void EndDeferredSyncs();
  // The flushes to disk made so far (what a run of changes costs).
  uint64_t FlushCount() const { return flushes_; }
  bool IsWriting() const { return writing_; }
  uint64_t FileSize() const { return length_; }
  const std::string& FileName() const { return fileName_; }

  // Serves further reads from one copy of the whole file (best effort: on failure nothing
  // changes). Only reads are made while the copy exists.
  void LoadIntoMemory();
  void DropMemoryCopy();

  // Holds a memory copy for its lifetime; inside another scope it leaves the outer one's copy.
  class InMemoryScope {
   public:
    explicit InMemoryScope(MultiStreamFile& file) : file_(file), outer_(file.inMemory_) { file_.LoadIntoMemory(); }
    ~InMemoryScope() {
      if (!outer_) file_.DropMemoryCopy();
    }
    InMemoryScope(const InMemoryScope&) = delete;
    InMemoryScope& operator=(const InMemoryScope&) = delete;

   private:
    MultiStreamFile& file_;
    bool outer_;
  };

 private:
  struct BlockHeader {
    uint32_t kind;
    bool last;
    uint32_t value;
  };

  uint32_t BlockCount() const { return static_cast<uint32_t>(length_ / kBlockSize); }
  [[noreturn]] void ThrowCorrupt() const;
  void ReadRaw(uint64_t offset, void* buffer, size_t count) const;
  void WriteRaw(uint64_t offset, const void* data, size_t count);
  void SyncToDisk();
  void Truncate(uint64_t length);
  BlockHeader ReadHeader(uint32_t block) const;
  void WriteHeader(uint32_t block, const BlockHeader& header);
  void WriteFreeListHead(uint32_t head);
  // Writes the length record (the caller orders it against the flushes, see the header comment).
  void WriteLengthRecord(uint32_t blocks);
  // Raises the length record to the file's block count; only for blocks already flushed.
  void RecordFlushedLength();
  void WriteReplaceRecord(uint32_t oldStream, uint32_t newStream);
  bool IsStreamStart(uint32_t block) const;
  // A block for a new stream: the free-list head (checked; unlinked in memory only) or the next
  // block past the file and past every block already reserved.
  uint32_t AllocateBlock();
  // Loads block `block` of the current stream for reading; `first` tells which kind to expect.
  void LoadBlock(uint32_t block, bool first);
  void ResetCurrent();
  // Writes the buffered stream `id` (its reserved first block, more blocks as needed).
  void WriteOutStream();
  // Puts back the blocks reserved for a stream that was never linked: those inside the first
  // `oldLength` bytes go on the free list.
  void ReleaseReserved(uint64_t oldLength);

  std::string fileName_;
  int fd_ = -1;
  uint64_t length_ = 0;
  uint32_t freeListHead_ = 0;      // in memory; may be ahead of the file while blocks are reserved
  uint32_t diskFreeListHead_ = 0;  // as written in the file
  uint32_t nextNewBlock_ = 0;      // first block number not reserved past the file's end
  uint32_t recordedBlocks_ = 0;    // the length record as written (0: none)

  StreamId currentStream_ = 0;
  // Reading state.
  uint32_t currentBlock_ = 0;
  uint32_t nextBlock_ = 0;
  uint32_t position_ = 0;
  uint32_t used_ = 0;
  uint32_t blocksRead_ = 0;  // blocks of the current stream loaded so far (bounds a cycle)
  uint8_t block_[kBlockData] = {};
  // Writing state: the stream's bytes and the blocks reserved for it (first block first).
  bool writing_ = false;
  std::vector<uint8_t> pending_;
  std::vector<uint32_t> reserved_;
  StreamId replacing_ = 0;  // the stream the one being written replaces
  bool linked_ = false;     // its first block's header is written

  std::vector<uint8_t> memoryCopy_;
  bool inMemory_ = false;
  bool syncsDeferred_ = false;
  bool syncOwed_ = false;  // a flush was deferred
  uint64_t flushes_ = 0;
};
