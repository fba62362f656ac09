// What the pad's window tests share: letting the toolkit run for a while or until a condition
// holds, and a window for an automation client over the fake engine.
#pragma once

#include <wx/app.h>

#include "platform/ui/tests/wx_settle.h"
#include "translationpad/tests/fake_pad_engine.h"
#include "translationpad/wx_main_window.h"

namespace pad_testing {

template <class Condition>
bool SettleUntil(int milliseconds, Condition condition) {
  return zr::ui::PumpUntil(condition, std::chrono::milliseconds(milliseconds));
}

inline void Settle(int milliseconds = 300) { zr::ui::PumpFor(std::chrono::milliseconds(milliseconds)); }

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
  Settle(500);
  return window;
}

}  // namespace pad_testing
