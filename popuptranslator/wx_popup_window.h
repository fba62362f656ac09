// The pop-up window on wxWidgets: a borderless, always-on-top frame with a grip strip and the text
// pane, kept by a PopupWindow that outlives the frame (automation may make the frame again under
// another parent) and drives it through the window-free MainWindow.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "appframework/engine_chooser.h"
#include "appframework/wx_resident_desktop.h"
#include "platform/ui/geometry.h"
#include "platform/ui/wx_asked_visibility.h"
#include "popuptranslator/keyglint_menus.h"
#include "popuptranslator/icon_bar_layout.h"
#include "popuptranslator/main_window.h"

namespace keyglint {

class MainWindowEditView;
class IconBar;
class PopupFrame;

// The desktop as the pop-up windows reach it; the program sets it up on the display, tests with
// stand-ins. Services that are missing are null.
struct KeyglintDesktop : ResidentServices {
  // Puts text into the focused window of the active program: typed, or pasted with a chord;
  // false when nothing could be put there.
  std::function<bool(const std::u16string& text)> typeText;
  std::function<bool(const std::u16string& text, const std::string& chord, bool primaryToo)> pasteText;
  // Shows a top-level window and gives it the focus with the X time of the key press that asked.
  std::function<void(wxWindow*, unsigned long time)> present;
  // Sends the toolkit's pending requests (a hidden window's unmapping) to the display at once.
  std::function<void()> flush;
};
KeyglintDesktop& Desktop();

// Puts the program's icons (the big one and the tray's small one) into the resource table.
void AddKeyglintIcons();

// Command ids of the window (those of the menus in keyglint_menus.h).
inline constexpr int kEngineOptionsCommand = 5003;
inline constexpr int kContextMenuCommand = 5006;
inline constexpr int kDailyTipCommand = 5011;
inline constexpr int kDisableCommand = 57665;
inline constexpr int kPaneId = 666;
inline constexpr int kTrayIconId = 5500;
// How often a running translation's engine is looked at (its end is told this soon at most).
inline constexpr int kWatchIntervalMs = 200;

// Menu item ids: wx takes ids below 0x7FFF and gives its stock ids (4999-5999) stock accelerators
// and update handlers (the text pane's undo and redo among them), so the menus carry the
// program's commands of that range 10000 higher and the framework's commands (edit, help,
// disable; 0xE000 on) 40000 lower.
inline int MenuItemId(int command) {
  if (command >= 0xE000) return command - 40000;
  if (command >= 4999 && command <= 5999) return command + 10000;
  return command;
}
inline int MenuItemCommand(int itemId) {
  if (itemId >= 0xE000 - 40000) return itemId + 40000;
  if (itemId >= 4999 + 10000 && itemId <= 5999 + 10000) return itemId - 10000;
  return itemId;
}

class PopupWindow : public MainWindow::Surface {
 public:
  // `release` gives back the reference the frame holds on its owner (after a close or Disable).
  PopupWindow(bool madeByApp, std::function<void()> addReference, std::function<void()> release);
  ~PopupWindow() override;

  MainWindow& Driver() { return driver_; }
  PopupFrame* Frame() { return frame_; }
  bool MadeByApp() const { return madeByApp_; }

  // Makes the frame under `parent` (null: top-level), destroying one that exists; it stays hidden.
  void CreateFrame(wxWindow* parent);
  void DestroyFrame();
  // Shows the window and brings it to the front with the X time of the request (0: none known).
  void Select(unsigned long time = 0);
  void ShowWindow(bool show);
  bool IsVisible() const;
  std::string Title();
  void SetTitle(const std::string& title);
  RECT WindowRect();
  void SetWindowRect(const RECT& rect);
  const std::string& HelpPath() const { return helpPath_; }
  void SetHelpPath(const std::string& path) { helpPath_ = path; }

  // The pin, "WindowPinned" written on each change; unpinning saves the place.
  void SetPinned(bool pinned);
  // Pin, the icon bar's buttons, start at log-in, tray icon, hot key.
  void ApplySettings();
  void RegisterTranslatorHotKey();
  void UpdateTrayIcon();
  // The hot key: hides a shown window, else opens the empty window at the caret.
  void OnHotKey(unsigned long time);
  void OnTrayMouse(unsigned message);
  // Moves the hidden, unpinned window under the caret of the program in front.
  bool PlaceAtCaret();
  // The window manager's close: the translation stops and the window hides.
  void OnCloseRequest();
  // "Disable": no hot key, no start at log-in, and the window goes with its reference.
  void Disable();

