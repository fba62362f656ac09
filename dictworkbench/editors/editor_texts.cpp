// The entry editor panel's texts in the three interface languages.
#include "dictworkbench/editors/editor_texts.h"

#include "client/ui_language.h"

namespace {

// Supplies the panel's wording by choosing among English, Japanese and Spanish literals with the
// language number the caller passes. The placeholder messages, save reasons and menu texts that
// need translating go through this one helper, which keeps the three versions of a text side by
// side. Nothing is stored between calls, so a changed interface language shows up once a caller
// asks again.
std::string Pick(int language, const char* english, const char* japanese, const char* spanish) {
  return PickByUILanguage<std::string>(language, english, japanese, spanish);
}

}  // namespace

std::string PlaceholderMessage(PlaceholderView view, int language) {
  switch (view) {
    // Blank is a message like the others: the panel still has a placeholder view for it, one that
    // shows no words.
    case PlaceholderView::kEmpty: return {};
    case PlaceholderView::kNoEntry:
      return Pick(language, "No entry has been found.", "エントリが見つかりませんでした。",
                  "No se ha encontrado ninguna entrada.");
    case PlaceholderView::kSeveralEntries:
      return Pick(language,
                  "More than one entry has been selected. Click on an entry in the Details Pane to see its "
                  "properties.",
                  "複数のエントリが選択されています。エントリ項目ウィンドウで見たいエントリを１つだけクリックしてくだ"
                  "さい。",
                  "Se ha seleccionado más de una entrada.  Haga clic en una entrada en el panel Detalles para ver sus "
                  "propiedades.");
    case PlaceholderView::kCannotDisplay:
      return Pick(language, "This entry cannot display properties.", "このエントリの項目は表示できません。",
                  "No se pueden mostrar propiedades de esta entrada.");
  }
  // Reached only with a value outside the enum. Leaving out a default case lets compilers warn
  // when a new enumerator has no text.
  return {};
}

std::string SaveReasonText(SaveReason reason, int language) {
  switch (reason) {
    case SaveReason::kNavigating: return Pick(language, "navigating", "ジャンプする", "navegando");
    case SaveReason::kClosing: return Pick(language, "closing", "ウィンドウを閉じる", "cerrando");
    case SaveReason::kAddingNewEntry:
      return Pick(language, "adding new entry", "新規エントリを追加する", "agregando nueva entrada");
  }
  return {};
}

MenuItem EditorContextMenu(int language) {
  MenuItem menu;
  menu.isPopup = true;
  auto add = [&](int command, std::string text) {
    MenuItem item;
    item.command = command;
    item.text = std::move(text);
    menu.popup.push_back(std::move(item));
  };
  // The command is the first of a range with one number per user dictionary, counted from 0:
  // kCmdFirstNewEntryIn + 1 means the second dictionary.
  add(kCmdFirstNewEntryIn, Pick(language, "&New Entry", "新規エントリ(&N)", "&Nueva entrada"));
  // In a Windows menu the part after the tab is the shortcut column. It is still part of the text
  // that editors get and send back.
  add(kCmdSaveEntry, Pick(language, "&Save Entry\tCtrl+S", "エントリ保存(&S)\tCtrl+S", "&Guardar entrada\tCtrl+S"));
  add(kCmdRevertEntry, Pick(language, "&Revert Entry", "エントリ復旧(&R)", "&Revertir entrada"));
  add(kCmdEditorOptions, Pick(language, "Dictionary Entry Editor &Options...", "詳細表示ウィンドウの環境設定(O)...",
                              "&Opciones de Dictionary Entry Editor..."));
  // Added without a text because the wording depends on the panel's present state; whoever shows
  // the menu must run the update handler first.
  add(kCmdMaximizeEditor, {});
  return menu;
}
