// Menu tables of the workbench in three languages, the dynamic submenus and the command texts.
#include "dictworkbench/base/workbench_menus.h"

#include <algorithm>
#include <functional>

#include "appframework/standard_command_texts.h"
#include "appframework/ui_texts.h"
#include "client/ui_language.h"

namespace {

// The marker exists in the rows alone: BuildMenu turns it into the pop-up flag with command 0, and
// AppendJson writes -1 for a pop-up again.
constexpr int kPopup = -1;

// One row of a menu table: its depth (1 the first level), its command (kPopup, 0 a separator)
// and its texts; a null text leaves the item out of that language's menu.
struct MenuRow {
  // Rows stand in reading order, with a pop-up followed by its own rows one level deeper. A row
  // may go a level deeper just after a pop-up, because BuildMenu finds the receiving list through
  // the pop-ups still open.
  int level;
  int command;
  UIText text;
  // Builds the item disabled, as for the recent file placeholder.
  bool grayed = false;
};

// The texts are empty but not null, so the row stays in the menu. It serves separators, the
// placeholders of dynamic submenus and items whose text is not given in the table.
constexpr UIText kNone{"", "", ""};
// These texts are shared by the menu bar and the context menu, so a change shows in both. The
// ampersand marks the access key, and the part after the tab is the shortcut shown at the right;
// it is display text and binds no key.
constexpr UIText kUndo{"&Undo\tCtrl+Z", "元に戻す(&U)\tCtrl+Z", "&Deshacer\tCtrl+Z"};
constexpr UIText kCut{"Cu&t\tCtrl+X", "切り取り(&T)\tCtrl+X", "Cor&tar\tCtrl+X"};
constexpr UIText kCopy{"&Copy\tCtrl+C", "コピー(&C)\tCtrl+C", "&Copiar\tCtrl+C"};
constexpr UIText kPaste{"&Paste\tCtrl+V", "貼り付け(&P)\tCtrl+V", "&Pegar\tCtrl+V"};
constexpr UIText kDelete{"De&lete", "削除(&L)", "&Eliminar"};
constexpr UIText kSelectAll{"Select &All\tCtrl+A", "すべて選択(&A)\tCtrl+A", "Seleccionar &todo\tCtrl+A"};
constexpr UIText kNewEntry{"&New Entry", "新規エントリ(&N)", "&Nueva entrada"};
constexpr UIText kSaveEntry{"&Save Entry\tCtrl+S", "エントリ保存(&S)\tCtrl+S", "&Guardar entrada\tCtrl+S"};
constexpr UIText kRevertEntry{"&Revert Entry", "エントリ復旧(&R)", "&Revertir entrada"};
constexpr UIText kExportEntries{"&Export Entries...", "エントリの書き出し(&E)...", "&Exportar entradas..."};
constexpr UIText kAbout{"A&bout Lexiscope", "Lexiscope について(&B)", "Acerca de &Lexiscope"};
constexpr UIText kHelp{"&Help\tF1", "ヘルプ(&H)\tF1", "&Ayuda\tF1"};
constexpr UIText kEditorHelp{"&Engine Specific Dictionary Entry Editor Help",
                             "翻訳エンジン別詳細表示ウィンドウのヘルプ(&E)",
                             "Ayuda de &Engine Specific Dictionary Entry Editor"};

// A third-level row with an empty text and a kCmdFirst command is a placeholder. IsDynamicSubmenu
// recognises the pop-up by it, and FillDynamicSubmenu replaces it, so such a pop-up needs exactly
// this row as its first one.
constexpr MenuRow kMenuBarRows[] = {
    {1, kPopup, {"&File", "ﾌｧｲﾙ(&F)", "&Archivo"}},
    {2, kCmdNew, {"&New User Dictionary...", "新規ユーザ辞書(&N)...", "&Nuevo diccionario de usuario..."}},
    {2, kCmdOpen, {"&Open...\tCtrl+O", "開く(&O)...\tCtrl+O", "&Abrir...\tCtrl+O"}},
    {2,
     kPopup,
     {"Open Defaults for Language Pair", "翻訳エンジンに対応するデフォルト辞書を開く",
      "Abrir diccionarios predeterminados del par de idiomas"}},
    {3, kCmdFirstLanguagePair, kNone},
    {2, kPopup, {"&Close", "閉じる(&C)", "&Cerrar"}},
    {3, kCmdFirstClose, kNone},
    {2, 0, kNone},
    {2, kPopup, {"&Reset All Weights", "全てのウエイトをリセット(&R)", "&Restaurar todos los pesos"}},
    {3, kCmdFirstResetWeights, kNone},
    {2, 0, kNone},
    {2, kPopup, {"&Import Entries...", "エントリの読み込み(&I)...", "&Importar entradas..."}},
    {3, kCmdFirstImportInto, kNone},
    {2, kCmdExportEntries, kExportEntries},
    {2, 0, kNone},
    {2, kCmdRecentFile, {"Recent File", "最近使ったファイル", "Archivo reciente"}, true},
    {2, 0, kNone},
    {2, kCmdExit, {"E&xit", "Lexiscope の終了(&X)", "Sa&lir"}},
    {1, kPopup, {"&Edit", "編集(&E)", "&Edición"}},
    {2, kCmdUndo, kUndo},
    {2, 0, kNone},
    {2, kCmdCut, kCut},
    {2, kCmdCopy, kCopy},
    {2, kCmdPaste, kPaste},
    {2, kCmdDelete, kDelete},
    {2, kCmdSelectAll, kSelectAll},
    {2, 0, kNone},
    {2, kPopup, kNewEntry},
    {3, kCmdFirstNewEntryIn, kNone},
    {2, kCmdSaveEntry, kSaveEntry},
    {2, kCmdRevertEntry, kRevertEntry},
    {2, 0, kNone},
    {2, kCmdResetWeights, {"Reset &Weights", "ウエイトのリセット(&W)", "&Restaurar pesos"}},
    {1, kPopup, {"&Navigation ", "ｼﾞｬﾝﾌﾟ(&N)", "&Navegación "}},
    {2, kCmdFirstEntry, {"&First Entry", "先頭のエントリ(&F)", "&Primera entrada"}},
    {2, kCmdPreviousEntry, {"&Previous Entry", "直前のエントリ(&P)", "&Entrada anterior"}},
    {2, kCmdNextEntry, {"&Next Entry", "直後のエントリ(&N)", "Entrada &siguiente"}},
    {2, kCmdLastEntry, {"&Last Entry", "最後のエントリ(&L)", "&Última entrada"}},
    {2, 0, kNone},
    {2, kCmdExpand, {"&Expand", "展開(&E)", "Ex&pandir"}},
    {2, kCmdExpandAll, {"Expand All", "すべて展開", "Expandir &todas"}},
    {2, kCmdCollapse, {"&Collapse", "縮約(&C)", "&Contraer"}},
    {2, kCmdCollapseAll, {"Collapse All", "すべて縮約", "Contraer todas"}},
    {1, kPopup, {"&Options", "ｵﾌﾟｼｮﾝ(&O)", "&Opciones"}},
    {2, kCmdOptions, {"&Lexiscope Options...", "Lexiscope の環境設定(&Q)...", "Opciones de &Lexiscope..."}},
    {2,
     kCmdEditorOptions,
     {"Dictionary Entry Editor &Options...", "詳細表示ウィンドウの環境設定(O)...",
      "&Opciones de Dictionary Entry Editor..."}},
    {2, kCmdPrefdeck, {"Zorvander &Prefdeck...", "Zorvander Prefdeck(&S)...", "Z&orvander Prefdeck..."}},
    {2,
     kCmdCustomSearch,
     {"&Custom search dictionaries...", "検索対象とする辞書(&C)...", "Di&ccionarios de búsqueda personalizada..."}},
    {1, kPopup, {"&Window", "ｳｨﾝﾄﾞｳ(&W)", "&Ventana"}},
    {2, kCmdDictionariesPane, {"&Dictionaries Pane", "辞書ウィンドウ(&D)", "Panel &Diccionarios"}},
    {2, 0, kNone},
    {2, kCmdStatusBar, {"&Status Bar", "ステータスバー(&S)", "Barra de e&stado"}},
    {2, kCmdToolBar, {"&Tool Bar", "ツールバー(&T)", "Barra de herramien&tas"}},
    {2, 0, kNone},
    {2,
     kCmdEngineEditor,
     {"&Engine Specific Dictionary Entry Editor", "翻訳エンジン別詳細表示ウィンドウ(&E)",
      "&Engine Specific Dictionary Entry Editor"}},
    {2,
     kCmdGenericEditor,
     {"&Generic Dictionary Entry Editor", "共通詳細表示ウィンドウ(&G)", "&Generic Dictionary Entry Editor"}},
    {2, 0, kNone},
    {2, kCmdMaximizeEditor, kNone},
    {1, kPopup, {"&Help", "ﾍﾙﾌﾟ(&H)", "&Ayuda"}},
    {2, kCmdHelp, kHelp},
    {2, kCmdEditorHelp, kEditorHelp},
    {2, 0, kNone},
    {2, kCmdAbout, kAbout},
};

// The table has a single first-level row, since MainContextMenu returns just the first item of the
// result. That pop-up's own text is empty because a context menu shows no title.
constexpr MenuRow kContextMenuRows[] = {
    {1, kPopup, kNone},
    {2, kCmdContextHead, kNone},
    {2, kCmdAbout, kAbout},
    {2, kCmdHelp, kHelp},
    {2, kCmdEditorHelp, kEditorHelp},
    {2, 0, kNone},
    {2, kCmdUndo, kUndo},
    {2, 0, kNone},
    {2, kCmdCut, kCut},
    {2, kCmdCopy, kCopy},
    {2, kPopup, {"Copy Entries To", "ユーザ辞書にコピー", "Copiar entradas a"}},
    {3, kCmdFirstCopyTo, kNone},
    {2, kCmdPaste, kPaste},
    {2, kCmdDelete, kDelete},
    // The Spanish context menu has no Export Entries item.
    {2, kCmdExportEntries, {kExportEntries.english, kExportEntries.japanese, nullptr}},
    {2, 0, kNone},
    {2, kCmdSelectAll, kSelectAll},
    {2, 0, kNone},
    {2, kPopup, kNewEntry},
    {3, kCmdFirstNewEntryIn, kNone},
    {2, kCmdSaveEntry, kSaveEntry},
    {2, kCmdRevertEntry, kRevertEntry},
    {2,
     kCmdEditorOptions,
     {"Dictionary Entry Editor &Options...", "詳細表示ウィンドウの環境設定(&O)...",
      "&Opciones de Dictionary Entry Editor..."}},
};

// Taking the array by reference lets the compiler supply the row count, so tables of different
// lengths need no end marker.
template <size_t N>
std::vector<MenuItem> BuildMenu(const MenuRow (&rows)[N], int language) {
  std::vector<MenuItem> top;
  // The open pop-ups, by level: path[level - 1] receives the items of that level.
  std::vector<std::vector<MenuItem>*> path{&top};
  for (const MenuRow& row : rows) {
    // The language comes from the caller here, while the dynamic submenus and command texts use
    // Pick, which takes no language. A menu built for one language can therefore be filled with
    // texts of another if the two are not kept in step.
    const char* text = PickByUILanguage(language, row.text.english, row.text.japanese, row.text.spanish);
    // A null text suits plain items, not pop-ups: the rows below a skipped pop-up would still
    // come, with no list opened for them.
    if (!text) continue;
    // Closes the pop-ups deeper than this row. After the third-level language pair placeholder,
    // the second-level Close row cuts the path from three lists to two, so it lands in the File
    // menu again.
    path.resize(row.level);
    MenuItem item;
    item.isPopup = row.command == kPopup;
    item.command = item.isPopup ? 0 : row.command;
    item.text = text;
    item.enabled = !row.grayed;
    // Appending may move the items of this list, and with them the lists inside those items.
    // Pointers to such inner lists were cut off just before, so the ones left on the path stay
    // valid; appending before the resize would break that.
    path.back()->push_back(std::move(item));
    // The pointer is taken from the item in its final place in the list, not from the local one,
    // which has been moved away.
    if (path.back()->back().isPopup) path.push_back(&path.back()->back().popup);
  }
  return top;
}

constexpr UIText kNoEngines{"No engines found", "翻訳エンジンが見つかりません", "No se encontró ninguna máquina"};
constexpr UIText kNoDictionaries{"No dictionaries loaded", "辞書がロードされていません",
                                 "No se cargó ningún diccionario"};
constexpr UIText kNoLearningDictionaries{"No dictionaries that support setting learning weights are loaded",
                                         "ウエイトを調節できる辞書はロードされていません",
                                         "No se cargó ningún diccionario que acepte definir pesos de aprendizaje"};
constexpr UIText kAllLoaded{"All loaded dictionaries", "ロード中の全ての辞書", "Todos los diccionarios cargados"};
constexpr UIText kNoUserDictionaries{"No user dictionaries found", "ユーザ辞書が見つかりません",
                                     "No se encontró ningún diccionario de usuario"};
constexpr UIText kNoEntriesSelected{"No dictionary entries are currently selected.", "辞書エントリが選択されていません",
                                    "No hay ninguna entrada de diccionario cargada."};

MenuItem Item(int command, std::string text) {
  MenuItem item;
  item.command = command;
  item.text = std::move(text);
  return item;
}

// A disabled item that explains why a submenu has nothing to offer. It still carries a command, so
// the submenu has a valid first item.
MenuItem Notice(int command, std::string text) {
  MenuItem item = Item(command, std::move(text));
  item.enabled = false;
  return item;
}

// One item per name, as far as the range holds them; the notice when there is none.
void ListNames(std::vector<MenuItem>& items, const DynamicRange& range, const std::vector<std::string>& names,
               const std::string& notice) {
  // Names beyond the capacity are left out, because their ids would run past the range and
  // DynamicIndex would not map them back.
  const size_t count = std::min(names.size(), static_cast<size_t>(range.capacity));
  // The id is the start of the range plus the position in the list, so DynamicIndex returns the
  // index into the caller's names: the third name gets first + 2 and comes back as 2.
  for (size_t i = 0; i < count; ++i) items.push_back(Item(range.first + static_cast<int>(i), names[i]));
  // The check looks at the items, not the names, so callers hand in a cleared list.
  if (items.empty()) items.push_back(Notice(range.first, notice));
}

// Pop-ups are built with command 0 like separators, so they have to be ruled out by their flag.
bool MatchesLabel(const MenuItem& item, int command) { return !item.isPopup && item.command == command; }

}  // namespace

