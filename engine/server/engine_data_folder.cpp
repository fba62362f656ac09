// Finding the engine's data folder from the program's own path.
#include "engine/server/engine_data_folder.h"

#include <vector>

#include "platform/kernel/paths.h"

namespace {

// The text before the last '/' of path ("" when path has none).
std::u16string_view Parent(std::u16string_view path) {
  size_t slash = path.find_last_of(u'/');
  return slash == std::u16string_view::npos ? std::u16string_view() : path.substr(0, slash);
}

}  // namespace

std::u16string DataFolderOfProgram(std::u16string_view programPath) {
  return std::u16string(Parent(Parent(programPath))) + u"/share";
}

std::u16string EngineDataFolder() {
  std::vector<char16_t> buffer(256);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return DataFolderOfProgram(std::u16string_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}
