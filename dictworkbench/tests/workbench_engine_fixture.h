// The workbench's window over the engine program itself (verbatrix in a private registry) for the
// desktop tests: the fixture that registers the engine, makes a user dictionary and opens the
// program's own window over chosen dictionaries, looks words up as another client of the engine
// would, and the helpers that answer dialogs and drag sliders with the pointer.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include "appframework/alerts.h"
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
#include "platform/ui/wx_apartment_loop.h"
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

// A condition that holds once `window` stands on the screen where it stood at the check before:
// a window laid out again at idle time is pointed at only after that.
inline std::function<bool()> StandsStill(wxWindow* window) {
  return [window, last = wxRect()]() mutable {
    const wxRect now = window->GetScreenRect();
    const bool still = window->IsShownOnScreen() && now == last;
    last = now;
    return still;
  };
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

class WorkbenchEngineTest : public VerbatrixServerTest {
 protected:
  void SetUp() override {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    VerbatrixServerTest::SetUp();
    if (HasFatalFailure()) return;
    // The window's thread is a single-threaded apartment served by the toolkit's loop.
    CoUninitialize();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    loop_.emplace();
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
    UILanguageState::Instance().Change(0);
    loop_.reset();
    CoUninitialize();
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    VerbatrixServerTest::TearDown();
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

  std::optional<zr::ui::WxApartmentLoop> loop_;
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

// Clicks the button `id` of the next modal dialog with the pointer, once the window manager has
// placed it; a dialog the click never closes is cancelled, so that the test fails instead of
// waiting.
class DialogAnswer : public wxTimer {
 public:
  explicit DialogAnswer(int id) : id_(id) { Start(300); }
  void Notify() override {
    wxDialog* dialog = nullptr;
    for (auto node = wxTopLevelWindows.GetFirst(); node && !dialog; node = node->GetNext()) {
      auto* candidate = dynamic_cast<wxDialog*>(node->GetData());
      if (candidate && candidate->IsModal() && candidate->FindWindow(id_)) dialog = candidate;
    }
    if (!dialog) {
      if (clicked) Stop();
      return;
    }
    ++ticks_;
    if (ticks_ == 3) {
      wxWindow* button = dialog->FindWindow(id_);
      const wxPoint at = button->GetScreenRect().GetPosition() + button->GetSize() / 2;
      const std::string click = "xdotool mousemove --sync " + std::to_string(at.x) + " " + std::to_string(at.y) +
                                " click 1 >/dev/null 2>&1 &";
      clicked = std::system(click.c_str()) == 0;
    } else if (ticks_ > 30) {
      clicked = false;
      dialog->EndModal(wxID_CANCEL);
      Stop();
    }
  }
  bool clicked = false;

 private:
  int id_;
  int ticks_ = 0;
};

// The xdotool commands (after the first "xdotool") that drag the thumb of a slider drawn in `at`
// (screen pixels) from `weight` to the end of the scale away from it, with the pointer.
inline std::string ThumbDragToTheFarEnd(const wxRect& at, float weight) {
  const int y = at.y + at.height / 2;
  const int from = at.x + LearningScaleX(2, at.width - 1, weight);
  const int to = weight > 0 ? at.x + 4 : at.GetRight() - 3;
  return "mousemove --sync " + std::to_string(from) + " " + std::to_string(y) +
         " mousedown 1; sleep 0.4; xdotool mousemove " + std::to_string((from + to) / 2) + " " + std::to_string(y) +
         "; sleep 0.3; xdotool mousemove " + std::to_string(to) + " " + std::to_string(y) +
         "; sleep 0.3; xdotool mouseup 1";
}

// That drag, while the window runs its loop (the drag is tracked inside it).
inline bool DragThumbToTheFarEnd(const wxRect& at, float weight) {
  return std::system(("(xdotool " + ThumbDragToTheFarEnd(at, weight) + ") >/dev/null 2>&1 &").c_str()) == 0;
}

}  // namespace
