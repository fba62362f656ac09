// The settings applet's application information and engine error texts.
#include "settingsapplet/applet_info.h"

#include "client/engine_error_texts.h"
#include "client/ui_language.h"

namespace prefdeck {

std::string AppletTitle() {
  // Any index other than English gets the Japanese title, the same split that DescribeEngineError
  // makes.
  return CurrentUILanguage() == kUILanguageEnglish ? "Prefdeck Control Panel"
                                                   : "Zorvander プレフデックコントロールパネル";
}

std::string ECInfo::GetProductName() { return "Prefdeck Control Panel"; }

namespace {

// One engine error code with its applet text. The codes in the table are distinct, so at most one
// row can match.
struct JapaneseRow {
  LONG code;
  const char* text;
};

// The applet's Japanese wording where it differs from the client library's; each "%s" is filled
// as the library fills that code's.
constexpr JapaneseRow kJapanese[] = {
    {4, "辞書 '%s' のフォーマットは認識できません。互換性のない旧バージョンです。"},
    {5, "辞書 '%s' のフォーマットは認識できません。"},
    {6, "辞書 '%s' のフォーマットは認識できません。"},
    {13, "原因不明のエラーです (HRESULT = %s)."},
    {16, "指定された学習情報フォルダは、存在しないか、あるいはアクセスできません。学習情報は使われません。"},
    {104, "翻訳エンジンが受け付けられる（８個）以上の意味素性が登録されています。"},
    {126, "%sには半角文字は使用できません。"},
    {127, "%sには全角文字は使用できません。"},
    {129, "%sの語尾が '%s' になっていません。"},
    {162, "%sが入力されていません。"},
    {165, "%sの末尾が「%s」で終わっていません。"},
    {168, "活用形が決まりません。（日本語は終止形で入力してください。）"},
    {169, "%sが長すぎます。（２０文字までです。）"},
    {170, "%sが長すぎます。（４７バイトまでです。）"},
    {171, "%sが長すぎます。（５０バイトまでです。）"},
    {172, "「%s」はすでに登録されています。"},
    {173, "登録制限の３万エントリを超えたか、メモリ不足です。"},
    {9999, "不明な翻訳エンジンエラーが発生しました。"},
};

}  // namespace

std::string DescribeEngineError(LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                                const VARIANT* arg4, BSTR text) {
  // Reduces the interface language to two values, so the client library is never asked for a third
  // language.
  const int language = CurrentUILanguage() == kUILanguageEnglish ? kUILanguageEnglish : kUILanguageJapanese;
  // A matching row is formatted with `arg1` alone. If that yields no text, the search finds no
  // other row for the code and the library's own wording below is used.
  if (language == kUILanguageJapanese)
    for (const JapaneseRow& row : kJapanese)
      if (row.code == code)
        if (auto described =
                FormatEngineErrorAs(language, code, PickUIText(language, row.text, row.text, row.text), arg1))
          return *described;
  // Reached for every English text, for Japanese codes without a row, and for rows that could not
  // be formatted. Only here do `arg2` to `arg4` and `text` count.
  return FormatEngineErrorIn(language, code, arg1, arg2, arg3, arg4, text);
}

}  // namespace prefdeck
