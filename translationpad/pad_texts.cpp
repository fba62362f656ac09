// The pad's short texts in the interface language.
#include "translationpad/pad_texts.h"

#include "translationpad/pad_menus.h"

#include "appframework/standard_command_texts.h"
#include "client/ui_language.h"

namespace glanceword {

namespace {

// Chooses the pad's short strings by a language number, with the English, Japanese and Spanish
// wordings passed side by side to Pick. Callers give the language, except in
// GlancewordCommandText, which reads the current interface language itself. A command's text may
// hold a prompt and a tool tip in one string, which CommandPrompt and CommandTip split at the
// first newline. An empty string from PadCommandText means the pad has no text of its own, and
// GlancewordCommandText then asks the framework.
std::string Pick(int language, const char* english, const char* japanese, const char* spanish) {
  return PickByUILanguage<const char*>(language, english, japanese, spanish);
}

}  // namespace

// The order of the tests sets the priority: status 2 with `failed` reads "Error", but status 0
// with `failed` still reads "No Translation Engine". A status that matches no test reads "Idle".
std::string EngineStatusText(int status, bool failed, int language) {
  if (status == kNoEngine)
    return Pick(language, "No Translation Engine", "翻訳エンジンアンロード", "No hay máquina de traducción");
  if (failed) return Pick(language, "Error", "エラー", "Error");
  if (status == kEngineTranslating) return Pick(language, "Translating...", "翻訳中...", "Traduciendo...");
  return Pick(language, "Idle", "待機中", "Inactivo");
}

std::string PadSourceCutText(size_t kept, int language) {
  // The number with its thousands grouped as each language writes them.
  std::string digits = std::to_string(kept), grouped;
  // Languages 0 and 1 get a comma and other numbers a point, so 64000 reads 64,000 or 64.000.
  const char separator = language == 0 || language == 1 ? ',' : '.';
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in when the digits still to come, this one included, are a multiple of
    // three. For 64000 that happens at i = 2, with three left. Without the i > 0 test, 640000
    // would begin with a separator.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += separator;
    grouped += digits[i];
  }
  // The number stands inside the sentence, so each language gives a part before it and a part
  // after it. The spaces around the number belong to those parts and must stay in them.
  return Pick(language, "Only the first ", "先頭の ", "Solo se tomaron los primeros ") + grouped +
         Pick(language, " characters of the text were taken.", " 文字だけを取り込みました。", " caracteres del texto.");
}

std::string PadUndoCommandName(EditCommand command, int language) {
  switch (command) {
    case EditCommand::kTyping: return Pick(language, "Typing", "入力", "escritura");
    case EditCommand::kCut: return Pick(language, "Cut", "切り取り", "Cortar");
    case EditCommand::kClear: return Pick(language, "Clear", "削除", "Despejar");
    case EditCommand::kPaste: return Pick(language, "Paste", "貼り付け", "Pegar");
    // Japanese uses one word for dragging, dropping and both together, so these three cases differ
    // only in English and Spanish.
    case EditCommand::kDrag: return Pick(language, "Drag", "移動", "Arrastrar");
    case EditCommand::kDrop: return Pick(language, "Drop", "移動", "Soltar");
    case EditCommand::kDragAndDrop: return Pick(language, "Drag and Drop", "移動", "Arrastrar y Soltar");
  }
  // Reached only by a value outside the cases above, which gets an empty name.
  return {};
}

std::string PadUIText(PadText text, int language) {
  switch (text) {
    case PadText::kWriteSentenceFailed:
      return Pick(language, "Unknown error processing WriteSentece callback from translation engine",
                  "処理中に翻訳エンジンから不明エラーが検出されました。",
                  "Error desconocido al procesar rellamada de WriteSentece de la máquina de traducción");
    case PadText::kAlternateWords: return Pick(language, "Alternate Words", "別訳語", "Palabras alternas");
    case PadText::kNoAlternates:
      return Pick(language, "No alternates available", "別訳語がありません", "Ninguna palabra alterna disponible");
    case PadText::kNoUserDictionaries:
      return Pick(language, "No User Dictionaries Loaded...", "ユーザ辞書がロードされていません...",
                  "No se cargaron Diccionarios de usuario...");
    // The letter after the ampersand is the menu's access key. Japanese puts it in brackets at the
    // end, as in (&I), and these marks must survive a change of wording.
    case PadText::kHide: return Pick(language, "H&ide", "非表示(&I)", "O&cultar");
    case PadText::kExit: return Pick(language, "E&xit", "Glanceword の終了(&X)", "S&alir");
    case PadText::kNoLexiscope:
      return Pick(language, "There is no Lexiscope available for this translation engine.",
                  "この翻訳エンジンに関しては、Lexiscope は使用できません。",
                  "No hay ningún Lexiscope disponible para esta máquina de traducción.");
    case PadText::kNoUserDictionaryInstalled:
      return Pick(language,
                  "There is no user dictionary installed. Please go to Translations Options and add user dictionary.",
                  "ユーザ辞書がロードされていません。「翻訳設定」でユーザ辞書をロードしてください。",
                  "No hay ningún diccionario de usuario instalado. Vaya a Opciones de traducción y agregue el "
                  "diccionario de usuario.");
    case PadText::kExitResident:
      return Pick(language, "&Disable Glanceword", "Glanceword を終了(&D)", "&Desactivar Glanceword");
    // The name is the same in all languages, so it does not go through Pick.
    case PadText::kProgramName: return "Glanceword";
    case PadText::kNoEngines:
      return Pick(language, "No Translation Engines", "翻訳エンジンがありません", "No hay máquinas de traducción");
    case PadText::kGrabwatchMissing:
      return Pick(language, "The Grabwatch application was not found.",
                  "Grabwatch アプリケーションが見つかりませんでした。", "No se encontró la aplicación Grabwatch.");
    case PadText::kHotKeyTaken:
      // The ^0 is returned as it stands. Nothing here fills it in, so whoever shows this text has
      // to put the hot key in its place, and each translation must keep the mark.
      return Pick(language,
                  "The hot key ^0 is already used by the desktop or another program. Choose another one in the "
                  "Glanceword options.",
                  "ホットキー ^0 はデスクトップまたは他のプログラムで使用されています。Glanceword "
                  "の環境設定で別のキーを選んでください。",
                  "La tecla de acceso rápido ^0 ya la usa el escritorio u otro programa. Elija otra en las "
                  "opciones de Glanceword.");
    case PadText::kOptionsCaption:
      return Pick(language, "Settings for Glanceword", "Glanceword の環境設定", "Preferencias para Glanceword");
  }
  return {};
}

