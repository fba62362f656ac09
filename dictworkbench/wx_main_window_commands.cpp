// The main window's menus and commands: the menu bar and its submenus filled as they open, the
// context menu, the enabling rules applied to menu items, and the commands that change the
// engine, the dictionary set and the window's bars.
#include "dictworkbench/wx_main_window.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/textentry.h>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "appframework/companions.h"
#include "appframework/wx_about_box.h"
#include "client/ui_language.h"
#include "dictworkbench/editors/wx_entry_editor_panel.h"
#include "dictworkbench/lookup_driver.h"
#include "dictworkbench/recent_file_list.h"
#include "dictworkbench/workbench_labels.h"
#include "dictworkbench/wx_config_dialog.h"
#include "dictworkbench/wx_lexiscope_application.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"

namespace {

constexpr char kProgramName[] = "Lexiscope";

// The focused text field, which edit commands reach before the window.
// Plain text controls and the styled fields of the panes (the search strip's text) alike.
wxTextEntryBase* FocusedTextEntry() { return dynamic_cast<wxTextEntryBase*>(wxWindow::FindFocus()); }

// The rule of an edit command over a focused text field.
bool TextEntryCan(wxTextEntryBase* text, int id) {
  switch (id) {
    case kCmdUndo: return text->CanUndo();
    case kCmdCut: return text->CanCut();
    case kCmdCopy: return text->CanCopy();
    // Editable is enough: asking the clipboard what it holds is a round trip to its owner, which
    // the states' updates would make several times a second while the field has the focus; a
    // paste of nothing changes nothing.
    case kCmdPaste: return text->IsEditable();
    case kCmdDelete: return text->IsEditable() && text->CanCopy();
    default: return !text->GetValue().empty();
  }
}

void RunOnTextEntry(wxTextEntryBase* text, int id) {
  switch (id) {
    case kCmdUndo: text->Undo(); break;
    case kCmdCut: text->Cut(); break;
    case kCmdCopy: text->Copy(); break;
    case kCmdPaste: text->Paste(); break;
    case kCmdDelete: text->RemoveSelection(); break;
    default: text->SelectAll(); break;
  }
}

bool InRange(int id, int first, int last) { return id >= first && id <= last; }

// The tool bar's drawings are 16 × 15.
const wxSize kToolSize(16, 15);

// The platform's picture of a command where it has one.
wxArtID ToolArt(int command) {
  switch (command) {
    case kCmdNew: return wxART_NEW;
    case kCmdOpen: return wxART_FILE_OPEN;
    case kCmdExportEntries: return wxART_FILE_SAVE_AS;
    case kCmdExit: return wxART_QUIT;
    case kCmdUndo: return wxART_UNDO;
    case kCmdCut: return wxART_CUT;
    case kCmdCopy: return wxART_COPY;
    case kCmdPaste: return wxART_PASTE;
    case kCmdDelete: return wxART_DELETE;
    case kCmdSaveEntry: return wxART_FILE_SAVE;
    case kCmdRevertEntry: return wxART_REDO;
    case kCmdFirstEntry: return wxART_GOTO_FIRST;
    case kCmdPreviousEntry: return wxART_GO_BACK;
    case kCmdNextEntry: return wxART_GO_FORWARD;
    case kCmdLastEntry: return wxART_GOTO_LAST;
    case kCmdExpand: return wxART_GO_DOWN;
    case kCmdCollapse: return wxART_GO_UP;
    case kCmdExpandAll: return wxART_PLUS;
    case kCmdCollapseAll: return wxART_MINUS;
    case kCmdDictionariesPane: return wxART_LIST_VIEW;
    case kCmdStatusBar: return wxART_REPORT_VIEW;
    case kCmdHelp: return wxART_HELP;
    case kCmdAbout: return wxART_INFORMATION;
    default: return wxArtID();
  }
}

// The command's picture: the platform's, else the first letter of its tool tip in a box.
wxBitmap ToolBitmap(int command, const std::string& tip) {
  const wxArtID art = ToolArt(command);
  if (!art.empty()) {
    const wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_TOOLBAR, kToolSize);
    if (bitmap.IsOk()) return bitmap;
  }
  wxBitmap bitmap(kToolSize);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(*wxBLACK_PEN);
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(0, 0, kToolSize.x, kToolSize.y);
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPixelSize(wxSize(0, 11));
  dc.SetFont(font);
  const wxString letter = wxString::FromUTF8(tip).Left(1);
  const wxSize extent = dc.GetTextExtent(letter);
  dc.DrawText(letter, (kToolSize.x - extent.x) / 2, (kToolSize.y - extent.y) / 2);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

}  // namespace

