// The batch translator's main window.
#include "millrun/wx_progress_dlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <algorithm>
#include <climits>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/ui_texts.h"
#include "appframework/wx_engine_chooser_button.h"
#include "platform/ui/geometry.h"
#include "platform/ui/wx_dialog_template.h"
#include "platform/ui/wx_event_wait.h"
#include "platform/ui/x11_connection.h"
#include "platform/ui/x11_window_stack.h"

namespace {

constexpr int kMainWindowDialog = 103;
constexpr char kProgramTitle[] = "Millrun";
constexpr int kStackOffset = 20;

constexpr struct UIText kStop { "&Stop", "中止(&S)", "&Detener" };
constexpr struct UIText kTranslate { "&Translate...", "翻訳(&T)...", "&Traducir..." };
constexpr struct UIText kReallyQuit {
  "Do you really want to quit?.  ", "本当に終了してもよろしいですか？", "¿Realmente desea salir?.  "
};
constexpr struct UIText kChooserTip {
  "Choose Translation Engine", "翻訳エンジンを選択します", "Escoger Máquina de traducción"
};

// The ids stand here without kMenuIdBase; ShowContextMenu adds it when it builds the menu.
struct MenuItem {
  int id;  // 0: a separator
  struct UIText text;
};
// Menu 4123. GTK has no system menu: its About and Help items stand here already.
constexpr MenuItem kContextMenu[] = {
    {kTranslateFileCommand, {"Translate File...", "ファイルを翻訳...", "Traducir archivo..."}},
    {0, {}},
    {kSettingsCommand, {"Millrun Options...", "Millrun の環境設定...", "Opciones de Millrun..."}},
    {kTranslationOptionsCommand, {"Translation Options...", "翻訳設定...", "Opciones de traducción..."}},
    {kPrefdeckCommand, {"Prefdeck...", "Zorvander dadida...", "Opciones compartidas de Zorvander..."}},
    {0, {}},
    {kErrorLogCommand,
     {"Show Error Log Window", "エラーログウィンドウを表示", "Mostrar ventana de registro de errores"}},
    {0, {}},
    {kAboutCommand, {"About Millrun", "Millrun について", "Acerca de Millrun"}},
    {kHelpCommand, {"Help...\tF1", "ヘルプ...\tF1", "Ayuda...\tF1"}},
};

// How many top-level windows of the display are titled "Millrun".
int CountProgramWindows() {
  std::shared_ptr<zr::ui::X11Connection> connection = zr::ui::X11Connection::Open();
  // Without an X11 connection the count is 0, and Create leaves the window's place unshifted.
  if (!connection) return 0;
  zr::ui::X11WindowStack stack(connection);
  int count = 0;
  // The whole title must match, so a window showing "[42%]Millrun" does not count.
  for (const zr::ui::TopLevelWindow& window : stack.ListTopFirst())
    if (window.title == kProgramTitle) ++count;
  return count;
}

}  // namespace

std::string ProgressTitle(bool running, int percentage) {
  if (!running) return kProgramTitle;
  return "[" + std::to_string(percentage) + "%]" + kProgramTitle;
}

CProgressDlg::CProgressDlg(MillrunCore& core, MillrunCommands& commands) : core_(core), commands_(commands) {
  // The question is a replaceable function, so OnCancel can run without a modal box. The lambda
  // holds this window and must not outlive it.
  askQuit = [this] {
    wxMessageDialog ask(this, wxString::FromUTF8(kReallyQuit.Pick()), kProgramTitle, wxYES_NO | wxICON_QUESTION);
    return ask.ShowModal() == wxID_YES;
  };
}

CProgressDlg::~CProgressDlg() {
  // The core may already point at another window; only this window's own registration is
  // withdrawn, so that no dangling pointer stays behind.
  if (core_.Window() == this) core_.SetWindow(nullptr);
}

