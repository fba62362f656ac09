// The pop-up window on wxWidgets.
#include "popuptranslator/wx_popup_window.h"

#include <dlfcn.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <wx/display.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "appframework/alerts.h"
#include "appframework/companions.h"
#include "appframework/wx_about_box.h"
#include "appframework/wx_menu_tidying.h"
#include "appframework/engine_page_owner.h"
#include "appframework/wx_options_editor.h"
#include "appframework/application_info.h"
#include "appframework/program_icons.h"
#include "appframework/start_with_desktop.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_app_base.h"
#include "appframework/wx_language_fonts.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/paths.h"
#include "platform/ui/resource_table.h"
#include "platform/ui/run_program.h"
#include "popuptranslator/foreground_target.h"
#include "popuptranslator/window_fit.h"
#include "popuptranslator/keyglint_menus.h"
#include "popuptranslator/wx_alt_word_dialog.h"
#include "popuptranslator/wx_config_dialog.h"
#include "popuptranslator/wx_icon_bar.h"
#include "popuptranslator/wx_main_window_edit_view.h"

namespace keyglint {

namespace {

// The name of the autostart entry.
constexpr const char* kAutostartName = "keyglint";
// How long the program in front may take to become the active window again before the text is
// put into it.
constexpr auto kActivationWait = std::chrono::milliseconds(500);
constexpr int kBigIcon = 128;
constexpr int kSmallIcon = 133;
constexpr const char* kIconColour = "#B3541E";

// The pane's own layout, for the window's fitting.
class PaneMeasurer : public TextMeasurer {
 public:
  explicit PaneMeasurer(MainWindowEditView& pane) : pane_(pane) {}
  Layout LayOut(int width, int heightLimit) override { return pane_.MeasureRows(width, heightLimit); }

 private:
  MainWindowEditView& pane_;
};

wxRect RectOf(const RECT& rect) { return {rect.left, rect.top, rect.Width(), rect.Height()}; }

RECT WorkArea(wxWindow* window) {
  const int index = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
  const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
  return {area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1};
}

RECT Fitted(RECT rect, const RECT& area) {
  zr::ui::FitRectInRect(rect, area.left, area.top, area.right, area.bottom);
  return rect;
}

// Sets a mark for as long as it lives, also when an error passes on.
class OpenMark {
 public:
  explicit OpenMark(bool& mark) : mark_(mark) { mark_ = true; }
  ~OpenMark() { mark_ = false; }

 private:
  bool& mark_;
};

// Whether the program itself holds the keyboard and the pointer: one of its menus is open or one
// of its dialogs or alerts runs modally (the toolkit keeps a grab for each while it is up).
bool ProgramHoldsInput() {
  using CurrentGrab = void* (*)();
  static const auto current = reinterpret_cast<CurrentGrab>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
  return current && current();
}

// The X time of the input event being handled (the key or click that chose a menu item), 0 when
// there is none. The window manager lets a window be activated only with a recent one.
unsigned long CurrentEventTime() {
  using EventTime = unsigned int (*)();
  static const auto time = reinterpret_cast<EventTime>(dlsym(RTLD_DEFAULT, "gtk_get_current_event_time"));
  return time ? time() : 0;
}

const UIText kHotKeyTaken{
    "The hot key ^0 could not be set up: another program already uses it. Choose another hot key for "
    "Zorvander Keyglint, or start it from the tray icon or the desktop's menu.",
    "ホットキー ^0 を設定できませんでした。ほかのプログラムが使用しています。別のホットキーを選ぶか、"
    "トレイアイコンまたはデスクトップのメニューから Zorvander Keyglint を起動してください。",
    "No se pudo configurar la tecla de acceso rápido ^0: otro programa ya la usa. Elija otra tecla para "
    "Zorvander Keyglint, o ábralo desde el icono de la bandeja o el menú del escritorio."};

}  // namespace

KeyglintDesktop& Desktop() {
  static KeyglintDesktop desktop;
  return desktop;
}

void AddKeyglintIcons() {
  for (int icon : {kBigIcon, kSmallIcon}) AddProgramIcon(zr::ui::ResourceTable::Program(), icon, kIconColour);
}

// The engine button's owner: the window's engine suite, with the engine's options editor under
// this program's captions.
class PopupWindow::ChooserOwner : public SuiteEnginePageOwner {
 public:
  ChooserOwner(PopupWindow& window) : SuiteEnginePageOwner(window.driver_), window_(window) {}
  bool ShowEngineOptionsEditor(const EngineSpecificationRef& spec, IDispatch* preferences,
                               EditorOwnerWindow* parent) override {
    if (spec.Empty()) return false;
    zr::ComPtr<IUnknown> editor = CreateEnginePreferencesEditor(spec);
    if (!editor) return false;
    static constexpr UIText kOwnTitle{"Zorvander Keyglint Translation Options", "翻訳設定(Keyglint)",
                                      "Opciones de traducción de Zorvander Keyglint"};
    static constexpr UIText kSharedTitle{"Zorvander Shared Translation Options", "Zorvander 共通翻訳設定",
                                         "Opciones compartidas de traducción de Zorvander"};
    const char* title = (Suite().GetStoreEngineConfigurationLocally() ? kOwnTitle : kSharedTitle).Pick();
    // The editor's dialog is no modal one: the window stays while it is open.
    OpenMark open(window_.dialogOpen_);
    WxEditorOwner owner(window_.frame_);
    WxEditorMessagePump pump;
    return ShowEnginePreferencesEditor(parent ? parent : &owner, editor.Get(), preferences, title, false, 0, pump);
  }