void MainWindow::BuildMenuBar() {
  dynamicMenus_.clear();
  std::vector<MenuItem> menus = MenuBar(CurrentUILanguage());
  // The editor-size item takes its text from its rule.
  if (MenuItem* size = FindMenuItem(menus, kCmdMaximizeEditor))
    size->text = *UpdateCommand(kCmdMaximizeEditor, {}).text;
  SetMenuBar(MakeMenuBar(menus, &dynamicMenus_));
  shownRecentFiles_.reset();
  RefreshRecentFileItems();
  Bind(wxEVT_MENU_OPEN, &MainWindow::OnMenuOpen, this);
  Bind(wxEVT_MENU_HIGHLIGHT, &MainWindow::OnMenuHighlight, this);
  Bind(wxEVT_CONTEXT_MENU, &MainWindow::OnContextMenu, this);
  const std::pair<int, int> ranges[] = {
      {ToolkitId(kCmdOptions), ToolkitId(kCmdFirstCopyTo + kCopyToRange.capacity - 1)},
      {kCmdStatusEngine, kCmdStatusDictionaries},
      {ToolkitId(kCmdNew), ToolkitId(kCmdHelp + 11)}};
  for (const auto& [first, last] : ranges) {
    Bind(wxEVT_MENU, &MainWindow::OnMenuCommand, this, first, last);
    Bind(wxEVT_UPDATE_UI, &MainWindow::OnUpdateCommand, this, first, last);
  }
}

void MainWindow::BuildToolBar() {
  toolBar_->SetToolBitmapSize(kToolSize);
  for (const int command : ToolBarCommands()) {
    if (command == 0) {
      toolBar_->AddSeparator();
      continue;
    }
    const std::string tip = CommandToolTip(command);
    // The tool's prompt shows in the status bar while the pointer rests on it (DoGiveHelp).
    toolBar_->AddTool(ToolkitId(command), wxString(), ToolBitmap(command, tip), wxNullBitmap, wxITEM_NORMAL,
                      wxString::FromUTF8(tip), wxString::FromUTF8(CommandPrompt(command)));
  }
  toolBar_->Realize();
}

void MainWindow::RegisterWindowCommands() {
  const CommandRouter::Rule rules = [this](int id, CommandUpdate& update) {
    update = UpdateCommand(id, GatherCommandState());
  };
  for (const int id : {kCmdAbout, kCmdExit, kCmdOptions, kCmdMorninghint, kCmdPrefdeck, kCmdToolBar, kCmdStatusBar,
                       kCmdDictionariesPane, kCmdMaximizeEditor, kCmdHelp})
    commands_.Add(id, rules, [this](int id) { RunWindowCommand(id); });
  // Selection and navigation go to the active pane.
  commands_.Add(kCmdSelectAll, rules, [this](int) {
    if (activePanel_) activePanel_->SelectAll(true);
  });
  commands_.Add(kCmdDeselectAll, rules, [this](int) {
    if (activePanel_) activePanel_->SelectAll(false);
  });
  using PanelCan = bool (*)(MainWindowPanel&);
  using PanelGo = void (*)(MainWindowPanel&);
  const struct {
    int id;
    PanelCan can;
    PanelGo go;
  } navigation[] = {
      {kCmdFirstEntry, [](MainWindowPanel& p) { return p.CanGoToFirst(); }, [](MainWindowPanel& p) { p.GoToFirst(); }},
      {kCmdPreviousEntry, [](MainWindowPanel& p) { return p.CanGoToPrevious(); },
       [](MainWindowPanel& p) { p.GoToPrevious(); }},
      {kCmdNextEntry, [](MainWindowPanel& p) { return p.CanGoToNext(); }, [](MainWindowPanel& p) { p.GoToNext(); }},
      {kCmdLastEntry, [](MainWindowPanel& p) { return p.CanGoToLast(); }, [](MainWindowPanel& p) { p.GoToLast(); }}};
  for (const auto& step : navigation) {
    const PanelCan can = step.can;
    const PanelGo go = step.go;
    commands_.Add(
        step.id, [this, can](int, CommandUpdate& update) { update.enabled = activePanel_ && can(*activePanel_); },
        [this, go](int) {
          if (activePanel_) go(*activePanel_);
        });
  }
}

void MainWindow::RegisterTextFieldCommands() {
  // Added last: while a text field has the focus, the edit commands are the field's.
  for (const int id : {kCmdUndo, kCmdCut, kCmdCopy, kCmdPaste, kCmdDelete, kCmdSelectAll})
    commands_.Add(
        id, [](int id, CommandUpdate& update) { update.enabled = TextEntryCan(FocusedTextEntry(), id); },
        [](int id) { RunOnTextEntry(FocusedTextEntry(), id); }, [](int) { return FocusedTextEntry() != nullptr; });
}

