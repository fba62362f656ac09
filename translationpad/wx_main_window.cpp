// The translation pad's window.
#include "translationpad/wx_main_window.h"

#include <chrono>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/splitter.h>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/wx_user_dictionary_upgrade.h"
#include "appframework/wx_language_fonts.h"
#include "client/alerts.h"
#include "client/engine_config.h"
#include "comdata/line_ends.h"
#include "client/preferences_editor.h"
#include "client/ui_language.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_client.h"
#include "appframework/listed_dictionary_upgrade.h"
#include "translationpad/pad_texts.h"
#include "translationpad/wx_pad_menu.h"
#include "translationpad/wx_pane_search.h"
#include "translationpad/wx_status_bar.h"
#include "idl/preferences.idl.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "translationpad/pad_resident.h"
#include "platform/ui/geometry.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"

namespace glanceword {

// Steady-clock milliseconds cut to 32 bits, so the count starts again at 0 after about 49.7 days.
// Take the difference of two ticks in uint32_t, as AppendTranslation does: 5 - 4294967290 gives
// 11, the true distance across the wrap.
uint32_t PadTickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

namespace {

constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 300;
// The least height of a splitter row, also used as the floor wherever a sash position is worked
// out: a client height of 300 gives max(25, 150) = 150, one of 40 gives max(25, 20) = 25.
constexpr int kMinimumRow = 25;
constexpr int kChooserPaneWidth = EngineChooserStatusBar::kButtonWidth + 4;
constexpr int kAlertPadError = 304;
constexpr int kHotKeyId = 5006;

wxString Utf8(const std::string& text) { return wxString::FromUTF8(text); }
std::u16string Utf16(const std::string& utf8) { return zr::Utf8ToUtf16(utf8); }

}  // namespace

// The status bar's chooser: the pad's engine, with the options editor titled for the pad.
class MainWindow::ChooserOwner : public SuiteEnginePageOwner {
 public:
  explicit ChooserOwner(MainWindow& window) : SuiteEnginePageOwner(window), window_(window) {}
  // The page the next editor opens at (empty: its own choice).
  std::u16string startPage;
  // Returns false without a dialog when the spec is empty or no editor can be made for it;
  // otherwise the dialog's own answer. The title tells the user whether the options belong to the
  // pad alone or to the shared store.
  bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                               EditorOwnerWindow* parent) override {
    if (spec.Empty()) return false;
    zr::ComPtr<IUnknown> editor = CreateEnginePreferencesEditor(spec);
    if (!editor) return false;
    const int language = CurrentUILanguage();
    const std::string title =
        window_.GetStoreEngineConfigurationLocally()
            ? PickUIText(language, "Glanceword Translation Options", "翻訳設定(Glanceword)",
                         "Opciones de traducción de Glanceword")
            : PickUIText(language, "Zorvander Shared Translation Options", "Zorvander 共通翻訳設定",
                         "Opciones compartidas de traducción de Zorvander");
    // An editor without that page opens at its own first one.
    if (!startPage.empty()) {
      try {
        PreferencesEditorRef(editor.Get()).SetStartPage(startPage);
      } catch (const zr::ComError&) {
      }
    }
    // Stands in as parent when the caller passes null, as ShowTranslationOptions does. It lives on
    // the stack, so nothing may hold on to it after this call.
    WxEditorOwner owner(&window_);
    return ShowEnginePreferencesEditor(parent ? parent : &owner, editor.Get(), preferences, title, false, 0,
                                       window_.pump_);
  }

 private:
  MainWindow& window_;
};

SuiteEnginePageOwner* MainWindow::EnginePageOwner() { return chooserOwner_.get(); }

// Edits the preferences of the current language pair's engine and hands them back only when the
// dialog was confirmed. The start page holds for this one opening: it is cleared on return and on
// an exception alike, or the next editor opened from the status bar would start at this page too.
void MainWindow::ShowTranslationOptions(const std::u16string& page) {
  RemoveHoverWindow();
  EngineSpecificationRef spec = CreateConfiguredEngine(EnginePageOwner()->GetCurrentLanguagePair());
  zr::ComPtr<IDispatch> preferences = EnginePageOwner()->GetEnginePreferences(spec);
  chooserOwner_->startPage = page;
  bool confirmed = false;
  try {
    confirmed = EnginePageOwner()->ShowEngineOptionsEditor(spec, preferences.Get(), nullptr);
  } catch (...) {
    chooserOwner_->startPage.clear();
    throw;
  }
  chooserOwner_->startPage.clear();
  if (confirmed) EnginePageOwner()->PutEnginePreferences(spec, preferences.Get());
}

// Sets up the engine side and the watches only; the frame and its panes come from CreateFrame, so
// methods that can run before it test their pane pointers. The watches' callbacks do no work
// themselves: they wake the idle loop, and DoIdleWork takes the change.
MainWindow::MainWindow(bool madeByProgram)
    : PadEngineOwner(madeByProgram),
      translation_(*this, *this, PadTickCount),
      highlight_(madeByProgram),
      chooserOwner_(std::make_unique<ChooserOwner>(*this)),
      engineOptionsWatch_(kSharedEngineOptionsKey, [] { wxWakeUpIdle(); }),
      fontWatch_(kSharedFontSettingsKey, [] { wxWakeUpIdle(); }) {
  SetHoverOwnerWindow(this);
  if (madeByProgram) {
    // The engine starts with the window; a failure is kept in the failure flag.
    try {
      GetEngine();
    } catch (...) {
    }
  }
  // An automation pad starts without a context menu; ShowPaneContextMenu returns at once while
  // this is false.
  contextMenuAllowed_ = madeByProgram;
  // Options another program changes in the shared store are taken at the next idle step.
  engineOptionsWatch_.SetWatchEnabled(madeByProgram && !GetStoreEngineConfigurationLocally());
  // Unlike the engine options, shared font settings concern both kinds of pad.
  fontWatch_.SetWatchEnabled(true);
  // The timer's one task is to cause an idle step, since an event loop with nothing to do would
  // not run DoIdleWork by itself.
  wakeUp_.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxWakeUpIdle(); });
  outputTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FlushTranslationOutput(); });
}

