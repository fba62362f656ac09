// Read-only mapping of a whole file with mmap.
#include "platform/kernel/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/native_files.h"
#include "platform/kernel/paths.h"

namespace zr {

namespace {
// Gives read-only access to a file's bytes. Both path overloads end in OpenDescriptor, which sizes
// the file and maps it, while Close undoes that for the destructor, for move assignment and before
// each new open. The three fields change together: null data_ means closed, and mapped_ tells a
// real mapping from this static byte, which stands in for an empty file.
const BYTE kEmpty[1] = {0};
}  // namespace

MappedFile::~MappedFile() { Close(); }

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_), mapped_(other.mapped_) {
  other.data_ = nullptr;
  other.size_ = 0;
  other.mapped_ = false;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    // Releases this object's own mapping before its address and size are overwritten, since
    // nothing else could unmap it afterwards.
    Close();
    data_ = other.data_;
    size_ = other.size_;
    mapped_ = other.mapped_;
    other.data_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
  }
  return *this;
}

void MappedFile::Close() {
  if (mapped_) munmap(const_cast<BYTE*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
}

DWORD MappedFile::Open(std::u16string_view path) { return Open(NativePath(path)); }

DWORD MappedFile::Open(std::string_view path) {
  Close();
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    DWORD error = ErrorFromPathErrno(errno, native);
    SetLastError(error);
    return error;
  }
  DWORD error = OpenDescriptor(fd);
  // A mapping does not need its descriptor, so fd is closed on success and failure alike.
  close(fd);
  return error;
}

DWORD MappedFile::OpenDescriptor(int fd) {
  Close();
  DWORD error = ERROR_SUCCESS;
  struct stat status;
  if (fstat(fd, &status) != 0) {
    error = ErrorFromErrno(errno);
  } else if (!S_ISREG(status.st_mode)) {
    // Opening a directory with O_RDONLY succeeds, so it is turned away only here.
    error = ERROR_ACCESS_DENIED;
  } else if (status.st_size == 0) {
    // mmap rejects a length of 0; mapped_ stays false so that Close never unmaps this byte.
    data_ = kEmpty;
  } else {
    void* address = mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (address == MAP_FAILED) {
      error = errno == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ErrorFromErrno(errno);
    } else {
      data_ = static_cast<const BYTE*>(address);
      size_ = static_cast<size_t>(status.st_size);
      mapped_ = true;
    }
  }
  SetLastError(error);
  return error;
}

}  // namespace zr
