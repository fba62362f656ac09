// The Details pane's windows: the pane with its header strip and fonts, and the body that
// paints the rows and answers the mouse and the keys.
#include "dictworkbench/panes/wx_details_pane.h"

#include <algorithm>

#include <wx/dcbuffer.h>
#include <wx/headerctrl.h>
#include <wx/settings.h>
#include <wx/time.h>
#include <wx/utils.h>

#include "appframework/wx_language_fonts.h"
#include "dictworkbench/panes/details_cells.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/export_entries.h"
#include "dictworkbench/panes/learning_slider.h"
#include "dictworkbench/panes/wx_learning_slider.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wx_drag_data.h"

namespace {

constexpr int kHeaderHeight = zr::ui::HeaderCtrl::kHeight;
constexpr int kHeaderWidth = zr::ui::HeaderCtrl::kWidth;
// A release this soon after a press on a selected row, without a drag, is a click.
constexpr int64_t kClickMilliseconds = 100;
// The hover over the header strip leaves out this much at either edge of an item (the divider).
constexpr int kResizeZone = 4;

wxString Wx(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

wxFont PaneFont(const std::u16string& language) {
  LOGFONTA font = GetLanguageLogFont(language, true);
  // A negative lfHeight asks for a character height of 12 units, not a cell height, whatever size
  // the language's font came with.
  font.lfHeight = -12;
  return FontOfLogFont(font);
}

// The Windows key codes the rows take.
int WindowsKey(int key) {
  // Zero stands for a key the rows do not take; OnKeyDown passes such a key on.
  switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return 0x0D;
    case WXK_EXECUTE: return 0x2B;
    case WXK_UP:
    case WXK_NUMPAD_UP: return 0x26;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return 0x28;
    default: return 0;
  }
}

int ModifierFlags(bool shift, bool control) { return (shift ? kDetailsShift : 0) | (control ? kDetailsControl : 0); }

}  // namespace

// Asks for the present state of the buttons, not the state at the time of an event. OnMouseDown
// uses the difference to notice that a press was released before it was handled.
bool IsAnyMouseButtonDown() {
  const wxMouseState state = wxGetMouseState();
  return state.LeftIsDown() || state.MiddleIsDown() || state.RightIsDown();
}

// ---- DictionaryEntryDetails ---------------------------------------------------------------------

DictionaryEntryDetails::DictionaryEntryDetails(wxWindow* parent, DetailsWindowHost& host, int uiLanguage)
    : HeaderCtrlOwner(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxWANTS_CHARS),
      host_(host),
      uiLanguage_(uiLanguage) {
  SetName("DictionaryEntryDetails");
  // Sets the header's font only when there is a header, so the constructor sets that font itself
  // after CreateHeader.
  UpdateFonts();
  // The pane is the body's wxWidgets parent and destroys it, so body_ is a plain pointer that is
  // not deleted here.
  body_ = new SummaryView(this);
  CreateHeader(kHeaderId);
  GetHeaderCtrl()->SetFont(headerFont_);
  Bind(wxEVT_SIZE, &DictionaryEntryDetails::OnSize, this);
  Bind(wxEVT_CONTEXT_MENU, &DictionaryEntryDetails::OnContextMenu, this);
  // The scroll bars belong to the pane and not to the body, so their events arrive here and
  // OnScroll passes the vertical ones to the body.
  for (const auto& type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
    Bind(type, &DictionaryEntryDetails::OnScroll, this);
  }
  Bind(wxEVT_HEADER_RESIZING, &DictionaryEntryDetails::OnHeaderResizing, this, kHeaderId);
  // Shares the handler with the running resize; OnHeaderResizing tells the two apart by the event
  // type.
  Bind(wxEVT_HEADER_END_RESIZE, &DictionaryEntryDetails::OnHeaderResizing, this, kHeaderId);
  Bind(wxEVT_HEADER_CLICK, &DictionaryEntryDetails::OnHeaderClick, this, kHeaderId);
  Bind(wxEVT_MENU, &DictionaryEntryDetails::OnResetWeights, this, kCmdResetWeights);
}

std::string DictionaryEntryDetails::GetColumnKey(int column) { return DetailsColumnKey(column, uiLanguage_); }

std::u16string DictionaryEntryDetails::GetColumnTitle(int column) {
  return zr::Utf8ToUtf16(DetailsColumnTitle(column, uiLanguage_));
}

RegistryInterface& DictionaryEntryDetails::GetPrefFile() { return host_.Preferences(); }

