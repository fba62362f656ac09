// Small file helpers shared by the engine's own file formats: bounded paths, stdio opens with
// Windows-style sharing, descriptor opens, length and flush.
//
// Paths are 8-bit text in the ANSI code page; '\' and '/' both separate folders. Sharing is
// enforced between every open made through these helpers (in this process or another) by a
// lock on one byte far beyond any file's end, held by the stream's open file description: an
// open that denies others takes it exclusively, any other open takes it shared, and a conflict
// refuses the later open with errno 13 (EACCES), as a sharing violation does on Windows. Opens
// made by other means are not refused.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// Sharing flags of OpenOrCreateFile.
constexpr int _SH_DENYRW = 0x10;  // no other open of the file while this one lasts
constexpr int _SH_DENYNO = 0x40;  // others may open the file except with _SH_DENYRW

// A path of at most 512 characters in a fixed buffer (a value: copying copies the buffer).
class FixedPath {
 public:
  static constexpr size_t kMaxLength = 512;

  FixedPath() { text_[0] = '\0'; }
  // The first 512 characters of `text`.
  explicit FixedPath(std::string_view text);

  const char* c_str() const { return text_; }
  size_t length() const;
  // Appends as much of `text` as fits in 512 characters.
  void Append(std::string_view text);

 private:
  char text_[kMaxLength + 1];
};

// directory, one separator (added only when the directory is not empty and does not already end
// in '\' or '/'), then name; cut to 512 characters.
FixedPath JoinPath(std::string_view directory, std::string_view name);

// The file's length in bytes; the position is left where it was. -1 when it cannot be measured.
int64_t GetFileLength(FILE* file);

// Flushes the stream's buffers and commits the file to disk. 0 on success, the flush's non-zero
// result when it fails, -1 when the flush worked and the commit did not. Throws nothing.
int FlushFileToDisk(FILE* file);

// Opens with a stdio mode ("r", "rb+", "w", "a+" …) and _SH_DENYNO sharing; null on failure
// with errno set.
FILE* OpenStdioFile(const char* name, const char* mode);

// Opens with the mode and sharing; when that fails, creates the file empty (opening it with "w"
// and closing it) and opens it again. When that fails too: TooManyFilesOpened when the runtime
// gave no reason, otherwise ThrowFileErrorFromErrno (FileAccessDenied while another open
// denies sharing).
FILE* OpenOrCreateFile(const char* name, const char* mode, int sharing);

// Runs `pause` (null: nothing) in every shared open of this process between opening the file and
// taking its sharing lock, for tests that make another process act in that gap.
void SetSharedOpenPauseForTesting(void (*pause)(const char* name));

// Creates the file exclusively (read and write) and opens it with `mode`; null when it already
// exists, ThrowFileErrorFromErrno for any other failure.
FILE* CreateNewFile(const char* name, const char* mode);

// Descriptor opens. OpenFileForReading throws FileException with errno 0 on failure; the other
// two throw FileException carrying errno. CreateOrTruncateFile creates with read and write
// permission. Descriptors are closed on exec.
int OpenFileForReading(const char* name);
int OpenFileForReadWrite(const char* name);
int CreateOrTruncateFile(const char* name);

// Writes `bytes` to "<path>.tmp" and renames that over `path` (a native path, used as given), so
// a write that fails leaves an earlier file whole and never a partial one at `path`. False when
// the write or the rename fails; the temporary is removed then.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);