 private:
  PopupWindow& window_;
};

PopupWindow::PopupWindow(bool madeByApp, std::function<void()> addReference, std::function<void()> release)
    : driver_(*this),
      chooserOwner_(std::make_unique<ChooserOwner>(*this)),
      settingsWatcher_([] { wxWakeUpIdle(); }),
      madeByApp_(madeByApp),
      addReference_(std::move(addReference)),
      release_(std::move(release)) {
  watchTimer_.Bind(wxEVT_TIMER,
                   [this](wxTimerEvent&) { RunReportingErrors([this] { driver_.CheckRunningTranslation(); }); });
  // Only the program's own window follows the shared engine settings, and only while the engine
  // settings are kept there.
  driver_.SetMadeByApp(madeByApp_);
  driver_.SetSettingsWatcher(&settingsWatcher_);
  if (madeByApp_ && !driver_.GetStoreEngineConfigurationLocally()) settingsWatcher_.SetWatchEnabled(true);
}

PopupWindow::~PopupWindow() { DestroyFrame(); }

void PopupWindow::CreateFrame(wxWindow* parent) {
  if (frame_) {
    DestroyFrame();
    // The old frame's reference goes back once the caller's call is over.
    if (release_) wxTheApp->CallAfter(release_);
  }
  RECT rect{kDefaultWindowLeft, kDefaultWindowTop, kDefaultWindowLeft + kDefaultWindowWidth,
            kDefaultWindowTop + kDefaultWindowHeight};
  if (madeByApp_) {
    pinned_ = ReadBoolWritingDefault(prefs_, "WindowPinned", true);
    if (pinned_) {
      const StoredWindowPlace place = ReadStoredWindowPlace(prefs_);
      if (place.present)
        rect = Fitted({place.left, place.top, place.left + place.width, place.top + kDefaultWindowHeight},
                      WorkArea(nullptr));
    }
    title_ = kKeyglintProductName;
  } else if (rememberedRect_.right != 0) {
    rect = rememberedRect_;
  }
  frame_ = new PopupFrame(*this, parent, RectOf(rect));
  if (addReference_) addReference_();
  frame_->SetTitle(wxString::FromUTF8(title_));
  // The engine button chooses among the installed engines for the program's own window only.
  frame_->Bar()->Engine()->SetChooserOwner(madeByApp_ ? chooserOwner_.get() : nullptr);
  ApplySettings();
  // A client's window starts with the place and size the client gave; it fits its text from the
  // first change on.
  if (!madeByApp_ && rememberedRect_.right != 0) frame_->SetSize(RectOf(rememberedRect_));
  driver_.TakeOverPendingSource();
}

void PopupWindow::DestroyFrame() {
  if (!frame_) return;
  try {
    driver_.CancelTranslation();
  } catch (...) {
  }
  if (Desktop().hotKeys && hotKey_.virtualKey) Desktop().hotKeys->Unregister(kHotKeyId);
  hotKey_ = {};
  if (madeByApp_ && Desktop().tray) Desktop().tray->Remove();
  // The frame goes at the loop's next turn, perhaps after this window: the events that reach it
  // meanwhile (a deactivation as it hides) are not handled.
  std::function<void(wxWindow*)> quieten = [&](wxWindow* window) {
    window->SetEvtHandlerEnabled(false);
    for (wxWindow* child : window->GetChildren()) quieten(child);
  };
  quieten(frame_);
  frame_->Destroy();
  frame_ = nullptr;
}

void PopupWindow::Select(unsigned long time) {
  if (!frame_) return;
  if (frame_->IsIconized()) frame_->Iconize(false);
  if (Desktop().present)
    Desktop().present(frame_, time);
  else
    frame_->Show();
  frame_->Raise();
  frame_->Pane()->SetFocus();
}

void PopupWindow::ShowWindow(bool show) {
  if (frame_) frame_->Show(show);
}

bool PopupWindow::IsVisible() const { return frame_ && frame_->ShownAsked(); }

std::string PopupWindow::Title() {
  if (frame_) title_ = frame_->GetTitle().utf8_string();
  return title_;
}

void PopupWindow::SetTitle(const std::string& title) {
  title_ = title;
  if (frame_) frame_->SetTitle(wxString::FromUTF8(title));
}

RECT PopupWindow::WindowRect() {
  if (frame_) {
    const wxRect rect = frame_->GetRect();
    rememberedRect_ = {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  }
  return rememberedRect_;
}

void PopupWindow::SetWindowRect(const RECT& rect) {
  rememberedRect_ = rect;
  if (frame_) {
    frame_->SetSize(RectOf(rect));
    frame_->Refresh();
  }
}

void PopupWindow::SetPinned(bool pinned) {
  if (pinned == pinned_) return;
  pinned_ = pinned;
  prefs_.SetBoolValue("WindowPinned", pinned);
  if (frame_) frame_->Bar()->Pushpin()->SetPinned(pinned);
  if (!pinned && frame_) {
    const wxRect rect = frame_->GetRect();
    SaveWindowPlace(prefs_, rect.x, rect.y, rect.width);
  }
}

void PopupWindow::ApplySettings() {
  if (!frame_) return;
  SetPinned(ReadBoolWritingDefault(prefs_, "WindowPinned", true));
  frame_->Bar()->Pushpin()->SetPinned(pinned_);
  frame_->Bar()->RefreshTexts();
  frame_->SetIconBarShown({ReadBoolOrDefault(prefs_, "Show Pushpin", true),
                           ReadBoolOrDefault(prefs_, "Show Engines Icon", true),
                           ReadBoolOrDefault(prefs_, "Show Menu Icon", true)});
  SetStartWithWindows(kKeyglintProductName, kAutostartName, kStartupArguments,
                      ReadBoolOrDefault(prefs_, "UseHotKey", true), zr::ModulePath());
  FitToText();
  UpdateTrayIcon();
  RegisterTranslatorHotKey();
}

void PopupWindow::RegisterTranslatorHotKey() {
  zr::ui::HotKeyService* hotKeys = Desktop().hotKeys;
  if (!hotKeys) return;
  if (hotKey_.virtualKey) hotKeys->Unregister(kHotKeyId);
  hotKey_ = ReadHotKeyChord(prefs_);
  if (!hotKey_.virtualKey) return;
  if (!hotKeys->Register(kHotKeyId, hotKey_.modifiers, hotKey_.virtualKey)) {
    DWORD value = kDefaultHotKey;
    if (!prefs_.GetDWORDValue("HotKey", value)) value = kDefaultHotKey;
    hotKey_ = {};
    // Without the chord the user has no key to call the window with: said once per setting. Said
    // from the event loop, once the settings are applied: the program's start (and a client's call
    // that made the window) ends first, so that a later start's hand-over, which the program takes
    // from its loop, shows the window while the alert waits for its answer.
    wxTheApp->CallAfter([text = ReplaceFirst(kHotKeyTaken.Pick(), "^0", zr::ui::HotKeyText(static_cast<WORD>(value)))] {
      ShowAlertDialog(304, text);
    });
  }
}

void PopupWindow::UpdateTrayIcon() {
  zr::ui::TrayIcon* tray = Desktop().tray;
  if (!tray || !madeByApp_) return;
  tray->Remove();
  if (!ReadBoolOrDefault(prefs_, "TaskBarIcon", true)) return;
  const std::string* icon = FindProgramIcon(zr::ui::ResourceTable::Program(), kSmallIcon);
  if (!icon) return;
  tray->Show(*icon, kKeyglintProductName, [this](unsigned message) { OnTrayMouse(message); });
}

void PopupWindow::OnHotKey(unsigned long time) {
  if (!frame_) return;
  if (IsVisible()) {
    driver_.HideWindow(true);
    return;
  }
  lastInputTime_ = time;
  PlaceAtCaret();
  driver_.SetShowingTranslation(false);
  driver_.SetSourceText(u"");
  Select(time);
}

bool PopupWindow::PlaceAtCaret() {
  if (!frame_ || IsVisible() || pinned_) return false;
  if (zr::ui::WindowStack* windows = Desktop().windows) {
    const zr::ui::WindowId self = Desktop().windowIdOf ? Desktop().windowIdOf(frame_) : 0;
    if (!ChooseForegroundTarget(windows->ListTopFirst(), windows->ActiveWindow(), self)) return false;
  }
  std::optional<RECT> caret = Desktop().caret ? Desktop().caret->LocateCaret() : std::nullopt;
  if (!caret) {
    // No caret to be found: the window opens under the pointer instead.
    const wxPoint pointer = wxGetMousePosition();
    caret = RECT{pointer.x, pointer.y - kCaretDrop, pointer.x + 1, pointer.y};
  }
  const wxPoint offset = frame_->PaneOffset();
  const ScreenPoint place = WindowPlaceAtCaret(caret, {offset.x, offset.y});
  frame_->Move(place.x, place.y);
  return true;
}

void PopupWindow::MoveToStoredPlace() {
  const StoredWindowPlace place = ReadStoredWindowPlace(prefs_);
  if (!place.present) {
    frame_->Centre();
    return;
  }
  rememberedRect_ =
      Fitted({place.left, place.top, place.left + place.width, place.top + kDefaultWindowHeight}, WorkArea(frame_));
  frame_->SetSize(RectOf(rememberedRect_));
}

void PopupWindow::OnTrayMouse(unsigned message) {
  if (!frame_ || !frame_->IsEnabled() || dialogOpen_) return;
  if (message != zr::ui::kTrayLeftButtonDown && message != zr::ui::kTrayRightButtonDown) return;
  const bool visible = IsVisible();
  const std::u16string source = driver_.GetSourceText();
  if (message == zr::ui::kTrayRightButtonDown && pinned_) {
    if (!visible) ShowWindow(true);
  } else {
    driver_.SetShowingTranslation(false);
    driver_.SetSourceText(u"");
    driver_.SetSourceText(source);
    if (!visible && !pinned_) MoveToStoredPlace();
    if (!visible) ShowWindow(true);
  }
  Select();
  // Asked of the frame, so that nothing runs once the window has gone.
  if (message == zr::ui::kTrayRightButtonDown)
    frame_->CallAfter([this] {
      if (frame_ && frame_->IsEnabled() && !dialogOpen_) frame_->ShowMainPopupMenu(kTrayMenu, wxGetMousePosition());
    });
}

void PopupWindow::OnCloseRequest() {
  driver_.CancelTranslation();
  driver_.HideWindow(true);
}

void PopupWindow::Disable() {
  prefs_.SetDWORDValue("UseHotKey", 0);
  SetStartWithWindows(kKeyglintProductName, kAutostartName, kStartupArguments, false, zr::ModulePath());
  driver_.CancelTranslation();
  driver_.HideWindow(true);
  if (release_) wxTheApp->CallAfter(release_);
}

std::u16string PopupWindow::PaneText() { return frame_ ? frame_->Pane()->GetFieldText() : std::u16string(); }

void PopupWindow::SetPaneText(const std::u16string& text) {
  if (!frame_) return;
  frame_->Pane()->SetFieldText(text);
  frame_->Pane()->DocumentEnd();
}

void PopupWindow::SelectPaneText(uint32_t start, uint32_t end) {
  if (frame_) frame_->SelectText(start, end);
}

void PopupWindow::ReplacePaneText(uint32_t start, uint32_t end, const std::u16string& text, uint32_t selectStart,
                                  uint32_t selectEnd) {
  if (!frame_) return;
  std::u16string all = frame_->Pane()->GetFieldText();
  start = std::min<uint32_t>(start, static_cast<uint32_t>(all.size()));
  all.replace(start, std::max(start, std::min<uint32_t>(end, static_cast<uint32_t>(all.size()))) - start, text);
  // Set whole, as the program's own text: the records of the translation stay.
  frame_->Pane()->SetFieldText(all);
  frame_->SelectText(selectStart, selectEnd);
}

void PopupWindow::HideSurface() {
  if (frame_) frame_->Hide();
}

void PopupWindow::FitToText() {
  if (!frame_) return;
  MainWindowEditView* pane = frame_->Pane();
  PaneMeasurer measurer(*pane);
  const PaneSize size = DesiredPaneSize(measurer);
  const wxSize allowance = frame_->Allowance();
  const wxSize wanted(allowance.x + size.width, allowance.y + size.height);
  frame_->SetMinClientSize({allowance.x + kPaneMinWidth, allowance.y + kPaneMinHeight});
  frame_->SetMaxClientSize({allowance.x + kPaneMaxWidth, allowance.y + kPaneMaxHeight});
  if (frame_->GetClientSize() != wanted) frame_->SetClientSize(wanted);
  frame_->LayOut();
  // Grown at a place near the screen's edge, the window moves back onto the work area whole.
  const wxRect now = frame_->GetRect();
  const RECT inside = Fitted({now.x, now.y, now.x + now.width, now.y + now.height}, WorkArea(frame_));
  if (inside.left != now.x || inside.top != now.y) frame_->Move(inside.left, inside.top);
}

void PopupWindow::KickIdle() { wxWakeUpIdle(); }

void PopupWindow::WatchTranslation(bool running) {
  if (running)
    watchTimer_.Start(kWatchIntervalMs);
  else
    watchTimer_.Stop();
}

bool PopupWindow::InsertIntoFront(const std::u16string& text) {
  zr::ui::WindowStack* windows = Desktop().windows;
  if (!frame_ || !windows) return false;
  const zr::ui::WindowId self = Desktop().windowIdOf ? Desktop().windowIdOf(frame_) : 0;
  const auto target = ChooseForegroundTarget(windows->ListTopFirst(), windows->ActiveWindow(), self);
  if (!target) return false;
  frame_->Hide();
  if (Desktop().flush) Desktop().flush();
  windows->ActivateWindow(target->id, lastInputTime_);
  // Nothing is typed before the target is the active window: the keys would go elsewhere.
  const auto deadline = std::chrono::steady_clock::now() + kActivationWait;
  while (windows->ActiveWindow() != target->id && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  bool inserted = false;
  if (windows->ActiveWindow() == target->id) {
    const CommitRoute route = RouteFor(*target);
    if (route.kind == CommitRoute::Kind::kType)
      inserted = Desktop().typeText && Desktop().typeText(text);
    else
      inserted = Desktop().pasteText && Desktop().pasteText(text, route.pasteChord, route.primaryToo);
  }
  if (pinned_ || !inserted) Select(lastInputTime_);
  return inserted;
}

void PopupWindow::Beep() { wxBell(); }

void PopupWindow::OnPaneChanged() {
  driver_.OnPaneTextChanged();
  FitToText();
}

void PopupWindow::OnShown() {
  driver_.SetShowingTranslation(false);
  FitToText();
  // The engine starts once the window is on the screen. A failure marks it failed, and it is not
  // started so again until the engine changes; Enter tries it and says why it fails. Asked of the
  // frame, so that nothing runs once the window has gone.
  frame_->CallAfter([this] {
    if (!driver_.EngineFailed()) {
      try {
        driver_.GetEngine();
      } catch (...) {
      }
    }
    RefreshPaneState();
  });
}

void PopupWindow::OnHidden() {
  if (madeByApp_ && pinned_ && frame_) {
    const wxRect rect = frame_->GetRect();
    SaveWindowPlace(prefs_, rect.x, rect.y, rect.width);
  }
}

void PopupWindow::OnDeactivated() {
  // A menu, a dialog or an alert of the program's own takes the focus without the person leaving
  // the window.
  if (dialogOpen_ || ProgramHoldsInput()) return;
  driver_.HideWindow(false);
}

void PopupWindow::RefreshPaneState() {
  if (!frame_) return;
  EditText_Led* pane = frame_->Pane();
  const std::u16string language = driver_.PaneLanguage();
  const int start = pane->GetSelectionStart();
  const int end = pane->GetSelectionEnd();
  pane->StyleSetForeground(wxSTC_STYLE_DEFAULT,
                           driver_.IsShowingTranslation() ? wxColour(0, 0, 0) : wxColour(0, 0, 255));
  // Without a known engine the pane keeps the language it has.
  if (language.empty())
    pane->StyleClearAll();
  else
    pane->SetLanguage(language);
  pane->SetSelection(start, end);
}

void PopupWindow::EngineChanged() {
  RefreshPaneState();
  if (!frame_) return;
  frame_->Bar()->Engine()->RefreshCurrentEngine();
  frame_->Bar()->Refresh();
}

void PopupWindow::OpenOptionsSheet(int startPage) {
  if (!frame_) return;
  {
    OpenMark open(dialogOpen_);
    struct ClearFailure {
      MainWindow& driver;
      ~ClearFailure() { driver.ClearEngineFailed(); }
    } clear{driver_};
    ConfigDialog sheet(frame_, KeyglintOptionsCaption(), chooserOwner_.get(), startPage);
    if (sheet.DoModal() == wxID_OK) ApplySettings();
  }
  driver_.NoteIdleState();
}

void PopupWindow::EditEngineOptions() {
  const EngineSpecificationRef& spec = driver_.GetCurrentEngineSpecification();
  if (spec.Empty()) return;
  OpenMark open(dialogOpen_);
  struct ClearFailure {
    MainWindow& driver;
    ~ClearFailure() { driver.ClearEngineFailed(); }
  } clear{driver_};
  zr::ComPtr<IDispatch> preferences = driver_.GetCurrentEnginePreferences();
  if (!preferences) return;
  if (chooserOwner_->ShowEngineOptionsEditor(spec, preferences.Get(), nullptr))
    driver_.SaveEnginePreferences(driver_.GetStoreEngineConfigurationLocally(), spec, preferences.Get());
}

PopupFrame::PopupFrame(PopupWindow& owner, wxWindow* parent, const wxRect& rect)
    : wxFrame(parent, wxID_ANY, wxString(), rect.GetPosition(), rect.GetSize(),
              // No title bar: without wxBORDER_NONE the toolkit asks the window manager for one
              // on any frame that can be resized.
              wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxRESIZE_BORDER | wxBORDER_NONE),
      owner_(owner) {
  // A thin line round the window, which has no frame of the window manager's.
  view_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
  view_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  view_->SetCursor(wxCursor(wxCURSOR_SIZING));
  bar_ = new IconBar(view_);
  bar_->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  bar_->SetCursor(wxCursor(wxCURSOR_SIZING));
  pane_ = new MainWindowEditView(view_, kPaneId);
  pane_->SetUseVerticalScrollBar(false);
  pane_->SetMarginLeft(2);
  pane_->SetMarginRight(2);

  pane_->Bind(wxEVT_KEY_DOWN, &PopupFrame::OnPaneKey, this);
  Bind(EVT_EDIT_NOTIFY, [this](wxCommandEvent& event) {
    if (event.GetId() == kPaneId && event.GetInt() == kEditChange) owner_.OnPaneChanged();
  });
  for (wxWindow* handle : {view_, static_cast<wxWindow*>(bar_)}) {
    // A quick second press at the same spot reaches the strip as a double click alone: it starts
    // a drag as the first press did.
    for (const auto& press : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK}) handle->Bind(press, &PopupFrame::OnGripDown, this);
    handle->Bind(wxEVT_MOTION, &PopupFrame::OnGripMotion, this);
    handle->Bind(wxEVT_LEFT_UP, &PopupFrame::OnGripUp, this);
  }
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayOut(); });
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) { event.IsShown() ? owner_.OnShown() : owner_.OnHidden(); });
  Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
    event.Skip();
    if (!event.GetActive()) owner_.OnDeactivated();
  });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    event.Veto();
    owner_.OnCloseRequest();
  });
  Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
    if (owner_.Driver().OnIdle()) event.RequestMore();
  });
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { RunReportingErrors([this] { owner_.Driver().OnTranslateCommand(); }); },
      kTranslateCommand);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { owner_.Driver().HideWindow(true); }, kHideCommand);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { owner_.Disable(); }, kDisableCommand);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { owner_.SetPinned(!owner_.IsPinned()); }, kPushpinId);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        wxWindow* button = bar_->Menu();
        ShowMainPopupMenu(kWindowMenu, button->ClientToScreen(wxPoint(0, button->GetSize().y)));
      },
      kMenuButtonId);
  // The pane's own menu gives way to the window's.
  pane_->UsePopUp(wxSTC_POPUP_NEVER);
  pane_->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
    wxPoint at = event.GetPosition();
    // From the keyboard (Shift+F10, the menu key): at the window's client area.
    if (at == wxDefaultPosition) at = ClientToScreen(wxPoint(0, 0));
    ShowMainPopupMenu(kWindowMenu, at);
  });
  LayOut();
}

