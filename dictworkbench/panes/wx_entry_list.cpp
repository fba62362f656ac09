// Drawing the entry list, and the mouse, keys, scrolling, clipboard and hover pop-up around its
// model.
#include "dictworkbench/panes/wx_entry_list.h"

#include <algorithm>
#include <chrono>

#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include "platform/kernel/code_pages.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/wx_xpm.h"

namespace {

// The heading's collapsed and expanded marks, bitmaps 200 and 201 (their white is drawn
// transparent).
constexpr int kCollapsedMarkBitmap = 200, kExpandedMarkBitmap = 201;
// Both marks are XPM text: the first string gives nine columns, nine rows, three colours and one
// character per pixel, and the space stands for no colour at all.
const char kCollapsedMark[] =
    "9 9 3 1\n  c None\n. c #808080\nx c #000000\n"
    ".........\n.       .\n.   x   .\n.   x   .\n. xxxxx .\n.   x   .\n.   x   .\n.       .\n.........\n";
const char kExpandedMark[] =
    "9 9 3 1\n  c None\n. c #808080\nx c #000000\n"
    ".........\n.       .\n.       .\n.       .\n. xxxxx .\n.       .\n.       .\n.       .\n.........\n";

// The program's table gets both marks with the first heading drawn.
wxBitmap HeadingMarkBitmap(bool expanded) {
  // The table is asked before anything is added, so each mark is put in once and a picture already
  // registered under that number is the one used. An empty bitmap comes back when the lookup finds
  // nothing.
  zr::ui::ResourceTable& table = zr::ui::ResourceTable::Program();
  const int number = expanded ? kExpandedMarkBitmap : kCollapsedMarkBitmap;
  const std::string name = zr::ui::NumberedResourceName(number);
  if (!table.Find("BITMAP", name)) table.Add("BITMAP", name, expanded ? kExpandedMark : kCollapsedMark);
  const std::string* xpm = table.Find("BITMAP", name);
  return xpm ? zr::ui::BitmapFromXpmText(*xpm) : wxBitmap();
}

// Draw adds these to a margin of 2 pixels, so heading text starts at x 16, right of its mark, and
// line text at x 26.
constexpr int kHeadingTextIndent = 14, kLineTextIndent = 24;
// Results that arrive within one frame of the screen are filed and drawn together.
constexpr int kFrameMilliseconds = 16;
constexpr int kBatchMilliseconds = 100;
constexpr int kHoverTimerId = 1, kFileTimerId = 2;
constexpr int kToggleZone = 10;

// Milliseconds from a clock that does not jump when the system time is set. Cut to 32 bits the
// count wraps after about 49.7 days, so only differences taken in unsigned arithmetic mean
// anything.
uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

wxString FromUtf16(const std::u16string& text) { return wxString::FromUTF8(zr::Utf16ToUtf8(text)); }

// Turns a toolkit key code into the Windows virtual-key number that the model's KeyDown takes,
// with the keypad's keys folded into the main ones. Zero means the key has no meaning here, and
// OnKeyDown then passes the event on without asking the model.
int VirtualKey(int wxKey) {
  switch (wxKey) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return 13;
    case WXK_EXECUTE: return 43;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return 33;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return 34;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return 37;
    case WXK_UP:
    case WXK_NUMPAD_UP: return 38;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return 39;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return 40;
    case WXK_NUMPAD_ADD: return 107;
    default: return 0;
  }
}

int Modifiers(bool shift, bool control) { return (shift ? kSelectShift : 0) | (control ? kSelectControl : 0); }

}  // namespace

