// The pad window's text from outside: the capture hot key with the selection-capture server, the
// clipboard observer, dropped text, and the tray icon with its menu.
#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/menu.h>

#include "appframework/alerts.h"
#include "appframework/engine_chooser.h"
#include "appframework/program_icons.h"
#include "client/engine_recovery.h"
#include "client/ui_language.h"
#include "idl/grabwatch.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/kernel/code_pages.h"
#include "platform/com/com_values.h"
#include "platform/ui/resource_table.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_capture.h"
#include "translationpad/pad_resident.h"
#include "translationpad/pad_texts.h"
#include "translationpad/wx_main_window.h"
#include "translationpad/wx_pad_menu.h"

namespace glanceword {

namespace {

constexpr int kHotKeyId = 5006;
constexpr int kAlertError = 304;
constexpr int kTrayIconOn = 133;
constexpr int kTrayIconOff = 134;

// Text dropped on the window outside its panes: the whole source text, unless the window takes
// no text from the user now.
class PadDropTarget : public wxTextDropTarget {
 public:
  explicit PadDropTarget(MainWindow& window) : window_(window) {}
  wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult suggested) override {
    return window_.AcceptsDrop() ? (suggested == wxDragNone ? wxDragNone : wxDragCopy) : wxDragNone;
  }
  bool OnDropText(wxCoord, wxCoord, const wxString& text) override {
    if (!window_.AcceptsDrop() || text.empty()) return false;
    window_.SetSourceText(zr::Utf8ToUtf16(text.utf8_string()));
    return true;
  }

 private:
  MainWindow& window_;
};

}  // namespace

void AttachPadDropTarget(MainWindow& window) { window.SetDropTarget(new PadDropTarget(window)); }

zr::ui::WindowId MainWindow::OwnWindowId() {
  const PadDesktop& desktop = PadDesktopServices();
  return desktop.windowIdOf ? desktop.windowIdOf(this) : 0;
}

void MainWindow::OnHotKey(unsigned long time) {
  const bool captured = CaptureFrontmostSelection();
  // The caret is the one of the window that had the focus: asked once the pad is in front, the
  // active window's caret would be the pad's own (or none).
  const std::optional<wxPoint> place = captured ? PlaceNearCaret() : std::nullopt;
  // Shown first: a window manager places a hidden window anew when it maps it.
  BringToFront(time);
  if (place) MoveOnWorkArea(*place);
  if (!captured) ShowAlertDialog(kAlertError, PadUIText(PadText::kGrabwatchMissing, CurrentUILanguage()), "");
}

bool MainWindow::CaptureFrontmostSelection() {
  std::u16string text;
  try {
    // The server is kept from the first capture on, so that a hot key does not wait for it to start
    // again; one whose process has ended is started anew.
    if (grabwatch_ && EngineProcessGone(grabwatch_.Get())) grabwatch_ = nullptr;
    if (!grabwatch_) {
      CLSID clsid{};
      zr::ThrowIfFailed(CLSIDFromProgID(u"ZRGrabwatch.Application", &clsid));
      zr::ThrowIfFailed(
          CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IGrabwatch, grabwatch_.ReleaseAndGetVoidAddress()));
    }
    zr::Bstr selection;
    zr::ThrowIfFailed(grabwatch_->GetFrontmostWindowSelection(selection.ReleaseAndGetAddressOf()));
    text = selection.Text();
  } catch (...) {
    grabwatch_ = nullptr;
    return false;
  }
  if (!text.empty()) {
    translation_.StopTranslation();
    SetSourceText(text);
    wxWakeUpIdle();
  }
  return true;
}

void MainWindow::MoveNearCaret(bool move) {
  if (!move) return;
  if (const std::optional<wxPoint> place = PlaceNearCaret()) MoveOnWorkArea(*place);
}

std::optional<wxPoint> MainWindow::PlaceNearCaret() {
  if (GetOption(PadOption::kWindowPinned)) return std::nullopt;
  PadDesktop& desktop = PadDesktopServices();
  std::optional<RECT> caret;
  if (desktop.windows && FindWindowBehind(*desktop.windows, OwnWindowId()) && desktop.caret)
    caret = desktop.caret->LocateCaret();
  const wxPoint pointer = wxGetMousePosition();
  const POINT place = CaptureWindowTopLeft(caret, POINT{pointer.x, pointer.y});
  return wxPoint(place.x, place.y);
}

void MainWindow::MoveOnWorkArea(wxPoint topLeft) {
  int display = wxDisplay::GetFromPoint(topLeft);
  if (display == wxNOT_FOUND) display = wxDisplay::GetFromWindow(this);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
  const wxSize size = GetSize();
  RECT rect{topLeft.x, topLeft.y, topLeft.x + size.x, topLeft.y + size.y};
  zr::ui::FitRectInRect(rect, area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1);
  SetSize(rect.left, rect.top, rect.Width(), rect.Height());
  Refresh();
}