void MainWindow::RunWindowCommand(int id) {
  switch (id) {
    case kCmdAbout: {
      AboutBox box(this, kProgramName, "");
      box.ShowModal();
      break;
    }
    case kCmdExit:
      RevokeRunningRegistration();
      Close();
      break;
    case kCmdOptions: ShowOptions(-1); break;
    case kCmdMorninghint: StartMorninghint(u"Lexiscope"); break;
    case kCmdPrefdeck: OpenSharedOptionsApplet(); break;
    case kCmdToolBar: SetShowToolBar(!GetShowToolBar()); break;
    case kCmdStatusBar: SetShowStatusBar(!GetShowStatusBar()); break;
    case kCmdDictionariesPane: ToggleDictionariesPane(); break;
    case kCmdMaximizeEditor: SetEditorMaximized(!editorMaximized_); break;
    case kCmdHelp: OpenHelp(); break;
    default: break;
  }
}

CommandState MainWindow::GatherCommandState() {
  CommandState state;
  state.ownWindow = madeByProgram_;
  state.editorMaximized = editorMaximized_;
  state.toolBarOn = GetShowToolBar();
  state.statusBarOn = GetShowStatusBar();
  if (topLevelSplitter_) {
    state.dictionariesPaneShown =
        topLevelSplitter_->IsPaneVisible(dictionariesPane_) && topLevelSplitter_->PaneLength(dictionariesPane_) > 0;
  }
  state.editorPanelVisible = editorPanel_ && editorPanel_->IsShownOnScreen();
  // Until the entry editor comes, the panel can fill the window whenever it is shown.
  state.editorCanMaximize = state.editorPanelVisible;
  state.entryListActive = entryList_ && activePanel_ == entryList_;
  state.entryListRows = entryList_ ? static_cast<int>(entryList_->Model().GetRecordCount()) : 0;
  state.entryListBusy = searching_;
  wxWindow* focus = wxWindow::FindFocus();
  state.panelOrFrameHasFocus = (activePanel_ && activePanel_->HasFocus()) || focus == this;
  state.fewerSelectedThanShown = entryList_ && activePanel_ == entryList_ &&
                                 entryList_->Model().GetSelectedRecordCount() < entryList_->Model().GetRecordCount();
  // Stored as the editor panel stores it: a REG_DWORD.
  state.useEngineEditor = StoredCommandChoices().engineEditor;
  return state;
}

CommandUpdate MainWindow::UpdateFor(int id) { return commands_.Update(id); }

void MainWindow::OnUpdateCommand(wxUpdateUIEvent& event) {
  const int id = CommandOfToolkitId(event.GetId());
  if (InRange(id, kCmdStatusEngine, kCmdStatusDictionaries)) return;  // the panes are set by ShowCounts
  const CommandUpdate update = UpdateFor(id);
  event.Enable(update.enabled);
  if (wxMenuBar* bar = GetMenuBar()) {
    wxMenuItem* item = bar->FindItem(ToolkitId(id));
    if (item && item->IsCheckable()) event.Check(update.checked);
  }
  if (update.text) event.SetText(wxString::FromUTF8(*update.text));
}

void MainWindow::OnMenuCommand(wxCommandEvent& event) {
  try {
    RunCommand(CommandOfToolkitId(event.GetId()));
  } catch (const SetCurrentEntryCancelledByUser&) {
    // The user kept the changed entry: the command ends with nothing done.
  } catch (...) {
    // A command that failed (an engine call refused, an entry gone from its dictionary) says so;
    // the window carries on.
    ReportCommandFailure(std::current_exception());
  }
}

void MainWindow::ReportCommandFailure(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const zr::ComError& error) {
    if (!RecoverFromEngineLoss(EngineLossOf(error.Result()))) ShowAlertDialog(304, CommandFailureText(error.Result()));
  } catch (...) {
    ReportLoopException(std::current_exception());
  }
}

bool MainWindow::RunCommand(int id) {
  RestartLostEngine();
  return commands_.Run(id);
}

void MainWindow::OnEditClear() {
  try {
    RunCommand(kCmdDelete);
  } catch (const SetCurrentEntryCancelledByUser&) {
    // The user kept the changed entry: nothing was deleted.
  } catch (...) {
    ReportCommandFailure(std::current_exception());
  }
}

