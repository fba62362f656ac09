// The Dictionaries pane on a display: its columns and rows in the three languages against
// checked-in dumps, menu 4102 as it opens over a user and a system dictionary, the commands
// reaching the main window with the selected dictionary, the column defaults, the preferred
// height and a sort by a header click.
#include "dictworkbench/panes/wx_dictionary_summary.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/headerctrl.h>

#include "appframework/tests/wx_test_support.h"
#include "dictworkbench/panes/tests/dictionaries_pane_fakes.h"
#include "dictworkbench/panes/tests/pane_window_support.h"
#include "platform/registry/temporary_registry.h"

namespace {

using pane_testing::Quoted;

using dictionaries_testing::RecordingDictionariesHost;

class DictionariesPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
  }
  void TearDown() override {
    if (frame) frame->Destroy();
    if (wxTheApp) wxTheApp->Yield(true);
  }
  void Open(int language, wxSize size = wxSize(760, 160)) {
    if (frame) frame->Destroy();
    frame = new wxFrame(nullptr, wxID_ANY, "Dictionaries", wxDefaultPosition, size);
    view = new DictionarySummaryView(frame, host, language);
    frame->Show();
    zr::ui::SettleUntil(zr::ui::DrawnAgain(view->Rows()), std::chrono::seconds(10), "the rows drawn");
  }
  void Click(int row, int x) {
    DictSummaryPane* rows = view->Rows();
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(x, row * rows->RowHeight() + rows->RowHeight() / 2));
    rows->GetEventHandler()->ProcessEvent(down);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (size_t i = 0; i < view->Rows()->Model().RowCount(); ++i)
      names.push_back(zr::Utf16ToUtf8(view->Rows()->Model().Row(i).info.displayName));
    return names;
  }
  std::string PaneJson() {
    std::string json = "{\n  \"columns\": [\n" + pane_testing::HeaderItemsJson(view->GetHeaderCtrl());
    json += "  ],\n  \"rows\": [\n";
    const DictSummaryRows& model = view->Rows()->Model();
    for (size_t row = 0; row < model.RowCount(); ++row) {
      json += "    [";
      for (size_t i = 0; i < model.Row(row).cells.size(); ++i)
        json += (i ? ", " : "") + Quoted(model.Row(row).cells[i]);
      json += std::string("]") + (row + 1 < model.RowCount() ? ",\n" : "\n");
    }
    return json + "  ],\n  \"menu 4102\": " + MenuJson(DictSummaryContextMenu(view->UILanguage()).popup) + "\n}\n";
  }

  zr::TemporaryRegistry registry;
  RecordingDictionariesHost host;
  wxFrame* frame = nullptr;
  DictionarySummaryView* view = nullptr;
};

TEST_F(DictionariesPaneTest, ColumnsRowsAndMenuInEachLanguage) {
  for (int language : {0, 1, 2}) {
    Open(language);
    ASSERT_EQ(view->GetHeaderCtrl()->GetItemCount(), 7) << language;
    // The check-box column has no title and is 18 pixels wide on a fresh profile.
    EXPECT_EQ(view->GetHeaderCtrl()->GetItemTitle(0), u"");
    EXPECT_EQ(view->GetHeaderCtrl()->GetItemWidth(0), kDictSummaryUsedColumnWidth);
    pane_testing::MaybeScreenshot(frame, "dictionaries-pane-" + std::to_string(language) + ".png");
    pane_testing::ExpectMatchesFile(PaneJson(), ZR_DICTIONARIES_EXPECTED_DIR,
                                    "dictionaries-pane-" + std::to_string(language) + ".json");
  }
}

