// Helpers of the registry tests: values as bytes, and the writer program in another process.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

extern char** environ;

namespace zr::testing {

inline std::vector<BYTE> Bytes(std::u16string_view text, bool terminator = true) {
  std::vector<BYTE> data(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    data[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
    data[2 * i + 1] = static_cast<BYTE>(text[i] >> 8);
  }
  if (terminator) data.insert(data.end(), {0, 0});
  return data;
}

// Reads a value whole (size query, then the read); the type goes to *type.
inline LONG Read(HKEY key, LPCWSTR name, DWORD* type, std::vector<BYTE>* data) {
  DWORD size = 0;
  LONG result = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
  if (result != ERROR_SUCCESS) return result;
  data->assign(size, 0xCC);
  result = RegQueryValueExW(key, name, nullptr, type, data->data(), &size);
  data->resize(size);
  return result;
}

inline LONG Write(HKEY key, LPCWSTR name, DWORD type, const std::vector<BYTE>& data) {
  return RegSetValueExW(key, name, 0, type, data.data(), static_cast<DWORD>(data.size()));
}

// Writes `count` DWORD values "value0", "value1" … into key: enough values for the hive's
// indexes to span several pages.
inline LONG WriteManyValues(HKEY key, int count) {
  const DWORD number = 7;
  for (int i = 0; i < count; ++i) {
    std::string name = "value" + std::to_string(i);
    LONG result =
        RegSetValueExA(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    if (result != ERROR_SUCCESS) return result;
  }
  return ERROR_SUCCESS;
}

// Starts the writer program (built next to the test program) with the arguments.
inline pid_t StartWriter(const std::vector<std::string>& args) {
  std::string program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "registry_test_writer");
  std::vector<char*> argv{program.data()};
  std::vector<std::string> copies = args;
  for (auto& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

// The exit status of a started program, or -1 when it did not exit normally.
inline int WaitForExit(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace zr::testing
