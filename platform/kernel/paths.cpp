// The program's own path, full paths, path splitting, the temporary folder and path conversion.
#include "platform/kernel/paths.h"

#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/kernel/code_pages.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/native_files.h"

namespace {

// Implements each W and A pair through one template, with the character type choosing the
// conversions. ToNative brings a path argument to UTF-8 with '/' separators, the file-system calls
// and normalising work on that form, and ToText converts results back, so lengths are counted in
// the caller's characters. Splitting needs no file system and works on the caller's text directly.
// Failures of the Win32-style functions go to the last error, whereas the split functions return
// an errno value.
bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// The unnamed pointer only selects the overload and is never read, so templates can pass their own
// buffer here even when it is null.
std::u16string ToText(const std::string& native, const char16_t*) { return zr::Utf8ToUtf16(native); }
std::string ToText(const std::string& native, const char*) { return zr::FromUtf16(zr::Utf8ToUtf16(native), CP_ACP); }
std::string ToNative(const char16_t* path) { return zr::NativePath(path); }
std::string ToNative(const char* path) { return zr::NativePathFromAnsi(path); }

// Copies text and its terminator when it fits: returns its length; else the size needed with
// the terminator, leaving the buffer alone.
template <class Char>
DWORD CopyOut(const std::basic_string<Char>& text, Char* buffer, DWORD bufferLength) {
  // For "/tmp/" (5 characters) a bufferLength of 5 returns 6 and copies nothing, while 6 copies
  // and returns 5. A result equal to text.size() therefore always means the text was copied.
  if (buffer == nullptr || text.size() + 1 > bufferLength) return static_cast<DWORD>(text.size() + 1);
  std::copy(text.begin(), text.end(), buffer);
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

// Cannot use CopyOut, because a short buffer here receives a cut path instead of being left alone.
template <class Char>
DWORD ModuleFileName(HMODULE module, Char* fileName, DWORD size) {
  if (module != nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  std::string native = zr::ModulePath();
  if (native.empty()) {
    SetLastError(zr::ErrorFromErrno(errno));
    return 0;
  }
  if (size == 0 || fileName == nullptr) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::basic_string<Char> text = ToText(native, fileName);
  // With a 10-character path, size 11 copies it all and returns 10. Size 10 copies 9 characters
  // plus the terminator and also returns 10, so a result equal to size marks a cut path.
  if (text.size() < size) {
    std::copy(text.begin(), text.end(), fileName);
    fileName[text.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(text.size());
  }
  std::copy(text.begin(), text.begin() + (size - 1), fileName);
  fileName[size - 1] = 0;
  SetLastError(ERROR_INSUFFICIENT_BUFFER);
  return size;
}

// The absolute, lexically normalised form of a file-system path.
std::string FullNativePath(const std::string& path) {
  std::string absolute = path;
  if (path.empty() || path[0] != '/') {
    std::vector<char> cwd(PATH_MAX);
    while (getcwd(cwd.data(), cwd.size()) == nullptr) {
      // ERANGE only means the buffer is too small and is retried at double the size; any other
      // failure gives an empty string, which FullPathName reports from errno.
      if (errno != ERANGE) return std::string();
      cwd.resize(cwd.size() * 2);
    }
    absolute = std::string(cwd.data()) + "/" + path;
  }
  // Remembered now because the loop drops empty parts, and with them the final separator.
  bool trailing = absolute.back() == '/';
  // The parts are views into absolute, which must stay unchanged until full is built.
  std::vector<std::string_view> parts;
  std::string_view rest(absolute);
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // ".." at the root is ignored, so "/../a" becomes "/a". Symbolic links are not consulted:
      // "/a/link/../b" becomes "/a/b" wherever link points.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string full;
  for (std::string_view part : parts) {
    full += '/';
    full += part;
  }
  // "/a/.." leaves no parts and becomes "/", while "/a/b/" keeps its closing separator.
  if (full.empty() || trailing) full += '/';
  return full;
}

template <class Char>
DWORD FullPathName(const Char* fileName, DWORD bufferLength, Char* buffer, Char** filePart) {
  if (fileName == nullptr || fileName[0] == 0) {
    SetLastError(fileName == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_NAME);
    return 0;
  }
  std::string full = FullNativePath(ToNative(fileName));
  if (full.empty()) {
    SetLastError(zr::ErrorFromErrno(errno));
    return 0;
  }
  std::basic_string<Char> text = ToText(full, fileName);
  DWORD result = CopyOut(text, buffer, bufferLength);
  // Holds only when CopyOut filled the buffer, so filePart is left unset after a size query.
  if (filePart != nullptr && result == text.size()) {
    // In "/a/b" the last separator is at 2, so filePart points at buffer + 3; in "/a/" nothing
    // follows it and filePart becomes null.
    size_t last = text.find_last_of(Char('/'));
    *filePart = last + 1 == text.size() ? nullptr : buffer + last + 1;
  }
  return result;
}

template <class Char>
DWORD TempPath(DWORD bufferLength, Char* buffer) {
  const char* variable = getenv("TMPDIR");
  // A TMPDIR that is unset, empty or relative falls back to /tmp.
  std::string native = variable != nullptr && variable[0] == '/' ? variable : "/tmp";
  if (native.back() != '/') native += '/';
  return CopyOut(ToText(native, buffer), buffer, bufferLength);
}

template <class Char>
DWORD ShortPathName(const Char* longPath, Char* shortPath, DWORD bufferLength) {
  if (longPath == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string native = ToNative(longPath);
  struct stat status;
  if (stat(native.c_str(), &status) != 0) {
    SetLastError(zr::ErrorFromPathErrno(errno, native));
    return 0;
  }
  // Copies the caller's text rather than native, so its separators and relative form are kept.
  return CopyOut(std::basic_string<Char>(longPath), shortPath, bufferLength);
}

// Leaves drive empty, so "C:\x.y" gives dir "C:\", name "x" and ext ".y".
template <class Char>
zr::PathParts<Char> Split(std::basic_string_view<Char> path) {
  zr::PathParts<Char> parts;
  size_t slash = path.size();
  while (slash > 0 && !IsSeparator(path[slash - 1])) --slash;
  parts.dir = path.substr(0, slash);
  std::basic_string_view<Char> last = path.substr(slash);
  // Searching only the last component keeps a dot in a folder name out of the extension.
  // "b.tar.gz" splits into "b.tar" and ".gz", and ".profile" is all extension with an empty name.
  size_t dot = last.rfind(Char('.'));
  parts.name = last.substr(0, dot);
  if (dot != std::basic_string_view<Char>::npos) parts.ext = last.substr(dot);
  return parts;
}

template <class Char>
int SplitInto(const Char* path, Char* drive, size_t driveSize, Char* dir, size_t dirSize, Char* fname, size_t fnameSize,
              Char* ext, size_t extSize) {
  struct Out {
    Char* buffer;
    size_t size;
  };
  Out outs[] = {{drive, driveSize}, {dir, dirSize}, {fname, fnameSize}, {ext, extSize}};
  bool invalid = path == nullptr;
  // Buffer and size must be given or omitted together: (null, 0) skips a part, while (null, 10)
  // and (buffer, 0) are invalid. This is settled before path is read or any output is written.
  for (const Out& out : outs) invalid |= (out.buffer == nullptr) != (out.size == 0);
  if (invalid) return EINVAL;
  zr::PathParts<Char> parts = Split(std::basic_string_view<Char>(path));
  const std::basic_string<Char>* texts[] = {&parts.drive, &parts.dir, &parts.name, &parts.ext};
  bool fits = true;
  // The strict comparison leaves room for the terminator. All parts are measured before the first
  // is written, so one that does not fit empties every output.
  for (size_t i = 0; i < 4; ++i) fits &= outs[i].buffer == nullptr || texts[i]->size() < outs[i].size;
  for (size_t i = 0; i < 4; ++i) {
    if (outs[i].buffer == nullptr) continue;
    size_t length = fits ? texts[i]->size() : 0;
    std::copy(texts[i]->begin(), texts[i]->begin() + length, outs[i].buffer);
    // Index 0 exists even when nothing fits, since a non-null buffer with size 0 was rejected
    // above.
    outs[i].buffer[length] = 0;
  }
  return fits ? 0 : ERANGE;
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) { return ModuleFileName(module, fileName, size); }
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) { return ModuleFileName(module, fileName, size); }

DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart) {
  return FullPathName(fileName, bufferLength, buffer, filePart);
}

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
  return FullPathName(fileName, bufferLength, buffer, filePart);
}

DWORD GetShortPathNameW(LPCWSTR longPath, LPWSTR shortPath, DWORD bufferLength) {
  return ShortPathName(longPath, shortPath, bufferLength);
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength) {
  return ShortPathName(longPath, shortPath, bufferLength);
}

DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer) { return TempPath(bufferLength, buffer); }
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) { return TempPath(bufferLength, buffer); }

