// The file layer of the front ends: fixed-size file names, opening files through shortcuts
// (symbolic links here), and unique output names.
#pragma once

#include <climits>
#include <cstdio>
#include <string>

#include "platform/kernel/file_errors.h"

// A path and a flag byte. The path is kept whole (the system refuses, as "path too long", one
// longer than it takes when the file is opened or made); it ends at its first NUL byte.
class FileSpec {
 public:
  // The longest path the system takes, in bytes (its terminating NUL not counted).
  static constexpr size_t kMaxPath = PATH_MAX - 1;
  FileSpec() = default;
  explicit FileSpec(const std::string& path);
  const char* Path() const { return path_.c_str(); }
  bool Empty() const { return path_.empty(); }
  unsigned char flag = 0;

 private:
  std::string path_;
};

// Failures throw the file exceptions of platform/kernel/file_errors.h.

// Opens a file with a standard-library mode after dropping one pair of surrounding double quotes
// and following symbolic links (at most 8 in a row, the way shortcut files are followed). When
// the name does not open, the name with ".lnk" appended is tried the same way. Failures throw the
// errno's file exception (ENAMETOOLONG for a path longer than FileSpec::kMaxPath made absolute,
// ENXIO for a name that, opened for reading, is no regular file: a named pipe, a device or a
// folder is refused at once instead of waiting or reading without end). The caller closes the
// stream.
FILE* OpenFileResolvingShortcut(const std::string& path, const char* mode);

// The folder (up to and including the last '/', "" without one) and the name.
void SplitPath(const std::string& path, std::string& folder, std::string& name);
// The folder, a '/' when the folder is not empty and does not end with one, and the name.
std::string JoinPath(const std::string& folder, const std::string& name);

// Creates the first free name of folder/base+suffix, folder/base0+suffix, base1+suffix ...
// (never replacing a file), shortening the base so the name stays within maxNameLength. The file
// is made readable and writable by its owner alone (mode 0600). Sets spec and stream (opened
// with mode, which must create: "w", "wb" …). A failure other than "the
// name exists" throws its file exception at once; when every number is taken it throws
// FileNoSpaceError.
void CreateUniqueFile(FileSpec& spec, FILE*& stream, const std::string& folder, const std::string& base,
                      const std::string& suffix, size_t maxNameLength, const char* mode);

// Deletes the file; false when it could not.
bool RemoveFile(const std::string& path);
