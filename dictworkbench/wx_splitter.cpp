// The splitter window on wxWidgets.
#include "dictworkbench/wx_splitter.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/settings.h>

// Lays child windows out in a row or a column, paints the bars between them and lets the user drag
// a bar. SplitterLayout works out the lengths; windows_ runs parallel to its panes, and
// placements_ keeps the last result for painting and hit testing. A change needs InvalidateLayout
// before RecalcLayout, which returns at once while laidOut_ is set. A drag runs from StartTracking
// through OnMotion to StopTracking, and only an accepted one alters the layout.
NoEraseWnd::NoEraseWnd(wxWindow* parent, wxWindowID id)
    // Made empty: panes are laid out once the window has its real size.
    : wxWindow(parent, id, wxPoint(0, 0), wxSize(0, 0), wxCLIP_CHILDREN | wxWANTS_CHARS) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
}

SplitterWnd::SplitterWnd(wxWindow* parent, bool sideBySide) : NoEraseWnd(parent, wxID_ANY), sideBySide_(sideBySide) {
  Bind(wxEVT_PAINT, &SplitterWnd::OnPaint, this);
  Bind(wxEVT_SIZE, &SplitterWnd::OnSize, this);
  Bind(wxEVT_LEFT_DOWN, &SplitterWnd::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &SplitterWnd::OnLeftUp, this);
  Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent&) { StopTracking(false); });
  Bind(wxEVT_MOTION, &SplitterWnd::OnMotion, this);
  Bind(wxEVT_KEY_DOWN, &SplitterWnd::OnKeyDown, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &SplitterWnd::OnCaptureLost, this);
}

// The pane and its window are appended together, since one index serves both lists. Nothing is
// placed yet: that waits for the next RecalcLayout, so several panes can be added first. A
// negative `initialSize` takes the window's present size along the direction.
void SplitterWnd::AddPane(int minimum, int maximum, PaneFlags flags, wxWindow* window, int initialSize) {
  SplitterPane pane{minimum, maximum, flags.stretch, flags.visible, flags.keepMinimum, 0};
  const wxSize size = window->GetSize();
  pane.length = initialSize >= 0 ? initialSize : (sideBySide_ ? size.x : size.y);
  layout_.Panes().push_back(pane);
  windows_.push_back(window);
  InvalidateLayout();
}

int SplitterWnd::PaneIndex(wxWindow* window) const {
  auto found = std::find(windows_.begin(), windows_.end(), window);
  return found == windows_.end() ? -1 : static_cast<int>(found - windows_.begin());
}

// A window that is not a pane here counts as not visible.
bool SplitterWnd::IsPaneVisible(wxWindow* window) const {
  const int index = PaneIndex(window);
  return index >= 0 && layout_.Panes()[static_cast<size_t>(index)].visible;
}

void SplitterWnd::SetPaneVisible(wxWindow* window, bool visible) {
  const int index = PaneIndex(window);
  if (index < 0 || layout_.Panes()[static_cast<size_t>(index)].visible == visible) return;
  layout_.Panes()[static_cast<size_t>(index)].visible = visible;
  InvalidateLayout();
  RecalcLayout();
}

int SplitterWnd::PaneLength(wxWindow* window) const {
  const int index = PaneIndex(window);
  return index < 0 ? 0 : layout_.Panes()[static_cast<size_t>(index)].length;
}

void SplitterWnd::SetPaneLength(wxWindow* window, int length) {
  const int index = PaneIndex(window);
  if (index < 0) return;
  layout_.Panes()[static_cast<size_t>(index)].length = length;
  InvalidateLayout();
  RecalcLayout();
}

int SplitterWnd::ClientLength() const {
  const wxSize size = GetClientSize();
  return sideBySide_ ? size.x : size.y;
}

int SplitterWnd::CrossLength() const {
  const wxSize size = GetClientSize();
  return sideBySide_ ? size.y : size.x;
}

// Only marks the layout as out of date and asks for a repaint; the panes move in RecalcLayout.
void SplitterWnd::InvalidateLayout() {
  laidOut_ = false;
  Refresh();
}