int _splitpath_s(const char* path, char* drive, size_t driveSize, char* dir, size_t dirSize, char* fname,
                 size_t fnameSize, char* ext, size_t extSize) {
  return SplitInto(path, drive, driveSize, dir, dirSize, fname, fnameSize, ext, extSize);
}

int _wsplitpath_s(const char16_t* path, char16_t* drive, size_t driveSize, char16_t* dir, size_t dirSize,
                  char16_t* fname, size_t fnameSize, char16_t* ext, size_t extSize) {
  return SplitInto(path, drive, driveSize, dir, dirSize, fname, fnameSize, ext, extSize);
}

namespace zr {

PathParts<char> SplitPath(std::string_view path) { return Split(path); }
PathParts<char16_t> SplitPath(std::u16string_view path) { return Split(path); }

std::string NativePath(std::u16string_view path) {
  std::u16string slashed(path);
  std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
  return Utf16ToUtf8(slashed);
}

std::string NativePathFromAnsi(std::string_view path) {
  // Through UTF-16, so that a 0x5C trail byte of a double-byte character stays part of it.
  return NativePath(ToUtf16(path, CP_ACP));
}

std::string ModulePath() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return std::string();
    // readlink adds no terminator and cuts a long target without an error. A result that fills the
    // buffer may be cut, so only a shorter one is accepted and otherwise the read is repeated with
    // twice the room.
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace zr
