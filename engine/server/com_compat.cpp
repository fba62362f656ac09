// Start-up, shut-down and special-folder services of the engine program.
#include "engine/server/com_compat.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/com/activation.h"
#include "platform/kernel/files.h"

namespace {

// The value of one line `XDG_DOCUMENTS_DIR="..."` of a user-dirs.dirs file: "$HOME" followed by
// nothing or "/..." (made absolute under `home`), or an absolute path, in double quotes, a
// backslash taking the next character as it is. Nothing for any other line or form.
std::optional<std::string> DocumentsDirOfLine(std::string_view line, const std::string& home) {
  constexpr std::string_view kName = "XDG_DOCUMENTS_DIR";
  auto skipBlanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (!line.starts_with(kName)) return std::nullopt;
  line.remove_prefix(kName.size());
  skipBlanks();
  if (!line.starts_with('=')) return std::nullopt;
  line.remove_prefix(1);
  skipBlanks();
  if (!line.starts_with('"')) return std::nullopt;
  line.remove_prefix(1);
  std::string value;
  bool closed = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      closed = true;
      break;
    }
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    value += line[i];
  }
  if (!closed) return std::nullopt;
  constexpr std::string_view kHome = "$HOME";
  if (value.starts_with(kHome) && (value.size() == kHome.size() || value[kHome.size()] == '/'))
    return home + value.substr(kHome.size());
  if (value.starts_with('/')) return value;
  return std::nullopt;
}

// The user's documents folder as `xdg-user-dir DOCUMENTS` finds it: the last XDG_DOCUMENTS_DIR
// of ${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs, else XDG_DOCUMENTS_DIR of the environment
// when it is an absolute path, else $HOME/Documents. Empty without a home folder.
std::string UserDocumentsFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const std::string config =
      configHome && configHome[0] == '/' ? std::string(configHome) : std::string(home) + "/.config";
  std::optional<std::string> documents;
  std::ifstream userDirs(config + "/user-dirs.dirs");
  for (std::string line; std::getline(userDirs, line);) {
    if (std::optional<std::string> value = DocumentsDirOfLine(line, home)) documents = std::move(value);
  }
  if (documents) return *documents;
  const char* environment = std::getenv("XDG_DOCUMENTS_DIR");
  if (environment && environment[0] == '/') return environment;
  return std::string(home) + "/Documents";
}

}  // namespace

HRESULT CoInitializeExIfAvailable(DWORD flags) { return CoInitializeEx(nullptr, flags); }

BOOL GetSpecialFolderPathCompat(HWND, LPSTR path, int folder, BOOL create) {
  if (!path || folder != CSIDL_PERSONAL) return FALSE;
  const std::string documents = UserDocumentsFolder();
  if (documents.empty() || documents.size() >= MAX_PATH) return FALSE;
  if (create) {
    std::error_code ignored;
    std::filesystem::create_directories(documents, ignored);
  }
  DWORD attributes = GetFileAttributesA(documents.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
  std::memcpy(path, documents.c_str(), documents.size() + 1);
  return TRUE;
}
