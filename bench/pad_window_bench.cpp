// The translation pad's program window as a person meets it, on a desktop (run it under
// scripts/desktop-display), with the engine program and the selection-capture server in a private
// registry: the hot key over another program's text field to the pad drawn, the pause after
// typing to the translation shown, a menu opened right after a 100 KB paste and while that text
// translates, and the processor time of the pad and of the engine while 1 MB translates.
//
//   scripts/desktop-display -- build-rel/bench/pad_window_bench
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "appframework/tests/wx_framework_test_app.h"
#include "bench/private_local_servers.h"
#include "platform/kernel/code_pages.h"
#include "platform/rpc/runtime_folder.h"
#include "platform/ui/tests/wx_settle.h"
#include "platform/ui/wx_apartment_loop.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_hot_key_service.h"
#include "platform/ui/x11_window_stack.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_menus.h"
#include "translationpad/pad_texts.h"
#include "translationpad/wx_main_window.h"

// Last: the X headers' macros (None, Status) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
namespace glanceword {

#undef Status  // the translation's Status() below

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The pad's program window over the real desktop services, and the other program's text field.
struct Desktop {
  std::shared_ptr<zr::ui::X11Connection> connection;
  std::unique_ptr<zr::ui::X11HotKeyService> hotKeys;
  std::unique_ptr<zr::ui::X11WindowStack> windows;
  MainWindow* window = nullptr;
  pid_t field = 0;
  std::string runtime;
};
Desktop* desktop = nullptr;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Processor seconds a process has used (its threads together), from /proc.
double ProcessSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

pid_t EnginePid() {
  for (pid_t pid : zr::rpc::ListEndpoints(desktop->runtime + "/zorvander")) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (pid != getpid() && std::getline(comm, name) && name == "verbatrix") return pid;
  }
  return 0;
}

// Keys pressed as a keyboard presses them: straight to the X server through XTest, so that a figure
// starts when the keys go out. The toolkit's input simulator waits after a chord for the event to
// reach one of its windows, which a hot key or a menu key never does, and that wait would be counted.
class Keyboard {
 public:
  Keyboard() : display_(XOpenDisplay(nullptr)) {}
  ~Keyboard() {
    if (display_) XCloseDisplay(display_);
  }
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Presses the keys in order and lets them go in reverse order.
  void Chord(std::initializer_list<KeySym> keys) {
    if (!display_) return;
    std::vector<KeyCode> codes;
    for (KeySym key : keys) codes.push_back(XKeysymToKeycode(display_, key));
    for (KeyCode code : codes) XTestFakeKeyEvent(display_, code, True, CurrentTime);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
      XTestFakeKeyEvent(display_, *code, False, CurrentTime);
    XFlush(display_);
  }

 private:
  Display* display_;
};

bool Mapped(wxWindow* window) {
  const auto described = desktop->windows->Describe(zr::ui::X11WindowOf(window));
  return described && described->mapped && !described->hidden;
}

