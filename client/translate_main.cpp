// zrtranslate: translates English text through the engine and prints the Japanese as it comes.
//
//   zrtranslate [--politeness=Da|Desu|Dearu] [--html] [--set NAME=VALUE]... [--get NAME]...
//               [--file FILE]... [TEXT...]
//
// The text is the arguments joined by blanks; each --file is translated after it; with neither
// (and no --set or --get), standard input. With --html the texts are HTML pages translated with
// their markup kept, and bare arguments name files. The engine is the one the engine locator
// names, with the stored shared preferences (the dictionaries, politeness and everything the
// settings applet stores); --set changes and stores one, --get prints one, --politeness sets one
// for this run only. Inputs may be UTF-8, UTF-16 with its byte-order mark, Shift-JIS, EUC-JP or
// 7-bit JIS; the translation goes to standard output in UTF-8, each sentence as the engine hands
// it over, followed by a newline when it has none. The engine's reports go to standard error as
// "zrtranslate: error|warning|note CODE: TEXT". Exit status 0 on success, 1 when the engine cannot
// be reached, fails or reports an error (what it translated is still printed), 2 for a bad
// command line.
#include "client/command_line_translator.h"

int main(int argc, char** argv) { return CommandLineTranslatorMain("zrtranslate", argc, argv, false); }