void DictionaryEntryDetails::WriteDefaultColumnPrefs() {
  for (int column = kDetailsFirstColumn; column <= kDetailsLastColumn; ++column)
    SetColumnShown(column, DetailsColumnShownByDefault(column));
}

std::u16string DictionaryEntryDetails::GetPaneTitle() { return zr::Utf8ToUtf16(DetailsPaneTitle(uiLanguage_)); }

// Rows keep their texts in the order of the header's items, so a change of columns makes the
// stored texts stale. They are rebuilt before the body is laid out and painted again.
void DictionaryEntryDetails::ColumnsChanged() {
  if (!body_) return;
  body_->Model().RebuildRows([this](const CachedEntryRef& record) { return body_->CellsOf(record); });
  body_->Relayout();
}

// Being active changes only how PaintRow marks the selected rows, so a repaint is enough here and
// on deactivation.
void DictionaryEntryDetails::PanelActivated() { body_->Refresh(); }
void DictionaryEntryDetails::PanelDeactivated() { body_->Refresh(); }

void DictionaryEntryDetails::SelectAll(bool select) {
  body_->Model().SelectAll(select);
  body_->Refresh();
}

// The model moves the caret and the body then scrolls to it. With no caret the row is negative,
// which MakeRowVisible ignores; the other three moves work the same way.
void DictionaryEntryDetails::GoToFirst() {
  body_->Model().GoToFirst();
  body_->MakeRowVisible(body_->Model().Caret());
}
bool DictionaryEntryDetails::CanGoToFirst() { return body_->Model().CanGoToFirst(); }
void DictionaryEntryDetails::GoToPrevious() {
  body_->Model().GoToPrevious();
  body_->MakeRowVisible(body_->Model().Caret());
}
bool DictionaryEntryDetails::CanGoToPrevious() { return body_->Model().CanGoToPrevious(); }
void DictionaryEntryDetails::GoToNext() {
  body_->Model().GoToNext();
  body_->MakeRowVisible(body_->Model().Caret());
}
bool DictionaryEntryDetails::CanGoToNext() { return body_->Model().CanGoToNext(); }
void DictionaryEntryDetails::GoToLast() {
  body_->Model().GoToLast();
  body_->MakeRowVisible(body_->Model().Caret());
}
bool DictionaryEntryDetails::CanGoToLast() { return body_->Model().CanGoToLast(); }

// Looks at the pane and its body only; focus in another child, such as the header, does not count.
bool DictionaryEntryDetails::HasFocus() {
  const wxWindow* focus = wxWindow::FindFocus();
  return focus && (focus == this || focus == body_);
}

// The model is filled first because ScrollToRow limits the row by the new row count. Relayout then
// repaints even when the top row was already 0, a case in which ScrollToRow does not.
void DictionaryEntryDetails::SetEntries(const std::vector<CachedEntryRef>& entries) {
  wxBusyCursor wait;
  body_->Model().SetEntries(entries, [this](const CachedEntryRef& record) { return body_->CellsOf(record); });
  body_->ScrollToRow(0);
  body_->Relayout();
}

// An empty answer from the model means that nothing shown was touched, and the repaint is saved.
void DictionaryEntryDetails::RefreshEntry(const CachedEntryRef& record) {
  if (!body_->Model().RefreshEntry(record, [this](const CachedEntryRef& r) { return body_->CellsOf(r); }).empty())
    body_->Refresh();
}

// Repaints the view in any case, since weights are drawn from the entries themselves, but tells
// the host only if a selected row belongs to the named dictionary, and then once, however many
// such rows there are.
void DictionaryEntryDetails::DictionaryWeightsChanged(const std::u16string& dictionaryDisplayName) {
  bool selectedChanged = false;
  const DetailsRowModel& model = body_->Model();
  for (size_t i = 0; i < model.RowCount(); ++i) {
    if (model.Row(i).entry->dictionaryDisplayName == dictionaryDisplayName && model.Row(i).selected)
      selectedChanged = true;
  }
  body_->Refresh();
  if (selectedChanged) host_.NotifyLearningCountsChanged();
}

void DictionaryEntryDetails::ShowCaretEntryInEditor() {
  const int caret = body_->Model().Caret();
  // A negative caret means no current row; the empty list is passed on so that the host still
  // hears of it.
  if (caret < 0) {
    host_.ShowEntriesInEditor({});
  } else {
    host_.ShowEntriesInEditor({body_->Model().Row(caret).entry});
  }
}

std::vector<CachedEntryRef> DictionaryEntryDetails::GetSelectedEntries() const {
  return body_->Model().SelectedEntries();
}

