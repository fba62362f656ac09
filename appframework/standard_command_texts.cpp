// The built-in table of the standard commands' texts and the look-up behind it.
#include "appframework/standard_command_texts.h"

#include "client/ui_language.h"

namespace {

// One text for the ids first..last.
struct StandardText {
  // Both ends belong to the range. A single command repeats its id in first and last, while 57616
  // to 57631 lets sixteen ids share one text.
  int first;
  // Inclusive: 57652 still finds the tiling text that starts at 57651, and 57653 goes on to the
  // splitting text. A new range must not reach into its neighbour, or the earlier entry would win
  // for the shared ids.
  int last;
  // The wording in English, Japanese and Spanish, in that order. In each, the part before the
  // first newline is the prompt and the part after it the tool tip; a text without a newline, such
  // as that of 57345, is all prompt. The newline has to stand in all three languages alike, or the
  // prompt would change its extent with the language.
  UIText text;
};

// In ascending order of id; a text beginning with a newline has only a tool tip.
constexpr StandardText kStandardTexts[] = {
    {813, 813, {"\nChoose Translation Engine", "\n翻訳エンジンの選択", "\nElegir motor de traducción"}},
    {814, 814, {"\nConfigure Translation Engine", "\n翻訳エンジンの設定", "\nConfigurar motor de traducción"}},
    {57345,
     57345,
     {"For Help, press F1", "ヘルプを表示するには F1 キーを押してください", "Para obtener Ayuda, presione F1"}},
    {57346,
     57346,
     {"Selects an object about which to get Help", "ヘルプを表示する対象を選択します",
      "Selecciona un objeto sobre el que obtener Ayuda"}},
    {57600,
     57600,
     {"Create a new document\nNew", "新しい文書を作成します\n新規作成", "Crea un documento nuevo\nNuevo"}},
    {57601,
     57601,
     {"Open an existing document\nOpen", "既存の文書を開きます\n開く", "Abre un documento existente\nAbrir"}},
    {57602,
     57602,
     {"Close the active document\nClose", "作業中の文書を閉じます\n閉じる", "Cierra el documento activo\nCerrar"}},
    {57603,
     57603,
     {"Save the active document\nSave", "作業中の文書を保存します\n上書き保存", "Guarda el documento activo\nGuardar"}},
    {57604,
     57604,
     {"Save the active document with a new name\nSave As", "作業中の文書に名前を付けて保存します\n名前を付けて保存",
      "Guarda el documento activo con un nombre nuevo\nGuardar como"}},
    {57605,
     57605,
     {"Change the printing options\nPage Setup", "印刷オプションを変更します\nページ設定",
      "Cambia las opciones de impresión\nConfigurar página"}},
    {57606,
     57606,
     {"Change the printer and printing options\nPrint Setup", "プリンタと印刷オプションを変更します\nプリンタの設定",
      "Cambia la impresora y las opciones de impresión\nConfigurar impresión"}},
    {57607,
     57607,
     {"Print the active document\nPrint", "作業中の文書を印刷します\n印刷", "Imprime el documento activo\nImprimir"}},
    {57609,
     57609,
     {"Display full pages\nPrint Preview", "ページ全体を表示します\n印刷プレビュー",
      "Muestra páginas completas\nVista preliminar"}},
    {57616, 57631, {"Open this document", "この文書を開きます", "Abre este documento"}},
    {57632, 57632, {"Erase the selection\nErase", "選択範囲を消去します\n消去", "Borra la selección\nBorrar"}},
    {57633, 57633, {"Erase everything\nErase All", "すべて消去します\nすべて消去", "Borra todo\nBorrar todo"}},
    {57634,
     57634,
     {"Copy the selection and put it on the Clipboard\nCopy", "選択範囲をコピーしてクリップボードに保存します\nコピー",
      "Copia la selección y la pone en el Portapapeles\nCopiar"}},
    {57635,
     57635,
     {"Cut the selection and put it on the Clipboard\nCut", "選択範囲を切り取ってクリップボードに保存します\n切り取り",
      "Corta la selección y la pone en el Portapapeles\nCortar"}},
    {57636,
     57636,
     {"Find the specified text\nFind", "指定した文字列を検索します\n検索", "Busca el texto especificado\nBuscar"}},
    {57637,
     57637,
     {"Insert Clipboard contents\nPaste", "クリップボードの内容を貼り付けます\n貼り付け",
      "Inserta el contenido del Portapapeles\nPegar"}},
    {57640,
     57640,
     {"Repeat the last action\nRepeat", "直前の操作を繰り返します\n繰り返し", "Repite la última acción\nRepetir"}},
    {57641,
     57641,
     {"Replace specific text with different text\nReplace", "指定した文字列を別の文字列で置換します\n置換",
      "Reemplaza un texto específico por otro\nReemplazar"}},
    {57642,
     57642,
     {"Select the entire document\nSelect All", "文書全体を選択します\nすべて選択",
      "Selecciona todo el documento\nSeleccionar todo"}},
    {57643,
     57643,
     {"Undo the last action\nUndo", "直前の操作を元に戻します\n元に戻す", "Deshace la última acción\nDeshacer"}},
    {57644,
     57644,
     {"Redo the previously undone action\nRedo", "元に戻した操作をやり直します\nやり直し",
      "Rehace la acción deshecha anteriormente\nRehacer"}},
    {57648,
     57648,
     {"Open another window for the active document\nNew Window",
      "作業中の文書を別のウィンドウで開きます\n新しいウィンドウ",
      "Abre otra ventana para el documento activo\nNueva ventana"}},
    {57649,
     57649,
     {"Arrange icons at the bottom of the window\nArrange Icons",
      "ウィンドウの下部にアイコンを整列します\nアイコンの整列",
      "Organiza los iconos en la parte inferior de la ventana\nOrganizar iconos"}},
    {57650,
     57650,
     {"Arrange windows so they overlap\nCascade Windows", "ウィンドウを重ねて表示します\n重ねて表示",
      "Organiza las ventanas superpuestas\nVentanas en cascada"}},
    {57651,
     57652,
     {"Arrange windows as non-overlapping tiles\nTile Windows", "ウィンドウを並べて表示します\n並べて表示",
      "Organiza las ventanas en mosaico sin superponerlas\nVentanas en mosaico"}},
    {57653,
     57653,
     {"Split the active window into panes\nSplit", "作業中のウィンドウを分割します\n分割",
      "Divide la ventana activa en paneles\nDividir"}},
    {57664,
     57664,
     {"Display program information, version number and copyright\nAbout",
      "プログラム情報、バージョン、著作権を表示します\nバージョン情報",
      "Muestra información del programa, número de versión y copyright\nAcerca de"}},
    {57665,
     57665,
     {"Quit the application; prompts to save documents\nExit", "アプリケーションを終了し、文書の保存を確認します\n終了",
      "Sale de la aplicación; pregunta si desea guardar los documentos\nSalir"}},
    {57666, 57666, {"Opens Help", "ヘルプを開きます", "Abre la Ayuda"}},
    {57667, 57667, {"List Help topics", "ヘルプのトピックを一覧表示します", "Muestra los temas de Ayuda"}},
    {57668,
     57668,
     {"Display instructions about how to use help", "ヘルプの使い方を表示します",
      "Muestra instrucciones sobre cómo usar la Ayuda"}},
    {57669,
     57669,
     {"Display help for clicked on buttons, menus and windows",
      "クリックしたボタン、メニュー、ウィンドウのヘルプを表示します",
      "Muestra la Ayuda de los botones, menús y ventanas en que se hace clic"}},
    {57670,
     57670,
     {"Browse the online documentation\nHelp", "オンライン ドキュメントを表示します\nヘルプ",
      "Consulta la documentación en línea\nAyuda"}},
    {57680,
     57680,
     {"Switch to the next window pane\nNext Pane", "次のウィンドウ ペインに切り替えます\n次のペイン",
      "Cambia al siguiente panel de la ventana\nPanel siguiente"}},
    {57681,
     57681,
     {"Switch back to the previous window pane\nPrevious Pane", "前のウィンドウ ペインに戻ります\n前のペイン",
      "Vuelve al panel anterior de la ventana\nPanel anterior"}},
    {61184,
     61184,
     {"\nChange the window size", "\nウィンドウのサイズを変更します", "\nCambia el tamaño de la ventana"}},
    {61185,
     61185,
     {"\nChange the window position", "\nウィンドウの位置を変更します", "\nCambia la posición de la ventana"}},
    {61186,
     61186,
     {"\nReduce the window to an icon", "\nウィンドウをアイコン化します", "\nReduce la ventana a un icono"}},
    {61187,
     61187,
     {"\nEnlarge the window to full size", "\nウィンドウを最大表示します", "\nAmplía la ventana al tamaño completo"}},
    {61188,
     61188,
     {"\nSwitch to the next document window", "\n次の文書ウィンドウに切り替えます",
      "\nCambia a la siguiente ventana de documento"}},
    {61189,
     61189,
     {"\nSwitch to the previous document window", "\n前の文書ウィンドウに切り替えます",
      "\nCambia a la ventana de documento anterior"}},
    {61190,
     61190,
     {"\nClose the active window and prompts to save the documents",
      "\n作業中のウィンドウを閉じ、文書の保存を確認します",
      "\nCierra la ventana activa y pregunta si desea guardar los documentos"}},
    {61202,
     61202,
     {"\nRestore the window to normal size", "\nウィンドウを通常のサイズに戻します",
      "\nRestaura la ventana a su tamaño normal"}},
    {61203, 61203, {"\nActivate Task List", "\nタスク一覧をアクティブにします", "\nActiva la lista de tareas"}},
    {61215, 61215, {"Activate this window", "このウィンドウをアクティブにします", "Activa esta ventana"}},
    {61445,
     61445,
     {"\nClose print preview mode", "\n印刷プレビューを終了します", "\nCierra el modo de vista preliminar"}},
};

// Walks the table from the top and returns the first entry whose range holds the id. The ranges do
// not overlap, so at most one entry can match. The pointer leads into the constant table itself:
// it stays valid for the whole run and the caller must not free it.
const UIText* FindStandardText(int id) {
  for (const StandardText& entry : kStandardTexts) {
    if (id >= entry.first && id <= entry.last) return &entry.text;
  }
  // Reached for ids below, above or between the ranges, such as 57608, which lies between the
  // entries for 57607 and 57609. Null is what sends GetLocalizedCommandText on to the program's
  // own strings.
  return nullptr;
}

}  // namespace