bool CProgressDlg::Create(wxWindow* parent, EngineChooserOwner* chooserOwner) {
  if (!wxDialog::Create(parent, wxID_ANY, kProgramTitle, wxDefaultPosition, wxDefaultSize,
                        wxCAPTION | wxCLOSE_BOX | wxMINIMIZE_BOX | wxSYSTEM_MENU))
    return false;
  if (!zr::ui::LoadDialogTemplate(this, MakeResourceName(kMainWindowDialog))) return false;
  SetTitle(kProgramTitle);
  // wxDynamicCast gives null both for a missing control and for one of another class. The single
  // check below covers both cases, and the other methods then use these pointers unchecked.
  bar_ = wxDynamicCast(FindWindow(kProgressBarId), wxGauge);
  remaining_ = wxDynamicCast(FindWindow(kRemainingId), wxStaticText);
  status_ = wxDynamicCast(FindWindow(kStatusId), wxStaticText);
  translate_ = wxDynamicCast(FindWindow(kTranslateOrStopId), wxButton);
  options_ = wxDynamicCast(FindWindow(kOptionsButtonId), wxButton);
  wxWindow* placeholder = FindWindow(kChooserId);
  if (!bar_ || !remaining_ || !status_ || !translate_ || !options_ || !placeholder) return false;
  bar_->SetRange(100);
  bar_->SetValue(0);

  // The self-drawn chooser takes the template's button's place, size and tab order.
  wxSize size = placeholder->GetMinSize();
  // A minimum size may leave width or height at -1; the size the button really has then serves for
  // both.
  if (!size.IsFullySpecified()) size = placeholder->GetSize();
  chooser_ = new EngineChooserButton_SupportEngineOptions(placeholder->GetParent(), kChooserId, size);
  // The order matters from here on: the tab position and the sizer slot are both found through the
  // placeholder, so it can be destroyed only after the chooser has taken them over.
  chooser_->MoveBeforeInTabOrder(placeholder);
  if (wxSizer* slot = placeholder->GetContainingSizer()) slot->Replace(placeholder, chooser_);
  placeholder->Destroy();
  chooser_->SetToolTip(wxString::FromUTF8(kChooserTip.Pick()));
  chooser_->SetChooserOwner(chooserOwner);
  Layout();

  Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnCommand(event.GetId()); });
  // Menu ids arrive with the base added: 25003 becomes 5003, kSettingsCommand, and so reaches the
  // same switch as the buttons.
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(event.GetId() - kMenuIdBase); });
  // Closing does not destroy the window: the event is vetoed where that is allowed, and OnCancel
  // decides whether to quit. The position is stored first, even if the user then answers no.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    StorePosition();
    if (event.CanVeto()) event.Veto();
    OnCancel();
  });
  // The hook sees keys before the focused control does. Keys that are not handled must be skipped,
  // or the controls would never receive them.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
      case WXK_ESCAPE: OnCancel(); return;
      // Enter neither closes the window nor starts anything.
      case WXK_RETURN:
      case WXK_NUMPAD_ENTER: return;
      case WXK_F1: commands_.ShowHelpContents(); return;
      default: event.Skip();
    }
  });
  Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) { ShowContextMenu(event.GetPosition()); });

  // The stored place, pulled into the work area, moved on past other windows of the program.
  // Without a stored place the window stands in the middle of the work area.
  const wxRect work = wxDisplay(static_cast<unsigned>(0)).GetClientArea();
  wxRect rect = GetRect();
  // Centring halves the free space: a window 400 wide in a work area 1920 wide starts 760 from its
  // left edge.
  rect.x = work.x + (work.width - rect.width) / 2;
  rect.y = work.y + (work.height - rect.height) / 2;
  DWORD top = 0, left = 0;
  ZREJBPrefFile& prefs = core_.App().Prefs();
  // Each coordinate is read on its own, and a missing one keeps its centred value. The cast brings
  // back negative positions, which are stored as unsigned: 4294967276 is -20.
  if (prefs.GetDWORDValue("MainWindowTop", top)) rect.y = static_cast<int32_t>(top);
  if (prefs.GetDWORDValue("MainWindowLeft", left)) rect.x = static_cast<int32_t>(left);
  const int others = CountProgramWindows();
  rect.x += others * kStackOffset;
  rect.y += others * kStackOffset;
  // Fitting comes after the offset, so that a long cascade of windows is still pulled back into
  // the work area.
  RECT fitted{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  zr::ui::FitRectInRect(fitted, work.x, work.y, work.x + work.width, work.y + work.height);
  Move(fitted.left, fitted.top);

  // The core gets the window only now that its controls exist. The empty status also runs
  // UpdateControls, which sets the first labels and enabled states.
  core_.SetWindow(this);
  SetStatus("");
  return true;
}

