// The pad's menus.
#include "translationpad/pad_menus.h"

#include <algorithm>

#include "client/ui_language.h"
#include "translationpad/pad_texts.h"

namespace glanceword {

namespace {

// Builds the pad's menus as lists of PadMenuItem, each fixed text picked by the interface
// language, and adapts them to the current state. The context menu, menu bar and tray menu start
// from literal items. Submenus of varying length number their entries upwards from a first
// command, so subtracting that command gives the index in the source list. PrepareMenu settles the
// Hide and Exit items of a finished list, and TrayMenu runs it last; the dictionary and
// alternative-word functions change a list their caller owns.
PadMenuItem Item(int language, int command, const char* english, const char* japanese, const char* spanish) {
  return {command, PickByUILanguage<const char*>(language, english, japanese, spanish), {}};
}
PadMenuItem Separator() { return {}; }

// The panes' search commands, in the Edit menus and the context menu.
std::vector<PadMenuItem> SearchItems(int language) {
  // PaneContextMenu takes these three by index, so adding or removing one here means changing that
  // menu too, while PadMenuBar appends however many there are.
  return {Item(language, kCommandFind, "&Find...\tCtrl+F", "検索(&F)...\tCtrl+F", "&Buscar...\tCtrl+F"),
          Item(language, kCommandFindNext, "Find &Next\tF3", "次を検索(&N)\tF3", "Buscar s&iguiente\tF3"),
          Item(language, kCommandReplace, "R&eplace...\tCtrl+H", "置換(&R)...\tCtrl+H", "Ree&mplazar...\tCtrl+H")};
}

// Caps the user-dictionary and alternative-word menus. With the first user dictionary at 5100, the
// last number given out is 5199; entries beyond that are left out.
constexpr size_t kMaxCommands = 100;

}  // namespace

std::vector<PadMenuItem> PaneContextMenu(int language) {
  auto item = [language](int command, const char* english, const char* japanese, const char* spanish) {
    return Item(language, command, english, japanese, spanish);
  };
  // Command 0 marks an item that only opens a submenu; the menu bar's headings use it the same
  // way.
  PadMenuItem userDictionaries = item(0, "Add Word to UD", "ユーザ辞書に登録", "Agregar Palabra al DU");
  // Carries the number FillUserDictionaryMenu gives to entry 0. That function clears the popup it
  // is given, so this item does not survive a refill.
  userDictionaries.popup.push_back(
      item(kCommandFirstUserDictionary, "Top UD\tCtrl+W", "一番上のユーザ辞書\tCtrl+W", "Principio de DU\tCtrl+W"));
  const std::vector<PadMenuItem> search = SearchItems(language);
  return {
      item(kCommandAbout, "A&bout Glanceword", "Glanceword について(&B)", "Acerca de Zorvander &Glanceword"),
      item(kCommandHelp, "&Help\tF1", "ヘルプ(&H)\tF1", "&Ayuda\tF1"),
      Separator(),
      item(kCommandUndo, "&Undo\tCtrl+Z", "元に戻す(&U)\tCtrl+Z", "D&eshacer\tCtrl+Z"),
      item(kCommandRedo, "Re&do\tCtrl+R", "繰り返す(&D)\tCtrl+R", "Re&hacer\tCtrl+R"),
      Separator(),
      item(kCommandCut, "Cu&t\tCtrl+X", "切り取り(&T)\tCtrl+X", "Co&rtar\tCtrl+X"),
      item(kCommandCopy, "&Copy\tCtrl+C", "コピー(&C)\tCtrl+C", "&Copiar\tCtrl+C"),
      item(kCommandPaste, "&Paste\tCtrl+V", "貼り付け(&P)\tCtrl+V", "&Pegar\tCtrl+V"),
      item(kCommandClear, "C&lear", "削除(&L)", "&Eliminar"),
      Separator(),
      item(kCommandSelectAll, "Select &All\tCtrl+A", "すべて選択(&A)\tCtrl+A", "&Seleccionar Todo\tCtrl+A"),
      Separator(),
      search[0],
      search[1],
      search[2],
      Separator(),
      userDictionaries,
      item(kCommandDictionaryLookup, "Dictionary &Lookup\tCtrl+L", "辞書引き(&L)\tCtrl+L",
           "Buscar en el &Diccionario\tCtrl+L"),
      Separator(),
      item(kCommandOptions, "&Glanceword Options...", "Glanceword の環境設定(&Q)...", "&Opciones de Glanceword..."),
      item(kCommandTranslationOptions, "&Translation Options...", "翻訳設定(&T)...", "Opciones de &Traducción..."),
      item(kCommandSharedOptions, "Zorvander &Prefdeck...", "Zorvander dadida(&S)...",
           "Opciones &compartidas de Zorvander..."),
  };
}

std::vector<PadMenuItem> PadMenuBar(bool autoTranslate, int language) {
  auto item = [language](int command, const char* english, const char* japanese, const char* spanish) {
    return Item(language, command, english, japanese, spanish);
  };
  // The two menus differ in a few Spanish and Japanese texts as well as in the Translation menu.
  const bool bar = autoTranslate;
  PadMenuItem file = item(0, "&File", "ﾌｧｲﾙ(&F)", "&Archivo");
  file.popup = {item(kCommandExit, "E&xit", "Glanceword の終了(&X)", "&Salir")};
  PadMenuItem edit = item(0, "&Edit", "編集(&E)", "&Edición");
  edit.popup = {
      item(kCommandUndo, "&Undo\tCtrl+Z", "元に戻す(&U)\tCtrl+Z", "&Deshacer\tCtrl+Z"),
      item(kCommandRedo, "Re&do\tCtrl+R", "繰り返す(&D)\tCtrl+R", "Re&hacer\tCtrl+R"),
      Separator(),
      item(kCommandCut, "Cu&t\tCtrl+X", "切り取り(&T)\tCtrl+X", "Co&rtar\tCtrl+X"),
      item(kCommandCopy, "&Copy\tCtrl+C", "コピー(&C)\tCtrl+C", "&Copiar\tCtrl+C"),
      item(kCommandPaste, "&Paste\tCtrl+V", "貼り付け(&P)\tCtrl+V", "&Pegar\tCtrl+V"),
      bar ? item(kCommandClear, "C&lear", "削除(&L)", "&Eliminar")
          : item(kCommandClear, "De&lete", "削除(&L)", "&Eliminar"),
      Separator(),
      bar ? item(kCommandSelectAll, "Select &All\tCtrl+A", "すべて選択(&A)\tCtrl+A", "Seleccionar &todo\tCtrl+A")
          : item(kCommandSelectAll, "Select &All\tCtrl+A", "すべて選択(&A)\tCtrl+A", "Seleccionar &Todo\tCtrl+A"),
  };
  edit.popup.push_back(Separator());
  // The items can be moved out because the loop runs over a temporary list that nothing else
  // holds.
  for (PadMenuItem& search : SearchItems(language)) edit.popup.push_back(std::move(search));
  PadMenuItem userDictionaries = item(0, "Add Word to UD", "ユーザ辞書に登録", "Agregar palabra al DU");
  userDictionaries.popup.push_back(bar ? item(kCommandFirstUserDictionary, "Top UD\tCtrl+W",
                                              "一番上のユーザ辞書へ\tCtrl+W", "Comienzo de DU\tCtrl+W")
                                       : item(kCommandFirstUserDictionary, "Top UD\tCtrl+W",
                                              "一番上のユーザ辞書へ\tCtrl+W", "Comienzo del DU\tCtrl+W"));
  // Built once for both layouts: the end of the Edit menu, or the Translation menu below its
  // Translate command.
  std::vector<PadMenuItem> words = {
      userDictionaries,
      item(kCommandDictionaryLookup, "Dictionary &Lookup\tCtrl+L", "辞書引き(&L)\tCtrl+L",
           "&Buscar en diccionarios\tCtrl+L"),
      item(kCommandDictionariesOptions, "Show List Of Dictionaries...", "ロード中の辞書...",
           "Mostrar lista de diccionarios..."),
  };
  PadMenuItem options = item(0, "&Options", "ｵﾌﾟｼｮﾝ(&O)", "&Opciones");
  options.popup = {
      item(kCommandOptions, "&Glanceword Options...", "Glanceword の環境設定(&Q)...", "Opciones de &Glanceword..."),
      item(kCommandTranslationOptions, "&Translation Options...", "翻訳設定(&T)...", "Opciones de &Traducción..."),
      item(kCommandSharedOptions, "Zorvander &Prefdeck...", "Zorvander dadida(&S)...",
           "Opciones &compartidas de Zorvander..."),
  };
  PadMenuItem help = item(0, "&Help", "ﾍﾙﾌﾟ(&H)", "A&yuda");
  help.popup = {
      item(kCommandHelp, "&Help\tF1", "ヘルプ(&H)\tF1", "A&yuda\tF1"),
      Separator(),
      bar ? item(kCommandAbout, "A&bout Glanceword", "Glanceword について(&B)", "&Acerca de Glanceword")
          : item(kCommandAbout, "A&bout Glanceword", "Glanceword について(&B)", "A&cerca de Glanceword"),
  };
  // With automatic translation the bar has four menus and no Translate command, and the word
  // commands follow the search items in Edit.
  if (bar) {
    edit.popup.push_back(Separator());
    // Edit must be complete before the return, because the returned list holds copies of the
    // menus.
    edit.popup.insert(edit.popup.end(), words.begin(), words.end());
    return {file, edit, options, help};
  }
  // Without automatic translation a fifth menu, placed between Edit and Options, offers the
  // Translate command and takes the word commands.
  PadMenuItem translation = item(0, "&Translation", "翻訳(&T)", "&Traducción");
  translation.popup = {item(kCommandTranslate, "&Translate\tCtrl+T", "翻訳(&T)\tCtrl+T", "&Traducir\tCtrl+T"),
                       Separator()};
  translation.popup.insert(translation.popup.end(), words.begin(), words.end());
  return {file, edit, translation, options, help};
}

std::vector<PadMenuItem> TrayMenu(bool resident, bool useHotKey, const std::vector<std::string>& engines,
                                  int currentEngine, int language) {
  auto item = [language](int command, const char* english, const char* japanese, const char* spanish) {
    return Item(language, command, english, japanese, spanish);
  };
  PadMenuItem engineMenu = item(0, "Translation Engine", "翻訳エンジン", "Máquina de traducción");
  // Both ends of the command range are usable, hence the + 1: a range from 10 to 14 would hold
  // five engines. Engines beyond the range are not listed.
  for (size_t i = 0; i < std::min<size_t>(engines.size(), kCommandLastEngine - kCommandFirstEngine + 1); ++i) {
    PadMenuItem engine{kCommandFirstEngine + static_cast<int>(i), engines[i], {}};
    // A negative currentEngine, or one past the listed engines, leaves every entry unchecked.
    engine.checked = static_cast<int>(i) == currentEngine;
    engineMenu.popup.push_back(engine);
  }
  // With no engines a single disabled line fills the submenu, so it does not open empty.
  if (engineMenu.popup.empty()) {
    PadMenuItem none{kCommandEnginePlaceholder, PadUIText(PadText::kNoEngines, language), {}};
    none.enabled = false;
    engineMenu.popup.push_back(none);
  }
  // The list has no Hide item; PrepareMenu puts one before Exit for a resident program.
  std::vector<PadMenuItem> items = {
      item(kCommandAbout, "A&bout Glanceword", "Glanceword について(&B)", "Acerca de Zorvander &Glanceword"),
      item(kCommandHelp, "&Help\tF1", "ヘルプ(&H)\tF1", "&Ayuda\tF1"),
      Separator(),
      useHotKey ? item(kCommandHotKeyOptions, "Edit Hot &Key...", "ホットキー変更(&K)...",
                       "Editar &Tecla de acceso rápido(K)...")
                : item(kCommandHotKeyOptions, "Add Hot &Key...", "ホットキー設定(&K)...",
                       "Agregar &Tecla de acceso rápido(K)..."),
      Separator(),
      item(kCommandOptions, "Glanceword &Options...", "Glanceword の環境設定(&Q)...", "&Opciones de Glanceword..."),
      engineMenu,
      Separator(),
      item(kCommandExit, "E&xit", "Glanceword の終了(&X)", "&Salir"),
  };
  // Has to come after the list is complete, since it searches for Exit, rewrites its text and may
  // shift it by one.
  PrepareMenu(items, resident, language);
  return items;
}

// Can be run again on the same list after `resident` changes: a Hide item ahead of Exit is kept
// without being doubled, or removed when the program is not resident. Only the top level is
// searched, not the submenus.
void PrepareMenu(std::vector<PadMenuItem>& items, bool resident, int language) {
  bool hideSeen = false;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].command == kCommandHide) {
      if (!resident) {
        // Stepping back keeps the item that moves into the gap from being skipped. At index 0 the
        // unsigned value wraps, and the loop's increment brings it back to 0.
        items.erase(items.begin() + i--);
        continue;
      }
      hideSeen = true;
    }
    if (items[i].command != kCommandExit) continue;
    // Set on every run, because the wording depends on `resident` and may be left from an earlier
    // state.
    items[i].text = PadUIText(resident ? PadText::kExitResident : PadText::kExit, language);
    if (resident && !hideSeen) {
      // Hide takes the place of Exit, which moves down one: in the tray menu Exit goes from 8 to
      // 9. The extra increment steps over it so that it is not handled twice.
      items.insert(items.begin() + i, PadMenuItem{kCommandHide, PadUIText(PadText::kHide, language), {}});
      hideSeen = true;
      ++i;
    }
  }
}