// The range is half open: the id at first gives 0, the one at first + capacity - 1 gives the last
// index, and the next one gives -1, as does anything below first.
int DynamicIndex(const DynamicRange& range, int id) {
  return id >= range.first && id < range.first + range.capacity ? id - range.first : -1;
}

std::vector<MenuItem> MenuBar(int language) { return BuildMenu(kMenuBarRows, language); }

MenuItem MainContextMenu(int language) { return BuildMenu(kContextMenuRows, language).front(); }

// An empty pop-up answers 0, the same as one that begins with a separator or with another pop-up.
int FirstCommand(const MenuItem& popup) { return popup.popup.empty() ? 0 : popup.popup.front().command; }

bool IsDynamicSubmenu(const MenuItem& popup) {
  // The empty text is what marks an unfilled submenu. Once real names or a notice with text stand
  // there, the submenu is no longer recognised and a second fill leaves it alone, so updating the
  // list begins with a newly built menu.
  if (popup.popup.empty() || !popup.popup.front().text.empty()) return false;
  const int first = FirstCommand(popup);
  return first == kCmdFirstLanguagePair || first == kCmdFirstResetWeights || first == kCmdFirstClose ||
         first == kCmdFirstNewEntryIn || first == kCmdFirstImportInto || first == kCmdFirstCopyTo;
}