// The model is built on *host_, so host_ must stay declared before model_ in the class: members
// are initialised in declaration order, whatever the order written here. wxWANTS_CHARS brings
// Enter and the arrow keys to the pane instead of leaving them to dialog navigation.
DictionaryEntryList::DictionaryEntryList(wxWindow* parent, MainWindowPort& owner, std::unique_ptr<EntryListHost> host)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN | wxVSCROLL | wxWANTS_CHARS),
      owner_(owner),
      host_(std::move(host)),
      model_(*host_),
      hoverTimer_(this, kHoverTimerId),
      fileTimer_(this, kFileTimerId) {
  SetName("EntryList");
  // The buffered paint DC in OnPaint needs this style; with it the system does not erase the
  // background first, which would flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  groupFont_ = entryFont_ = GetFont();
  SetHoverOwnerWindow(this);
  Bind(wxEVT_PAINT, &DictionaryEntryList::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &DictionaryEntryList::OnMouseDown, this);
  // The toolkit sends a double-click in place of the second press, so it is handled as a press
  // too; otherwise every second quick click on a heading's mark would be lost.
  Bind(wxEVT_LEFT_DCLICK, &DictionaryEntryList::OnMouseDown, this);
  Bind(wxEVT_MOTION, &DictionaryEntryList::OnMotion, this);
  Bind(wxEVT_KEY_DOWN, &DictionaryEntryList::OnKeyDown, this);
  Bind(wxEVT_CHAR, &DictionaryEntryList::OnChar, this);
  // Both timers send their events to this window, and the ids alone keep the two handlers apart.
  Bind(wxEVT_TIMER, &DictionaryEntryList::OnHoverTimer, this, kHoverTimerId);
  Bind(
      wxEVT_TIMER, [this](wxTimerEvent&) { FileArrivedResults(); }, kFileTimerId);
  for (auto type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    Bind(type, &DictionaryEntryList::OnScroll, this);
  // One wheel notch, rotation 120 over delta 120, moves three rows towards the top. The division
  // comes before the multiplication, so whole notches count, and the max keeps a zero delta from
  // dividing.
  Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
    ScrollTo(top_ - event.GetWheelRotation() / std::max(1, event.GetWheelDelta()) * 3);
  });
  Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    Relayout();
    event.Skip();
  });
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    owner_.SetActivePanel(this);
    event.Skip();
  });
  // No motion events arrive once the cursor is outside, so the hover logic is told of the
  // departure here, with the position read from the screen.
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    NoteCursorMoved(TickCount(), wxGetMousePosition());
    event.Skip();
  });
}

DictionaryEntryList::~DictionaryEntryList() {
  hoverTimer_.Stop();
  fileTimer_.Stop();
}

void DictionaryEntryList::AddLookupResult(const CachedEntryRef& record, const LookupMatchObject& match) {
  // The results of one frame are filed into the rows and drawn together: the engine's results
  // come one per pass of the event loop, many times faster than the screen shows them.
  if (model_.AddLookupResult(record, match)) {
    // The flag says that the model holds results the scroll position has not been fitted to yet. A
    // timer already running is left alone, so a steady stream of results cannot keep pushing the
    // drawing back.
    layoutPending_ = true;
    // The first results show within a frame; later ones, which land mostly below the shown rows,
    // are filed a few times a second, each filing costing a pass over every row.
    if (!fileTimer_.IsRunning()) fileTimer_.StartOnce(model_.AnyRowFiled() ? kBatchMilliseconds : kFrameMilliseconds);
  }
}

void DictionaryEntryList::FileArrivedResults() {
  // A paint that came before this tick has already done the layout in Draw and cleared the flag.
  if (!layoutPending_) return;
  layoutPending_ = false;
  Relayout();
  Refresh();
}

void DictionaryEntryList::ClearRows() {
  model_.ClearRows();
  top_ = 0;
  Changed();
}

void DictionaryEntryList::RemoveEntries(const std::vector<CachedEntryRef>& records) {
  model_.RemoveEntries(records);
  Changed();
}

void DictionaryEntryList::ExpandOrCollapseAll(bool expand, bool onlySelected) {
  model_.ExpandOrCollapseAll(expand, onlySelected);
  // Rows appear or vanish above the caret, so its row number may be new. EnsureVisible does
  // nothing when the row is already in view, which is why Changed still has to follow.
  EnsureVisible(model_.Caret());
  Changed();
}

void DictionaryEntryList::SetGroupFont(const wxFont& font, bool redraw) {
  groupFont_ = font;
  if (redraw) Changed();
}

void DictionaryEntryList::SetEntryFont(const wxFont& font, bool redraw) {
  entryFont_ = font;
  if (redraw) Changed();
}

int DictionaryEntryList::RowHeight() {
  if (rowHeight_ < 0) {
    wxClientDC dc(this);
    int height = 0;
    // One height, from the taller font, serves headings and lines alike, so a row's place is a
    // plain multiplication. Text heights of 13 and 16 give rows of 16 + 4 = 20 pixels.
    for (const wxFont* font : {&groupFont_, &entryFont_}) {
      dc.SetFont(*font);
      height = std::max(height, dc.GetTextExtent("hi mom").y);
    }
    rowHeight_ = height;
  }
  return rowHeight_ + 4;
}