// Timers, watches and the idler go first, so that nothing calls back into a window being taken
// down. Engine and workbench clean-up are guarded separately: an exception leaving a destructor
// would end the program, and a failure in one must not skip the other. The desktop services are
// let go last, each only if this window took it.
MainWindow::~MainWindow() {
  wakeUp_.Stop();
  outputTimer_.Stop();
  engineOptionsWatch_.SetWatchEnabled(false);
  fontWatch_.SetWatchEnabled(false);
  // The idle owner holds a plain pointer to this window, so it has to be removed here. The member
  // is null when CreateFrame bound the idle event instead.
  if (idleOwner_) idleOwner_->RemoveIdler(this);
  try {
    // A running translation uses the engine, so it is stopped before the engine objects are
    // released.
    translation_.StopTranslation();
    ReleaseCurrentEngineObjects();
  } catch (...) {
  }
  DestroyHoverWnd(PadTickCount());
  grabwatch_ = nullptr;
  try {
    Workbench().ReleaseWorkbench(false);
  } catch (...) {
    // The workbench is let go all the same.
  }
  PadDesktop& desktop = PadDesktopServices();
  if (hotKeyRegistered_ && desktop.hotKeys) desktop.hotKeys->Unregister(kHotKeyId);
  if (observing_ && desktop.clipboard) desktop.clipboard->Stop();
  if (MadeByProgram() && desktop.tray) desktop.tray->Remove();
}

// The keys under which the options are stored; changing one would lose the users' saved choice.
// The key for kTranslationPaneOnly has the opposite sense of the option, which GetOption and
// SetOption make up for by inverting the value.
const char* MainWindow::OptionName(PadOption option) const {
  switch (option) {
    case PadOption::kSrcFromClipboard: return "SrcFromClipboard";
    case PadOption::kShowStatusBar: return "ShowStatusBar";
    case PadOption::kTranslationPaneOnly: return "ShowSrcWindow";
    case PadOption::kShowMenuBar: return "ShowMenuBar";
    case PadOption::kAppFloats: return "AppFloats";
    case PadOption::kWindowPinned: return "WindowPinned";
  }
  return "";
}

// Defaults in the option's own sense, not the stored one: false for kTranslationPaneOnly matches a
// stored true.
bool MainWindow::OptionDefault(PadOption option) const {
  switch (option) {
    case PadOption::kSrcFromClipboard:
    case PadOption::kAppFloats: return false;
    case PadOption::kTranslationPaneOnly: return false;  // "ShowSrcWindow" 1
    default: return true;
  }
}

// The program's pad reads the preference file at each call and refreshes its copy through the
// reference; an automation pad has just the value in memory. With no stored entry,
// kTranslationPaneOnly passes !false = true as the default, reads true and inverts it, so the
// option is off.
bool MainWindow::GetOption(PadOption option) {
  bool& cached = options_[static_cast<int>(option)];
  if (MadeByProgram()) {
    const bool stored = GlancewordPrefFile().ReadBool(
        OptionName(option), option == PadOption::kTranslationPaneOnly ? !OptionDefault(option) : OptionDefault(option));
    cached = option == PadOption::kTranslationPaneOnly ? !stored : stored;
  }
  return cached;
}

// Records the choice but changes nothing on screen; ApplySettings or ApplyWindowOptions has to
// follow. An automation pad's choice is not written to the user's preferences.
void MainWindow::SetOption(PadOption option, bool on) {
  options_[static_cast<int>(option)] = on;
  if (MadeByProgram())
    GlancewordPrefFile().SetBoolValue(OptionName(option), option == PadOption::kTranslationPaneOnly ? !on : on);
}

