// Tests of the recent-file list: its order and capacity in a private registry as a second window
// sees it, and the File menu's items made from it in the three interface languages (the dumps
// of that menu are with the menus' own).
#include "dictworkbench/recent_file_list.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "appframework/tests/framework_test_support.h"
#include "client/pref_files.h"
#include "platform/registry/temporary_registry.h"

namespace {

std::string Numbered(int n) { return "/home/ana/dicts/d" + std::to_string(n) + ".zruej"; }

TEST(RecentFileListTest, NewestFirstWithoutRepeatsUpToTen) {
  zr::TemporaryRegistry registry;
  RecentFileList list;
  EXPECT_TRUE(list.Paths().empty());
  list.Add("/a.zruej");
  list.Add("/b.zruej");
  list.Add("/a.zruej");  // listed before: moves up, not twice
  list.Add("");          // nothing to list
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/a.zruej", "/b.zruej"}));
  // Paths differ in letter case on this system: both stay.
  list.Add("/A.zruej");
  EXPECT_EQ(list.Paths().size(), 3u);
  for (int n = 0; n < 12; ++n) list.Add(Numbered(n));
  const std::vector<std::string> paths = list.Paths();
  ASSERT_EQ(paths.size(), 10u);
  EXPECT_EQ(paths.front(), Numbered(11));
  EXPECT_EQ(paths.back(), Numbered(2));
  // Another window (another object over the same settings) sees the same list.
  EXPECT_EQ(RecentFileList().Paths(), paths);
}

TEST(RecentFileListTest, RemovingKeepsTheOthersInOrderAndSkipsGaps) {
  zr::TemporaryRegistry registry;
  RecentFileList list;
  for (int n = 0; n < 3; ++n) list.Add(Numbered(n));
  list.Remove(1);
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{Numbered(2), Numbered(0)}));
  list.Remove(5);   // beyond the list
  list.Remove(-1);  // likewise
  EXPECT_EQ(list.Paths().size(), 2u);
  // Values another program left empty or missing are no entries.
  PrefFile file;
  file.SetKeyNames("Zorvander", "Lexiscope", "Recent File List");
  file.SetUnicodeStringValue("File1", u"");
  file.SetUnicodeStringValue("File4", u"/x/Mío.zruej");
  EXPECT_EQ(list.Paths(), (std::vector<std::string>{Numbered(0), "/x/Mío.zruej"}));
}

TEST(RecentFileListTest, MenuTexts) {
  const std::string longPath =
      "/home/ana/a-rather-long-folder-name/another-long-folder-name/third-folder/dictionary.zruej";
  struct Case {
    int index;
    std::string path;
    std::string folder;
    std::string text;
  } cases[] = {
      {0, "/home/ana/Mío.zruej", "/tmp", "&1 /home/ana/Mío.zruej"},
      {8, "/home/ana/b.zruej", "/tmp", "&9 /home/ana/b.zruej"},
      {9, "/home/ana/b.zruej", "/tmp", "1&0 /home/ana/b.zruej"},
      // In the current folder the name alone; not for a file further down.
      {0, "/home/ana/b.zruej", "/home/ana", "&1 b.zruej"},
      {0, "/home/ana/x/b.zruej", "/home/ana/", "&1 /home/ana/x/b.zruej"},
      {1, "/home/R&D/b.zruej", "/tmp", "&2 /home/R&&D/b.zruej"},
      // Long paths keep their first folder and as much of their end as fits in 60 characters.
      {0, longPath, "/tmp", "&1 /home/.../third-folder/dictionary.zruej"},
      {0, "/" + std::string(70, 'x') + ".zruej", "/tmp", "&1 " + std::string(70, 'x') + ".zruej"},
  };
  for (const Case& c : cases) EXPECT_EQ(RecentFileMenuText(c.index, c.path, c.folder), c.text) << c.path;
}

TEST(RecentFileListTest, FileMenuItemsInEachLanguage) {
  const char* notices[] = {"Recent File", "最近使ったファイル", "Archivo reciente"};
  for (int language = 0; language < 3; ++language) {
    ScopedUILanguage scoped(language);
    std::vector<MenuItem> bar = MenuBar(language);
    // No files: the grayed notice stands where the list goes.
    FillRecentFileItems(bar, {}, "/tmp");
    const MenuItem* notice = FindMenuItem(bar, kCmdRecentFile);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text, notices[language]);
    EXPECT_FALSE(notice->enabled);
    // Twelve files: ten items in order between Export Entries' separator and Exit's.
    std::vector<std::string> paths;
    for (int n = 0; n < 12; ++n) paths.push_back(Numbered(n));
    FillRecentFileItems(bar, paths, "/tmp");
    const std::vector<MenuItem>& file = bar.front().popup;
    std::vector<int> commands;
    for (const MenuItem& item : file) commands.push_back(item.command);
    const auto first = std::find(commands.begin(), commands.end(), kCmdRecentFile);
    ASSERT_NE(first, commands.end());
    for (int n = 0; n < 10; ++n) {
      EXPECT_EQ(first[n], kCmdRecentFile + n);
      EXPECT_TRUE(file[first - commands.begin() + n].enabled);
    }
    EXPECT_EQ(first[10], 0);  // the separator before Exit
    EXPECT_EQ(first[11], kCmdExit);
    EXPECT_EQ(FindMenuItem(bar, kCmdRecentFile + 1)->text, "&2 " + Numbered(1));
    // Filled again with fewer files, the old items go.
    FillRecentFileItems(bar, {paths[0]}, "/tmp");
    EXPECT_NE(FindMenuItem(bar, kCmdRecentFile), nullptr);
    EXPECT_EQ(FindMenuItem(bar, kCmdRecentFile + 1), nullptr);
  }
  // A menu without the list's place is left alone.
  std::vector<MenuItem> context{MainContextMenu(0)};
  const std::string before = MenuJson(context);
  FillRecentFileItems(context, {"/a.zruej"}, "/tmp");
  EXPECT_EQ(MenuJson(context), before);
  EXPECT_EQ(RecentFileIndex(kCmdRecentFile + 9), 9);
  EXPECT_EQ(RecentFileIndex(kCmdRecentFile + 10), -1);
  EXPECT_EQ(RecentFileIndex(kCmdRecentFile - 1), -1);
}

}  // namespace
