// Application information and the message loop's error reports.
#include "appframework/application_info.h"

#include <cstdio>
#include <new>

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "client/alerts.h"
#include "client/code_types.h"
#include "client/engine_refs.h"
#include "client/ui_language.h"
#include "platform/com/com_error.h"

namespace {

// Alerts 300 and 301 are shown by number alone, while 304 is the frame for a text that the caller
// supplies.
constexpr int kAlertOutOfMemory = 300;
constexpr int kAlertUnexpected = 301;
constexpr int kAlertError = 304;

using Text = UIText;

struct NumberedError {
  uint16_t number;
  Text text;
};

// Texts for errors thrown as bare numbers, each in English, Japanese and Spanish. These numbers
// are separate from the alert numbers above: error 301 here is about a Japanese ending, alert 301
// is the unexpected error. The search takes the first match, so a number entered twice would show
// only its first text.
constexpr NumberedError kNumberedErrors[] = {
    {5,
     {"This file was created by an incompatible Zorvander product, such as a much older version.",
      "ファイルを作成したプログラムのバージョンが違います。",
      "Este archivo fue creado por un producto incompatible de Zorvander, como una versión mucho más antigua."}},
    {19,
     {"There is no space left on the disk where the file is being written.  Delete other files to create more "
      "space, and try again.",
      "ディスクにファイルを保存する空きスペースがありません。他のファイルを削除して空きスペースを作り、もう一度試みて"
      "ください。",
      "No queda espacio libre en el disco donde el archivo está siendo escrito.  Elimine otros archivos para crear "
      "más espacio y vuelva a intentar."}},
    {202,
     {"The file has been damaged. Please restore the file from a backup.",
      "ユーザ辞書のファイルが壊れています。バックアップファイルを使って、復旧してください。",
      "El archivo ha sido dañado. Restaure el archivo desde una copia de seguridad."}},
    {203,
     {"An English word contains more than 80 characters. Shorten the word to less than 80 characters or delete it.",
      "ユーザ辞書に長すぎる見出し語があります。各単語は 80 "
      "文字以内にしてください。単語を短くするか削除するかしてください。",
      "Una palabra en inglés contiene más de 80 caracteres. Acorte la palabra a menos de 80 caracteres o elimínela."}},
    {204,
     {"The entry duplicates an existing. Change the entry and try again.",
      "すでに同じユーザ辞書エントリがあります。エントリを変更してもう一度試してください。",
      "La entrada duplica una entrada existente. Cambie la entrada y vuelva a intentar."}},
    {206,
     {"The information entered in this field is not valid. Change it and try again.",
      "設定した値が不正です。 値を変更してもう一度試してください。",
      "La información ingresada en esta área no es válida. Cámbiela y vuelva a intentar."}},
    {301,
     {"The Japanese translation has an invalid ending. Change the Japanese text and try again.",
      "日本語の語尾が不正です。日本語を変更してからもう一度試してください。",
      "La traducción al japonés tiene una terminación inválida. Cambie el texto en japonés y vuelva a intentar."}},
    {311,
     {"Invalid ASCII in english words.", "英語単語には不正なコードが含まれています。",
      "ASCII inválido en palabras en inglés."}},
};
// Reported by showing nothing at all, whereas other numbers without a text lead to the
// unexpected-error alert.
constexpr uint16_t kSilentErrorNumber = 81;

// Serves both a start failure without an error code and the engine creation errors that have no
// handler of their own.
constexpr Text kE1{
    "An error occurred finding or starting the translation engine: a required component is missing or damaged. "
    "Please re-install the translation software.",
    "翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳ソ"
    "フトウェアを再インストールしてください。",
    "Ocurrió un error al encontrar o iniciar la máquina de traducción: un componente requerido falta o está dañado. "
    "Reinstale el software de traducción."};
// The %d is replaced as plain text by ReplaceFirst, not by printf, so each language needs exactly
// this placeholder, once.
constexpr Text kE2{
    "An error occurred finding or starting the translation engine: a required component is missing or damaged "
    "(Error code %d). Please re-install the translation software.",
    "翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています（エラー"
    "コード = %d）。翻訳ソフトウェアを再インストールしてください。",
    "Ocurrió un error al encontrar o iniciar la máquina de traducción: un componente requerido falta o está dañado. "
    "(Código de error %d). Reinstale el software de traducción."};
constexpr Text kP1{
    "An error occurred finding the translation options in the translation engine: a required component is missing "
    "or damaged. Please re-install the translation software.",
    "翻訳エンジンに対する環境設定ファイルを検索中にエラーが起きました。必要なコンポーネントが見つからないか、または"
    "壊れています。翻訳ソフトウェアを再インストールしてください。",
    "Ocurrió un error al encontrar las opciones de traducción en la máquina de traducción: un componente requerido "
    "falta o está dañado. Reinstale el software de traducción."};
constexpr Text kP2{"This translation engine does not support translation options.",
                   "この翻訳エンジンには翻訳設定を行うことができません。",
                   "Esta máquina de traducción no acepta opciones de traducción."};
constexpr Text kP3{
    "An error occurred opening the translation options in the translation engine: a required component is missing "
    "or damaged. Please re-install the translation software.",
    "翻訳エンジンに対する環境設定ファイルをロード中にエラーが起きました。必要なコンポーネントが見つからないか、または"
    "壊れています。翻訳ソフトウェアを再インストールしてください。",
    "Ocurrió un error al abrir las opciones de traducción en la máquina de traducción: un componente requerido falta "
    "o está dañado. Reinstale el software de traducción."};
// The fallback for preferences errors that are none of the three kinds with their own texts.
constexpr Text kP4{
    "An error occurred creating the translation options in the translation engine: a required component is missing "
    "or damaged. Please re-install the translation software.",
    "翻訳エンジンに対する環境設定ファイルを作成中にエラーが起きました。必要なコンポーネントが見つからないか、または"
    "壊れています。翻訳ソフトウェアを再インストールしてください。",
    "Ocurrió un error al crear las opciones de traducción en la máquina de traducción: un componente requerido falta "
    "o está dañado. Reinstale el software de traducción."};
constexpr Text kL1{
    "An error occurred creating or opening the translation engine locator: a required component is missing or "
    "damaged. Please re-install the translation software.",
    "翻訳エンジンロケーターを作成／起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れていま"
    "す。翻訳ソフトウェアを再インストールしてください。",
    "Ocurrió un error al crear o abrir el localizador de la máquina de traducción: un componente requerido falta o "
    "está dañado. Reinstale el software de traducción."};
// The applet texts come in pairs for ReportApplet: the first of a pair is for an error without an
// applet name, the second has a %s for the name. Both must describe the same failure.
constexpr Text kA1{
    "An error occurred finding an applet: a required component is missing or damaged. Please re-install the "
    "translation software.",
    "アプレットを検索中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳ソフトウェ"
    "アを再インストールしてください。",
    "Ocurrió un error al encontrar un applet: un componente requerido falta o está dañado. Reinstale el software de "
    "traducción."};
constexpr Text kA2{
    "An error occurred finding %s: a required component is missing or damaged. Please re-install the translation "
    "software.",
    "%s を検索中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳ソフトウェアを再"
    "インストールしてください。",
    "Ocurrió un error al encontrar %s: un componente requerido falta o está dañado. Reinstale el software de "
    "traducción."};
constexpr Text kA3{
    "An error occurred starting an applet: a required component is missing or damaged. Please re-install the "
    "translation software.",
    "アプレットを起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳ソフトウェ"
    "アを再インストールしてください。",
    "Ocurrió un error al iniciar un applet: un componente requerido falta o está dañado. Reinstale el software de "
    "traducción."};
constexpr Text kA4{
    "An error occurred starting %s: a required component is missing or damaged. Please re-install the translation "
    "software.",
    "%s を起動中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳ソフトウェアを再"
    "インストールしてください。",
    "Ocurrió un error al iniciar %s: un componente requerido falta o está dañado. Reinstale el software de "
    "traducción."};
constexpr Text kA5{
    "An error occurred creating or opening an applet: a required component is missing or damaged. Please re-install "
    "the translation software.",
    "アプレットを作成／ロード中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳ソ"
    "フトウェアを再インストールしてください。",
    "Ocurrió un error al crear o abrir un applet: un componente requerido falta o está dañado. Reinstale el software "
    "de traducción."};
constexpr Text kA6{
    "An error occurred creating or opening %s: a required component is missing or damaged. Please re-install the "
    "translation software.",
    "%s を作成／ロード中にエラーが起きました。必要なコンポーネントが見つからないか、または壊れています。翻訳ソフトウェ"
    "アを再インストールしてください。",
    "Ocurrió un error al crear o abrir %s: un componente requerido falta o está dañado. Reinstale el software de "
    "traducción."};
constexpr Text kC1{"The required codepage, %s, is not installed.",
                   "必要なコードページ %s がインストールされていません。",
                   "La página de código requerida, %s, no está instalada."};
// The 0x belongs to the text, so the value put in for %x has to be bare hexadecimal digits.
constexpr Text kI1{"Invalid character: '0x%x' cannot be entered here.",
                   "不正な文字（0x%x）が含まれています。入力できません。",
                   "Carácter inválido: No se puede ingresar '0x%x' aquí."};

// Gives lowercase digits without a prefix or padding. A 32-bit value needs at most 8 digits and
// the terminator, so 16 characters are enough.
std::string Hex(unsigned value) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%x", value);
  return digits;
}