// Asks the host for the language names afresh, so it has to run again when they change. The italic
// font is derived from the cell font and must be set after it.
void DictionaryEntryDetails::UpdateFonts() {
  const std::u16string ui = zr::Utf8ToUtf16(UILanguageNameString(uiLanguage_));
  headerFont_ = PaneFont(ui);
  cellFont_ = PaneFont(ui);
  italicCellFont_ = cellFont_.Italic();
  sourceFont_ = PaneFont(host_.SourceLanguage());
  translationFont_ = PaneFont(host_.TranslationLanguage());
  if (GetHeaderCtrl()) GetHeaderCtrl()->SetFont(headerFont_);
  Refresh();
}

// Returns references to the pane's own font members; a later UpdateFonts changes what they refer
// to.
const wxFont& DictionaryEntryDetails::ColumnFont(int column) const {
  switch (column) {
    case 0:
    case 2: return sourceFont_;
    case 6:
    case 8: return translationFont_;
    case 13: return italicCellFont_;
    default: return cellFont_;
  }
}

int DictionaryEntryDetails::EntryCount() const { return static_cast<int>(body_->Model().RowCount()); }
int DictionaryEntryDetails::SelectedCount() const { return body_->Model().SelectedCount(); }
bool DictionaryEntryDetails::SelectionIsModifiable() const {
  return body_->Model().SelectionIsModifiable(body_->testAllRows);
}
void DictionaryEntryDetails::SetTestAllRows(bool testAllRows) { body_->testAllRows = testAllRows; }

// The pane's question before deleting: dialog 2439 over the main window, the focus given back.
class WxDeleteQuestion : public DeleteQuestion {
 public:
  explicit WxDeleteQuestion(wxWindow* parent, int uiLanguage) : parent_(parent), uiLanguage_(uiLanguage) {}
  // Builds a new dialog for each question, so the box starts checked again each time.
  bool Ask(bool& alwaysCheck) override {
    SummaryView::MyDlg dialog(parent_, uiLanguage_);
    return dialog.Run(alwaysCheck);
  }

 private:
  wxWindow* parent_;
  int uiLanguage_;
};

void DictionaryEntryDetails::DeleteSelectedEntries() {
  WxDeleteQuestion question(wxGetTopLevelParent(this), uiLanguage_);
  // Noted before the dialog can take the focus. The destructor of giveBack restores it on every
  // way out, an exception included, and does nothing if no window of the program had it.
  wxWindow* focus = wxWindow::FindFocus();
  struct GiveFocusBack {
    wxWindow* window;
    ~GiveFocusBack() {
      if (window) window->SetFocus();
    }
  } giveBack{focus};
  try {
    ::DeleteSelectedEntries(body_->Model(), host_, host_.Preferences(), question);
  } catch (...) {
    // A failure can come after some entries are already gone from the model, so the top row and
    // scroll bar are fitted to the remaining rows before the failure goes on to the caller.
    body_->Relayout();
    throw;
  }
  body_->Relayout();
}

// Calls the free function of the same name on the model. The number of rows stays the same, so a
// repaint does without a new layout.
void DictionaryEntryDetails::ResetSelectedWeights() {
  ::ResetSelectedWeights(body_->Model(), host_);
  body_->Refresh();
}

void DictionaryEntryDetails::OnResetWeights(wxCommandEvent&) {
  // The command can arrive with nothing selected, so the condition is tested again here.
  if (CanResetWeights()) ResetSelectedWeights();
}

void DictionaryEntryDetails::OnSize(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  // The strip keeps its present x, so resizing the pane does not undo a horizontal offset; its
  // size does not depend on the pane's.
  if (GetHeaderCtrl()) GetHeaderCtrl()->SetSize(GetHeaderCtrl()->GetPosition().x, 0, kHeaderWidth, kHeaderHeight);
  // The body takes what is left below the strip. The lower limit of 0 keeps the height from going
  // negative in a pane lower than the strip.
  body_->SetSize(0, kHeaderHeight, client.x, std::max(0, client.y - kHeaderHeight));
  UpdateHorizontalScroll();
  Refresh();
  event.Skip();
}