// Builds the window in a fixed order: place, frame, idle hook, status bar, panes, event handlers,
// then settings and any waiting text, which all need the panes. Returns false only when the frame
// itself can't be created, before anything has been hooked up.
bool MainWindow::CreateFrame(wxWindow* owner) {
  wxPoint position = wxDefaultPosition;
  wxSize size(kDefaultWidth, kDefaultHeight);
  std::string title;
  if (MadeByProgram()) {
    GlancewordPrefFile prefs;
    DWORD left = 0, top = 0, width = kDefaultWidth, height = kDefaultHeight;
    // A stored position counts only when both coordinates are there; the size is used regardless
    // and falls back to 400 by 300.
    const bool placed = prefs.GetDWORDValue("MainWindowLeft", left) && prefs.GetDWORDValue("MainWindowTop", top);
    prefs.GetDWORDValue("MainWindowWidth", width);
    prefs.GetDWORDValue("MainWindowHeight", height);
    const wxRect area = wxDisplay(0u).GetClientArea();
    // OnAppExit stores signed coordinates as DWORD. The cast turns them back, and the unsigned
    // sums wrap correctly: a left of -10 is stored as 4294967286, and adding a width of 400 gives
    // 390.
    RECT rect{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left + width),
              static_cast<LONG>(top + height)};
    // wxRect's right and bottom are the last pixels inside, while RECT's lie one past them, hence
    // the + 1: an area at x 0 with width 1920 has GetRight() 1919 and is passed as 1920.
    zr::ui::FitRectInRect(rect, area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1);
    if (placed) position = wxPoint(rect.left, rect.top);
    size = wxSize(rect.right - rect.left, rect.bottom - rect.top);
    title = PadUIText(PadText::kProgramName, 0);
  } else if (requestedRect_.GetRight() != 0 && requestedRect_.width > 0) {
    // An automation pad opens in the rectangle asked for before the frame existed; otherwise wx
    // chooses the position and the default size stands.
    position = requestedRect_.GetPosition();
    size = requestedRect_.GetSize();
  }
  createdRect_ = wxRect(position, size);
  long style = wxDEFAULT_FRAME_STYLE | (showSysMenu_ ? 0 : wxFRAME_TOOL_WINDOW);
  if (!wxFrame::Create(owner, wxID_ANY, Utf8(title), position, size, style)) return false;
  // Idle work is hooked up in one way only, through the application when it is an IdleOwner, else
  // through wx's idle event. Doing both would run DoIdleWork twice a round.
  idleOwner_ = dynamic_cast<IdleOwner*>(wxTheApp);
  if (idleOwner_) {
    idleOwner_->AddIdler(this);
  } else {
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
      if (DoIdleWork()) event.RequestMore();
    });
  }
  statusBar_ = new EngineChooserStatusBar(this, kPaneCount);
  SetStatusBar(statusBar_);
  statusBar_->SetButtonPaneWidth(kChooserPaneWidth);
  // An automation pad's button gets no owner, so the engine chooser is not tied to such a pad's
  // window.
  statusBar_->SetChooserOwner(MadeByProgram() ? chooserOwner_.get() : nullptr);
  statusBar_->ShowChooserButton(true, true);
  CreateClient();
  // The hover code works in screen coordinates, so the frame's client position is converted first.
  Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
    NotePaneMouseMove(ClientToScreen(event.GetPosition()));
    event.Skip();
  });
  // The hover never stands over the window's menus, nor stays when the window is left for another.
  Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
    NoteMenuOpening();
    event.Skip();
  });
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    if (!event.GetActive()) RemoveHoverWindow();
    event.Skip();
  });
  // Keeps the shown reference in step with the window and tries to start the engine. A failure
  // here must not stop the window from appearing; GetEngine has already set the failure flag.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    event.Skip();
    RemoveHoverWindow();
    NoteShown(event.IsShown());
    if (!event.IsShown()) return;
    try {
      GetEngine();
    } catch (...) {
    }
    // Put off until the show event is done, when the client area has its real height. The sash is
    // placed at the first showing only, so a position the user drags it to survives hiding and
    // showing; the window options are applied each time.
    CallAfter([this] {
      // The rows share the client height the window was shown with.
      if (!sashPlaced_ && splitter_) {
        splitter_->SetSashPosition(std::max(kMinimumRow, splitter_->GetClientSize().y / 2));
        sashPlaced_ = true;
      }
      ApplyWindowOptions();
    });
  });
  // Closing a pad that starts with the session only hides it.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
    // The event is neither skipped nor answered with Destroy, so closing leaves the frame alive
    // and hidden in both cases. OnAppExit also stops the translation, saves the placement and ends
    // the residency.
    if (MadeByProgram() && PadRunEntryExists())
      Hide();
    else
      OnAppExit();
  });
  BindCommands();
  AttachPadDropTarget(*this);
  translation_.RefreshEngineStatus();
  RefreshStatusPane();
  ApplySettings();
  // A text given before the window existed is translated now.
  if (!pendingSourceText_.empty()) {
    // Taken out of the member before it is passed on, so that no old text stays waiting. The panes
    // exist by now, so SetSourceText goes to the translation instead of storing the text again.
    std::u16string text = std::move(pendingSourceText_);
    pendingSourceText_.clear();
    SetSourceText(text);
  }
  UpdateWorkbenchEngine();
  return true;
}

// Source pane above, translation pane below, both reporting to this window; the last constructor
// argument tells them which side they are. The translation pane is read-only, so the source gets
// the focus.
void MainWindow::CreateClient() {
  splitter_ = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3D);
  splitter_->SetMinimumPaneSize(kMinimumRow);
  sourceView_ = new MainWindowEditView(splitter_, wxID_ANY, *this, true);
  translationView_ = new MainWindowEditView(splitter_, wxID_ANY, *this, false);
  splitter_->SplitHorizontally(sourceView_, translationView_);
  // Height gained or lost is shared equally: a window made 100 pixels taller gives each row 50.
  splitter_->SetSashGravity(0.5);
  // Provisional: the frame has not been shown yet, and its first showing places the sash again.
  splitter_->SetSashPosition(std::max(kMinimumRow, GetClientSize().y / 2));
  ApplyLanguageFonts(false);
  translationView_->SetPaneReadOnly(true);
  sourceView_->SetFocus();
  ApplyEditingOptions(sourceView_);
  ApplyEditingOptions(translationView_);
}

// Both options are on unless the preferences say otherwise. They belong to the pane, so each newly
// made pane needs this call, as the single view does.
void MainWindow::ApplyEditingOptions(MainWindowEditView* pane) {
  GlancewordPrefFile prefs;
  pane->SetSmartCutAndPaste(prefs.ReadBool("AllowSmartCutAndPaste", true));
  pane->SetDragAllowed(prefs.ReadBool("AllowDragAndDropOfText", true));
}

// Brings window, menu bar and clipboard observing in line with the options, and for the program's
// pad also tray, hot key and residency. Does nothing before the panes exist; CreateFrame calls it
// once they do.
void MainWindow::ApplySettings() {
  if (!sourceView_) return;
  ApplyWindowOptions();
  UpdateMenuBar();
  UpdateClipboardObserving();
  if (!MadeByProgram()) return;
  UpdateTrayIcon();
  UpdateHotKeyRegistration();
  if (hooks_.setResident) {
    GlancewordPrefFile prefs;
    // The program stays resident as long as the hot key or the clipboard observer needs it; either
    // one is enough.
    hooks_.setResident(prefs.ReadBool("UseHotKey", false) || GetOption(PadOption::kSrcFromClipboard), true);
  }
}

