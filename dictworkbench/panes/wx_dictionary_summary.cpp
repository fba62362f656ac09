// The Dictionaries pane's windows: the view with its header strip, fonts, menu and scroll bars,
// the rows below it, and the drop target on the rows.
#include "dictworkbench/panes/wx_dictionary_summary.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/headerctrl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "appframework/wx_language_fonts.h"
#include "client/ui_language.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/wx_details_pane.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_xpm.h"

namespace {

// Shows records that the main window supplies and sends the user's actions back to it through
// DictionariesPaneHost. Reload() fetches the records, and the rows window turns them into model
// rows whose cells follow the header's column order, so a header position is also a cell index.
// The view owns both scroll bars while the rows window holds the top row, so vertical scrolling is
// passed down and horizontal scrolling shifts the columns that header and rows share. Menu
// commands, check box clicks and drops end in host calls. In the view's constructor the fonts, the
// rows window and the header must exist before the first Reload().
constexpr int kHeaderHeight = zr::ui::HeaderCtrl::kHeight;
constexpr int kHeaderWidth = zr::ui::HeaderCtrl::kWidth;
// The hover over the header strip leaves out this much at either edge of an item (the divider).
constexpr int kResizeZone = 4;
// GetHoverDelay() returns this as it stands, or four times as much (800) over the first shown
// column of a row.
constexpr uint32_t kHoverDelay = 200;
// The options sheet's page of this pane's columns.
constexpr int kColumnOptionsPage = 1;

// Goes through UTF-8 because wxString's wide characters differ in size between platforms, while
// UTF-16 units do not.
wxString Wx(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

// A 13 x 13 ticked box.
const char kTickPicture[] =
    "13 13 3 1\n. c #FFFFFF\n# c #404040\nv c #1E64B4\n"
    "#############\n#...........#\n#.........v.#\n#........vv.#\n#.......vvv.#\n#.v....vvv..#\n"
    "#.vv..vvv...#\n#.vvvvvv....#\n#..vvvv.....#\n#...vv......#\n#...........#\n#...........#\n"
    "#############\n";

}  // namespace

// A bitmap already in the resource table under this name wins; the built-in picture is added just
// when there is none. The result can be an invalid bitmap, so callers test IsOk() before drawing.
wxBitmap UsedInSearchBitmap() {
  zr::ui::ResourceTable& table = zr::ui::ResourceTable::Program();
  const std::string name = zr::ui::NumberedResourceName(kUsedInSearchBitmap);
  if (!table.Find("BITMAP", name)) table.Add("BITMAP", name, kTickPicture);
  const std::string* xpm = table.Find("BITMAP", name);
  return xpm ? zr::ui::BitmapFromXpmText(*xpm) : wxBitmap();
}

// ---- DictionarySummaryView ----------------------------------------------------------------------

DictionarySummaryView::DictionarySummaryView(wxWindow* parent, DictionariesPaneHost& host, int uiLanguage,
                                             wxWindowID id)
    : HeaderCtrlOwner(parent, id, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxCLIP_CHILDREN | wxWANTS_CHARS),
      host_(host),
      uiLanguage_(uiLanguage) {
  SetName("DictionarySummaryView");
  // The header is created further down and gets its font there; this call sets the body font,
  // which the rows window uses to measure its row height.
  SetFonts();
  // The view is the wx parent and destroys the rows window with itself, so rows_ is never deleted
  // by hand.
  rows_ = new DictSummaryPane(this);
  CreateHeader(kHeaderId);
  GetHeaderCtrl()->SetFont(headerFont_);
  Bind(wxEVT_SIZE, &DictionarySummaryView::OnSize, this);
  Bind(wxEVT_CLOSE_WINDOW, &DictionarySummaryView::OnClose, this);
  Bind(wxEVT_CONTEXT_MENU, &DictionarySummaryView::OnContextMenu, this);
  Bind(wxEVT_MENU, &DictionarySummaryView::OnMenuCommand, this, kCmdContextHead);
  // Menu choices arrive here by command id. A new case in RunCommand() also needs its id in this
  // list, or choosing the item does nothing.
  for (int command : std::initializer_list<int>{kCmdOpen, kCmdDelete, kCmdBrowseDictionary, kCmdFirstImportInto,
                                                kCmdPaste, kCmdFirstResetWeights, kCmdOptions, kCmdCustomSearch})
    Bind(wxEVT_MENU, &DictionarySummaryView::OnMenuCommand, this, command);
  for (const auto& type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
    Bind(type, &DictionarySummaryView::OnScroll, this);
  }
  // Both events share a handler, which looks at the event type to tell a drag in progress from a
  // finished one.
  Bind(wxEVT_HEADER_RESIZING, &DictionarySummaryView::OnHeaderResizing, this, kHeaderId);
  Bind(wxEVT_HEADER_END_RESIZE, &DictionarySummaryView::OnHeaderResizing, this, kHeaderId);
  Bind(wxEVT_HEADER_CLICK, &DictionarySummaryView::OnHeaderClick, this, kHeaderId);
  // Comes last because the rows are built for the columns found in the header; without a header
  // that list would be empty.
  Reload();
}

std::u16string DictionarySummaryView::GetColumnTitle(int column) {
  return zr::Utf8ToUtf16(DictSummaryColumnTitle(column, uiLanguage_));
}

RegistryInterface& DictionarySummaryView::GetPrefFile() { return host_.Preferences(); }

// Turns on the whole range of columns, but sets a width just for the check box column.
void DictionarySummaryView::WriteDefaultColumnPrefs() {
  for (int column = kDictSummaryFirstColumn; column <= kDictSummaryLastColumn; ++column) SetColumnShown(column, true);
  SetColumnWidth(kDictSummaryUsedColumn, kDictSummaryUsedColumnWidth);
}

std::u16string DictionarySummaryView::GetPaneTitle() { return zr::Utf8ToUtf16(DictSummaryPaneTitle(uiLanguage_)); }

// ColumnsChanged() also leads here, since cells are built per shown column and must be rebuilt
// when the set changes. The test covers a call before the constructor has made the rows window.
void DictionarySummaryView::Reload() {
  if (rows_) rows_->SetDictionaries(host_.GetDictionaries());
}

void DictionarySummaryView::SetFonts() {
  LOGFONTA font = GetLanguageLogFont(zr::Utf8ToUtf16(UILanguageNameString(uiLanguage_)), true);
  // In a LOGFONT a negative height asks for the height of the characters, not of the whole line
  // cell, so this is 12 units of character height.
  font.lfHeight = -12;
  bodyFont_ = FontOfLogFont(font);
  headerFont_ = FontOfLogFont(font);
  SetFont(bodyFont_);
  if (GetHeaderCtrl()) GetHeaderCtrl()->SetFont(headerFont_);
  Refresh();
}

// With 5 rows of 16 pixels this gives 80 + 18 = 98, or 80 + 32 = 112 while the horizontal bar
// shows.
int DictionarySummaryView::GetPreferredHeight() {
  // The header and a margin, and room for a classic scroll bar when it shows.
  const int rows = static_cast<int>(rows_->Model().RowCount());
  return rows * rows_->RowHeight() + (horizontalBarShown_ ? 32 : 18);
}

std::vector<MenuItem> DictionarySummaryView::PrepareContextMenu() {
  DictSummaryMenuState state;
  const std::vector<DictionaryRow> selected = rows_->Model().GetSelectedRows();
  state.selectedRows = static_cast<int>(selected.size());
  // The size is tested first, so front() is never called on an empty selection.
  state.selectedModifiable = selected.size() == 1 && selected.front().info.modifiable;
  state.canOpenAndClose = host_.CanOpenAndCloseDictionaries();
  state.openDictionaries = static_cast<int>(rows_->Model().RowCount());
  // The host is asked about the clipboard just when a single modifiable dictionary is selected;
  // otherwise the answer is false without the call.
  state.clipboardHasEntries = state.selectedModifiable && host_.ClipboardHasEntries();
  state.customSearchEnabled = host_.CustomSearchEnabled();
  std::vector<MenuItem> items = DictSummaryContextMenu(uiLanguage_).popup;
  for (MenuItem& item : items)
    if (!item.IsSeparator()) item.enabled = DictSummaryCommandEnabled(item.command, state);
  RemoveDisabledItems(items);
  return items;
}

// Builds the menu afresh and refuses a command it does not contain, so the selection and host
// state at this moment decide, not those when the menu was opened.
bool DictionarySummaryView::RunCommand(int command) {
  const std::vector<MenuItem> items = PrepareContextMenu();
  if (std::none_of(items.begin(), items.end(), [command](const MenuItem& item) { return item.command == command; }))
    return false;
  const std::vector<DictionaryRow> selected = rows_->Model().GetSelectedRows();
  // Null unless exactly one row is selected. It points into the local vector above, which must
  // outlive the host calls below.
  const OpenDictionaryInfo* one = selected.size() == 1 ? &selected.front().info : nullptr;
  switch (command) {
    case kCmdOpen: host_.OpenDictionary(); break;
    case kCmdDelete:
      if (one) host_.CloseDictionary(one->mangledName);
      break;
    case kCmdBrowseDictionary: rows_->BrowseSelected(); break;
    case kCmdFirstImportInto:
      if (one) host_.ImportEntriesFromFile(one->mangledName);
      break;
    case kCmdPaste:
      if (one) host_.PasteEntriesInto(one->mangledName);
      break;
    case kCmdFirstResetWeights:
      if (one) host_.ResetAllWeights(*one);
      break;
    case kCmdOptions: host_.ShowOptions(kColumnOptionsPage); break;
    case kCmdCustomSearch: host_.CustomizeSearchList(); break;
    default: return false;
  }
  return true;
}

void DictionarySummaryView::OnMenuCommand(wxCommandEvent& event) {
  try {
    RunCommand(event.GetId());
  } catch (const std::exception&) {
    // A failing engine call ends the command (as the main window's own commands); the pane
    // carries on.
  }
}

void DictionarySummaryView::OnSize(wxSizeEvent& event) {
  const wxSize client = GetClientSize();
  UpdateHorizontalScroll();
  // The strip has a fixed width, whatever the width of the view.
  if (GetHeaderCtrl()) GetHeaderCtrl()->SetSize(0, 0, kHeaderWidth, kHeaderHeight);
  // A view shorter than the header gives the rows height 0; a negative height must not reach
  // SetSize(), where -1 has a meaning of its own.
  rows_->SetSize(0, kHeaderHeight, client.x, std::max(0, client.y - kHeaderHeight));
  Refresh();
  NoteHorizontalBar();
  event.Skip();
}

// The bar counts as shown when its thumb is smaller than its range, as with a thumb of 400 in a
// range of 600.
void DictionarySummaryView::NoteHorizontalBar() {
  const bool shown = GetScrollThumb(wxHORIZONTAL) < GetScrollRange(wxHORIZONTAL);
  // Without this return each resize would ask the host for a new layout, which can resize this
  // view again.
  if (shown == horizontalBarShown_) return;
  // Stored before the host is told, because GetPreferredHeight() reads it when the panes are laid
  // out. The call itself is queued, so the new layout does not start inside the size handler that
  // is still running.
  horizontalBarShown_ = shown;
  // The preferred height changed: the main window lays its panes out again.
  CallAfter([this] { host_.PaneHeightChanged(); });
}

// Closing hides the window and stores the column widths; nothing here destroys it.
void DictionarySummaryView::OnClose(wxCloseEvent&) {
  Hide();
  SaveColumnWidths();
}

void DictionarySummaryView::OnContextMenu(wxContextMenuEvent& event) {
  if (!host_.ContextMenusShown()) return;
  wxPoint screen = event.GetPosition();
  // A context menu asked for from the keyboard carries no position, so the pointer's place is
  // used.
  if (screen == wxDefaultPosition) screen = wxGetMousePosition();
  if (ScreenToClient(screen).y < kHeaderHeight) {
    ShowColumnMenu(screen);
    return;
  }
  const int row = rows_->HitRow(rows_->ScreenToClient(screen).y);
  // The row is selected before the menu is built, because the enabled items depend on the
  // selection. Below the last row the value is -1, which goes to SelectOnly() just as it does in
  // OnMouseDown().
  rows_->Model().SelectOnly(row);
  rows_->MakeRowVisible(row);
  const std::vector<MenuItem> items = PrepareContextMenu();
  // With no items left, no empty menu pops up.
  if (items.empty()) return;
  wxMenu menu;
  for (const MenuItem& item : items) {
    if (item.IsSeparator())
      menu.AppendSeparator();
    else
      menu.Append(item.command, wxString::FromUTF8(item.text));
  }
  // PopupMenu() returns after the menu is dismissed, so the local menu lives long enough. The
  // choice comes back to this window as a wxEVT_MENU event.
  PopupMenu(&menu, ScreenToClient(screen));
}

// The rows window has no scroll bars of its own, so it gets the vertical events from here and sets
// the view's bar in ScrollToRow().
void DictionarySummaryView::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() == wxVERTICAL) {
    rows_->VerticalScroll(event);
    return;
  }
  ScrollHorizontally(HorizontalScrollTarget(event, GetClientSize().x));
}

