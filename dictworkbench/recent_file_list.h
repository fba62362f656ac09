// The workbench's recent-file list: the dictionary files opened last, newest first, kept in the
// program's settings so that every window and every later start sees them, and the File menu's
// items that stand for them.
#pragma once

#include <string>
#include <vector>

#include "dictworkbench/base/workbench_menus.h"

// HKEY_CURRENT_USER\Software\Zorvander\<application>\Recent File List, values "File1" to "File10"
// (UTF-16 strings; "File1" the newest). The list is read from the settings at every use, so a
// change made by another window or another copy of the program is seen at once.
class RecentFileList {
 public:
  static constexpr int kCapacity = 10;

  explicit RecentFileList(std::string application = "Lexiscope");

  // The stored paths, newest first; empty and missing values are skipped.
  std::vector<std::string> Paths();
  // Puts the path first; an equal path listed before moves up, and the oldest one beyond the
  // capacity goes. An empty path changes nothing.
  void Add(const std::string& path);
  // Removes the path at `index` of Paths(); an index outside the list changes nothing.
  void Remove(int index);

 private:
  void Store(const std::vector<std::string>& paths);

  std::string application_;
};

// The menu text of the recent file at `index` (from 0): its number as the mnemonic ("&1" … "&9",
// "1&0"), a space and the path, shown as the file name alone when it lies in `currentFolder`, and
// cut in the middle to at most 60 characters otherwise; a "&" of the path is doubled so that it
// shows as itself.
std::string RecentFileMenuText(int index, const std::string& path, const std::string& currentFolder);

// Replaces the run of recent-file items (commands 57616 to 57631) found at any depth of `items`
// with one item per path, 57616 + its index (at most the list's capacity), or with the grayed
// "Recent File" notice when there are none. Menus without such items are left alone.
void FillRecentFileItems(std::vector<MenuItem>& items, const std::vector<std::string>& paths,
                         const std::string& currentFolder);

// The recent file a command stands for, or -1 outside 57616 .. 57616 + capacity - 1.
int RecentFileIndex(int command);