void ShowError(const std::string& text) { ShowAlertDialog(kAlertError, text, std::string()); }

// The name carried by the error is turned into a product name before it goes into the text. With
// an empty name there is nothing to put in for %s, so the anonymous text is used unchanged.
void ReportApplet(const AppletCreationError& e, const Text& anonymous, const Text& named) {
  ShowError(e.name.empty() ? std::string(anonymous.Pick())
                           : ReplaceFirst(named.Pick(), "%s", GetToolProductName(e.name)));
}

// The error code an engine start failure carries; -1 when its kind carries none.
template <class E>
int StartErrorCode(const E& e) {
  // Decided at compile time from the static type of e, so an error type without a code member
  // still compiles. A real code of -1 cannot be told from a missing one and gets the text without
  // a code.
  if constexpr (requires { e.code; })
    return e.code;
  else
    return -1;
}

// Returned by reference so that the setter can assign through it. As a function-local static it
// exists from the first call on, whatever the order in which other static objects are initialized.
// The pointer is not owned here.
ApplicationInfo*& Info() {
  static ApplicationInfo* info = nullptr;
  return info;
}

}  // namespace

std::string ApplicationInfo::GetProductName() {
  const std::string maker = "Zorvander ";
  std::string name = GetApplicationName();
  // Only a leading maker's name with its space is cut, which is ten characters. A name shorter
  // than that simply compares unequal and is returned whole.
  return name.compare(0, maker.size(), maker) == 0 ? name.substr(maker.size()) : name;
}