void DictionarySummaryView::ScrollHorizontally(int position) {
  ScrollColumnsTo(position, GetClientSize().x);
  rows_->Refresh();
}

void DictionarySummaryView::OnHeaderResizing(wxHeaderCtrlEvent& event) {
  rows_->Refresh();
  // A finished drag of a divider keeps the widths.
  if (event.GetEventType() == wxEVT_HEADER_END_RESIZE) {
    SaveColumnWidths();
    // The dragged divider changed the total width, so the bar's range is worked out again before
    // NoteHorizontalBar() compares thumb and range.
    UpdateHorizontalScroll();
    NoteHorizontalBar();
  }
  event.Skip();
}

// The event carries a place in the header, not a column number. SortByCell() gets both: the place
// finds the cell, and GetItemColumn() tells which column stands there.
void DictionarySummaryView::OnHeaderClick(wxHeaderCtrlEvent& event) {
  const int position = event.GetColumn();
  const zr::ui::HeaderCtrl* header = GetHeaderCtrl();
  if (!header || position < 0 || position >= header->GetItemCount()) return;
  rows_->Model().SortByCell(static_cast<size_t>(position), header->GetItemColumn(position));
  rows_->Relayout();
}

// ---- DictSummaryPane ----------------------------------------------------------------------------

DictSummaryPane::DictSummaryPane(DictionarySummaryView* view)
    : wxWindow(view, wxID_ANY, wxPoint(0, kHeaderHeight), wxDefaultSize,
               wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      HoverWndOwnerMixin(this),
      view_(view) {
  SetName("DictSummaryPane");
  // wxAutoBufferedPaintDC requires this style; it also stops wx from erasing the background before
  // each paint, which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetHoverOwnerWindow(this);
  // The window takes ownership of the drop target and deletes it.
  SetDropTarget(new DictionaryDropTarget(this));
  Bind(wxEVT_PAINT, &DictSummaryPane::OnPaint, this);
  Bind(wxEVT_SIZE, &DictSummaryPane::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &DictSummaryPane::OnMouseDown, this);
  // wx sends a double click event in place of the second press, so the shared handler is needed to
  // see that press at all.
  Bind(wxEVT_LEFT_DCLICK, &DictSummaryPane::OnMouseDown, this);
  Bind(wxEVT_KEY_DOWN, &DictSummaryPane::OnKeyDown, this);
}

// The order is the header's from left to right. The model builds its cells from this list, which
// is why a position indexes both.
std::vector<int> DictSummaryPane::ShownColumns() {
  std::vector<int> columns;
  if (const zr::ui::HeaderCtrl* header = view_->GetHeaderCtrl())
    for (int position = 0; position < header->GetItemCount(); ++position)
      columns.push_back(header->GetItemColumn(position));
  return columns;
}

void DictSummaryPane::SetDictionaries(const std::vector<OpenDictionaryInfo>& records) {
  wxBusyCursor wait;
  model_.SetDictionaries(records, ShownColumns(), view_->UILanguage());
  Relayout();
}

// The line height is measured on first use and kept; -1 means not yet measured. The 2 extra pixels
// are one above and one below the text, so a 14-pixel line gives a 16-pixel row.
int DictSummaryPane::RowHeight() {
  if (lineHeight_ < 0) {
    wxClientDC dc(this);
    dc.SetFont(view_->BodyFont());
    lineHeight_ = dc.GetTextExtent("hi mom").y;
  }
  return lineHeight_ + 2;
}

int DictSummaryPane::HitRow(int y) {
  // Tested before dividing, because integer division rounds towards zero: -5 / 16 is 0 and would
  // hit the top row.
  if (y < 0) return -1;
  // With top row 3 and rows of 16 pixels, y = 40 gives 3 + 2 = row 5.
  const int row = topRow_ + y / RowHeight();
  return row < static_cast<int>(model_.RowCount()) ? row : -1;
}

// Scrolls no further than needed. With top row 0 and 5 rows visible, row 7 scrolls to 7 - 5 + 1 =
// 3, which puts it last in view. A window lower than one row counts as showing one.
void DictSummaryPane::MakeRowVisible(int row) {
  if (row < 0) return;
  const int visible = std::max(1, GetClientSize().y / RowHeight());
  if (row < topRow_)
    ScrollToRow(row);
  else if (row >= topRow_ + visible)
    ScrollToRow(row - visible + 1);
  Refresh();
}

// The one place that changes topRow_, so other methods may pass values out of range. With 20 rows
// and 6 visible, row 18 becomes 14. With 4 rows and room for 10, the inner minimum is -6 and the
// outer maximum makes it 0.
void DictSummaryPane::ScrollToRow(int row) {
  const int rows = static_cast<int>(model_.RowCount());
  const int visible = GetClientSize().y / RowHeight();
  topRow_ = std::max(0, std::min(row, rows - visible));
  view_->SetScrollbar(wxVERTICAL, topRow_, std::max(1, visible), rows);
  Refresh();
}

void DictSummaryPane::Relayout() {
  // Rows that no longer fill the window scroll back.
  ScrollToRow(topRow_);
}

void DictSummaryPane::VerticalScroll(const wxScrollWinEvent& event) {
  const auto type = event.GetEventType();
  const int page = std::max(1, GetClientSize().y / RowHeight());
  // The event's position counts for the thumb events; the other types replace it below. Going up
  // from row 0 gives -1 and the bottom gives the row count, both of which ScrollToRow() brings
  // into range.
  int row = event.GetPosition();
  if (type == wxEVT_SCROLLWIN_LINEUP)
    row = topRow_ - 1;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN)
    row = topRow_ + 1;
  else if (type == wxEVT_SCROLLWIN_PAGEUP)
    row = topRow_ - page;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
    row = topRow_ + page;
  else if (type == wxEVT_SCROLLWIN_TOP)
    row = 0;
  else if (type == wxEVT_SCROLLWIN_BOTTOM)
    row = static_cast<int>(model_.RowCount());
  ScrollToRow(row);
}