void MainWindow::ShowOptions(int startPage) {
  // The column pages start from the widths and columns the panes show now.
  if (detailsPane_) detailsPane_->SaveColumnWidths();
  if (dictionariesPane_) dictionariesPane_->SaveColumnWidths();
  ConfigDialog sheet(this, kOptionsSheetTitle.Pick(), startPage, preferencesFile_, madeByProgram_, dictionariesPane_,
                     detailsPane_);
  // The sheet stands over the main window: sized to its pages and centred on the window before
  // it is placed just below the window's top edge.
  sheet.Fit();
  sheet.CentreOnParent();
  optionsDialogOpen_ = true;
  int result = wxID_CANCEL;
  try {
    result = sheet.DoModal();
  } catch (...) {
    optionsDialogOpen_ = false;
    throw;
  }
  optionsDialogOpen_ = false;
  if (result == wxID_OK) ApplyBarsAndMenu();
}

void MainWindow::ConnectToEngine(int id) {
  const int index = DynamicIndex(kLanguagePairRange, id);
  if (index < 0 || index >= static_cast<int>(languagePairs_.engineNames.size())) return;
  fileOpenedAlone_.clear();
  ClearResults(kOperationEngineConnect.Pick());
  SwitchEngine(languagePairs_.engineNames[index]);
}

void MainWindow::CloseDictionary(int id) {
  ClearResults(kOperationClosing.Pick());
  const int index = DynamicIndex(kCloseRange, id);
  std::vector<std::u16string> names = GetOpenDictionaryNames(false);
  if (index < 0 || index >= static_cast<int>(names.size())) return;
  if (names.size() == 1) {
    Disconnect();
    return;
  }
  fileOpenedAlone_.clear();
  names.erase(names.begin() + index);
  zr::ComPtr<IDispatch> preferences = MakeEnginePreferences(currentEngineName_, suite_, false, nullptr);
  if (!preferences) return;
  WriteDictionaryList(preferences.Get(), names);
  ConnectBrowsing(preferences.Get());
}

void MainWindow::Disconnect() {
  ClearResults(kOperationDisconnect.Pick());
  currentEngineName_.clear();
  fileOpenedAlone_.clear();
  SetBrowsingSource(nullptr, nullptr);
}

void MainWindow::ResetAllWeights(const OpenDictionaryInfo& record) {
  if (!record.canResetWeights) return;
  auto learning = zr::QueryAs<IDictionaryBrowsing_Learning>(finder_ ? finder_->BrowsingObject() : nullptr);
  if (!learning) return;
  wxBusyCursor busy;
  zr::Bstr name(record.mangledName);
  zr::ThrowIfFailed(learning->ResetAllWeights(name.Get()));
  // The panes show the weights again once they read them (the entry list rereads on the next
  // look-up).
  RerunLookup();
}

void MainWindow::ToggleDictionariesPane() {
  const bool show = !topLevelSplitter_->IsPaneVisible(dictionariesPane_);
  topLevelSplitter_->SetPaneVisible(dictionariesPane_, show);
  if (show && topLevelSplitter_->PaneLength(dictionariesPane_) == 0) {
    const DWORD ideal = static_cast<DWORD>(dictionariesPane_->GetPreferredHeight());
    const bool automatic = preferencesFile_.ReadBool("AutoAdjustDictionarySummaryHeight", true);
    const int height =
        static_cast<int>(automatic ? ideal : preferencesFile_.ReadDWORD("DictionarySummaryPaneHeight", ideal));
    topLevelSplitter_->SetPaneLength(dictionariesPane_, height);
  }
  topLevelSplitter_->RecalcLayout();
}

DynamicMenuSource MainWindow::GatherMenuSource() {
  DynamicMenuSource source;
  source.languagePairs = languagePairs_.pairs;
  source.offersLearning =
      zr::QueryAs<IDictionaryBrowsing_Learning>(finder_ ? finder_->BrowsingObject() : nullptr) != nullptr;
  for (const OpenDictionaryInfo& record : GetDictionaries())
    source.openDictionaries.push_back({zr::Utf16ToUtf8(record.displayName), record.canResetWeights});
  for (const std::u16string& name : GetUserDictionaryNames(true))
    source.userDictionaries.push_back(zr::Utf16ToUtf8(name));
  source.entriesSelected = entryList_ && entryList_->Model().GetSelectedRecordCount() > 0;
  return source;
}

EditTarget MainWindow::CurrentEditTarget() {
  if ((activePanel_ && activePanel_->HasFocus()) || wxWindow::FindFocus() == this) return EditTarget::Entries;
  return FocusedTextEntry() ? EditTarget::Text : EditTarget::Generic;
}