bool PopupFrame::Show(bool show) {
  visibility_.Ask(show);
  return wxFrame::Show(show);
}

void PopupFrame::SetIconBarShown(const IconBarShown& shown) {
  shown_ = shown;
  LayOut();
}

wxSize PopupFrame::Allowance() const {
  const wxSize borders = (view_->GetSize() - view_->GetClientSize()) + (pane_->GetSize() - pane_->GetClientSize());
  return {barWidth_ + kRightGap + borders.x, borders.y};
}

wxPoint PopupFrame::PaneOffset() const {
  const wxSize viewBorder = view_->GetSize() - view_->GetClientSize();
  return GetClientAreaOrigin() + wxPoint(viewBorder.x / 2, viewBorder.y / 2) + pane_->GetPosition();
}

void PopupFrame::LayOut() {
  const wxSize client = GetClientSize();
  view_->SetSize(0, 0, client.x, client.y);
  const wxSize inside = view_->GetClientSize();
  barWidth_ = bar_->LayOutButtons(shown_, inside.y).width;
  pane_->SetSize(barWidth_, 0, std::max(inside.x - barWidth_ - kRightGap, 1), std::max(inside.y, 1));
}

namespace {

// The pane's byte position of a UTF-16 position, and back.
int PanePosition(const EditText_Led& pane, uint32_t offset) {
  const std::u16string text = pane.GetFieldText();
  return static_cast<int>(
      zr::Utf16ToUtf8(std::u16string_view(text).substr(0, std::min<size_t>(offset, text.size()))).size());
}

uint32_t PaneTextOffset(const EditText_Led& pane, int position) {
  const std::string bytes = pane.GetText().utf8_string();
  const size_t length = std::min<size_t>(static_cast<size_t>(std::max(position, 0)), bytes.size());
  return static_cast<uint32_t>(zr::Utf8ToUtf16(std::string_view(bytes).substr(0, length)).size());
}

}  // namespace