void CProgressDlg::SetTextIfDiffers(wxWindow* window, const wxString& text) {
  // Setting a label again can cause needless layout and repainting, and this runs on every status
  // change.
  if (window->GetLabel() != text) window->SetLabel(text);
}

void CProgressDlg::UpdateControls() {
  // One count drives everything here: above 0 the button reads Stop, and Options and the chooser
  // are disabled. OnTranslateOrStop tests the same count to choose its action.
  const int count = core_.Queue().Count();
  SetTextIfDiffers(remaining_, wxString::Format("%d", count));
  SetTextIfDiffers(translate_, wxString::FromUTF8(count > 0 ? kStop.Pick() : kTranslate.Pick()));
  options_->Enable(count == 0);
  chooser_->Enable(count == 0);
}

void CProgressDlg::SetStatus(const std::string& text) {
  SetTextIfDiffers(status_, wxString::FromUTF8(text));
  UpdateControls();
}

void CProgressDlg::SetProgressRange(int start, int end) {
  rangeStart_ = start;
  rangeEnd_ = end;
  // The gauge stays at 0 to 100 whatever the job's range is, because SetProgressPos converts
  // positions to percentages first.
  bar_->SetRange(100);
}

void CProgressDlg::PumpInput() {
  // Event handlers run inside this call, so a click on Stop may already have set stopRequested_
  // when it returns true. False means that the loop was told to quit.
  if (zr::ui::PumpPendingEvents()) return;
  stopRequested_ = true;
  core_.RequestQuit();
}

void CProgressDlg::SetProgressPos(int position) {
  // Input is served on each progress report, which keeps the window responsive during a long job.
  PumpInput();
  const int percentage = ProgressPercentage(position, rangeStart_, rangeEnd_);
  bar_->SetValue(percentage);
  const wxString title = wxString::FromUTF8(ProgressTitle(core_.Queue().IsRunning(), percentage));
  if (GetTitle() != title) SetTitle(title);
}

bool CProgressDlg::IsStopRequested() {
  // Pumping first lets a click still waiting in the queue count at once; StopRequested reads the
  // flag alone.
  PumpInput();
  return stopRequested_;
}

DWORD CProgressDlg::Wait(DWORD count, const HANDLE* handles, DWORD timeoutMs) {
  // The time limit is a timer of the loop: its event ends the wait as the caller's stop does.
  bool timedOut = false;
  wxTimer deadline;
  if (timeoutMs != INFINITE) {
    deadline.Bind(wxEVT_TIMER, [&timedOut](wxTimerEvent&) { timedOut = true; });
    // A limit of 0 becomes 1 ms, so even then the loop is entered; 4000000000 is cut to
    // 2147483647, the most an int holds.
    deadline.StartOnce(static_cast<int>(std::clamp<DWORD>(timeoutMs, 1, INT_MAX)));
  }
  const DWORD result =
      zr::ui::WaitPumpingEvents(count, handles, [this, &timedOut] { return stopRequested_ || timedOut; });
  // If Stop and the time limit fall together, Stop wins and no timeout is reported.
  if (result == zr::ui::kWaitEndedByCaller && timedOut && !stopRequested_) return WAIT_TIMEOUT;
  if (result == zr::ui::kWaitEndedByQuit) {
    stopRequested_ = true;
    core_.RequestQuit();
  }
  // Stop and quit return the index just past the handles: with two handles, 0 and 1 name a handle
  // and 2 means that the wait was broken off.
  if (result == zr::ui::kWaitEndedByQuit || result == zr::ui::kWaitEndedByCaller) return WAIT_OBJECT_0 + count;
  return result;
}