// Holds one reference on the owner while the window is shown. A repeated event with the same state
// returns early, so references balance: show, show, hide takes one and gives one back.
void MainWindow::NoteShown(bool shown) {
  if (!MadeByProgram() || shown == holdsShownReference_) return;
  holdsShownReference_ = shown;
  if (shown) {
    if (hooks_.addReference) hooks_.addReference();
  } else if (hooks_.release) {
    // The last reference may end the object that holds this window: after the event.
    wxTheApp->CallAfter(hooks_.release);
  }
}

// Cuts the tie to the owner, after which showing and hiding no longer touch its references.
// Returns true when the shown reference was still held, which the caller then has to give back;
// the flag is cleared, so a second call returns false.
bool MainWindow::DetachFromOwner() {
  hooks_ = OwnerHooks();
  return std::exchange(holdsShownReference_, false);
}

// May be called again at any time. For the program's pad a changed engine is noticed here first,
// and the source text is marked for translating again.
void MainWindow::ApplyWindowOptions() {
  if (!sourceView_) return;
  if (MadeByProgram() && CheckEngineChanged()) translation_.NoteSourceTextChanged();
  // Kept above the other windows while it floats.
  const bool floats = GetOption(PadOption::kAppFloats);
  // appliedFloat_ changes only when the window stack accepted the request, so a failed attempt, or
  // one made while the window is off screen, is repeated at the next call.
  if (IsShownOnScreen() && floats != appliedFloat_) {
    if (auto connection = zr::ui::X11Connection::Open()) {
      zr::ui::X11WindowStack stack(connection);
      if (stack.SetKeepAbove(zr::ui::X11WindowOf(this), floats)) appliedFloat_ = floats;
    }
  }
  // The clipboard observer fills the source pane; the user does not type into it then.
  sourceView_->SetPaneReadOnly(GetOption(PadOption::kSrcFromClipboard) || userInputForbidden_);
  if (statusBar_) statusBar_->Show(GetOption(PadOption::kShowStatusBar));
  ApplyTranslationPaneOnly(GetOption(PadOption::kTranslationPaneOnly));
  // Showing or hiding the status bar does not lay the frame out again by itself; the size event
  // does.
  SendSizeEvent();
}

// Switches between the splitter with both panes and one translation view filling the frame. Output
// still waiting is flushed first, so that it is part of the text carried over. The source pane
// lives on inside the hidden splitter and keeps its text. Asking for the present state only
// flushes.
void MainWindow::ApplyTranslationPaneOnly(bool on) {
  FlushTranslationOutput();
  if (on && !singleView_) {
    std::u16string text = translationView_->PaneText();
    splitter_->Hide();
    singleView_ = new MainWindowEditView(this, wxID_ANY, *this, false);
    ApplyEditingOptions(singleView_);
    singleView_->SetPaneText(text);
    singleView_->SetPaneReadOnly(true);
    // The frame lays out its only shown child over its client area.
    SendSizeEvent();
    singleView_->SetFocus();
    // Forgetting the target language makes the unforced call below see a difference; without this
    // it would return early and the new view would get no language.
    targetLanguage_.clear();
    ApplyLanguageFonts(false);
  } else if (!on && singleView_) {
    // The text has to be read before Destroy, which deletes a child window at once.
    std::u16string text = singleView_->PaneText();
    singleView_->Destroy();
    singleView_ = nullptr;
    translationView_->SetPaneText(text);
    splitter_->Show();
    SendSizeEvent();
    sourceView_->SetFocus();
    // A hidden splitter can come back without a usable sash position; the rows are then halved
    // again.
    if (splitter_->GetSashPosition() <= 0) splitter_->SetSashPosition(std::max(kMinimumRow, GetClientSize().y / 2));
  }
}

// Before the window exists the text is only kept, a later one replacing an earlier one, and
// CreateFrame passes it on. Afterwards the translation takes it, and the idle loop is woken
// because DoIdleWork drives the translating.
void MainWindow::SetSourceText(const std::u16string& text) {
  if (!sourceView_) {
    pendingSourceText_ = text;
    return;
  }
  translation_.SetSourceText(text);
  wxWakeUpIdle();
}

// Flushes first, so the caller gets everything the engine has delivered, not just what the last
// timer step put in the pane. It does not wait for a running translation to finish; without a view
// the result is empty.
std::u16string MainWindow::GetTranslatedText() {
  FlushTranslationOutput();
  MainWindowEditView* view = GetTranslationView();
  return view ? view->PaneText() : std::u16string();
}

// Whether an engine was held is noted beforehand, so the status is refreshed only when this call
// brought one in. A failure sets the flag the status pane shows and is thrown on; callers that can
// do without an engine catch it.
zr::ComPtr<IDispatch> MainWindow::GetEngine() {
  const bool had = static_cast<bool>(GetSuite().HeldEngine());
  try {
    zr::ComPtr<IDispatch> engine = GetCurrentEngine();
    if (!had && engine) translation_.RefreshEngineStatus();
    return engine;
  } catch (...) {
    translation_.SetFailed(true);
    throw;
  }
}

// Each missing name falls back on its own, to English or Japanese, so the panes get a language
// even without an engine. An unchanged pair returns early unless `force` is set, which is needed
// when the font settings changed but the languages did not.
void MainWindow::ApplyLanguageFonts(bool force) {
  std::string source, target;
  try {
    GetCurrentLanguageNames(source, target);
  } catch (...) {
  }
  if (source.empty()) source = "English";
  if (target.empty()) target = "Japanese";
  if (!force && source == sourceLanguage_ && target == targetLanguage_) return;
  sourceLanguage_ = source;
  targetLanguage_ = target;
  if (sourceView_) sourceView_->SetPaneLanguage(Utf16(source));
  if (translationView_) translationView_->SetPaneLanguage(Utf16(target));
  if (singleView_) singleView_->SetPaneLanguage(Utf16(target));
}