uint32_t PopupFrame::SelectionStart() const { return PaneTextOffset(*pane_, pane_->GetSelectionStart()); }

uint32_t PopupFrame::SelectionEnd() const { return PaneTextOffset(*pane_, pane_->GetSelectionEnd()); }

void PopupFrame::SelectText(uint32_t start, uint32_t end) {
  pane_->SetSelection(PanePosition(*pane_, start), PanePosition(*pane_, end));
}

bool PopupFrame::OnWordKey(int key) {
  MainWindow& driver = owner_.Driver();
  if (!driver.HasSentenceRecords()) return false;
  std::optional<PaneSpan> word;
  switch (key) {
    case WXK_LEFT: {
      const uint32_t start = SelectionStart();
      word = driver.FindWordNear(start >= 2 ? start - 1 : 0, false);
      break;
    }
    case WXK_RIGHT: word = driver.FindWordNear(SelectionEnd(), true); break;
    case WXK_UP:
    case WXK_DOWN: ShowAlternateChooser(); return true;
    default: return false;
  }
  // With no word in that direction the selection stays.
  if (word) SelectText(word->start, word->end);
  return true;
}

void PopupFrame::ShowAlternateChooser() {
  MainWindow& driver = owner_.Driver();
  const std::vector<std::u16string> alternates = driver.ListAlternates(SelectionStart());
  if (alternates.empty()) return;
  const wxPoint at = pane_->ClientToScreen(pane_->PointFromPosition(pane_->GetSelectionStart()));
  int chosen = -1;
  int exitKey = 0;
  {
    // The list is in the font chosen for the translation's language.
    const std::u16string language = driver.PaneLanguage();
    const wxFont font =
        language.empty() ? pane_->StyleGetFont(wxSTC_STYLE_DEFAULT) : FontOfLogFont(GetLanguageLogFont(language, true));
    // The list takes the focus: the window stays while it is open, as for the option sheet.
    OpenMark open(owner_.dialogOpen_);
    AltWordDialog dialog(this, alternates, driver.AlternateWord(), font, at);
    if (dialog.Choose()) chosen = dialog.ChosenIndex();
    exitKey = dialog.ExitKey();
  }
  // The desktop may hand the focus back to another program when the list closes: the window
  // asks for it again, under the time of the key that closed the list.
  Raise();
  pane_->SetFocus();
  if (chosen >= 0) RunReportingErrors([&] { driver.ApplyAlternate(chosen); });
  // Left or Right took the row: the neighbouring word's list opens next.
  if (exitKey)
    CallAfter([this, exitKey] {
      if (OnWordKey(exitKey)) OnWordKey(WXK_DOWN);
    });
}

