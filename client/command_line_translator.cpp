// The command-line translator of zrtranslate and zrtranslatefile.
#include "client/command_line_translator.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>

#include "client/alerts.h"
#include "client/engine_suite_owner.h"
#include "client/parted_translation.h"
#include "client/translation_callbacks.h"
#include "idl/translation_io.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/synchronization.h"
#include "platform/rpc/connection.h"
#include "platform/rpc/local_server.h"
#include "platform/tools/program_usage.h"

// Translates text, files or standard input through the configured engine and prints the result.
// CommandLineTranslatorMain parses the arguments, RunCommandLineTranslation starts COM and turns
// exceptions into an exit status, and Run applies the preferences, takes the engine and passes
// each input to TranslateInput. There UnitReader cuts the decoded text into parts for
// TranslateInParts, whose output a callback writes as UTF-8. One StderrErrorLog serves the whole
// run, so an error reported for any input makes the exit status 1.
bool UnitReader::Next(std::u16string* unit) {
  *unit = std::move(rest_);
  // A moved-from string has an unspecified value, and the loop can end without setting rest_
  // again.
  rest_.clear();
  size_t looked = 0;  // where the text read before the latest piece ended
  for (;;) {
    // This comes before the check of ended_, so text left over once the input has ended is still
    // cut into parts.
    if (!whole_ && unit->size() > unitSize_) {
      // A line end the earlier text ended with is looked at again with what followed it, which
      // tells whether a blank line ends there.
      const size_t lastLine = looked == 0 ? std::u16string::npos : unit->rfind(u'\n', looked - 1);
      // Break judges by position, so what it passed over stays passed over when text is appended,
      // except a last line end whose next line was incomplete. With unitSize_ 10 and looked 15, a
      // line end at 14 restarts the search at 14; one at 6 restarts it at 10, as no part may end
      // earlier.
      const size_t cut = Break(*unit, lastLine == std::u16string::npos ? unitSize_ : std::max(unitSize_, lastLine));
      if (cut != std::u16string::npos) {
        rest_ = unit->substr(cut);
        unit->resize(cut);
        return true;
      }
    }
    looked = unit->size();
    std::u16string piece;
    if (ended_) break;
    try {
      // Built inside the try because the constructor already reads the input to detect its
      // encoding and may fail there.
      if (!reader_) reader_ = std::make_unique<EncodedTextReader>(in_);
      if (!reader_->Next(&piece)) {
        ended_ = true;
        break;
      }
    } catch (const std::exception& e) {
      // The text gathered so far is still returned as a part; TranslateInput asks for the failure
      // after the last one.
      failure_ = e.what();
      ended_ = true;
      break;
    }
    unit->append(piece);
  }
  return !unit->empty();
}

// Returns the index just after the break, so the break stays with the part it ends. With unitSize_
// 262144, a line end at 600000 is past 2 unit sizes and needs a sentence mark before it or a blank
// line after it; one at 800000 is past 3 and is enough alone.
size_t UnitReader::Break(const std::u16string& text, size_t from) const {
  // Counting the carriage return as a blank lets CR LF files show their blank lines and the full
  // stops before their line ends.
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r'; };
  for (size_t i = from; i < text.size(); ++i) {
    const size_t units = i / unitSize_;  // unit sizes the part holds up to i
    if (units >= 4 && (blank(text[i]) || text[i] == u'\n')) return i + 1;
    if (text[i] != u'\n') continue;
    if (units >= 3) return i + 1;
    size_t before = i;
    while (before > 0 && blank(text[before - 1])) --before;
    if (units >= 2 && before > 0 && std::u16string_view(u".?!").find(text[before - 1]) != std::u16string_view::npos)
      return i + 1;
    size_t after = i + 1;
    while (after < text.size() && blank(text[after])) ++after;
    // If only blanks follow up to the end of the text, the answer is still open, and Next has this
    // line end looked at again after reading more.
    if (after < text.size() && text[after] == u'\n') return after + 1;
  }
  return std::u16string::npos;
}

