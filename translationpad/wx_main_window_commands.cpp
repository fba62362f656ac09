// The pad window's commands: the menu bar, the accelerators, the options sheet and the commands
// of the menus.
#include <filesystem>

#include <wx/accel.h>
#include <wx/menu.h>

#include "appframework/companions.h"
#include "appframework/engine_chooser.h"
#include "appframework/wx_about_box.h"
#include "appframework/wx_app_base.h"
#include "client/engine_config.h"
#include "client/ui_language.h"
#include "platform/ui/run_program.h"
#include "platform/ui/x11_window_stack.h"
#include "translationpad/glanceword_prefs.h"
#include "translationpad/pad_resident.h"
#include "translationpad/pad_texts.h"
#include "translationpad/wx_config_dialog.h"
#include "translationpad/wx_main_window.h"
#include "translationpad/wx_pad_menu.h"
#include "translationpad/wx_pane_search.h"

namespace glanceword {

namespace {

// Turns the toolkit ids of menu items and keys into the pad's actions. An id arrives in the
// handlers of BindCommands and becomes a pad command through PadCommandOf; editing commands are
// then passed to the pane that CommandPane picks, and the rest go to OnCommand. The dictionary
// commands see the window through a WordHost and work with the link from Workbench. UpdateMenuBar
// rebuilds the bar as a whole, while the list of user dictionaries in it is refilled as a menu
// opens.
constexpr char kVersion[] = "8.0.2.1076";
constexpr int kHotKeyPage = 2;

struct Accelerator {
  int flags;
  int key;
  int command;
};
// Holds pad command numbers, which BindCommands translates. A command may have several keys:
// Ctrl+Z and Alt+Backspace both undo.
constexpr Accelerator kAccelerators[] = {
    {wxACCEL_CTRL, 'Z', kCommandUndo},
    {wxACCEL_CTRL, 'R', kCommandRedo},
    {wxACCEL_CTRL, 'X', kCommandCut},
    {wxACCEL_CTRL, 'C', kCommandCopy},
    {wxACCEL_CTRL, 'V', kCommandPaste},
    {wxACCEL_CTRL, 'L', kCommandDictionaryLookup},
    {wxACCEL_CTRL, 'W', kCommandFirstUserDictionary},
    {wxACCEL_ALT, WXK_BACK, kCommandUndo},
    {wxACCEL_SHIFT, WXK_DELETE, kCommandCut},
    {wxACCEL_CTRL, WXK_INSERT, kCommandCopy},
    {wxACCEL_SHIFT, WXK_INSERT, kCommandPaste},
    {wxACCEL_NORMAL, WXK_F6, kCommandNextPane},
    {wxACCEL_SHIFT, WXK_F6, kCommandPreviousPane},
    {wxACCEL_NORMAL, WXK_F1, kCommandHelp},
    {wxACCEL_CTRL, 'A', kCommandSelectAll},
    {wxACCEL_CTRL, 'T', kCommandTranslate},
};

// ToolkitCommand moves commands without a stock id to 20000 and above, so a smaller result marks
// an editing command. The limit must stay equal to kPadCommandBase.
bool IsEditCommand(int command) { return ToolkitCommand(command) < 20000; }

bool IsWordCommand(int command) {
  return command == kCommandDictionaryLookup ||
         (command >= kCommandFirstUserDictionary && command <= kCommandLastUserDictionary);
}

}  // namespace

// What the dictionary commands ask of the window.
class MainWindow::WordHost : public PadWordHost {
 public:
  // Keeps a plain reference, so a host must not outlive the window; the word commands make one on
  // the stack for a single call.
  explicit WordHost(MainWindow& window) : window_(window) {}
  std::u16string SelectedWord(WordInformation* info) override { return window_.GetSelectedWord(info); }
  zr::ComPtr<IDispatch> WordEngine() override { return window_.GetEngine(); }
  zr::ComPtr<IDispatch> CurrentPreferences() override { return window_.GetCurrentEnginePreferences(); }
  EngineSpecificationRef CurrentSpecification() override { return window_.GetCurrentEngineSpecification(); }
  void ShowWordAlert(const std::string& text) override { window_.ShowTranslationAlert(text); }
  void ShowDictionariesPage() override { window_.ShowTranslationOptions(u"DictionariesPanel"); }