namespace {

constexpr char kKeyglintVersion[] = "8.0.6.1208";

void AppendEntries(wxMenu* menu, const std::vector<MenuEntry>& entries) {
  for (const MenuEntry& entry : entries) {
    if (entry.IsSeparator())
      menu->AppendSeparator();
    else if (!entry.items.empty()) {
      auto* sub = new wxMenu;
      AppendEntries(sub, entry.items);
      menu->AppendSubMenu(sub, wxString::FromUTF8(entry.text));
    } else {
      // Items whose text is given when the menu opens hold a blank until then (wx refuses none).
      menu->Append(MenuItemId(entry.id), entry.text.empty() ? wxString(" ") : wxString::FromUTF8(entry.text),
                   wxString(), entry.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
    }
  }
}

void SetItemText(wxMenu* menu, int id, const std::string& text) {
  if (wxMenuItem* item = menu->FindItem(MenuItemId(id))) item->SetItemLabel(wxString::FromUTF8(text));
}

}  // namespace

std::unique_ptr<wxMenu> PopupFrame::BuildMainPopupMenu(int menuId, EngineChooser& engines) {
  auto menu = std::make_unique<wxMenu>();
  AppendEntries(menu.get(), KeyglintMenu(menuId, CurrentUILanguage()));
  // The engine list: one item per installed language pair in place of the placeholder.
  if (wxMenu* engineMenu = FindSubMenuByFirstItemId(menu.get(), MenuItemId(kEnginePlaceholder))) {
    if (owner_.MadeByApp()) {
      engines.SetOwner(owner_.chooserOwner_.get(), true);
      engines.Update();
      const std::vector<std::string>& pairs = engines.OfferedPairs();
      for (size_t i = 0; i < pairs.size() && kFirstPairCommand + static_cast<int>(i) <= kLastPairCommand; ++i) {
        wxString text = wxString::FromUTF8(GetLanguagePairDisplayName(pairs[i]));
        text.Replace("&", "&&");
        wxMenuItem* item = engineMenu->AppendCheckItem(kFirstPairCommand + static_cast<int>(i), text);
        item->Check(pairs[i] == engines.GetCurrentLanguagePair());
        item->Enable(engines.IsUsable(i));
      }
    }
    engineMenu->Delete(MenuItemId(kEnginePlaceholder));
  }
  AdjustMenu(menu.get());
  return menu;
}

void PopupFrame::ShowMainPopupMenu(int menuId, wxPoint at) {
  EngineChooser engines;
  std::unique_ptr<wxMenu> menu = BuildMainPopupMenu(menuId, engines);
  menu->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
    // A Commit chosen here activates the program in front under the time of this choice.
    if (const unsigned long time = CurrentEventTime()) owner_.SetLastInputTime(time);
    const int id = MenuItemCommand(event.GetId());
    if (id >= kFirstPairCommand && id <= kLastPairCommand) {
      RunReportingErrors([&] {
        engines.ChooseEngineAt(static_cast<size_t>(id - kFirstPairCommand));
        bar_->Engine()->RefreshCurrentEngine();
      });
      return;
    }
    RunMenuCommand(id);
  });
  if (menuId == kTrayMenu && Desktop().tray)
    Desktop().tray->PopupMenu(menu.get());
  else
    PopupMenu(menu.get(), ScreenToClient(at));
}