namespace {

// Both programs keep the language pair they chose under one name, and the engine's preferences
// where every front end finds them.
class CommandLineOwner : public TranslationEngineSuiteOwner {
 public:
  std::unique_ptr<PrefFile> CreateAppPrefFile() override {
    auto file = std::make_unique<PrefFile>();
    file->SetKeyNames("Zorvander", "TranslateFile", "TranslateFile Preferences");
    return file;
  }
};

// Prints each report of the engine to standard error as "PROGRAM: error|warning|note CODE: TEXT"
// and counts the errors.
class StderrErrorLog final : public zr::ComObject<zr::DualImpl<ITranslationError>> {
 public:
  explicit StderrErrorLog(const char* program) : program_(program) {}
  // Severity 3 and above is an error, 2 a warning and any other value a note. A null summary
  // prints as empty text.
  HRESULT LogError(LONG severity, LONG code, VARIANT, VARIANT, VARIANT, VARIANT, BSTR summary) override {
    const char* kind = severity >= kErrorSeverity ? "error" : severity == 2 ? "warning" : "note";
    std::string text = summary ? zr::Utf16ToUtf8(std::u16string_view(summary, SysStringLen(summary))) : "";
    std::fprintf(stderr, "%s: %s %d: %s\n", program_, kind, static_cast<int>(code), text.c_str());
    if (severity >= kErrorSeverity) ++errors_;
    return S_OK;
  }
  int Errors() const { return errors_.load(); }

 private:
  static constexpr LONG kErrorSeverity = 3;
  const char* program_;
  // Atomic because reports may arrive on several threads while parts are translated at once.
  std::atomic<int> errors_{0};
};

class CommandLineFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The order matters: changed preferences are stored before any is printed and before the engine is
// taken. An exception from one input ends the run, so the inputs after it are not translated.
int Run(const char* program, const CommandLineTranslation& options) {
  CommandLineOwner owner;
  if (!options.sets.empty()) {
    zr::ComPtr<IDispatch> preferences = owner.GetCurrentEnginePreferences();
    TranslationPreferencesRef prefs(preferences.Get());
    for (const auto& [name, value] : options.sets) prefs.SetPreferenceW(zr::Utf8ToUtf16(name), zr::Utf8ToUtf16(value));
    owner.PutEnginePreferences(owner.GetCurrentEngineSpecification(), preferences.Get());
  }
  if (!options.gets.empty()) {
    // Fetched anew after the store above, so --get shows the values of a --set on the same command
    // line.
    zr::ComPtr<IDispatch> preferences = owner.GetCurrentEnginePreferences();
    TranslationPreferencesRef prefs(preferences.Get());
    for (const std::string& name : options.gets)
      std::cout << name << '=' << zr::Utf16ToUtf8(prefs.GetPreferenceW(zr::Utf8ToUtf16(name))) << '\n';
    std::cout.flush();
  }
  // --html and --politeness do not count as a request of their own, so with them alone standard
  // input is still read. With --get NAME alone, the return below ends the run before an engine is
  // taken.
  const bool fromStandardInput =
      !options.hasText && options.files.empty() && options.sets.empty() && options.gets.empty();
  if (!options.hasText && options.files.empty() && !fromStandardInput) return 0;

  zr::ComPtr<IDispatch> engine = owner.GetCurrentEngine();
  TranslationEngineRef ref(engine.Get());
  if (!options.politeness.empty() || options.html) {
    // For this run only: the stored preferences stay as they are.
    zr::ComPtr<IDispatch> preferences = ref.GetPreferences();
    TranslationPreferencesRef prefs(preferences.Get());
    if (!options.politeness.empty()) prefs.SetPreferenceW(u"Politeness", zr::Utf8ToUtf16(options.politeness));
    if (options.html) prefs.SetPreferenceW(u"HTML", u"1");
    ref.SetPreferences(preferences.Get());
  }
  auto errors = zr::MakeObject<StderrErrorLog>(program);
  const size_t parallel = ParallelTranslations();
  if (options.hasText) {
    // The text goes through the same reader as a file, encoding detection included.
    std::istringstream text(options.text);
    TranslateInput(engine.Get(), text, options.html, *errors.Get(), stdout, parallel);
  }
  if (fromStandardInput) TranslateInput(engine.Get(), std::cin, options.html, *errors.Get(), stdout, parallel);
  bool unread = false;
  for (const std::string& path : options.files) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "%s: error: cannot read %s\n", program, path.c_str());
      // A file that cannot be opened only marks the exit status; the remaining files are still
      // translated.
      unread = true;
      continue;
    }
    TranslateInput(engine.Get(), file, options.html, *errors.Get(), stdout, parallel);
  }
  return unread || errors->Errors() > 0 ? 1 : 0;
}

}  // namespace

