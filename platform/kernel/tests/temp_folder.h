// A temporary folder for one test, removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/kernel/code_pages.h"

namespace zr::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zr-kernel-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // A path inside the folder, in UTF-8 and in UTF-16.
  std::string Path(const std::string& name) const { return path_ + "/" + name; }
  std::u16string WidePath(const std::string& name) const { return Utf8ToUtf16(Path(name)); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zr::testing
