// The workbench's short texts in the three interface languages: part-of-speech labels, language
// names, the proposed name of a new user dictionary and the no-dictionary notice.
#pragma once

#include <cstdint>
#include <string>

#include "appframework/ui_texts.h"

// The label shown beside an entry: "n", "vt", "adj"... (the part of speech compared without
// letter case; a verb's subtype exactly); "Unknown" for anything else.
std::string PartOfSpeechAbbreviation(const std::u16string& partOfSpeech, const std::u16string& verbType);
// "English", "Japanese"... (exact case) in the interface language; any other name unchanged.
std::string LanguageDisplayName(const std::string& name);
// A preference value read as the C library's atoi does: leading digits, none giving 0; true
// when not 0.
bool PreferenceTextIsTrue(const std::string& value);

inline constexpr UIText kEngineLoadFailed{"Attempt to load translation engine failed",
                                          "翻訳エンジンを読み込めませんでした",
                                          "No se pudo cargar la máquina de traducción"};
inline constexpr UIText kNoEngineForFileType{"No engine is associated with that kind of file",
                                             "このファイルに対応する翻訳エンジンが見つかりません",
                                             "Ninguna máquina está asociada con esa clase de archivo"};
// The progress window's count of entries processed.
inline constexpr UIText kProcessed{"Processed %d", "%d 個を処理しました。", "%d procesado"};
inline constexpr UIText kDefaultNewDictionaryName{"UserDictionary", "ユーザ辞書", "Diccionario de usuario"};
inline constexpr UIText kNoDictionaryChosen{
    "No dictionary has been chosen. Use 'Open' or 'Open Defaults for Language Pair' from the File menu to select one "
    "or more dictionaries to browse.",
    "辞書が選択されていません。[ファイル] メニューの [開く] または [翻訳エンジンに対応するデフォルト辞書を開く] "
    "を使用して、表示する辞書を 1 つ以上選択してください。",
    "No se ha elegido ningún diccionario. Use 'Abrir' o 'Abrir diccionarios predeterminados del par de idiomas' del "
    "menú Archivo para seleccionar uno o más diccionarios que examinar."};
// A command the engine refused: the text with its code (0x%08X). The engine's end is told in the
// words every program uses (EngineLossText).
std::string CommandFailureText(int32_t result);

inline constexpr UIText kOperationQuitting{"quitting", "終了する", "saliendo"};
inline constexpr UIText kOperationDoingLookup{"doing lookup", "検索する", "realizando búsqueda"};