// Both failures found here are thrown after the output is ended and flushed. An exception from
// TranslateInParts itself leaves at once, without the closing newline.
void TranslateInput(IDispatch* engine, std::istream& in, bool html, ITranslationError& errors, std::FILE* out,
                    size_t parallel) {
  UnitReader reader(in, html);
  // Starts false, so an empty translation still prints a newline.
  bool endsLine = false;
  // Each piece is flushed as it is written, so a person sees each sentence come.
  auto write = [&](std::u16string_view text) {
    const std::string bytes = zr::Utf16ToUtf8(text);
    if (std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fflush(out) != 0) return false;
    if (!bytes.empty()) endsLine = bytes.back() == '\n';
    return true;
  };
  const bool whole = TranslateInParts(
      engine, [&](std::u16string* unit) { return reader.Next(unit); }, &errors, write, parallel);
  if (!endsLine) std::fputc('\n', out);
  std::fflush(out);
  if (!whole) throw CommandLineFailure("the translation did not end normally");
  // Next returns false after a read failure just as at the end of the input, so only this check
  // tells a cut-off text from a complete one.
  if (!reader.Failure().empty()) throw CommandLineFailure(reader.Failure());
}

// Bare arguments are sorted into files or text only after the loop, so the place of --html among
// them makes no difference. On failure *options keeps what was read before the error.
bool ParseCommandLineTranslation(int argc, char** argv, bool argumentsAreFiles, CommandLineTranslation* options,
                                 std::string* error) {
  constexpr std::string_view kPoliteness = "--politeness=";
  std::vector<std::string> bare;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // This check keeps each argv[++i] below in range. The next argument is taken whatever it looks
    // like: --file --html names a file called --html.
    const bool takesValue = argument == "--set" || argument == "--get" || argument == "--file";
    if (takesValue && i + 1 >= argc) {
      *error = std::string(argument) + " needs a value";
      return false;
    }
    if (argument == "--set") {
      const std::string value = argv[++i];
      // The first equals sign splits: A=b=c sets A to b=c, A= sets A to empty text, and =b is
      // refused.
      const size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) {
        *error = "--set needs NAME=VALUE";
        return false;
      }
      options->sets.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    } else if (argument == "--get") {
      options->gets.emplace_back(argv[++i]);
    } else if (argument == "--file") {
      options->files.emplace_back(argv[++i]);
    } else if (argument == "--html") {
      options->html = true;
    } else if (argument.starts_with(kPoliteness)) {
      options->politeness = argument.substr(kPoliteness.size());
      if (options->politeness != "Da" && options->politeness != "Desu" && options->politeness != "Dearu") {
        *error = "politeness must be Da, Desu or Dearu";
        return false;
      }
    } else if (argument == "--") {
      // Takes the rest as bare arguments, even those that begin with dashes, and uses up argv, so
      // the outer loop ends too.
      for (++i; i < argc; ++i) bare.emplace_back(argv[i]);
    } else if (argument.starts_with("--")) {
      *error = "unknown switch " + std::string(argument);
      return false;
    } else {
      bare.emplace_back(argument);
    }
  }
  if (argumentsAreFiles || options->html) {
    options->files.insert(options->files.end(), bare.begin(), bare.end());
  } else if (!bare.empty()) {
    // Set even for a single empty argument, so an explicit empty text does not fall back to
    // standard input.
    options->hasText = true;
    for (size_t i = 0; i < bare.size(); ++i) options->text += (i ? " " : "") + bare[i];
  }
  return true;
}

