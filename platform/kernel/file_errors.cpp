// File exception records and the errno-to-exception rule.
#include "platform/kernel/file_errors.h"

#include <cerrno>
#include <cstring>

FileException::FileException(const char* name, int32_t errnoCode, uint32_t systemError) : errnoCode(errnoCode) {
  (void)systemError;
  SetFileName(name);
}

void FileException::SetFileName(const char* name) {
  size_t length = name ? strlen(name) : 0;
  // The buffer holds 261 bytes, so a name of exactly 260 characters still fits whole with its
  // terminator.
  if (length <= kMaxNameLength) {
    if (length) memcpy(fileName, name, length);
    fileName[length] = '\0';
    return;
  }
  constexpr size_t kKept = kMaxNameLength - 3;
  memcpy(fileName, name, kKept);
  // Four bytes, because the terminator is copied too: 257 + 4 = 261 fills the buffer exactly.
  memcpy(fileName + kKept, "...", 4);
}

void ThrowFileErrorFromErrno(const char* name) {
  // Saved before an exception object is built, since calls made on the way may change errno.
  int error = errno;
  switch (error) {
    case EACCES: throw FileAccessDenied(name);
    case EMFILE: throw TooManyFilesOpened(name);
    case ENOSPC: throw FileNoSpaceError(name);
    default: throw FileException(name, error, 0);
  }
}
