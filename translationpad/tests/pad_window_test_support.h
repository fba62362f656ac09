// What the pad's window tests share: waits for what a person would see (a window shown, gone, with
// the focus, the screen at rest) on the shared condition wait, and a window for an automation
// client over the fake engine.
#pragma once

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"
#include "translationpad/tests/fake_pad_engine.h"
#include "translationpad/wx_main_window.h"

namespace glanceword {

namespace pad_testing {

// Whether the window manager shows the top-level window: mapped and not iconized.
inline bool Viewable(wxWindow* window) {
  static std::shared_ptr<zr::ui::X11Connection> connection = zr::ui::X11Connection::Open();
  if (!connection) return window->IsShownOnScreen();
  zr::ui::X11WindowStack stack(connection);
  const zr::ui::WindowId id = zr::ui::X11WindowOf(window);
  const auto described = id ? stack.Describe(id) : std::nullopt;
  return described && described->mapped && !described->hidden;
}

// Waits until the window is shown on the screen and drawn (its first shown child, which covers it).
inline bool SettleUntilViewable(wxWindow* window, std::source_location caller = std::source_location::current()) {
  using namespace std::chrono_literals;
  wxWindow* drawn = window;
  for (wxWindow* child : window->GetChildren())
    if (child->IsShown() && !child->IsTopLevel()) {
      drawn = child;
      break;
    }
  return zr::ui::SettleUntil([window] { return Viewable(window); }, 10s, "the window shown", caller) &&
         zr::ui::SettleUntil(zr::ui::DrawnAgain(drawn), 10s, "the window drawn", caller);
}

inline bool SettleUntilUnmapped(wxWindow* window, std::source_location caller = std::source_location::current()) {
  using namespace std::chrono_literals;
  return zr::ui::SettleUntil([window] { return !Viewable(window); }, 10s, "the window hidden", caller);
}

// Waits until the window holds the keyboard focus of its top-level window.
inline bool SettleUntilFocused(wxWindow* window, std::source_location caller = std::source_location::current()) {
  using namespace std::chrono_literals;
  return zr::ui::SettleUntil([window] { return wxWindow::FindFocus() == window; }, 10s, "the focus", caller);
}

// Destroys the top-level window (when there is one), forgets it and waits until it has gone.
template <class Window>
void DestroyWindow(Window*& window, std::source_location caller = std::source_location::current()) {
  using namespace std::chrono_literals;
  if (!window) return;
  wxWindow* gone = window;
  window->Destroy();
  window = nullptr;
  zr::ui::SettleUntil([gone] { return !wxTopLevelWindows.Find(gone); }, 10s, "the window to go", caller);
}

// A condition that holds once the whole screen has not changed for half a second (for a picture of
// another program's windows, which tell nothing of their drawing).
inline std::function<bool()> ScreenSteady() {
  struct State {
    wxImage last;
    wxLongLong since = 0;
  };
  auto state = std::make_shared<State>();
  return [state] {
    const wxSize size = wxGetDisplaySize();
    wxBitmap grab(size);
    {
      wxScreenDC screen;
      wxMemoryDC memory(grab);
      memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    wxImage image = grab.ConvertToImage();
    const wxLongLong now = wxGetLocalTimeMillis();
    const bool same = state->last.IsOk() && state->last.GetSize() == image.GetSize() &&
                      std::equal(image.GetData(), image.GetData() + size.x * size.y * 3, state->last.GetData());
    if (!same) {
      state->last = image;
      state->since = now;
    }
    return same && now - state->since >= 500;
  };
}

// The fake engine that writes at once.
inline zr::ComPtr<fake_pad::Engine> ImmediateEngine() {
  auto engine = zr::MakeObject<fake_pad::Engine>();
  engine->preferences = zr::MakeObject<fake_pad::Preferences>();
  engine->immediate = true;
  return engine;
}

// A shown window for an automation client over the engine (with its preferences and, when
// given, its specification), with marks and the status bar on.
template <class Engine>
MainWindow* OpenWindow(Engine* engine, const wxRect& rect = wxRect(), IDispatch* specification = nullptr) {
  auto* window = new MainWindow(false);
  window->SetEngineObjects(static_cast<ITranslationEngine3*>(engine), engine->preferences.Get(), specification);
  window->SetHighlightEnabled(true);
  window->SetContextMenuAllowed(true);
  window->SetOption(PadOption::kShowStatusBar, true);
  if (!rect.IsEmpty()) window->SetRequestedRect(rect);
  if (!window->CreateFrame(nullptr)) return window;
  window->Show();
  window->Raise();
  SettleUntilViewable(window);
  return window;
}

}  // namespace pad_testing

}  // namespace glanceword
