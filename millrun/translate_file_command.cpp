// The Translate File command: code pages offered, the filter, and the queued choice.
#include "millrun/translate_file_command.h"

#include <algorithm>
#include <cstdlib>

#include "appframework/ui_texts.h"
#include "batch/batch_app.h"
#include "client/code_types.h"
#include "millrun/millrun_core.h"

// Sends what the user picks in the file chooser to the core as queued work. The installed code
// pages are sorted once, offered by display name after an automatic entry, and the index that
// comes back is looked up in that same sorted list. The names and the pages therefore have to stay
// in the same order, one position apart.
std::vector<std::string> SortedCodePages() {
  std::vector<std::string> pages = GetInstalledCodePages();
  // Compared as numbers, since as text "1252" would come before "932".
  std::stable_sort(pages.begin(), pages.end(), [](const std::string& a, const std::string& b) {
    return std::strtoul(a.c_str(), nullptr, 10) < std::strtoul(b.c_str(), nullptr, 10);
  });
  return pages;
}

std::vector<std::string> CodePageChoices(const std::vector<std::string>& sortedCodePages) {
  std::vector<std::string> names{UIText("** AUTOMATIC **", "<自動変換>", "** AUTOMATICO **")};
  for (const std::string& page : sortedCodePages) names.push_back(GetCodePageDisplayName(page));
  return names;
}

std::string TranslateFileFilter() {
  return UIText(
      "All Types Recognized (.txt;.sgm;.sgml;.htm;.html;.asp)|*.txt;*.sgm;*.sgml;*.htm;*.html;*.asp|Text Files "
      "(.txt)|*.txt|SGML Files (.sgm,.sgml)|*.sgm;*.sgml|HTML Files (.htm;.html;.asp)|*.htm;*.html;*.asp|All Files "
      "(*.*)|*.*",
      "読み込み可能なﾌｧｲﾙ (.txt;.sgm;.sgml;.htm;.html;.asp)|*.txt;*.sgm;*.sgml;*.htm;*.html;*.asp|ﾃｷｽﾄﾌｧｲﾙ "
      "(.txt)|*.txt|SGMLﾌｧｲﾙ (.sgm,.sgml)|*.sgm;*.sgml|HTMLﾌｧｲﾙ (.htm;.html;.asp)|*.htm;*.html;*.asp|全てのﾌｧｲﾙ "
      "(*.*)|*.*",
      "Todos los tipos reconocidos (.txt;.sgm;.sgml;.htm;.html;.asp)|*.txt;*.sgm;*.sgml;*.htm;*.html;*.asp|Archivos "
      "de texto (.txt)|*.txt|Archivos SGML (.sgm,.sgml)|*.sgm;*.sgml|Archivos HTML "
      "(.htm;.html;.asp)|*.htm;*.html;*.asp|Todos los archivos (*.*)|*.*");
}

void TranslateFileCommand(MillrunCore& core, FileChooser& chooser) {
  const std::vector<std::string> pages = SortedCodePages();
  const FileChoice choice =
      chooser.Choose(UIText("Translate", "翻訳", "Traducir"), TranslateFileFilter(), CodePageChoices(pages));
  if (choice.outcome == FileChoice::Outcome::kCancelled || choice.path.empty()) return;
  std::string codePage;
  // Index 0 is the automatic entry, so index n stands for pages[n - 1]: with the pages 932 and
  // 1252, index 2 gives 1252. A negative index or one past the end leaves the code page empty,
  // which also means automatic.
  if (choice.codePageIndex > 0 && static_cast<size_t>(choice.codePageIndex) <= pages.size())
    codePage = pages[choice.codePageIndex - 1];
  if (choice.outcome == FileChoice::Outcome::kFolder)
    core.AddPath(choice.path, codePage);
  else
    core.AddFileJob(choice.path, codePage);
}