// Stores one string as three table entries, one per language, each named by the id together with
// its language. The result tells whether this call added them, so a false answer means the id was
// taken and the given text was not used.
bool AddLocalizedString(zr::ui::ResourceTable& table, int id, const UIText& text) {
  // The English entry stands for all three: it is the only one looked up, and the three are added
  // together below. Code that puts an English entry for an id into the table by another way
  // therefore also keeps the Japanese and Spanish texts given here from being added.
  if (table.Find(kStringResourceType, zr::ui::MakeResourceName(id, kUILanguageEnglish))) return false;
  table.Add(kStringResourceType, zr::ui::MakeResourceName(id, kUILanguageEnglish), text.english);
  table.Add(kStringResourceType, zr::ui::MakeResourceName(id, kUILanguageJapanese), text.japanese);
  table.Add(kStringResourceType, zr::ui::MakeResourceName(id, kUILanguageSpanish), text.spanish);
  return true;
}

// Looks in the built-in table first and in the program's strings only when that has no entry. A
// program string under a standard id, say 57601, is therefore never returned from here; a
// program's own commands need ids outside the built-in ranges.
std::string GetLocalizedCommandText(int id, const zr::ui::ResourceTable& programStrings) {
  if (const UIText* text = FindStandardText(id)) return text->Pick();
  // This name is made from the id alone, while AddLocalizedString names its entries by id and
  // language. The language is left to MakeResourceName, whose result must equal one of those three
  // names for such a string to be found.
  const std::string* own = programStrings.Find(kStringResourceType, MakeResourceName(id));
  // The string is copied, so the caller's text does not depend on the table afterwards. An id
  // known to neither source gives an empty string, which the caller cannot tell from a stored text
  // that is empty.
  return own ? *own : std::string();
}

std::string GetLocalizedCommandText(int id) { return GetLocalizedCommandText(id, zr::ui::ResourceTable::Program()); }

// Takes the whole command text, from whichever source has it, and cuts off the tool tip, so
// standard and program strings follow the same newline rule.
std::string GetLocalizedCommandPrompt(int id, const zr::ui::ResourceTable& programStrings) {
  std::string text = GetLocalizedCommandText(id, programStrings);
  // For "Open an existing document\nOpen" this leaves "Open an existing document". Without a
  // newline find gives npos and substr keeps the whole text; with a leading newline, as for 813,
  // it gives 0 and the prompt is empty. An empty text passes through unchanged.
  return text.substr(0, text.find('\n'));
}

// The same cut, with the running program's table as the second source; the built-in texts still
// come first.
std::string GetLocalizedCommandPrompt(int id) {
  return GetLocalizedCommandPrompt(id, zr::ui::ResourceTable::Program());
}