void DictionaryEntryDetails::OnContextMenu(wxContextMenuEvent& event) {
  if (!host_.ContextMenusShown()) return;
  wxPoint screen = event.GetPosition();
  // A menu asked for from the keyboard carries no position; the mouse pointer's place is used
  // instead.
  if (screen == wxDefaultPosition) screen = wxGetMousePosition();
  const wxPoint client = ScreenToClient(screen);
  if (client.y < kHeaderHeight) {
    ShowColumnMenu(screen);
    return;
  }
  // The strip was tested in the pane's coordinates, but RowAt expects the body's, which begin
  // below the strip.
  const int row = body_->RowAt(body_->ScreenToClient(screen).y);
  DetailsRowModel& model = body_->Model();
  // A row outside the selection is first clicked without modifiers, so that the menu acts on it. A
  // click on a selected row leaves the whole selection in place.
  if (row >= 0 && !model.Row(row).selected) {
    model.ClickRow(row, model.Caret(), 0, false);
    body_->Refresh();
  }
  MenuItem menu = DetailsContextMenu(uiLanguage_);
  for (MenuItem& item : menu.popup) {
    // The export item follows the same test as Cut and Delete.
    if (item.command == kCmdExportEntries) item.enabled = SelectionIsModifiable();
  }
  host_.ShowContextMenu(menu, screen);
}

void DictionaryEntryDetails::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() == wxVERTICAL) {
    body_->VerticalScroll(event);
    return;
  }
  ScrollHorizontally(HorizontalScrollTarget(event, body_->GetClientSize().x));
}

void DictionaryEntryDetails::ScrollHorizontally(int position) {
  ScrollColumnsTo(position, body_->GetClientSize().x);
  body_->Refresh();
}

void DictionaryEntryDetails::OnHeaderResizing(wxHeaderCtrlEvent& event) {
  // The body takes its column extents from the owner at each paint, so this repaint lets the rows
  // follow the divider while it is dragged.
  body_->Refresh();
  // A finished drag of a divider keeps the widths.
  if (event.GetEventType() == wxEVT_HEADER_END_RESIZE) {
    SaveColumnWidths();
    UpdateHorizontalScroll();
  }
  event.Skip();
}

void DictionaryEntryDetails::OnHeaderClick(wxHeaderCtrlEvent& event) {
  body_->Model().SortByCell(static_cast<size_t>(event.GetColumn()));
  // Sorting reorders the rows without changing their number; this call is needed for its repaint.
  body_->Relayout();
}

// ---- SummaryView --------------------------------------------------------------------------------

