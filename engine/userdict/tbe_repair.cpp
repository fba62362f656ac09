// Repair and upgrade of translation-memory archives: rebuilding both tries and free lists from
// the record blocks, and converting archives of the older format.
#include "engine/userdict/tbe_file.h"

#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/byte_order.h"

bool TBE_File::CheckFormat(int mode) {
  RequireOpen();
  uint16_t version = ReadU16(4);
  if (version > 3) return Rebuild();
  if (mode == 1) throw TBEOldArchiveFormatErrorException();
  return mode == 2 ? UpgradeInPlace() : UpgradeWithBackup();
}

namespace {

bool EndsWithTma(const std::string& path) { return path.size() > 4 && path.compare(path.size() - 4, 4, ".tma") == 0; }

constexpr uint32_t kOldRecordHeaderSize = 20;

}  // namespace

bool TBE_File::UpgradeWithBackup() {
  RequireOpen();
  if (!EndsWithTma(pathText_)) return false;
  {
    SharedFileLock lock(*this);
    CopyArchiveTo(pathText_.substr(0, pathText_.size() - 4) + "35.tma");
  }
  return UpgradeInPlace();
}

// The old free list, walked a bounded number of steps.
std::vector<uint32_t> TBE_File::OldFreeBlocks() {
  std::vector<uint32_t> blocks;
  uint64_t length = Length();
  uint32_t block = ReadU32(32);
  while (block != 0 && block + static_cast<uint64_t>(kOldRecordHeaderSize) <= length &&
         blocks.size() <= length / kOldRecordHeaderSize) {
    blocks.push_back(block);
    block = ReadU32(static_cast<uint64_t>(block) + 4);
  }
  return blocks;
}

void TBE_File::ReadOldRecord(uint32_t offset, uint32_t size, TMARecord& record) {
  std::vector<char> block(size);
  ReadAt(offset, block.data(), size);
  auto field = [&](uint32_t at) { return zr::ReadU16BE(reinterpret_cast<const uint8_t*>(block.data() + at)); };
  uint16_t sourceOffset = field(12);
  std::string* texts[4] = {&record.sourceText, &record.translation23, &record.translation22, &record.translation21};
  for (int k = 0; k < 4; ++k) {
    uint16_t textOffset = field(12 + 2 * k);
    if (textOffset < sourceOffset) throw TBEBadFileErrorException();
    size_t start = kOldRecordHeaderSize + (textOffset - sourceOffset);
    if (start >= size) throw TBEBadFileErrorException();
    size_t length = strnlen(block.data() + start, size - start);
    if (length == size - start) throw TBEBadFileErrorException();
    texts[k]->assign(block.data() + start, length);
  }
}

bool TBE_File::UpgradeInPlace() {
  RequireOpen();
  std::string path = pathText_;
  if (!EndsWithTma(path)) return false;
  size_t slash = path.find_last_of('/');
  std::string temporary =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ".tma-upgrade-XXXXXX";
  {
    ExclusiveFileLock lock(*this);
    if (ReadU16(4) > 3) return true;                 // another process has upgraded it
    int fd = mkostemp(temporary.data(), O_CLOEXEC);  // created 0600 and exclusively
    if (fd < 0) ThrowFileErrorFromErrno(temporary.c_str());
    close(fd);
    uint32_t token = busyIndicator_->BeginBusy();
    bool complete = true;
    try {
      TBE_File upgraded(busyIndicator_, fileHelper_);
      upgraded.Open(temporary, true, 1);
      std::vector<uint32_t> freeBlocks = OldFreeBlocks();
      uint64_t length = Length();
      uint64_t position = ReadU32(16);
      while (position + kOldRecordHeaderSize <= length) {
        busyIndicator_->StepBusy();
        uint16_t size = ReadU16(position);
        if (size < kOldRecordHeaderSize || position + size > length) {
          complete = false;
          break;
        }
        bool free =
            ReadU16(position + 2) == 0 || std::find(freeBlocks.begin(), freeBlocks.end(), position) != freeBlocks.end();
        if (!free) {
          TMARecord record;
          ReadOldRecord(static_cast<uint32_t>(position), size, record);
          upgraded.AddRecord(record.sourceText, record);
        }
        position += size;
      }
      upgraded.Close();
      if (complete && rename(temporary.c_str(), path.c_str()) != 0) ThrowFileErrorFromErrno(path.c_str());
    } catch (...) {
      busyIndicator_->EndBusy(token);
      unlink(temporary.c_str());
      return false;
    }
    busyIndicator_->EndBusy(token);
    if (!complete) {
      unlink(temporary.c_str());
      return false;
    }
  }
  Open(path, writable_, 1);
  return true;
}