TEST_F(DictionariesPaneTest, MenuFollowsTheSelectedDictionary) {
  Open(0);
  const auto commands = [&] {
    std::vector<int> ids;
    for (const MenuItem& item : view->PrepareContextMenu()) ids.push_back(item.command);
    return ids;
  };
  // Nothing selected: open and the options; the custom search the main window allows.
  EXPECT_EQ(commands(), (std::vector<int>{kCmdOpen, 0, kCmdOptions, kCmdCustomSearch}));
  Click(1, 100);  // the user dictionary
  EXPECT_EQ(commands(), (std::vector<int>{kCmdOpen, kCmdDelete, kCmdBrowseDictionary, 0, kCmdFirstImportInto, kCmdPaste,
                                          0, kCmdFirstResetWeights, 0, kCmdOptions, kCmdCustomSearch}));
  host.clipboardHasEntries = false;
  Click(0, 100);  // the system dictionary: nothing to import into
  EXPECT_EQ(commands(), (std::vector<int>{kCmdOpen, kCmdDelete, kCmdBrowseDictionary, 0, kCmdFirstResetWeights, 0,
                                          kCmdOptions, kCmdCustomSearch}));
  host.canOpenAndClose = false;
  EXPECT_EQ(commands(), (std::vector<int>{kCmdFirstResetWeights, 0, kCmdOptions, kCmdCustomSearch}));
}

TEST_F(DictionariesPaneTest, CommandsReachTheMainWindowWithTheSelectedName) {
  Open(0);
  EXPECT_FALSE(view->RunCommand(kCmdPaste));  // nothing selected
  Click(1, 100);
  for (int command :
       std::initializer_list<int>{kCmdFirstImportInto, kCmdPaste, kCmdFirstResetWeights, kCmdBrowseDictionary,
                                  kCmdDelete, kCmdOpen, kCmdOptions, kCmdCustomSearch})
    EXPECT_TRUE(view->RunCommand(command)) << command;
  EXPECT_EQ(host.calls, (std::vector<std::string>{"import Mis palabras.zruej", "paste Mis palabras.zruej",
                                                  "reset Mis palabras.zruej", "browse Mis palabras.zruej",
                                                  "close Mis palabras.zruej", "open", "options 1", "custom"}));
  // A double click browses too, but not with one dictionary open.
  host.calls.clear();
  host.records.resize(1);
  view->Reload();
  Click(0, 100);
  EXPECT_FALSE(view->RunCommand(kCmdBrowseDictionary));
  view->Rows()->BrowseSelected();
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(DictionariesPaneTest, HeaderClickSortsAndAReloadRestoresTheOrder) {
  Open(0);
  wxHeaderCtrlEvent click(wxEVT_HEADER_CLICK, DictionarySummaryView::kHeaderId);
  click.SetColumn(5);  // # Entries
  click.SetEventObject(view->GetHeaderCtrl());
  view->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Medicine", "Mis palabras", "System"}));
  click.SetColumn(3);  // Type
  view->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(Names(), (std::vector<std::string>{"System", "Medicine", "Mis palabras"}));
  view->Reload();
  EXPECT_EQ(Names(), (std::vector<std::string>{"System", "Mis palabras", "Medicine"}));
}

TEST_F(DictionariesPaneTest, PreferredHeightCountsRowsHeaderAndScrollBar) {
  Open(0, wxSize(1200, 200));
  const int rows = 3 * view->Rows()->RowHeight();
  EXPECT_EQ(view->GetPreferredHeight(), rows + 18);
  // Narrower than its columns, the pane shows its scroll bar, 14 pixels more, and asks to be laid
  // out again.
  // (The pane alone is narrowed: a window manager may keep the frame's size.)
  view->SetSize(300, 150);
  const auto askedForHeight = [&] {
    return std::find(host.calls.begin(), host.calls.end(), "height") != host.calls.end();
  };
  zr::ui::SettleUntil([&] { return view->GetPreferredHeight() == rows + 32 && askedForHeight(); },
                      std::chrono::seconds(10), "the scroll bar and the request to be laid out again");
  EXPECT_EQ(view->GetPreferredHeight(), rows + 32);
  EXPECT_TRUE(askedForHeight());
}

}  // namespace