  // MainWindow::Surface
  bool Exists() override { return frame_ != nullptr; }
  std::u16string PaneText() override;
  void SetPaneText(const std::u16string& text) override;
  void SelectPaneText(uint32_t start, uint32_t end) override;
  void ReplacePaneText(uint32_t start, uint32_t end, const std::u16string& text, uint32_t selectStart,
                       uint32_t selectEnd) override;
  bool IsPinned() override { return pinned_; }
  void HideSurface() override;
  void FitToText() override;
  void ShowingTranslationChanged(bool) override { RefreshPaneState(); }
  void EngineChanged() override;
  void KickIdle() override;
  void WatchTranslation(bool running) override;
  bool InsertIntoFront(const std::u16string& text) override;
  void Beep() override;

  // The pane's text changed by the user.
  void OnPaneChanged();
  void OnShown();
  void OnHidden();
  void OnDeactivated();

  // The pane's language and colour as the window's state asks: the source blue in the engine's
  // source language, the translation black in its target language.
  void RefreshPaneState();
  // Runs the option sheet (start page -1: the page shown last) and applies what OK stored.
  void OpenOptionsSheet(int startPage);
  // The current engine's own options editor; changed settings are stored.
  void EditEngineOptions();
  // While the option sheet, the engine's options editor or the list of a word's other
  // translations is open the window stays and the tray icon's clicks are ignored.
  bool DialogOpen() const { return dialogOpen_; }
  void SetLastInputTime(unsigned long time) { lastInputTime_ = time; }

 private:
  void MoveToStoredPlace();

  friend class PopupFrame;
  class ChooserOwner;
  MainWindow driver_;
  std::unique_ptr<ChooserOwner> chooserOwner_;
  SharedEngineOptionsRegistryKeyWatcher settingsWatcher_;
  bool madeByApp_;
  std::function<void()> addReference_;
  std::function<void()> release_;
  PopupFrame* frame_ = nullptr;
  std::string title_ = kKeyglintProductName;
  RECT rememberedRect_{};
  std::string helpPath_;
  bool pinned_ = true;
  bool dialogOpen_ = false;
  unsigned long lastInputTime_ = 0;
  // Asks the driver, while a translation runs, whether its engine still lives and answers.
  wxTimer watchTimer_;
  zr::ui::HotKeyChord hotKey_{};
  KeyglintPrefFile prefs_;
};

// The frame itself: the grip strip (dragging moves the window) and the pane beside it.
class PopupFrame : public wxFrame {
 public:
  PopupFrame(PopupWindow& owner, wxWindow* parent, const wxRect& rect);
  bool Show(bool show = true) override;
  // Whether the last request showed the frame (the toolkit may report it mapped late).
  bool ShownAsked() const { return visibility_.Asked(); }
  MainWindowEditView* Pane() { return pane_; }
  IconBar* Bar() { return bar_; }
  // Which of the icon bar's buttons show; the bar is laid out again.
  void SetIconBarShown(const IconBarShown& shown);
  // The frame's client size less the room the pane's text gets: the strip, the gap, the borders.
  wxSize Allowance() const;
  // Where the pane's corner stands in the frame (also while the frame is hidden).
  wxPoint PaneOffset() const;
  // The space right of the pane.
  static constexpr int kRightGap = 4;
  void LayOut();
  // The pane's selection as UTF-16 positions, and setting it so.
  uint32_t SelectionStart() const;
  uint32_t SelectionEnd() const;
  void SelectText(uint32_t start, uint32_t end);
  // A shown translation's word keys: Left and Right select the neighbouring word, Up and Down open
  // the alternate chooser at the selected one. False when the key is not one of them here.
  bool OnWordKey(int key);
  // Opens the chooser for the word at the selection; a choice rewrites the sentence.
  void ShowAlternateChooser();
  // Shows menu kWindowMenu or kTrayMenu (the latter from the tray icon) at a screen point, as it
  // is when it opens: items that cannot be used now are left out.
  void ShowMainPopupMenu(int menu, wxPoint at);
  // The menu as ShowMainPopupMenu shows it, its engine items served by `engines`.
  std::unique_ptr<wxMenu> BuildMainPopupMenu(int menu, EngineChooser& engines);
  // The menu's state now: enabled, checked and retold items, unusable ones removed.
  void AdjustMenu(wxMenu* menu);
  // A command of the menus.
  void RunMenuCommand(int id);
  // The program's help, or the help page an automation client set.
  void OpenHelp();

 private:
  void OnPaneKey(wxKeyEvent& event);
  void OnGripDown(wxMouseEvent& event);
  void OnGripMotion(wxMouseEvent& event);
  void OnGripUp(wxMouseEvent& event);

  PopupWindow& owner_;
  zr::ui::AskedVisibility visibility_{*this};
  wxWindow* view_;
  IconBar* bar_;
  IconBarShown shown_;
  int barWidth_ = 0;
  MainWindowEditView* pane_;
  wxPoint dragStart_;
  bool dragging_ = false;
};

}  // namespace keyglint