void FillDynamicSubmenu(MenuItem& popup, const DynamicMenuSource& source) {
  if (!IsDynamicSubmenu(popup)) return;
  // Has to be read before the list is cleared, since the placeholder is the sole record of which
  // submenu this is.
  const int first = FirstCommand(popup);
  std::vector<MenuItem>& items = popup.popup;
  items.clear();
  switch (first) {
    case kCmdFirstLanguagePair: {
      std::vector<std::string> names;
      // Display names keep the order of the language pairs, so the index from a chosen id applies
      // to the source list directly.
      for (const std::string& pair : source.languagePairs) names.push_back(GetLanguagePairDisplayName(pair));
      ListNames(items, kLanguagePairRange, names, kNoEngines.Pick());
      break;
    }
    case kCmdFirstResetWeights: {
      // An empty list of dictionaries gets its own notice, apart from the one below for
      // dictionaries that are open but cannot have their weights reset.
      if (source.openDictionaries.empty()) {
        items.push_back(Notice(first, kNoDictionaries.Pick()));
        break;
      }
      if (source.offersLearning) {
        // The cap applies to positions among all open dictionaries, not to the number of items
        // shown, because the position is what makes the id.
        const int count = std::min(static_cast<int>(source.openDictionaries.size()), kResetWeightsRange.capacity);
        for (int i = 0; i < count; ++i) {
          const OpenDictionaryEntry& entry = source.openDictionaries[i];
          // Skipped dictionaries leave gaps in the ids. If the first and third of three can be
          // reset, the items get first and first + 2, and DynamicIndex still leads to the right
          // dictionary.
          if (entry.canResetWeights) items.push_back(Item(first + i, entry.displayName));
        }
      }
      if (items.empty()) {
        items.push_back(Notice(first, kNoLearningDictionaries.Pick()));
      } else {
        // A default item serves as the separator before the command for all dictionaries. This
        // pair is added even when a single dictionary is listed, unlike in the Close submenu.
        items.push_back(MenuItem());
        items.push_back(Item(kCmdResetAllWeights, kAllLoaded.Pick()));
      }
      break;
    }
    case kCmdFirstClose: {
      std::vector<std::string> names;
      for (const OpenDictionaryEntry& entry : source.openDictionaries) names.push_back(entry.displayName);
      ListNames(items, kCloseRange, names, kNoDictionaries.Pick());
      // With one dictionary, closing all would repeat the single item, and the notice alone also
      // counts as one item, so neither case gets the extra command.
      if (items.size() > 1) {
        items.push_back(MenuItem());
        items.push_back(Item(kCmdCloseAll, kAllLoaded.Pick()));
      }
      break;
    }
    case kCmdFirstNewEntryIn:
      ListNames(items, kNewEntryRange, source.userDictionaries, kNoUserDictionaries.Pick());
      break;
    // The notice is empty, so without user dictionaries the submenu holds one disabled item with
    // no text.
    case kCmdFirstImportInto: ListNames(items, kImportRange, source.userDictionaries, ""); break;
    case kCmdFirstCopyTo:
      // The selection is checked first: without selected entries the submenu shows that reason and
      // does not list the user dictionaries at all.
      if (source.entriesSelected) {
        ListNames(items, kCopyToRange, source.userDictionaries, "");
      } else {
        items.push_back(Notice(first, kNoEntriesSelected.Pick()));
      }
      break;
  }
}

