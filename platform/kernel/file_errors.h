// The one exception family of every file the system reads or writes itself (engine and front
// ends alike), and the rule that turns a C-runtime error number into its member.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

// A failed file operation: the C-runtime error number (0 when none was recorded) and the file's
// name. A plain record thrown by value and caught by reference; handlers may replace the name
// and throw the same object again. Subclasses add nothing but a type to catch.
class FileException {
 public:
  static constexpr size_t kMaxNameLength = 260;

  // Builds the record with errno 0.
  explicit FileException(const char* name) : FileException(name, 0, 0) {}
  // `systemError` (the operating system's own code) is accepted and not kept. A null name gives
  // an empty one; a name longer than 260 characters is kept as its first 257 and "...".
  FileException(const char* name, int32_t errnoCode, uint32_t systemError);

  // Replaces the name by the same rule as the constructor.
  void SetFileName(const char* name);

  int32_t errnoCode;
  char fileName[kMaxNameLength + 1];
};

// EACCES.
class FileAccessDenied : public FileException {
 public:
  explicit FileAccessDenied(const char* name) : FileException(name, EACCES, 0) {}
};

// EMFILE: no descriptor or stream was free.
class TooManyFilesOpened : public FileException {
 public:
  explicit TooManyFilesOpened(const char* name) : FileException(name, EMFILE, 0) {}
};

// ENOSPC: a write found the disk full (or came back short).
class FileNoSpaceError : public FileException {
 public:
  explicit FileNoSpaceError(const char* name) : FileException(name, ENOSPC, 0) {}
};

// A file that must exist does not.
class FileNotFoundException : public FileException {
 public:
  using FileException::FileException;
};

// A container file whose structure is damaged.
class CorruptFile : public FileException {
 public:
  using FileException::FileException;
};

// A user-dictionary stream that ends inside a record.
class UDEntryBadFormatException : public FileException {
 public:
  using FileException::FileException;
};

// Throws, for `name`, the member of the family that matches the current errno: EACCES
// FileAccessDenied, EMFILE TooManyFilesOpened, ENOSPC FileNoSpaceError, any other value a plain
// FileException carrying it.
[[noreturn]] void ThrowFileErrorFromErrno(const char* name);
