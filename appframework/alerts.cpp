// Alert templates and their display.
#include "appframework/alerts.h"

#include <stdexcept>

#include "appframework/application_info.h"
#include "appframework/ui_texts.h"
#include "client/alerts.h"
#include "client/ui_language.h"

namespace {

using zr::ui::AlertButton;
using zr::ui::AlertContent;
using zr::ui::AlertIcon;

using Text = UIText;

// Turns an alert number and two parameters into finished content in the current language and shows
// it through one sink shared by the whole program. ShowAlertDialog takes the program's name from
// the application information, BuildAlert finds the template and fills it in, and the sink shows
// the result and answers a button id. The templates are constant, so the sink pointer is the only
// state kept here. SubstituteMessageParams stands apart from this path and replaces every
// placeholder, not just the first.
struct Button {
  int id;
  Text label;
};

// One row of the alert table. There are two button slots, and a slot with id 0 is unused.
struct AlertTemplate {
  int id;
  AlertIcon icon;
  Text caption;
  Text text;
  bool centred;
  Button buttons[2];
};

// The three texts of an entry stand in the order English, Japanese, Spanish.
constexpr Text kErrorCaption{"%s Error", "エラー：%s", "%s Error"};
constexpr Text kPlainCaption{"%s", "%s", "%s"};
// With this text the caller's first parameter is the whole message.
constexpr Text kParameter{"^0", "^0", "^0"};
constexpr Button kOK{IDOK, {"OK", "OK", "Aceptar"}};
constexpr Button kCancel{IDCANCEL, {"Cancel", "キャンセル", "Cancelar"}};
// The labels are null, so the id must be tested before a label is picked, as BuildAlert does.
constexpr Button kNone{0, {nullptr, nullptr, nullptr}};

// The "%s" in the text of 305 is the template's own and stays as it is.
constexpr AlertTemplate kTemplates[] = {
    {300,
     AlertIcon::kError,
     {"%s Error", "エラー：Zorvander %s", "%s Error"},
     {"Not enough memory to complete the command. Try closing some documents, or quitting other applications.",
      "メモリ不足でコマンドが実行できません。開いている文書を閉じるか、他のアプリケーションを終了してみてください。 ",
      "No hay suficiente memoria para completar la orden. Cierre algunos documentos o salga de otras aplicaciones."},
     false,
     {kOK, kNone}},
    {301,
     AlertIcon::kError,
     kErrorCaption,
     {"An exception occurred in processing that command. If problems persist, check the trouble shooting section of "
      "the manual, or you can access technical support.",
      "コマンドが実行できませんでした。",
      "Ocurrió una excepción al ejecutar ese comando. Si continúan los problemas, verifique la sección sobre detección "
      "de errores en el manual o póngase en contacto con soporte técnico."},
     false,
     {kOK, kNone}},
    {302, AlertIcon::kInformation, kPlainCaption, kParameter, false, {kOK, kNone}},
    {303, AlertIcon::kWarning, {"%s Warning", "警告：%s", "%s Advertencia"}, kParameter, false, {kOK, kNone}},
    {304, AlertIcon::kError, kErrorCaption, kParameter, false, {kOK, kNone}},
    {305,
     AlertIcon::kError,
     kErrorCaption,
     {"This file has been locked by another application. Try closing open %s window?",
      "このファイルは他のアプリケーションでロックされています。%s "
      "で使われているかもしれません。そのウィンドウを閉じてください。",
      "Archivo bloqueado por otra aplicación. ¿Desea cerrar la ventana abierta %s?"},
     false,
     {kOK, kNone}},
    {306,
     AlertIcon::kError,
     kErrorCaption,
     {"Bad file suffix.", "ファイルの拡張子が不正です。", "Sufijo de archivo defectuoso."},
     true,
     {kOK, kNone}},
    {307,
     AlertIcon::kInformation,
     kPlainCaption,
     {"Cannot delete file ^0", "ファイル ^0 を削除できません。", "Imposible eliminar archivo ^0"},
     false,
     {kOK, kNone}},
    {308,
     AlertIcon::kInformation,
     kPlainCaption,
     {"^0\nThis file already exists.\nReplace existing file? ", "^0\nこのファイルは既に存在します。\n上書きしますか？",
      "^0\nArchivo ya existente.\n¿Desea reemplazar el archivo existente? "},
     false,
     {kOK, kCancel}},
    {309,
     AlertIcon::kWarning,
     kPlainCaption,
     {"The file '^0' does not exist and cannot be opened.",
      "ファイル'^0'が見つかりません。指定したファイルを開くことができません。",
      "El archivo '^0' no existe y no puede ser abierto."},
     false,
     {kOK, kNone}},
    {310,
     AlertIcon::kInformation,
     kPlainCaption,
     kParameter,
     false,
     {{IDCANCEL, {"No", "キャンセル", "No"}}, {IDYES, {"Yes", "はい", "Sí"}}}},
    {311, AlertIcon::kNone, {"", "", ""}, {"", "", ""}, false, {kCancel, kNone}},
};

// The number is matched against the id field, not used as an index, so rows can be added or moved
// freely as long as ids stay unique.
const AlertTemplate& FindTemplate(int id) {
  for (const AlertTemplate& t : kTemplates)
    if (t.id == id) return t;
  throw std::out_of_range("no alert template " + std::to_string(id));
}

std::string WithParameters(const std::string& text, const std::string& text0, const std::string& text1) {
  if (text.empty()) return text;
  // The order matters, because the second replacement also sees what the first inserted. For "^0
  // and ^1" with "a^1" and "b", the first step gives "a^1 and ^1" and the second "ab and ^1".
  return ReplaceFirst(ReplaceFirst(text, "^0", text0), "^1", text1);
}

// Answers a reference to the pointer, so SetAlertSink can assign through it. The local static is
// ready at the first call, even one made while other globals are still being set up.
zr::ui::AlertSink*& Sink() {
  static zr::ui::AlertSink* sink = nullptr;
  return sink;
}

}  // namespace