// Returns 1 to ask for another round. A changed setting is handled alone, and the rest waits for
// that next round. Exceptions stop here, because the event loop that calls this could not deal
// with them: the failure flag is set and the error reported.
int MainWindow::DoIdleWork() {
  bool more = false;
  try {
    if (engineOptionsWatch_.TakeChange()) {
      RefreshCurrentEnginePreferences();
      return 1;
    }
    if (fontWatch_.TakeChange()) {
      ApplyLanguageFonts(true);
      return 1;
    }
    // An engine that ended while the shown window waited is reported now, not at the next text.
    if (zr::ComPtr<IDispatch> held = GetSuite().HeldEngine();
        held && IsShown() && translation_.Status() != kEngineTranslating && EngineProcessGone(held.Get())) {
      RecoverFromEngineLoss(EngineLoss::kStopped);
      translation_.RefreshEngineStatus();
    }
    const uint32_t now = PadTickCount();
    const uint32_t hoverWait = HoverIdleWork(now, wxGetMousePosition());
    // A hover still waiting for its time needs a later idle step, which nothing else would cause
    // while the mouse rests.
    if (hoverWait) WakeIdleIn(hoverWait);
    // An automation pad translates as its text changes whatever the preferences say; the program's
    // pad reads the setting afresh each round.
    const bool autoTranslate = !MadeByProgram() || GlancewordPrefFile().ReadBool("AutoTranslate", true);
    more = translation_.DoIdleWork(autoTranslate);
    // What came last shows at once when the translating is over.
    if (translation_.Status() != kEngineTranslating) FlushTranslationOutput();
  } catch (...) {
    translation_.SetFailed(true);
    ReportLoopException(std::current_exception());
  }
  return more ? 1 : 0;
}

// hoverHeldBack_ is set when a menu opens and lifted by the next mouse move over the window. With
// no focused window in this program there is no hover.
bool MainWindow::MayShowHover() {
  if (!hoverEnabled_ || hoverHeldBack_ || !IsShownOnScreen() || !IsEnabled()) return false;
  // Not while a dialog, an alert or another program's window has the focus.
  wxWindow* focus = wxWindow::FindFocus();
  return focus && wxGetTopLevelParent(focus) == this;
}

void MainWindow::NoteMenuOpening() {
  // A menu holds the pointer while it is open: the next mouse move over the window comes after it.
  hoverHeldBack_ = true;
  RemoveHoverWindow();
}

// Follows the screen point to a character in the pane, to the engine's offset, to the word
// recorded there, and back to the word's rectangle on screen. `rect` and `found` may be written
// even when the result is false, so use them only on true.
bool MainWindow::PaneHoverInfo(MainWindowEditView* pane, wxPoint point, wxRect& rect, SentenceLookup& found) {
  if (!pane || !pane->IsShownOnScreen() || !pane->GetScreenRect().Contains(point)) return false;
  const int position = pane->CharacterAt(pane->ScreenToClient(point));
  // CharacterAt may give a negative value, and a position equal to the length lies behind the last
  // character: a text of 10 units allows 0 to 9.
  if (position < 0 || static_cast<size_t>(position) >= pane->PaneText().size()) return false;
  const LineEndOffsetMap& map = pane->OffsetMap();
  found = translation_.Records().Find(pane->Side(), map.ToEngine(static_cast<uint32_t>(position)));
  if (!found.Found()) return false;
  const bool source = pane->IsSourcePane();
  const uint32_t start = map.ToPane(source ? found.sourceWordStart : found.targetWordStart);
  const uint32_t length = static_cast<uint32_t>((source ? found.sourceWord : found.targetWord).size());
  // The end is mapped by itself instead of adding the length to `start`, because pane and engine
  // may count line ends differently within the stretch.
  const uint32_t end = map.ToPane((source ? found.sourceWordStart : found.targetWordStart) + length);
  rect = pane->StretchRect(start, end);
  if (rect.height > 7999) rect.height = 20;
  rect.SetPosition(pane->ClientToScreen(rect.GetPosition()));
  // Being over the pane is not enough: the pointer has to lie within the word's own rectangle.
  return rect.Contains(point);
}

// `point` goes in as the mouse position and comes back as the place for the hover. The source pane
// is tried first, then the visible translation view.
bool MainWindow::GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) {
  SentenceLookup found;
  bool source = true;
  if (!PaneHoverInfo(sourceView_, point, rect, found)) {
    source = false;
    if (!PaneHoverInfo(GetTranslationView(), point, rect, found)) return false;
  }
  // The word's other side first, then the engine's other translations of the word.
  std::vector<std::u16string> words{source ? found.targetWord : found.sourceWord};
  WordInformation info = DescribeWord(translation_.Records(), found);
  std::vector<LONG> indexes;
  // Uses an engine that is already held and starts none for a hover. Without one, `words` has its
  // single first entry and the range of further words below is empty.
  if (zr::ComPtr<IDispatch> engine = GetSuite().HeldEngine())
    CollectAlternativeTexts(translation_.Records().Records()[static_cast<size_t>(found.sentence)], words,
                            AlternateWordInterfaces::Query(engine.Get()), info, indexes);
  texts = HoverTexts(words.front(), {words.begin() + 1, words.end()});
  // GetBottomLeft is the last row inside the rectangle, so one more pixel puts the hover directly
  // under the word: y 100 and height 20 give 119, then 120.
  point = rect.GetBottomLeft() + wxPoint(0, 1);
  font = FontOfLogFont(GetLanguageLogFont(Utf16(targetLanguage_), true));
  return true;
}

