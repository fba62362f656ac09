// The Dictionaries pane: every open dictionary in a row of seven columns under a header strip,
// a check box that puts a dictionary in or out of the search set, sorting by a header click, the
// context menu 4102 (open, remove, browse in a new window, import, paste, reset weights), and
// entries dropped from elsewhere imported into a user dictionary.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/font.h>

#include "appframework/wx_hover_window.h"
#include "dictworkbench/panes/dictionary_summary.h"
#include "dictworkbench/panes/wx_header_ctrl_owner.h"
#include "dictworkbench/base/workbench_preferences.h"

class DictSummaryPane;
class wxScrollWinEvent;
class wxHeaderCtrlEvent;

// What the pane asks of the main window.
class DictionariesPaneHost {
 public:
  virtual ~DictionariesPaneHost() = default;
  virtual std::vector<OpenDictionaryInfo> GetDictionaries() = 0;
  virtual LexiscopePrefFile& Preferences() = 0;
  // False while the main window's context menus are switched off.
  virtual bool ContextMenusShown() = 0;
  // The program's own window, which lets the user open and close dictionaries.
  virtual bool CanOpenAndCloseDictionaries() = 0;
  virtual bool CustomSearchEnabled() = 0;
  virtual bool ClipboardHasEntries() = 0;
  // The main window comes to the top and runs its Open command.
  virtual void OpenDictionary() = 0;
  virtual void CloseDictionary(const std::u16string& mangledName) = 0;
  // Starts this program again on the one dictionary.
  virtual void BrowseDictionary(const std::u16string& mangledName) = 0;
  virtual void ImportEntriesFromFile(const std::u16string& mangledName) = 0;
  virtual void PasteEntriesInto(const std::u16string& mangledName) = 0;
  // Dropped entries: the private format's bytes as they came (from any program), imported into
  // the dictionary once checked.
  virtual void ImportDroppedEntries(const std::u16string& mangledName, const unsigned char* data, size_t size) = 0;
  virtual void ResetAllWeights(const OpenDictionaryInfo& record) = 0;
  virtual void ShowOptions(int startPage) = 0;
  virtual void CustomizeSearchList() = 0;
  // The new search set: the dictionaries of these mangled names.
  virtual void SetSearchDictionaries(const std::vector<std::u16string>& mangledNames) = 0;
  // The pane's preferred height changed with its horizontal scroll bar.
  virtual void PaneHeightChanged() = 0;
};

class DictionarySummaryView : public HeaderCtrlOwner {
 public:
  static constexpr int kHeaderId = 200;

  DictionarySummaryView(wxWindow* parent, DictionariesPaneHost& host, int uiLanguage, wxWindowID id = wxID_ANY);

  // HeaderColumnSet
  std::string GetColumnKey(int column) override { return DictSummaryColumnKey(column); }
  std::u16string GetColumnTitle(int column) override;
  std::string GetShownSuffix() override { return "_DictSummary_Shown"; }
  std::string GetWidthSuffix() override { return "_DictSummary_Width"; }
  int GetFirstColumn() override { return kDictSummaryFirstColumn; }
  int GetLastColumn() override { return kDictSummaryLastColumn; }
  RegistryInterface& GetPrefFile() override;
  void WriteDefaultColumnPrefs() override;
  std::u16string GetPaneTitle() override;
  bool ShowsTitle(int column) override { return column != kDictSummaryUsedColumn; }
  void ColumnsChanged() override { Reload(); }

  // The rows again from the main window's records (selection and sort order are lost).
  void Reload();
  void SetFonts();
  // The rows' height plus the header and, when it shows, the horizontal scroll bar.
  int GetPreferredHeight();
  // Menu 4102 with its items enabled as the pane's state says, tidied as it would open.
  std::vector<MenuItem> PrepareContextMenu();
  // Runs an item of menu 4102; false when the item is disabled.
  bool RunCommand(int command);

  DictSummaryPane* Rows() const { return rows_; }
  DictionariesPaneHost& Host() { return host_; }
  int UILanguage() const { return uiLanguage_; }
  const wxFont& BodyFont() const { return bodyFont_; }
  const wxFont& HeaderFont() const { return headerFont_; }
  int HeaderItemAt(int x, wxRect& rect, std::u16string& title) { return HitTestHeader(x, rect, title); }

 private:
  void OnSize(wxSizeEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnHeaderResizing(wxHeaderCtrlEvent& event);
  void OnHeaderClick(wxHeaderCtrlEvent& event);
  void ScrollHorizontally(int position);
  // Follows the horizontal scroll bar's coming and going.
  void NoteHorizontalBar();

  DictionariesPaneHost& host_;
  const int uiLanguage_;
  DictSummaryPane* rows_ = nullptr;
  wxFont bodyFont_, headerFont_;
  bool horizontalBarShown_ = false;
};

// The rows under the header: drawing, single selection, the check box, scrolling and hovering.
class DictSummaryPane : public wxWindow, public HoverWndOwnerMixin {
 public:
  explicit DictSummaryPane(DictionarySummaryView* view);

  void SetDictionaries(const std::vector<OpenDictionaryInfo>& records);
  DictSummaryRows& Model() { return model_; }
  DictionarySummaryView* View() const { return view_; }
  int RowHeight();
  // The row at the client y, -1 where there is none.
  int HitRow(int y);
  void MakeRowVisible(int row);
  void ScrollToRow(int row);
  void Relayout();
  void VerticalScroll(const wxScrollWinEvent& event);
  // Starts this program on the selected dictionary (one selected, more than one open).
  void BrowseSelected();
  // The cell rectangle of the header position in the row (client coordinates); empty when the
  // column is out of view.
  wxRect CellRect(int row, size_t position);

  using ColumnExtent = HeaderCtrlOwner::ColumnExtent;
  std::vector<ColumnExtent> ColumnExtents();
  std::vector<int> ShownColumns();

  bool GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) override;
  wxRect HoverRegion() override;
  uint32_t GetHoverDelay() override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void PaintCheckBox(wxDC& dc, const wxRect& cell, bool checked);
  // Follows the button over the check box of the row; true when it was let go inside the cell.
  bool TrackCheckBox(int row, const wxRect& cell);
  void ToggleSearch(int row);

  DictionarySummaryView* view_;
  DictSummaryRows model_;
  int topRow_ = 0;
  int lineHeight_ = -1;
};

// Accepts the workbench's entries dragged over a modifiable user dictionary's row and imports
// them there.
class DictionaryDropTarget : public wxDropTarget {
 public:
  explicit DictionaryDropTarget(DictSummaryPane* pane);
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return OnDragOver(x, y, def); }
  bool OnDrop(wxCoord x, wxCoord y) override;
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

 private:
  // The row that takes a drop at the point, or -1.
  int TargetRow(wxCoord x, wxCoord y);
  DictSummaryPane* pane_;
  wxCustomDataObject* data_;
};

// Bitmap 203, the tick of a searched dictionary.
wxBitmap UsedInSearchBitmap();