void DictSummaryPane::BrowseSelected() {
  const std::vector<DictionaryRow> selected = model_.GetSelectedRows();
  // Returns quietly when there is nothing to browse, so a double click can call this without tests
  // of its own.
  if (selected.size() != 1 || model_.RowCount() < 2) return;
  view_->Host().BrowseDictionary(selected.front().info.mangledName);
}

std::vector<DictSummaryPane::ColumnExtent> DictSummaryPane::ColumnExtents() {
  return view_->ColumnExtents(GetClientSize().x);
}

// OnPaint() works out the same rectangle by itself, so change both together, or the box drawn
// during a click will not match the painted one.
wxRect DictSummaryPane::CellRect(int row, size_t position) {
  const std::vector<ColumnExtent> columns = ColumnExtents();
  if (position >= columns.size() || !columns[position].visible) return {};
  const ColumnExtent& column = columns[position];
  const int top = (row - topRow_) * RowHeight();
  // Stops short of the divider, which is drawn at right - 1: a column from 40 to 100 gives a cell
  // 58 wide, pixels 40 to 97, with the line at 99.
  return wxRect(column.left, top + 1, column.right - 2 - column.left, RowHeight() - 2);
}

void DictSummaryPane::OnSize(wxSizeEvent& event) {
  Relayout();
  event.Skip();
}

