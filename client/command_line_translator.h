// The command-line translator that zrtranslate and zrtranslatefile both are: it translates texts
// and files through the engine the engine locator names, with the stored shared preferences,
// streaming each sentence to standard output as the engine hands it over.
#pragma once

#include <cstdio>
#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/encoded_text_reader.h"
#include "idl/translation_io.idl.h"

// Cuts one input into the parts that go to the engine as translations of their own, each ended
// at a break once it holds unitSize characters: a blank line; past twice that size, a line end
// after a full stop, question or exclamation mark; past three times, any line end; past four
// times, any blank. So no translation nears the engine's count of tokens per translation, the
// engine's memory stays that of a few parts, and parts of a long text can be translated at once.
// A reading failure ends the text and is kept for the report.
class UnitReader {
 public:
  static constexpr size_t kUnitSize = size_t{1} << 18;

  // `whole`: one part whatever the size (HTML, whose markup spans the whole page).
  UnitReader(std::istream& in, bool whole, size_t unitSize = kUnitSize) : in_(in), whole_(whole), unitSize_(unitSize) {}
  // The next part in *unit; false when the input has no more.
  bool Next(std::u16string* unit);
  const std::string& Failure() const { return failure_; }

 private:
  // Where to end a part whose text is `text`, looking from `from` on (npos: nowhere yet).
  size_t Break(const std::u16string& text, size_t from) const;

  std::istream& in_;
  const bool whole_;
  const size_t unitSize_;
  std::unique_ptr<EncodedTextReader> reader_;
  std::u16string rest_;  // read, for the next part
  bool ended_ = false;   // the input has no more
  std::string failure_;
};

// Translates one input through `engine` (a proxy of the engine's process, or an engine object),
// writing the translation to `out` in UTF-8 in the input's order as it comes; with `parallel`
// above 1, that many parts of a long input are translated at once. Each part's output is written
// once the parts before it are: the first part still running writes as the engine hands over each
// sentence, the ones after it are kept until then. A newline ends the output when the translation
// has none. Throws zr::ComError when the engine's process ends (RPC_E_SERVER_DIED) or stays
// silent for the call time limit (RPC_E_TIMEOUT), and std::runtime_error when a part did not end
// normally or the input could not be read (what was translated before is written all the same).
void TranslateInput(IDispatch* engine, std::istream& in, bool html, ITranslationError& errors, std::FILE* out,
                    size_t parallel);

struct CommandLineTranslation {
  std::vector<std::pair<std::string, std::string>> sets;  // --set NAME=VALUE: changed and stored
  std::vector<std::string> gets;                          // --get NAME: printed as "NAME=VALUE"
  std::string politeness;                                 // --politeness=Da|Desu|Dearu: this run only
  bool html = false;                                      // --html: the texts are HTML pages
  std::vector<std::string> files;                         // --file FILE (or a bare FILE, see below)
  std::string text;                                       // the other arguments joined by blanks
  bool hasText = false;
};

// Reads the command line after the program name. `argumentsAreFiles` (zrtranslatefile, and
// zrtranslate with --html) takes bare arguments for files, else they are the text. False, with
// *error set, for a command line that cannot be run.
bool ParseCommandLineTranslation(int argc, char** argv, bool argumentsAreFiles, CommandLineTranslation* options,
                                 std::string* error);

// Runs the translation inside COM and the local-server endpoint: preferences first, then the text
// (or, with no text, no file and no --set or --get, standard input), then each file. Reports go
// to standard error as "PROGRAM: …"; 0 on success, 1 when anything failed or the engine reported
// an error (what it translated is printed all the same).
int RunCommandLineTranslation(const char* program, const CommandLineTranslation& options);

// The whole program: parses (2 and a usage line for a bad command line) and runs.
int CommandLineTranslatorMain(const char* program, int argc, char** argv, bool argumentsAreFiles);
