// The engine error catalogue in English, Japanese and Spanish.
#include "client/engine_error_texts.h"
#include "platform/com/com_error.h"

#include <string_view>

#include "client/ui_language.h"
#include "comdata/validation_details.h"
#include "platform/com/com_values.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"
#include "platform/com/error_args.h"
#include "platform/kernel/code_pages.h"

namespace {

// What fills a text's "%s": nothing, ArgText of arg1, its HRESULT name, the details
// description, the field label, the field label then the misc data, or the misc data.
enum class Filler { None, Arg1, Arg1HResult, Details, Field, FieldThenMisc, Misc };

// One message of the catalogue. The row ties a code to its wording in three languages and to the
// rule for filling the placeholders. Fill goes by the rule alone and does not look at the wording,
// so a text with more or fewer "%s" than its filler supplies would come out wrong.
struct ErrorRow {
  // The lookup key. Both searches take the first row that matches, so a second row with the same
  // code further down would never be reached.
  LONG code;
  // Chosen once for the row, not per language. The three wordings therefore need the same
  // placeholders with the same meaning in the same order.
  Filler filler;
  // English, Japanese and Spanish follow the order in which PickUIText takes its texts; a row with
  // two of them swapped would still compile and show the wrong language.
  const char* english;
  const char* japanese;
  const char* spanish;
};

// The codes have gaps: 8, 14, 24 and 25, for example, have no row, and FormatEngineErrorIn sends
// them to Unknown. The row 9999 is an ordinary entry found by its own number, not a default for
// codes that are missing. A new row can stand anywhere in the table, since the searches do not
// depend on the order, but its code must not be taken yet.
constexpr ErrorRow kCatalogue[] = {
    {1, Filler::Arg1, "Cannot find the dictionary '%s'", "辞書 '%s' が見つかりません",
     "No se encuentra el diccionario '%s'"},
    {2, Filler::Arg1, "Cannot open the dictionary '%s'", "辞書 '%s' を開けません",
     "No se puede abrir el diccionario '%s'"},
    {3, Filler::Arg1, "Cannot open the dictionary '%s' for write", "辞書 '%s' を書き込み用に開けません",
     "No se puede abrir el diccionario '%s' para escritura"},
    {4, Filler::Arg1, "The dictionary '%s' is too old a format (not supported).",
     "辞書 '%s' は古い形式です（サポートされていません）。",
     "El diccionario '%s' tiene un formato demasiado antiguo (no admitido)."},
    {5, Filler::Arg1, "The dictionary '%s' is too new a format (not supported).",
     "辞書 '%s' は新しい形式です（サポートされていません）。",
     "El diccionario '%s' tiene un formato demasiado nuevo (no admitido)."},
    {6, Filler::Arg1, "The dictionary '%s' is in an unrecognized format (wrong type?).",
     "辞書 '%s' は認識できない形式です（種類が違いませんか）。",
     "El diccionario '%s' tiene un formato no reconocido (¿tipo equivocado?)."},
    {7, Filler::None, "Translation canceled (by user).", "翻訳は中断されました。",
     "Traducción cancelada (por usuario)."},
    {9, Filler::Arg1, "Unable to get a read lock on dictionary '%s'. Perhaps it is being updated?",
     "辞書 '%s' の読み取りロックを取得できません。更新中の可能性があります。",
     "No se puede obtener un bloqueo de lectura del diccionario '%s'. ¿Se está actualizando?"},
    {10, Filler::Arg1, "Unable to get a write lock on dictionary '%s'. Perhaps it is being updated?",
     "辞書 '%s' の書き込みロックを取得できません。更新中の可能性があります。",
     "No se puede obtener un bloqueo de escritura del diccionario '%s'. ¿Se está actualizando?"},
    {11, Filler::None, "No System Dictionary specified.", "システム辞書が指定されていません。",
     "No se especificó ningún diccionario del sistema."},
    {12, Filler::None, "More than one System Dictionary specified.", "システム辞書が複数指定されています。",
     "Se especificó más de un diccionario del sistema."},
    {13, Filler::Arg1HResult, "Unknown error message (HRESULT = %s).", "不明なエラーです (HRESULT = %s)。",
     "Mensaje de error desconocido (HRESULT = %s)."},
    {15, Filler::None, "Out of memory (or some similar non-specific error).",
     "メモリが不足しています（または同様の一般的なエラーです）。",
     "Memoria insuficiente (o un error no específico similar)."},
    {16, Filler::None, "The defined Learning directory doesn't exist, or isn't accessible. Learning will be disabled.",
     "指定された学習ディレクトリが存在しないか、アクセスできません。学習は無効になります。",
     "El directorio de aprendizaje definido no existe o no es accesible. Se desactivará el aprendizaje."},
    {17, Filler::None, "The defined Learning directory doesn't exist, or isn't accessible.",
     "指定された学習ディレクトリが存在しないか、アクセスできません。",
     "El directorio de aprendizaje definido no existe o no es accesible."},
    {18, Filler::None, "More than one Technical Dictionary for a particular field specified (duplicate ID).",
     "同じ分野の専門辞書が複数指定されています（IDの重複）。",
     "Se especificó más de un diccionario técnico para un mismo campo (ID duplicado)."},
    {19, Filler::None, "HTML feature not supported with alternate translation.",
     "HTML機能は代替翻訳では使用できません。", "La función HTML no se admite con la traducción alternativa."},
    {20, Filler::None, "SGML feature not supported with alternate translation.",
     "SGML機能は代替翻訳では使用できません。", "La función SGML no se admite con la traducción alternativa."},
    {21, Filler::None, "Cannot find a required system dictionary.", "必要なシステム辞書が見つかりません。",
     "No se encuentra un diccionario del sistema necesario."},
    {22, Filler::None, "Cannot find a required DLL.", "必要なDLLが見つかりません。",
     "No se encuentra una DLL necesaria."},
    {23, Filler::Arg1, "Internal Translation Engine error - [%s].", "翻訳エンジン内部エラー - [%s]。",
     "Error interno de la máquina de traducción - [%s]."},
    {26, Filler::Arg1, "The Learning Directory '%s' must be a full path name.",
     "学習ディレクトリ '%s' は完全パス名で指定してください。",
     "El directorio de aprendizaje '%s' debe ser un nombre de ruta completo."},
    {27, Filler::Arg1, "Cannot find the markup scheme file '%s'", "マークアップスキームファイル '%s' が見つかりません",
     "No se encuentra el archivo de esquema de marcado '%s'"},
    {28, Filler::Arg1, "Ignoring unrecognized input in markup scheme file: '%s'",
     "マークアップスキームファイル内の認識できない入力を無視します: '%s'",
     "Se omite una entrada no reconocida en el archivo de esquema de marcado: '%s'"},
    {29, Filler::Arg1, "Could not read all of markup scheme file '%s'",
     "マークアップスキームファイル '%s' をすべて読み込めませんでした",
     "No se pudo leer todo el archivo de esquema de marcado '%s'"},
    {30, Filler::Arg1, "Ignoring unrecognized attribute in markup scheme file: '%s'",
     "マークアップスキームファイル内の認識できない属性を無視します: '%s'",
     "Se omite un atributo no reconocido en el archivo de esquema de marcado: '%s'"},
    {31, Filler::Arg1, "Ignoring EMPTY attribute because '%s' is also marked as atomic (TREATASEMPTY).",
     "'%s' はアトミック (TREATASEMPTY) にも指定されているため、EMPTY 属性を無視します。",
     "Se omite el atributo EMPTY porque '%s' también está marcado como atómico (TREATASEMPTY)."},
    {32, Filler::None, "Preference has been modified to use a newer dictionary.",
     "新しい辞書を使用するように設定が変更されました。",
     "La preferencia se ha modificado para usar un diccionario más reciente."},
    {33, Filler::Arg1, "Missing required code page: '%s'", "必要なコードページがありません: '%s'",
     "Falta una página de códigos necesaria: '%s'"},
    {34, Filler::None, "More than one User Dictionary specified.", "ユーザ辞書が複数指定されています。",
     "Se especificó más de un diccionario de usuario."},
    {101, Filler::None, "This adjective type requires a preposition", "この形容詞のタイプには前置詞が必要です",
     "Este tipo de adjetivo requiere una preposición"},
    {102, Filler::None, "Particle or preposition does not match that of base form",
     "不変化詞または前置詞が基本形のものと一致しません",
     "La partícula o preposición no coincide con la de la forma base"},
    {103, Filler::None, "Particle and/or preposition required for this type of verb.",
     "この動詞のタイプには不変化詞または前置詞が必要です。",
     "Este tipo de verbo requiere una partícula o preposición."},
    {104, Filler::None, "More semantic atoms than translation engine can use.",
     "意味素性が翻訳エンジンで使用できる数を超えています。",
     "Más átomos semánticos de los que puede usar la máquina de traducción."},
    {105, Filler::Details, "Invalid characters in field. %s", "フィールドに無効な文字があります。%s",
     "Caracteres no válidos en el campo. %s"},
    {106, Filler::None, "Word too long in source inflection.", "原語の活用形の単語が長すぎます。",
     "Palabra demasiado larga en la flexión original."},
    {107, Filler::None, "Too many words in source inflection.", "原語の活用形の単語数が多すぎます。",
     "Demasiadas palabras en la flexión original."},
    {108, Filler::None, "At least one source inflection field must be non-empty.",
     "原語の活用形のフィールドを少なくとも1つ入力してください。",
     "Al menos un campo de flexión original no debe estar vacío."},
    {109, Filler::None, "Translation field cannot be empty.", "訳語のフィールドは空にできません。",
     "El campo de traducción no puede estar vacío."},
    {110, Filler::Details, "String too long. %s", "文字列が長すぎます。%s", "Cadena demasiado larga. %s"},
    {111, Filler::None, "Bad ending for translation and POS.", "訳語と品詞に対して語尾が正しくありません。",
     "Terminación incorrecta para la traducción y la categoría gramatical."},
    {112, Filler::Details, "Value for field out of range. %s", "フィールドの値が範囲外です。%s",
     "Valor del campo fuera de rango. %s"},
    {113, Filler::None, "This part of speech requires a postposition.", "この品詞には後置詞が必要です。",
     "Esta categoría gramatical requiere una posposición."},
    {114, Filler::None, "Postposition invalid.", "後置詞が無効です。", "Posposición no válida."},
    {115, Filler::None, "Postposition unexpected for this POS.", "この品詞に後置詞は指定できません。",
     "Posposición no esperada para esta categoría gramatical."},
    {116, Filler::None, "Verb subtype invalid for non-verb.", "動詞以外に動詞文型は指定できません。",
     "Subtipo de verbo no válido para algo que no es verbo."},
    {117, Filler::None, "Preposition subtype invalid for non-preposition.",
     "前置詞以外に前置詞タイプは指定できません。", "Subtipo de preposición no válido para algo que no es preposición."},
    {118, Filler::None, "Adjective subtype invalid for non-adjective.", "形容詞以外に形容詞文型は指定できません。",
     "Subtipo de adjetivo no válido para algo que no es adjetivo."},
    {119, Filler::Details, "Inflection not valid for this part of speech. %s", "この品詞には無効な活用形です。%s",
     "Flexión no válida para esta categoría gramatical. %s"},
    {120, Filler::Details, "Semantics not expected in this slot for this part of speech. %s",
     "この品詞ではこの欄に意味素性は指定できません。%s",
     "No se esperan rasgos semánticos en esta posición para esta categoría gramatical. %s"},
    {121, Filler::Details, "One or more semantic strings in this slot is invalid. %s",
     "この欄の意味素性の文字列に無効なものがあります。%s",
     "Una o más cadenas semánticas de esta posición no son válidas. %s"},
    {122, Filler::Details, "There should not be an inflected translation for this part of speech. %s",
     "この品詞には活用した形の訳語は指定できません。%s",
     "No debe haber una traducción flexionada para esta categoría gramatical. %s"},
    {123, Filler::None, "The inflected translation is invalid.", "活用した形の訳語が無効です。",
     "La traducción flexionada no es válida."},
    {124, Filler::None, "Invalid verb subtype.", "動詞文型が無効です。", "Subtipo de verbo no válido."},
    {125, Filler::None, "Gender must be specified for this POS.", "この品詞には性の指定が必要です。",
     "Esta categoría gramatical requiere el género."},
    {126, Filler::Details, "Single byte characters cannot be used in %s", "%s には1バイト文字は使用できません",
     "No se pueden usar caracteres de un byte en %s"},
    {127, Filler::Details, "Double byte characters cannot be used in %s", "%s には2バイト文字は使用できません",
     "No se pueden usar caracteres de dos bytes en %s"},
    {128, Filler::Details, "Missing required field. %s", "必須フィールドが入力されていません。%s",
     "Falta un campo obligatorio. %s"},
    {129, Filler::FieldThenMisc, "The end of %s must be '%s'", "%s の末尾は '%s' でなければなりません",
     "El final de %s debe ser '%s'"},
    {130, Filler::None, "Source field cannot be empty.", "原語のフィールドは空にできません。", "..."},
    {131, Filler::None, "Inflection Pattern is not selected.", "活用パターンが選択されていません。", "..."},
    {151, Filler::None,
     "This part of speech requires a postposition that was not specified. A valid postposition has been set.",
     "この品詞には後置詞が必要ですが、指定されていませんでした。有効な後置詞を設定しました。",
     "Esta categoría gramatical requiere una posposición que no se especificó. Se ha establecido una posposición "
     "válida."},
    {152, Filler::None, "Entry already exists within the dictionary.", "この見出し語はすでに辞書にあります。",
     "La entrada ya existe en el diccionario."},
    {153, Filler::None, "Unknown error while attempting to save entry.",
     "見出し語の保存中に不明なエラーが発生しました。", "Error desconocido al intentar guardar la entrada."},
    {154, Filler::None, "This part of speech is not allowed in user dictionaries.",
     "この品詞はユーザ辞書では使用できません。",
     "Esta categoría gramatical no se admite en los diccionarios de usuario."},
    {162, Filler::Field, "The entry cannot be saved when the %s is empty.", "%s が空のため、登録できません。",
     "%s ..."},
    {163, Filler::Field, "The entry cannot be saved when the %s contains 1-byte KATAKANA.",
     "%s に半角カタカナが含まれているため、登録できません。", "%s ..."},
    {164, Filler::Field, "The entry cannot be saved when the %s contains 1-byte character.",
     "%s に半角文字が含まれているため、登録できません。", "%s"},
    {165, Filler::FieldThenMisc, "The entry cannot be saved because the end of the %s is not '%s'.",
     "%s の末尾が '%s' でないため、登録できません。", "%s '%s' ..."},
    {166, Filler::Field, "The entry cannot be saved because the %s is not valid.", "%s が無効なため、登録できません。",
     "%s ..."},
    {167, Filler::None, "The entry cannot be saved when no Features have been selected.",
     "意味素性が選択されていないため、登録できません。", "Semantics"},
    {168, Filler::None,
     "The entry cannot be saved when the end of Source is not valid. (Source must be SYUUSI-KEI form.)",
     "原語の末尾が無効なため、登録できません。（原語は終止形にしてください。）", "..."},
    {169, Filler::Field,
     "The entry cannot be saved because the %s is too long. (Limit number of Japanese characters is 20.)",
     "%s が長すぎるため、登録できません。（日本語の文字数の上限は20文字です。）", "%s ..."},
    {170, Filler::Field, "The entry cannot be saved because the %s is too long. (Limit number of characters is 47.)",
     "%s が長すぎるため、登録できません。（文字数の上限は47文字です。）", "%s ..."},
    {171, Filler::Field, "The entry cannot be saved because the %s is too long. (Limit number of characters is 50.)",
     "%s が長すぎるため、登録できません。（文字数の上限は50文字です。）", "%s ..."},
    {172, Filler::Misc, "The entry cannot be saved because '%s' already exists within the User Dictionary.",
     "'%s' はすでにユーザ辞書にあるため、登録できません。", "%s ..."},
    {173, Filler::None,
     "The entry cannot be saved because the entries' number exceeds the limit (30,000) or available memory became "
     "low.",
     "登録語数が上限（30,000語）を超えたか、メモリが不足したため、登録できません。", "..."},
    {9999, Filler::None, "Unknown translation engine error.", "不明な翻訳エンジンエラーが発生しました。",
     "Error de máquina de traducción desconocido."},
};

// The name of one user-dictionary field in the three languages, found by the field code that a
// validation details object reports.
struct FieldLabel {
  LONG code;
  const char* english;
  const char* japanese;
  const char* spanish;
};

// In English and Spanish the labels 1 to 6 end in a full stop and a space. That ending is part of
// the label, because DescribeUDValidationErrorDetails joins its pieces without adding a separator.
// The codes 14 to 20 have no row and give an empty label.
constexpr FieldLabel kFieldLabels[] = {
    {1, "Gross POS. ", "品詞", "CG general. "},
    {2, "Verb subtype. ", "動詞文型", "Subtipo de verbo. "},
    {3, "Preposition subtype. ", "前置詞タイプ", "Subtipo de preposición. "},
    {4, "Adjective subtype. ", "形容詞文型", "Subtipo de adjetivo. "},
    {5, "Always-use. ", "優先使用", "Siempre usar. "},
    {6, "Learning counts. ", "学習用カウント", "Conteo de aprendizaje. "},
    {7, "Flags", "フラグ", "Indicadores"},
    {8, "Inflections", "活用形", "Flexiones"},
    {9, "Semantics", "意味素性", "Semántica"},
    {10, "Translation", "訳語", "Traducción"},
    {11, "Inflected Translation", "活用した形の訳語", "Traducción flexional"},
    {12, "Postposition", "前置詞", "Posposición"},
    {13, "Source", "原語", "Original"},
    {21, "Japanese", "日本語", "Japanese"},
    {22, "English", "英語", "English"},
    {23, "Plural", "複数形", "Plural"},
    {24, "VerbAdverb", "修飾語", "VerbAdverb"},
    {25, "Past", "過去形", "Past"},
    {26, "PastParticiple", "過去分詞形", "PastParticiple"},
    {27, "Comparative", "比較級", "Comparative"},
    {28, "Superlative", "最上級", "Superlative"},
    {29, "EAdvLex", "連用形の英訳", "EAdvLex"},
};

// Takes the length from the caller instead of looking for a closing zero, so that a BSTR with a
// zero inside is converted whole. A null pointer is acceptable as long as the length is 0.
std::string Utf8(const OLECHAR* text, size_t length) { return zr::Utf16ToUtf8(std::u16string_view(text, length)); }

// An argument's text as ErrorArgText words it, but a text argument in UTF-8: the engine's
// arguments name entries, dictionaries and paths in any script.
std::string ArgText(const VARIANT* arg) {
  // A null argument, a VT_I4 and a VT_ERROR keep the wording of the shared helper. Everything else
  // goes through the conversion below, which keeps characters of any script.
  if (!arg || V_VT(arg) == VT_I4 || V_VT(arg) == VT_ERROR) return zr::ErrorArgText(arg);
  // Receives the converted copy, so the caller's argument keeps its type and value.
  zr::Variant text;
  // A value that COM cannot turn into text becomes an empty string and raises nothing. The message
  // still reaches the person, with a blank in place of the argument.
  if (FAILED(VariantChangeType(text.Get(), arg, 0, VT_BSTR))) return {};
  // SysStringLen answers 0 for a null BSTR, so an argument with null text gives "" here.
  return Utf8(V_BSTR(text.Get()), SysStringLen(V_BSTR(text.Get())));
}

// An HRESULT argument's name, any other argument's ArgText.
std::string ArgHResultText(const VARIANT* arg) {
  // These are the two types in which an HRESULT arrives as a number. The null test must come first
  // because V_VT reads through the pointer; a null argument falls through to ArgText, which
  // accepts it.
  if (arg && (V_VT(arg) == VT_I4 || V_VT(arg) == VT_ERROR)) return zr::ErrorArgHResultText(arg);
  return ArgText(arg);
}

// Asks the argument for its validation details, reads the field code from them and looks the label
// up. An argument without details gives "", and so does a code that kFieldLabels lacks; the
// placeholder is then replaced by nothing.
std::string FieldLabelOf(int language, const VARIANT* arg) {
  zr::ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
  return details ? UDValidationFieldLabel(language, ValidationFieldCode(*details)) : std::string();
}

// Goes the same way as FieldLabelOf, but takes the free text of the details object and converts it
// from UTF-16. The text comes as the object gives it, so it does not depend on the language.
std::string MiscDataOf(const VARIANT* arg) {
  zr::ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
  return details ? zr::Utf16ToUtf8(ValidationMiscData(*details)) : std::string();
}

// Words a code that has no row, so that nothing the engine reported is lost. With code 8, the text
// arguments "a", "b", "c" and "d" and the summary "x", the English result is "Unknown error
// message (#8,a,b,c,d)- [x]".
std::string Unknown(int language, LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                    const VARIANT* arg4, BSTR summary) {
  // Each wording holds six placeholders in the order code, four arguments, summary. The values are
  // handed out by position, so a translation cannot change that order.
  std::string format = PickUIText(language, "Unknown error message (#%d,%s,%s,%s,%s)- [%s]",
                                  "原因不明のエラーです (#%d,%s,%s,%s,%s)- [%s]",
                                  "Mensaje de error desconocido (#%d,%s,%s,%s,%s)- [%s]");
  // The code is already text here, which is why "%d" and "%s" are treated alike below. A missing
  // summary becomes "" but still takes its place in the array, so that the brackets are left empty
  // and no placeholder is left standing.
  const std::string texts[] = {std::to_string(code), ArgText(arg1),
                               ArgText(arg2),        ArgText(arg3),
                               ArgText(arg4),        summary ? Utf8(summary, SysStringLen(summary)) : std::string()};
  std::string out;
  // Index of the next value to hand out; it moves on with each placeholder that is filled.
  size_t next = 0;
  // Walking byte by byte is right for the Japanese and Spanish texts too: in UTF-8 the byte for
  // "%" never occurs inside a longer character.
  for (size_t i = 0; i < format.size(); ++i) {
    // The length test comes before the look at the next byte, so a "%" at the very end is copied
    // as it is. The test of next keeps the index inside the six values; a seventh placeholder
    // would stay in the text unfilled.
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 's' || format[i + 1] == 'd') && next < 6) {
      // The value goes straight to the output and is not scanned again, so a "%s" inside an
      // argument or the summary appears as written and uses up no later value.
      out += texts[next++];
      // Steps over the letter of the placeholder; the loop's own increment then moves past it to
      // the next character.
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// The row's text in `format` with its "%s" filled from the first argument.
std::string Fill(const ErrorRow& row, const std::string& format, int language, const VARIANT* arg1) {
  // Only the first argument takes part in catalogued messages. Fillers that read a details object
  // can throw when a call on that object fails, and the exception passes through to whoever asked
  // for the message.
  switch (row.filler) {
    // The format is returned as it stands, so a "%s" in the wording of such a code is not
    // replaced.
    case Filler::None: return format;
    case Filler::Arg1: return zr::FillMessage(format, ArgText(arg1));
    // Used for a row whose argument is a result code: a number is given by its HRESULT name, while
    // a text argument is still shown as text.
    case Filler::Arg1HResult: return zr::FillMessage(format, ArgHResultText(arg1));
    // The details become one run of text that takes a single placeholder: the label, the
    // inflection if there is one, and the misc data.
    case Filler::Details: return zr::FillMessage(format, DescribeUDValidationErrorDetails(language, arg1));
    case Filler::Field: return zr::FillMessage(format, FieldLabelOf(language, arg1));
    // Two values for two placeholders, the label first. For code 129 with field 13 and the misc
    // data "x", the English text is "The end of Source must be 'x'". A wording that named the
    // ending before the field would get them the wrong way round.
    case Filler::FieldThenMisc: return zr::FillMessage(format, FieldLabelOf(language, arg1), MiscDataOf(arg1));
    case Filler::Misc: return zr::FillMessage(format, MiscDataOf(arg1));
  }
  // Each enumerator returns inside the switch, so this is reached only by a value outside the
  // enumeration. A new enumerator needs its own case, or its messages would come out here with the
  // placeholders unfilled.
  return format;
}

}  // namespace

// The catalogue serves here only to tell whether the code is known and how its argument is used;
// its own wording is left aside. The language still matters, because field labels and the
// inflection text are inserted in it. With code 1, the format "No '%s'" and the text argument "x",
// the result is "No 'x'".
std::optional<std::string> FormatEngineErrorAs(int language, LONG code, const std::string& format,
                                               const VARIANT* arg1) {
  for (const ErrorRow& row : kCatalogue)
    if (row.code == code) return Fill(row, format, language, arg1);
  // Kept apart from an empty string, so the caller can tell an unknown code from a message without
  // text and fall back on FormatEngineErrorIn.
  return std::nullopt;
}

// Searches the table by code and returns the label with any trailing stop and space it has.
// Callers that put it into a sentence or join it to other text get it untrimmed.
std::string UDValidationFieldLabel(int language, LONG fieldCode) {
  for (const FieldLabel& label : kFieldLabels)
    if (label.code == fieldCode) return PickUIText(language, label.english, label.japanese, label.spanish);
  // An unlisted code is no error: the message around it is still worth showing without the label.
  return {};
}

// Joins up to three pieces in a fixed order. Field 1 with the inflection "x" and the misc data "y"
// gives "Gross POS. Inflection = 'x'. y" in English.
std::string DescribeUDValidationErrorDetails(int language, const VARIANT* arg) {
  zr::ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
  // Null here means the argument offers no validation details. The empty answer leaves the rest of
  // the message intact.
  if (!details) return {};
  // The three reads come before any text is put together, so a failing call on the object throws
  // without a half-built description.
  const LONG field = ValidationFieldCode(*details);
  const std::u16string inflection = ValidationInflection(*details);
  const std::u16string misc = ValidationMiscData(*details);
  std::string text = UDValidationFieldLabel(language, field);
  // The length is counted in UTF-16 units, before the conversion: 255 units are still shown, while
  // 256 or more drop this piece alone. The label and the misc data are kept either way.
  if (!inflection.empty() && inflection.size() < 256)
    text += zr::FillMessage(PickUIText(language, "Inflection = '%s'. ", "活用形 = '%s'. ", "Flexión = '%s'. "),
                            zr::Utf16ToUtf8(inflection));
  // The misc data closes the text even when the inflection was left out, and an empty one adds
  // nothing.
  return text + zr::Utf16ToUtf8(misc);
}

// Looks the code up first and gives everything to Unknown when there is no row. For a catalogued
// code the second to fourth arguments and the summary do not appear in the result.
std::string FormatEngineErrorIn(int language, LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                                const VARIANT* arg4, BSTR summary) {
  for (const ErrorRow& row : kCatalogue)
    if (row.code == code)
      return Fill(row, PickUIText(language, row.english, row.japanese, row.spanish), language, arg1);
  // The one path on which all four arguments and the summary are shown, since no row says which of
  // them matter.
  return Unknown(language, code, arg1, arg2, arg3, arg4, summary);
}

// The first parameter, the severity, has no name because nothing reads it. The interface language
// is asked for at each call and not kept here, so a message is worded for the language in force
// when it is built.
std::string FormatEngineError(LONG, LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                              const VARIANT* arg4, BSTR summary) {
  return FormatEngineErrorIn(CurrentUILanguage(), code, arg1, arg2, arg3, arg4, summary);
}
