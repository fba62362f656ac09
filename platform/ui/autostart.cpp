// The autostart desktop entry of a program: its file, its text and the Exec line's quoting.
#include "platform/ui/autostart.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace zr::ui {
namespace {

// Manages one desktop entry per program, whose presence in the user's autostart directory means
// enabled. EntryPath is the gate for the other methods: it gives an empty path when the program
// name is unusable or no configuration directory is known, and they then return false. Enable
// builds the text through two layers, Exec quoting and then string escaping. No state is cached,
// so each call looks at the file system again.
bool UsableName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

// The escapes of a string value: backslash, newline, tab and carriage return.
std::string EscapeValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

// A relative path in either variable is ignored, since it would depend on the working directory.
// An empty result means there is no place for the entry.
std::filesystem::path ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return config;
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::filesystem::path(home) / ".config";
  return {};
}

}  // namespace

std::string QuoteExecArgument(const std::string& argument) {
  // Characters that make an argument need quotes.
  static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  // An empty argument must be written as "" or it would vanish from the command line.
  bool quote = argument.empty();
  std::string inner;
  for (char c : argument) {
    if (kReserved.find(c) != std::string_view::npos) quote = true;
    // Inside double quotes these four characters need a backslash. All four are in kReserved, so
    // the quotes are sure to be there.
    if (c == '"' || c == '`' || c == '$' || c == '\\') inner += '\\';
    // A single % starts a field code in an Exec line; doubled, it stands for itself.
    if (c == '%') inner += '%';
    inner += c;
  }
  if (!quote) return EscapeValue(inner);
  // The escaping is applied last and over the quoting, so a$b becomes "a\$b" and is written as
  // "a\\$b".
  return EscapeValue("\"" + inner + "\"");
}

std::string AutostartEntryText(const std::string& program, const std::string& programPath,
                               const std::vector<std::string>& arguments) {
  std::string exec = QuoteExecArgument(programPath);
  for (const std::string& argument : arguments) exec += " " + QuoteExecArgument(argument);
  return "[Desktop Entry]\nType=Application\nName=" + EscapeValue(program) + "\nExec=" + exec +
         "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n";
}

Autostart::Autostart(std::string program) : program_(std::move(program)) {}

std::filesystem::path Autostart::EntryPath() const {
  const std::filesystem::path home = ConfigHome();
  if (!UsableName(program_) || home.empty()) return {};
  return home / "autostart" / (program_ + ".desktop");
}

// Only the file's presence counts; its contents are not read.
bool Autostart::IsEnabled() const {
  const std::filesystem::path path = EntryPath();
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool Autostart::Enable(const std::string& programPath, const std::vector<std::string>& arguments) const {
  const std::filesystem::path path = EntryPath();
  // The entry is started without a known working directory, so only an absolute program path is
  // accepted.
  if (path.empty() || programPath.empty() || programPath[0] != '/') return false;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return false;
  // Written beside the entry and renamed over it, so the desktop never reads half an entry.
  const std::filesystem::path temporary = path.string() + ".new." + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << AutostartEntryText(program_, programPath, arguments);
    // Flushing brings a buffered write error to light before the rename can replace a good entry.
    if (!out.flush()) {
      std::filesystem::remove(temporary, error);
      return false;
    }
  }
  std::filesystem::rename(temporary, path, error);
  if (!error) return true;
  std::filesystem::remove(temporary, error);
  return false;
}

// An entry that is already absent counts as success, since remove reports no error for a missing
// file.
bool Autostart::Disable() const {
  const std::filesystem::path path = EntryPath();
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::remove(path, error);
  return !error && !std::filesystem::exists(path, error);
}

}  // namespace zr::ui