void PopupFrame::AdjustMenu(wxMenu* menu) {
  MainWindow& driver = owner_.Driver();
  const int language = CurrentUILanguage();
  const bool editable = pane_->IsEditable();
  const bool selected = pane_->GetSelectionStart() != pane_->GetSelectionEnd();
  const std::pair<int, bool> enabled[] = {
      {kUndoCommand, pane_->CanUndo()},
      {kRedoCommand, pane_->CanRedo()},
      {kCutCommand, editable && selected},
      {kCopyCommand, selected},
      {kPasteCommand, editable && pane_->CanPaste()},
      {kClearCommand, editable && selected},
      {kSelectAllCommand, pane_->GetLength() > 0},
  };
  for (const auto& [id, on] : enabled)
    if (wxMenuItem* item = menu->FindItem(MenuItemId(id))) item->Enable(on);
  if (wxMenuItem* item = menu->FindItem(MenuItemId(kFixedLocationCommand))) item->Check(owner_.IsPinned());
  RemoveDisabledMenuItems(menu);
  for (wxMenuItem* item : menu->GetMenuItems())
    if (item->IsSubMenu()) RemoveDisabledMenuItems(item->GetSubMenu());
  SetItemText(menu, kTranslateCommand, TranslateItemText(driver.IsShowingTranslation(), language));
  SetItemText(menu, kHideCommand, HideItemText(driver.HasText(), language));
  DWORD useHotKey = 1;
  KeyglintPrefFile prefs;
  if (!prefs.GetDWORDValue("UseHotKey", useHotKey)) useHotKey = 0;
  SetItemText(menu, kHotKeyPageCommand, HotKeyItemText(useHotKey != 0, language));
}

