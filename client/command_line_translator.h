// The command-line translator that zrtranslate and zrtranslatefile both are: it translates texts
// and files through the engine the engine locator names, with the stored shared preferences,
// streaming each sentence to standard output as the engine hands it over.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/encoded_text_reader.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"

// Hands the engine the pieces of one input as it asks for them; a reading failure ends the text
// and is kept for the report. A long input goes to the engine as several translations, each ended
// at a break once it holds unitSize characters: a blank line; past twice that size, a line end
// after a full stop, question or exclamation mark; past three times, any line end; past four
// times, any blank. So no translation nears the engine's count of tokens per translation, and
// the engine's memory stays that of one part.
class UnitSource final : public zr::ComObject<zr::DualImpl<ITranslationSource>> {
 public:
  static constexpr size_t kUnitSize = size_t{1} << 20;

  // `whole`: one translation whatever the size (HTML, whose markup spans the whole page).
  UnitSource(std::istream& in, bool whole, size_t unitSize = kUnitSize) : in_(in), whole_(whole), unitSize_(unitSize) {}
  HRESULT ReadCharacters(BSTR* data) override;
  // Whether text is left for another translation; if so, the next ReadCharacters starts it.
  bool NextUnit();
  const std::string& Failure() const { return failure_; }

 private:
  // Where to end this translation in its next piece (npos: not in it).
  size_t Break(const std::u16string& piece) const;

  std::istream& in_;
  const bool whole_;
  const size_t unitSize_;
  std::unique_ptr<EncodedTextReader> reader_;
  std::u16string held_;     // read, for the next translation
  size_t sent_ = 0;         // characters handed out in this translation
  bool unitEnded_ = false;  // this translation has had its text
  bool ended_ = false;      // the input has no more
  std::string failure_;
};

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
