// The owner of the current engine that the batch tests and benchmarks use (the batch
// translator's own preference file), and files written and read byte for byte.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "batch/batch_app.h"

namespace batch_testing {

class TestOwner : public TranslationEngineSuiteOwner {
 public:
  std::unique_ptr<PrefFile> CreateAppPrefFile() override { return std::make_unique<ZREJBPrefFile>(); }
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace batch_testing
