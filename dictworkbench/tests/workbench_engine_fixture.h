// The workbench's window over the engine program itself (verbatrix in a private registry) for the
// desktop tests: the fixture that registers the engine, makes a user dictionary and opens the
// program's own window over chosen dictionaries, looks words up as another client of the engine
// would, and the helpers that answer dialogs and drag sliders with the pointer.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "appframework/alerts.h"
#include "appframework/tests/wx_real_engine_fixture.h"
#include "appframework/tests/wx_test_support.h"
#include "appframework/wx_text_field.h"
#include "client/engine_refs.h"
#include "client/ui_language.h"
#include "dictworkbench/conversion/tab_import.h"
#include "dictworkbench/conversion/wx_progress_dialog.h"
#include "dictworkbench/editors/dict_entry_editor.h"
#include "dictworkbench/editors/wx_entry_editor_panel.h"
#include "dictworkbench/editors/wx_save_question.h"
#include "dictworkbench/errors/wx_error_windows.h"
#include "dictworkbench/panes/entry_field_names.h"
#include "dictworkbench/panes/lookup_display_names.h"
#include "dictworkbench/panes/wx_details_pane.h"
#include "dictworkbench/panes/wx_dictionary_summary.h"
#include "dictworkbench/panes/wx_learning_slider.h"
#include "dictworkbench/panes/wx_entry_list.h"
#include "dictworkbench/tests/recorded_alerts.h"
#include "dictworkbench/panes/wx_selection_pane.h"
#include "dictworkbench/base/workbench_menus.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "dictworkbench/wx_import_export.h"
#include "dictworkbench/wx_main_window.h"
#include "engine/server/tests/preferences_test_support.h"
#include "engine/server/tests/verbatrix_server_fixture.h"
#include "idl/browsing.idl.h"
#include "platform/com/com_object.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/window_dump.h"
#include "platform/ui/tests/wx_settle.h"

// In each test program's one source, beside the engine's own fixture.
namespace {

using zr::ComPtr;

inline constexpr char16_t kSystemDictionary[] = u"builtin://Zorvander E to J Dictionary.sdej";

// The environment variable that makes this program, started by Browse Dictionary, wait.
inline constexpr const char* kBrowsedChildVariable = "ZR_TEST_WAIT_AS_BROWSED_WORKBENCH";

// The processes this one started that run this same program.
inline std::vector<int> ChildrenRunningThisProgram() {
  std::vector<int> found;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
    const std::string pid = process.path().filename().string();
    if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    std::ifstream stat(process.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // pid (name) state ppid ...: the name may hold blanks, so read after its closing bracket.
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    int parent = 0;
    rest >> state >> parent;
    std::error_code ignored;
    if (parent == getpid() && state != "Z" && std::filesystem::read_symlink(process.path() / "exe", ignored) == self)
      found.push_back(std::stoi(pid));
  }
  return found;
}

// A process's arguments as /proc holds them.
inline std::vector<std::string> ArgumentsOf(int pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  for (std::string argument; std::getline(file, argument, '\0');) arguments.push_back(argument);
  return arguments;
}

template <class Condition>
bool SettleUntil(int milliseconds, Condition condition) {
  return zr::ui::PumpUntil(condition, std::chrono::milliseconds(milliseconds));
}

// Keeps the entries a look-up of the browsing service answers.
class EntryCollector : public zr::ComObject<zr::DualImpl<IDictionaryBrowsingLookupResultCallback>> {
 public:
  HRESULT LookupResult(IDispatch* item) override {
    std::lock_guard hold(lock_);
    if (item)
      entries_.push_back(ComPtr<IDispatch>(item));
    else
      ended_ = true;
    return S_OK;
  }
  bool Ended() {
    std::lock_guard hold(lock_);
    return ended_;
  }
  std::vector<ComPtr<IDispatch>> Entries() {
    std::lock_guard hold(lock_);
    return entries_;
  }

