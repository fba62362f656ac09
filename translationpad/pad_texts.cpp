// The pad's short texts in the interface language.
#include "translationpad/pad_texts.h"

#include "client/ui_language.h"

namespace {

std::string Pick(int language, const char* english, const char* japanese, const char* spanish) {
  return PickByUILanguage<const char*>(language, english, japanese, spanish);
}

}  // namespace

std::string EngineStatusText(int status, bool failed, int language) {
  if (status == kNoEngine)
    return Pick(language, "No Translation Engine", "翻訳エンジンアンロード", "No hay máquina de traducción");
  if (failed) return Pick(language, "Error", "エラー", "Error");
  if (status == kEngineTranslating) return Pick(language, "Translating...", "翻訳中...", "Traduciendo...");
  return Pick(language, "Idle", "待機中", "Inactivo");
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
    case PadText::kHide: return Pick(language, "H&ide", "非表示(&I)", "O&cultar");
    case PadText::kExit: return Pick(language, "E&xit", "Glanceword の終了(&X)", "S&alir");
    case PadText::kExitResident:
      return Pick(language, "&Disable Glanceword", "Glanceword を終了(&D)", "&Desactivar Glanceword");
    case PadText::kProgramName: return "Glanceword";
  }
  return {};
}