void DictSummaryPane::PaintCheckBox(wxDC& dc, const wxRect& cell, bool checked) {
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  // Filling the cell first removes an earlier tick, which lets TrackCheckBox() switch the state
  // without a full repaint.
  dc.DrawRectangle(cell);
  if (!checked) return;
  const wxBitmap tick = UsedInSearchBitmap();
  if (!tick.IsOk()) return;
  // Keeps the tick out of the next column when this one is narrower than the picture.
  wxDCClipper clip(dc, cell);
  dc.DrawBitmap(tick, cell.x + 2, cell.y + (cell.height - tick.GetHeight()) / 2, false);
}

void DictSummaryPane::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize client = GetClientSize();
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.Clear();
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetFont(view_->BodyFont());
  const std::vector<ColumnExtent> columns = ColumnExtents();
  // The ticked state is read by comparing the cell's text with this one, so both must be made in
  // the same interface language.
  const std::u16string used = UsedInSearchText(true, view_->UILanguage());
  const int height = RowHeight();
  for (int row = topRow_, top = 0; row < static_cast<int>(model_.RowCount()) && top < client.y; ++row, top += height) {
    const DictionaryRow& r = model_.Row(static_cast<size_t>(row));
    const wxRect rowRect(0, top, client.x, height);
    if (r.selected) {
      dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.DrawRectangle(rowRect);
    }
    dc.SetTextForeground(
        wxSystemSettings::GetColour(r.selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    // Cells match columns by index; the second bound keeps a row with fewer cells than the header
    // has columns from being read past its end.
    for (size_t i = 0; i < columns.size() && i < r.cells.size(); ++i) {
      const ColumnExtent& column = columns[i];
      if (!column.visible) continue;
      const wxRect cell(column.left, top + 1, column.right - 2 - column.left, height - 2);
      if (column.column == kDictSummaryUsedColumn) {
        PaintCheckBox(dc, cell, r.cells[i] == used);
        continue;
      }
      view_->DrawCellText(dc, cell, r.cells[i], cell.y + (cell.height - (height - 2)) / 2);
    }
    // The caret is separate from the selection, since the arrow keys move it without selecting, so
    // its dotted frame can be on an unselected row.
    if (row == model_.Caret()) {
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), 1, wxPENSTYLE_DOT));
      dc.DrawRectangle(rowRect);
    }
  }
  // Drawn after the rows so that the selection bars do not cover the lines, and carried down to
  // the window's bottom edge even below the last row.
  dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
  for (const ColumnExtent& column : columns)
    if (column.visible) dc.DrawLine(column.right - 1, 0, column.right - 1, client.y);
}