 private:
  MainWindow& window_;
};

// The selection is cut out of the pane's text in UTF-16 units, but its ends are handed on as
// engine offsets. Without a source view or a command pane the matching fields keep their defaults.
std::u16string MainWindow::GetSelectedWord(WordInformation* info) {
  PadSelection selection;
  if (sourceView_) {
    const uint32_t start = sourceView_->SelectionStartUnits(), end = sourceView_->SelectionEndUnits();
    if (end > start) selection.sourceSelectedText = sourceView_->PaneText().substr(start, end - start);
    selection.sourceStart = sourceView_->OffsetMap().ToEngine(start);
    selection.sourceEnd = sourceView_->OffsetMap().ToEngine(end);
  }
  if (MainWindowEditView* pane = CommandPane()) {
    selection.focused = pane->Side();
    // Two steps: the control's own position becomes a UTF-16 offset, and that becomes an engine
    // offset.
    selection.focusedCaret = pane->OffsetMap().ToEngine(pane->FromControl(pane->GetCurrentPos()));
  }
  return glanceword::GetSelectedWord(translation_.Records(), selection, info);
}

// The window is given as a callback, so its X11 id is looked up when the callback runs; it yields
// 0 while there is no application or top window.
LexiscopeLink& MainWindow::Workbench() {
  return LexiscopeLink::Get({u"Glanceword", [] {
                               wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
                               return top ? static_cast<long>(zr::ui::X11WindowOf(top)) : 0L;
                             }});
}

void MainWindow::UpdateWorkbenchEngine() {
  try {
    zr::ComPtr<IDispatch> preferences = GetCurrentEnginePreferences();
    Workbench().SetEngine(GetCurrentEngineSpecification(), preferences.Get());
  } catch (...) {
    // The workbench keeps what it had; the next look-up tries again.
  }
}

// The distance from kCommandFirstUserDictionary is the index of the dictionary: Ctrl+W sends the
// first command and so adds to dictionary 0.
void MainWindow::RunWordCommand(int command) {
  WordHost host(*this);
  try {
    if (command == kCommandDictionaryLookup)
      DictionaryLookup(host, Workbench(), CurrentUILanguage());
    else
      AddWordToUD(host, Workbench(), static_cast<size_t>(command - kCommandFirstUserDictionary), CurrentUILanguage());
  } catch (...) {
    // A workbench that cannot be found or started: its alert.
    ReportLoopException(std::current_exception());
  }
}

bool MainWindow::IsWordCommandEnabled(int command) {
  WordHost host(*this);
  try {
    return command == kCommandDictionaryLookup ? DictionaryLookupEnabled(host) : AddWordEnabled(host);
  } catch (...) {
    // A failure only greys the item. Update events come again and again, so an alert here would
    // keep returning.
    return false;
  }
}

void MainWindow::BindCommands() {
  std::vector<wxAcceleratorEntry> entries;
  for (const Accelerator& accelerator : kAccelerators)
    entries.emplace_back(accelerator.flags, accelerator.key, ToolkitCommand(accelerator.command));
  // The table carries toolkit ids, so a key press arrives as the same wxEVT_MENU event as a click
  // on the menu item.
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
  Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
    const int command = PadCommandOf(event.GetId());
    if (!IsWordCommand(command)) {
      event.Skip();
      return;
    }
    // The sub-menu's placeholder (no user dictionary) stays greyed.
    const bool listed = command == kCommandDictionaryLookup ||
                        static_cast<size_t>(command - kCommandFirstUserDictionary) < userDictionaryCount_;
    // With two user dictionaries the offsets 0 and 1 are listed and 2 is not; with none, even
    // offset 0 is greyed. The host is asked only about listed commands.
    event.Enable(listed && IsWordCommandEnabled(command));
  });
  // The menu bar's add-word sub-menu lists the user dictionaries as it opens.
  Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
    // Lets the frame's own handling of the opening menu go on.
    event.Skip();
    wxMenu* popup = nullptr;
    // Refilled as its parent opens, never while it opens itself.
    if (event.GetMenu() && event.GetMenu()->FindItem(ToolkitCommand(kCommandFirstUserDictionary), &popup) && popup &&
        popup != event.GetMenu())
      RefillPadMenu(popup, UserDictionaryItems());
  });
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) {
    const int command = PadCommandOf(event.GetId());
    // 0 means that the id is no pad command, so the event is left to other handlers.
    if (!command) {
      event.Skip();
      return;
    }
    // Local processing keeps the event from climbing to the pane's parents; otherwise one the pane
    // does not handle could come back to this handler and be sent down again without end.
    if (IsEditCommand(command)) {
      // The menu bar's editing commands go to the pane that has the focus.
      if (MainWindowEditView* pane = CommandPane()) pane->ProcessWindowEventLocally(event);
      return;
    }
    OnCommand(command);
  });
}

// A pane with the focus wins. With the focus elsewhere, the single view is taken if there is one,
// else the source view; the result can be null, so callers check it.
MainWindowEditView* MainWindow::CommandPane() {
  wxWindow* focus = wxWindow::FindFocus();
  for (MainWindowEditView* pane : {sourceView_, GetTranslationView()})
    if (pane && pane == focus) return pane;
  return singleView_ ? singleView_ : sourceView_;
}