namespace {

// One row per edit command, with a text for each target that RelabelEditMenu can choose.
struct EditLabels {
  int command;
  UIText generic;
  UIText text;
  UIText entries;
};

// Four of the generic texts are the menu tables' own constants, so going back to the generic
// target restores the original label. Delete differs: its English and Japanese texts here name the
// Del key, which the menu tables leave out.
constexpr EditLabels kEditLabels[] = {
    {kCmdSelectAll,
     kSelectAll,
     {"Select &All Text\tCtrl+A", "テキスト全体を選択(&A)\tCtrl+A", "Seleccionar &todo el texto\tCtrl+A"},
     {"Select &All Entries\tCtrl+A", "すべてのエントリを選択(&A)\tCtrl+A", "Seleccionar tod&as las entradas\tCtrl+A"}},
    {kCmdCopy,
     kCopy,
     {"&Copy Text\tCtrl+C", "テキストのコピー(&C)\tCtrl+C", "&Copiar texto\tCtrl+C"},
     {"&Copy Entries\tCtrl+C", "エントリのコピー(&C)\tCtrl+C", "&Copiar entradas\tCtrl+C"}},
    {kCmdCut,
     kCut,
     {"Cu&t Text\tCtrl+X", "テキストの切り取り(&T)\tCtrl+X", "Cor&tar texto\tCtrl+X"},
     {"Cu&t Entries\tCtrl+X", "エントリの切り取り(&T)\tCtrl+X", "Cor&tar entradas\tCtrl+X"}},
    {kCmdPaste,
     kPaste,
     {"&Paste Text\tCtrl+V", "テキストの貼り付け(&P)\tCtrl+V", "&Pegar texto\tCtrl+V"},
     {"&Paste Entries\tCtrl+V", "エントリの貼り付け(&P)\tCtrl+V", "&Pegar entradas\tCtrl+V"}},
    // The Spanish delete texts carry no key name.
    {kCmdDelete,
     {"De&lete\tDel", "削除(&L)\tDel", "&Eliminar"},
     {"De&lete Text\tDel", "テキストの削除(&L)\tDel", "E&liminar texto"},
     {"De&lete Entries\tDel", "エントリの削除(&L)\tDel", "E&liminar entradas"}},
};

}  // namespace