SummaryView::SummaryView(DictionaryEntryDetails* owner)
    : wxWindow(owner, wxID_ANY, wxPoint(0, kHeaderHeight), wxDefaultSize,
               wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      HoverWndOwnerMixin(this),
      owner_(owner),
      model_(owner->Host()) {
  SetName("SummaryView");
  // wxAutoBufferedPaintDC needs this style, which also stops the system from erasing the
  // background before OnPaint and so avoids flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetHoverOwnerWindow(this);
  Bind(wxEVT_PAINT, &SummaryView::OnPaint, this);
  Bind(wxEVT_SIZE, &SummaryView::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &SummaryView::OnMouseDown, this);
  // The second press of a double click arrives as this event and not as a left down; OnMouseDown
  // tells them apart by type.
  Bind(wxEVT_LEFT_DCLICK, &SummaryView::OnMouseDown, this);
  Bind(wxEVT_MOTION, &SummaryView::OnMouseMove, this);
  Bind(wxEVT_LEFT_UP, &SummaryView::OnMouseUp, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &SummaryView::OnCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &SummaryView::OnKeyDown, this);
}

// Takes the tallest line of the source, translation and plain cell fonts, so that each of them
// fits in every row. The value -1 means not measured yet. A tallest line of 14 pixels gives rows
// 16 high.
int SummaryView::RowHeight() {
  if (lineHeight_ < 0) {
    wxClientDC dc(this);
    lineHeight_ = 0;
    for (const wxFont* font : {&owner_->ColumnFont(0), &owner_->ColumnFont(6), &owner_->ColumnFont(3)}) {
      dc.SetFont(*font);
      lineHeight_ = std::max(lineHeight_, dc.GetTextExtent("hi mom").y);
    }
  }
  return lineHeight_ + 2;
}

// Counts whole rows down from the top one: with topRow_ 5 and rows 16 high, y 40 gives 5 + 2 = 7.
// A y above the body also gives -1, since integer division would round it towards row 0.
int SummaryView::RowAt(int y) {
  if (y < 0) return -1;
  const int row = topRow_ + y / RowHeight();
  return row < static_cast<int>(model_.RowCount()) ? row : -1;
}

// A row cut off at the bottom is not counted: 100 pixels with rows 16 high give 6.
int SummaryView::FullyVisibleRows() { return std::max(0, GetClientSize().y / RowHeight()); }

// With topRow_ 10 and 6 full rows, rows 10 to 15 stay where they are, row 16 is the cut-off one
// and moves the top to 11, and row 17 becomes the top row itself, as far as ScrollToRow allows.
void SummaryView::MakeRowVisible(int row) {
  if (row < 0) return;
  const int visible = FullyVisibleRows();
  if (row < topRow_ || row > topRow_ + visible) {
    ScrollToRow(row);
  } else if (row == topRow_ + visible) {
    ScrollToRow(topRow_ + 1);
  }
  // Needed even without scrolling, because callers come here after moving the caret or the
  // selection.
  Refresh();
}

void SummaryView::ScrollToRow(int row) {
  const int rows = static_cast<int>(model_.RowCount());
  // The last row may not rise above the bottom edge: 20 rows with 6 fully visible allow a top row
  // of at most 14. Fewer rows than fit give a negative limit, which becomes 0.
  row = std::max(0, std::min(row, rows - FullyVisibleRows()));
  if (row != topRow_) {
    topRow_ = row;
    Refresh();
  }
  // The bar counts in rows, not pixels. It is set even when the top row stays, as the row count or
  // the window height may have changed.
  owner_->SetScrollbar(wxVERTICAL, topRow_, FullyVisibleRows() + 1, rows);
}

void SummaryView::Relayout() {
  const int rows = static_cast<int>(model_.RowCount());
  // Rows that no longer fill the window scroll back.
  if (topRow_ > 0 && rows - topRow_ < FullyVisibleRows()) topRow_ = std::max(0, rows - FullyVisibleRows());
  // Covers a window too low for one full row: the step above can then leave topRow_ equal to the
  // row count, past the last row.
  if (topRow_ >= rows) topRow_ = 0;
  owner_->SetScrollbar(wxVERTICAL, topRow_, FullyVisibleRows() + 1, rows);
  Refresh();
}

void SummaryView::VerticalScroll(const wxScrollWinEvent& event) {
  const auto type = event.GetEventType();
  int row = topRow_;
  // A page is at least one row, so paging still moves in a window lower than a row. The bottom
  // asks for a row past the end, and a thumb event brings its own position.
  if (type == wxEVT_SCROLLWIN_LINEUP)
    row -= 1;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN)
    row += 1;
  else if (type == wxEVT_SCROLLWIN_PAGEUP)
    row -= std::max(1, FullyVisibleRows());
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
    row += std::max(1, FullyVisibleRows());
  else if (type == wxEVT_SCROLLWIN_TOP)
    row = 0;
  else if (type == wxEVT_SCROLLWIN_BOTTOM)
    row = static_cast<int>(model_.RowCount());
  else
    row = event.GetPosition();
  // The row may be out of range at either end here; ScrollToRow limits it.
  ScrollToRow(row);
}

std::vector<SummaryView::ColumnExtent> SummaryView::ColumnExtents() { return owner_->ColumnExtents(GetClientSize().x); }

// Builds the texts in the order of the header's items, not of the column numbers. PaintRow and
// GetHoverInfo use one index for both the extents and these texts, so the two orders must agree.
// Without a header the column list is empty.
std::vector<std::u16string> SummaryView::CellsOf(const CachedEntryRef& record) {
  std::vector<int> columns;
  if (const zr::ui::HeaderCtrl* header = owner_->GetHeaderCtrl()) {
    for (int position = 0; position < header->GetItemCount(); ++position)
      columns.push_back(header->GetItemColumn(position));
  }
  return DetailsCellTexts(record, columns, owner_->UILanguage());
}

void SummaryView::OnSize(wxSizeEvent& event) {
  // The height decides how many rows fit, so the top row and the scroll bar may both need
  // adjusting.
  Relayout();
  event.Skip();
}

void SummaryView::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize client = GetClientSize();
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.Clear();
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  const std::vector<ColumnExtent> columns = ColumnExtents();
  const int height = RowHeight();
  // Stops at the first row that would begin below the window, so one cut off at the bottom is
  // still painted.
  for (int row = topRow_, top = 0; row < static_cast<int>(model_.RowCount()) && top < client.y; ++row, top += height) {
    PaintRow(dc, row, top, columns);
  }
  // Drawn after the rows, so that the highlight does not cover the dividers, and over the full
  // height, past the last row.
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
  for (const ColumnExtent& column : columns) {
    if (column.visible) dc.DrawLine(column.right - 1, 0, column.right - 1, client.y);
  }
}

