// Keyglint's pop-up menus and the texts set when one opens.
#include "popuptranslator/keyglint_menus.h"

#include <algorithm>

#include "platform/ui/resource_table.h"

// Generated from popuptranslator/dialogs at build time.
void AddKeyglintResources(zr::ui::ResourceTable& table);

namespace keyglint {

namespace {

// Builds the pop-up menus from the program's resource table and words the items that depend on the
// window's state. Each wording is a set of three texts indexed by language, and a language outside
// 0 to 2 is clamped, so 5 gives Spanish.
struct Texts {
  const char* text[3];
  std::string Pick(int language) const { return text[std::clamp(language, 0, 2)]; }
};

}  // namespace

void EnsureKeyglintResources() {
  // The initialiser of a local static runs once, which keeps later calls from adding the resources
  // again; the comma expression merely gives it a value.
  static const bool added = (AddKeyglintResources(zr::ui::ResourceTable::Program()), true);
  (void)added;
}

std::vector<MenuEntry> KeyglintMenu(int menu, int language) {
  EnsureKeyglintResources();
  return zr::ui::LoadMenuTemplate(zr::ui::ResourceTable::Program(), menu, std::clamp(language, 0, 2));
}

std::string TranslateItemText(bool showingTranslation, int language) {
  constexpr Texts kCommit{{"Commit", "確定", "Insertar"}};
  constexpr Texts kTranslate{{"Translate", "翻訳", "Traducir"}};
  // The key's name follows a tab: (true, 0) gives "Commit", a tab, "Enter".
  return (showingTranslation ? kCommit : kTranslate).Pick(language) + "\tEnter";
}

std::string HideItemText(bool hasText, int language) {
  constexpr Texts kHideOpened{{"H&ide", "非表示(&I)", "Oc&ultar"}};
  return kHideOpened.Pick(language) + (hasText ? "" : "\tESC");
}

std::string HotKeyItemText(bool useHotKey, int language) {
  constexpr Texts kEdit{{"Edit Hot &Key...", "ホットキー変更(&K)...", "Editar &tecla de acceso rápido..."}};
  constexpr Texts kAdd{{"Add Hot &Key...", "ホットキー設定(&K)...", "Agregar &tecla de acceso rápido..."}};
  return (useHotKey ? kEdit : kAdd).Pick(language);
}

}  // namespace keyglint
