// The translation-memory archive file: opening, checking and creating archives, the update
// protocol, header fields, nodes and record blocks.
#include "engine/userdict/tbe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/common/byte_order.h"
#include "engine/common/file_helpers.h"
#include "engine/dictionary/compiled_checksums.h"
#include "engine/userdict/tbe_dictionary.h"
#include "platform/kernel/files.h"
#include "platform/kernel/kernel_object.h"

namespace {

// Byte offsets of header fields, each a big-endian 32-bit value. HeaderNow reads the same fields
// by literal offsets, so both must change together.
constexpr uint32_t kFieldNodeAreaEnd = 16;
constexpr uint32_t kFieldRoot[2] = {20, 24};
constexpr uint32_t kFieldFreeNodeHead = 32;
constexpr uint32_t kFieldFreeBlockHead = 36;
constexpr uint32_t kFieldRecordAreaEnd = 40;
constexpr uint32_t kFieldRecordCount = 44;
// Size and flag (2 bytes each), two node offsets (4 each), the checksum (4) and four text offsets
// (2 each) make 24.
constexpr uint32_t kRecordHeaderSize = 24;

// Reads errno, so it must be called before anything else can change it. The callers clear errno
// before the system call, so an old ENOSPC is not taken for the present failure.
[[noreturn]] void ThrowWriteError() {
  if (errno == ENOSPC) throw FileNoSpaceError(nullptr);
  ThrowFileErrorFromErrno(nullptr);
}

}  // namespace

int TBEFile_Helper::AskUser(int, const char*, const char*, const char*, const char*) {
  throw TBE_File::TBEFileNotOpenErrorException();
}

void MillrunTBEFile_Helper::CheckArchive(TBE_File& archive, const char* path) {
  if (!archive.CheckFormat(1)) throw TBE_Archive::TBEFileRebuildErrorException(path);
}

// One instance, built on first use and shared by every TBE_File that was given no indicator of its
// own.
TBE_BusyIndicator& DefaultBusyIndicator() {
  static TBE_BusyIndicator instance;
  return instance;
}
TBEFile_Helper& DefaultFileHelper() {
  static TBEFile_Helper instance;
  return instance;
}
MillrunTBE_BusyIndicator& MillrunBusyIndicator() {
  static MillrunTBE_BusyIndicator instance;
  return instance;
}
MillrunTBEFile_Helper& MillrunFileHelper() {
  static MillrunTBEFile_Helper instance;
  return instance;
}

// Null arguments are replaced by the shared defaults, so the other methods use both pointers
// without a test. Neither object is owned.
TBE_File::TBE_File(TBE_BusyIndicator* busyIndicator, TBEFile_Helper* helper)
    : busyIndicator_(busyIndicator ? busyIndicator : &DefaultBusyIndicator()),
      fileHelper_(helper ? helper : &DefaultFileHelper()) {}

TBE_File::~TBE_File() { Close(); }

// ---- primitives ----

void TBE_File::RequireOpen() const {
  if (fd_ < 0) throw TBEFileNotOpenErrorException();
}

void TBE_File::Bad() {
  // Only this object is marked; nothing is written to the file.
  needsRepair_ = true;
  throw TBEBadFileErrorException();
}

// Reads exactly `count` bytes or throws. Short reads are continued from where they stopped, and
// the end of the file counts as an error. After an exception the buffer may be partly filled.
void TBE_File::ReadAt(uint64_t offset, void* buffer, size_t count) {
  RequireOpen();
  auto* out = static_cast<char*>(buffer);
  while (count > 0) {
    errno = 0;
    ssize_t got = pread(fd_, out, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) ThrowFileErrorFromErrno(nullptr);
    out += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<size_t>(got);
  }
}

// Writes everything or throws, but a failure midway leaves the earlier part in the file. Changes
// to a live archive therefore run under the update flag.
void TBE_File::WriteAt(uint64_t offset, const void* buffer, size_t count) {
  RequireOpen();
  const auto* in = static_cast<const char*>(buffer);
  while (count > 0) {
    errno = 0;
    ssize_t put = pwrite(fd_, in, count, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) ThrowWriteError();
    in += put;
    offset += static_cast<uint64_t>(put);
    count -= static_cast<size_t>(put);
  }
}

void TBE_File::Flush() {
  RequireOpen();
  errno = 0;
  if (fdatasync(fd_) != 0) ThrowWriteError();
}

// Asked of the system each time, since this object's appends and other processes change the size.
uint64_t TBE_File::Length() {
  RequireOpen();
  struct stat status {};
  errno = 0;
  if (fstat(fd_, &status) != 0) ThrowWriteError();
  return static_cast<uint64_t>(status.st_size);
}