int DictionaryEntryList::FullyVisibleRows() {
  const int rows = GetClientSize().y / RowHeight();
  // A pane lower than one row still counts one while the list has rows, so paging and
  // EnsureVisible always have a step to work with. An empty list gives 0.
  return std::max(rows, model_.RowCount() > 0 ? 1 : 0);
}

void DictionaryEntryList::Relayout() {
  // With rows of 20 pixels, a client height of 200 and 30 rows, a top row of 25 leaves 5 rows, 100
  // pixels, which is under 180, so the top moves back to 30 - 10 = 20. A top row of 21 fills
  // exactly 180 and stays.
  const int rows = static_cast<int>(model_.RowCount());
  // Room left below the last row: show more rows from above.
  if (top_ > 0 && (rows - top_) * RowHeight() < GetClientSize().y - 20) top_ = std::max(0, rows - FullyVisibleRows());
  // Covers the cases the test above lets through, such as a very low pane, and brings the top row
  // to 0 for an empty list.
  top_ = std::clamp(top_, 0, std::max(0, rows - 1));
  // A bar's last position is its range less its thumb, so the two added ones cancel out: 30 rows
  // with 10 visible give 31 - 11 = 20, the same limit that ScrollTo keeps.
  SetScrollbar(wxVERTICAL, top_, FullyVisibleRows() + 1, rows + 1);
}

void DictionaryEntryList::Changed() {
  Relayout();
  Refresh();
}

void DictionaryEntryList::ScrollTo(int row) {
  // Callers may pass any number, negative or past the end; OnScroll relies on this when it passes
  // the row count to reach the bottom.
  row = std::clamp(row, 0, std::max(0, static_cast<int>(model_.RowCount()) - FullyVisibleRows()));
  // Nothing is repainted on this path, so a caller that changed more than the position must
  // refresh by itself.
  if (row == top_) return;
  top_ = row;
  Changed();
}

void DictionaryEntryList::EnsureVisible(int row) {
  // A caret of -1 means there is no row to show. Otherwise the list moves as little as it can:
  // with top row 0 and 10 full rows, row 12 makes the top 12 - 10 + 1 = 3.
  if (row < 0) return;
  if (row < top_)
    ScrollTo(row);
  else if (row >= top_ + FullyVisibleRows())
    ScrollTo(row - FullyVisibleRows() + 1);
}

wxRect DictionaryEntryList::RowRect(int row) {
  const int y = (row - top_) * RowHeight();
  // An empty rectangle marks a row outside the pane, and Draw stops at the first one. A last row
  // cut by the bottom edge still gets its full height.
  if (row < top_ || y >= GetClientSize().y) return wxRect();
  return wxRect(0, y, GetClientSize().x, RowHeight());
}

int DictionaryEntryList::RowAt(const wxPoint& point) {
  // Needed because integer division rounds towards zero: y = -5 would otherwise give the top row.
  if (point.y < 0) return -1;
  const int row = top_ + point.y / RowHeight();
  return row < static_cast<int>(model_.RowCount()) ? row : -1;
}

const wxFont& DictionaryEntryList::RowFont(int row) { return model_.Row(row).IsHeading() ? groupFont_ : entryFont_; }

void DictionaryEntryList::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc);
}

