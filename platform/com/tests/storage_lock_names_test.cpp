// The storage lock types keep their names and values when the system's file-lock header comes
// first (as it does through the window toolkit's headers), and that header's own flock flags
// still work beside them.
#include <sys/file.h>

#include "platform/com/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>

#include <type_traits>
#include <unistd.h>

namespace {

static_assert(std::is_same_v<decltype(LOCK_WRITE), LOCKTYPE>);

TEST(StorageLockNames, StorageValuesAndFlockFlagsLiveSideBySide) {
  EXPECT_EQ(LOCK_WRITE, 1u);
  EXPECT_EQ(LOCK_EXCLUSIVE, 2u);
  EXPECT_EQ(LOCK_ONLYONCE, 4u);

  FILE* file = tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(flock(fileno(file), LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(flock(fileno(file), LOCK_UN), 0);
  fclose(file);
}

}  // namespace