void CProgressDlg::PostQuit() {
  // The exit is deferred until the loop handles its pending calls, so the current handler finishes
  // first. The lambda captures nothing and does not depend on this window.
  if (wxTheApp) wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
}

void CProgressDlg::ReportFailure(std::exception_ptr failure) {
  const std::string text = QueueFailureText(failure);
  if (!text.empty())
    ShowAlertDialog(304, text, QueueFailureReason(failure));
  else
    ReportLoopException(failure);
}

void CProgressDlg::KickIdle() { wxWakeUpIdle(); }

void CProgressDlg::DoIdleWork() {
  // While a pass runs the chooser is disabled and this idle work runs after every event the
  // engine's calls bring: reading the registry for it then only cost time.
  if (!core_.Processing()) chooser_->RefreshCurrentEngine();
  core_.ProcessQueue();
  // The log is read after the queue has run, so that lines written by that pass are included.
  if (!core_.ErrorLog().GetMessages().empty()) commands_.ErrorLogChanged();
}

void CProgressDlg::StorePosition() {
  if (IsIconized()) return;
  const wxPoint position = GetPosition();
  core_.App().Prefs().SetDWORDValue("MainWindowTop", static_cast<DWORD>(position.y));
  core_.App().Prefs().SetDWORDValue("MainWindowLeft", static_cast<DWORD>(position.x));
}

void CProgressDlg::OnCancel() {
  // An empty queue quits without a question. Answering no leaves the stop flag and the core
  // untouched, and the jobs go on.
  if (core_.Queue().Count() > 0 && !askQuit()) return;
  stopRequested_ = true;
  core_.RequestQuit();
}

void CProgressDlg::OnTranslateOrStop() {
  // Stop only sets the flag; a running job notices it through IsStopRequested, StopRequested or
  // Wait, and it stays set until ClearStopRequest.
  if (core_.Queue().Count() > 0)
    stopRequested_ = true;
  else
    commands_.TranslateFileCommand();
}

void CProgressDlg::ShowContextMenu(const wxPoint& screenPoint) {
  if (core_.Queue().Count() > 0) return;
  wxMenu menu;
  for (const MenuItem& item : kContextMenu) {
    if (item.id == 0)
      menu.AppendSeparator();
    else
      menu.Append(kMenuIdBase + item.id, wxString::FromUTF8(item.text.Pick()));
  }
  // A menu opened from the keyboard carries no position, so the mouse pointer's place is used.
  const wxPoint point = screenPoint == wxDefaultPosition ? wxGetMousePosition() : screenPoint;
  PopupMenu(&menu, ScreenToClient(point));
}

void CProgressDlg::OnCommand(int id) {
  // Button ids and menu ids with the base removed meet here; ids not listed are ignored.
  switch (id) {
    case kTranslateOrStopId: OnTranslateOrStop(); break;
    case kOptionsButtonId:
    case kSettingsCommand: commands_.ShowSettings(); break;
    case kHelpButtonId:
    case kHelpCommand: commands_.ShowHelpContents(); break;
    case kAboutCommand: commands_.ShowAbout(); break;
    case kTranslateFileCommand: commands_.TranslateFileCommand(); break;
    case kTranslationOptionsCommand: commands_.ShowTranslationOptions(); break;
    case kErrorLogCommand: commands_.ShowErrorLog(); break;
    case kPrefdeckCommand: commands_.OpenSharedOptionsApplet(); break;
    case kTipsCommand: commands_.ShowTips(); break;
    default: break;
  }
}