void SetAlertSink(zr::ui::AlertSink* sink) { Sink() = sink; }
zr::ui::AlertSink* CurrentAlertSink() { return Sink(); }

AlertContent BuildAlert(int alert, const std::string& applicationName, const std::string& text0,
                        const std::string& text1) {
  const AlertTemplate& t = FindTemplate(alert);
  AlertContent content;
  content.alert = alert;
  content.icon = t.icon;
  content.centred = t.centred;
  // Only the caption receives the name: "%s Error" for a program called Demo becomes "Demo Error".
  content.caption = ReplaceFirst(t.caption.Pick(), "%s", applicationName);
  content.text = WithParameters(t.text.Pick(), text0, text1);
  // Buttons keep the template's order, so 310 lists No before Yes, and a template with kOK and
  // kNone gives a single button.
  for (const Button& b : t.buttons)
    if (b.id != 0) content.buttons.push_back(AlertButton{b.id, WithParameters(b.label.Pick(), text0, text1)});
  return content;
}

int ShowAlertDialog(int alert, const std::string& text0, const std::string& text1) {
  // This and the missing sink below answer as Cancel does, so a caller that asked a question takes
  // it as refused.
  if (alert == -1) return IDCANCEL;
  zr::ui::AlertSink* sink = Sink();
  if (!sink) return IDCANCEL;
  // Building the content is inside the try as well, so an unknown number ends in the beep and not
  // in an exception for the caller.
  try {
    ApplicationInfo* info = CurrentApplicationInfo();
    // Without an application information object the name is empty, and the caption keeps only its
    // fixed part.
    return sink->Show(BuildAlert(alert, info ? info->GetApplicationName() : std::string(), text0, text1));
  } catch (...) {
    sink->Beep();
    return IDCANCEL;
  }
}

std::string SubstituteMessageParams(const std::string& message, const std::string& t0, const std::string& t1,
                                    const std::string& t2, const std::string& t3) {
  std::string result = message;
  const std::string* values[] = {&t0, &t1, &t2, &t3};
  for (int i = 0; i < 4; ++i) {
    const std::string placeholder = "^" + std::to_string(i);
    // The search resumes behind the inserted text, so a value that holds its own placeholder
    // cannot loop forever. With "^0^0" and t0 "^0x", the first step gives "^0x^0", the search goes
    // on at 3, and the result is "^0x^0x".
    for (size_t at = result.find(placeholder); at != std::string::npos;
         at = result.find(placeholder, at + values[i]->size())) {
      result.replace(at, placeholder.size(), *values[i]);
    }
  }
  return result;
}

void InstallClientAlertHook() {
  // The hook drops the answer, so an alert raised by the client library can inform but not ask.
  SetAlertHook(
      [](int alert, const std::string& first, const std::string& second) { ShowAlertDialog(alert, first, second); });
}
