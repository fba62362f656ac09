// Repair and upgrade of translation-memory archives: rebuilding both tries and free lists from
// the record blocks, and converting archives of the older format.
#include "engine/userdict/tbe_file.h"

#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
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
    // The upgraded archive takes the place of the old one with the permissions its owner gave it.
    struct stat old {};
    if (fstat(fd_, &old) == 0) fchmod(fd, old.st_mode & 07777);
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

namespace {

// Reads a file through a window of its bytes, so that walks and scans over a whole area make few
// system calls. Only for stretches that nothing writes while the window is in use.
class FileWindow {
 public:
  FileWindow(int fd, uint64_t end, size_t window = size_t{1} << 20) : fd_(fd), end_(end), window_(window) {}
  // The `count` bytes at `offset`, or null when they pass the end.
  const uint8_t* At(uint64_t offset, size_t count) {
    if (offset + count > end_) return nullptr;
    if (offset < start_ || offset + count > start_ + bytes_.size()) Fill(offset, count);
    return bytes_.data() + (offset - start_);
  }

 private:
  void Fill(uint64_t offset, size_t count) {
    bytes_.resize(static_cast<size_t>(std::min<uint64_t>(std::max(count, window_), end_ - offset)));
    start_ = offset;
    for (size_t done = 0; done < bytes_.size();) {
      errno = 0;
      ssize_t got = pread(fd_, bytes_.data() + done, bytes_.size() - done, static_cast<off_t>(offset + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        bytes_.clear();
        ThrowFileErrorFromErrno(nullptr);
      }
      done += static_cast<size_t>(got);
    }
  }

  int fd_;
  uint64_t end_;
  size_t window_;
  uint64_t start_ = 0;
  std::vector<uint8_t> bytes_;
};

constexpr uint32_t kMaxBlockSize = 0xFFFF;

std::string WithThousands(uint64_t value) {
  std::string digits = std::to_string(value), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

std::string TBE_File::RepairReport::Describe() const {
  std::string text = "kept " + WithThousands(recordsKept) + " of " + WithThousands(recordsExpected) + " records";
  if (damaged.empty()) return text;
  uint64_t bytes = 0;
  std::string offsets;
  for (size_t k = 0; k < damaged.size(); ++k) {
    bytes += damaged[k].length;
    if (k < 5) offsets += (k > 0 ? ", " : "") + WithThousands(damaged[k].offset);
  }
  if (damaged.size() > 5) offsets += ", ...";
  text += "; dropped " + WithThousands(damaged.size()) +
          (damaged.size() == 1 ? " damaged stretch" : " damaged stretches") + " (" + WithThousands(bytes) +
          " bytes at " + offsets + ")";
  if (!backup.empty()) text += "; the archive as it was is kept in " + backup;
  return text;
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

void TBE_File::SettleBackup(const std::string& copy, bool keep) {
  const std::string backup = pathText_ + ".bak";
  struct stat existing {};
  if (keep || lstat(backup.c_str(), &existing) != 0) {
    if (rename(copy.c_str(), backup.c_str()) != 0) ThrowFileErrorFromErrno(backup.c_str());
  } else {
    unlink(copy.c_str());
  }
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
  RepairReport report;
  report.recordsExpected = header_.recordCount;
  // The archive as it was is copied first, under a private name beside it (see SettleBackup).
  std::string copy = pathText_ + ".bak-XXXXXX";
  int copyFd = mkostemp(copy.data(), O_CLOEXEC);  // created 0600 and exclusively
  if (copyFd < 0) ThrowFileErrorFromErrno(copy.c_str());
  close(copyFd);
  try {
    CopyArchiveTo(copy);
  } catch (...) {
    unlink(copy.c_str());
    throw;
  }
  if (length == kHeaderSize) {
    // Nothing but the header is left: the archive starts anew, with its node area.
    try {
      CreateArchive();
    } catch (...) {
      SettleBackup(copy, true);
      throw;
    }
    needsRepair_ = false;
    SettleBackup(copy, false);
    lastRepair_ = report;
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
      std::vector<uint8_t> block(size);
      ReadAt(first, block.data(), size);
      if (ParseRecordBlock(block.data(), size, nullptr, true)) break;  // a record whose flag was damaged
      first += size;
    }
    if (first > length) first = static_cast<uint32_t>(length);
    WriteFreshHeader(first, static_cast<uint32_t>(length));
    MarkUpdateStarted();
    uint32_t nodes = (first - kHeaderSize) / kNodeSize;
    WriteFreeNodeChain(kHeaderSize, nodes);
    if (nodes > 0) SetFreeNodeHead(kHeaderSize);
    success = ReinsertRecords(first, report);
    if (success) EndUpdate();
  } catch (...) {
    busyIndicator_->EndBusy(token);
    rebuilding_ = false;
    SettleBackup(copy, true);  // the rebuild left the archive half done
    throw;
  }
  busyIndicator_->EndBusy(token);
  rebuilding_ = false;
  SettleBackup(copy, !success || !report.damaged.empty());
  if (!success) return false;
  if (!report.damaged.empty()) report.backup = pathText_ + ".bak";
  needsRepair_ = false;
  lastRepair_ = report;
  return true;
}

uint32_t TBE_File::NextIntactRecord(uint64_t from, uint64_t to, bool checkedOnly) {
  const uint64_t length = Length();
  FileWindow window(fd_, length);
  for (uint64_t at = from; at < to; ++at) {
    const uint8_t* head = window.At(at, kMinimumBlockSize);
    if (!head) return 0;
    // The fixed fields first: a live flag and the source right after them.
    if (head[2] != 0 || head[3] != 1 || head[16] != 0 || head[17] != kMinimumBlockSize) continue;
    const uint16_t size = zr::ReadU16BE(head);
    const uint8_t* block = window.At(at, size);
    if (!block || !ParseRecordBlock(block, size, nullptr)) continue;
    if (checkedOnly && zr::ReadU32BE(block + 12) == 0) continue;
    return static_cast<uint32_t>(at);
  }
  return 0;
}

uint32_t TBE_File::FindRecordArea() {
  const uint64_t length = Length();
  // A record's forward node lies in the node area before it and names it; a copy left in the node
  // area when its block moved is named by no node. Should the nodes be damaged too, the first
  // intact record will do.
  constexpr int kTries = 64;
  uint32_t first = 0;
  uint64_t at = kHeaderSize;
  for (int tries = 0; tries < kTries; ++tries) {
    const uint32_t found = NextIntactRecord(at, length, false);
    if (found == 0) break;
    if (first == 0) first = found;
    const uint32_t node = ReadU32(static_cast<uint64_t>(found) + 4);
    if (node >= kHeaderSize && static_cast<uint64_t>(node) + kNodeSize <= found &&
        (node - kHeaderSize) % kNodeSize == 0 && ReadU32(node) == found)
      return found;
    at = found + static_cast<uint64_t>(ReadU16(found));
  }
  if (first == 0) Bad();
  return first;
}

bool TBE_File::RecordAreaIntact() {
  const uint64_t length = Length();
  FileWindow window(fd_, length);
  const uint32_t nodeAreaEnd = header_.nodeAreaEnd;
  FileWindow nodes(fd_, nodeAreaEnd, std::min<size_t>(nodeAreaEnd, size_t{16} << 20));
  auto namedBy = [&](uint32_t node, uint64_t block) {
    if (node < kHeaderSize || node >= nodeAreaEnd || nodeAreaEnd - node < kNodeSize ||
        (node - kHeaderSize) % kNodeSize != 0)
      return false;
    const uint8_t* field = nodes.At(node, 4);
    return field != nullptr && zr::ReadU32BE(field) == block;
  };
  uint32_t live = 0;
  for (uint64_t at = header_.nodeAreaEnd; at < length;) {
    const uint8_t* head = window.At(at, kMinimumBlockSize);
    if (!head) return false;
    const uint16_t size = zr::ReadU16BE(head), flag = zr::ReadU16BE(head + 2);
    if (size < kMinimumBlockSize || flag > 1) return false;
    const uint8_t* block = window.At(at, size);
    if (!block) return false;
    if (flag == 1) {
      TMARecord record;
      if (!ParseRecordBlock(block, size, &record) || !namedBy(record.forwardNode, at) ||
          (record.backwardNode != 0 && !namedBy(record.backwardNode, at)) || ++live > header_.recordCount)
        return false;
    }
    at += size;
  }
  return live == header_.recordCount;
}

void TBE_File::FreeStretch(uint32_t offset, uint32_t length) {
  while (length > 0) {
    uint32_t size = length;
    if (size > kMaxBlockSize) size = std::min(kMaxBlockSize, length - kMinimumBlockSize);
    WriteU16(offset, static_cast<uint16_t>(size));
    WriteU16(static_cast<uint64_t>(offset) + 2, 0);
    FreeBlock(offset);
    offset += size;
    length -= size;
  }
}

// Walks every block to the end of the file (the stored record count is what a crash leaves
// wrong). A block that cannot be read begins a damaged stretch, which ends where the next intact
// record begins: the stretch becomes free space and the walk goes on there. A free block with an
// intact, checked record inside it had its size damaged and is treated the same way. A damaged
// tail with no record after it is cut off. Nothing is dropped without the helper's consent.
bool TBE_File::ReinsertRecords(uint32_t position, RepairReport& report) {
  const uint64_t length = Length();
  uint32_t count = 0;
  bool consented = false;
  SetRecordCount(0);
  while (position < length) {
    busyIndicator_->StepBusy();
    rebuildCursor_ = position;
    uint16_t size = position + static_cast<uint64_t>(kMinimumBlockSize) <= length ? ReadU16(position) : 0;
    const uint16_t flag = size != 0 ? ReadU16(position + 2) : 0;
    bool damaged = size < kMinimumBlockSize || position + static_cast<uint64_t>(size) > length || flag > 1;
    bool live = false;
    if (!damaged) {
      std::vector<uint8_t> block(size);
      ReadAt(position, block.data(), size);
      if (flag == 1) {
        live = ParseRecordBlock(block.data(), size, nullptr);
        damaged = !live;
      } else if (ParseRecordBlock(block.data(), size, nullptr, true)) {
        WriteU16(position + 2, 1);  // a record whose flag alone was damaged
        live = true;
      } else {
        damaged = NextIntactRecord(position + kMinimumBlockSize, position + size, true) != 0;
      }
    }
    if (damaged) {
      if (!consented) {
        std::string found = std::to_string(count), expected = std::to_string(report.recordsExpected);
        if (fileHelper_->AskUser(5, found.c_str(), expected.c_str(), nullptr, nullptr) != 1) return false;
        consented = true;
      }
      const uint32_t next = NextIntactRecord(position + kMinimumBlockSize, length, false);
      const uint32_t end = next != 0 ? next : static_cast<uint32_t>(length);
      report.damaged.push_back({position, end - position});
      if (next == 0) {
        if (ftruncate(fd_, static_cast<off_t>(position)) != 0) ThrowFileErrorFromErrno(nullptr);
        SetRecordAreaEnd(position);
        break;
      }
      FreeStretch(position, next - position);
      position = next;
      continue;
    }
    bool indexed = live && ReindexRecord(position);
    if (indexed) ++count;
    if (!indexed) FreeBlock(position);
    position += size;
  }
  SetRecordCount(count);
  report.recordsKept = count;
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