void SummaryView::PaintRow(wxDC& dc, int row, int top, const std::vector<ColumnExtent>& columns) {
  const DetailsRow& r = model_.Row(row);
  const int height = RowHeight();
  const wxRect rowRect(0, top, GetClientSize().x, height);
  // A selected row is filled with the highlight colour in the active panel and only framed in an
  // inactive one.
  const bool active = owner_->Host().IsActivePanel(owner_);
  if (r.selected && active) {
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rowRect);
  }
  dc.SetTextForeground(
      wxSystemSettings::GetColour(r.selected && active ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
  for (size_t i = 0; i < columns.size(); ++i) {
    const ColumnExtent& column = columns[i];
    if (!column.visible) continue;
    // Leaves room for the divider at the right and one pixel below: a column from 100 to 180 gives
    // a cell 78 wide, ending before the divider at 179.
    const wxRect cell(column.left, top, column.right - 2 - column.left, height - 1);
    // The weight is drawn from the entry and not from the stored texts, which is why a changed
    // weight needs only a repaint and no rebuilt rows.
    if (column.column == kDetailsWeightColumn) {
      DrawLearningScale(dc, cell, r.entry->learningCounts, r.entry.CommonDefaultLearningCount(), -1, false);
      continue;
    }
    if (i >= r.cells.size() || r.cells[i].empty()) continue;
    dc.SetFont(owner_->ColumnFont(column.column));
    const int textHeight = dc.GetTextExtent("hi mom").y;
    // Centres the text in the height above the bottom pixel: a row 16 high and text 13 high give
    // an offset of (15 - 13) / 2 = 1.
    owner_->DrawCellText(dc, cell, r.cells[i], top + (height - 1 - textHeight) / 2);
  }
  // The frame comes after the cells so that their drawing cannot cover it.
  if (r.selected && !active) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxColour(125, 125, 255)));
    dc.DrawRectangle(rowRect);
  }
  // The caret's dotted frame does not depend on the selection; a row can have either mark without
  // the other.
  if (row == model_.Caret()) {
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_DOT));
    dc.DrawRectangle(rowRect.Deflate(0, 0));
  }
}

void SummaryView::OnMouseDown(wxMouseEvent& event) {
  // Focus and activation come before the row test, so a click below the last row still activates
  // the pane.
  SetFocus();
  owner_->Host().SetActivePanel(owner_);
  const int row = RowAt(event.GetY());
  if (row < 0) return;
  if (event.GetEventType() == wxEVT_LEFT_DCLICK) {
    owner_->Host().ShowEntryEditor();
    return;
  }
  // Control and Command count alike. The model is also told whether a button is still held, as a
  // press that may become a drag can need its selection settled later, in EndPress.
  model_.ClickRow(row, model_.Caret(), ModifierFlags(event.ShiftDown(), event.ControlDown() || event.CmdDown()),
                  IsAnyMouseButtonDown());
  MakeRowVisible(row);
  Refresh();
  // The button went up before the press was handled, so the press ends at once as a quick click.
  // With pressing_ still false, OnMouseUp does not end it a second time.
  if (!IsAnyMouseButtonDown()) {
    model_.EndPress(false, true);
    return;
  }
  for (const ColumnExtent& column : ColumnExtents()) {
    if (column.column != kDetailsWeightColumn || event.GetX() < column.left || event.GetX() >= column.right) continue;
    // The same cell shape that PaintRow uses, so the slider lies exactly over the drawn scale.
    const wxRect cell(column.left, (row - topRow_) * RowHeight(), column.right - 2 - column.left, RowHeight() - 1);
    // Closes the press in the model as a drag and not as a click, because the slider takes over
    // the mouse from here.
    model_.EndPress(true, false);
    TrackWeight(row, cell, event);
    return;
  }
  pressing_ = true;
  pressPoint_ = event.GetPosition();
  pressTime_ = wxGetLocalTimeMillis().GetValue();
  // The capture brings the release here even outside the window. The test keeps the same window
  // from capturing twice.
  if (!HasCapture()) CaptureMouse();
}

void SummaryView::OnMouseMove(wxMouseEvent& event) {
  if (!pressing_ || !event.LeftIsDown()) {
    event.Skip();
    return;
  }
  const int dx = std::abs(event.GetX() - pressPoint_.x), dy = std::abs(event.GetY() - pressPoint_.y);
  // GetMetric answers -1 where the system has no such value; the limit of 1 keeps a press without
  // movement from becoming a drag.
  const int thresholdX = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
  const int thresholdY = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
  // Either direction is enough: with both thresholds at 4, a move of 3 across and 2 down waits,
  // and 4 across starts the drag.
  if (dx < thresholdX && dy < thresholdY) return;
  // The press is closed and the capture released before the drag takes over the mouse.
  EndPress(true);
  DragSelectedEntries();
}

