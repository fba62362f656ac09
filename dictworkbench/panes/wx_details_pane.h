// The Details pane: the selected look-up results in a table of up to sixteen columns under a
// header strip, sorted by a click on a column, selected with Shift and Ctrl, deleted after a
// question, dragged out to other windows in the engine's export text, their weights moved with
// a slider drawn in the Weight cell, texts too long for a cell shown whole in a hover.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/font.h>

#include "appframework/wx_hover_window.h"
#include "dictworkbench/base/main_window_faces.h"
#include "dictworkbench/panes/details_deletion.h"
#include "dictworkbench/panes/details_texts.h"
#include "dictworkbench/panes/wx_header_ctrl_owner.h"

class SummaryView;
class wxScrollWinEvent;
class wxHeaderCtrlEvent;

// The private format of entries dragged or copied between dictionaries: the engine's export text
// as UTF-16 little-endian, ended by a zero character.
inline constexpr const char* kEntryExportFormat = "DictionaryBrowsing_ExportImport";

// True while the left, middle or right mouse button is down.
bool IsAnyMouseButtonDown();

// What the pane's window needs of the main window beyond the rows' host.
class DetailsWindowHost : public DetailsPaneHost {
 public:
  virtual void SetActivePanel(MainWindowPanel* panel) = 0;
  virtual bool IsActivePanel(const MainWindowPanel* panel) = 0;
  // A double click: the entry editor panel comes up.
  virtual void ShowEntryEditor() = 0;
  // The one selected record's weights were moved in its cell: the editor takes them for saving.
  virtual void NotifyLearningCountChanged(const CachedEntryRef& record) = 0;
  // False while the main window's context menus are switched off.
  virtual bool ContextMenusShown() = 0;
  // Shows the pane's context menu as the main window's own, at the screen point.
  virtual void ShowContextMenu(const MenuItem& menu, const wxPoint& screen) = 0;
  // A failure of a key's operation (a deletion), reported as the commands' failures are.
  virtual void ReportFailure(std::exception_ptr failure) = 0;
  virtual LexiscopePrefFile& Preferences() = 0;
  // The open engine's source and translation language names, for the cells' fonts.
  virtual std::u16string SourceLanguage() = 0;
  virtual std::u16string TranslationLanguage() = 0;
};

class DictionaryEntryDetails : public HeaderCtrlOwner, public MainWindowPanel {
 public:
  static constexpr int kHeaderId = 200;

  DictionaryEntryDetails(wxWindow* parent, DetailsWindowHost& host, int uiLanguage);

  // HeaderColumnSet
  std::string GetColumnKey(int column) override;
  std::u16string GetColumnTitle(int column) override;
  std::string GetShownSuffix() override { return "_DictEntryDetails_Shown"; }
  std::string GetWidthSuffix() override { return "_DictEntryDetails_Width"; }
  int GetFirstColumn() override { return kDetailsFirstColumn; }
  int GetLastColumn() override { return kDetailsLastColumn; }
  RegistryInterface& GetPrefFile() override;
  void WriteDefaultColumnPrefs() override;
  std::u16string GetPaneTitle() override;
  void ColumnsChanged() override;

  // MainWindowPanel
  void PanelActivated() override;
  void PanelDeactivated() override;
  void SelectAll(bool select) override;
  void GoToFirst() override;
  bool CanGoToFirst() override;
  void GoToPrevious() override;
  bool CanGoToPrevious() override;
  void GoToNext() override;
  bool CanGoToNext() override;
  void GoToLast() override;
  bool CanGoToLast() override;
  void CopySelection() override {}
  bool HasFocus() override;

  // What the main window calls.
  void SetEntries(const std::vector<CachedEntryRef>& entries);
  void RefreshEntry(const CachedEntryRef& record);
  void DictionaryWeightsChanged(const std::u16string& dictionaryDisplayName);
  void ShowCaretEntryInEditor();
  std::vector<CachedEntryRef> GetSelectedEntries() const;
  void UpdateFonts();
  int EntryCount() const;
  int SelectedCount() const;
  bool SelectionIsModifiable() const;
  void SetTestAllRows(bool testAllRows);
  // Cut and Delete: enabled while the selection may be changed.
  bool CanModifySelection() const { return SelectionIsModifiable(); }
  // Throws the failure of a deletion (after removing the entries it did delete).
  void DeleteSelectedEntries();
  // Command 5012, enabled while something is selected.
  void ResetSelectedWeights();
  bool CanResetWeights() const { return SelectedCount() != 0; }