void SplitterWnd::RecalcLayout() {
  if (laidOut_) return;
  std::vector<SplitterPlacement> placements = layout_.Layout(ClientLength());
  // With no placements the old ones stay and laidOut_ remains false, so a later call tries again.
  if (placements.empty()) return;
  placements_ = std::move(placements);
  const int cross = CrossLength();
  // Relies on one placement for each pane in the same order, hidden panes included.
  for (size_t i = 0; i < windows_.size(); ++i) {
    wxWindow* window = windows_[i];
    const SplitterPlacement& place = placements_[i];
    window->Show(place.visible);
    if (!place.visible) continue;
    const wxRect rect =
        sideBySide_ ? wxRect(place.position, 0, place.length, cross) : wxRect(0, place.position, cross, place.length);
    // An unchanged rectangle is not set again, which spares the child a needless resize.
    if (window->GetRect() != rect) window->SetSize(rect);
  }
  laidOut_ = true;
  Refresh();
}

void SplitterWnd::RestoreSizes(LexiscopePrefFile& prefs, const std::string& name) {
  RestoreSplitterSizes(prefs, name, layout_);
  InvalidateLayout();
  RecalcLayout();
}

void SplitterWnd::SaveSizes(LexiscopePrefFile& prefs, const std::string& name) {
  SaveSplitterSizes(prefs, name, layout_);
}

wxRect SplitterWnd::BarRect(int start) const {
  return sideBySide_ ? wxRect(start, 0, SplitterLayout::kBarThickness, CrossLength())
                     : wxRect(0, start, CrossLength(), SplitterLayout::kBarThickness);
}

void SplitterWnd::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
  const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
  const wxSize size = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(face));
  // The end lines across the direction.
  if (sideBySide_) {
    dc.DrawRectangle(0, 0, 1, size.y);
    dc.DrawRectangle(size.x - 1, 0, 1, size.y);
  } else {
    dc.DrawRectangle(0, 0, size.x, 1);
    dc.DrawRectangle(0, size.y - 1, size.x, 1);
  }
  bool first = true;
  for (const SplitterPlacement& place : placements_) {
    if (!place.visible) continue;
    if (!first) {
      // A bar lies directly before each visible pane but the first: at 6 pixels thick, the bar of
      // a pane at 206 covers 200 to 205.
      const wxRect bar = BarRect(place.position - SplitterLayout::kBarThickness);
      dc.SetBrush(wxBrush(face));
      // Deflate changes the rectangle it is called on, so a copy is shrunk and `bar` keeps the
      // outer edges for the lines below.
      wxRect inside = bar;
      dc.DrawRectangle(inside.Deflate(1));
      dc.SetPen(wxPen(light));
      dc.DrawLine(bar.GetLeft(), bar.GetTop(), bar.GetRight(), bar.GetTop());
      dc.DrawLine(bar.GetLeft(), bar.GetTop(), bar.GetLeft(), bar.GetBottom());
      dc.SetPen(wxPen(shadow));
      // DrawLine leaves out its end point; the extra pixel carries the shadow into the corner.
      dc.DrawLine(bar.GetLeft(), bar.GetBottom(), bar.GetRight() + 1, bar.GetBottom());
      dc.DrawLine(bar.GetRight(), bar.GetTop(), bar.GetRight(), bar.GetBottom());
      dc.SetPen(*wxTRANSPARENT_PEN);
    }
    first = false;
  }
}

void SplitterWnd::OnSize(wxSizeEvent& event) {
  const wxSize size = event.GetSize();
  // An empty size, such as the one the window is made with, leaves the panes as they are.
  if (size.x > 0 && size.y > 0) {
    InvalidateLayout();
    RecalcLayout();
  }
}

void SplitterWnd::SetSizingCursor(bool overBar) {
  SetCursor(overBar ? wxCursor(sideBySide_ ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS) : wxNullCursor);
}

void SplitterWnd::StartTracking(const wxPoint& point) {
  int start = 0;
  const int bar = SplitterLayout::HitTest(placements_, Along(point), &start);
  if (bar < 0) return;
  wxWindow* focus = FindFocus();
  // Only a focus inside this splitter is remembered, for StopTracking to give back.
  focusBeforeDrag_ = (focus && focus != this && IsDescendant(focus)) ? focus : nullptr;
  trackedBar_ = bar;
  barStart_ = trackerStart_ = start;
  dragOrigin_ = Along(point);
  layout_.TrackingLimits(bar, ClientLength(), &limitLow_, &limitHigh_);
  CaptureMouse();
  // The splitter takes the focus so that the arrow keys, Enter and Escape reach OnKeyDown during
  // the drag.
  SetFocus();
  Update();
  DrawTracker(BarRect(trackerStart_));
  SetSizingCursor(true);
}

