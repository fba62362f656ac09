// The running-program check over the window stack and /proc.
#include "addinregistrar/running_programs.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

#include "addinregistrar/registrar_texts.h"

namespace zr::addinregistrar {

const ProgramCheck kInternetExplorerCheck = {"Microsoft Internet Explorer", "IEXPLORE.EXE", kInternetExplorerRunning};

namespace {

// The last name of a Linux or Windows path.
std::string FileNameOf(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// ASCII letters upper-cased; bytes of multibyte characters stay as they are.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string ExeTarget(const std::string& processFolder) {
  std::vector<char> buffer(4096);
  ssize_t length = readlink((processFolder + "/exe").c_str(), buffer.data(), buffer.size() - 1);
  if (length <= 0) return {};
  std::string target(buffer.data(), static_cast<size_t>(length));
  constexpr std::string_view kDeleted = " (deleted)";
  if (target.ends_with(kDeleted)) target.resize(target.size() - kDeleted.size());
  return target;
}

std::string FirstArgument(const std::string& processFolder) {
  std::ifstream in(processFolder + "/cmdline", std::ios::binary);
  std::string first;
  std::getline(in, first, '\0');
  return first;
}

// The first 512 characters of a window title, as much as the search reads of it.
std::string_view TitleStart(std::string_view title) {
  constexpr int kTitleCharacters = 512;
  int characters = 0;
  for (size_t at = 0; at < title.size(); ++at) {
    // A character starts at every byte that is no UTF-8 continuation byte.
    if ((static_cast<unsigned char>(title[at]) & 0xC0) != 0x80 && characters++ == kTitleCharacters)
      return title.substr(0, at);
  }
  return title;
}

bool IsProcessId(const char* name) {
  if (*name == '\0') return false;
  for (const char* c = name; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

}  // namespace

bool EnumRunningPrograms(const ProcessVisitor& visit, const std::string& procRoot) {
  DIR* folder = opendir(procRoot.c_str());
  if (!folder) return false;
  while (dirent* entry = readdir(folder)) {
    if (!IsProcessId(entry->d_name)) continue;
    long pid = std::strtol(entry->d_name, nullptr, 10);
    std::string processFolder = procRoot + "/" + entry->d_name;
    std::string exe = ExeTarget(processFolder);
    if (!visit(pid, exe)) break;
    std::string first = FirstArgument(processFolder);
    if (!first.empty() && FileNameOf(first) != FileNameOf(exe) && !visit(pid, first)) break;
  }
  closedir(folder);
  return true;
}

ProgramSearch IsProgramRunning(const std::string& executable, const std::string& procRoot) {
  std::vector<std::string> names;
  ProgramSearch search;
  search.readable = EnumRunningPrograms(
      [&names](long, const std::string& path) {
        if (!path.empty()) names.push_back(FileNameOf(path));
        return true;
      },
      procRoot);
  if (!search.readable) return search;
  std::string wanted = Upper(executable);
  for (const std::string& name : names) {
    if (Upper(name) == wanted) {
      search.found = true;
      break;
    }
  }
  return search;
}

bool RunningProgramCheck::IsApplicationRunning(const ProgramCheck& check) {
  if (!windows_) {
    // No display to list windows on: the search failed, and an action must not go ahead blind.
    messages_.ShowSystemErrorMessage(ENXIO, std::strerror(ENXIO), kWindowSearchFailed, ui::AlertIcon::kWarning);
    return true;
  }
  bool windowFound = false;
  for (const ui::TopLevelWindow& window : windows_->ListTopFirst()) {
    if (!window.title.empty() && TitleStart(window.title).find(check.titleText) != std::string_view::npos)
      windowFound = true;
  }
  if (!windowFound) return false;
  ProgramSearch search = IsProgramRunning(check.executable, procRoot);
  if (!search.readable || search.found) {
    if (messages_.messagesOn) messages_.ShowAppMessage(check.message, ui::AlertIcon::kWarning);
    return true;
  }
  return false;
}

}  // namespace zr::addinregistrar
