// The settings applet's double click to its first painted page, through the Control Panel
// stand-in's host code, on a private registry with the engine program registered. Each iteration
// closes the sheet (Cancel) as soon as a window of it has painted. The first open starts the
// window toolkit and the engine's local server; later opens find both running.
//
// Needs a display: scripts/desktop-display -- build-rel/bench/prefdeck_bench
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/registry/temporary_registry.h"
#include "platform/tools/zcontrol.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes the first paint of a window inside a shown dialog, then closes that dialog with Cancel.
// The applet shares this process's toolkit library, so its windows' events pass this filter.
class FirstPaint : public wxEventFilter {
 public:
  int FilterEvent(wxEvent& event) override {
    if (painted_ || event.GetEventType() != wxEVT_PAINT) return Event_Skip;
    auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
    auto* sheet = window ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(window)) : nullptr;
    if (!sheet || !sheet->IsModal()) return Event_Skip;
    painted_ = true;
    at_ = Clock::now();
    wxTheApp->CallAfter([sheet] { sheet->EndModal(wxID_CANCEL); });
    return Event_Skip;
  }
  void Reset() { painted_ = false; }
  bool Painted() const { return painted_; }
  Clock::time_point At() const { return at_; }

 private:
  bool painted_ = false;
  Clock::time_point at_;
};

// The private registry and runtime folder with the engine registered, and the applet loaded and
// started (CPL_INIT) as zcontrol does.
struct LoadedApplet {
  LoadedApplet() {
    wxEvtHandler::AddFilter(&filter);
    char pattern[] = "/tmp/zr-bench-XXXXXX";
    runtime = mkdtemp(pattern);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string registerEngine = std::string(ZR_VERBATRIX) + " -RegServer";
    if (std::system(registerEngine.c_str()) != 0) error = "the engine program did not register";
    if (error.empty() && !applet.Load(ZR_PREFDECK_CPL, &error)) return;
    if (error.empty() && !applet.Init()) error = "the applet refused to start";
  }
  ~LoadedApplet() {
    wxEvtHandler::RemoveFilter(&filter);
    applet.Exit();
    std::error_code ignored;
    std::filesystem::remove_all(runtime, ignored);
  }
  zr::TemporaryRegistry registry;
  std::string runtime;
  std::string error;
  zr::tools::ControlPanelApplet applet;
  FirstPaint filter;
};

LoadedApplet& Applet() {
  static LoadedApplet loaded;
  return loaded;
}

// One double click (CPL_DBLCLK for item 0, then CPL_STOP): the time until the first paint.
void OpenOnce(benchmark::State& state) {
  LoadedApplet& loaded = Applet();
  if (!loaded.error.empty()) {
    state.SkipWithError(loaded.error.c_str());
    return;
  }
  loaded.filter.Reset();
  const Clock::time_point start = Clock::now();
  loaded.applet.Open(0);
  if (!loaded.filter.Painted()) {
    state.SkipWithError("the sheet did not paint");
    return;
  }
  state.SetIterationTime(std::chrono::duration<double>(loaded.filter.At() - start).count());
}

// The first double click of a session: the toolkit and the engine's server start.
void BM_FirstDoubleClickToPaint(benchmark::State& state) {
  for (auto _ : state) OpenOnce(state);
}
BENCHMARK(BM_FirstDoubleClickToPaint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A later double click in the same session.
void BM_LaterDoubleClickToPaint(benchmark::State& state) {
  for (auto _ : state) OpenOnce(state);
}
BENCHMARK(BM_LaterDoubleClickToPaint)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
