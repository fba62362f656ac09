// Enabling rules, count texts and the found count's pace of the workbench's main window.
#include "dictworkbench/workbench_commands.h"

#include "dictworkbench/base/workbench_menus.h"

namespace {

// Turns a snapshot of the window's state into what a command's item shows, and formats the status
// bar's counts. UpdateCommand starts from an enabled, unchecked result without text and changes
// just what a command's case needs; a command without a case is enabled unless IsPaneCommand
// claims it. These functions keep nothing between calls, whereas CountsPaneThrottle remembers the
// last accepted tick, so one object has to serve successive updates.
constexpr UIText kFound{"Found: %d", "エントリ検出数： %d", "Encontradas: %d"};
constexpr UIText kSearchingFound{"**Searching**    Found: %d", "**検索しています**   エントリ検出数： %d",
                                 "**Searching**    Encontradas: %d"};
constexpr UIText kSelected{"Selected: %d", "エントリ選択数： %d", "Seleccionadas: %d"};
constexpr UIText kDictionaries{"Dictionaries: %d", "辞書： %d", "Diccionarios: %d"};
constexpr UIText kRestoreEditor{"Restore Entry Properties Size", "詳細表示ウィンドウの大きさを元に戻す",
                                "Restaurar tamaño del panel Propiedades de la entrada"};
constexpr UIText kMaximizeEditor{"Maximize Entry Properties Panel", "詳細表示ウィンドウを最大化する",
                                 "Maximizar panel Propiedades de la entrada"};

// The texts are not printf formats: the first "%d" is replaced as plain text, so a translation
// must keep that exact marker.
std::string WithCount(const UIText& text, int count) { return ReplaceFirst(text.Pick(), "%d", std::to_string(count)); }

bool InRange(int command, int first, int last) { return command >= first && command <= last; }

}  // namespace

bool IsPaneCommand(int command) {
  switch (command) {
    case kCmdExportEntries:
    case kCmdResetWeights:
    case kCmdNewEntry:
    case kCmdSaveEntry:
    case kCmdRevertEntry:
    case kCmdEditorOptions:
    case kCmdEditorHelp:
    case kCmdCopy:
    case kCmdCut:
    case kCmdDelete:
    case kCmdPaste:
    case kCmdCustomSearch: return true;
    default:
      // Each range includes its last id, hence the minus one: a capacity of 10 from id 100 would
      // cover 100 to 109.
      return InRange(command, kCmdFirstNewEntryIn, kCmdFirstNewEntryIn + kNewEntryRange.capacity - 1) ||
             InRange(command, kCmdFirstImportInto, kCmdFirstImportInto + kImportRange.capacity - 1) ||
             InRange(command, kCmdFirstCopyTo, kCmdFirstCopyTo + kCopyToRange.capacity - 1);
  }
}

CommandUpdate UpdateCommand(int command, const CommandState& state) {
  CommandUpdate update;
  // A fixed choice counts as the engine's editor whatever the preference says, so its items show
  // that editor checked while they are disabled.
  const bool engineEditor = state.useEngineEditor || state.editorChoiceFixed;
  switch (command) {
    case kCmdAbout:
    case kCmdNew:
    case kCmdOpen: update.enabled = state.ownWindow; break;
    case kCmdSelectAll:
    case kCmdDeselectAll: update.enabled = state.panelOrFrameHasFocus && state.fewerSelectedThanShown; break;
    case kCmdExpand:
    case kCmdExpandAll:
    case kCmdCollapse:
    case kCmdCollapseAll:
      update.enabled = state.entryListActive && state.entryListRows > 0 && !state.entryListBusy;
      break;
    case kCmdToolBar: update.checked = state.toolBarOn; break;
    case kCmdEditorPanel: update.checked = state.editorPanelVisible; break;
    case kCmdDictionariesPane:
      update.enabled = !state.editorMaximized;
      update.checked = state.dictionariesPaneShown;
      break;
    case kCmdStatusBar:
      update.enabled = !state.editorMaximized;
      update.checked = state.statusBarOn;
      break;
    case kCmdEngineEditor:
    case kCmdGenericEditor:
      update.enabled = !state.editorChoiceFixed;
      // Exactly one of the two items is checked: with engineEditor false, the comparison holds for
      // the generic item alone.
      update.checked = (command == kCmdEngineEditor) == engineEditor;
      break;
    case kCmdToggleEditor:
      update.enabled = !state.editorChoiceFixed;
      update.checked = engineEditor;
      break;
    case kCmdMaximizeEditor:
      // Stays enabled while maximized even if editorCanMaximize is false, since the same command
      // then restores the size.
      update.enabled = state.editorMaximized || state.editorCanMaximize;
      update.text = (state.editorMaximized ? kRestoreEditor : kMaximizeEditor).Pick();
      break;
    default: update.enabled = !IsPaneCommand(command); break;
  }
  return update;
}

std::string FoundCountText(int found, bool searching) { return WithCount(searching ? kSearchingFound : kFound, found); }

std::string SelectedCountText(int selected) { return WithCount(kSelected, selected); }

std::string DictionaryCountText(int dictionaries) { return WithCount(kDictionaries, dictionaries); }

bool CountsPaneThrottle::Due(uint32_t now) {
  // Unsigned subtraction stays right across the wrap: last_ 4294967196 and now 150 differ by 250,
  // so the call is due. A refused call leaves last_ alone, so frequent calls cannot postpone the
  // next update.
  if (started_ && now - last_ < 250) return false;
  started_ = true;
  last_ = now;
  return true;
}