// Switching targets can be repeated in any order, since the texts come whole from the table and do
// not build on the current label.
void RelabelEditMenu(std::vector<MenuItem>& items, EditTarget target) {
  for (const EditLabels& labels : kEditLabels) {
    MenuItem* item = FindMenuItem(items, labels.command);
    // Commands that are not in this menu are passed over, so the function also works on menus with
    // just some of the edit items.
    if (!item) continue;
    const UIText& text = target == EditTarget::Entries ? labels.entries
                         : target == EditTarget::Text  ? labels.text
                                                       : labels.generic;
    item->text = text.Pick();
  }
}

// Searches depth first and returns the first match. The pointer leads into the caller's own list,
// so it holds until that list or the submenu containing the item is changed. Pop-ups are searched
// but not returned themselves, and searching for 0 would find a separator.
MenuItem* FindMenuItem(std::vector<MenuItem>& items, int command) {
  for (MenuItem& item : items) {
    if (MatchesLabel(item, command)) return &item;
    if (MenuItem* inner = item.isPopup ? FindMenuItem(item.popup, command) : nullptr) return inner;
  }
  return nullptr;
}

// Works on this one level: a disabled pop-up goes with everything in it, while the items inside an
// enabled pop-up are left as they are.
void RemoveDisabledItems(std::vector<MenuItem>& items) {
  std::vector<MenuItem> kept;
  for (MenuItem& item : items) {
    if (!item.enabled) continue;
    // Compared with what was kept, not with the previous item, so separators that become
    // neighbours by a removal are merged too. Separator, A, separator, disabled B, separator, C,
    // separator becomes A, separator, C, with the last one taken off after the loop.
    if (item.IsSeparator() && (kept.empty() || kept.back().IsSeparator())) continue;
    kept.push_back(std::move(item));
  }
  while (!kept.empty() && kept.back().IsSeparator()) kept.pop_back();
  items = std::move(kept);
}