// Waits until the source pane has been drawn again.
bool Drawn(Clock::time_point deadline) {
  auto drawn = zr::ui::DrawnAgain(desktop->window->GetSourceView());
  return zr::ui::PumpUntil(drawn, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

void Translate(const std::u16string& text, const char16_t* last) {
  desktop->window->SetSourceText(text);
  zr::ui::PumpUntil([&] { return desktop->window->GetTranslatedText().find(last) != std::u16string::npos; }, 120s);
}

// The hot key pressed over the text field whose text is selected, to the pad's window drawn on the
// screen (the selection captured through the selection-capture server on the way).
void BM_HotKeyToWindowShown(benchmark::State& state) {
  MainWindow& window = *desktop->window;
  Keyboard keyboard;
  for (auto _ : state) {
    window.Hide();
    if (!zr::ui::PumpUntil([&] { return !Mapped(&window); }, 10s)) {
      state.SkipWithError("the pad's window stayed mapped");
      break;
    }
    // The field in front, its text selected.
    const std::vector<zr::ui::TopLevelWindow> listed = desktop->windows->ListTopFirst();
    for (const auto& top : listed)
      if (top.pid == desktop->field) desktop->windows->ActivateWindow(top.id, 0);
    zr::ui::PumpUntil(
        [&] {
          const auto active = desktop->windows->Describe(desktop->windows->ActiveWindow());
          return active && active->pid == desktop->field;
        },
        10s);
    keyboard.Chord({XK_Control_L, XK_a});
    zr::ui::PumpFor(50ms);
    auto drawn = zr::ui::DrawnAgain(window.GetSourceView());
    const Clock::time_point pressed = Clock::now();
    keyboard.Chord({XK_Control_L, XK_Alt_L, XK_q});
    if (!zr::ui::PumpUntil([&] { return Mapped(&window) && drawn(); }, 10s)) {
      state.SkipWithError("the hot key did not show the window");
      break;
    }
    state.SetIterationTime(Seconds(Clock::now() - pressed));
  }
}
BENCHMARK(BM_HotKeyToWindowShown)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(20)
    ->ReportAggregatesOnly();

// The last key of a typed sentence to its translation in the translation pane (the pause of 750 ms
// included).
void BM_TypingPauseToTranslationShown(benchmark::State& state) {
  MainWindow& window = *desktop->window;
  window.BringToFront(0);
  MainWindowEditView* source = window.GetSourceView();
  wxUIActionSimulator input;
  const char* sentences[] = {"I saw a man.", "The dog ran."};
  const char16_t* words[] = {u"男", u"走"};
  int turn = 0;
  for (auto _ : state) {
    window.SetSourceText(u"");
    source->SetFocus();
    zr::ui::PumpUntil([&] { return window.GetTranslatedText().empty(); }, 5s);
    Clock::time_point lastKey{};
    auto onKey = [&](wxKeyEvent& event) {
      lastKey = Clock::now();
      event.Skip();
    };
    source->Bind(wxEVT_CHAR, onKey);
    input.Text(sentences[turn % 2]);
    const bool shown = zr::ui::PumpUntil(
        [&] {
          const std::u16string japanese = window.GetTranslatedText();
          return japanese.find(words[turn % 2]) != std::u16string::npos && japanese.find(u"。") != std::u16string::npos;
        },
        60s);
    source->Unbind(wxEVT_CHAR, onKey);
    if (!shown) {
      state.SkipWithError("the typed sentence was not translated");
      break;
    }
    state.SetIterationTime(Seconds(Clock::now() - lastKey));
    ++turn;
  }
}
BENCHMARK(BM_TypingPauseToTranslationShown)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

// English prose of about `bytes`, in paragraphs of ten sentences.
std::string Prose(size_t bytes) {
  const char* sentences[] = {"The old man walked to the station in the morning. ", "He bought a newspaper. ",
                             "He read the newspaper while he waited for the train. ",
                             "When the train arrived, he found a seat by the window. ",
                             "His daughter lived in a small town near the sea. "};
  std::string text;
  for (size_t i = 0; text.size() < bytes; ++i) {
    text += sentences[i % 5];
    if (i % 10 == 9) text += "\n";
  }
  return text;
}

// How long the Edit menu takes to open when asked (Alt+E) with a short text in the pad: what the
// toolkit and the window manager take anyway, beside which the figures after a paste stand.
void BM_MenuOfAShortText(benchmark::State& state) {
  MainWindow& window = *desktop->window;
  window.BringToFront(0);
  Translate(u"I saw a man.", u"。");
  Keyboard keyboard;
  Clock::time_point opened{};
  auto onOpen = [&](wxMenuEvent& event) {
    opened = Clock::now();
    event.Skip();
  };
  window.Bind(wxEVT_MENU_OPEN, onOpen);
  for (auto _ : state) {
    opened = {};
    const Clock::time_point asked = Clock::now();
    keyboard.Chord({XK_Alt_L, XK_e});
    zr::ui::PumpUntil([&] { return opened != Clock::time_point{}; }, 10s);
    state.SetIterationTime(Seconds(opened - asked));
    keyboard.Chord({XK_Escape});
    zr::ui::PumpFor(100ms);
  }
  window.Unbind(wxEVT_MENU_OPEN, onOpen);
}
BENCHMARK(BM_MenuOfAShortText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// How long the Edit menu takes to open when asked (Alt+E) at once after Ctrl+V pastes 100 KB (the
// paste itself counted: the menu key waits behind it), and when asked a second later, while that
// text translates.
void BM_MenuAfterA100KBPaste(benchmark::State& state) {
  MainWindow& window = *desktop->window;
  window.BringToFront(0);
  const std::string text = Prose(100 * 1024);
  Keyboard keyboard;
  Clock::duration slowestWhileTranslating{};
  for (auto _ : state) {
    window.SetSourceText(u"");
    if (wxTheClipboard->Open()) {
      wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
      wxTheClipboard->Close();
    }
    window.GetSourceView()->SetFocus();
    zr::ui::PumpFor(100ms);
    Clock::time_point opened{};
    auto onOpen = [&](wxMenuEvent& event) {
      opened = Clock::now();
      event.Skip();
    };
    window.Bind(wxEVT_MENU_OPEN, onOpen);
    auto askMenu = [&] {
      opened = {};
      const Clock::time_point asked = Clock::now();
      keyboard.Chord({XK_Alt_L, XK_e});
      zr::ui::PumpUntil([&] { return opened != Clock::time_point{}; }, 10s);
      const Clock::duration took = opened - asked;
      keyboard.Chord({XK_Escape});
      zr::ui::PumpFor(100ms);
      return took;
    };
    keyboard.Chord({XK_Control_L, XK_v});
    const Clock::duration afterPaste = askMenu();
    zr::ui::PumpFor(1000ms);
    slowestWhileTranslating = std::max(slowestWhileTranslating, askMenu());
    window.Unbind(wxEVT_MENU_OPEN, onOpen);
    if (window.GetSourceText().size() < text.size() / 2) {
      state.SkipWithError("the paste did not reach the source pane");
      break;
    }
    state.SetIterationTime(Seconds(afterPaste));
  }
  state.counters["while_translating_ms"] = 1000 * Seconds(slowestWhileTranslating);
}
BENCHMARK(BM_MenuAfterA100KBPaste)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The processor time of the pad's process and of the engine's while 1 MB of prose translates, and
// the wall-clock time it takes.
void BM_ProcessorTimeWhile1MBTranslates(benchmark::State& state) {
  MainWindow& window = *desktop->window;
  window.BringToFront(0);
  Translate(u"I saw a man.", u"。");
  const pid_t engine = EnginePid();
  const std::u16string text = zr::Utf8ToUtf16(Prose(1024 * 1024));
  for (auto _ : state) {
    window.SetSourceText(u"");
    zr::ui::PumpFor(200ms);
    const double padBefore = ProcessSeconds(getpid()), engineBefore = ProcessSeconds(engine);
    const Clock::time_point start = Clock::now();
    window.SetSourceText(text);
    const bool done = zr::ui::PumpUntil(
        [&] { return window.Translation().Status() == kEngineIdle && !window.GetTranslatedText().empty(); }, 600s);
    const double pad = ProcessSeconds(getpid()) - padBefore, used = ProcessSeconds(engine) - engineBefore;
    if (!done) {
      state.SkipWithError("the translation did not end");
      break;
    }
    state.SetIterationTime(Seconds(Clock::now() - start));
    state.counters["pad_cpu_s"] = pad;
    state.counters["engine_cpu_s"] = used;
    state.counters["pad_over_engine"] = used > 0 ? pad / used : 0;
    state.counters["translated_chars"] = static_cast<double>(window.GetTranslatedText().size());
  }
}
BENCHMARK(BM_ProcessorTimeWhile1MBTranslates)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

}  // namespace glanceword

int main(int argc, char** argv) {
  using namespace glanceword;
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "pad_window_bench: needs a desktop (scripts/desktop-display)\n");
    return 1;
  }
  // The program's own application base, without its start-up.
  wxApp::SetInstance(new FrameworkTestApp);
  if (!wxEntryStart(argc, argv)) return 1;
  int status = 0;
  {
    PrivateLocalServers servers{ZR_VERBATRIX, ZR_GRABWATCH};
    // The window's thread is a single-threaded apartment served by the toolkit's loop.
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
      // An event loop made active, as the program's own runs: the waits below then handle each
      // event (a call from the engine, a key, an expose) as it comes, where a bare yield and sleep
      // would hold every one of them up to 10 ms and count that in the figures.
      wxEventLoop events;
      wxEventLoopActivator active(&events);
      zr::ui::WxApartmentLoop loop;
      Desktop state;
      desktop = &state;
      state.runtime = servers.Folder();
      state.connection = zr::ui::X11Connection::Open();
      state.windows = std::make_unique<zr::ui::X11WindowStack>(state.connection);
      state.hotKeys = std::make_unique<zr::ui::X11HotKeyService>(state.connection, [](int, unsigned long time) {
        if (desktop->window) desktop->window->OnHotKey(time);
      });
      PadDesktop& services = PadDesktopServices();
      services.hotKeys = state.hotKeys.get();
      services.windows = state.windows.get();
      services.windowIdOf = [](wxWindow* window) { return zr::ui::X11WindowOf(window); };
      GlancewordPrefFile prefs;
      prefs.SetDWORDValue("UseHotKey", 1);
      prefs.SetBoolValue("TaskBarIcon", false);
      prefs.SetBoolValue("WindowPinned", true);
      state.field = fork();
      if (state.field == 0) {
        execl(ZR_TEXT_FIELD_WINDOW, ZR_TEXT_FIELD_WINDOW, "The dog ran after the cat.", nullptr);
        _exit(127);
      }
      state.window = new MainWindow(true);
      if (state.window->CreateFrame(nullptr)) {
        state.window->Show();
        Drawn(Clock::now() + 10s);
        Translate(u"I saw a man.", u"。");
        benchmark::RunSpecifiedBenchmarks();
      } else {
        status = 1;
      }
      state.window->Destroy();
      zr::ui::PumpFor(300ms);
      PadDesktopServices() = PadDesktop();
      kill(state.field, SIGTERM);
      desktop = nullptr;
    }
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  }
  wxEntryCleanup();
  benchmark::Shutdown();
  return status;
}