bool TBE_File::Rebuild() {
  ExclusiveFileLock lock(*this);
  return RebuildLocked();
}

// Copies the archive to `target` (created private, replaced when present, never through a
// symbolic link) and commits it.
void TBE_File::CopyArchiveTo(const std::string& target) {
  int out = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) ThrowFileErrorFromErrno(target.c_str());
  try {
    uint64_t length = Length();
    std::vector<char> buffer(65536);
    for (uint64_t at = 0; at < length;) {
      size_t chunk = static_cast<size_t>(std::min<uint64_t>(buffer.size(), length - at));
      ReadAt(at, buffer.data(), chunk);
      for (size_t done = 0; done < chunk;) {
        ssize_t put = write(out, buffer.data() + done, chunk - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) ThrowFileErrorFromErrno(target.c_str());
        done += static_cast<size_t>(put);
      }
      at += chunk;
    }
    if (fsync(out) != 0) ThrowFileErrorFromErrno(target.c_str());
  } catch (...) {
    close(out);
    throw;
  }
  close(out);
}

bool TBE_File::RebuildLocked() {
  uint64_t length = Length();
  if (length < kHeaderSize || length > 0xFFFFFFF0u || !HasSignature()) Bad();
  // The record blocks begin where the node area ends; the end moves by whole blocks as the node
  // area grows, so it need not lie on the node grid.
  // Bounds the header lost (zeroed, or pointing outside the file) are found again from the blocks.
  uint32_t recordArea = header_.nodeAreaEnd;
  if (length > kHeaderSize &&
      (header_.nodeAreaStart != kHeaderSize || recordArea <= kHeaderSize || recordArea > length))
    recordArea = FindRecordArea();
  // The damaged archive is kept beside the repaired one.
  CopyArchiveTo(pathText_ + ".bak");
  if (length == kHeaderSize) {
    // Nothing but the header is left: the archive starts anew, with its node area.
    CreateArchive();
    needsRepair_ = false;
    return true;
  }
  rebuilding_ = true;
  uint32_t token = busyIndicator_->BeginBusy();
  bool success = false;
  try {
    // The first block that is not free: free blocks right after the node area join it.
    uint32_t first = recordArea;
    while (first + static_cast<uint64_t>(kMinimumBlockSize) <= length) {
      uint16_t size = ReadU16(first);
      if (size < kMinimumBlockSize || first + static_cast<uint64_t>(size) > length || ReadU16(first + 2) != 0) break;
      first += size;
    }
    if (first > length) first = static_cast<uint32_t>(length);
    WriteFreshHeader(first, static_cast<uint32_t>(length));
    MarkUpdateStarted();
    uint32_t nodes = (first - kHeaderSize) / kNodeSize;
    WriteFreeNodeChain(kHeaderSize, nodes);
    if (nodes > 0) SetFreeNodeHead(kHeaderSize);
    success = ReinsertRecords(first);
    if (success) EndUpdate();
  } catch (...) {
    busyIndicator_->EndBusy(token);
    rebuilding_ = false;
    throw;
  }
  busyIndicator_->EndBusy(token);
  rebuilding_ = false;
  if (success) needsRepair_ = false;
  return success;
}