void PopupFrame::RunMenuCommand(int id) {
  RunReportingErrors([&] {
    switch (id) {
      case kAboutCommand: {
        AboutBox about(this, kKeyglintProductName, kKeyglintVersion);
        about.ShowModal();
        break;
      }
      case kHelpCommand: OpenHelp(); break;
      case kUndoCommand: pane_->Undo(); break;
      case kRedoCommand: pane_->Redo(); break;
      case kCutCommand: pane_->Cut(); break;
      case kCopyCommand: pane_->Copy(); break;
      case kPasteCommand: pane_->Paste(); break;
      case kClearCommand: pane_->Clear(); break;
      case kSelectAllCommand: pane_->SelectAll(); break;
      case kNewTranslationCommand:
        owner_.Driver().NewTranslation();
        owner_.FitToText();
        break;
      case kFixedLocationCommand: owner_.SetPinned(!owner_.IsPinned()); break;
      case kOptionsCommand: owner_.OpenOptionsSheet(-1); break;
      case kHotKeyPageCommand: owner_.OpenOptionsSheet(ConfigDialog::kHotKeyPage); break;
      case kEngineOptionsCommand: owner_.EditEngineOptions(); break;
      case kDailyTipCommand: StartMorninghint(u"Keyglint"); break;
      case kContextMenuCommand: ShowMainPopupMenu(kWindowMenu, ClientToScreen(wxPoint(0, 0))); break;
      case kPrefdeckCommand: {
        // An applet that cannot be started is reported.
        if (!OpenSharedOptionsApplet()) throw AppletCreationError_CannotBeStarted{{"Prefdeck"}};
        break;
      }
      default: {
        wxCommandEvent command(wxEVT_MENU, id);
        ProcessWindowEvent(command);
      }
    }
  });
}

