// The handle owner closes exactly once, whoever ends up holding the handle.
#include "platform/kernel/unique_handle.h"

#include <gtest/gtest.h>

#include "platform/kernel/errors.h"
#include "platform/kernel/synchronization.h"

namespace {

// Whether the handle is still open (SetEvent fails with ERROR_INVALID_HANDLE once it is closed).
bool IsOpen(HANDLE event) { return SetEvent(event) != FALSE; }

TEST(UniqueHandle, ClosesOnceWhenTheLastHolderGoesAndNeverAfterRelease) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  {
    zr::UniqueHandle first(event);
    zr::UniqueHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.Get(), event);
    zr::UniqueHandle third;
    third = std::move(second);
    EXPECT_TRUE(IsOpen(event));
  }
  EXPECT_FALSE(IsOpen(event));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  HANDLE kept = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  { zr::UniqueHandle(kept).Release(); }
  EXPECT_TRUE(IsOpen(kept));
  EXPECT_TRUE(CloseHandle(kept));
}

TEST(UniqueHandle, ResetClosesTheOldHandleAndIgnoresInvalidOnes) {
  HANDLE old = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE fresh = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  zr::UniqueHandle holder(old);
  holder.Reset(fresh);
  EXPECT_FALSE(IsOpen(old));
  EXPECT_TRUE(IsOpen(fresh));
  holder.Reset(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(IsOpen(fresh));
  EXPECT_FALSE(holder);
}

}  // namespace
