// Folder searches (FindFirstFile / FindNextFile) over a snapshot of the folder's entries.
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/kernel/char_types.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/files.h"
#include "platform/kernel/native_files.h"
#include "platform/kernel/paths.h"

namespace {

// One entry found: its name and attributes, read when the search started.
struct FoundEntry {
  std::u16string name;
  WIN32_FILE_ATTRIBUTE_DATA data;
};

class Search : public zr::KernelObject {
 public:
  // Owns the entries from here on and never changes the list again, so pointers that Next gives
  // out stay valid as long as the Search lives.
  explicit Search(std::vector<FoundEntry> entries) : entries_(std::move(entries)) {}

  // The next entry, or null at the end.
  const FoundEntry* Next() { return next_ < entries_.size() ? &entries_[next_++] : nullptr; }

 private:
  std::vector<FoundEntry> entries_;
  size_t next_ = 0;
};

// Folds one UTF-16 unit at a time, so both halves of a surrogate pair are compared separately.
char16_t Fold(char16_t c) { return zr::towlower(c); }

// Windows wildcard match without regard to case: '*' any run, '?' one unit.
bool Matches(std::u16string_view pattern, std::u16string_view name) {
  // Only the latest '*' is remembered: starP is its place in the pattern, starN where the text
  // after its run begins. For "a*bc" against "abbc", 'c' fails on the second 'b', so the run grows
  // to take the first 'b' and "bc" is tried again from there, which matches.
  size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
  while (n < name.size()) {
    // Tested before the literal comparison, because a file name here may itself contain '*', which
    // would otherwise use up the wildcard as a plain character.
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == u'?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::u16string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// Starts a search for the UTF-16 path pattern; fits(name) says whether a name can be reported.
template <class Fits>
HANDLE StartSearch(std::u16string_view path, Fits fits, const FoundEntry** first) {
  zr::PathParts<char16_t> parts = zr::SplitPath(path);
  // Only the last component is a pattern. The folder part is opened as it stands, so wildcards in
  // it are not expanded.
  std::u16string pattern = parts.name + parts.ext;
  if (pattern == u"*.*") pattern.resize(1);  // "*.*" means every name, as "*" does
  std::string folder = zr::NativePath(parts.dir.empty() ? std::u16string(u".") : parts.dir);
  DIR* directory = opendir(folder.c_str());
  if (directory == nullptr) {
    SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : zr::ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  std::vector<FoundEntry> entries;
  while (dirent* entry = readdir(directory)) {
    std::u16string name = zr::Utf8ToUtf16(entry->d_name);
    // Names that the caller's structure can't hold are dropped here, because Fill copies without
    // checking lengths.
    if (!Matches(pattern, name) || !fits(name)) continue;
    FoundEntry found{name, {}};
    if (!zr::NativeAttributes(folder + "/" + entry->d_name, &found.data)) continue;  // gone meanwhile
    // The entry named exactly as asked comes before those that match only without case.
    if (name == pattern) {
      entries.insert(entries.begin(), std::move(found));
    } else {
      entries.push_back(std::move(found));
    }
  }
  // The snapshot is complete, so an open search holds no directory descriptor and doesn't see
  // later changes to the folder.
  closedir(directory);
  // No match is a failure and not an empty search, so the first Next below always has an entry to
  // give.
  if (entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // The first entry points into the Search's own list. It stays valid after the move because the
  // handle table then keeps the object, until the handle is closed.
  auto search = std::make_shared<Search>(std::move(entries));
  *first = search->Next();
  SetLastError(ERROR_SUCCESS);
  return zr::NewHandle(std::move(search));
}

// The wide and ANSI structures share these fields and differ only in their character type. The
// caller adds cFileName itself.
template <class FindData>
void CopyEntry(const FoundEntry& entry, FindData* data) {
  data->dwFileAttributes = entry.data.dwFileAttributes;
  data->ftCreationTime = entry.data.ftCreationTime;
  data->ftLastAccessTime = entry.data.ftLastAccessTime;
  data->ftLastWriteTime = entry.data.ftLastWriteTime;
  data->nFileSizeHigh = entry.data.nFileSizeHigh;
  data->nFileSizeLow = entry.data.nFileSizeLow;
  data->dwReserved0 = 0;
  data->dwReserved1 = 0;
  // An empty alternate name tells the caller that the entry has no short form.
  data->cAlternateFileName[0] = 0;
}

void Fill(const FoundEntry& entry, WIN32_FIND_DATAW* data) {
  CopyEntry(entry, data);
  std::copy(entry.name.begin(), entry.name.end(), data->cFileName);
  data->cFileName[entry.name.size()] = 0;
}

void Fill(const FoundEntry& entry, WIN32_FIND_DATAA* data) {
  CopyEntry(entry, data);
  std::string name = zr::FromUtf16(entry.name, CP_ACP);
  std::copy(name.begin(), name.end(), data->cFileName);
  data->cFileName[name.size()] = 0;
}

// Strictly less, so that the terminating zero still fits: with MAX_PATH at 260, the longest name
// is 259 units.
bool FitsWide(const std::u16string& name) { return name.size() < MAX_PATH; }

// The name must survive the trip through the ANSI code page and fit the buffer.
bool FitsAnsi(const std::u16string& name) {
  std::string ansi = zr::FromUtf16(name, CP_ACP);
  // Size is counted in converted bytes, as one character can take two. A name that comes back
  // changed is left out, since the caller could not open the file by it.
  return ansi.size() < MAX_PATH && zr::ToUtf16(ansi, CP_ACP) == name;
}

template <class FindData>
BOOL FindNext(HANDLE handle, FindData* data) {
  // This reference keeps the Search, and the entry taken from it, alive until Fill is done, even
  // if another thread closes the handle meanwhile.
  std::shared_ptr<Search> search = zr::ObjectFromHandleAs<Search>(handle);
  if (!search) return FALSE;
  if (data == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const FoundEntry* entry = search->Next();
  // Next doesn't move past the end, so further calls fail the same way. The handle stays open
  // until it is closed.
  if (entry == nullptr) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  Fill(*entry, data);
  return TRUE;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR fileName, WIN32_FIND_DATAW* findData) {
  if (fileName == nullptr || findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const FoundEntry* first = nullptr;
  HANDLE search = StartSearch(fileName, FitsWide, &first);
  // Null exactly when the search failed, in which case findData is left untouched.
  if (first != nullptr) Fill(*first, findData);
  return search;
}

HANDLE FindFirstFileA(LPCSTR fileName, WIN32_FIND_DATAA* findData) {
  if (fileName == nullptr || findData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const FoundEntry* first = nullptr;
  // The converted path is a temporary that lives until StartSearch returns, which is enough
  // because the search doesn't keep the path.
  HANDLE search = StartSearch(zr::ToUtf16(fileName, CP_ACP), FitsAnsi, &first);
  if (first != nullptr) Fill(*first, findData);
  return search;
}

BOOL FindNextFileW(HANDLE search, WIN32_FIND_DATAW* findData) { return FindNext(search, findData); }
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* findData) { return FindNext(search, findData); }

BOOL FindClose(HANDLE search) {
  // Checks the object's type first, so that a handle to another kind of object is not closed
  // through this call.
  if (!zr::ObjectFromHandleAs<Search>(search)) return FALSE;
  return CloseHandle(search);
}
