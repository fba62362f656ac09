// Path services: the program's own path, full paths, splitting a path into its parts, the
// temporary folder, and the conversion of Win32-style path text to file-system paths.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/types.h"

// The program's own path (module null; any other module fails with ERROR_INVALID_HANDLE).
// Returns the number of characters copied without the terminator; when the buffer is too small
// the path is cut to size - 1 characters, terminated, size is returned and the last error is
// ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// The absolute form of a path (relative to the current directory), with "." and ".." removed
// and '/' separators; the file need not exist. Returns the length without the terminator, or
// when the buffer is too small the size needed including it (buffer untouched); 0 on failure.
// filePart (may be null) receives a pointer to the last component in the buffer, or null when
// the path ends with a separator.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);

// The temporary folder ($TMPDIR, else /tmp) with a trailing '/'; sizes as GetFullPathName.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);

// The short (8.3) form of an existing path: there are no short names here, so the path itself.
// Sizes as GetFullPathName; 0 with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND when the path
// does not exist.
DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength);
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength);

constexpr size_t _MAX_DRIVE = 3;
constexpr size_t _MAX_DIR = 256;
constexpr size_t _MAX_FNAME = 256;
constexpr size_t _MAX_EXT = 256;

// Splits a path into drive (always empty: there are no drive letters), directory (up to and
// including the last '/' or '\'), name and extension (from the last '.' of the last component,
// including it). Any output may be null with size 0. Returns 0, or EINVAL for a null path or
// an output that is null with a non-zero size or non-null with size 0, ERANGE when a part does
// not fit its buffer (all outputs are then set empty).
int _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize, char* fname,
                 size_t fnameSize, char* ext, size_t extSize);
int _wsplitpath_s(const char16_t* path, char16_t* drive, size_t driveSize, char16_t* dir, size_t dirSize,
                  char16_t* fname, size_t fnameSize, char16_t* ext, size_t extSize);

namespace zr {

template <class Char>
struct PathParts {
  std::basic_string<Char> drive;  // always empty
  std::basic_string<Char> dir;    // with its trailing separator
  std::basic_string<Char> name;
  std::basic_string<Char> ext;  // with its leading '.'
};

// The parts of a path as _splitpath_s gives them.
PathParts<char> SplitPath(std::string_view path);
PathParts<char16_t> SplitPath(std::u16string_view path);

// The file-system (UTF-8) form of a UTF-16 path or of a path in the ANSI code page, with '\'
// turned into '/'. Characters that cannot be converted become U+FFFD.
std::string NativePath(std::u16string_view path);
std::string NativePathFromAnsi(std::string_view path);

// The program's own path in UTF-8 (empty when /proc/self/exe cannot be read).
std::string ModulePath();

}  // namespace zr
