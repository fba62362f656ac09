// The block-chained multi-stream container; the layout is described in multi_stream_file.h.
#include "engine/userdict/multi_stream_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr uint32_t kFirstKind = 0;
constexpr uint32_t kContinuationKind = 1;
constexpr uint32_t kFreeKind = 2;
constexpr uint32_t kReplaceMark = 0x434C5052;  // "RPLC"
constexpr uint32_t kLengthMark = 0x534B4C42;   // "BLKS"
constexpr uint64_t kLengthRecordOffset = 20;

uint32_t ReadLittle32(const uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

void WriteLittle32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

MultiStreamFile::MultiStreamFile(uint32_t signature, const std::string& fileName, bool create, bool finishReplace)
    : fileName_(fileName) {
  const char* name = fileName_.c_str();
  if (create) {
    // A new file holds the user's words: private to the user (the person may open it up later).
    fd_ = open(name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      if (errno == EEXIST) throw FileAlreadyExistsException(name);
      ThrowFileErrorFromErrno(name);
    }
  } else {
    fd_ = open(name, O_RDWR | O_CLOEXEC);
    if (fd_ < 0) throw FileNotFoundException(name);
  }
  try {
    struct stat info;
    if (fstat(fd_, &info) != 0) ThrowFileErrorFromErrno(name);
    length_ = static_cast<uint64_t>(info.st_size);
    if (length_ == 0 && !create) ThrowCorrupt();
    if (length_ == 0) {
      uint8_t header[kBlockSize] = {};
      WriteLittle32(header, signature);
      WriteRaw(0, header, sizeof header);
      currentStream_ = 1;
      reserved_.push_back(1);
      writing_ = true;
      return;
    }
    uint8_t header[kLengthRecordOffset + 8] = {};
    if (length_ < 8) ThrowCorrupt();
    ReadRaw(0, header, std::min<uint64_t>(length_, sizeof header));
    if (ReadLittle32(header) != signature) ThrowCorrupt();
    freeListHead_ = diskFreeListHead_ = ReadLittle32(header + 4);
    if (freeListHead_ > length_) ThrowCorrupt();
    if (ReadLittle32(header + kLengthRecordOffset) == kLengthMark) {
      recordedBlocks_ = ReadLittle32(header + kLengthRecordOffset + 4);
      if (recordedBlocks_ > BlockCount()) ThrowCorrupt();  // cut short
    }
    if (!IsStreamStart(1)) ThrowCorrupt();
    if (finishReplace) FinishInterruptedReplace();
    SelectStream(1);
  } catch (...) {
    close(fd_);
    throw;
  }
}

MultiStreamFile::~MultiStreamFile() {
  memoryCopy_.clear();
  inMemory_ = false;
  try {
    CloseStream();
  } catch (...) {
    // A stream that cannot be written out is left absent; the rest of the file is intact.
  }
  try {
    EndDeferredSyncs();
  } catch (...) {
    // What was written stays with the operating system, which writes it out in its own time.
  }
  close(fd_);
}

void MultiStreamFile::ThrowCorrupt() const { throw CorruptFile(fileName_.c_str()); }

void MultiStreamFile::ReadRaw(uint64_t offset, void* buffer, size_t count) const {
  if (offset > length_ || count > length_ - offset) ThrowCorrupt();
  if (inMemory_) {
    if (offset + count > memoryCopy_.size()) ThrowCorrupt();
    std::memcpy(buffer, memoryCopy_.data() + offset, count);
    return;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    ssize_t got = pread(fd_, out, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) ThrowCorrupt();  // the file is shorter than it was measured, or unreadable
    out += got;
    offset += static_cast<uint64_t>(got);
    count -= static_cast<size_t>(got);
  }
}

void MultiStreamFile::WriteRaw(uint64_t offset, const void* data, size_t count) {
  DropMemoryCopy();
  auto* in = static_cast<const uint8_t*>(data);
  uint64_t at = offset;
  size_t left = count;
  while (left > 0) {
    ssize_t put = pwrite(fd_, in, left, static_cast<off_t>(at));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw NotEnoughSpaceException("");
    in += put;
    at += static_cast<uint64_t>(put);
    left -= static_cast<size_t>(put);
  }
  length_ = std::max(length_, offset + count);
}

void MultiStreamFile::SyncToDisk() {
  if (syncsDeferred_) {
    syncOwed_ = true;
    return;
  }
  ++flushes_;
  if (fdatasync(fd_) != 0 && errno != EINVAL) throw NotEnoughSpaceException("");
}

void MultiStreamFile::EndDeferredSyncs() {
  syncsDeferred_ = false;
  if (!syncOwed_) return;
  syncOwed_ = false;
  SyncToDisk();
}

void MultiStreamFile::Truncate(uint64_t length) {
  const auto blocks = static_cast<uint32_t>(length / kBlockSize);
  if (recordedBlocks_ > blocks) {
    // The record goes down on disk before the file does: it may never claim blocks that are gone.
    WriteLengthRecord(blocks);
    SyncToDisk();
  }
  if (ftruncate(fd_, static_cast<off_t>(length)) != 0) throw FileException(fileName_.c_str(), errno, 0);
  length_ = length;
}

MultiStreamFile::BlockHeader MultiStreamFile::ReadHeader(uint32_t block) const {
  uint8_t bytes[3];
  ReadRaw(uint64_t{block} * kBlockSize, bytes, sizeof bytes);
  uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  return {value & 3, (value & 4) != 0, value >> 3};
}

void MultiStreamFile::WriteHeader(uint32_t block, const BlockHeader& header) {
  if (header.value >= kValueLimit) throw FileLimitExceededException(fileName_.c_str());
  uint32_t value = header.kind | (header.last ? 4 : 0) | (header.value << 3);
  uint8_t bytes[3] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)};
  WriteRaw(uint64_t{block} * kBlockSize, bytes, sizeof bytes);
}

