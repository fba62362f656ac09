// Tests of the engine error texts in the three interface languages.
#include "client/engine_error_texts.h"

#include <gtest/gtest.h>

#include "platform/com/com_values.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

namespace {

// Formats engine error codes through FormatEngineErrorIn and compares the results with literal
// texts in English, Japanese and Spanish. Details supplies the field code, inflection and misc
// data of a validation error, and Arg wraps a string, a number or such an object in a VARIANT.
// Text passes these on with a language index, where 0 is English, 1 Japanese and 2 Spanish. The
// tests go from plain catalogue rows through the kinds of argument and the validation details to
// text outside ASCII.
class Details : public zr::ComObject<zr::DualImpl<IUDValidationErrorDetails>> {
 public:
  Details(LONG field, std::u16string inflection, std::u16string misc)
      : field_(field), inflection_(std::move(inflection)), misc_(std::move(misc)) {}
  HRESULT get_FieldCode(LONG* code) override {
    *code = field_;
    return S_OK;
  }
  // Each call allocates a new BSTR, which the caller must free, as COM requires of out parameters.
  HRESULT get_WhichInflection(BSTR* text) override {
    *text = SysAllocString(inflection_.c_str());
    return S_OK;
  }
  HRESULT get_MiscData(BSTR* text) override {
    *text = SysAllocString(misc_.c_str());
    return S_OK;
  }