void SummaryView::OnMouseUp(wxMouseEvent& event) {
  if (pressing_) EndPress(false);
  event.Skip();
}

void SummaryView::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // A press interrupted by losing the capture counts as dragged, so it is not taken for a click.
  if (pressing_) EndPress(true);
}

// Clears pressing_ before releasing the mouse, so that an event caused by the release cannot end
// the press again. A release 100 milliseconds after the press is still quick, one after 101 is
// not.
void SummaryView::EndPress(bool dragged) {
  pressing_ = false;
  if (HasCapture()) ReleaseMouse();
  const bool quick = wxGetLocalTimeMillis().GetValue() - pressTime_ <= kClickMilliseconds;
  model_.EndPress(dragged, quick);
  Refresh();
}

bool SummaryView::DragSelectedEntries() {
  const zr::ComPtr<IDispatch> browsing = owner_->Host().BrowsingObject();
  auto exporter = zr::QueryAs<IDictionaryBrowsing_ExportImport>(browsing.Get());
  const std::vector<CachedEntryRef> records = model_.SelectedEntries();
  if (!exporter || records.empty()) return false;
  // The text is made when the callback runs, not when the drag begins. The callback holds its own
  // copies of the exporter and the records, so a later change of selection does not alter what is
  // exported.
  zr::ui::DragOutCopy(this, wxDataFormat(kEntryExportFormat), [this, exporter, records] {
    ++dragExports_;
    std::vector<IDispatch*> entries;
    // These pointers are borrowed from the records that the callback holds, and are used only
    // within this call.
    for (const CachedEntryRef& record : records) entries.push_back(record->entry.Get());
    return zr::ui::Utf16LeWithTerminator(ExportEntriesToText(exporter, entries, nullptr));
  });
  return true;
}

void SummaryView::TrackWeight(int row, const wxRect& cell, const wxMouseEvent& press) {
  // A copy and not a reference into the row, since the rows can be replaced while the slider is
  // tracking.
  const CachedEntryRef record = model_.Row(row).entry;
  auto* slider = new LearningControl(this, wxID_ANY, cell.GetPosition(), cell.GetSize());
  slider->SetDefaultValue(record.CommonDefaultLearningCount());
  const float common = record.CommonLearningCount();
  // A record with one common weight is shown as a single value under an empty name, otherwise with
  // its separate weights. The same test chooses how the result is written back below, so common
  // must not be read again in between.
  if (common != kLearningCountUnknown) {
    slider->SetValues({{u"", common}});
  } else {
    slider->SetValues(record->learningCounts);
  }
  slider->soundOn = owner_->Host().Preferences().ReadBool("UseSoundFeedback", false);
  wxMouseEvent relayed(press);
  relayed.SetEventObject(slider);
  // The press was reported in the body's coordinates; going through the screen turns it into the
  // slider's own. ProcessEvent handles it before returning, so the result can be read right after
  // it.
  relayed.SetPosition(slider->ScreenToClient(ClientToScreen(press.GetPosition())));
  slider->GetEventHandler()->ProcessEvent(relayed);
  // The slider tracks the pointer in a loop of its own, which serves the window's other events
  // too: a look-up that ended meanwhile has listed the pane anew, and the dragged record is no
  // longer the row's. Its weights then belong to no shown entry, and the editor holds another
  // record (perhaps of the same entry, with the stored weights), which a notice would make save
  // those: the drag changes nothing.
  if (row >= static_cast<int>(model_.RowCount()) || !(model_.Row(row).entry == record)) {
    slider->Destroy();
    Refresh();
    return;
  }
  if (slider->changed) {
    // A hover over this cell takes its text from the weights that are about to change.
    RemoveHover();
    if (common != kLearningCountUnknown) {
      record.SetAllLearningCounts(slider->GetValue(u""), false);
    } else {
      record.ReplaceLearningCounts(slider->GetValues());
    }
    // The host is told only if this row is the whole selection; a weight moved on one of several
    // selected rows is changed without this notice.
    if (model_.SelectedCount() == 1 && model_.Row(row).selected) owner_->Host().NotifyLearningCountChanged(record);
  } else {
    // A press that moved nothing just makes the row current.
    model_.SetCaret(row);
    MakeRowVisible(row);
  }
  slider->Destroy();
  Refresh();
}