void DictSummaryPane::OnMouseDown(wxMouseEvent& event) {
  SetFocus();
  const int row = HitRow(event.GetY());
  // A double click skips the check box and goes on to select and browse the row.
  if (row >= 0 && event.GetEventType() == wxEVT_LEFT_DOWN) {
    // The first shown column is the check box when "Used in Search" is shown at all.
    const std::vector<ColumnExtent> columns = ColumnExtents();
    if (!columns.empty() && columns.front().column == kDictSummaryUsedColumn && event.GetX() >= columns.front().left &&
        event.GetX() < columns.front().right) {
      // Released inside the cell, the click changes the search set and leaves the selection alone.
      // Released outside, it goes on to select the row.
      if (TrackCheckBox(row, CellRect(row, 0))) {
        ToggleSearch(row);
        return;
      }
    }
  }
  model_.SelectOnly(row);
  MakeRowVisible(row);
  Refresh();
  if (row >= 0 && event.GetEventType() == wxEVT_LEFT_DCLICK) BrowseSelected();
}

bool DictSummaryPane::TrackCheckBox(int row, const wxRect& cell) {
  // Copied before the loop, because Yield() below handles other events, and those may replace the
  // model's rows.
  const bool used = model_.Row(static_cast<size_t>(row)).info.browsed;
  bool inside = true;
  {
    wxClientDC dc(this);
    // Shows the opposite state at once, as a preview of what letting go here will do.
    PaintCheckBox(dc, cell, !used);
  }
  CaptureMouse();
  // The drawn state follows the pointer, in or out of the cell, until the button is let go.
  while (wxGetMouseState().LeftIsDown()) {
    const bool now = cell.Contains(ScreenToClient(wxGetMousePosition()));
    if (now != inside) {
      inside = now;
      wxClientDC dc(this);
      PaintCheckBox(dc, cell, inside ? !used : used);
    }
    // Lets waiting events such as paints through while the button is held; true keeps wx from
    // complaining when a yield is already running.
    wxTheApp->Yield(true);
    // The pause keeps the loop from using up a processor core.
    wxMilliSleep(10);
  }
  // The capture may have been lost during the loop, and wx asserts when a window releases a mouse
  // it does not hold.
  if (HasCapture()) ReleaseMouse();
  return cell.Contains(ScreenToClient(wxGetMousePosition()));
}

