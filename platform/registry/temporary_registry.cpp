// A private, empty registry in a temporary folder for the life of a test, and damage done to it.
#include "platform/registry/temporary_registry.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/registry/registry.h"

namespace zr {

TemporaryRegistry::TemporaryRegistry() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zr-registry-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot create a temporary registry folder");
  folder_ = buffer.data();
  if (const char* old = std::getenv("ZR_REGISTRY_DIR")) previous_ = old;
  setenv("ZR_REGISTRY_DIR", folder_.c_str(), 1);
  ResetRegistry();
}

TemporaryRegistry::~TemporaryRegistry() {
  ResetRegistry();
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  if (previous_) {
    setenv("ZR_REGISTRY_DIR", previous_->c_str(), 1);
  } else {
    unsetenv("ZR_REGISTRY_DIR");
  }
}

bool TemporaryRegistry::DropIndexCells(const std::string& file, const std::string& index) const {
  const std::string path = folder_ + "/" + file;
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  int64_t root = 0;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND name = ?1", -1, &stmt,
                         nullptr) == SQLITE_OK &&
      sqlite3_bind_text(stmt, 1, index.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
    root = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (root <= 1) return false;

  std::fstream hive(path, std::ios::in | std::ios::out | std::ios::binary);
  auto bytesAt = [&hive](int64_t offset, size_t count) {
    std::vector<unsigned char> bytes(count);
    hive.seekg(offset);
    hive.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    return bytes;
  };
  // Page size, big-endian at byte 16 of the file (1 standing for 65536); then the index's root,
  // an interior page (type 2) whose right-most child, at bytes 8-11 of its header, is a leaf
  // (type 10) with its cell count at bytes 3-4.
  std::vector<unsigned char> size = bytesAt(16, 2);
  int64_t pageSize = size[0] << 8 | size[1];
  if (pageSize == 1) pageSize = 65536;
  std::vector<unsigned char> interior = bytesAt((root - 1) * pageSize, 12);
  if (!hive || interior[0] != 2) return false;
  const int64_t leaf = int64_t{interior[8]} << 24 | interior[9] << 16 | interior[10] << 8 | interior[11];
  std::vector<unsigned char> header = bytesAt((leaf - 1) * pageSize, 5);
  const int cells = header[3] << 8 | header[4];
  if (!hive || header[0] != 10 || cells < 3) return false;
  const char fewer[2] = {static_cast<char>((cells / 3) >> 8), static_cast<char>((cells / 3) & 0xFF)};
  hive.seekp((leaf - 1) * pageSize + 3);
  hive.write(fewer, 2);
  return static_cast<bool>(hive.flush());
}

}  // namespace zr