uint16_t TBE_File::ReadU16(uint64_t offset) {
  uint8_t bytes[2];
  ReadAt(offset, bytes, 2);
  return zr::ReadU16BE(bytes);
}

uint32_t TBE_File::ReadU32(uint64_t offset) {
  uint8_t bytes[4];
  ReadAt(offset, bytes, 4);
  return zr::ReadU32BE(bytes);
}

void TBE_File::WriteU16(uint64_t offset, uint16_t value) {
  uint8_t bytes[2];
  zr::WriteU16BE(bytes, value);
  WriteAt(offset, bytes, 2);
}

void TBE_File::WriteU32(uint64_t offset, uint32_t value) {
  uint8_t bytes[4];
  zr::WriteU32BE(bytes, value);
  WriteAt(offset, bytes, 4);
}

// Reads the fields with one call and leaves header_ alone. The signature is not compared here;
// HasSignature does that.
TBE_File::Header TBE_File::HeaderNow() {
  uint8_t bytes[kHeaderSize];
  if (Length() < kHeaderSize) Bad();
  ReadAt(0, bytes, kHeaderSize);
  Header header;
  header.formatVersion = zr::ReadU16BE(bytes + 4);
  header.characterSet = zr::ReadU16BE(bytes + 6);
  header.updateFlag = zr::ReadU16BE(bytes + 8);
  header.nodeAreaStart = zr::ReadU32BE(bytes + 12);
  header.nodeAreaEnd = zr::ReadU32BE(bytes + 16);
  header.roots[0] = zr::ReadU32BE(bytes + 20);
  header.roots[1] = zr::ReadU32BE(bytes + 24);
  header.reserved28 = zr::ReadU32BE(bytes + 28);
  header.freeNodeHead = zr::ReadU32BE(bytes + 32);
  header.freeBlockHead = zr::ReadU32BE(bytes + 36);
  header.recordAreaEnd = zr::ReadU32BE(bytes + 40);
  header.recordCount = zr::ReadU32BE(bytes + 44);
  return header;
}

// Another process may have changed the file while this one held no slot: the header is read
// afresh every time the lock is taken, and kept up to date by this object's own writes.
void TBE_File::LoadHeader() { header_ = HeaderNow(); }

bool TBE_File::HasSignature() {
  char signature[4];
  ReadAt(0, signature, sizeof signature);
  return std::memcmp(signature, kSignature, sizeof signature) == 0;
}

void TBE_File::OnSharedLocked() {
  if (Length() >= kHeaderSize) {
    LoadHeader();
  } else {
    // A file too short for a header gets a default one instead of an exception, and CheckFile
    // judges it afterwards.
    header_ = Header();
  }
}

// Reads the file, not the cached header, so it sees a flag set by another process.
bool TBE_File::IsUpdateFlagSet() { return ReadU16(8) != 0; }

uint32_t TBE_File::NodeCount() const {
  // Missing or reversed bounds give 0; the unsigned subtraction below would otherwise wrap to a
  // huge count.
  if (header_.nodeAreaStart == 0 || header_.nodeAreaEnd <= header_.nodeAreaStart) return 0;
  return (header_.nodeAreaEnd - header_.nodeAreaStart) / kNodeSize;
}

// ---- update protocol ----

void TBE_File::MarkUpdateStarted() {
  // The flag must be on disk before the first change it covers. Otherwise a crash could leave a
  // half-changed archive that looks complete.
  WriteU16(8, 1);
  Flush();
  header_.updateFlag = 1;
  updateDepth_ = 1;
}

// Updates nest, and only the outermost one writes the flag: a setter called inside a larger update
// just raises the depth from 1 to 2 and EndUpdate lowers it again.
void TBE_File::BeginUpdate() {
  if (updateDepth_ == 0) {
    MarkUpdateStarted();
  } else {
    ++updateDepth_;
  }
}

void TBE_File::EndUpdate() {
  try {
    // The data is flushed before the flag is cleared, and the cleared flag is flushed on its own,
    // so a clear flag on disk means that the changes arrived first. Inner levels flush but leave
    // the flag set.
    Flush();
    if (updateDepth_ > 0 && --updateDepth_ == 0) {
      WriteU16(8, 0);
      Flush();
      header_.updateFlag = 0;
    }
  } catch (...) {
    AbortUpdate();
    throw;
  }
}