// The host takes the whole search set, not a change to it. With A and C searched and B not,
// toggling B sends A, B, C, and toggling A sends C alone.
void DictSummaryPane::ToggleSearch(int row) {
  const OpenDictionaryInfo& toggled = model_.Row(static_cast<size_t>(row)).info;
  std::vector<std::u16string> names;
  for (size_t i = 0; i < model_.RowCount(); ++i) {
    const OpenDictionaryInfo& info = model_.Row(i).info;
    const bool searched = info.mangledName == toggled.mangledName ? !info.browsed : info.browsed;
    if (searched) names.push_back(info.mangledName);
  }
  // The list is complete before this call, so nothing here reads the model's rows afterwards,
  // should the host reload them.
  view_->Host().SetSearchDictionaries(names);
}

// The arrows move the caret alone, and Enter then selects the row under it.
void DictSummaryPane::OnKeyDown(wxKeyEvent& event) {
  const int caret = model_.Caret();
  const int rows = static_cast<int>(model_.RowCount());
  switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_EXECUTE:
      if (caret >= 0) model_.SelectOnly(caret);
      break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
      if (caret > 0) model_.SetCaret(caret - 1);
      break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      // From a caret of -1 this goes to row 0, and with no rows it does nothing.
      if (caret + 1 < rows) model_.SetCaret(caret + 1);
      break;
    // Other keys are passed on so that wx can still handle them.
    default: event.Skip(); return;
  }
  // Also repaints, which is what makes the moved caret appear even when no scrolling is needed.
  MakeRowVisible(model_.Caret());
}

