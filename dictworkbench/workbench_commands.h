// The main window's command rules without its window: which commands are enabled and checked
// for a state of the window, the status bar's count texts and how often the found count changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "appframework/ui_texts.h"

// The names of what asks the editor to drop its entries, shown in its save prompt.
inline constexpr UIText kOperationEditorSwitch{"switching dictionary entry editor", "詳細表示ウィンドウを切り替える",
                                               "cambiando dictionary entry editor"};
inline constexpr UIText kOperationEngineConnect{"connecting to new engine", "新しい翻訳エンジンと接続する",
                                                "conectándose a una nueva máquina"};
inline constexpr UIText kOperationClosing{"closing", "辞書を閉じる", "..."};
inline constexpr UIText kOperationDisconnect{"disconnecting from engine", "翻訳エンジンとの接続を切る",
                                             "desconectándose de la máquina"};
inline constexpr UIText kOptionsSheetTitle{"Settings for Lexiscope", "Lexiscope の環境設定",
                                           "Preferencias para Lexiscope"};

// The preference (a REG_DWORD truth value) that chooses the engine's own entry editor.
inline constexpr const char* kUseEngineEditorPreference = "UseEngineSpecificEditorIfAvailable";

// What the command rules look at, gathered by the window each time its commands are updated.
struct CommandState {
  bool ownWindow = true;  // the program's own window, not one made for an automation client
  bool editorMaximized = false;
  bool editorCanMaximize = false;
  bool toolBarOn = true;
  bool statusBarOn = true;
  bool dictionariesPaneShown = false;  // visible in its splitter and taller than 0
  bool editorPanelVisible = false;
  bool entryListActive = false;  // the entry list is the active panel (else the Details pane)
  int entryListRows = 0;
  bool entryListBusy = false;
  bool panelOrFrameHasFocus = false;
  bool fewerSelectedThanShown = false;  // the active panel shows entries not all selected
  bool useEngineEditor = false;         // the preference "UseEngineSpecificEditorIfAvailable"
  bool editorChoiceFixed = false;
};

struct CommandUpdate {
  bool enabled = true;
  bool checked = false;
  std::optional<std::string> text;  // the item's new text, when the rule relabels it
};

// The rule of `command` for `state`, in the current interface language. Commands whose handlers
// belong to the panes, the entry editor or the import and export of entries stay disabled until
// those parts route them; the navigation commands are the active panel's and not ruled here.
CommandUpdate UpdateCommand(int command, const CommandState& state);
// True for the commands the panes, the entry editor or the entry import and export decide.
bool IsPaneCommand(int command);

// The texts of the status bar's panes 23402 to 23404, in the current interface language.
std::string FoundCountText(int found, bool searching);
std::string SelectedCountText(int selected);
std::string DictionaryCountText(int dictionaries);

// Lets the found count change at most once every 250 ms of the tick clock (milliseconds that
// wrap at 2^32).
class CountsPaneThrottle {
 public:
  // True (and the tick noted) when 250 ms have passed since the last true answer, or at first.
  bool Due(uint32_t now);

 private:
  bool started_ = false;
  uint32_t last_ = 0;
};
