// The Translate File command without its dialog: the code-page list offered, the filter in the
// interface language, and what the user's choice queues.
#pragma once

#include <string>
#include <vector>

class MillrunCore;

// What the user did in the file chooser.
struct FileChoice {
  enum class Outcome { kCancelled, kFile, kFolder };
  Outcome outcome = Outcome::kCancelled;
  // The chosen file, or the folder the chooser showed when "Translate Folder" was pressed.
  std::string path;
  // The index chosen in the code-page list (0: automatic).
  int codePageIndex = 0;
};

// The file chooser with a code-page list and a "Translate Folder" button; a fake in tests.
class FileChooser {
 public:
  virtual ~FileChooser() = default;
  // `filter` is "description|patterns|description|patterns..." without a trailing "||".
  virtual FileChoice Choose(const std::string& title, const std::string& filter,
                            const std::vector<std::string>& codePageNames) = 0;
};

// The installed code pages as decimal strings, ascending by number.
std::vector<std::string> SortedCodePages();
// "** AUTOMATIC **" in the interface language, then each sorted code page's display name.
std::vector<std::string> CodePageChoices(const std::vector<std::string>& sortedCodePages);
// The filter of the chooser in the interface language, without the trailing "||".
std::string TranslateFileFilter();
// Runs the chooser and queues what it gives: a folder through AddPath, a file through
// AddFileJob, each with the chosen code page ("" for automatic); nothing on Cancel or an empty
// path.
void TranslateFileCommand(MillrunCore& core, FileChooser& chooser);
