// The workbench's splitter window: child panes in one direction, 6-pixel bars between the
// visible ones, a bar dragged with the mouse or moved with the arrow keys; the arithmetic is
// SplitterLayout's.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/overlay.h>
#include <wx/window.h>

#include "dictworkbench/base/splitter_layout.h"
#include "dictworkbench/base/workbench_preferences.h"

// A window whose background is never erased: its children cover it, and erasing would flicker.
class NoEraseWnd : public wxWindow {
 public:
  NoEraseWnd(wxWindow* parent, wxWindowID id);
};

class SplitterWnd : public NoEraseWnd {
 public:
  // `sideBySide`: panes from left to right with vertical bars; else stacked from the top.
  SplitterWnd(wxWindow* parent, bool sideBySide);

  struct PaneFlags {
    bool stretch = false;
    bool visible = true;
    bool keepMinimum = false;
  };
  // Appends `window` (a child of this splitter). An initial size of 0 or more sets its length.
  void AddPane(int minimum, int maximum, PaneFlags flags, wxWindow* window, int initialSize);
  int PaneIndex(wxWindow* window) const;
  bool IsPaneVisible(wxWindow* window) const;
  void SetPaneVisible(wxWindow* window, bool visible);
  // The pane's length along the direction (as laid out).
  int PaneLength(wxWindow* window) const;
  void SetPaneLength(wxWindow* window, int length);
  bool SideBySide() const { return sideBySide_; }
  const SplitterLayout& Layout() const { return layout_; }

  void InvalidateLayout();
  void RecalcLayout();

  // The stored sizes and visibility under `name`, then a new layout.
  void RestoreSizes(LexiscopePrefFile& prefs, const std::string& name);
  void SaveSizes(LexiscopePrefFile& prefs, const std::string& name);

 private:
  int ClientLength() const;
  int CrossLength() const;
  // Along the direction.
  int Along(const wxPoint& point) const { return sideBySide_ ? point.x : point.y; }
  wxRect BarRect(int start) const;
  void StartTracking(const wxPoint& point);
  void StopTracking(bool accept);
  void DrawTracker(const wxRect& rect);
  void SetSizingCursor(bool overBar);

  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);

  bool sideBySide_;
  SplitterLayout layout_;
  std::vector<wxWindow*> windows_;
  std::vector<SplitterPlacement> placements_;
  bool laidOut_ = false;
  // The drag: the bar before pane `trackedBar_` (-1: none), its start, the tracker's start.
  int trackedBar_ = -1;
  int barStart_ = 0;
  int trackerStart_ = 0;
  int dragOrigin_ = 0;
  int limitLow_ = 0;
  int limitHigh_ = 0;
  wxWindow* focusBeforeDrag_ = nullptr;
  wxOverlay overlay_;
};

// A splitter with the name its pane sizes are stored under ("VerticalSplitter_").
class MySplitterWnd : public SplitterWnd {
 public:
  MySplitterWnd(wxWindow* parent, bool sideBySide, std::string name)
      : SplitterWnd(parent, sideBySide), name_(std::move(name)) {}
  const std::string& Name() const { return name_; }
  void RestoreSizes(LexiscopePrefFile& prefs) { SplitterWnd::RestoreSizes(prefs, name_); }
  void SaveSizes(LexiscopePrefFile& prefs) { SplitterWnd::SaveSizes(prefs, name_); }

 private:
  std::string name_;
};
