// The recent-file list in the workbench's settings and its File-menu items.
#include "dictworkbench/recent_file_list.h"

#include <algorithm>

#include "appframework/ui_texts.h"
#include "client/pref_files.h"
#include "platform/kernel/code_pages.h"

namespace {

// Keeps recent paths in the settings as numbered values and turns them into menu items. Add and
// Remove read the stored list through Paths, change that copy and write it back whole through
// Store, so no list lives in memory between calls. FillRecentFileItems looks for the run of items
// whose commands RecentFileIndex accepts and puts new ones in its place, with texts from
// RecentFileMenuText. Item i stands for paths[i] of the vector passed in, so a command must be
// resolved against paths in that same order.
constexpr UIText kRecentFileNotice{"Recent File", "最近使ったファイル", "Archivo reciente"};
constexpr size_t kMaxShownCharacters = 60;
constexpr const char* kSection = "Recent File List";

std::string ValueName(int index) { return "File" + std::to_string(index + 1); }

// Characters (not bytes) of a UTF-8 text.
size_t CharacterCount(const std::string& text) {
  // Continuation bytes of UTF-8 have the form 10xxxxxx, so counting the other bytes counts one per
  // character: "Mío" is 4 bytes but 3 characters.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// "/home/…/dictionaries/Mío.zruej": the first folder, then as many of the last components as
// fit; the file name alone when not even that fits.
std::string ShortenedPath(const std::string& path) {
  if (CharacterCount(path) <= kMaxShownCharacters) return path;
  std::vector<std::string> parts;
  // An absolute path begins with a slash, so its first part is empty: "/home/ana/x" splits into
  // "", "home", "ana" and "x". At the last part slash is npos, and the huge count makes substr
  // take the rest.
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  const std::string& name = parts.back();
  // An absolute path keeps its root and first folder ("/home"), a relative one its first folder.
  const size_t kept = parts.front().empty() ? 2 : 1;
  // With nothing between the kept folders and the name there is no middle to leave out.
  if (parts.size() <= kept + 1) return name;
  std::string head;
  for (size_t i = 0; i < kept; ++i) head += (i ? "/" : "") + parts[i];
  head += "/...";
  std::string tail = "/" + name;
  // The test lowers i before the body runs, so the walk starts at the folder just before the name
  // and ends at index kept. Stopping at the first folder that does not fit keeps the tail an
  // unbroken end of the path.
  for (size_t i = parts.size() - 1; i-- > kept;) {
    const std::string longer = "/" + parts[i] + tail;
    if (CharacterCount(head + longer) > kMaxShownCharacters) break;
    tail = longer;
  }
  return CharacterCount(head + tail) <= kMaxShownCharacters ? head + tail : name;
}

std::string DoubledAmpersands(const std::string& text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

bool IsRecentFileItem(const MenuItem& item) { return !item.isPopup && RecentFileIndex(item.command) >= 0; }

// Searches this level first and goes down into popups when it holds no such item. True ends the
// search in the callers too, so one run is replaced.
bool FillIn(std::vector<MenuItem>& items, const std::vector<std::string>& paths, const std::string& currentFolder) {
  const auto first = std::find_if(items.begin(), items.end(), IsRecentFileItem);
  if (first == items.end()) {
    for (MenuItem& item : items)
      if (item.isPopup && FillIn(item.popup, paths, currentFolder)) return true;
    return false;
  }
  const auto last = std::find_if_not(first, items.end(), IsRecentFileItem);
  std::vector<MenuItem> made;
  const int count = std::min(static_cast<int>(paths.size()), RecentFileList::kCapacity);
  for (int i = 0; i < count; ++i)
    made.push_back(
        MenuItem{kCmdRecentFile + i, RecentFileMenuText(i, paths[i], currentFolder), {}, false, true, false});
  // The grayed notice carries the first recent-file command, so the next call still finds a run to
  // replace; with no item left, the place in the menu would be lost.
  if (made.empty()) made.push_back(MenuItem{kCmdRecentFile, kRecentFileNotice.Pick(), {}, false, false, false});
  // The erase invalidates first and last; the position it returns is where the new items belong.
  const auto at = items.erase(first, last);
  items.insert(at, made.begin(), made.end());
  return true;
}

}  // namespace

RecentFileList::RecentFileList(std::string application) : application_(std::move(application)) {}

// Gaps close up: with just "File1" and "File3" stored, the second path has index 1, so an index
// here need not match the value's number.
std::vector<std::string> RecentFileList::Paths() {
  PrefFile file;
  file.SetKeyNames("Zorvander", application_, kSection);
  std::vector<std::string> paths;
  for (int i = 0; i < kCapacity; ++i) {
    std::u16string value;
    if (file.GetUnicodeStringValue(ValueName(i).c_str(), value) && !value.empty())
      paths.push_back(zr::Utf16ToUtf8(value));
  }
  return paths;
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> paths = Paths();
  // Equal paths go before the insert so that the path is listed once. A full list of 10 without it
  // grows to 11, and the resize below drops the oldest.
  std::erase(paths, path);
  paths.insert(paths.begin(), path);
  if (paths.size() > static_cast<size_t>(kCapacity)) paths.resize(kCapacity);
  Store(paths);
}

void RecentFileList::Remove(int index) {
  std::vector<std::string> paths = Paths();
  if (index < 0 || index >= static_cast<int>(paths.size())) return;
  paths.erase(paths.begin() + index);
  Store(paths);
}

// Goes through every slot and deletes those past the end of the list. Otherwise, after three paths
// became two, the old "File3" would come back at the next read.
void RecentFileList::Store(const std::vector<std::string>& paths) {
  PrefFile file;
  file.SetKeyNames("Zorvander", application_, kSection);
  for (int i = 0; i < kCapacity; ++i) {
    if (i < static_cast<int>(paths.size()))
      file.SetUnicodeStringValue(ValueName(i).c_str(), zr::Utf8ToUtf16(paths[i]));
    else
      file.DeleteValue(ValueName(i).c_str());
  }
}

std::string RecentFileMenuText(int index, const std::string& path, const std::string& currentFolder) {
  const std::string number = std::to_string(index + 1);
  const std::string mnemonic = number.substr(0, number.size() - 1) + "&" + number.back();
  std::string shown = path;
  std::string folder = currentFolder;
  // The closing slash keeps the folder "/home/an" from matching "/home/ana/x".
  if (!folder.empty() && !folder.ends_with('/')) folder += '/';
  // A further slash after the folder means the file lies in a subfolder; it then gets the
  // shortened path, since the name alone would hide where it is.
  if (!folder.empty() && path.starts_with(folder) && path.find('/', folder.size()) == std::string::npos)
    shown = path.substr(folder.size());
  else
    shown = ShortenedPath(path);
  // Doubling comes after the shortening, so the added ampersands do not count towards the 60
  // characters, and the mnemonic's own "&" stays single.
  return mnemonic + " " + DoubledAmpersands(shown);
}

void FillRecentFileItems(std::vector<MenuItem>& items, const std::vector<std::string>& paths,
                         const std::string& currentFolder) {
  FillIn(items, paths, currentFolder);
}

int RecentFileIndex(int command) {
  const int index = command - kCmdRecentFile;
  return index >= 0 && index < RecentFileList::kCapacity ? index : -1;
}