bool MultiStreamFile::IsStreamStart(uint32_t block) const {
  return block != 0 && uint64_t{block} * kBlockSize + 3 <= length_ && ReadHeader(block).kind == kFirstKind;
}

void MultiStreamFile::WriteReplaceRecord(uint32_t oldStream, uint32_t newStream) {
  uint8_t bytes[12];
  WriteLittle32(bytes, oldStream == 0 ? 0 : kReplaceMark);
  WriteLittle32(bytes + 4, oldStream);
  WriteLittle32(bytes + 8, newStream);
  WriteRaw(8, bytes, sizeof bytes);
  SyncToDisk();
}

MultiStreamFile::StreamId MultiStreamFile::InterruptedReplace() const {
  uint8_t bytes[12];
  if (length_ < 20) return 0;
  ReadRaw(8, bytes, sizeof bytes);
  if (ReadLittle32(bytes) != kReplaceMark) return 0;
  const uint32_t oldStream = ReadLittle32(bytes + 4), newStream = ReadLittle32(bytes + 8);
  if (oldStream > 1 && oldStream != newStream && IsStreamStart(newStream) && IsStreamStart(oldStream)) return oldStream;
  return 0;
}

void MultiStreamFile::FinishInterruptedReplace() {
  uint8_t mark[4];
  if (length_ < 20) return;
  ReadRaw(8, mark, sizeof mark);
  if (ReadLittle32(mark) != kReplaceMark) return;
  if (const StreamId old = InterruptedReplace()) DeleteStream(old);
  WriteReplaceRecord(0, 0);
}

void MultiStreamFile::WriteLengthRecord(uint32_t blocks) {
  uint8_t bytes[8];
  WriteLittle32(bytes, kLengthMark);
  WriteLittle32(bytes + 4, blocks);
  WriteRaw(kLengthRecordOffset, bytes, sizeof bytes);
  recordedBlocks_ = blocks;
}

void MultiStreamFile::RecordFlushedLength() {
  if (BlockCount() > recordedBlocks_) WriteLengthRecord(BlockCount());
}

void MultiStreamFile::WriteFreeListHead(uint32_t head) {
  uint8_t bytes[4];
  WriteLittle32(bytes, head);
  WriteRaw(4, bytes, sizeof bytes);
  diskFreeListHead_ = head;
}

