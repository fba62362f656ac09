// The selection capture on a desktop (run it under scripts/desktop-display): captures from a GTK
// window with text selected, and from a window that never copies, each in the server's own way
// (window found, clipboard taken, keys sent, the copy read). Reported per capture: the median
// of 20 captures from the GTK window, and the slowest of 5 when nothing copies.
#include <benchmark/benchmark.h>
// After the benchmark library: Xlib defines None, Bool and Status as macros.
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/registry/temporary_registry.h"
#include "selectioncapture/capture.h"
#include "selectioncapture/grabwatch_object.h"

namespace {

using namespace std::chrono_literals;

pid_t StartTestWindow(const char* title, const char* text) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(ZR_TEST_WINDOW, ZR_TEST_WINDOW, title, text, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void StopProgram(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// The GTK window shown and active with its text selected.
bool SelectInTestWindow(const char* title) {
  const std::string command = std::string("timeout 10 xdotool search --sync --onlyvisible --name '^") + title +
                              "$' windowactivate --sync key --clearmodifiers ctrl+a";
  const bool ok = std::system(command.c_str()) == 0;
  std::this_thread::sleep_for(200ms);
  return ok;
}

void BM_CaptureFromGtkWindow(benchmark::State& state) {
  zr::TemporaryRegistry registry;
  grabwatch::RegisterGrabwatch("/opt/zr/bin/grabwatch");
  const pid_t window = StartTestWindow("Bench source", "a sentence selected in a GTK window");
  if (!SelectInTestWindow("Bench source")) state.SkipWithError("no test window (is there a desktop?)");
  for (auto _ : state) {
    const std::u16string text = grabwatch::CaptureFrontmostWindowSelection();
    if (text != u"a sentence selected in a GTK window") state.SkipWithError("the capture gave another text");
    benchmark::DoNotOptimize(text);
  }
  StopProgram(window);
}
BENCHMARK(BM_CaptureFromGtkWindow)
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_CaptureWhenNothingCopies(benchmark::State& state) {
  zr::TemporaryRegistry registry;
  grabwatch::RegisterGrabwatch("/opt/zr/bin/grabwatch");
  // A window of this process, whose events nobody reads: it never copies.
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    state.SkipWithError("no display");
    return;
  }
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 100, 0, 0, 0);
  XStoreName(display, window, "Silent bench window");
  XMapRaised(display, window);
  XSync(display, False);
  std::system(
      "timeout 10 xdotool search --sync --onlyvisible --name '^Silent bench window$' windowactivate --sync "
      ">/dev/null");
  for (auto _ : state) {
    const std::u16string text = grabwatch::CaptureFrontmostWindowSelection();
    if (!text.empty()) state.SkipWithError("a window that never copies gave text");
  }
  XCloseDisplay(display);
}
BENCHMARK(BM_CaptureWhenNothingCopies)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