uint32_t DictSummaryPane::GetHoverDelay() {
  // Over the check boxes the hover waits longer: a click there is the usual aim.
  const std::vector<ColumnExtent> columns = ColumnExtents();
  const wxPoint client = ScreenToClient(wxGetMousePosition());
  if (!columns.empty() && client.y >= 0 && HitRow(client.y) >= 0 && client.x >= columns.front().left &&
      client.x < columns.front().right)
    return kHoverDelay * 4;
  return kHoverDelay;
}

wxRect DictSummaryPane::HoverRegion() {
  wxRect region = GetScreenRect();
  region.SetTop(region.GetTop() - kHeaderHeight);
  // SetTop() moves the rectangle without changing its height, so the height grows by the same
  // amount to keep the bottom edge in place. Points over the header then reach GetHoverInfo() with
  // a negative client y.
  region.SetHeight(region.GetHeight() + kHeaderHeight);
  return region;
}

// The point comes in as screen coordinates and on success is moved to the top left corner of the
// item or cell. The output arguments are set just before returning true and stay untouched
// otherwise.
bool DictSummaryPane::GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) {
  if (!IsShownOnScreen()) return false;
  const wxPoint client = ScreenToClient(point);
  if (client.y < 0) {
    // Over the header strip: an item narrower than its title shows it whole.
    const wxPoint viewClient = view_->ScreenToClient(point);
    wxRect item;
    std::u16string title;
    if (view_->HeaderItemAt(viewClient.x, item, title) < 0 || title.empty()) return false;
    // For an item covering x 100 to 159, the hover answers from 104 to 155.
    if (viewClient.x < item.GetLeft() + kResizeZone || viewClient.x > item.GetRight() - kResizeZone) return false;
    wxClientDC dc(this);
    dc.SetFont(view_->HeaderFont());
    if (dc.GetTextExtent(Wx(title)).x <= item.GetWidth()) return false;
    font = view_->HeaderFont();
    texts = {title};
    rect = wxRect(view_->ClientToScreen(item.GetPosition()), item.GetSize());
    point = rect.GetPosition();
    return true;
  }
  const int row = HitRow(client.y);
  if (row < 0) return false;
  const DictionaryRow& r = model_.Row(static_cast<size_t>(row));
  const std::vector<ColumnExtent> columns = ColumnExtents();
  for (size_t i = 0; i < columns.size() && i < r.cells.size(); ++i) {
    // The right edge is excluded, so a point where two columns meet belongs to the right-hand one.
    if (client.x < columns[i].left || client.x >= columns[i].right) continue;
    const wxRect cell = CellRect(row, i);
    wxClientDC dc(this);
    dc.SetFont(view_->BodyFont());
    // A check box's cell is narrower than its words: they tell what the box means.
    if (r.cells[i].empty() || dc.GetTextExtent(Wx(r.cells[i])).x <= cell.GetWidth()) return false;
    font = view_->BodyFont();
    texts = {r.cells[i]};
    rect = wxRect(ClientToScreen(cell.GetPosition()), cell.GetSize());
    point = rect.GetPosition();
    return true;
  }
  return false;
}