  SummaryView* Body() const { return body_; }
  DetailsWindowHost& Host() { return host_; }
  int UILanguage() const { return uiLanguage_; }
  // The font a column's cells are drawn in.
  const wxFont& ColumnFont(int column) const;
  const wxFont& HeaderFont() const { return headerFont_; }
  // The header item under the pane's client x, for the hover over the strip.
  int HeaderItemAt(int x, wxRect& rect, std::u16string& title) { return HitTestHeader(x, rect, title); }

 private:
  void OnSize(wxSizeEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnHeaderResizing(wxHeaderCtrlEvent& event);
  void OnHeaderClick(wxHeaderCtrlEvent& event);
  void OnResetWeights(wxCommandEvent& event);
  void ScrollHorizontally(int position);

  DetailsWindowHost& host_;
  const int uiLanguage_;
  SummaryView* body_ = nullptr;
  wxFont headerFont_, sourceFont_, translationFont_, cellFont_, italicCellFont_;
};

// The rows below the header: painting, selection by mouse and keys, scrolling, hovering, the
// Weight cell's slider and dragging out.
class SummaryView : public wxWindow, public HoverWndOwnerMixin {
 public:
  explicit SummaryView(DictionaryEntryDetails* owner);

  // The question before deleting, dialog 2439 in the interface language: Delete, Cancel and the
  // box that keeps asking (checked at first).
  class MyDlg : public wxDialog {
   public:
    static constexpr int kQuestionId = 667;
    static constexpr int kAlwaysCheckId = 1232;
    static constexpr int kDeleteId = 1;
    static constexpr int kCancelId = 2;
    MyDlg(wxWindow* parent, int uiLanguage);
    // Shows it modally: true for Delete, with `alwaysCheck` the box's state then. False when the
    // template is missing.
    bool Run(bool& alwaysCheck);
    bool Loaded() const { return loaded_; }

   private:
    bool loaded_ = false;
  };

  DetailsRowModel& Model() { return model_; }
  const DetailsRowModel& Model() const { return model_; }
  bool testAllRows = false;

  // Row geometry: every row is the line height + 2 pixels high.
  int RowHeight();
  int TopRow() const { return topRow_; }
  // The row at the body's client y; -1 below the last row.
  int RowAt(int y);
  int FullyVisibleRows();
  // The row comes into view: a row outside the shown ones becomes the top row; a row cut off at
  // the bottom scrolls the view by one row.
  void MakeRowVisible(int row);
  void ScrollToRow(int row);
  void Relayout();
  // The pane's vertical scroll codes.
  void VerticalScroll(const wxScrollWinEvent& event);

  // The columns shown, left to right, in body coordinates.
  using ColumnExtent = HeaderCtrlOwner::ColumnExtent;
  std::vector<ColumnExtent> ColumnExtents();
  // The cell texts of a record for the columns the header shows.
  std::vector<std::u16string> CellsOf(const CachedEntryRef& record);

  // Dragging out: the selected records in the engine's export text; answers whether the drag
  // was started (the engine offers export and something is selected).
  bool DragSelectedEntries();
  // How many times the export text was made for a drag (the drop target asked for it).
  int DragExports() const { return dragExports_; }

  bool GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) override;
  wxRect HoverRegion() override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseUp(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void PaintRow(wxDC& dc, int row, int top, const std::vector<ColumnExtent>& columns);
  // The Weight cell's slider over the row's cell while the button stays down.
  void TrackWeight(int row, const wxRect& cell, const wxMouseEvent& press);
  void EndPress(bool dragged);

  DictionaryEntryDetails* owner_;
  DetailsRowModel model_;
  int topRow_ = 0;
  int lineHeight_ = -1;
  // A press that may become a drag: where and when (milliseconds).
  bool pressing_ = false;
  wxPoint pressPoint_;
  int64_t pressTime_ = 0;
  int dragExports_ = 0;
};
