// Keyglint's pop-up menus and the texts set when one opens.
#include "popuptranslator/keyglint_menus.h"

#include <algorithm>

namespace {

struct Texts {
  const char* text[3];
  std::string Pick(int language) const { return text[std::clamp(language, 0, 2)]; }
};

MenuEntry Item(int id, const Texts& texts, int language) { return {id, texts.Pick(language), {}}; }
MenuEntry Separator() { return {}; }

constexpr Texts kAbout{
    {"A&bout Zorvander Keyglint", "Zorvander Keyglintについて(&B)", "Ac&erca de Zorvander Keyglint"}};
constexpr Texts kHelp{{"&Help\tF1", "ヘルプ(&H)\tF1", "&Ayuda\tF1"}};
constexpr Texts kFixed{{"Remain at &Fixed Location", "固定位置に表示(&F)", "Permanecer en lugar &fijo"}};
constexpr Texts kOptions{{"Keyglint &Options...", "Zorvander Keyglintの環境設定(&O)...", "&Opciones de Keyglint..."}};
constexpr Texts kPrefdeck{{"Zorvander &Prefdeck...", "Zorvander Prefdeck(&S)...", "Zorvander Prefde&ck..."}};
// The window menu hides with "Oc&ultar"; the text set when a menu opens (HideItemText) is the one
// shown.
constexpr Texts kHide{{"H&ide", "非表示(&I)", "Oc&ultar"}};
constexpr Texts kDisable{
    {"&Disable Zorvander Keyglint", "Zorvander Keyglintを終了(&D)", "&Desactivar Zorvander Keyglint"}};
constexpr Texts kNewTranslation{{"&New Translation\tESC", "新規に翻訳(&N)\tESC", "&Nueva traducción\tESC"}};

std::vector<MenuEntry> EditItems(int language) {
  const std::pair<int, Texts> items[] = {
      {kUndoCommand, {{"&Undo\tCtrl+Z", "元に戻す(&U)\tCtrl+Z", "De&shacer\tCtrl+Z"}}},
      {kRedoCommand, {{"Re&do\tCtrl+R", "繰り返す(&D)\tCtrl+R", "&Rehacer\tCtrl+R"}}},
      {0, {}},
      {kCutCommand, {{"Cu&t\tCtrl+X", "切り取り(&T)\tCtrl+X", "Cort&ar\tCtrl+X"}}},
      {kCopyCommand, {{"&Copy\tCtrl+C", "コピー(&C)\tCtrl+C", "&Copiar\tCtrl+C"}}},
      {kPasteCommand, {{"&Paste\tCtrl+V", "貼り付け(&P)\tCtrl+V", "&Pegar\tCtrl+V"}}},
      {kClearCommand, {{"C&lear", "削除(&L)", "&Eliminar"}}},
      {0, {}},
      {kSelectAllCommand, {{"Select &All\tCtrl+A", "すべて選択(&A)\tCtrl+A", "Seleccionar &todo\tCtrl+A"}}},
  };
  std::vector<MenuEntry> entries;
  for (const auto& [id, texts] : items) entries.push_back(id ? Item(id, texts, language) : Separator());
  return entries;
}

MenuEntry EnginePopup(bool tray, int language) {
  const Texts texts{
      {"Translation &Engine", "翻訳エンジン(&E)", tray ? "&Máquina de Traducción" : "&Máquina de traducción"}};
  return {0, texts.Pick(language), {{kEnginePlaceholder, "", {}}}};
}

}  // namespace

std::vector<MenuEntry> KeyglintMenu(int menu, int language) {
  const bool tray = menu == kTrayMenu;
  std::vector<MenuEntry> entries = {Item(kAboutCommand, kAbout, language), Item(kHelpCommand, kHelp, language),
                                    Separator()};
  if (!tray) {
    const Texts edit{{"Edit", "編集", "Edición"}};
    entries.push_back({0, edit.Pick(language), EditItems(language)});
    entries.push_back(Separator());
    entries.push_back({5004, "", {}});
    entries.push_back(Item(kNewTranslationCommand, kNewTranslation, language));
    entries.push_back(Separator());
  }
  entries.push_back(Item(kFixedLocationCommand, kFixed, language));
  entries.push_back({kHotKeyPageCommand, "", {}});
  entries.push_back(Separator());
  entries.push_back(Item(kOptionsCommand, kOptions, language));
  entries.push_back(Item(kPrefdeckCommand, kPrefdeck, language));
  entries.push_back(EnginePopup(tray, language));
  entries.push_back(Separator());
  entries.push_back(Item(5008, kHide, language));
  entries.push_back(Item(57665, kDisable, language));
  return entries;
}

std::string TranslateItemText(bool showingTranslation, int language) {
  constexpr Texts kCommit{{"Commit", "確定", "Insertar"}};
  constexpr Texts kTranslate{{"Translate", "翻訳", "Traducir"}};
  return (showingTranslation ? kCommit : kTranslate).Pick(language) + "\tEnter";
}

std::string HideItemText(bool hasText, int language) {
  constexpr Texts kHideOpened{{"H&ide", "非表示(&I)", "&Ocultar"}};
  return kHideOpened.Pick(language) + (hasText ? "" : "\tESC");
}

std::string HotKeyItemText(bool useHotKey, int language) {
  constexpr Texts kEdit{{"Edit Hot &Key...", "ホットキー変更(&K)...", "Editar tecla de &acceso rápido..."}};
  constexpr Texts kAdd{{"Add Hot &Key...", "ホットキー設定(&K)...", "Agregar tecla de &acceso rápido..."}};
  return (useHotKey ? kEdit : kAdd).Pick(language);
}