namespace {

// The text holds two parts split by a line break: the status line prompt before it and the tool
// tip after it.
struct CommandText {
  int command;
  UIText text;
};

// A text without a line break has a prompt but no tool tip, and so ToolBarCommands leaves its
// command out. Adding a second part to an entry whose command is in the menu bar also adds that
// command to the tool bar list.
constexpr CommandText kCommandTexts[] = {
    {kCmdOptions,
     {"Configure how Lexiscope will behave", "Lexiscope の環境設定を行います", "Configura cómo Lexiscope funcionará"}},
    {kCmdMorninghint, {"Displays a Morninghint", "「Morninghint」を表示します", "Muestra un Morninghint"}},
    {kCmdPrefdeck,
     {"Edit options for all Zorvander products.\nPrefdeck",
      "すべての Zorvander 製品に共通するオプションを編集します\nZorvander Prefdeck",
      "Edita opciones para todos los productos de Zorvander.\nZorvander Prefdeck"}},
    {kCmdExportEntries,
     {"Export selected entries to a file\nExport Entries", "指定したエントリをファイルに書き出します\nエントリ書き出し",
      "Exporta las entradas seleccionadas a un archivo\nExportar entradas"}},
    {kCmdResetWeights,
     {"Restore selected learning weights to their factory defaults\nReset selected dictionary weights",
      "指定したエントリのウエイトを出荷時のデフォルト値に戻します\nウエイトのリセット",
      "Restaura los pesos de aprendizaje seleccionados a los predeterminados de fábrica\nRestablecer pesos "
      "seleccionados del diccionario "}},
    {kCmdFirstEntry,
     {"Go to first entry\nGo to first entry", "先頭のエントリを表示します\n先頭のエントリを表示します",
      "Va a la primera entrada\nIr a la primera entrada"}},
    {kCmdPreviousEntry,
     {"Go to previous entry\nGo to previous entry", "直前のエントリを表示します\n直前のエントリを表示します",
      "Va a la entrada anterior\nIr a la entrada anterior"}},
    {kCmdNextEntry,
     {"Go to next entry\nGo to next entry", "直後のエントリを表示します\n直後のエントリを表示します",
      "Va a la entrada siguiente\nIr a la entrada siguiente"}},
    {kCmdLastEntry,
     {"Go to last entry\nGo to last entry", "最後のエントリを表示します\n最後のエントリを表示します",
      "Va a la última entrada\nIr a la última entrada"}},
    {kCmdExpand,
     {"Expand selected entries\nExpand selected entries", "指定したエントリを展開して表示します\nエントリの展開表示",
      "Expande las entradas seleccionadas\nExpandir entradas seleccionadas"}},
    {kCmdExpandAll,
     {"Expand all entries\nExpand all entries", "全エントリを展開して表示します\n全エントリの展開表示",
      "Expande todas las entradas\nExpandir todas las entradas"}},
    {kCmdCollapse,
     {"Collapse selected entries\nCollapse selected entries",
      "指定したエントリを縮約して表示します\nエントリの縮約表示",
      "Contrae las entradas seleccionadas\nContraer entradas seleccionadas"}},
    {kCmdCollapseAll,
     {"Collapse all entries\nCollapse all entries", "全エントリを縮約して表示します\n全エントリの縮約表示",
      "Contrae todas las entradas\nContraer todas las entradas"}},
    {kCmdNewEntry,
     {"Add a new entry to a user dictionary\nAdd new entry", "ユーザ辞書に新規エントリを加えます\n新規エントリ作成",
      "Agrega una nueva entrada a un diccionario de usuario\nAgregar nueva entrada"}},
    {kCmdSaveEntry,
     {"Save dictionary entry\nSave dictionary entry", "辞書エントリを保存します\n辞書エントリ保存",
      "Guarda la entrada del diccionario\nGuardar entrada del diccionario"}},
    {kCmdRevertEntry,
     {"Revert dictionary entry to previous values\nRevert dictionary entry",
      "辞書エントリの登録内容を以前の内容に復旧します\n辞書エントリ復旧",
      "Revierte la entrada del diccionario a valores previos\nRevertir entrada del diccionario"}},
    {kCmdEditorOptions,
     {"Set Dictionary Entry Editor options\nSet Dictionary Entry Editor options",
      "詳細表示ウィンドウの環境設定を行います\n詳細表示ウィンドウの環境設定",
      "Establece opciones de Dictionary Entry Editor\nEstablecer opciones de Dictionary Entry Editor"}},
    {kCmdCustomSearch,
     {"Set the dictionaries to be searched", "検索すべき辞書を指定します",
      "Establece los diccionarios para la búsqueda"}},
    {kCmdToolBar,
     {"Show or hide the toolbar\nShow or hide the toolbar",
      "ツールバーの表示／非表示を切り替えます\nツールバーの表示／非表示",
      "Muestra u oculta la barra de herramientas\nMostrar u ocultar la barra de herramientas"}},
    {kCmdDictionariesPane,
     {"Show or hide the Dictionaries pane\nShow or hide the Dictionaries pane",
      "辞書ウィンドウの表示／非表示を切り替えます\n辞書ウィンドウの表示／非表示",
      "Muestra u oculta el panel Diccionarios\nMostrar u ocultar el panel Diccionarios"}},
    {kCmdStatusBar,
     {"Show or hide the status bar\nShow or hide the status bar",
      "ステータスバーの表示／非表示を切り替えます\nステータスバーの表示／非表示",
      "Muestra u oculta la barra de estado\nMostrar u ocultar la barra de estado"}},
    {kCmdToggleEditor,
     {"Toggle between generic and engine specific editor\nToggle between generic and engine specific editor",
      "共通詳細表示ウィンドウと翻訳エンジン別詳細表示ウィンドウを切り替えます\n詳細表示ウィンドウの切り替え",
      "Alterna entre editor genérico y editor específico de la máquina\nAlternar entre editor genérico y editor "
      "específico de la máquina"}},
    {kCmdMaximizeEditor,
     {"Maximize or restore the Entry Properties Panel size\nMaximize or restore the Entry Properties panel size",
      "詳細表示ウィンドウのサイズを最大化または復旧します\n詳細表示ウィンドウサイズの切り替え",
      "Maximiza o restaura el tamaño del panel Propiedades de la entrada\nMaximizar o restaurar tamaño del panel "
      "Propiedades de la entrada"}},
    {kCmdResetAllWeights,
     {"Restore all learning weights to their factory defaults\nReset all dictionary weights",
      "全エントリのウエイトを出荷時のデフォルト値に戻します\n全ウエイトのリセット",
      "Restaura todos los pesos de aprendizaje a los valores predeterminados de fábrica\nRestablecer todos los "
      "pesos del diccionario"}},
};

void AppendJsonString(std::string& out, const std::string& text) {
  out += '"';
  // Goes byte by byte, which suits UTF-8: the bytes of a multi-byte letter are all above the ASCII
  // range, so none can be mistaken for a quote or a backslash. The tab and line break escapes
  // matter because menu texts carry shortcuts after a tab.
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  out += '"';
}

// A JSON array of the items, one item to a line, submenus indented below their item.
void AppendJson(std::string& out, const std::vector<MenuItem>& items, const std::string& indent) {
  out += "[";
  for (size_t i = 0; i < items.size(); ++i) {
    const MenuItem& item = items[i];
    // The comma is written ahead of an item when another one came before it, so the last item is
    // not followed by one.
    out +=
        (i ? ",\n" : "\n") + indent + "  {\"id\": " + std::to_string(item.isPopup ? -1 : item.command) + ", \"text\": ";
    AppendJsonString(out, item.text);
    out += std::string(", \"enabled\": ") + (item.enabled ? "true" : "false") +
           ", \"checked\": " + (item.checked ? "true" : "false");
    if (item.isPopup) {
      out += ", \"items\": ";
      // The submenu gets two more spaces of indent, which also places its closing bracket below
      // its parent item.
      AppendJson(out, item.popup, indent + "  ");
    }
    out += "}";
  }
  // An empty list is closed on the same line, giving a bare pair of brackets.
  out += items.empty() ? "]" : "\n" + indent + "]";
}

}  // namespace