uint32_t MultiStreamFile::AllocateBlock() {
  if (freeListHead_ != 0) {
    uint32_t block = freeListHead_;
    // A head outside the file, on a block that is not free, or on a block this stream already
    // took (a cycle) would make the new stream overwrite live data.
    if (block >= BlockCount()) ThrowCorrupt();
    BlockHeader header = ReadHeader(block);
    if (header.kind != kFreeKind || header.last || std::count(reserved_.begin(), reserved_.end(), block) != 0)
      ThrowCorrupt();
    freeListHead_ = header.value;
    return block;
  }
  uint32_t block = static_cast<uint32_t>((length_ + kBlockSize - 1) / kBlockSize);
  block = std::max(block, nextNewBlock_);
  for (uint32_t taken : reserved_) block = std::max(block, taken + 1);
  if (block >= kValueLimit) throw FileLimitExceededException(fileName_.c_str());
  nextNewBlock_ = block + 1;
  return block;
}

void MultiStreamFile::ResetCurrent() {
  currentStream_ = 0;
  currentBlock_ = nextBlock_ = position_ = used_ = blocksRead_ = 0;
  writing_ = false;
  pending_.clear();
  reserved_.clear();
  nextNewBlock_ = 0;
  replacing_ = 0;
  linked_ = false;
}

MultiStreamFile::StreamId MultiStreamFile::CreateStream() {
  CloseStream();
  uint32_t block = AllocateBlock();
  reserved_.push_back(block);
  currentStream_ = block;
  writing_ = true;
  return block;
}

void MultiStreamFile::LoadBlock(uint32_t block, bool first) {
  // A chain may not name block 0 or 1 as a successor, leave the file, or be longer than the
  // file has blocks (which only a cycle can make it).
  if ((!first && block < 2) || ++blocksRead_ > BlockCount()) ThrowCorrupt();
  if (uint64_t{block + 1} * kBlockSize > length_) {
    // The first block of a stream announced by its header alone holds nothing yet.
    if (!first) ThrowCorrupt();
    currentBlock_ = block;
    position_ = used_ = nextBlock_ = 0;
    return;
  }
  uint8_t bytes[kBlockSize];
  ReadRaw(uint64_t{block} * kBlockSize, bytes, sizeof bytes);
  uint32_t value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  uint32_t kind = value & 3;
  bool last = (value & 4) != 0;
  value >>= 3;
  if (kind != (first ? kFirstKind : kContinuationKind)) ThrowCorrupt();
  if (last) {
    if (value > kBlockData) ThrowCorrupt();
    used_ = value;
    nextBlock_ = 0;
  } else {
    if (value == 0) ThrowCorrupt();
    used_ = kBlockData;
    nextBlock_ = value;
  }
  std::memcpy(block_, bytes + 3, kBlockData);
  currentBlock_ = block;
  position_ = 0;
}

void MultiStreamFile::SelectStream(StreamId id) {
  CloseStream();
  if (id == 0 || uint64_t{id} * kBlockSize + 3 > length_ || ReadHeader(id).kind != kFirstKind)
    throw BadStreamIDException("");
  currentStream_ = id;
  blocksRead_ = 0;
  LoadBlock(id, true);
}

void MultiStreamFile::NextStream() {
  StreamId from = currentStream_;
  CloseStream();
  for (uint64_t block = uint64_t{from} + 1; block * kBlockSize + 3 <= length_; ++block) {
    if (ReadHeader(static_cast<uint32_t>(block)).kind != kFirstKind) continue;
    // The stream is current even when its first block turns out damaged, so that the caller
    // can skip it and go on from here.
    currentStream_ = static_cast<uint32_t>(block);
    blocksRead_ = 0;
    LoadBlock(currentStream_, true);
    return;
  }
  SelectStream(1);
}