// Runs one report at a time: a report asked for while another is still running is dropped, not
// queued. This keeps an error raised during reporting from stacking alert upon alert.
void ApplicationInfo::Guarded(const std::function<void()>& report) {
  // The earlier value is put back, not false, because a nested call must leave the flag set for
  // the outer report that is still running.
  bool was = reporting_;
  reporting_ = true;
  try {
    if (!was) report();
  } catch (...) {
    // Without this reset, one report that throws would leave the flag set and silence the guarded
    // reports that follow.
    reporting_ = was;
    throw;
  }
  reporting_ = was;
}

// The exception's own message is not shown; the user gets the general alert.
void ApplicationInfo::ReportLibraryException(const std::exception&) { ReportUnexpectedError(); }
void ApplicationInfo::ReportOutOfMemory() {
  Guarded([] { ShowAlertDialog(kAlertOutOfMemory); });
}
void ApplicationInfo::ReportUnexpectedError() {
  Guarded([] { ShowAlertDialog(kAlertUnexpected); });
}
// The result code is dropped as well, so a COM failure looks like any other unexpected error here.
void ApplicationInfo::ReportHRESULT(int32_t) { ReportUnexpectedError(); }

// Number 5 shows its text from the table, 81 shows nothing, and a number such as 7, which the
// table lacks, shows the unexpected-error alert.
void ApplicationInfo::ReportErrorNumber(uint16_t number) {
  if (number == kSilentErrorNumber) return;
  const char* text = ErrorNumberText(number);
  if (!text) {
    // Called outside Guarded because it enters Guarded itself; from inside, it would count as
    // nested and be dropped.
    ReportUnexpectedError();
    return;
  }
  Guarded([text] {
    try {
      ShowError(text);
    } catch (...) {
      // If the alert cannot be shown, a beep stands in for it when there is a sink, and the
      // failure goes no further. The two fixed alerts above let theirs pass to the caller instead.
      if (zr::ui::AlertSink* sink = CurrentAlertSink()) sink->Beep();
    }
  });
}