void DictionaryEntryList::Draw(wxDC& dc) {
  // A paint can come before the timer's tick, so results still pending are laid out first; the
  // loop below needs a top row that fits the new row count.
  if (layoutPending_) {
    layoutPending_ = false;
    Relayout();
  }
  dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
  dc.Clear();
  // Both marks are fetched once per paint because each call parses the XPM text again.
  const wxBitmap collapsed = HeadingMarkBitmap(false), expanded = HeadingMarkBitmap(true);
  for (int row = top_; row < static_cast<int>(model_.RowCount()); ++row) {
    const wxRect rowRect = RowRect(row);
    if (rowRect.IsEmpty()) break;
    const EntryListRow& entry = model_.Row(row);
    const bool heading = entry.IsHeading();
    const int textX = rowRect.x + 2 + (heading ? kHeadingTextIndent : kLineTextIndent);
    if (textX >= rowRect.GetRight() - 2) continue;
    // A copy, since the bold set for a selected heading must not reach the font shared by the
    // other headings. It is set before the text is measured because bold text runs wider.
    wxFont font = RowFont(row);
    if (heading && entry.selected) font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    const wxString label = FromUtf16(model_.RowLabel(row));
    const wxSize extent = dc.GetTextExtent(label);
    // Centres the text in the row: 13 pixels of text in a row of 20 start 3 pixels down.
    const int textY = rowRect.y + (rowRect.height - extent.y) / 2;
    if (heading) {
      const wxBitmap& mark = entry.group->expanded ? expanded : collapsed;
      dc.DrawBitmap(mark, rowRect.x + 3, rowRect.y + (rowRect.height - mark.GetHeight()) / 2, true);
    }
    // The box reaches 2 pixels past the text on both sides: a line's label 50 wide at x 26 gets a
    // box from x 24, 54 wide. The pixel left free at the bottom keeps the boxes of neighbouring
    // selected lines apart.
    wxRect textRect(textX - 2, rowRect.y + (heading ? 1 : 0), extent.x + 4, rowRect.height - (heading ? 2 : 1));
    wxColour textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    if (entry.selected && !heading) {
      // The fill follows the active panel told by PanelActivated and PanelDeactivated, while the
      // dotted caret frame further down follows the keyboard focus; the two can differ.
      if (active_) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
        dc.DrawRectangle(textRect);
        textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
      } else {
        dc.SetPen(wxPen(wxColour(125, 125, 255)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(textRect);
      }
    }
    dc.SetTextForeground(textColour);
    dc.DrawText(label, textX, textY);
    if (row == model_.Caret() && HasFocus()) wxRendererNative::Get().DrawFocusRect(this, dc, textRect);
  }
}

void DictionaryEntryList::OnMouseDown(wxMouseEvent& event) {
  SetFocus();
  // Said here as well as in the focus handler, since a pane that already has the focus may get no
  // focus event.
  owner_.SetActivePanel(this);
  const int row = RowAt(event.GetPosition());
  if (row < 0) return;
  // On a heading, x from 0 to 10 opens or closes the group and leaves Select out of it. Anywhere
  // else the old caret goes along with the modifiers, so that a range can start from it.
  if (event.GetX() <= kToggleZone && model_.Row(row).IsHeading()) {
    model_.SetCaret(row);
    model_.ToggleGroup(row);
  } else {
    model_.Select(row, model_.Caret(), Modifiers(event.ShiftDown(), event.ControlDown()), true);
  }
  EnsureVisible(model_.Caret());
  Changed();
}

void DictionaryEntryList::OnMotion(wxMouseEvent& event) {
  NoteCursorMoved(TickCount(), ClientToScreen(event.GetPosition()));
  // A running timer is not restarted, so constant movement cannot keep the hover check from
  // happening.
  if (!hoverTimer_.IsRunning()) hoverTimer_.StartOnce(static_cast<int>(GetHoverDelay()));
  event.Skip();
}

void DictionaryEntryList::OnHoverTimer(wxTimerEvent&) {
  // The answer is the time until the next check, and each check arms the next one. Zero ends the
  // chain until the mouse moves again.
  const uint32_t wait = HoverIdleWork(TickCount(), wxGetMousePosition());
  if (wait) hoverTimer_.StartOnce(static_cast<int>(wait));
}

void DictionaryEntryList::OnKeyDown(wxKeyEvent& event) {
  // Delete is handed to the main window's command; the pane removes nothing by itself.
  if (event.GetKeyCode() == WXK_DELETE || event.GetKeyCode() == WXK_NUMPAD_DELETE) {
    owner_.OnEditClear();
    return;
  }
  const int key = VirtualKey(event.GetKeyCode());
  // The Skip matters for typing: the toolkit makes a character event only from a key press that
  // was passed on, so without it OnChar would see no letters.
  if (!key || !model_.KeyDown(key, Modifiers(event.ShiftDown(), event.ControlDown()), FullyVisibleRows())) {
    event.Skip();
    return;
  }
  EnsureVisible(model_.Caret());
  Changed();
}

void DictionaryEntryList::OnChar(wxKeyEvent& event) {
  // Zero for keys that carry no character. The model takes one UTF-16 unit, so characters above
  // 0xFFFF are passed on along with the control characters.
  const wxChar c = event.GetUnicodeKey();
  // A letter with Alt or Ctrl is a menu's key or an accelerator: it goes on to the window.
  if (c >= 0x20 && c <= 0xFFFF && !event.ControlDown() && !event.AltDown()) {
    model_.TypeCharacter(static_cast<char16_t>(c), TickCount());
    EnsureVisible(model_.Caret());
    Refresh();
    return;
  }
  event.Skip();
}

// The event is not passed on: the bar's new position is set by Relayout, through ScrollTo. Thumb
// events fall to the last branch and carry their own position.
void DictionaryEntryList::OnScroll(wxScrollWinEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_SCROLLWIN_TOP)
    ScrollTo(0);
  else if (type == wxEVT_SCROLLWIN_BOTTOM)
    ScrollTo(static_cast<int>(model_.RowCount()));
  else if (type == wxEVT_SCROLLWIN_LINEUP)
    ScrollTo(top_ - 1);
  else if (type == wxEVT_SCROLLWIN_LINEDOWN)
    ScrollTo(top_ + 1);
  else if (type == wxEVT_SCROLLWIN_PAGEUP)
    ScrollTo(top_ - FullyVisibleRows());
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
    ScrollTo(top_ + FullyVisibleRows());
  else
    ScrollTo(event.GetPosition());
}

