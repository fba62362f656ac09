// The hover window of a main window's panes.
#include "appframework/wx_hover_window.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <chrono>

#include "platform/ui/wx_hover_popup.h"

// Shows a pop-up once the cursor has rested for the delay, and removes it when the cursor leaves
// rect_. HoverIdleWork decides each step from the time of the last change and the cursor, and
// answers how long to wait for the next. The mixin supplies the steps: mouse moves arm a one-shot
// timer, whose handler runs a step and arms it again while a wait remains. An empty rect_ means
// that no word is being described.
HoverWndOwner::~HoverWndOwner() {
  if (hover_) hover_->Destroy();
}

bool HoverWndOwner::MayShowHover() { return owner_ && owner_->IsShownOnScreen(); }

wxRect HoverWndOwner::HoverRegion() {
  if (!owner_) return {};
  wxRect region = owner_->GetScreenRect();
  for (wxWindow* child : owner_->GetChildren())
    if (child->IsShown() && !child->IsTopLevel()) region.Union(child->GetScreenRect());
  return region;
}

uint32_t HoverWndOwner::HoverIdleWork(uint32_t now, wxPoint cursor) {
  const bool may = enabled_ && MayShowHover();
  // A hover shown goes as soon as it may not show (a menu, a dialog or an alert in front, another
  // window active) or the pointer has left its word, also where no mouse move told of it (the
  // pointer left the window).
  if (hover_ && (!may || !rect_.Contains(cursor))) DestroyHoverWnd(now);
  if (!may) return 0;
  // Unsigned subtraction stays right when the millisecond count wraps: from 0xFFFFFFF0 to 0x10 is
  // 32.
  const uint32_t waited = now - lastChange_;
  if (!HoverRegion().Contains(cursor) || rect_.Contains(cursor)) return 0;
  // With a delay of 200 and 150 milliseconds waited, the answer is 50.
  if (waited < GetHoverDelay()) return GetHoverDelay() - waited;
  wxPoint point = cursor;
  wxRect rect;
  wxFont font = owner_->GetFont();
  std::vector<std::u16string> texts;
  if (!GetHoverInfo(point, rect, font, texts)) {
    if (hover_ && hover_->IsShown()) DestroyHoverWnd(now);
    // Nothing to show here: the delay starts over, and 0 asks for no further step.
    lastChange_ = now;
    return 0;
  }
  rect_ = rect;
  if (!hover_) hover_ = new zr::ui::HoverPopup(owner_);
  hover_->SetLines(texts, font);
  hover_->ShowAt(point);
  lastChange_ = now;
  return 0;
}

void HoverWndOwner::DestroyHoverWnd(uint32_t now) {
  lastChange_ = now;
  rect_ = wxRect();
  if (hover_) {
    hover_->Destroy();
    hover_ = nullptr;
  }
}

void HoverWndOwner::NoteCursorMoved(uint32_t now, wxPoint cursor) {
  // Without a hover rect_ is empty and contains no point, so every move restarts the delay.
  if (!rect_.Contains(cursor)) DestroyHoverWnd(now);
}

HoverWndOwnerMixin::HoverWndOwnerMixin(wxWindow* window) : window_(window) {
  SetHoverOwnerWindow(window);
  timer_.Bind(wxEVT_TIMER, &HoverWndOwnerMixin::OnTimer, this);
  window->Bind(wxEVT_MOTION, &HoverWndOwnerMixin::OnMotion, this);
  window->Bind(wxEVT_LEAVE_WINDOW, &HoverWndOwnerMixin::OnMotion, this);
  window->Bind(wxEVT_MOUSEWHEEL, &HoverWndOwnerMixin::OnWheel, this);
  window->Bind(wxEVT_SHOW, &HoverWndOwnerMixin::OnShow, this);
}

HoverWndOwnerMixin::~HoverWndOwnerMixin() {
  timer_.Stop();
  // The window outlives this part of it: it must not call here any more.
  window_->Unbind(wxEVT_SHOW, &HoverWndOwnerMixin::OnShow, this);
  window_->Unbind(wxEVT_MOUSEWHEEL, &HoverWndOwnerMixin::OnWheel, this);
  window_->Unbind(wxEVT_LEAVE_WINDOW, &HoverWndOwnerMixin::OnMotion, this);
  window_->Unbind(wxEVT_MOTION, &HoverWndOwnerMixin::OnMotion, this);
}

void HoverWndOwnerMixin::OnTimer(wxTimerEvent&) {
  const uint32_t wait = HoverIdleWork(HoverTickCount(), wxGetMousePosition());
  if (wait) Wake(wait);
}

void HoverWndOwnerMixin::OnMotion(wxMouseEvent& event) {
  // Mouse events carry client coordinates, while rect_ is in screen coordinates.
  NoteCursorMoved(HoverTickCount(), window_->ClientToScreen(event.GetPosition()));
  Wake(GetHoverDelay());
  event.Skip();
}

void HoverWndOwnerMixin::OnWheel(wxMouseEvent& event) {
  RemoveHover();
  event.Skip();
}

void HoverWndOwnerMixin::OnShow(wxShowEvent& event) {
  RemoveHover();
  event.Skip();
}

bool HoverWndOwnerMixin::MayShowHover() {
  if (!HoverEnabled() || !window_->IsShownOnScreen()) return false;
  auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window_));
  return top && top->IsActive();
}

uint32_t HoverWndOwnerMixin::HoverTickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void HoverWndOwnerMixin::Wake(uint32_t milliseconds) {
  // A running timer is left alone, so moves do not postpone it. Armed at 0 for 200 with the last
  // move at 150, it fires at 200, finds 50 waited and is armed for 150 more.
  if (!timer_.IsRunning()) timer_.StartOnce(static_cast<int>(std::max<uint32_t>(milliseconds, 1)));
}