// A move lifts the hold a menu left behind, and an idle step is arranged for when the hover delay
// is over, to see whether the pointer came to rest.
void MainWindow::NotePaneMouseMove(wxPoint screenPoint) {
  hoverHeldBack_ = false;
  NoteCursorMoved(PadTickCount(), screenPoint);
  WakeIdleIn(kHoverDelay);
}

// Leaving only records the point: it neither lifts the hold nor asks for an idle step.
void MainWindow::NotePaneLeft(wxPoint screenPoint) { NoteCursorMoved(PadTickCount(), screenPoint); }

// Text copied out of the pad would otherwise come back through the observer as new source text.
// The flag is set only while observing is on, so that it does not linger and suit a later,
// unrelated change.
void MainWindow::NoteOwnClipboardCopy() {
  if (GetOption(PadOption::kSrcFromClipboard)) ignoreNextClipboardChange_ = true;
}

// Flushes first so that pane and sentence records agree, then fills menuWord_ with the word at the
// caret. ChooseAlternative relies on that member when a row is picked, so it must describe the
// menu last built.
std::vector<PadMenuItem> MainWindow::BuildPaneContextMenu() {
  FlushTranslationOutput();
  const int language = CurrentUILanguage();
  std::vector<PadMenuItem> items = PaneContextMenu(language);
  std::vector<std::string> alternatives;
  try {
    for (const std::u16string& text : GetWordAlternatives(menuWord_)) alternatives.push_back(zr::Utf16ToUtf8(text));
  } catch (...) {
    alternatives.clear();  // the menu shows without them
  }
  AddAlternatives(items, alternatives, zr::Utf16ToUtf8(menuWord_.word.translationText), language);
  if (MainWindowEditView* pane = CommandPane())
    for (PadMenuItem& item : items)
      if (item.command == kCommandFindNext) item.enabled = IsPaneSearchCommandEnabled(*pane, kCommandFindNext);
  for (PadMenuItem& item : items)
    if (item.command == kCommandDictionaryLookup) item.enabled = IsWordCommandEnabled(kCommandDictionaryLookup);
  const bool addWord = IsWordCommandEnabled(kCommandFirstUserDictionary);
  const bool resident = PadRunEntryExists();
  PrepareMenu(items, resident, language);
  for (PadMenuItem& item : items) {
    // The user dictionary submenu is known by the command of its first item. Its placeholder is
    // replaced by the real list, and all entries are disabled when no word can be added.
    if (item.popup.empty() || item.popup.front().command != kCommandFirstUserDictionary) continue;
    item.popup = UserDictionaryItems();
    if (!addWord)
      for (PadMenuItem& dictionary : item.popup) dictionary.enabled = false;
  }
  return items;
}

// Lists the dictionaries of an engine already held; opening a menu starts none. Without an engine,
// or when its preferences can't be read, the list of names is empty.
std::vector<PadMenuItem> MainWindow::UserDictionaryItems() {
  std::vector<std::string> dictionaries;
  const bool haveEngine = static_cast<bool>(GetSuite().HeldEngine());
  try {
    if (haveEngine) dictionaries = GetUserDictionaryNamesFromPreferences(GetCurrentEnginePreferences().Get());
  } catch (...) {
  }
  std::vector<PadMenuItem> items;
  FillUserDictionaryMenu(items, dictionaries, haveEngine, CurrentUILanguage());
  userDictionaryCount_ = dictionaries.size();
  return items;
}

// Resets `info` first, so an early return leaves no word from an earlier call. The caret is
// converted twice, from the control's position to the pane's and then to the engine's offset.
// Without an engine `info` still describes the word, but no texts are returned.
std::vector<std::u16string> MainWindow::GetWordAlternatives(WordInformation& info) {
  info = WordInformation{};
  MainWindowEditView* pane = CommandPane();
  if (!pane) return {};
  const uint32_t caret = pane->FromControl(pane->GetCurrentPos());
  info = DescribeWord(translation_.Records(),
                      translation_.Records().Find(pane->Side(), pane->OffsetMap().ToEngine(caret)));
  std::vector<std::u16string> texts;
  zr::ComPtr<IDispatch> engine = GetSuite().HeldEngine();
  if (!info.found.Found() || !engine) return texts;
  CollectAlternativeTexts(translation_.Records().Records()[static_cast<size_t>(info.found.sentence)], texts,
                          AlternateWordInterfaces::Query(engine.Get()), info, info.alternateIndexes);
  return texts;
}

// Replaces a sentence's output by one using the chosen alternative, first in the records, then in
// the pane. `row` indexes the alternatives found when the menu was built; one outside that range
// is ignored. The old start and length are saved up front, because the pane still holds the old
// sentence when its range is worked out.
void MainWindow::ChooseAlternative(int row) {
  FlushTranslationOutput();
  if (row < 0 || static_cast<size_t>(row) >= menuWord_.alternateIndexes.size()) return;
  SentenceRecords& records = translation_.Records();
  const int sentence = menuWord_.found.sentence;
  const uint32_t outputStart = menuWord_.found.outputStart;
  const auto oldLength = static_cast<uint32_t>(menuWord_.sentenceOutput.size());
  AppliedAlternative applied;
  if (!ApplyAlternative(records, menuWord_, menuWord_.alternateIndexes[static_cast<size_t>(row)], applied)) return;
  MainWindowEditView* pane = GetTranslationView();
  if (!pane || sentence < 0) return;
  // A copy, since replacing the text changes the pane's map. The old range is found with this one,
  // the new selection with `after`: a sentence at 100 of length 20 covers engine offsets 100 to
  // 120, and a new word at 5 of length 3 is selected as 105 to 108.
  const LineEndOffsetMap before = pane->OffsetMap();
  const uint32_t start = before.ToPane(outputStart);
  pane->ReplacePaneRange(start, before.ToPane(outputStart + oldLength), NativeToNewline(applied.output));
  const LineEndOffsetMap& after = pane->OffsetMap();
  pane->SelectUnits(after.ToPane(outputStart + applied.targetStart),
                    after.ToPane(outputStart + applied.targetStart + applied.targetLength));
  pane->UpdateHighlight(true);
  // The saved offsets no longer fit the new text. With the index list empty, another choice
  // returns at the row check until a menu is built again.
  menuWord_ = WordInformation{};
}