void MainWindow::PrepareMenuForOpening(wxMenu* menu) {
  // A submenu filled as it opens is filled when its parent opens, so that it is measured with its
  // items; on its own opening it is left as filled.
  if (!menu || dynamicMenus_.count(menu)) return;
  if (menu->FindItem(ToolkitId(kCmdRecentFile))) RefreshRecentFileItems();
  for (wxMenuItem* item : menu->GetMenuItems()) {
    const auto dynamic = item->IsSubMenu() ? dynamicMenus_.find(item->GetSubMenu()) : dynamicMenus_.end();
    if (dynamic == dynamicMenus_.end()) continue;
    MenuItem popup;
    popup.isPopup = true;
    popup.popup.push_back(MenuItem{dynamic->second, "", {}, false, true, false});
    FillDynamicSubmenu(popup, GatherMenuSource());
    ReplaceMenuItems(dynamic->first, popup.popup);
  }
  if (menu->GetMenuItemCount() == 0 || CommandOfToolkitId(menu->FindItemByPosition(0)->GetId()) != kCmdUndo) return;
  std::vector<MenuItem> items = MenuItemsOf(menu);
  RelabelEditMenu(items, CurrentEditTarget());
  for (const MenuItem& item : items) {
    if (!item.isPopup && item.command) menu->SetLabel(ToolkitId(item.command), wxString::FromUTF8(item.text));
  }
}

void MainWindow::OnMenuOpen(wxMenuEvent& event) {
  PrepareMenuForOpening(event.GetMenu());
  event.Skip();
}

// The prompt goes by the command pointed at, in the menu bar, its submenus and the context menus
// alike (the frame's own handling would look for the item in the menu bar only). Leaving an item
// gives no command: the pane stands empty until the next item or the menu's end.
void MainWindow::OnMenuHighlight(wxMenuEvent& event) { ShowCommandPrompt(CommandOfToolkitId(event.GetMenuId())); }

void MainWindow::ShowCommandPrompt(int command) {
  wxStatusBar* status = GetStatusBar();
  if (!status) return;
  const wxString text = wxString::FromUTF8(StatusLineText(command, GetShowStatusBar()));
  if (status->GetStatusText(0) != text) status->SetStatusText(text, 0);
}

void MainWindow::DoGiveHelp(const wxString& text, bool show) {
  if (!show) {
    ShowCommandPrompt(kCmdIdleMessage);
  } else if (wxStatusBar* status = GetStatusBar()) {
    status->SetStatusText(text, 0);
  }
}

std::vector<MenuItem> MainWindow::PrepareContextMenu(wxWindow* under) {
  const bool onEntryList = under && under == entryList_;
  std::vector<MenuItem> popup = MainContextMenu(CurrentUILanguage()).popup;
  // The Copy Entries To submenu is the entry list's only.
  if (!onEntryList) {
    std::erase_if(popup, [](const MenuItem& item) { return item.isPopup && FirstCommand(item) == kCmdFirstCopyTo; });
  }
  return PrepareMenuItems(std::move(popup));
}

std::vector<MenuItem> MainWindow::PrepareMenuItems(std::vector<MenuItem> popup) {
  const DynamicMenuSource source = GatherMenuSource();
  for (MenuItem& item : popup) {
    if (item.isPopup) {
      FillDynamicSubmenu(item, source);
      item.enabled = std::any_of(item.popup.begin(), item.popup.end(), [](const MenuItem& sub) { return sub.enabled; });
      for (MenuItem& sub : item.popup) sub.enabled = sub.enabled && UpdateFor(sub.command).enabled;
    } else if (item.command == kCmdContextHead) {
      item.enabled = false;
    } else if (item.command) {
      const CommandUpdate update = UpdateFor(item.command);
      item.enabled = item.enabled && update.enabled;
      item.checked = update.checked;
    }
  }
  RelabelEditMenu(popup, CurrentEditTarget());
  RemoveDisabledItems(popup);
  return popup;
}

void MainWindow::OnContextMenu(wxContextMenuEvent& event) {
  wxPoint point = event.GetPosition();
  if (point == wxDefaultPosition) point = wxGetMousePosition();
  wxWindow* under = wxFindWindowAtPoint(point);
  if (under && under == entryList_) {
    entryList_->SetFocus();
    SetActivePanel(entryList_);
  }
  if (!showContextMenu_) return;
  const std::vector<MenuItem> items = PrepareContextMenu(under);
  if (items.empty()) return;
  std::unique_ptr<wxMenu> menu(MakeMenu(items, nullptr));
  PopupMenu(menu.get(), ScreenToClient(point));
}