// The archive stays marked interrupted (the flag was written when the update began) and open:
// whoever next takes the exclusive lock, or opens it, rebuilds it.
void TBE_File::AbortUpdate() noexcept {
  // Gives up all nested levels at once.
  updateDepth_ = 0;
  needsRepair_ = true;
  if (fd_ >= 0) {
    // A big-endian 1, written directly and with its result ignored: WriteU16 could throw, which a
    // noexcept function must not let out.
    uint8_t one[2] = {0, 1};
    (void)!pwrite(fd_, one, 2, 8);
  }
}

// `offset` and `cached` must name the same field. The cached value changes only after the write
// has succeeded.
void TBE_File::SetHeaderField(uint32_t offset, uint32_t& cached, uint32_t value) {
  UpdateScope update(*this);
  WriteU32(offset, value);
  cached = value;
  update.End();
}

void TBE_File::SetNodeAreaEnd(uint32_t value) { SetHeaderField(kFieldNodeAreaEnd, header_.nodeAreaEnd, value); }
void TBE_File::SetRoot(TrieDirection direction, uint32_t value) {
  // The direction's numeric value picks the field, so the order of the enum is part of the file
  // format.
  int index = static_cast<int>(direction);
  SetHeaderField(kFieldRoot[index], header_.roots[index], value);
}
void TBE_File::SetFreeNodeHead(uint32_t value) { SetHeaderField(kFieldFreeNodeHead, header_.freeNodeHead, value); }
void TBE_File::SetFreeBlockHead(uint32_t value) { SetHeaderField(kFieldFreeBlockHead, header_.freeBlockHead, value); }
void TBE_File::SetRecordAreaEnd(uint32_t value) { SetHeaderField(kFieldRecordAreaEnd, header_.recordAreaEnd, value); }
void TBE_File::SetRecordCount(uint32_t value) { SetHeaderField(kFieldRecordCount, header_.recordCount, value); }

// Writes a fresh header (marked interrupted) with the node area ending at `nodeAreaEnd` and the
// record area at `recordAreaEnd`; every other field is 0.
void TBE_File::WriteFreshHeader(uint32_t nodeAreaEnd, uint32_t recordAreaEnd) {
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header, kSignature, 4);
  zr::WriteU16BE(header + 4, kCurrentFormat);
  zr::WriteU16BE(header + 6, 2);
  // Marked interrupted from the first byte on, so a stop before the archive is complete is noticed
  // at the next opening.
  zr::WriteU16BE(header + 8, 1);
  zr::WriteU32BE(header + 12, kHeaderSize);
  zr::WriteU32BE(header + 16, nodeAreaEnd);
  zr::WriteU32BE(header + 40, recordAreaEnd);
  WriteAt(0, header, kHeaderSize);
  Flush();
  LoadHeader();
}

// Writes `count` free nodes from `first`, each naming the next and the last naming 0.
void TBE_File::WriteFreeNodeChain(uint32_t first, uint32_t count) {
  // The link of a free node lies in its parent field, at byte 4, where AllocateNode looks for it.
  // Three nodes link first to second to third, and the third keeps 0. Writing the test as k + 1 <
  // count also holds for a count of 0.
  std::vector<uint8_t> nodes(static_cast<size_t>(count) * kNodeSize, 0);
  for (uint32_t k = 0; k + 1 < count; ++k)
    zr::WriteU32BE(nodes.data() + k * kNodeSize + 4, first + (k + 1) * kNodeSize);
  UpdateScope update(*this);
  WriteAt(first, nodes.data(), nodes.size());
  update.End();
}

// ---- open, create, check ----