// ---- DictionaryDropTarget -----------------------------------------------------------------------

DictionaryDropTarget::DictionaryDropTarget(DictSummaryPane* pane)
    : wxDropTarget(new wxCustomDataObject(wxDataFormat(kEntryExportFormat))), pane_(pane) {
  // The base class owns the data object; this is a typed pointer to the same one and must not be
  // deleted.
  data_ = static_cast<wxCustomDataObject*>(GetDataObject());
}

// OnDragOver(), OnDrop() and OnData() all use this test, so a drop is accepted by the same rule
// that set the drag cursor.
int DictionaryDropTarget::TargetRow(wxCoord, wxCoord y) {
  if (GetMatchingPair() == wxDF_INVALID) return -1;
  // Moves the keyboard focus to the rows as soon as entries in the right format are dragged over
  // them, even where no row accepts them.
  pane_->SetFocus();
  const int row = pane_->HitRow(y);
  if (row < 0 || !AcceptsEntryDrop(pane_->Model().Row(static_cast<size_t>(row)).info)) return -1;
  return row;
}

wxDragResult DictionaryDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
  return TargetRow(x, y) >= 0 ? wxDragCopy : wxDragNone;
}

// Returning true makes wx go on to OnData(); false ends the drop here.
bool DictionaryDropTarget::OnDrop(wxCoord x, wxCoord y) { return TargetRow(x, y) >= 0; }

wxDragResult DictionaryDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult) {
  const int row = TargetRow(x, y);
  // Data that cannot be had in the entries' format is refused, not taken as an empty import.
  if (row < 0 || !GetData()) return wxDragNone;
  // Copied, because the import may lead to a reload that replaces the rows.
  const std::u16string name = pane_->Model().Row(static_cast<size_t>(row)).info.mangledName;
  try {
    // The bytes stay in the data object, which the next drop fills anew, so the pointer is good
    // just for the length of this call.
    pane_->View()->Host().ImportDroppedEntries(name, static_cast<const unsigned char*>(data_->GetData()),
                                               data_->GetSize());
  } catch (const std::exception&) {
    return wxDragNone;  // the import could not be started
  }
  return wxDragCopy;
}
