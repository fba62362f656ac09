// Tests of the engine error texts in the three interface languages.
#include "client/engine_error_texts.h"

#include <gtest/gtest.h>

#include "platform/com/com_values.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "platform/kernel/code_pages.h"

namespace {

class Details : public zr::ComObject<zr::DualImpl<IUDValidationErrorDetails>> {
 public:
  Details(LONG field, std::u16string inflection, std::u16string misc)
      : field_(field), inflection_(std::move(inflection)), misc_(std::move(misc)) {}
  HRESULT get_FieldCode(LONG* code) override {
    *code = field_;
    return S_OK;
  }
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

// Texts come in the ANSI code page (932 unless ZR_ANSI_CODEPAGE names another, so Spanish accents
// may become the default character); the tests compare them with the expected UTF-8 texts put
// into that code page.
std::string Ansi(const char* utf8) { return zr::FromUtf16(zr::Utf8ToUtf16(utf8), CP_ACP); }

struct Arg {
  zr::Variant value;
  explicit Arg(const char16_t* text) {
    V_VT(value.Get()) = VT_BSTR;
    V_BSTR(value.Get()) = SysAllocString(text);
  }
  explicit Arg(LONG number, VARTYPE type = VT_I4) {
    V_VT(value.Get()) = type;
    V_I4(value.Get()) = number;
  }
  explicit Arg(IDispatch* object) {
    V_VT(value.Get()) = VT_DISPATCH;
    V_DISPATCH(value.Get()) = object;
    object->AddRef();
  }
  const VARIANT* Get() const { return value.Get(); }
};

std::string Text(int language, LONG code, const VARIANT* arg1 = nullptr, const VARIANT* arg2 = nullptr,
                 BSTR summary = nullptr) {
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
  for (const Case& c : cases) {
    EXPECT_EQ(Text(0, c.code, name.Get()), Ansi(c.english));
    EXPECT_EQ(Text(1, c.code, name.Get()), Ansi(c.japanese));
    EXPECT_EQ(Text(2, c.code, name.Get()), Ansi(c.spanish));
    EXPECT_EQ(Text(5, c.code, name.Get()), Ansi(c.spanish));  // any other index is Spanish
  }
  // Every engine code 1-34 and validation code 101-173 that has a row reads differently in each
  // language, except where the Spanish text is not given.
  for (LONG code = 1; code <= 173; ++code) {
    std::string english = Text(0, code), japanese = Text(1, code);
    if (english.rfind("Unknown error message (#", 0) == 0) continue;
    EXPECT_NE(english, japanese) << code;
  }
}

TEST(EngineErrorTextsTest, ArgumentsAreShownAsTextNumbersOrHresultNames) {
  Arg five(5);
  EXPECT_EQ(Text(0, 1, five.Get()), "Cannot find the dictionary '0x5'");
  Arg failure(static_cast<LONG>(E_FAIL), VT_ERROR);
  EXPECT_EQ(Text(0, 13, failure.Get()), "Unknown error message (HRESULT = E_FAIL).");
  Arg second(u"two");
  zr::Bstr summary{std::u16string_view(u"what the engine said")};
  EXPECT_EQ(Text(0, 8, five.Get(), second.Get(), summary.Get()),
            "Unknown error message (#8,0x5,two,,)- [what the engine said]");
  EXPECT_EQ(Text(1, 8, nullptr, nullptr, nullptr), Ansi("原因不明のエラーです (#8,,,,)- []"));
}

TEST(EngineErrorTextsTest, ValidationDetailsNameTheFieldInTheLanguage) {
  auto translation = zr::MakeObject<Details>(10, u"", u"");
  Arg details(static_cast<IDispatch*>(translation.Get()));
  EXPECT_EQ(Text(0, 105, details.Get()), "Invalid characters in field. Translation");
  EXPECT_EQ(Text(1, 105, details.Get()), Ansi("フィールドに無効な文字があります。訳語"));

  auto ending = zr::MakeObject<Details>(13, u"Past", u"ru");
  Arg endingArg(static_cast<IDispatch*>(ending.Get()));
  EXPECT_EQ(Text(0, 110, endingArg.Get()), "String too long. SourceInflection = 'Past'. ru");
  EXPECT_EQ(Text(2, 110, endingArg.Get()), Ansi("Cadena demasiado larga. OriginalFlexión = 'Past'. ru"));
  EXPECT_EQ(Text(0, 165, endingArg.Get()), "The entry cannot be saved because the end of the Source is not 'ru'.");
  EXPECT_EQ(Text(2, 165, endingArg.Get()), "Original 'ru' ...");
  EXPECT_EQ(Text(0, 172, endingArg.Get()),
            "The entry cannot be saved because 'ru' already exists within the User Dictionary.");
  // Another kind of argument describes nothing.
  Arg plain(u"x");
  EXPECT_EQ(Text(0, 162, plain.Get()), "The entry cannot be saved when the  is empty.");
  EXPECT_EQ(UDValidationFieldLabel(1, 29), Ansi("連用形の英訳"));
  EXPECT_EQ(UDValidationFieldLabel(0, 14), "");
}

}  // namespace