void PopupFrame::OpenHelp() {
  const std::string& help = owner_.HelpPath();
  if (help.empty()) {
    OpenProgramHelp();
    return;
  }
  // A client's help file is opened only when it is an existing page.
  std::error_code error;
  std::filesystem::path page(help);
  if (std::filesystem::is_directory(page, error)) page /= "index.htm";
  const std::string extension = page.extension().string();
  if ((extension == ".htm" || extension == ".html") && std::filesystem::is_regular_file(page, error))
    zr::ui::OpenWithDesktop(page.string());
}

void PopupFrame::OnPaneKey(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if (!event.ControlDown() && OnWordKey(key)) return;
  if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetModifiers() == wxMOD_NONE) {
    owner_.SetLastInputTime(event.GetTimestamp());
    RunReportingErrors([this] { owner_.Driver().OnTranslateCommand(); });
    return;
  }
  // Escape starts a new text while there is one, and hides the empty window.
  if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
    RunMenuCommand(owner_.Driver().HasText() ? kNewTranslationCommand : kHideCommand);
    return;
  }
  if (key == WXK_F1 && event.GetModifiers() == wxMOD_NONE) {
    OpenHelp();
    return;
  }
  // The context menu from the keyboard, at the window's corner.
  if ((key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT) || key == WXK_WINDOWS_MENU) {
    RunMenuCommand(kContextMenuCommand);
    return;
  }
  event.Skip();
}

void PopupFrame::OnGripDown(wxMouseEvent& event) {
  auto* handle = static_cast<wxWindow*>(event.GetEventObject());
  dragging_ = true;
  dragStart_ = handle->ClientToScreen(event.GetPosition()) - GetPosition();
  handle->CaptureMouse();
}

void PopupFrame::OnGripMotion(wxMouseEvent& event) {
  if (!dragging_ || !event.Dragging()) return;
  Move(static_cast<wxWindow*>(event.GetEventObject())->ClientToScreen(event.GetPosition()) - dragStart_);
}

void PopupFrame::OnGripUp(wxMouseEvent& event) {
  if (!dragging_) return;
  dragging_ = false;
  auto* handle = static_cast<wxWindow*>(event.GetEventObject());
  if (handle->HasCapture()) handle->ReleaseMouse();
}

}  // namespace keyglint