void SplitterWnd::DrawTracker(const wxRect& rect) {
  // GTK 3 draws no inverted colours: the tracker is a grey bar on an overlay over the panes.
  wxClientDC dc(this);
  wxDCOverlay overlay(overlay_, &dc);
  overlay.Clear();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxColour(96, 96, 96, 160)));
  dc.DrawRectangle(rect);
}

void SplitterWnd::StopTracking(bool accept) {
  if (trackedBar_ < 0) return;
  const int bar = trackedBar_;
  // Cleared before the mouse is released and the panes are laid out, so a nested call finds no
  // drag and returns.
  trackedBar_ = -1;
  if (HasCapture()) ReleaseMouse();
  {
    // The inner block ends the overlay's drawing objects before overlay_ is reset, as wxWidgets
    // requires.
    wxClientDC dc(this);
    wxDCOverlay overlay(overlay_, &dc);
    overlay.Clear();
  }
  overlay_.Reset();
  // ApplyDrag takes the distance, not the position: a bar dragged from 200 to 230 passes 30.
  if (accept && trackerStart_ != barStart_) {
    layout_.ApplyDrag(bar, trackerStart_ - barStart_);
    InvalidateLayout();
    RecalcLayout();
  }
  // The new layout may have hidden the remembered window, which then does not get the focus back.
  if (focusBeforeDrag_ && focusBeforeDrag_->IsShownOnScreen()) focusBeforeDrag_->SetFocus();
  focusBeforeDrag_ = nullptr;
  Refresh();
}

void SplitterWnd::OnLeftDown(wxMouseEvent& event) {
  if (trackedBar_ < 0) StartTracking(event.GetPosition());
}

void SplitterWnd::OnLeftUp(wxMouseEvent&) { StopTracking(true); }

// The capture is already gone here, which is why StopTracking tests HasCapture before it releases
// the mouse.
void SplitterWnd::OnCaptureLost(wxMouseCaptureLostEvent&) { StopTracking(false); }

void SplitterWnd::OnMotion(wxMouseEvent& event) {
  if (trackedBar_ < 0) {
    SetSizingCursor(SplitterLayout::HitTest(placements_, Along(event.GetPosition())) >= 0);
    return;
  }
  if (!HasCapture()) {
    StopTracking(false);
    return;
  }
  // With the bar at 200, grabbed at 203, a pointer at 253 asks for 250; limits of 100 and 240 with
  // a 6-pixel bar cap it at 234. The inner max keeps the upper bound from falling below the lower
  // one, which std::clamp does not allow.
  const int start = std::clamp(barStart_ + Along(event.GetPosition()) - dragOrigin_, limitLow_,
                               std::max(limitLow_, limitHigh_ - SplitterLayout::kBarThickness));
  if (start == trackerStart_) return;
  trackerStart_ = start;
  DrawTracker(BarRect(trackerStart_));
}

// Keys act only during a drag; at other times they are skipped on to further handlers.
void SplitterWnd::OnKeyDown(wxKeyEvent& event) {
  if (trackedBar_ < 0) {
    event.Skip();
    return;
  }
  ArrowKey key;
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE: StopTracking(false); return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: StopTracking(true); return;
    case WXK_LEFT: key = ArrowKey::Left; break;
    case WXK_RIGHT: key = ArrowKey::Right; break;
    case WXK_UP: key = ArrowKey::Up; break;
    case WXK_DOWN: key = ArrowKey::Down; break;
    default: event.Skip(); return;
  }
  // An arrow key moves the pointer, not the bar: the motion event that follows goes through
  // OnMotion, so keyboard and mouse share the same limits.
  const PointerStep step = ArrowKeyPointerStep(key, event.ControlDown(), sideBySide_);
  const wxPoint pointer = ScreenToClient(wxGetMousePosition());
  WarpPointer(pointer.x + step.dx, pointer.y + step.dy);
}