 private:
  std::mutex lock_;
  bool ended_ = false;
  std::vector<ComPtr<IDispatch>> entries_;
};

inline std::u16string DictionaryOf(IDispatch* entry) {
  auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  zr::Bstr name;
  if (result) result->get_dictionaryName(name.ReleaseAndGetAddressOf());
  return name.Text();
}

class WorkbenchEngineTest : public RealEngineWindowTest {
 protected:
  void SetUp() override {
    RealEngineWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    engine_ = CreateEngine();
    ASSERT_TRUE(engine_);
    user_ = zr::Utf8ToUtf16(runtime_ + "/mine.zruej");
    zr::Bstr name{user_};
    ASSERT_EQ(zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({user_}).Get())->CreateNewUserDictionary(name.Get()),
              S_OK);
  }
  void TearDown() override {
    if (!HaveDisplay()) return;
    if (application_) {
      application_->Window().SetSkipSavePrompt(true);
      MainWindow& window = application_->Window();
      window.Close();
      EXPECT_TRUE(SettleUntil(10000, [&] { return !window.IsShown(); }));
      application_ = nullptr;
      // The window's last reference goes after the event that hid it.
      wxTheApp->ProcessPendingEvents();
    }
    engine_ = nullptr;
    RealEngineWindowTest::TearDown();
  }

  // The engine's preferences over these dictionaries.
  ComPtr<IDispatch> Preferences(const std::vector<std::u16string>& dictionaries) {
    ComPtr<IDispatch> preferences;
    EXPECT_EQ(engine_->GetDefaultPreferences(preferences.GetAddressOf()), S_OK);
    TranslationPreferencesRef list(preferences.Get());
    for (size_t i = 0; i <= dictionaries.size(); ++i)
      list.SetPreferenceW(u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i)),
                          i < dictionaries.size() ? dictionaries[i] : std::u16string());
    return preferences;
  }

  ComPtr<IDispatch> Browsing(const std::vector<std::u16string>& dictionaries) {
    ComPtr<IDispatch> browsing;
    EXPECT_EQ(zr::QueryAs<IDictionaryBrowsingFinder>(engine_.Get())
                  ->GetDictionaryBrowsingInterface(Preferences(dictionaries).Get(), browsing.GetAddressOf()),
              S_OK);
    return browsing;
  }

  // What a look-up of `word` in the dictionaries finds, through a browsing object of its own.
  std::vector<ComPtr<IDispatch>> LookUp(const std::vector<std::u16string>& dictionaries, const std::u16string& word) {
    auto collector = zr::MakeObject<EntryCollector>();
    zr::Bstr text{word}, on{u"SourceText"}, mode{u"ExactMatch"}, pos{u"AnyPOS"};
    ComPtr<IDispatch> browsing = Browsing(dictionaries);
    EXPECT_EQ(zr::QueryAs<IDictionaryBrowsing_Lookup>(browsing.Get())
                  ->Lookup(text.Get(), on.Get(), mode.Get(), pos.Get(), collector.Get()),
              S_OK);
    EXPECT_TRUE(SettleUntil(20000, [&] { return collector->Ended(); }));
    return collector->Entries();
  }

  // Adds a noun to the user dictionary as another client of the engine would.
  void AddNoun(const std::u16string& singular, const std::u16string& translation) {
    ComPtr<IDispatch> browsing = Browsing({user_});
    auto editing = zr::QueryAs<IDictionaryBrowsing_UDEditing>(browsing.Get());
    ComPtr<IDispatch> made;
    ASSERT_EQ(editing->NewEntry(made.GetAddressOf()), S_OK);
    auto entry = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(made.Get());
    const zr::Bstr noun{u"Noun"}, one{u"Singular"}, base{u"Noun Base Form"}, text{singular}, japanese{translation};
    EXPECT_EQ(entry->put_SourcePartOfSpeech(noun.Get()), S_OK);
    EXPECT_EQ(entry->put_TranslationPartOfSpeech(noun.Get()), S_OK);
    EXPECT_EQ(entry->put_SourceInflection(one.Get(), text.Get()), S_OK);
    EXPECT_EQ(entry->put_TranslationInflection(base.Get(), japanese.Get()), S_OK);
    const zr::Bstr name{user_};
    ASSERT_EQ(editing->UpdateEntry(name.Get(), nullptr, made.Get(), nullptr), S_OK);
  }

  // A new entry of the user dictionary holding the noun `word` in all its forms, as the translation
  // pad makes one to hand over (null when the engine refuses a step).
  ComPtr<IDispatch> NewNounEntry(const std::u16string& word) {
    ComPtr<IDispatch> made;
    if (zr::QueryAs<IDictionaryBrowsing_UDEditing>(Browsing({user_}).Get())->NewEntry(made.GetAddressOf()) != S_OK)
      return nullptr;
    auto fields = zr::QueryAs<IDictionaryLookupResultEntry_UDEntry>(made.Get());
    const zr::Bstr all{u"MatchAllInflectionNames"}, text{word}, noun{u"Noun"};
    if (!fields || fields->put_SourceInflection(all.Get(), text.Get()) != S_OK ||
        fields->put_SourcePartOfSpeech(noun.Get()) != S_OK)
      return nullptr;
    return made;
  }

  // The learning count of the singular of the one user entry of `word` (-5 without one such
  // entry), as the engine answers it.
  float SingularCount(const std::u16string& word) {
    std::vector<ComPtr<IDispatch>> entries = LookUp({user_}, word);
    const zr::Bstr singular{u"Singular"};
    float value = -5;
    if (entries.size() == 1)
      zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(entries[0].Get())
          ->get_LearningCount(singular.Get(), &value);
    return value;
  }

  // The program's own window, shown, browsing the dictionaries as a host hands them over.
  MainWindow& Open(const std::vector<std::u16string>& dictionaries) {
    application_ = zr::MakeObject<LexiscopeApplication>(true);
    application_->SetParentWindow(0);
    application_->Select();
    MainWindow& window = application_->Window();
    EXPECT_TRUE(SettleUntil(20000, [&] { return window.IsShownOnScreen(); }));
    window.SetTranslationPreferences(Preferences(dictionaries));
    EXPECT_TRUE(SettleUntil(30000, [&] {
      return window.GetOpenDictionaryNames(false).size() == dictionaries.size() && window.EntryList() &&
             window.EntryList()->IsShownOnScreen();
    }));
    return window;
  }

  // Looks the word up in the window and waits for `rows` rows.
  static bool LookUpInWindow(MainWindow& window, const std::u16string& word, size_t rows) {
    window.SearchPane()->DoLookup(word);
    return SettleUntil(20000, [&] { return window.EntryList()->Model().GetRecordCount() == rows; });
  }

  ComPtr<ITranslationEngine2> engine_;
  ComPtr<LexiscopeApplication> application_;
  std::u16string user_;
};