void TBE_File::Open(const std::string& path, bool writable, int mode) {
  Close();
  writable_ = writable;
  int fd = writable ? OpenFileForReadWrite(path.c_str()) : OpenFileForReading(path.c_str());
  close(fd);  // the descriptor opens report the errors; the handle below is the one we keep
  handle_ = CreateFileA(path.c_str(), GENERIC_READ | (writable ? GENERIC_WRITE : 0), FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle_ == INVALID_HANDLE_VALUE) {
    handle_ = nullptr;
    throw FileException(path.c_str(), errno, 0);
  }
  // The descriptor belongs to the handle; Close closes the handle and merely forgets the
  // descriptor.
  fd_ = zr::FileDescriptorFromHandle(handle_);
  pathText_ = path;
  needsRepair_ = false;
  SetFileHandle(handle_);
  try {
    bool needsAttention = false;
    {
      if (Length() == 0) {
        if (!writable) throw TBEBadFileErrorException();
        ExclusiveFileLock lock(*this);
        // The length is asked again under the lock, since another process may have created the
        // archive while this one waited.
        if (Length() == 0) CreateArchive();
      }
      // Released at the end of this block, before the exclusive lock is requested below; two
      // openers that kept their shared locks while waiting would block each other.
      SharedFileLock lock(*this);
      if (!CheckFile(needsAttention)) throw TBEBadFileErrorException();
      if (header_.characterSet != 2) throw TBEWrongCharacterSetErrorException();
      needsAttention = needsAttention || header_.updateFlag != 0;
    }
    if (!needsAttention) return;
    // Only a writable archive of the current format is rebuilt here. A read-only or older one is
    // handed to the helper.
    if (writable && header_.formatVersion == kCurrentFormat) {
      // An interrupted archive is rebuilt before use; another process may have done so while
      // this one waited for the lock.
      ExclusiveFileLock lock(*this);
      bool stillNeeds = false;
      if (!CheckFile(stillNeeds)) throw TBEBadFileErrorException();
      // The flag is judged from the header that CheckFile has just read under the exclusive lock,
      // not from the earlier look.
      if ((stillNeeds || header_.updateFlag != 0) && !RebuildLocked()) throw TBEBadFileErrorException();
      return;
    }
    // An older format is not damage, so it does not set the mark.
    needsRepair_ = header_.formatVersion == kCurrentFormat;
    fileHelper_->ArchiveNeedsAttention(*this, path.c_str(), mode);
  } catch (const TBEFileAlreadyExistErrorException&) {
    // This exception leaves the archive open; any other closes it first.
    throw;
  } catch (...) {
    Close();
    throw;
  }
}

// May be called repeatedly. An unfinished update is not ended here, so its flag stays set in the
// file and the next opening sees it.
void TBE_File::Close() noexcept {
  if (handle_ != nullptr) {
    SetFileHandle(nullptr);
    CloseHandle(handle_);
  }
  handle_ = nullptr;
  fd_ = -1;
  updateDepth_ = 0;
  pathText_.clear();
}

// Builds an empty archive; Open calls it under the exclusive lock. The node chain is written while
// the node area end is still 0, which works because WriteFreeNodeChain does not go through
// CheckNodeOffset.
void TBE_File::CreateArchive() {
  WriteFreshHeader(0, kHeaderSize);
  MarkUpdateStarted();
  WriteFreeNodeChain(kHeaderSize, kNodesPerStep);
  uint32_t end = kHeaderSize + kNodesPerStep * kNodeSize;
  SetFreeNodeHead(kHeaderSize);
  SetNodeAreaEnd(end);
  // The record area starts out empty, so its end equals the file length, as CheckFile demands.
  SetRecordAreaEnd(end);
  EndUpdate();
}

// False means the file must be refused. True with needsAttention set means that it is of an older
// format or can be rebuilt. The caller must hold a lock, since the header and the blocks are read
// in several steps.
bool TBE_File::CheckFile(bool& needsAttention) {
  needsAttention = false;
  try {
    LoadHeader();
    if (header_.formatVersion > kCurrentFormat) return false;
    if (header_.formatVersion < kCurrentFormat) {
      needsAttention = true;
      return true;
    }
    uint64_t length = Length();
    // Offsets are 32-bit; AppendBlock keeps the same limit when the file grows.
    if (length > 0xFFFFFFF0u) return false;
    // An interrupted append leaves the file longer than the header says, and a file cut short
    // ends before it: the rebuild mends both when the signature and the node area stand (or
    // only the header is left).
    bool cutAppend = header_.updateFlag != 0 && header_.recordAreaEnd < length;
    uint32_t s = header_.nodeAreaStart, e = header_.nodeAreaEnd;
    // The node area always starts right after the header.
    if (length == kHeaderSize) {
      needsAttention = true;
      return HasSignature();
    }
    // Lost node area bounds are found again by the rebuild when the signature stands.
    if (s != kHeaderSize || e <= s || e > length) {
      needsAttention = true;
      return HasSignature();
    }
    // If the header says 1000 and the file has 1200 bytes, a set update flag explains the rest as
    // a cut append and the checks go on. With the flag clear, or with a file of only 900 bytes,
    // the archive needs attention at once.
    if (header_.recordAreaEnd != length && !cutAppend) {
      needsAttention = true;
      return HasSignature();
    }
    // An offset of 0 means "none" and passes.
    auto outside = [](uint32_t value, uint32_t low, uint32_t high) {
      return value != 0 && (value < low || value > high);
    };
    needsAttention =
        header_.reserved28 != 0 || outside(header_.roots[0], s, e) || outside(header_.freeNodeHead, s, e) ||
        outside(header_.freeBlockHead, e, static_cast<uint32_t>(length)) ||
        (header_.roots[0] != 0 && outside(header_.roots[1], s, e)) || (header_.roots[0] != 0 && header_.roots[1] == 0);
    // The records are examined only once the header offsets have passed.
    if (!needsAttention) needsAttention = header_.recordCount != CountRecordsLocked() || !RecordAreaIntact();
    return true;
  } catch (const TBEBadFileErrorException&) {
    // A damaged trie is repaired, not refused.
    needsAttention = true;
    // Only the current format can be rebuilt, so damage in any other is a refusal.
    return header_.formatVersion == kCurrentFormat;
  } catch (...) {
    // Read errors are no evidence of damage, so the file is refused rather than repaired.
    return false;
  }
}