// PopupMenu returns only when the menu has closed, so the menu may be owned by this function.
void MainWindow::ShowPaneContextMenu(MainWindowEditView* pane, wxPoint screenPoint) {
  if (!contextMenuAllowed_) return;
  std::unique_ptr<wxMenu> menu(BuildPadMenu(BuildPaneContextMenu()));
  NoteMenuOpening();
  pane->PopupMenu(menu.get(), pane->ScreenToClient(screenPoint));
}

// The switch comes first, because fonts, status and workbench below are taken from the new engine.
// An empty spec switches nothing but still refreshes them. An earlier failure is cleared so that
// the new engine starts with a clean state.
void MainWindow::NoteCurrentEngineChanged(const EngineSpecificationRef& spec) {
  if (!spec.Empty()) SwitchToEngine(spec);
  translation_.NoteSourceTextChanged();
  translation_.SetFailed(false);
  if (statusBar_ && statusBar_->ChooserButton()) {
    statusBar_->ChooserButton()->RefreshCurrentEngine();
    statusBar_->ShowChooserButton(true, false);  // placed anew for the new pair's picture
  }
  ApplyLanguageFonts(false);
  translation_.RefreshEngineStatus();
  UpdateWorkbenchEngine();
}

// The alert waits for the event loop, so the caller can finish its recovery before a dialog
// appears. The text is worked out now and captured by value.
void MainWindow::NoteEngineLost(EngineLoss loss) {
  RemoveHoverWindow();
  const std::string text = EngineLossText(loss, CurrentUILanguage());
  CallAfter([text] { ShowAlertDialog(kAlertPadError, text, ""); });
}

// The shared store is watched only while the program's pad takes its options from there, the same
// condition as in the constructor.
void MainWindow::SetStoreEngineConfigurationLocally(bool local) {
  PadEngineOwner::SetStoreEngineConfigurationLocally(local);
  engineOptionsWatch_.SetWatchEnabled(MadeByProgram() && !GetStoreEngineConfigurationLocally());
}

// An automation pad saves nothing here. For the program's pad the source text is translated again,
// as the new options may change the result.
void MainWindow::SaveEnginePreferences(bool local, const EngineSpecificationRef& spec, IDispatch* preferences) {
  if (!MadeByProgram()) return;
  SetPlainTextPreferences(preferences);
  PadEngineOwner::SaveEnginePreferences(local, spec, preferences);
  translation_.NoteSourceTextChanged();
}

// Upgrades old dictionaries, sets the plain-text options, then lets the preferences check
// themselves, with errors going to the log. The failure flag is cleared only after a successful
// check; a failed one throws before that.
void MainWindow::ValidateEnginePreferences(IDispatch* preferences) {
  auto errors = zr::MakeObject<ErrorLoggingAlerter>(GetAppPrefFile(), translation_.ErrorLog());
  // Older user dictionaries of the current engine's preferences are converted first.
  zr::ComPtr<IDispatch> current;
  try {
    current = GetCurrentEnginePreferences();
  } catch (const zr::ComError&) {
    // Without a current engine there is no list of its own to rebuild.
  }
  // COM guarantees one pointer per object only for IUnknown, so both sides are queried for it;
  // comparing the IDispatch pointers could miss that they are the same object.
  if (preferences && current &&
      zr::QueryAs<IUnknown>(preferences).Get() == zr::QueryAs<IUnknown>(current.Get()).Get()) {
    WxUserDictionaryUpgradeHost host(this);
    UpgradeListedUserDictionaries(preferences, GetCurrentEngine().Get(), static_cast<IDispatch*>(errors.Get()), host);
  }
  SetPlainTextPreferences(preferences);
  zr::ComPtr<ITranslationPreferences2> newer = zr::QueryAs<ITranslationPreferences2>(preferences);
  zr::ComPtr<ITranslationPreferences> older = zr::QueryAs<ITranslationPreferences>(preferences);
  IDispatch* logger = static_cast<IDispatch*>(errors.Get());
  // The newer interface is preferred; preferences that offer neither end in E_NOINTERFACE, which
  // is thrown.
  const HRESULT hr = newer ? newer->Validate(logger) : older ? older->Validate(logger) : E_NOINTERFACE;
  zr::ThrowIfFailed(hr);
  translation_.SetFailed(false);
  translation_.RefreshEngineStatus();
}

// The running translation is stopped before its engine is replaced. What a failed translation left
// in the pane is cleared, then status, fonts and workbench follow the new engine.
void MainWindow::SetEngineObjects(IDispatch* engine, IDispatch* preferences, IDispatch* spec) {
  translation_.StopTranslation();
  PadEngineOwner::SetEngineObjects(engine, preferences, spec);
  if (translation_.Failed() && GetTranslationView()) ClearTranslationPane();
  translation_.RefreshEngineStatus();
  ApplyLanguageFonts(false);
  UpdateWorkbenchEngine();
}

// Before the window exists, gives back the text that is waiting for it.
std::u16string MainWindow::SourcePaneText() { return sourceView_ ? sourceView_->PaneText() : pendingSourceText_; }

