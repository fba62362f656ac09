// File-error texts of the workbench.
#include "dictworkbench/file_errors.h"

#include <iterator>

#include "appframework/alerts.h"
#include "appframework/ui_texts.h"
#include "client/ui_language.h"

namespace {

// The Spanish texts carry no words.
constexpr UIText kFileErrors[] = {
    {"No error. %s", "エラーはありません。\n%s", "...%s"},
    {"Generic error. %s", "定義されていないエラーです。\n%s", "...%s"},
    {"File not found. %s", "ファイルが見つかりません。\n%s", "...%s"},
    {"Bad path. %s", "指定されたパスが不正です。\n%s", "...%s"},
    {"Too many open files. %s", "オープンされているファイルが多すぎます。\n%s", "...%s"},
    {"Access denied. %s", "アクセス禁止です。\n%s", "...%s"},
    {"Invalid file. %s", "ファイルハンドルが不正です。\n%s", "...%s"},
    {"Remove current directory. %s", "カレントディレクトリは削除できません。\n%s", "...%s"},
    {"Directory full. %s", "ディレクトリが一杯です。\n%s", "...%s"},
    {"Bad seek. %s", "ファイルポインタの設定エラーです。\n%s", "...%s"},
    {"Hard IO error. %s", "ハードウェアエラーです。\n%s", "...%s"},
    {"Sharing Violation. %s", "共有違反、またはロックされたファイルです。\n%s", "...%s"},
    {"Lock violation. %s", "ロック済みの領域はロックできません。\n%s", "...%s"},
    {"Disk full. %s", "ディスクが一杯です。\n%s", "...%s"},
    {"End of file. %s", "ファイルの終わりに到達しました。\n%s", "...%s"},
    {"Unknown error. %s", "不明なエラーです。\n%s", "...%s"},
};
// The fallback is the last row, so a new cause must go before it. The position of a row is its
// cause number.
constexpr int kUnknownCause = static_cast<int>(std::size(kFileErrors)) - 1;
constexpr size_t kTextLimit = 1023;

}  // namespace

std::string FileErrorText(int cause, const std::string& fileName, int uiLanguage) {
  // Cause 13 picks "Disk full"; -1 and 15 both pick the last row.
  const UIText& row = kFileErrors[cause >= 0 && cause < kUnknownCause ? cause : kUnknownCause];
  std::string text = ReplaceFirst(PickByUILanguage(uiLanguage, row.english, row.japanese, row.spanish), "%s", fileName);
  if (text.size() > kTextLimit) {
    // text[end] is the first byte to be dropped. If it is a UTF-8 continuation byte, the cut would
    // fall inside a character, so the loop backs up to that character's lead byte. With a
    // three-byte character at 1022 to 1024, end goes from 1023 to 1022 and the whole character is
    // left out.
    size_t end = kTextLimit;
    // Never cut a character in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
  }
  return text;
}

// The language is read at each call, so an alert follows a language change at once.
void ShowFileErrorAlert(int cause, long, const std::string& fileName) {
  ShowAlertDialog(304, FileErrorText(cause, fileName, CurrentUILanguage()), std::string());
}