// ---- nodes ----

void TBE_File::CheckNodeOffset(uint32_t offset) const {
  // The offset must name a whole node inside the area, aligned from the end of the header. The
  // test against the area's end comes before the subtraction, which would otherwise wrap. This
  // stops a damaged link before it is followed.
  if (offset < header_.nodeAreaStart || offset < kHeaderSize || offset > header_.nodeAreaEnd ||
      header_.nodeAreaEnd - offset < kNodeSize || (offset - kHeaderSize) % kNodeSize != 0) {
    // The check is const, but Bad has to set the repair mark.
    const_cast<TBE_File*>(this)->Bad();
  }
}

TBE_File::Node TBE_File::ReadNode(uint32_t offset) {
  CheckNodeOffset(offset);
  uint8_t bytes[kNodeSize];
  ReadAt(offset, bytes, kNodeSize);
  Node node;
  node.record = zr::ReadU32BE(bytes);
  node.parent = zr::ReadU32BE(bytes + 4);
  node.child[0] = zr::ReadU32BE(bytes + 8);
  node.child[1] = zr::ReadU32BE(bytes + 12);
  node.bitIndex = zr::ReadU32BE(bytes + 16);
  return node;
}

void TBE_File::WriteNode(uint32_t offset, const Node& node) {
  // Checked before the update scope opens, so a bad offset changes nothing in the file.
  CheckNodeOffset(offset);
  uint8_t bytes[kNodeSize];
  zr::WriteU32BE(bytes, node.record);
  zr::WriteU32BE(bytes + 4, node.parent);
  zr::WriteU32BE(bytes + 8, node.child[0]);
  zr::WriteU32BE(bytes + 12, node.child[1]);
  zr::WriteU32BE(bytes + 16, node.bitIndex);
  UpdateScope update(*this);
  WriteAt(offset, bytes, kNodeSize);
  update.End();
}

// Changes the four parent bytes alone, so the rest of the node need not be read first.
void TBE_File::WriteNodeParent(uint32_t offset, uint32_t parent) {
  CheckNodeOffset(offset);
  UpdateScope update(*this);
  WriteU32(offset + 4, parent);
  update.End();
}

uint32_t TBE_File::AllocateNode() {
  // GrowNodeArea either fills the free list or throws, so the head is not 0 afterwards.
  if (header_.freeNodeHead == 0) GrowNodeArea(kNodesPerStep);
  uint32_t node = header_.freeNodeHead;
  Node free = ReadNode(node);
  // The next link is checked before it becomes the head, so a damaged one does not get into the
  // header.
  if (free.parent != 0) CheckNodeOffset(free.parent);
  SetFreeNodeHead(free.parent);
  return node;
}

void TBE_File::FreeNode(uint32_t offset) {
  UpdateScope update(*this);
  Node node;
  // The node points to the old head before the header points to the node: freeing B while A is the
  // head gives B, then A.
  node.parent = header_.freeNodeHead;
  WriteNode(offset, node);
  SetFreeNodeHead(offset);
  update.End();
}

uint32_t TBE_File::NewNodeFor(uint32_t block) {
  uint32_t node = AllocateNode();
  Node fresh;
  fresh.record = block;
  // Overwrites the whole node, so the free-list link in its parent field is not mistaken for a
  // parent.
  WriteNode(node, fresh);
  return node;
}

