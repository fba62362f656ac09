// Read-only memory mapping of a whole file.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/kernel/types.h"

namespace zr {

// Maps a whole file read-only and unmaps it on Close or destruction. The mapping stays valid
// when the file is renamed or removed; it shows changes that others write to the file in place,
// so files that change while mapped must be replaced by rename, never rewritten.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file (UTF-8 path; '\' is a separator) after closing any earlier mapping. Returns
  // ERROR_SUCCESS or the Windows error (also the last error): ERROR_FILE_NOT_FOUND,
  // ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED (also for a directory), ERROR_NOT_ENOUGH_MEMORY.
  // An empty file opens with Size() 0 and a non-null Data().
  DWORD Open(std::string_view path);
  DWORD Open(std::u16string_view path);
  // Maps the whole file that the open descriptor fd names; fd stays the caller's, and the
  // mapping outlives it. The same errors as Open.
  DWORD OpenDescriptor(int fd);
  void Close();

  bool IsOpen() const { return data_ != nullptr; }
  const BYTE* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  const BYTE* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;  // data_ came from mmap (false for an empty file)
};

}  // namespace zr