void MainWindow::UpdateHotKeyRegistration() {
  zr::ui::HotKeyService* hotKeys = PadDesktopServices().hotKeys;
  // Only the program's own window takes the chord: two windows would fight over one grab.
  if (!hotKeys || !MadeByProgram()) return;
  if (hotKeyRegistered_) hotKeys->Unregister(kHotKeyId);
  hotKeyRegistered_ = false;
  GlancewordPrefFile prefs;
  const zr::ui::HotKeyChord chord = ReadPadHotKeyChord(prefs);
  if (!chord.virtualKey) {
    grabwatch_ = nullptr;  // no more captures: the server may end
    return;
  }
  hotKeyRegistered_ = hotKeys->Register(kHotKeyId, chord.modifiers, chord.virtualKey);
  if (hotKeyRegistered_) return;
  const WORD value = static_cast<WORD>(prefs.ReadDWORD("HotKey", kPadDefaultHotKey) & 0xFFFF);
  std::string text = PadUIText(PadText::kHotKeyTaken, CurrentUILanguage());
  text.replace(text.find("^0"), 2, zr::ui::HotKeyText(value));
  ShowAlertDialog(kAlertError, text, "");
}

void MainWindow::UpdateClipboardObserving() {
  const bool observe = GetOption(PadOption::kSrcFromClipboard);
  if (sourceView_) sourceView_->SetPaneReadOnly(observe || userInputForbidden_);
  zr::ui::ClipboardWatcher* clipboard = PadDesktopServices().clipboard;
  if (!clipboard) return;
  if (observe && !observing_) {
    // The watcher tells at once of the clipboard as it is: its text becomes the source text.
    observing_ = clipboard->Start([this] { OnClipboardChange(); });
  } else if (!observe && observing_) {
    clipboard->Stop();
    observing_ = false;
  }
}

void MainWindow::OnClipboardChange() {
  if (ignoreNextClipboardChange_) {
    ignoreNextClipboardChange_ = false;
    return;
  }
  zr::ui::ClipboardWatcher* clipboard = PadDesktopServices().clipboard;
  if (!clipboard) return;
  const std::u16string text = clipboard->ReadClipboardText();
  if (text.empty()) return;
  translation_.StopTranslation();
  SetSourceText(text);
  if (MadeByProgram() && GlancewordPrefFile().ReadBool("BringAppToFrontWhenXlateCompletes", true)) BringToFront(0);
  wxWakeUpIdle();
}

void MainWindow::UpdateTrayIcon() {
  zr::ui::TrayIcon* tray = PadDesktopServices().tray;
  if (!tray || !MadeByProgram()) return;
  GlancewordPrefFile prefs;
  const bool autoTranslate = prefs.ReadBool("AutoTranslate", true);
  tray->Remove();
  if (!prefs.ReadBool("TaskBarIcon", true)) return;
  const std::string* icon =
      FindProgramIcon(zr::ui::ResourceTable::Program(), autoTranslate ? kTrayIconOn : kTrayIconOff);
  if (icon) tray->Show(*icon, kGlancewordName, [this](unsigned message) { OnTrayMouse(message); });
}

void MainWindow::OnTrayMouse(unsigned message) {
  if (message != zr::ui::kTrayLeftButtonDown && message != zr::ui::kTrayRightButtonDown) return;
  if (!GetOption(PadOption::kWindowPinned)) CentreOnScreen();
  BringToFront(0);
  if (message == zr::ui::kTrayRightButtonDown) CallAfter([this] { ShowTrayMenu(); });
}

std::vector<PadMenuItem> MainWindow::BuildTrayMenu() {
  EngineChooser chooser;
  chooser.SetOwner(EnginePageOwner(), true);
  const std::vector<std::string>& pairs = chooser.OfferedPairs();
  int current = -1;
  for (size_t i = 0; i < pairs.size(); ++i)
    if (pairs[i] == chooser.GetCurrentLanguagePair()) current = static_cast<int>(i);
  return TrayMenu(PadRunEntryExists(), GlancewordPrefFile().ReadBool("UseHotKey", false), pairs, current,
                  CurrentUILanguage());
}

void MainWindow::ShowTrayMenu() {
  zr::ui::TrayIcon* tray = PadDesktopServices().tray;
  if (optionsSheetOpen_ || !tray || !IsEnabled()) return;
  std::unique_ptr<wxMenu> menu(BuildPadMenu(BuildTrayMenu()));
  NoteMenuOpening();
  // The menu's commands go to this window.
  menu->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ProcessWindowEvent(event); });
  tray->PopupMenu(menu.get());
}

}  // namespace glanceword
