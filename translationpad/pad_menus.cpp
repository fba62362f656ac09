// The panes' context menu.
#include "translationpad/pad_menus.h"

#include <algorithm>

#include "client/ui_language.h"
#include "translationpad/pad_texts.h"

namespace {

PadMenuItem Item(int language, int command, const char* english, const char* japanese, const char* spanish) {
  return {command, PickByUILanguage<const char*>(language, english, japanese, spanish), {}};
}
PadMenuItem Separator() { return {}; }

constexpr size_t kMaxCommands = 100;

}  // namespace

std::vector<PadMenuItem> PaneContextMenu(int language) {
  auto item = [language](int command, const char* english, const char* japanese, const char* spanish) {
    return Item(language, command, english, japanese, spanish);
  };
  PadMenuItem userDictionaries = item(0, "Add Word to UD", "ユーザ辞書に登録", "Agregar Palabra al DU");
  userDictionaries.popup.push_back(
      item(kCommandFirstUserDictionary, "Top UD\tCtrl+W", "一番上のユーザ辞書\tCtrl+W", "Principio de DU\tCtrl+W"));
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

void PrepareMenu(std::vector<PadMenuItem>& items, bool resident, int language) {
  bool hideSeen = false;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].command == kCommandHide) {
      if (!resident) {
        items.erase(items.begin() + i--);
        continue;
      }
      hideSeen = true;
    }
    if (items[i].command != kCommandExit) continue;
    items[i].text = PadUIText(resident ? PadText::kExitResident : PadText::kExit, language);
    if (resident && !hideSeen) {
      items.insert(items.begin() + i, PadMenuItem{kCommandHide, PadUIText(PadText::kHide, language), {}});
      hideSeen = true;
      ++i;
    }
  }
}

void FillUserDictionaryMenu(std::vector<PadMenuItem>& popup, const std::vector<std::string>& userDictionaries,
                            bool haveEngine, int language) {
  popup.clear();
  if (userDictionaries.empty()) {
    PadMenuItem none{kCommandFirstUserDictionary, PadUIText(PadText::kNoUserDictionaries, language), {}};
    none.enabled = false;
    popup.push_back(none);
    return;
  }
  for (size_t i = 0; i < std::min(userDictionaries.size(), kMaxCommands); ++i) {
    PadMenuItem item{kCommandFirstUserDictionary + static_cast<int>(i), userDictionaries[i], {}};
    if (i == 0) item.text += "\tCtrl+W";
    item.enabled = haveEngine;
    popup.push_back(item);
  }
}

void AddAlternatives(std::vector<PadMenuItem>& items, const std::vector<std::string>& alternatives,
                     const std::string& currentWord, int language) {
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
    if (!checked && alternatives[i] == currentWord) {
      item.checked = true;
      item.enabled = false;
      checked = true;
    }
    popup.popup.push_back(item);
  }
  items.push_back(Separator());
  items.push_back(popup);
}