std::string GetCommandText(int command) {
  // The workbench's own texts are searched first and therefore win over the framework's text for
  // the same command.
  for (const CommandText& entry : kCommandTexts) {
    if (entry.command == command) return entry.text.Pick();
  }
  return GetLocalizedCommandText(command);
}

std::string MenuJson(const std::vector<MenuItem>& items) {
  std::string out;
  AppendJson(out, items, "");
  return out + "\n";
}

namespace {

void CollectToolCommands(const std::vector<MenuItem>& items, std::vector<int>& out) {
  for (const MenuItem& item : items) {
    // Pop-ups contribute their contents and no command of their own, in the order of the menu.
    // Separators drop out by their command of 0.
    if (item.isPopup) {
      CollectToolCommands(item.popup, out);
    } else if (item.command && !CommandToolTip(item.command).empty()) {
      out.push_back(item.command);
    }
  }
}

}  // namespace

std::string CommandToolTip(int command) {
  const std::string text = GetCommandText(command);
  const size_t newline = text.find('\n');
  // No line break means that the text is a prompt alone, and the empty result tells callers there
  // is no tool tip.
  if (newline == std::string::npos) return std::string();
  std::string tip = text.substr(newline + 1);
  if (tip.size() > 80) {
    // The limit is 80 bytes, not letters. If the first byte to be dropped continues a UTF-8
    // letter, the cut moves back to where that letter starts. With three-byte Japanese letters,
    // byte 80 is the last of the 27th letter, so the cut goes to 78 and 26 whole letters remain.
    size_t end = 80;
    while (end > 0 && (static_cast<unsigned char>(tip[end]) & 0xC0) == 0x80) --end;
    tip.resize(end);
  }
  return tip;
}