int RunCommandLineTranslation(const char* program, const CommandLineTranslation& options) {
  SetAlertHook([program](int, const std::string& first, const std::string&) {
    std::fprintf(stderr, "%s: %s\n", program, first.c_str());
  });
  HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
  if (SUCCEEDED(hr)) hr = zr::InitializeLocalServers();
  // The engine's callbacks (sink, progress, errors) are short and wait for nothing: each runs
  // where it is read, sparing a thread hand-off per translated sentence.
  zr::rpc::ServeCallsOnReadingThread(true);
  if (FAILED(hr)) {
    std::fprintf(stderr, "%s: error: COM could not be started (0x%08x)\n", program, static_cast<unsigned>(hr));
    return 1;
  }
  // Stays 1 unless Run returns; the handlers below only print.
  int status = 1;
  try {
    // The owner, engine and error log are locals of Run, so they are released on return or
    // unwinding, before COM is shut down below.
    status = Run(program, options);
  } catch (const SilentErrorException&) {
    // What threw it has printed its error already; the status stays 1.
  } catch (const TranslationEngineLocatorCreationError& e) {
    if (e.hr == REGDB_E_CLASSNOTREG)
      std::fprintf(stderr,
                   "%s: error: the translation engine is not registered for this user: run \"verbatrix "
                   "-RegServer\" once (verbatrix is installed beside %s)\n",
                   program, program);
    else
      std::fprintf(stderr, "%s: error: the engine locator cannot be created (0x%08x)\n", program,
                   static_cast<unsigned>(e.hr));
  } catch (const zr::ComError& error) {
    std::fprintf(stderr, "%s: error: 0x%08x\n", program, static_cast<unsigned>(error.Result()));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: error: %s\n", program, e.what());
  } catch (...) {
    // Takes what does not derive from std::exception, so the shutdown below still runs.
    std::fprintf(stderr, "%s: error: the engine could not be started\n", program);
  }
  std::fflush(stdout);
  // Undoes the start in reverse order: the local servers were started inside COM and must end
  // before it.
  zr::ShutdownLocalServers();
  CoUninitialize();
  return status;
}

namespace {

// The usage, with the program's name and what its bare arguments are (%s: TEXT or FILE).
constexpr char kUsage[] =
    "usage: %1$s [--politeness=Da|Desu|Dearu] [--html] [--set NAME=VALUE]... [--get NAME]... "
    "[--file FILE]... [%2$s...]\n"
    "Translates English into Japanese through the Zorvander engine, with the stored shared\n"
    "preferences, and prints each sentence's Japanese as the engine hands it over (UTF-8).\n"
    "%3$s"
    "  --file FILE            translate a file: plain English, or English with Japanese in UTF-8,\n"
    "                         UTF-16 (with its mark), Shift-JIS, EUC-JP or 7-bit JIS\n"
    "  --html                 an HTML page (a FILE, else standard input) with its markup kept\n"
    "  --politeness=STYLE     Da, Desu or Dearu, for this run only\n"
    "  --set NAME=VALUE       change an engine preference and store the preferences\n"
    "  --get NAME             print a preference as the engine gets it\n"
    "Without TEXT or FILE standard input is translated. Exit status: 0, 1 when the engine reported\n"
    "an error or failed (what was translated is still printed), 2 for a bad command line.\n";

void PrintTranslatorUsage(FILE* to, const char* program, bool argumentsAreFiles) {
  // kUsage refers to these arguments by number: 1 the program, 2 the word for bare arguments, 3
  // the line that explains them. Their order must match.
  std::fprintf(to, kUsage, program, argumentsAreFiles ? "FILE" : "TEXT",
               argumentsAreFiles ? "  FILE...                the files to translate\n"
                                 : "  TEXT...                the text to translate (the arguments joined)\n");
}

}  // namespace

int CommandLineTranslatorMain(const char* program, int argc, char** argv, bool argumentsAreFiles) {
  // Looked for before parsing, so asking for the usage gives 0 even beside arguments that would be
  // refused.
  if (zr::AskedForUsage(argc, argv)) {
    PrintTranslatorUsage(stdout, program, argumentsAreFiles);
    return 0;
  }
  CommandLineTranslation options;
  std::string error;
  if (!ParseCommandLineTranslation(argc, argv, argumentsAreFiles, &options, &error)) {
    std::fprintf(stderr, "%s: error: %s\n", program, error.c_str());
    PrintTranslatorUsage(stderr, program, argumentsAreFiles);
    return 2;
  }
  return RunCommandLineTranslation(program, options);
}