// Ranges of commands are tested before the switch, and their offset from the first command is the
// index handed on. A command that matches nothing is ignored.
void MainWindow::OnCommand(int command) {
  if (command >= kCommandFirstEngine && command <= kCommandLastEngine) {
    ChooseEngineAt(command - kCommandFirstEngine);
    return;
  }
  if (command == kCommandFind || command == kCommandFindNext || command == kCommandReplace) {
    MainWindowEditView* pane = CommandPane();
    // Checked again at the moment of running: Find Next without a stored search text does nothing.
    if (pane && IsPaneSearchCommandEnabled(*pane, command)) RunPaneSearchCommand(*pane, command);
    return;
  }
  if (command >= kCommandFirstAlternative && command <= kCommandLastAlternative) {
    ChooseAlternative(command - kCommandFirstAlternative);
    return;
  }
  if (IsWordCommand(command)) {
    RunWordCommand(command);
    return;
  }
  switch (command) {
    case kCommandOptions: ShowOptionsSheet(-1); break;
    case kCommandHotKeyOptions: ShowOptionsSheet(kHotKeyPage); break;
    case kCommandTranslationOptions: ShowTranslationOptions(); break;
    case kCommandDictionariesOptions: ShowTranslationOptions(u"DictionariesPanel"); break;
    case kCommandTranslate:
      translation_.StartTranslation();
      // Has idle handlers run now instead of after the next event.
      wxWakeUpIdle();
      break;
    case kCommandPin: SetOption(PadOption::kWindowPinned, !GetOption(PadOption::kWindowPinned)); break;
    case kCommandRemoveTrayIcon:
      GlancewordPrefFile().SetBoolValue("TaskBarIcon", false);
      UpdateTrayIcon();
      break;
    case kCommandHide: Hide(); break;
    case kCommandMorninghint: StartMorninghint(u"Glanceword"); break;
    case kCommandSharedOptions: OpenSharedOptionsApplet(); break;
    case kCommandAbout: {
      RemoveHoverWindow();
      AboutBox box(this, kGlancewordName, kVersion);
      box.ShowModal();
      break;
    }
    case kCommandExit: OnAppExit(); break;
    case kCommandHelp: OnHelp(); break;
    case kCommandShowTrayMenu: ShowTrayMenu(); break;
    case kCommandNextPane:
    case kCommandPreviousPane:
      // With two panes, next and previous come to the same thing: the focus goes to the pane that
      // is not the command pane. A single view has nothing to switch to.
      if (!singleView_ && sourceView_) (CommandPane() == sourceView_ ? translationView_ : sourceView_)->SetFocus();
      break;
    default: break;
  }
}

void MainWindow::OnHelp() {
  // A client's help file opens only when it is an existing regular file.
  std::error_code error;
  // Once a client has set a path, the program's own help is not a fallback, even when the file is
  // missing. The error_code overload answers false where the other would throw.
  if (!helpFilePath_.empty()) {
    if (std::filesystem::is_regular_file(helpFilePath_, error)) zr::ui::OpenWithDesktop(helpFilePath_);
    return;
  }
  OpenProgramHelp();
}

// The index is checked against the pairs offered now, after the owner is set, because the list may
// differ from the one the menu was built from.
void MainWindow::ChooseEngineAt(int index) {
  EngineChooser chooser;
  chooser.SetOwner(EnginePageOwner(), true);
  if (index >= 0 && static_cast<size_t>(index) < chooser.OfferedPairs().size())
    chooser.ChooseEngineAt(static_cast<size_t>(index));
}

void MainWindow::UpdateMenuBar() {
  wxMenuBar* old = GetMenuBar();
  wxMenuBar* bar = nullptr;
  if (GetOption(PadOption::kShowMenuBar)) {
    // The preference counts only for a window made by the program; for any other the value is true
    // and the preference is not read.
    const bool autoTranslate = !MadeByProgram() || GlancewordPrefFile().ReadBool("AutoTranslate", true);
    bar = BuildPadMenuBar(PadMenuBar(autoTranslate, CurrentUILanguage()));
  }
  // SetMenuBar detaches the old bar without destroying it, so it is deleted here, and only once
  // the frame no longer uses it. A null bar leaves the frame without a menu.
  SetMenuBar(bar);
  delete old;
}

// optionsSheetOpen_ must be false again on every way out, hence the catch that resets it and
// throws on. The failed mark is cleared after OK and Cancel alike, but settings are applied after
// OK only.
void MainWindow::ShowOptionsSheet(int firstPage) {
  RemoveHoverWindow();
  optionsSheetOpen_ = true;
  try {
    ConfigDialog sheet(this, PadUIText(PadText::kOptionsCaption, CurrentUILanguage()), EnginePageOwner(), firstPage);
    if (sheet.DoModal() == wxID_OK) ApplySettings();
  } catch (...) {
    optionsSheetOpen_ = false;
    throw;
  }
  optionsSheetOpen_ = false;
  translation_.SetFailed(false);
}

}  // namespace glanceword