void DictionaryEntryList::PanelActivated() {
  active_ = true;
  // The active state shows only in how selected lines are drawn, so with no record selected there
  // is nothing to repaint.
  if (model_.GetSelectedRecordCount()) Refresh();
}

void DictionaryEntryList::PanelDeactivated() {
  active_ = false;
  if (model_.GetSelectedRecordCount()) Refresh();
}

void DictionaryEntryList::SelectAll(bool select) {
  model_.SelectAll(select);
  Refresh();
}

void DictionaryEntryList::SelectRecords(const std::vector<CachedEntryRef>& records) {
  model_.SelectRecords(records);
  if (model_.Caret() >= 0) EnsureVisible(model_.Caret());
  Refresh();
}

// The model moves first, so the caret read afterwards is the new one.
void DictionaryEntryList::Navigate(void (EntryListModel::*go)()) {
  (model_.*go)();
  EnsureVisible(model_.Caret());
  Refresh();
}

void DictionaryEntryList::GoToFirst() { Navigate(&EntryListModel::GoToFirst); }

void DictionaryEntryList::GoToPrevious() { Navigate(&EntryListModel::GoToPrevious); }

void DictionaryEntryList::GoToNext() { Navigate(&EntryListModel::GoToNext); }

void DictionaryEntryList::GoToLast() { Navigate(&EntryListModel::GoToLast); }

void DictionaryEntryList::CopySelection() {
  const std::u16string text = model_.CopyText();
  // With nothing to copy the clipboard is left as it was, and a clipboard that cannot be opened
  // ends the command quietly.
  if (text.empty() || !wxTheClipboard->Open()) return;
  // The clipboard takes ownership of the data object, so it is not deleted here.
  wxTheClipboard->SetData(new wxTextDataObject(FromUtf16(text)));
  wxTheClipboard->Close();
}

bool DictionaryEntryList::HasFocus() { return FindFocus() == this; }

bool DictionaryEntryList::MayShowHover() {
  // No pop-up while the pane is hidden or its top-level window is not the active one.
  if (!IsShownOnScreen()) return false;
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this));
  return top && top->IsActive();
}

// `point` comes in as the cursor and goes out as the place of the text, both in screen
// coordinates. It changes only on success, as do `rect` and `texts`, but `font` may be set even
// when the answer is false.
bool DictionaryEntryList::GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) {
  if (!IsShownOnScreen()) return false;
  const wxPoint client = ScreenToClient(point);
  if (!GetClientRect().Contains(client)) return false;
  const int row = RowAt(client);
  if (row < 0) return false;
  wxRect raised = RowRect(row);
  // The pop-up stands 2 pixels over the row above and below, so a row of 20 gets a frame of 24.
  raised.Inflate(0, 2);
  if (!raised.Contains(client)) return false;
  const EntryListRow& entry = model_.Row(row);
  const int indent = entry.IsHeading() ? 15 : 25;
  font = RowFont(row);
  // Measured in bold as Draw shows it, since a label may fit in the plain weight and be cut in
  // bold.
  if (entry.IsHeading() && entry.selected) font.SetWeight(wxFONTWEIGHT_BOLD);
  wxClientDC dc(this);
  dc.SetFont(font);
  const std::u16string& label = model_.RowLabel(row);
  if (dc.GetTextExtent(FromUtf16(label)).x <= raised.GetRight() - (raised.x + indent)) return false;
  texts = {label};
  rect = wxRect(ClientToScreen(raised.GetTopLeft()), raised.GetSize());
  point = ClientToScreen(wxPoint(raised.x + indent, RowRect(row).y));
  return true;
}