// The windows of type T shown inside `window`, in the order they were made.
template <class T>
std::vector<T*> ShownWindows(wxWindow* window) {
  std::vector<T*> found;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* typed = dynamic_cast<T*>(child); typed && typed->IsShownOnScreen()) found.push_back(typed);
    for (T* inner : ShownWindows<T>(child)) found.push_back(inner);
  }
  return found;
}

// The editable fields the editor panel shows, in the order of the editor's rows.
inline std::vector<EditText_Led*> EditableFields(wxWindow* window) {
  std::vector<EditText_Led*> found = ShownWindows<EditText_Led>(window);
  std::erase_if(found, [](EditText_Led* field) { return !field->IsEditable(); });
  return found;
}

inline std::u16string TextOf(IDispatch* entry, HRESULT (IDictionaryLookupResultEntry::*get)(BSTR*)) {
  auto result = zr::QueryAs<IDictionaryLookupResultEntry>(entry);
  zr::Bstr text;
  if (result) (result.Get()->*get)(text.ReleaseAndGetAddressOf());
  return text.Text();
}

// An xdotool command started beside the window's loop, which keeps serving the window's events
// meanwhile; 0 when it could not be started.
inline pid_t StartXdotool(const std::string& arguments) {
  const std::string command = "(xdotool " + arguments + ") >/dev/null 2>&1";
  const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t started = 0;
  return posix_spawnp(&started, "sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0 ? started : 0;
}

// Whether the command `running` has ended (0 for none); once it has, `running` is 0.
inline bool XdotoolEnded(pid_t& running) {
  if (running == 0) return true;
  int status = 0;
  if (waitpid(running, &status, WNOHANG) == 0) return false;
  running = 0;
  return true;
}

// Input given with the pointer in steps, each sent once the window shows what its sender waits
// for: the window placed, the pointer over the part to press, the press taken. The steps go on
// from a timer, so also inside the loops a press or a dialog runs of its own (a test's wait does
// not return while a slider tracks a drag). A step whose condition does not come within 10 s
// ends the input, naming what it waited for; `giveUp` then leaves no button held and no dialog
// open, so that the test fails instead of waiting.
class PointerSteps : public wxTimer {
 public:
  struct Step {
    std::string awaited;                   // what the step waits for, named in a failure
    std::function<bool()> ready;           // the step's condition
    std::function<std::string()> command;  // then xdotool's arguments (none: nothing sent)
    bool timed = true;                     // false: waited for as long as the test runs
  };

  PointerSteps(std::vector<Step> steps, std::function<void()> giveUp = {})
      : steps_(std::move(steps)), giveUp_(std::move(giveUp)) {
    deadline_ = std::chrono::steady_clock::now() + kStepTime;
    Start(30);
  }
  ~PointerSteps() override {
    Stop();
    if (running_ != 0) waitpid(running_, nullptr, 0);
  }
  void Notify() override {
    if (ended_ || !XdotoolEnded(running_)) return;
    if (next_ == steps_.size()) return End();
    const Step& step = steps_[next_];
    if (!step.ready()) {
      if (!step.timed || std::chrono::steady_clock::now() < deadline_) return;
      failure_ = "waited in vain for " + step.awaited;
      if (giveUp_) giveUp_();
      return End();
    }
    ++next_;
    deadline_ = std::chrono::steady_clock::now() + kStepTime;
    if (step.command && (running_ = StartXdotool(step.command())) == 0) {
      failure_ = "xdotool did not start";
      End();
    }
  }
  // Every step sent and its command ended, or the input given up.
  bool Ended() const { return ended_; }
  // Why the input was given up, or "" once all of it was sent.
  const std::string& Failure() const { return failure_; }
  // How many steps have been sent.
  size_t Sent() const { return next_; }

 private:
  static constexpr std::chrono::seconds kStepTime{10};
  void End() {
    ended_ = true;
    Stop();
  }

  std::vector<Step> steps_;
  std::function<void()> giveUp_;
  size_t next_ = 0;
  pid_t running_ = 0;
  bool ended_ = false;
  std::string failure_;
  std::chrono::steady_clock::time_point deadline_;
};

// A condition that holds once the pointer has entered `window` after it was made: the pointer's
// crossing reported by the display shows that a press there goes to this window and to no window
// over it.
inline std::function<bool()> PointerEntered(wxWindow* window) {
  auto entered = std::make_shared<bool>(false);
  window->Bind(wxEVT_ENTER_WINDOW, [entered](wxMouseEvent& event) {
    *entered = true;
    event.Skip();
  });
  return [entered] { return *entered; };
}

inline std::string PointerTo(const wxPoint& at) {
  return "mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y);
}

// The steps that bring the pointer into the window `target` answers, at the point `at` answers
// (screen pixels), and then send `then` (a click, a press): once the window has stood still for a
// while, the pointer goes off every window of the test to the screen's far corner and from there
// to the point; `then` is sent once the window has seen the pointer come and still stands where it
// stood when the pointer set off.
inline std::vector<PointerSteps::Step> PointerInto(std::function<wxWindow*()> target, std::function<wxPoint()> at,
                                                   std::string then) {
  struct Way {
    std::function<bool()> still, entered;
    wxRect from;
  };
  auto way = std::make_shared<Way>();
  return {{"the window standing still",
           [=] {
             if (!way->still) way->still = StandsStillFor(target(), 3);
             return way->still();
           },
           [] {
             const wxSize screen = wxGetDisplaySize();
             return PointerTo({screen.x - 1, screen.y - 1});
           }},
          {"the pointer away", [] { return true; },
           [=] {
             way->entered = PointerEntered(target());
             way->from = target()->GetScreenRect();
             return PointerTo(at());
           }},
          {"the pointer in the window, the window where it was",
           [=] { return way->entered() && target()->GetScreenRect() == way->from; }, [=] { return then; }}};
}

// Clicks the button `id` of the next modal dialog with the pointer, once the dialog is shown and
// stands still and the button has seen the pointer come. A dialog that never comes is never
// clicked; one the click does not close within the steps' time is cancelled, so that the test
// fails instead of waiting.
class DialogAnswer {
 public:
  explicit DialogAnswer(int id) : id_(id), steps_(Steps(), [this] { Cancel(); }) {}
  // The click was sent and the dialog has closed.
  bool Clicked() const { return steps_.Sent() > kClickStep && steps_.Failure().empty() && Button() != shown_; }
  // What the answer waited for in vain ("" when nothing was).
  const std::string& Failure() const { return steps_.Failure(); }

 private:
  static constexpr size_t kClickStep = 3;
  std::vector<PointerSteps::Step> Steps() {
    std::vector<PointerSteps::Step> steps = {
        {"a dialog with the button", [this] { return (shown_ = Button()) != nullptr; }, nullptr, false}};
    for (PointerSteps::Step& step :
         PointerInto([this] { return shown_; },
                     [this] { return shown_->GetScreenRect().GetPosition() + shown_->GetSize() / 2; }, "click 1"))
      steps.push_back(std::move(step));
    steps.push_back({"the dialog closed by the click", [this] { return Button() != shown_; }, nullptr});
    return steps;
  }
  // The button of the shown modal dialog that has one of that id.
  wxWindow* Button() const {
    for (auto node = wxTopLevelWindows.GetFirst(); node; node = node->GetNext()) {
      auto* dialog = dynamic_cast<wxDialog*>(node->GetData());
      if (dialog && dialog->IsModal() && dialog->IsShownOnScreen())
        if (wxWindow* button = dialog->FindWindow(id_)) return button;
    }
    return nullptr;
  }
  void Cancel() {
    if (wxWindow* button = Button()) dynamic_cast<wxDialog*>(wxGetTopLevelParent(button))->EndModal(wxID_CANCEL);
  }

  int id_;
  wxWindow* shown_ = nullptr;
  PointerSteps steps_;
};

// Brings `window` to the front and gives it the keyboard as a person does, with a click on its
// status bar (where a click does nothing else); true once the window is active.
inline testing::AssertionResult ActivateWithAClick(wxFrame& window) {
  wxWindow* bar = window.GetStatusBar();
  std::vector<PointerSteps::Step> steps = PointerInto(
      [bar] { return bar; }, [bar] { return bar->GetScreenRect().GetPosition() + bar->GetSize() / 2; }, "click 1");
  steps.push_back({"the window active", [&window] { return window.IsActive(); }, nullptr});
  PointerSteps click(std::move(steps));
  SettleUntil(60000, [&] { return click.Ended(); });
  if (click.Ended() && click.Failure().empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << (click.Ended() ? click.Failure() : "the click never ended");
}

// The Weight cell of the Details pane's first row, in screen pixels (empty without the column).
inline wxRect WeightCellOnScreen(SummaryView* body) {
  wxRect at;
  for (const auto& extent : body->ColumnExtents())
    if (extent.column == kDetailsWeightColumn)
      at = wxRect(extent.left, 0, extent.right - 2 - extent.left, body->RowHeight() - 1);
  at.SetPosition(body->ClientToScreen(at.GetPosition()));
  return at;
}

// The thumb of a slider dragged with the pointer from `weight` to the end of the scale away from
// it. The slider is drawn in the rectangle (screen pixels) `where` answers, inside `window`. The
// pointer is pressed on the thumb as PointerInto brings it there, moved half-way and to the end
// while a slider holds the pointer (as it does while it follows a drag), and let go.
class ThumbDrag : public PointerSteps {
 public:
  ThumbDrag(wxWindow* window, std::function<wxRect()> where, float weight)
      : PointerSteps(Steps(window, std::move(where), weight), [this] {
          if (Sent() >= kPressStep) std::system("xdotool mouseup 1 >/dev/null 2>&1");
        }) {}

 private:
  static constexpr size_t kPressStep = 3;
  static std::vector<Step> Steps(wxWindow* window, std::function<wxRect()> where, float weight) {
    struct Track {
      int y = 0, from = 0, to = 0;
    };
    auto track = std::make_shared<Track>();
    auto sliding = [] { return dynamic_cast<LearningControl*>(wxWindow::GetCapture()) != nullptr; };
    std::vector<Step> steps = PointerInto([window] { return window; },
                                          [=] {
                                            const wxRect at = where();
                                            track->y = at.y + at.height / 2;
                                            track->from = at.x + LearningScaleX(2, at.width - 1, weight);
                                            track->to = weight > 0 ? at.x + 4 : at.GetRight() - 3;
                                            return wxPoint(track->from, track->y);
                                          },
                                          "mousedown 1");
    steps.push_back({"a slider taking the press", sliding, [=] {
                       return PointerTo({(track->from + track->to) / 2, track->y});
                     }});
    steps.push_back({"the slider following the pointer", sliding, [=] { return PointerTo({track->to, track->y}); }});
    steps.push_back({"the slider following the pointer to the end", sliding, [] { return std::string("mouseup 1"); }});
    steps.push_back({"the slider letting the pointer go", [=] { return !sliding(); }, nullptr});
    return steps;
  }
};

}  // namespace
