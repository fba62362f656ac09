// The translation pad's window: the source pane above the translation pane in a splitter (or the
// translation pane alone), the status bar with the engine status and the language-pair chooser,
// the hover translations, and the translating that follows the user's typing; in the program's
// own window also the capture hot key, the clipboard observer, dropped text, the tray icon, the
// menu bar and the options sheet.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <wx/frame.h>
#include <wx/timer.h>

#include "appframework/engine_page_owner.h"
#include "appframework/idle_owner.h"
#include "appframework/lexiscope_link.h"
#include "appframework/wx_hover_window.h"
#include "appframework/wx_options_editor.h"
#include "idl/grabwatch.idl.h"
#include "platform/ui/wx_asked_visibility.h"
#include "translationpad/pad_engine_owner.h"
#include "translationpad/pad_lookup.h"
#include "translationpad/pad_menus.h"
#include "translationpad/pad_registry_watch.h"
#include "translationpad/pad_translation.h"
#include "translationpad/pad_words.h"
#include "translationpad/wx_edit_view.h"
#include "translationpad/wx_pad_desktop.h"

class wxSplitterWindow;
class wxMenu;

namespace glanceword {

class EngineChooserStatusBar;

// The options a window keeps (in the program's own window also in its settings file).
enum class PadOption {
  kSrcFromClipboard,
  kShowStatusBar,
  kTranslationPaneOnly,
  kShowMenuBar,
  kAppFloats,
  kWindowPinned
};

class MainWindow : public wxFrame,
                   public PadEngineOwner,
                   public HoverWndOwner,
                   public IdleOwner::Idler,
                   public PadPanes,
                   public PadViewOwner {
 public:
  // Status-bar panes: the message, the engine status and the chooser button.
  enum { kMessagePane, kEngineStatusPane, kChooserPane, kPaneCount };
  // The hover's delay.
  static constexpr uint32_t kHoverDelay = 750;
  // The translation pane takes the engine's output at most every kOutputFlushMs, and a millisecond
  // later for each kOutputCharsPerMs characters it holds already.
  static constexpr uint32_t kOutputFlushMs = 100;
  static constexpr uint32_t kOutputCharsPerMs = 8000;

  // Creates no window yet. A window made by the program reads and writes its options in the
  // settings file and finds its engine itself; one made for an automation client keeps them in
  // memory and waits for the engine it is handed.
  explicit MainWindow(bool madeByProgram);
  ~MainWindow() override;

  // Creates the frame (at the stored place in the program's window), owned by `owner` (may be
  // null); false when it cannot be made.
  bool CreateFrame(wxWindow* owner);
  bool PersistsSettings() const { return MadeByProgram(); }
  // The place the frame asked for when it was created (the window manager may move it).
  const wxRect& CreatedRect() const { return createdRect_; }
  // Shows the window normally and asks the window manager to activate it; `eventTime` is the X
  // time of the key press or click that asked for it (0 when none).
  void BringToFront(unsigned long eventTime);
  bool Show(bool show = true) override;
  // Whether the last request showed the window (the toolkit may report it mapped late).
  bool ShownAsked() const { return visibility_.Asked(); }
  // Exit: stops translating; the program's window keeps its place (unless minimized), turns
  // the hot key and the clipboard observer off and stops being resident; then the window hides.
  void OnAppExit();

  // What the window asks of the automation object that holds it: a reference while the
  // program's window is shown, and the object's residency.
  struct OwnerHooks {
    std::function<void()> addReference, release;
    std::function<void(bool resident, bool onlyWhenChanged)> setResident;
  };
  void SetOwnerHooks(OwnerHooks hooks) { hooks_ = std::move(hooks); }
  // Forgets the hooks before the window goes; answers whether it held a reference, which the
  // owner then gives back itself.
  bool DetachFromOwner();

  // The capture hot key: the selection of the program in front becomes the source text, the
  // window moves beside that program's caret (unless pinned) and comes to the front; without the
  // capture server an alert follows the window.
  void OnHotKey(unsigned long time);
  // Asks "ZRGrabwatch.Application" for the selection in front; false when it cannot be reached.
  // The server is held from then on while the hot key is in use.
  bool CaptureFrontmostSelection();
  // Moves the window's top-left corner beside the caret of the window behind it (else below the
  // pointer), unless the window is pinned or `move` is false; the window stays wholly on the work
  // area.
  void MoveNearCaret(bool move);
  // Where MoveNearCaret would put the window's top-left corner, asked of the window behind the pad
  // as things stand now; none while the window is pinned.
  std::optional<wxPoint> PlaceNearCaret();
  // Moves the window's top-left corner to the point, then back onto the work area of the point's
  // display as far as needed (the window cut to the area when larger).
  void MoveOnWorkArea(wxPoint topLeft);
  // Registers the hot key from the settings (the program's window only); a chord another
  // program holds is reported once and stays off.
  void UpdateHotKeyRegistration();
  // Watches the clipboard exactly while the observer is on; the source pane is read-only then.
  void UpdateClipboardObserving();
  // A change of the clipboard: its text becomes the source text, unless the pad copied it.
  void OnClipboardChange();
  // The tray icon of the program's window, shown while "TaskBarIcon" holds.
  void UpdateTrayIcon();
  void OnTrayMouse(unsigned message);
  // The tray menu at the pointer; nothing while the options sheet is open.
  void ShowTrayMenu();
  // The tray menu's items as it would open now.
  std::vector<PadMenuItem> BuildTrayMenu();
  // The menu bar as the settings say (4126 or 4127, or none).
  void UpdateMenuBar();
  // The options sheet at `firstPage` (-1: the page shown last); after OK the settings apply.
  void ShowOptionsSheet(int firstPage);
  bool OptionsSheetOpen() const { return optionsSheetOpen_; }
  // The window's engine chooser and engine-page owner.
  SuiteEnginePageOwner* EnginePageOwner();
  // Whether dropped text would be taken now.
  bool AcceptsDrop() { return !GetOption(PadOption::kSrcFromClipboard) && !userInputForbidden_; }

  bool GetOption(PadOption option);
  // Stores the option; ApplySettings applies it.
  void SetOption(PadOption option, bool on);
  void ApplySettings();
  // Whether the next frame is created with a system menu (else as a tool window).
  void SetShowSysMenu(bool on) { showSysMenu_ = on; }
  bool GetShowSysMenu() const { return showSysMenu_; }
  void SetContextMenuAllowed(bool on) { contextMenuAllowed_ = on; }
  bool GetContextMenuAllowed() const { return contextMenuAllowed_; }
  void SetHighlightEnabled(bool on) { highlight_ = on; }
  void SetHoverEnabled(bool on) { hoverEnabled_ = on; }
  bool GetHoverEnabled() const { return hoverEnabled_; }
  // Whether the user may give source text (typing, drops, the clipboard observer).
  void SetUserInputForbidden(bool on) { userInputForbidden_ = on; }
  bool GetUserInputForbidden() const { return userInputForbidden_; }
  // The help file F1 opens in place of the program's help (empty: the program's).
  void SetHelpFilePath(const std::string& path) { helpFilePath_ = path; }
  const std::string& GetHelpFilePath() const { return helpFilePath_; }
  // The rectangle a window for an automation client opens at (used when right is not 0).
  void SetRequestedRect(const wxRect& rect) { requestedRect_ = rect; }

  void SetSourceText(const std::u16string& text);
  std::u16string GetSourceText() { return translation_.GetSourceText(); }
  std::u16string GetTranslatedText();
  PadTranslation& Translation() { return translation_; }
  // The engine in use, started when none runs; a failure sets the engine failure flag.
  zr::ComPtr<IDispatch> GetEngine();
  // Gives the panes the fonts of the engine's languages (again when forced or changed).
  void ApplyLanguageFonts(bool force);

  EngineChooserStatusBar* GetEngineStatusBar() const { return statusBar_; }
  wxSplitterWindow* Splitter() const { return splitter_; }
  // The "ignore the next clipboard change" flag (set when a pane copies while the clipboard
  // observer is on).
  bool IgnoreNextClipboardChange() const { return ignoreNextClipboardChange_; }
  // The items of the panes' context menu as it would open now.
  std::vector<PadMenuItem> BuildPaneContextMenu();
  // The engine's other translations of the word at the caret of the focused pane, kept in `info`
  // with their indexes; none when no word lies there.
  std::vector<std::u16string> GetWordAlternatives(WordInformation& info);
  // Puts the alternative the context menu listed at `row` into its sentence in the translation
  // pane and selects the word's new translation there.
  void ChooseAlternative(int row);
  // The word the dictionary commands act on (see GetSelectedWord of pad_lookup.h); `info` may be
  // null.
  std::u16string GetSelectedWord(WordInformation* info);
  // The program's link to the dictionary workbench.
  static LexiscopeLink& Workbench();

  // PadViewOwner
  MainWindowEditView* GetSourceView() override { return sourceView_; }
  MainWindowEditView* GetTranslationView() override { return singleView_ ? singleView_ : translationView_; }
  const SentenceRecords& GetSentenceRecords() override { return translation_.Records(); }
  bool HighlightEnabled() override { return highlight_; }
  void NoteSourceTextChanged() override { translation_.NoteSourceTextChanged(); }
  void NoteOwnClipboardCopy() override;
  void ShowPaneContextMenu(MainWindowEditView* pane, wxPoint screenPoint) override;
  void NotePaneMouseMove(wxPoint screenPoint) override;
  void NotePaneLeft(wxPoint screenPoint) override;

  // IdleOwner::Idler
  int DoIdleWork() override;

  // HoverWndOwner
  // While the window is shown, enabled and has the focus, and no menu of it has opened since the
  // pointer last moved over it.
  bool MayShowHover() override;
  bool GetHoverInfo(wxPoint& point, wxRect& rect, wxFont& font, std::vector<std::u16string>& texts) override;
  uint32_t GetHoverDelay() override { return kHoverDelay; }

  // TranslationEngineSuiteOwner
  void NoteCurrentEngineChanged(const EngineSpecificationRef& spec) override;
  void SaveEnginePreferences(bool local, const EngineSpecificationRef& spec, IDispatch* preferences) override;
  // Plain text, then the engine's own check, its problems shown in the error window; a passed
  // check clears the engine failure flag.
  void ValidateEnginePreferences(IDispatch* preferences) override;
  void SetEngineObjects(IDispatch* engine, IDispatch* preferences, IDispatch* spec) override;
  // The shared engine options are watched exactly while the program's window uses them.
  void SetStoreEngineConfigurationLocally(bool local) override;
  // The person is told of a lost engine after the step that found it (alert 304), and the status
  // bar shows that no engine runs until the next translation starts one.
  void NoteEngineLost(EngineLoss loss) override;

  // PadPanes
  std::u16string SourcePaneText() override;
  void PutSourcePaneText(const std::u16string& text) override;
  void ClearTranslationPane() override;
  // Keeps the text for the translation pane, which takes it at the next flush.
  void AppendTranslation(const std::u16string& text) override;
  // The output kept so far goes into the translation pane.
  void FlushTranslationOutput();
  void WakeIdleIn(uint32_t milliseconds) override;
  void EngineStatusChanged() override;
  void RemoveHoverWindow() override;
  void ShowTranslationAlert(const std::string& text) override;
  // The status bar's message pane says that only the first kMaxSourceText characters were taken.
  void NoteSourceCut() override;

 private:
  class ChooserOwner;
  class WordHost;

  void CreateClient();
  // A menu of the window opens: the hover goes and stays away until the pointer moves over the
  // window again.
  void NoteMenuOpening();
  // The window's reference on its object follows its visibility (the program's window only).
  void NoteShown(bool shown);
  void BindCommands();
  void OnCommand(int command);
  void OnHelp();
  void ChooseEngineAt(int index);
  // The engine's options editor on the current pair, at the named page when one is given.
  void ShowTranslationOptions(const std::u16string& page = {});
  // The dictionary commands 5004 and 5100 to 5199.
  void RunWordCommand(int command);
  bool IsWordCommandEnabled(int command);
  // The user dictionaries of the current engine preferences as the add-word sub-menus list them
  // (their count kept for the commands' enabling).
  std::vector<PadMenuItem> UserDictionaryItems();
  // The workbench follows the window's engine and its preferences (failures swallowed).
  void UpdateWorkbenchEngine();
  // The window options (float, read-only source, status bar, panes) without the program's steps.
  void ApplyWindowOptions();
  // The focused pane, else the source pane (the translation pane alone when it is the only one).
  MainWindowEditView* CommandPane();
  // The window's display id (0 without a display).
  zr::ui::WindowId OwnWindowId();
  // The panes' smart cut and paste and text dragging, as the settings say.
  void ApplyEditingOptions(MainWindowEditView* pane);
  void ApplyTranslationPaneOnly(bool on);
  void RefreshStatusPane();
  // A pane's answer for the hover: the word under the point with its rectangle (screen).
  bool PaneHoverInfo(MainWindowEditView* pane, wxPoint point, wxRect& rect, SentenceLookup& found);
  const char* OptionName(PadOption option) const;
  bool OptionDefault(PadOption option) const;

  PadTranslation translation_;
  WordInformation menuWord_;  // the word whose alternatives the context menu lists
  size_t userDictionaryCount_ = 0;
  bool options_[6] = {};
  bool showSysMenu_ = true;
  bool contextMenuAllowed_ = true;
  bool highlight_;
  bool ignoreNextClipboardChange_ = false;
  bool hoverEnabled_ = true;
  bool hoverHeldBack_ = false;
  bool userInputForbidden_ = false;
  bool optionsSheetOpen_ = false;
  bool holdsShownReference_ = false;
  zr::ui::AskedVisibility visibility_{*this};
  bool hotKeyRegistered_ = false;
  zr::ComPtr<IGrabwatch> grabwatch_;  // the selection-capture server, once reached
  bool observing_ = false;
  std::string helpFilePath_;
  OwnerHooks hooks_;
  bool appliedFloat_ = false;
  bool sashPlaced_ = false;
  wxRect requestedRect_;
  wxRect createdRect_;
  std::u16string pendingSourceText_;
  std::string sourceLanguage_, targetLanguage_;
  wxSplitterWindow* splitter_ = nullptr;
  MainWindowEditView* sourceView_ = nullptr;
  MainWindowEditView* translationView_ = nullptr;
  MainWindowEditView* singleView_ = nullptr;
  EngineChooserStatusBar* statusBar_ = nullptr;
  std::unique_ptr<ChooserOwner> chooserOwner_;
  WxEditorMessagePump pump_;
  wxTimer wakeUp_;
  std::u16string pendingOutput_;  // the engine's output not yet in the translation pane
  wxTimer outputTimer_;
  uint32_t lastOutputFlush_ = 0;
  PadRegistryWatch engineOptionsWatch_;
  PadRegistryWatch fontWatch_;
  IdleOwner* idleOwner_ = nullptr;
};

// Milliseconds since an arbitrary start, wrapping at 32 bits, as the pad measures its waits.
uint32_t PadTickCount();

// Lets text dropped on the window outside its panes become the source text.
void AttachPadDropTarget(MainWindow& window);

}  // namespace glanceword
