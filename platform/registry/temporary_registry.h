// A private, empty registry in a temporary folder for the life of a test, and damage done to it.
#pragma once

#include <optional>
#include <string>

namespace zr {

// Points ZR_REGISTRY_DIR at a new temporary folder and starts the registry afresh there; the
// destructor closes the registry, deletes the folder and restores the variable. Programs a test
// starts inherit the variable and so share the test's registry. One at a time per process.
class TemporaryRegistry {
 public:
  TemporaryRegistry();
  ~TemporaryRegistry();
  TemporaryRegistry(const TemporaryRegistry&) = delete;
  TemporaryRegistry& operator=(const TemporaryRegistry&) = delete;

  const std::string& folder() const { return folder_; }

  // Damages the closed hive `file` ("user.db") as a torn page write may, unseen by reads: the
  // right-most leaf page of the index `index` keeps a third of its cells and stays a well-formed
  // page, so reads through it come back short without an error. False when the index has no
  // such page (it must span more than one page).
  bool DropIndexCells(const std::string& file, const std::string& index) const;

 private:
  std::string folder_;
  std::optional<std::string> previous_;
};

}  // namespace zr