size_t MultiStreamFile::Read(void* buffer, size_t count) {
  if (writing_ || currentStream_ == 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  size_t total = 0;
  while (total < count) {
    size_t take = std::min<size_t>(count - total, used_ - position_);
    std::memcpy(out + total, block_ + position_, take);
    position_ += static_cast<uint32_t>(take);
    total += take;
    if (total == count || nextBlock_ == 0) break;
    LoadBlock(nextBlock_, false);
  }
  return total;
}

size_t MultiStreamFile::Write(const void* data, size_t count) {
  if (!writing_) return 0;
  auto* in = static_cast<const uint8_t*>(data);
  if (pending_.size() + count >= uint64_t{kValueLimit} * kBlockData)
    throw FileLimitExceededException(fileName_.c_str());
  pending_.insert(pending_.end(), in, in + count);
  return count;
}

void MultiStreamFile::WriteOutStream() {
  const size_t count = std::max<size_t>(1, (pending_.size() + kBlockData - 1) / kBlockData);
  while (reserved_.size() < count) reserved_.push_back(AllocateBlock());
  // Blocks taken from the free list leave it on disk before anything overwrites them.
  if (freeListHead_ != diskFreeListHead_) {
    WriteFreeListHead(freeListHead_);
    SyncToDisk();
  }
  const bool linkLast = currentStream_ != 1;  // block 1 always stays a stream start
  BlockHeader firstHeader{kFirstKind, count == 1, count == 1 ? static_cast<uint32_t>(pending_.size()) : reserved_[1]};
  // Blocks go out in ascending order, so that no unwritten hole (which reads as zeros) is left
  // below a written block if the process dies here.
  std::vector<size_t> order(count);
  for (size_t i = 0; i < count; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return reserved_[a] < reserved_[b]; });
  for (size_t i : order) {
    size_t begin = i * kBlockData;
    size_t used = std::min<size_t>(kBlockData, pending_.size() - std::min(begin, pending_.size()));
    BlockHeader header;
    if (i == 0) {
      // Until the stream is linked its first block is an unreachable continuation block.
      header = linkLast ? BlockHeader{kContinuationKind, true, 0} : firstHeader;
    } else {
      header = {kContinuationKind, i + 1 == count, i + 1 == count ? static_cast<uint32_t>(used) : reserved_[i + 1]};
    }
    if (header.value >= kValueLimit) throw FileLimitExceededException(fileName_.c_str());
    uint32_t value = header.kind | (header.last ? 4 : 0) | (header.value << 3);
    uint8_t bytes[kBlockSize] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                 static_cast<uint8_t>(value >> 16)};
    if (used > 0) std::memcpy(bytes + 3, pending_.data() + begin, used);
    WriteRaw(uint64_t{reserved_[i]} * kBlockSize, bytes, sizeof bytes);
  }
  SyncToDisk();
  RecordFlushedLength();  // made durable by the next flush; until then the older, lower record holds
  if (linkLast) {
    if (replacing_ != 0) WriteReplaceRecord(replacing_, reserved_[0]);
    WriteHeader(reserved_[0], firstHeader);
    linked_ = true;
    SyncToDisk();
  }
}

void MultiStreamFile::ReleaseReserved(uint64_t oldLength) {
  // Best effort: blocks that lay inside the file go back on the free list, blocks past its old
  // end are cut off by the caller. A failure here only leaves unused blocks behind.
  try {
    for (uint32_t block : reserved_) {
      if (block == 1 || uint64_t{block + 1} * kBlockSize > oldLength) continue;
      BlockHeader header = ReadHeader(block);
      if (header.kind == kFirstKind) continue;
      WriteHeader(block, {kFreeKind, false, freeListHead_});
      freeListHead_ = block;
    }
    WriteFreeListHead(freeListHead_);
  } catch (...) {
    // Only unused blocks are left behind; the streams in use are as they were.
  }
}

void MultiStreamFile::CloseStream() {
  if (writing_) {
    const uint64_t oldLength = length_;
    try {
      WriteOutStream();
    } catch (...) {
      // A replace that failed is no longer in progress. A stream that got linked stays whole
      // (its owner may delete it); any other leaves nothing behind.
      if (replacing_ != 0) {
        try {
          WriteReplaceRecord(0, 0);
        } catch (...) {
          // The record stays; the next open settles it as after a crash (FinishInterruptedReplace).
        }
      }
      if (currentStream_ != 1 && !linked_) {
        ReleaseReserved(oldLength);
        try {
          if (length_ > oldLength) Truncate(std::max<uint64_t>(oldLength, kBlockSize));
        } catch (...) {
          // The file keeps its longer length: the blocks past the old end belong to no stream.
        }
      }
      ResetCurrent();
      throw;
    }
  }
  const StreamId replaced = replacing_;
  ResetCurrent();
  if (replaced != 0) {
    try {
      DeleteStream(replaced);
      WriteReplaceRecord(0, 0);
    } catch (...) {
      // The new stream is linked and the record of the replace stays: the next open frees the
      // old stream.
    }
  }
}

void MultiStreamFile::CloseStreamReplacing(StreamId old) {
  if (!writing_ || currentStream_ == 1 || old == currentStream_ || !IsStreamStart(old) || old == 1) {
    if (writing_) DeleteStream(currentStream_);
    throw BadStreamIDException("");
  }
  replacing_ = old;
  CloseStream();
}