void MainWindow::PutSourcePaneText(const std::u16string& text) {
  if (!sourceView_) return;
  sourceView_->SetPaneText(text);
}

// Waiting output goes too, or the timer would append old text to the emptied pane.
void MainWindow::ClearTranslationPane() {
  pendingOutput_.clear();
  outputTimer_.Stop();
  if (MainWindowEditView* view = GetTranslationView()) view->SetPaneText(u"");
}

void MainWindow::AppendTranslation(const std::u16string& text) {
  // The engine writes a sentence at a time: the pane takes what came at most every so often, so
  // that a long translation is laid out in a few large steps instead of one per sentence, and the
  // window stays free for the person meanwhile.
  pendingOutput_ += text;
  MainWindowEditView* view = GetTranslationView();
  // The wait grows with the text already shown, one millisecond for every kOutputCharsPerMs units,
  // because a longer pane takes longer to lay out.
  const uint32_t interval = kOutputFlushMs + (view ? static_cast<uint32_t>(view->GetLength()) / kOutputCharsPerMs : 0);
  const uint32_t since = PadTickCount() - lastOutputFlush_;
  // A running timer is left alone; restarting it for each sentence would keep putting the output
  // off. With an interval of 250 and 100 passed since the last flush, it is started for 150.
  if (since >= interval)
    FlushTranslationOutput();
  else if (!outputTimer_.IsRunning())
    outputTimer_.StartOnce(static_cast<int>(interval - since));
}

// Puts the waiting output into the view. Methods that read, move or replace the translation call
// it first. The time is noted even when nothing waits, so the next interval counts from here.
void MainWindow::FlushTranslationOutput() {
  outputTimer_.Stop();
  lastOutputFlush_ = PadTickCount();
  if (pendingOutput_.empty()) return;
  if (MainWindowEditView* view = GetTranslationView()) view->AppendPaneText(pendingOutput_);
  pendingOutput_.clear();
}

// A running timer gives way only to a shorter wait: one set for 500 is restarted for 200 but kept
// when 800 is asked. Zero is raised to 1.
void MainWindow::WakeIdleIn(uint32_t milliseconds) {
  if (!wakeUp_.IsRunning() || static_cast<uint32_t>(wakeUp_.GetInterval()) > milliseconds)
    wakeUp_.StartOnce(static_cast<int>(std::max<uint32_t>(milliseconds, 1)));
}

// The pane is refreshed from the event loop and reads the status then, so several changes in a row
// end with the latest one shown.
void MainWindow::EngineStatusChanged() {
  wxWakeUpIdle();
  CallAfter([this] { RefreshStatusPane(); });
}

void MainWindow::RefreshStatusPane() {
  if (!statusBar_) return;
  const std::string text = EngineStatusText(translation_.Status(), translation_.Failed(), CurrentUILanguage());
  statusBar_->SetPaneText(kEngineStatusPane, Utf8(text));
  if (statusBar_->ChooserButton()) statusBar_->ChooserButton()->SetToolTip(Utf8(text));
}

// Restores and shows the window before activating it, since a hidden or iconized one can't take
// the focus. The event time goes along because window managers use it to judge whether a request
// stems from the user's latest action.
void MainWindow::BringToFront(unsigned long eventTime) {
  if (IsIconized()) Iconize(false);
  Show();
  // The program's window stack, else one on a connection of its own.
  if (zr::ui::WindowStack* windows = PadDesktopServices().windows) {
    windows->ActivateWindow(OwnWindowId(), eventTime);
  } else if (auto connection = zr::ui::X11Connection::Open()) {
    zr::ui::X11WindowStack stack(connection);
    stack.ActivateWindow(zr::ui::X11WindowOf(this), eventTime);
  }
  Raise();
}

// Notes what was asked before passing it on. Hide comes through here as well, since wx implements
// it as Show(false).
bool MainWindow::Show(bool show) {
  visibility_.Ask(show);
  return wxFrame::Show(show);
}

// Ends the pad's work without destroying the window. The hot key and clipboard options are cleared
// along with the residency, because ApplySettings derives the residency from these two and would
// otherwise bring it back.
void MainWindow::OnAppExit() {
  translation_.StopTranslation();
  if (MadeByProgram()) {
    GlancewordPrefFile prefs;
    // An iconized window's rectangle is not the place the user gave it, so the stored one is kept.
    if (!IsIconized()) {
      const wxRect place = GetScreenRect();
      prefs.SetDWORDValue("MainWindowTop", static_cast<DWORD>(place.y));
      prefs.SetDWORDValue("MainWindowLeft", static_cast<DWORD>(place.x));
      prefs.SetDWORDValue("MainWindowWidth", static_cast<DWORD>(place.width));
      prefs.SetDWORDValue("MainWindowHeight", static_cast<DWORD>(place.height));
    }
    prefs.SetDWORDValue("UseHotKey", 0);
    prefs.SetDWORDValue("SrcFromClipboard", 0);
    if (hooks_.setResident) hooks_.setResident(false, true);
  }
  // Last, because hiding gives back the shown reference, which may be the one keeping the owner
  // alive.
  Hide();
}

void MainWindow::RemoveHoverWindow() { DestroyHoverWnd(PadTickCount()); }

void MainWindow::NoteSourceCut() {
  if (statusBar_) statusBar_->SetStatusText(Utf8(PadSourceCutText(kMaxSourceText, CurrentUILanguage())), kMessagePane);
}

// Shown at once, unlike the alert in NoteEngineLost; the hover goes first so that it does not
// stand over the dialog.
void MainWindow::ShowTranslationAlert(const std::string& text) {
  RemoveHoverWindow();
  ShowAlert(kAlertPadError, text, "");
}

}  // namespace glanceword