// Records follow the node area directly, so it grows by moving the first blocks behind it out of
// the way until enough bytes are gained or no block can be moved.
void TBE_File::GrowNodeArea(uint32_t count) {
  uint32_t before = NodeCount();
  uint32_t oldEnd = header_.nodeAreaEnd;
  uint64_t gained = 0;
  while (gained < static_cast<uint64_t>(count) * kNodeSize) {
    uint32_t size = RelocateFirstBlock();
    if (size == 0) break;
    gained += size;
  }
  uint32_t added = (header_.nodeAreaEnd - oldEnd) / kNodeSize;
  // A node area that cannot grow hands out no node at all.
  if (added == 0) throw FileNoSpaceError(nullptr);
  UpdateScope update(*this);
  // Block sizes need not be multiples of the node size, so the new nodes start after the last
  // whole one and not at the old end. With 20-byte nodes, an area of 110 bytes holds five; 44 more
  // bytes add two, from byte 100.
  uint32_t first = header_.nodeAreaStart + before * kNodeSize;
  std::vector<uint8_t> nodes(static_cast<size_t>(added) * kNodeSize, 0);
  for (uint32_t k = 0; k + 1 < added; ++k)
    zr::WriteU32BE(nodes.data() + k * kNodeSize + 4, first + (k + 1) * kNodeSize);
  WriteAt(first, nodes.data(), nodes.size());
  if (header_.freeNodeHead == 0) {
    SetFreeNodeHead(first);
  } else {
    uint32_t last = header_.freeNodeHead;
    for (uint32_t steps = 0;; ++steps) {
      // More steps than there are nodes means that the chain runs in a circle.
      if (steps > NodeCount()) Bad();
      uint32_t next = ReadNode(last).parent;
      if (next == 0) break;
      last = next;
    }
    WriteNodeParent(last, first);
  }
  update.End();
}

// Gives the first block's bytes to the node area and returns their number, or 0 when there is no
// block to take. During a rebuild it stops at rebuildCursor_.
uint32_t TBE_File::RelocateFirstBlock() {
  uint32_t at = header_.nodeAreaEnd;
  if (at >= Length() || (rebuilding_ && at >= rebuildCursor_)) return 0;
  uint32_t size = BlockSize(at);
  if (IsFreeBlock(at)) {
    // The block must leave the free list before its bytes turn into nodes, or the list would lead
    // into the node area.
    UnlinkFreeBlock(at);
    SetNodeAreaEnd(at + size);
    return size;
  }
  TMARecord record;
  ReadRecord(at, record);
  UpdateScope update(*this);
  uint32_t moved = WriteNewRecord(record);
  // Both trie nodes name the record by its block offset and must follow it to the new place.
  for (uint32_t node : {record.forwardNode, record.backwardNode}) {
    if (node == 0) continue;
    Node n = ReadNode(node);
    n.record = moved;
    WriteNode(node, n);
  }
  SetNodeAreaEnd(at + size);
  // WriteNewRecord counted the copy as a new record, but the record has only moved.
  SetRecordCount(header_.recordCount - 1);
  update.End();
  return size;
}

// ---- record blocks ----

uint32_t TBE_File::MaxBlockWalk() { return static_cast<uint32_t>(Length() / kMinimumBlockSize) + 1; }

void TBE_File::CheckBlock(uint32_t offset, uint32_t size) {
  uint64_t length = Length();
  if (offset < header_.nodeAreaEnd || offset < kHeaderSize || size < kMinimumBlockSize ||
      static_cast<uint64_t>(offset) + size > length) {
    Bad();
  }
}

uint16_t TBE_File::BlockSize(uint32_t offset) {
  // The fixed part must lie inside the file before its size field is read; CheckBlock then tests
  // the whole block.
  if (offset < header_.nodeAreaEnd || static_cast<uint64_t>(offset) + kMinimumBlockSize > Length()) Bad();
  uint16_t size = ReadU16(offset);
  CheckBlock(offset, size);
  return size;
}

// Flag 0 marks a free block; RewriteRecord writes 1 for a live one.
bool TBE_File::IsFreeBlock(uint32_t offset) { return ReadU16(static_cast<uint64_t>(offset) + 2) == 0; }

// The forward slot is at byte 4 and the backward slot at byte 8. In a free block the forward slot
// holds the next free block instead of a node.
uint32_t TBE_File::BlockNode(uint32_t block, TrieDirection direction) {
  return ReadU32(static_cast<uint64_t>(block) + 4 + 4 * static_cast<int>(direction));
}

void TBE_File::SetBlockNode(uint32_t block, TrieDirection direction, uint32_t node) {
  UpdateScope update(*this);
  WriteU32(static_cast<uint64_t>(block) + 4 + 4 * static_cast<int>(direction), node);
  update.End();
}

uint32_t TBE_File::NeededSize(const TMARecord& record) {
  // The 28 bytes are the 24-byte header and one terminator for each of the four texts.
  return static_cast<uint32_t>(28 + record.sourceText.size() + record.translation23.size() +
                               record.translation22.size() + record.translation21.size());
}