 private:
  LONG field_;
  std::u16string inflection_, misc_;
};

// The pointer from Get is valid only while the Arg lives, so the tests keep each Arg in a named
// local until the text is made.
struct Arg {
  zr::Variant value;
  // SysAllocString copies the characters, so the text need not outlive the constructor.
  explicit Arg(const char16_t* text) {
    V_VT(value.Get()) = VT_BSTR;
    V_BSTR(value.Get()) = SysAllocString(text);
  }
  // VT_I4 and VT_ERROR both keep a 32-bit value at the same place in the union, so writing through
  // V_I4 serves for either type.
  explicit Arg(LONG number, VARTYPE type = VT_I4) {
    V_VT(value.Get()) = type;
    V_I4(value.Get()) = number;
  }
  explicit Arg(IDispatch* object) {
    V_VT(value.Get()) = VT_DISPATCH;
    V_DISPATCH(value.Get()) = object;
    // A VT_DISPATCH variant owns a reference, which clearing it releases. Without this AddRef,
    // that release would take away the reference held by the caller's own pointer.
    object->AddRef();
  }
  const VARIANT* Get() const { return value.Get(); }
};

std::string Text(int language, LONG code, const VARIANT* arg1 = nullptr, const VARIANT* arg2 = nullptr,
                 BSTR summary = nullptr) {
  // The third and fourth arguments are null throughout these tests, so they show as empty places
  // where a message quotes all four.
  return FormatEngineErrorIn(language, code, arg1, arg2, nullptr, nullptr, summary);
}

TEST(EngineErrorTextsTest, TheEnginesCodesReadInEachLanguage) {
  Arg name(u"main.sdej");
  struct Case {
    LONG code;
    const char* english;
    const char* japanese;
    const char* spanish;
  } cases[] = {
      {1, "Cannot find the dictionary 'main.sdej'", "辞書 'main.sdej' が見つかりません",
       "No se encuentra el diccionario 'main.sdej'"},
      {7, "Translation canceled (by user).", "翻訳は中断されました。", "Traducción cancelada (por usuario)."},
      {23, "Internal Translation Engine error - [main.sdej].", "翻訳エンジン内部エラー - [main.sdej]。",
       "Error interno de la máquina de traducción - [main.sdej]."},
      {34, "More than one User Dictionary specified.", "ユーザ辞書が複数指定されています。",
       "Se especificó más de un diccionario de usuario."},
      {9999, "Unknown translation engine error.", "不明な翻訳エンジンエラーが発生しました。",
       "Error de máquina de traducción desconocido."},
  };
  // The name goes with every code, and texts without a place for it, such as those of 7 and 34,
  // come out without it.
  for (const Case& c : cases) {
    EXPECT_EQ(Text(0, c.code, name.Get()), c.english);
    EXPECT_EQ(Text(1, c.code, name.Get()), c.japanese);
    EXPECT_EQ(Text(2, c.code, name.Get()), c.spanish);
    EXPECT_EQ(Text(5, c.code, name.Get()), c.spanish);  // any other index is Spanish
  }
  // Every engine code 1-34 and validation code 101-173 that has a row reads differently in each
  // language, except where the Spanish text is not given.
  for (LONG code = 1; code <= 173; ++code) {
    std::string english = Text(0, code), japanese = Text(1, code);
    // A code without a row gives this prefix followed by its number, as 8 does, so gaps in the
    // numbering are passed over.
    if (english.rfind("Unknown error message (#", 0) == 0) continue;
    EXPECT_NE(english, japanese) << code;
  }
}

TEST(EngineErrorTextsTest, ArgumentsAreShownAsTextNumbersOrHresultNames) {
  Arg five(5);
  // A VT_I4 number is shown in hexadecimal, so 5 becomes 0x5 even where the text expects a name.
  EXPECT_EQ(Text(0, 1, five.Get()), "Cannot find the dictionary '0x5'");
  Arg failure(static_cast<LONG>(E_FAIL), VT_ERROR);
  EXPECT_EQ(Text(0, 13, failure.Get()), "Unknown error message (HRESULT = E_FAIL).");
  Arg second(u"two");
  zr::Bstr summary{std::u16string_view(u"what the engine said")};
  // Code 8 has no row, so the text lists the code and four argument places: 0x5, two, and nothing
  // for the two nulls. The summary follows in brackets.
  EXPECT_EQ(Text(0, 8, five.Get(), second.Get(), summary.Get()),
            "Unknown error message (#8,0x5,two,,)- [what the engine said]");
  // A null summary still leaves its brackets, with nothing between them.
  EXPECT_EQ(Text(1, 8, nullptr, nullptr, nullptr), "原因不明のエラーです (#8,,,,)- []");
}

TEST(EngineErrorTextsTest, ValidationDetailsNameTheFieldInTheLanguage) {
  // Field 10 has the label Translation in English and 訳語 in Japanese. With the inflection and misc
  // data empty, the message ends right after the label.
  auto translation = zr::MakeObject<Details>(10, u"", u"");
  Arg details(static_cast<IDispatch*>(translation.Get()));
  EXPECT_EQ(Text(0, 105, details.Get()), "Invalid characters in field. Translation");
  EXPECT_EQ(Text(1, 105, details.Get()), "フィールドに無効な文字があります。訳語");

  auto ending = zr::MakeObject<Details>(13, u"Past", u"ru");
  Arg endingArg(static_cast<IDispatch*>(ending.Get()));
  // With an inflection present, the label of field 13 is followed by the inflection in quotes and
  // then the misc data.
  EXPECT_EQ(Text(0, 110, endingArg.Get()), "String too long. SourceInflection = 'Past'. ru");
  EXPECT_EQ(Text(2, 110, endingArg.Get()), "Cadena demasiado larga. OriginalFlexión = 'Past'. ru");
  // Here the misc data 'ru' is quoted inside the sentence, and the inflection 'Past' is not shown.
  EXPECT_EQ(Text(0, 165, endingArg.Get()), "The entry cannot be saved because the end of the Source is not 'ru'.");
  EXPECT_EQ(Text(2, 165, endingArg.Get()), "Original 'ru' ...");
  EXPECT_EQ(Text(0, 172, endingArg.Get()),
            "The entry cannot be saved because 'ru' already exists within the User Dictionary.");
  // Another kind of argument describes nothing.
  Arg plain(u"x");
  // The argument is a string instead of a details object, so the place for the label stays empty
  // and two blanks meet before "is".
  EXPECT_EQ(Text(0, 162, plain.Get()), "The entry cannot be saved when the  is empty.");
  EXPECT_EQ(UDValidationFieldLabel(1, 29), "連用形の英訳");
  // A field code without a label gives an empty string, not a text about an unknown field.
  EXPECT_EQ(UDValidationFieldLabel(0, 14), "");
}

// Every text reaches the caller in UTF-8, whatever the ANSI code page: the catalogue's accented
// Spanish and its Japanese, and the engine's arguments (user data: names, inflections, misc data)
// with letters no single-byte page beside Latin ones holds.
TEST(EngineErrorTextsTest, TextsAndArgumentsArriveInUtf8) {
  Arg name(u"¡Año_pingüino!.sdej");
  // The Japanese inflection and the Spanish misc data meet in one message, so a conversion through
  // a page such as 932 would lose the ñ.
  auto semantics = zr::MakeObject<Details>(9, u"過去形", u"niño");
  Arg details(static_cast<IDispatch*>(semantics.Get()));
  // The arguments are UTF-16 but the expected texts are narrow literals, so the comparison relies
  // on the compiler encoding narrow literals as UTF-8.
  struct Case {
    int language;
    LONG code;
    const VARIANT* arg;
    const char* expected;
  } cases[] = {
      {2, 6, name.Get(), "El diccionario '¡Año_pingüino!.sdej' tiene un formato no reconocido (¿tipo equivocado?)."},
      {2, 9, name.Get(),
       "No se puede obtener un bloqueo de lectura del diccionario '¡Año_pingüino!.sdej'. ¿Se está actualizando?"},
      {2, 11, nullptr, "No se especificó ningún diccionario del sistema."},
      {2, 15, nullptr, "Memoria insuficiente (o un error no específico similar)."},
      {2, 18, nullptr, "Se especificó más de un diccionario técnico para un mismo campo (ID duplicado)."},
      {2, 120, details.Get(),
       "No se esperan rasgos semánticos en esta posición para esta categoría gramatical. SemánticaFlexión = "
       "'過去形'. niño"},
      {1, 6, name.Get(), "辞書 '¡Año_pingüino!.sdej' は認識できない形式です（種類が違いませんか）。"},
      {1, 120, details.Get(), "この品詞ではこの欄に意味素性は指定できません。意味素性活用形 = '過去形'. niño"},
      {0, 1, name.Get(), "Cannot find the dictionary '¡Año_pingüino!.sdej'"},
      {0, 120, details.Get(),
       "Semantics not expected in this slot for this part of speech. SemanticsInflection = '過去形'. niño"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.language, c.code, c.arg), c.expected) << c.language << " " << c.code;
  // A code without a row quotes its arguments and the engine's summary as they came.
  zr::Bstr summary{std::u16string_view(u"¿qué pasó?")};
  // The name fills the first of the four places and the other three are null, hence the three
  // commas after it.
  EXPECT_EQ(Text(2, 8, name.Get(), nullptr, summary.Get()),
            "Mensaje de error desconocido (#8,¡Año_pingüino!.sdej,,,)- [¿qué pasó?]");
}

}  // namespace