std::string CommandPrompt(int command) {
  // Separators and the pop-up marker have no prompt, so they are turned away before the tables are
  // searched.
  if (command <= 0) return std::string();
  const std::string text = GetCommandText(command);
  // Without a line break the search gives npos and the whole text is the prompt.
  return text.substr(0, text.find('\n'));
}

std::string StatusLineText(int command, bool statusBarOn) {
  // The idle message is the one text held back while the status bar is off; prompts of other
  // commands are still returned.
  if (command == kCmdIdleMessage && !statusBarOn) return std::string();
  return CommandPrompt(command);
}

std::vector<int> ToolBarCommands() {
  std::vector<int> commands;
  // The English menu stands for all languages: the menu bar table has no null texts, so the same
  // commands come out whichever language is built.
  for (const MenuItem& menu : MenuBar(kUILanguageEnglish)) {
    std::vector<int> ofMenu;
    CollectToolCommands(menu.popup, ofMenu);
    // A menu without tool tips is skipped before the separator is added, so two zeros do not
    // follow one another and the list does not end with one.
    if (ofMenu.empty()) continue;
    // A 0 marks the gap between the commands of two menus, the same value that stands for a
    // separator in the menu tables.
    if (!commands.empty()) commands.push_back(0);
    commands.insert(commands.end(), ofMenu.begin(), ofMenu.end());
  }
  return commands;
}