void MultiStreamFile::DeleteStream(StreamId id) {
  if (writing_ && id != currentStream_) CloseStream();
  if (writing_) {
    // The stream was never written out: give its blocks back.
    if (id == 1) {
      pending_.clear();
      return;
    }
    ReleaseReserved(length_);
    ResetCurrent();
    return;
  }
  if (id == 0 || uint64_t{id} * kBlockSize + 3 > length_ || ReadHeader(id).kind != kFirstKind)
    throw BadStreamIDException("");
  if (id == currentStream_) ResetCurrent();
  uint32_t head = freeListHead_;
  uint32_t last = BlockCount() == 0 ? 0 : BlockCount() - 1;
  uint32_t block = id;
  bool first = true;
  if (id == 1) {
    BlockHeader header = ReadHeader(1);
    // Stream 1 is emptied: its first block is cut from the rest of its chain first.
    WriteHeader(1, {kFirstKind, true, 0});
    block = header.last ? 0 : header.value;
    first = false;
  }
  // The walk is bounded by the number of blocks and stops at the first link that does not lead
  // to a block of this stream; what lies beyond a damaged link stays where it is.
  for (uint32_t steps = 0; block != 0 && steps <= BlockCount(); ++steps) {
    if (block > last || block < 2 || uint64_t{block + 1} * kBlockSize > length_) break;
    BlockHeader header = ReadHeader(block);
    if (header.kind != (first ? kFirstKind : kContinuationKind)) break;
    uint32_t successor = header.last ? 0 : header.value;
    if (block == last) {
      Truncate(uint64_t{block} * kBlockSize);
      last = block - 1;
    } else {
      WriteHeader(block, {kFreeKind, false, head});
      head = block;
    }
    first = false;
    block = successor;
  }
  if (head != diskFreeListHead_) WriteFreeListHead(head);
  freeListHead_ = head;
  SyncToDisk();
  if (id == 1) {
    currentStream_ = 1;
    reserved_.push_back(1);
    writing_ = true;
  }
}

uint32_t MultiStreamFile::ReclaimLostBlocks() {
  if (writing_) return 0;
  const uint32_t count = BlockCount();
  std::vector<bool> used(count, false);
  if (count > 0) used[0] = true;
  {
    InMemoryScope scope(*this);
    // Every chain from a stream start, as far as it leads to continuation blocks not seen yet.
    for (uint32_t start = 1; start < count; ++start) {
      if (used[start] || ReadHeader(start).kind != kFirstKind) continue;
      for (uint32_t block = start;;) {
        used[block] = true;
        BlockHeader header = ReadHeader(block);
        if (header.last) break;
        block = header.value;
        if (block >= count || used[block] || ReadHeader(block).kind != kContinuationKind) break;
      }
    }
    for (uint32_t block = freeListHead_; block != 0 && block < count && !used[block];) {
      BlockHeader header = ReadHeader(block);
      if (header.kind != kFreeKind) break;
      used[block] = true;
      block = header.value;
    }
  }
  uint32_t reclaimed = 0;
  uint32_t end = count;
  while (end > 2 && !used[end - 1]) --end;
  if (end < count) {
    Truncate(uint64_t{end} * kBlockSize);
    reclaimed += count - end;
  }
  uint32_t head = freeListHead_;
  for (uint32_t block = 2; block < end; ++block) {
    if (used[block]) continue;
    WriteHeader(block, {kFreeKind, false, head});
    head = block;
    ++reclaimed;
  }
  if (head != freeListHead_) {
    SyncToDisk();  // the blocks are marked free before the list names them
    WriteFreeListHead(head);
    freeListHead_ = head;
  }
  if (reclaimed > 0) SyncToDisk();
  return reclaimed;
}

void MultiStreamFile::LoadIntoMemory() {
  if (inMemory_ || writing_) return;
  try {
    std::vector<uint8_t> copy(length_);
    ReadRaw(0, copy.data(), copy.size());
    memoryCopy_ = std::move(copy);
    inMemory_ = true;
  } catch (...) {
    memoryCopy_.clear();
    inMemory_ = false;
  }
}

void MultiStreamFile::DropMemoryCopy() {
  inMemory_ = false;
  memoryCopy_.clear();
  memoryCopy_.shrink_to_fit();
}
