// The entry list pane: look-up results under one heading per word and part of speech, one line
// per translation, drawn by hand so that headings expand and collapse and selected lines show
// inverted in the active pane and framed otherwise; a line too long for the pane shows whole in
// a hover pop-up.
#pragma once

#include <memory>

#include <wx/timer.h>
#include <wx/window.h>

#include "appframework/wx_hover_window.h"
#include "dictworkbench/base/main_window_faces.h"
#include "dictworkbench/panes/entry_list_model.h"

class DictionaryEntryList : public wxWindow, public MainWindowPanel, public HoverWndOwner {
 public:
  // The pane keeps `host` for its life.
  DictionaryEntryList(wxWindow* parent, MainWindowPort& owner, std::unique_ptr<EntryListHost> host);
  ~DictionaryEntryList() override;

  EntryListModel& Model() { return model_; }
  // Files one look-up result and redraws when it lands in the shown part.
  void AddLookupResult(const CachedEntryRef& record, const LookupMatchObject& match = {});
  void ClearRows();
  void RemoveEntries(const std::vector<CachedEntryRef>& records);
  std::vector<CachedEntryRef> GetSelectedEntries() const { return model_.GetSelectedEntries(); }
  void ExpandOrCollapseAll(bool expand, bool onlySelected);
  // Selects exactly the lines of `records` and shows the first.
  void SelectRecords(const std::vector<CachedEntryRef>& records);
  void SetGroupFont(const wxFont& font, bool redraw);
  void SetEntryFont(const wxFont& font, bool redraw);
  // Headings show in the group font (the source language's), lines in the entry font.
  const wxFont& GroupFont() const { return groupFont_; }
  const wxFont& EntryFont() const { return entryFont_; }

  // Draws the shown rows as the pane paints them.
  void Draw(wxDC& dc);
  int RowHeight();
  int TopRow() const { return top_; }
  // Rows shown whole (at least one while any is shown).
  int FullyVisibleRows();
  void ScrollTo(int row);
  void EnsureVisible(int row);

  // MainWindowPanel
  void PanelActivated() override;
  void PanelDeactivated() override;
  void SelectAll(bool select) override;
  void GoToFirst() override;
  bool CanGoToFirst() override { return model_.CanGoToFirst(); }
  void GoToPrevious() override;
  bool CanGoToPrevious() override { return model_.CanGoToPrevious(); }
  void GoToNext() override;
  bool CanGoToNext() override { return model_.CanGoToNext(); }
  void GoToLast() override;
  bool CanGoToLast() override { return model_.CanGoToLast(); }
  void CopySelection() override;
  bool HasFocus() override;

  // HoverWndOwner
  bool MayShowHover() override;
  bool GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) override;
  uint32_t GetHoverDelay() override { return 100; }

 private:
  void OnPaint(wxPaintEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnHoverTimer(wxTimerEvent& event);
  // Files the results that arrived since the last frame, lays the rows out and draws them.
  void FileArrivedResults();
  // One navigation command, with the caret kept in view.
  void Navigate(void (EntryListModel::*go)());
  void Relayout();
  void Changed();
  // The row under a client point, or -1.
  int RowAt(const wxPoint& point);
  wxRect RowRect(int row);
  const wxFont& RowFont(int row);

  MainWindowPort& owner_;
  std::unique_ptr<EntryListHost> host_;
  EntryListModel model_;
  wxFont groupFont_, entryFont_;
  int rowHeight_ = -1;
  int top_ = 0;
  bool active_ = false;
  bool layoutPending_ = false;
  wxTimer hoverTimer_;
  wxTimer fileTimer_;
};