void SummaryView::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE) {
    // The failure is caught here and handed to the host, since an exception should not travel on
    // through the window system's event handling.
    try {
      owner_->DeleteSelectedEntries();
    } catch (...) {
      owner_->Host().ReportFailure(std::current_exception());
    }
    return;
  }
  const int key = WindowsKey(event.GetKeyCode());
  // Keys that the table or the model does not take are skipped, so that normal processing still
  // sees them.
  if (key == 0 || !model_.KeyDown(key, ModifierFlags(event.ShiftDown(), event.ControlDown() || event.CmdDown()))) {
    event.Skip();
    return;
  }
  MakeRowVisible(model_.Caret());
}

// Stretches the body's screen area upwards over the strip while its bottom stays put: SetTop moves
// the rectangle without resizing it, and the added height makes up for the move. GetHoverInfo then
// sees points over the strip as a negative y.
wxRect SummaryView::HoverRegion() {
  wxRect region = GetScreenRect();
  region.SetTop(region.GetTop() - kHeaderHeight);
  region.SetHeight(region.GetHeight() + kHeaderHeight);
  return region;
}

// Takes the point in screen coordinates and gives the rectangle back in them too. Answers false
// where there is nothing to show, with the outputs then not to be used.
bool SummaryView::GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) {
  if (!IsShownOnScreen()) return false;
  const wxPoint client = ScreenToClient(point);
  const int language = owner_->UILanguage();
  if (client.y < 0) {
    // Over the header strip: an item narrower than its title shows it whole.
    const wxPoint paneClient = owner_->ScreenToClient(point);
    wxRect item;
    std::u16string title;
    if (owner_->HeaderItemAt(paneClient.x, item, title) < 0) return false;
    // For an item from 100 to 199, x from 104 to 195 shows the title, and the rest belongs to the
    // dividers.
    if (paneClient.x < item.GetLeft() + kResizeZone || paneClient.x > item.GetRight() - kResizeZone) return false;
    wxClientDC dc(this);
    dc.SetFont(owner_->HeaderFont());
    if (dc.GetTextExtent(Wx(title)).x <= item.GetWidth()) return false;
    font = owner_->HeaderFont();
    texts = {title};
    rect = wxRect(owner_->ClientToScreen(item.GetPosition()), item.GetSize());
    // Moves the point from the pointer to the item's corner, where the cut-off title begins.
    point = rect.GetPosition();
    return true;
  }
  const int row = RowAt(client.y);
  if (row < 0) return false;
  const DetailsRow& r = model_.Row(row);
  const std::vector<ColumnExtent> columns = ColumnExtents();
  for (size_t i = 0; i < columns.size(); ++i) {
    const ColumnExtent& column = columns[i];
    if (client.x < column.left || client.x >= column.right) continue;
    const wxRect cell(column.left, (row - topRow_) * RowHeight(), column.right - 2 - column.left, RowHeight() - 1);
    if (column.column == kDetailsWeightColumn) {
      font = owner_->ColumnFont(3);
      // The whole cell serves for the text about missing learning data; otherwise it is replaced
      // below by the area that LearningHoverText reports.
      rect = wxRect(ClientToScreen(cell.GetPosition()), cell.GetSize());
      if (!r.entry.HasLearningData()) {
        texts = {zr::Utf8ToUtf16(LearningNotSupportedText(language))};
        return true;
      }
      const wxSize thumb = LearningThumbBitmap(kThumbBitmap).GetSize();
      // GetRight and GetBottom name the last pixel inside, while a RECT ends one past it: a cell
      // at 100 and 78 wide has GetRight 177 and gives 178 here.
      const RECT slider{cell.GetLeft(), cell.GetTop(), cell.GetRight() + 1, cell.GetBottom() + 1};
      RECT hover{};
      const std::u16string text =
          LearningHoverText(r.entry->learningCounts, slider, client.x, client.y, thumb.x, thumb.y, language, hover);
      if (text.empty()) return false;
      texts = {text};
      rect = wxRect(ClientToScreen(wxPoint(hover.left, hover.top)),
                    wxSize(hover.right - hover.left, hover.bottom - hover.top));
      return true;
    }
    if (i >= r.cells.size() || r.cells[i].empty()) return false;
    wxClientDC dc(this);
    dc.SetFont(owner_->ColumnFont(column.column));
    // Measured in the column's own font, as painted; a text that fits its cell needs no hover.
    if (dc.GetTextExtent(Wx(r.cells[i])).x <= cell.GetWidth()) return false;
    font = owner_->ColumnFont(column.column);
    texts = {r.cells[i]};
    rect = wxRect(ClientToScreen(wxPoint(cell.GetLeft(), cell.GetTop() - 1)), cell.GetSize());
    point = rect.GetPosition();
    return true;
  }
  // The point lies in a row but beside the columns.
  return false;
}