void FillUserDictionaryMenu(std::vector<PadMenuItem>& popup, const std::vector<std::string>& userDictionaries,
                            bool haveEngine, int language) {
  // Old entries go first, so the same popup can be filled again whenever the dictionaries change.
  popup.clear();
  if (userDictionaries.empty()) {
    // Shares its number with the first dictionary, but is disabled, so it cannot be chosen.
    PadMenuItem none{kCommandFirstUserDictionary, PadUIText(PadText::kNoUserDictionaries, language), {}};
    none.enabled = false;
    popup.push_back(none);
    return;
  }
  for (size_t i = 0; i < std::min(userDictionaries.size(), kMaxCommands); ++i) {
    PadMenuItem item{kCommandFirstUserDictionary + static_cast<int>(i), userDictionaries[i], {}};
    // Only the first dictionary shows the shortcut. It is added to the item's copy, so the name in
    // the list stays unchanged.
    if (i == 0) item.text += "\tCtrl+W";
    // Without an engine the names are still listed, but none can be chosen.
    item.enabled = haveEngine;
    popup.push_back(item);
  }
}

// Items are appended and nothing is removed, so a second call on the same list would add a second
// set.
void AddAlternatives(std::vector<PadMenuItem>& items, const std::vector<std::string>& alternatives,
                     const std::string& currentWord, int language) {
  // A list holding one empty text counts as having no alternatives, just like an empty list.
  if (alternatives.empty() || (alternatives.size() == 1 && alternatives[0].empty())) {
    PadMenuItem none{0, PadUIText(PadText::kNoAlternates, language), {}};
    none.command = kCommandFirstAlternative;
    none.enabled = false;
    items.push_back(none);
    return;
  }
  PadMenuItem popup{0, PadUIText(PadText::kAlternateWords, language), {}};
  bool checked = false;
  for (size_t i = 0; i < std::min(alternatives.size(), kMaxCommands); ++i) {
    PadMenuItem item{kCommandFirstAlternative + static_cast<int>(i), alternatives[i], {}};
    // Only the first match is marked and disabled. With "car", "auto", "car" and the current word
    // "car", entry 0 is checked while entry 2 stays selectable.
    if (!checked && alternatives[i] == currentWord) {
      item.checked = true;
      item.enabled = false;
      checked = true;
    }
    popup.popup.push_back(item);
  }
  // The separator comes only with a real submenu; the disabled line for no alternatives is added
  // without one.
  items.push_back(Separator());
  items.push_back(popup);
}

}  // namespace glanceword
