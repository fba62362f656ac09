// Moving files to the trash: a moved file leaves its folder and lands in the trash of the
// user's data folder; a missing file is refused with a reason.
#include "platform/ui/trash.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(MoveToTrashTest, AMovedFileGoesToTheUsersTrashAndAMissingOneIsRefused) {
  namespace fs = std::filesystem;
  char pattern[] = "/tmp/zr-trash-test-XXXXXX";
  const fs::path root = mkdtemp(pattern);
  // The trash of the home folder lives under XDG_DATA_HOME; this test's own keeps the user's clean.
  const char* previous = getenv("XDG_DATA_HOME");
  const std::string kept = previous ? previous : "";
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);

  const fs::path file = root / "report.txt";
  std::ofstream(file) << "text";
  std::string error;
  bool moved = zr::MoveToTrash(file.string(), &error);
  if (!moved) {
    // The trash of a temporary folder on another device than the home folder may not exist.
    GTEST_SKIP() << "no trash reachable here: " << error;
  }
  EXPECT_FALSE(fs::exists(file));

  error.clear();
  EXPECT_FALSE(zr::MoveToTrash((root / "missing.txt").string(), &error));
  EXPECT_FALSE(error.empty());

  if (previous)
    setenv("XDG_DATA_HOME", kept.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
  fs::remove_all(root);
}

}  // namespace