uint32_t TBE_File::FindRecordArea() {
  const uint64_t length = Length();
  for (uint64_t position = kHeaderSize; position + kMinimumBlockSize <= length; ++position)
    if (BlocksRunToTheEnd(static_cast<uint32_t>(position))) return static_cast<uint32_t>(position);
  Bad();
}

bool TBE_File::BlocksRunToTheEnd(uint32_t position) {
  const uint64_t length = Length();
  uint64_t at = position;
  while (at < length) {
    if (at + kMinimumBlockSize > length) return false;
    uint8_t head[kMinimumBlockSize];
    ReadAt(at, head, sizeof head);
    const uint16_t size = zr::ReadU16BE(head), live = zr::ReadU16BE(head + 2);
    if (size < kMinimumBlockSize || at + size > length || live > 1) return false;
    if (live == 1) {
      // A record's texts start right after its fixed part and each ends inside the block.
      if (zr::ReadU16BE(head + 16) != kMinimumBlockSize) return false;
      std::vector<char> block(size);
      ReadAt(at, block.data(), size);
      for (int k = 0; k < 4; ++k) {
        const uint16_t text = zr::ReadU16BE(head + 16 + 2 * k);
        if (text < kMinimumBlockSize || text >= size || memchr(block.data() + text, 0, size - text) == nullptr)
          return false;
      }
    }
    at += size;
  }
  return true;
}

// Walks every block to the end of the file (the stored record count is what a crash leaves
// wrong). A damaged block whose size is plausible is freed; a block of impossible size ends the
// walk, and with the helper's consent the file is cut there (the backup keeps the tail).
bool TBE_File::ReinsertRecords(uint32_t position) {
  uint64_t length = Length();
  uint32_t count = 0;
  SetRecordCount(0);
  while (position < length) {
    busyIndicator_->StepBusy();
    rebuildCursor_ = position;
    uint16_t size = position + static_cast<uint64_t>(kMinimumBlockSize) <= length ? ReadU16(position) : 0;
    if (size < kMinimumBlockSize || position + static_cast<uint64_t>(size) > length) {
      std::string found = std::to_string(count), expected = std::to_string(header_.recordCount);
      if (fileHelper_->AskUser(5, found.c_str(), expected.c_str(), nullptr, nullptr) != 1) return false;
      if (ftruncate(fd_, static_cast<off_t>(position)) != 0) ThrowFileErrorFromErrno(nullptr);
      SetRecordAreaEnd(position);
      break;
    }
    bool free = ReadU16(position + 2) == 0;
    if (!free) {
      bool indexed = false;
      try {
        indexed = ReindexRecord(position);
      } catch (const TBEBadFileErrorException&) {
        WriteU16(position + 2, 0);  // unreadable: its bytes stay in the backup
      }
      if (indexed) ++count;
      free = !indexed;
    }
    if (free) FreeBlock(position);
    position += size;
  }
  SetRecordCount(count);
  return true;
}

bool TBE_File::ReindexRecord(uint32_t block) {
  TMARecord record;
  ReadRecord(block, record);
  SetBlockNode(block, TrieDirection::kForward, 0);
  SetBlockNode(block, TrieDirection::kBackward, 0);
  if (header_.roots[0] == 0) {
    MakeHead(block, TrieDirection::kForward);
    MakeHead(block, TrieDirection::kBackward);
    return true;
  }
  std::string key = record.sourceText;
  TMARecord scratch;
  if (FindExactLocked(key, scratch, TrieDirection::kForward)) return false;
  uint32_t node = NewNodeFor(block);
  SetBlockNode(block, TrieDirection::kForward, node);
  InsertNode(node, key, scratch, TrieDirection::kForward);
  key = record.sourceText;
  if (!FindExactLocked(key, scratch, TrieDirection::kBackward)) {
    uint32_t backward = NewNodeFor(block);
    SetBlockNode(block, TrieDirection::kBackward, backward);
    InsertNode(backward, key, scratch, TrieDirection::kBackward);
  }
  return true;
}