uint32_t TBE_File::WriteNewRecord(const TMARecord& record) {
  uint32_t needed = NeededSize(record);
  // The size field of a block has 16 bits.
  if (needed > 0xFFFF) throw TBEBadFileErrorException();
  uint32_t block = TakeFreeBlock(needed);
  if (block == 0) block = AppendBlock(needed);
  // A reused block is taken whole, so its real size is passed: a record of 40 bytes in a free
  // block of 64 keeps 64.
  RewriteRecord(record, block, BlockSize(block));
  SetRecordCount(header_.recordCount + 1);
  return block;
}

// `size` must be at least NeededSize(record), since the texts are copied without a further check.
// The zero fill supplies the terminators and clears what an earlier record left behind.
void TBE_File::RewriteRecord(const TMARecord& record, uint32_t offset, uint32_t size) {
  std::vector<uint8_t> block(size, 0);
  zr::WriteU16BE(block.data(), static_cast<uint16_t>(size));
  zr::WriteU16BE(block.data() + 2, 1);
  zr::WriteU32BE(block.data() + 4, record.forwardNode);
  zr::WriteU32BE(block.data() + 8, record.backwardNode);
  uint32_t at = kRecordHeaderSize;
  const std::string* texts[4] = {&record.sourceText, &record.translation23, &record.translation22,
                                 &record.translation21};
  for (int k = 0; k < 4; ++k) {
    // With a source of 5 bytes, a translation23 of 7 and the others empty, the offsets are 24, 30,
    // 38 and 39, and the texts end at 40. ParseRecordBlock expects this same order.
    zr::WriteU16BE(block.data() + 16 + 2 * k, static_cast<uint16_t>(at));
    std::memcpy(block.data() + at, texts[k]->data(), texts[k]->size());
    at += static_cast<uint32_t>(texts[k]->size()) + 1;
  }
  // Computed last, because it covers the text offsets and the texts just written.
  zr::WriteU32BE(block.data() + 12, RecordChecksum(block.data(), at));
  UpdateScope update(*this);
  WriteAt(offset, block.data(), block.size());
  update.End();
}

// Returns the block to the free list only; the trie nodes and the record count are the caller's
// concern.
void TBE_File::FreeBlock(uint32_t offset) {
  uint32_t size = BlockSize(offset);
  UpdateScope update(*this);
  // The checksum goes first: a block whose flag is still live has then merely lost its check.
  WriteU32(static_cast<uint64_t>(offset) + 12, 0);
  WriteU16(static_cast<uint64_t>(offset) + 2, 0);
  // Inserting before the first block that is at least as large keeps the list in ascending size:
  // 50 goes between 40 and 64. FindFreeFit relies on this to return the smallest block that fits.
  uint32_t previous = 0, current = FindFreeFit(size, previous);
  SetBlockNode(offset, TrieDirection::kForward, current);
  if (previous == 0) {
    SetFreeBlockHead(offset);
  } else {
    SetBlockNode(previous, TrieDirection::kForward, offset);
  }
  update.End();
}

// The first free block of at least `size` bytes (0 when none), and the block before it in the
// list (0 when it is the head).
uint32_t TBE_File::FindFreeFit(uint32_t size, uint32_t& previous) {
  previous = 0;
  uint32_t current = header_.freeBlockHead;
  for (uint32_t steps = 0; current != 0; ++steps) {
    // A list longer than the number of blocks the file could hold runs in a circle.
    if (steps > MaxBlockWalk()) Bad();
    if (BlockSize(current) >= size) break;
    previous = current;
    current = BlockNode(current, TrieDirection::kForward);
  }
  return current;
}

uint32_t TBE_File::TakeFreeBlock(uint32_t size) {
  uint32_t previous = 0, current = FindFreeFit(size, previous);
  if (current == 0) return 0;
  // A live block in the free list means damage; handing it out would overwrite a record.
  if (!IsFreeBlock(current)) Bad();
  RemoveFromFreeList(previous, current);
  return current;
}

// Unlinks `block` from the free-block list, where it follows `previous` (0: it is the head).
void TBE_File::RemoveFromFreeList(uint32_t previous, uint32_t block) {
  UpdateScope update(*this);
  uint32_t next = BlockNode(block, TrieDirection::kForward);
  if (previous == 0) {
    SetFreeBlockHead(next);
  } else {
    SetBlockNode(previous, TrieDirection::kForward, next);
  }
  update.End();
}

