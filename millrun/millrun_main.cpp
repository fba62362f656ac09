// millrun: the batch document translator.
#include <cstdio>
#include <cstring>

#include "millrun/wx_millrun_app.h"
#include "platform/tools/program_usage.h"

// Decides whether the program starts at all, and with what status it ends. The macro makes
// MillrunApp the application that wxEntry creates but defines no main, so the one below can answer
// a help request and check for a display before wxWidgets starts.
wxIMPLEMENT_APP_NO_MAIN(MillrunApp);

namespace {

constexpr char kUsage[] =
    "usage: millrun [FILE | FOLDER]...\n"
    "Translates English text, HTML and SGML files into Japanese with the Zorvander engine.\n"
    "\n"
    "  millrun                 shows the Millrun window and stays: files, folders, text and web\n"
    "                          addresses dropped on it, or chosen with Translate, are translated\n"
    "  millrun FILE|FOLDER...  translates each file (a folder: every file below it), minimised,\n"
    "                          then ends; a translation is made beside its input as\n"
    "                          \"[J] Translation of NAME\" (a folder: \"[J] Translation of FOLDER\")\n"
    "  millrun -RegServer      registers the automation class ZRMillrun.Application and .mlr files\n"
    "  millrun -UnregServer    removes them\n"
    "  millrun --help          shows this text\n"
    "\n"
    "When a Millrun runs already, the files are handed to it. What could not be translated is\n"
    "told on standard error, and the exit status is then 1.\n";

bool AsksForHelp(int argc, char** argv) {
  // Index 0 is the program's name. The switch counts at any position: "millrun a.txt --help"
  // prints the usage and translates nothing.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // Usage is printed before anything starts: no display, no engine, no window.
  if (AsksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!zr::DisplayNamed()) return zr::RefuseWithoutDisplay(argv[0]);
  const int status = wxEntry(argc, argv);
  // A nonzero status from wxEntry wins; after a 0 the application's own status decides, so 0 and 1
  // end the program with 1.
  return status != 0 ? status : MillrunApp::ExitStatus();
}