// Keeps the pointer only, so the object has to outlive its use here. A later call replaces the
// earlier object.
void SetApplicationInfo(ApplicationInfo* info) { Info() = info; }
ApplicationInfo* CurrentApplicationInfo() { return Info(); }

// Null means that the number has no text, which is also the answer for the silent number.
const char* ErrorNumberText(uint16_t number) {
  for (const NumberedError& e : kNumberedErrors)
    if (e.number == number) return e.text.Pick();
  return nullptr;
}

// Turns a caught exception into one report by throwing it again and letting the handlers sort it
// by type. The pointer must not be null. An exception thrown by a handler, for instance while
// showing its alert, is not caught by its neighbours and leaves this function.
void ReportLoopException(std::exception_ptr error) {
  // Dereferenced without a check, so SetApplicationInfo has to have been called with an object
  // first.
  ApplicationInfo& info = *CurrentApplicationInfo();
  // Derived kinds stand before their bases; the first handler that matches reports.
  try {
    std::rethrow_exception(error);
  } catch (const SilentErrorException&) {
    // What threw it has told the user already.
  } catch (const std::bad_alloc&) {
    info.ReportOutOfMemory();
  } catch (uint16_t number) {
    // Handlers do not convert numbers: a thrown uint16_t of 5 arrives here, but a plain int 5
    // falls through to the last handler.
    info.ReportErrorNumber(number);
  } catch (const zr::ComError& error) {
    info.ReportHRESULT(error.Result());
  } catch (const TranslationEngineCreationError_CannotBeStarted& e) {
    // A code of 12 gives "(Error code 12)" in the English text.
    ShowError(StartErrorCode(e) == -1 ? std::string(kE1.Pick())
                                      : ReplaceFirst(kE2.Pick(), "%d", std::to_string(StartErrorCode(e))));
  } catch (const TranslationEngineCreationError&) {
    ShowError(kE1.Pick());
  } catch (const TranslationPreferencesCreationError_CannotBeFound&) {
    ShowError(kP1.Pick());
  } catch (const TranslationPreferencesCreationError_NotSupported&) {
    ShowError(kP2.Pick());
  } catch (const TranslationPreferencesCreationError_CannotBeStarted&) {
    ShowError(kP3.Pick());
  } catch (const TranslationEngineLocatorCreationError&) {
    ShowError(kL1.Pick());
  } catch (const TranslationPreferencesCreationError&) {
    ShowError(kP4.Pick());
  } catch (const AppletCreationError_CannotBeFound& e) {
    ReportApplet(e, kA1, kA2);
  } catch (const AppletCreationError_CannotBeStarted& e) {
    ReportApplet(e, kA3, kA4);
  } catch (const AppletCreationError& e) {
    ReportApplet(e, kA5, kA6);
  } catch (const CodePageNotInstalledException& e) {
    // The code page number becomes decimal text first, 932 giving "932", because the display name
    // is looked up by string.
    ShowError(CodePageNotInstalledText(GetCodePageDisplayName(std::to_string(e.CodePage()))));
  } catch (const InvalidCharacterEnteredException& e) {
    // Character 0x3042 gives "Invalid character: '0x3042' cannot be entered here."
    ShowError(ReplaceFirst(kI1.Pick(), "%x", Hex(e.character)));
  } catch (const std::exception& e) {
    // Has to stay below the more specific kinds: std::bad_alloc, for one, derives from
    // std::exception and would end here if this stood first.
    info.ReportLibraryException(e);
  } catch (...) {
    info.ReportUnexpectedError();
  }
}

// Answers true when work threw, even if the error was a silent one and nothing was shown, and
// false when it ran to its end. An exception from the reporting itself still reaches the caller.
bool RunReportingErrors(const std::function<void()>& work) {
  try {
    work();
    return false;
  } catch (...) {
    ReportLoopException(std::current_exception());
    return true;
  }
}

// The name goes in as given, so a caller that has only a number must look up the display name
// first, as the handler above does.
std::string CodePageNotInstalledText(const std::string& name) { return ReplaceFirst(kC1.Pick(), "%s", name); }