std::string PadCommandText(int command, int language) {
  // The whole range shares one text, so 5100 and 5199 read alike and the dictionary's own name
  // does not appear in it.
  if (command >= 5100 && command <= 5199)
    return Pick(language, "Add the selected word to the given User Dictionary\nAdd Word to UD",
                "選択された語句をユーザ辞書に登録します\nユーザ辞書に登録",
                "Agrega la palabra seleccionada al Diccionario de usuario asignado\nAgregar Palabra al DU");
  switch (command) {
    case 5001:
      return Pick(language, "Configure how Glanceword will behave", "Glanceword の環境設定を行います",
                  "Configura cómo Glanceword funcionará");
    case 5002:
      return Pick(language, "Configure Translation Engine", "翻訳エンジンの詳細を指定します",
                  "Configura Máquina de traducción");
    case 5003: return Pick(language, "Translate", "翻訳", "Traducir");
    case 5004:
      return Pick(language,
                  "Lookup the selected word in all the dictionaries loaded for this document\nLookup word in "
                  "Dictionaries",
                  "選択されている語句を、編集中文書でロードされている辞書から辞書引きします\n辞書引き",
                  "Busca la palabra seleccionada en todos los diccionarios cargados para este documento\nBuscar "
                  "palabra en Diccionarios");
    case 5005:
      return Pick(language, "Edit the list of dictionaries used for the current document\nDictionaries Options",
                  "編集中文書で翻訳に用いる辞書を設定します\nロード中の辞書",
                  "Edita la lista de diccionarios utilizados para el documento actual\nOpciones de Diccionario");
    // A text without a newline is a prompt alone: CommandPrompt gives "Hide" and CommandTip gives
    // nothing.
    case 5009: return Pick(language, "Hide", "非表示", "Ocultar");
    case 5010: return Pick(language, "Displays a Morninghint", "「Morninghint」を表示します", "Muestra un Morninghint");
    case 5011:
      return Pick(language, "Change the hot key settings for Glanceword", "Glanceword のホットキー設定を変更します",
                  "Cambiar las preferencias de la tecla de acceso rápido en Glanceword");
    case 5012:
      return Pick(language, "Edit options for all Zorvander products.\nPrefdeck",
                  "すべての Zorvander 製品に共通するdadidaを編集します\nZorvander dadida",
                  "Edita opciones para todos los productos de Zorvander.\nOpciones compartidas de Zorvander");
  }
  // A new pad command that gets no case above ends here, and GlancewordCommandText then looks its
  // number up among the framework's texts.
  return {};
}

std::string GlancewordCommandText(int command) {
  // The panes' search commands read as the standard Find and Replace.
  constexpr int kStandardFind = 57636, kStandardReplace = 57641;
  // Find Next shares Find's text. The pad's own numbers are exchanged for the standard ones before
  // the framework is asked.
  if (command == kCommandFind || command == kCommandFindNext) return GetLocalizedCommandText(kStandardFind);
  if (command == kCommandReplace) return GetLocalizedCommandText(kStandardReplace);
  std::string own = PadCommandText(command, CurrentUILanguage());
  // The pad's wording wins where it exists, as for 5003. Copy, 57634, has no case in
  // PadCommandText and so goes on to the framework under its own number.
  return own.empty() ? GetLocalizedCommandText(command) : own;
}

// Without a newline, find gives npos and substr then returns the whole text, so a prompt without a
// tip needs no test.
std::string CommandPrompt(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string CommandTip(const std::string& text) {
  const size_t newline = text.find('\n');
  // The test is needed because npos + 1 wraps to 0, which would return the whole prompt as the
  // tip.
  return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

}  // namespace glanceword