uint32_t TBE_File::AppendBlock(uint32_t size) {
  // Appends at the real end of the file, not at the end the header gives.
  uint64_t at = Length();
  if (at + size > 0xFFFFFFF0u) throw FileNoSpaceError(nullptr);
  // The new block is marked free until its record is written over it: a writer stopped in
  // between leaves free space for the rebuild, not a record that reads as damaged.
  std::vector<uint8_t> block(size, 0);
  zr::WriteU16BE(block.data(), static_cast<uint16_t>(size));
  UpdateScope update(*this);
  WriteAt(at, block.data(), block.size());
  // The file grows before the header knows of it. A stop in between leaves the state that
  // CheckFile accepts as a cut append.
  SetRecordAreaEnd(static_cast<uint32_t>(at + size));
  update.End();
  return static_cast<uint32_t>(at);
}

// The list is linked one way, so the predecessor has to be found from the head. A block that is
// not in the list is left alone.
void TBE_File::UnlinkFreeBlock(uint32_t offset) {
  uint32_t previous = 0, current = header_.freeBlockHead;
  for (uint32_t steps = 0; current != 0 && current != offset; ++steps) {
    if (steps > MaxBlockWalk()) Bad();
    previous = current;
    current = BlockNode(current, TrieDirection::kForward);
  }
  if (current != 0) RemoveFromFreeList(previous, current);
}

// Reads never write: a damaged block is reported and the archive marked for repair.
void TBE_File::ReadRecord(uint32_t offset, TMARecord& record) {
  uint32_t size = BlockSize(offset);
  std::vector<uint8_t> block(size);
  ReadAt(offset, block.data(), size);
  // Parsed into a local record first, so a damaged block leaves the caller's record unchanged. On
  // success only the node offsets and texts are replaced.
  TMARecord read;
  if (!ParseRecordBlock(block.data(), size, &read)) Bad();
  record.forwardNode = read.forwardNode;
  record.backwardNode = read.backwardNode;
  record.sourceText = std::move(read.sourceText);
  record.translation23 = std::move(read.translation23);
  record.translation22 = std::move(read.translation22);
  record.translation21 = std::move(read.translation21);
}

uint32_t TBE_File::RecordChecksum(const uint8_t* block, uint32_t textsEnd) {
  // The flag counts as live, so that a record whose flag alone was damaged is known again.
  const uint8_t head[4] = {block[0], block[1], 0, 1};
  // Covers the size, the flag and everything from the text offsets to the end of the texts. The
  // node offsets at bytes 4 to 11 are left out, so SetBlockNode can change them without a new
  // checksum.
  return zr::Crc32c(block + 16, textsEnd - 16, zr::Crc32c(head, sizeof head));
}

bool TBE_File::ParseRecordBlock(const uint8_t* block, uint32_t size, TMARecord* record, bool asLive) {
  if (size < kMinimumBlockSize) return false;
  const uint16_t flag = zr::ReadU16BE(block + 2);
  // With asLive, a block marked free is considered too, but it must then pass the checksum test
  // below.
  if (flag != 1 && !(asLive && flag == 0)) return false;
  std::string texts[4];
  uint32_t at = zr::ReadU16BE(block + 16);
  if (at != kRecordHeaderSize) return false;
  for (int k = 0; k < 4; ++k) {
    if (at >= size) return false;
    const auto* start = reinterpret_cast<const char*>(block + at);
    size_t length = strnlen(start, size - at);
    if (length == size - at) return false;  // no terminator inside the block
    texts[k].assign(start, length);
    uint32_t next = at + static_cast<uint32_t>(length) + 1;
    // Each stored offset must be where the previous text ended, so the texts follow one another
    // without gaps.
    if (k < 3 && zr::ReadU16BE(block + 18 + 2 * k) != next) return false;
    at = next;
  }
  // A record needs a source text and at least one translation.
  if (texts[0].empty() || (texts[1].empty() && texts[2].empty() && texts[3].empty())) return false;
  const uint32_t checksum = zr::ReadU32BE(block + 12);
  // A live block with checksum 0 is accepted unchecked, but one flagged free is not. FreeBlock
  // clears the checksum, so a deliberately freed record does not come back, while one whose flag
  // alone was damaged does.
  if (checksum != 0 ? checksum != RecordChecksum(block, at) : flag == 0) return false;
  // A null record asks only whether the block is valid.
  if (record) {
    record->forwardNode = zr::ReadU32BE(block + 4);
    record->backwardNode = zr::ReadU32BE(block + 8);
    record->sourceText = std::move(texts[0]);
    record->translation23 = std::move(texts[1]);
    record->translation22 = std::move(texts[2]);
    record->translation21 = std::move(texts[3]);
  }
  return true;
}
