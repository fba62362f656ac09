// The Details pane's fixed texts in the three interface languages.
#include "dictworkbench/panes/details_texts.h"

#include <iterator>

#include "platform/kernel/code_pages.h"

namespace {

// Holds fixed texts in static tables and looks them up by column number, state or interface
// language. Column() turns a number into a table row or null, and the column functions turn that
// null into an empty or false answer. The context menu is built afresh on each call by walking its
// table once and leaving out rows whose text is null in the chosen language. Nothing here keeps
// state between calls.
struct Triple {
  const char* english;
  const char* japanese;
  const char* spanish;  // null: the item is missing from the Spanish menu
  // A language other than 0 and 1 gets Spanish. The result can be null for menu rows, so it has to
  // be tested before a string is made of it.
  const char* Pick(int language) const { return language == 0 ? english : language == 1 ? japanese : spanish; }
};

struct ColumnRow {
  const char* key;  // null: the title in the interface language
  Triple title;
  bool shown;
};

// The position is the column number, so the order has to agree with the constants in the header:
// Weight is row 14. A new column at the end also needs kDetailsLastColumn raised, or Column() will
// not reach it.
constexpr ColumnRow kColumns[] = {
    {"Source", {"Source", "原語", "Texto de origen"}, true},
    {"Inflection Pattern", {"Inflection Pattern", "活用パターン", "Estructura de la flexión"}, false},
    {"Inflections", {"Inflections", "活用形", "Flexiones"}, false},
    {"POS", {"POS", "品詞", "CG"}, true},
    {"Source Gender", {"Source Gender", "原語の性別", "Género del texto de origen"}, false},
    {"Source Dialect", {"Source Dialect", "原語の方言", "Dialecto del texto de origen"}, false},
    {"Translation", {"Translation", "訳語", "Traducción"}, true},
    {"Translation Pattern", {"Translation Pattern", "訳語のパターン", "Estructura de la traducción"}, false},
    {"Translation Inflections", {"Translation Inflections", "訳語の活用形", "Flexiones de la traducción"}, false},
    {"Translation POS", {"Translation POS", "訳語の品詞", "CG de la traducción"}, false},
    {"Translation Gender", {"Translation Gender", "訳語の性別", "Género de la traducción"}, false},
    {"Translation Dialect", {"Translation Dialect", "訳語の方言", "Dialecto de la traducción"}, false},
    {"Semantic Features", {"Semantic Features", "意味素性", "Rasgos semánticos"}, false},
    {"Dictionary", {"Dictionary", "辞書", "Diccionario"}, true},
    {"Weight", {"Weight", "ウエイト", "Peso"}, true},
    {nullptr, {"Preferred POS", "品詞優先", "CG de preferencia"}, false},
};

const ColumnRow* Column(int column) {
  return column >= kDetailsFirstColumn && column <= kDetailsLastColumn ? &kColumns[column] : nullptr;
}

// Rows of menu 4103: a command (0 a separator) with its text, or a pop-up holding one dynamic item.
struct MenuRow {
  int command;
  Triple text;
  int popupItem = 0;  // the pop-up's one item, filled as it opens
};

// Empty is not null: such a row stays in the menu in all three languages.
constexpr Triple kEmpty{"", "", ""};

// Null drops a row from one language, which is how the first separator moves: English and Japanese
// have it before Select All, Spanish after it. Of the 16 rows, English and Japanese get 15 and
// Spanish 13.
const MenuRow kMenuRows[] = {
    {kCmdContextHead, kEmpty},
    {kCmdCut, {"Cu&t\tCtrl+X", "切り取り(&T)\tCtrl+X", "Cor&tar\tCtrl+X"}},
    {kCmdCopy, {"&Copy\tCtrl+C", "コピー(&C)\tCtrl+C", "&Copiar\tCtrl+C"}},
    {0, {"Copy Entries To", "ユーザ辞書にコピー", "Copiar entradas en"}, kCmdFirstCopyTo},
    {kCmdDelete, {"De&lete", "削除(&L)", "&Eliminar"}},
    {kCmdExportEntries, {"&Export Entries...", "エントリの書き出し(&E)...", nullptr}},
    {0, {"", "", nullptr}},
    {kCmdSelectAll, {"Select &All\tCtrl+A", "すべて選択(&A)\tCtrl+A", "Seleccionar &todo\tCtrl+A"}},
    {0, {nullptr, nullptr, ""}},  // the Spanish menu's first separator follows Select All
    {kCmdResetWeights, {"Reset &Weights", "ウエイトのリセット(&W)", "&Restaurar pesos"}},
    {0, kEmpty},
    {0, {"&New Entry", "新規エントリ(&N)", "&Nueva entrada"}, kCmdFirstNewEntryIn},
    {kCmdSaveEntry, {"&Save Entry\tCtrl+S", "エントリ保存(&S)\tCtrl+S", "&Guardar entrada\tCtrl+S"}},
    {kCmdRevertEntry, {"&Revert Entry", "エントリ復旧(&R)", "&Revertir entrada"}},
    {kCmdDetailPaneOptions, {"&Detail Pane Options...", "エントリ項目ウィンドウ環境設定(&D)...", nullptr}},
    {kCmdEditorOptions,
     {"Dictionary Entry Editor &Options...", "詳細表示ウィンドウの環境設定(&O)...",
      "&Opciones de Dictionary Entry Editor..."}},
};

}  // namespace

std::string DetailsColumnKey(int column, int language) {
  const ColumnRow* row = Column(column);
  if (!row) return {};
  return row->key ? row->key : row->title.Pick(language);
}

std::string DetailsColumnTitle(int column, int language) {
  const ColumnRow* row = Column(column);
  return row ? row->title.Pick(language) : std::string();
}

bool DetailsColumnShownByDefault(int column) {
  const ColumnRow* row = Column(column);
  return row && row->shown;
}

std::string DetailsPaneTitle(int language) {
  return Triple{"Details Pane", "エントリ項目", "Panel Detalles"}.Pick(language);
}

std::u16string PreferredPOSText(int state, int language) {
  if (state == 0) return zr::Utf8ToUtf16(Triple{"no", "通常", "no"}.Pick(language));
  if (state == 1) return zr::Utf8ToUtf16(Triple{"yes", "優先する", "sí"}.Pick(language));
  return {};
}

std::string LearningNotSupportedText(int language) {
  return Triple{"Learning is not supported", "学習機能はサポートされていません。", "Aprendizaje no es aceptado"}.Pick(
      language);
}

MenuItem DetailsContextMenu(int language) {
  MenuItem menu;
  menu.isPopup = true;
  for (const MenuRow& row : kMenuRows) {
    const char* text = row.text.Pick(language);
    // Tested before the assignment below, since a null pointer cannot become the item's text.
    if (!text) continue;
    MenuItem item;
    item.text = text;
    // A pop-up row hands its number to the inner item and leaves its own command at the default,
    // so kCmdFirstCopyTo sits inside "Copy Entries To" on an item that is given no text here.
    if (row.popupItem != 0) {
      item.isPopup = true;
      MenuItem dynamic;
      dynamic.command = row.popupItem;
      item.popup.push_back(dynamic);
    } else {
      item.command = row.command;
    }
    menu.popup.push_back(item);
  }
  return menu;
}
