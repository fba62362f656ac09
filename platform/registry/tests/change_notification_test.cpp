// Tests of change notification: writes of other processes, subtree and filter, renewal, stop.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/kernel/synchronization.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/registry/tests/registry_test_support.h"

namespace zr {
namespace {

using testing::Bytes;
using testing::StartWriter;
using testing::WaitForExit;
using testing::Write;

// Long enough for a notification that is due, far beyond the quarter second it may take.
constexpr DWORD kDue = 5000;
// Long enough that a notification that is not due would have come (polling runs every 50 ms).
constexpr DWORD kNotDue = 400;

class ChangeNotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Watched\\Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &child_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Watched", 0, KEY_READ, &watched_), ERROR_SUCCESS);
    event_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(event_, nullptr);
  }
  void TearDown() override {
    RegCloseKey(watched_);
    RegCloseKey(child_);
    CloseHandle(event_);
  }
  LONG Watch(BOOL subtree, DWORD filter) { return RegNotifyChangeKeyValue(watched_, subtree, filter, event_, TRUE); }

  TemporaryRegistry registry_;
  HKEY watched_ = nullptr;
  HKEY child_ = nullptr;
  HANDLE event_ = nullptr;
};

TEST_F(ChangeNotificationTest, AWatcherThreadWakesOnAWriteOfAnotherProcess) {
  std::atomic<DWORD> waited{WAIT_FAILED};
  ASSERT_EQ(Watch(FALSE, REG_NOTIFY_CHANGE_LAST_SET), ERROR_SUCCESS);
  std::thread watcher([&] { waited = WaitForSingleObject(event_, kDue); });
  pid_t writer = StartWriter({"set", "HKCU", "Software\\Watched", "Color", "blue"});
  ASSERT_GT(writer, 0);
  EXPECT_EQ(WaitForExit(writer), 0);
  watcher.join();
  EXPECT_EQ(waited, WAIT_OBJECT_0);
}

TEST_F(ChangeNotificationTest, SubtreeAndFilterChooseWhatIsReported) {
  struct Case {
    const char* label;
    BOOL subtree;
    DWORD filter;
    bool writeInChild;  // else a new subkey of the watched key
    bool reported;
  };
  const Case cases[] = {
      {"value below, key only", FALSE, REG_NOTIFY_CHANGE_LAST_SET, true, false},
      {"value below, subtree", TRUE, REG_NOTIFY_CHANGE_LAST_SET, true, true},
      {"value below, names only", TRUE, REG_NOTIFY_CHANGE_NAME, true, false},
      {"new subkey, names", FALSE, REG_NOTIFY_CHANGE_NAME, false, true},
      {"new subkey, values only", FALSE, REG_NOTIFY_CHANGE_LAST_SET, false, false},
  };
  int serial = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    HKEY handle;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Watched", 0, KEY_NOTIFY, &handle), ERROR_SUCCESS);
    ASSERT_EQ(RegNotifyChangeKeyValue(handle, c.subtree, c.filter, event_, TRUE), ERROR_SUCCESS);
    std::u16string name = {u'n', static_cast<char16_t>(u'0' + serial++)};
    if (c.writeInChild) {
      ASSERT_EQ(Write(child_, name.c_str(), REG_SZ, Bytes(u"x")), ERROR_SUCCESS);
    } else {
      HKEY made;
      ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (u"Software\\Watched\\" + name).c_str(), 0, nullptr, 0, KEY_READ,
                                nullptr, &made, nullptr),
                ERROR_SUCCESS);
      RegCloseKey(made);
    }
    EXPECT_EQ(WaitForSingleObject(event_, c.reported ? kDue : kNotDue), c.reported ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    RegCloseKey(handle);
    ResetEvent(event_);  // closing the handle fires what is still pending
  }
}

TEST_F(ChangeNotificationTest, AChangeBeforeRenewalIsReportedAtOnce) {
  ASSERT_EQ(Watch(TRUE, REG_NOTIFY_CHANGE_LAST_SET), ERROR_SUCCESS);
  ASSERT_EQ(Write(child_, u"first", REG_SZ, Bytes(u"1")), ERROR_SUCCESS);
  ASSERT_EQ(WaitForSingleObject(event_, kDue), WAIT_OBJECT_0);
  // Written while the watcher handles the first notification, before it asks again.
  ASSERT_EQ(Write(child_, u"second", REG_SZ, Bytes(u"2")), ERROR_SUCCESS);
  ASSERT_EQ(Watch(TRUE, REG_NOTIFY_CHANGE_LAST_SET), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(event_, 0), WAIT_OBJECT_0);
  // Nothing new: the next request waits.
  ASSERT_EQ(Watch(TRUE, REG_NOTIFY_CHANGE_LAST_SET), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(event_, kNotDue), WAIT_TIMEOUT);
}

TEST_F(ChangeNotificationTest, RenewingAPendingRequestReplacesIt) {
  // A watcher that renews its request on every time-out holds one pending notification.
  for (int renewal = 0; renewal < 20; ++renewal) ASSERT_EQ(Watch(TRUE, REG_NOTIFY_CHANGE_LAST_SET), ERROR_SUCCESS);
  EXPECT_EQ(PendingRegistryNotifications(), 1u);
  // Another event of the same handle is a request of its own.
  HANDLE other = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(RegNotifyChangeKeyValue(watched_, TRUE, REG_NOTIFY_CHANGE_LAST_SET, other, TRUE), ERROR_SUCCESS);
  EXPECT_EQ(PendingRegistryNotifications(), 2u);
  // The replaced request still reports the change, once.
  ASSERT_EQ(Write(child_, u"after", REG_SZ, Bytes(u"1")), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(event_, kDue), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(other, kDue), WAIT_OBJECT_0);
  EXPECT_EQ(PendingRegistryNotifications(), 0u);
  CloseHandle(other);
}

TEST_F(ChangeNotificationTest, DeletingTheKeyOrClosingTheHandleSignals) {
  ASSERT_EQ(Watch(FALSE, REG_NOTIFY_CHANGE_NAME), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\Watched"), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(event_, kDue), WAIT_OBJECT_0);
  EXPECT_EQ(Watch(FALSE, REG_NOTIFY_CHANGE_NAME), ERROR_KEY_DELETED);

  HKEY other;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Other", 0, nullptr, 0, KEY_READ, nullptr, &other, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegNotifyChangeKeyValue(other, TRUE, REG_NOTIFY_CHANGE_LAST_SET, event_, TRUE), ERROR_SUCCESS);
  RegCloseKey(other);
  EXPECT_EQ(WaitForSingleObject(event_, 0), WAIT_OBJECT_0);
}

TEST_F(ChangeNotificationTest, ASynchronousRequestReturnsWhenTheChangeHappens) {
  std::atomic<bool> returned{false};
  std::thread waiter([&] {
    EXPECT_EQ(RegNotifyChangeKeyValue(watched_, TRUE, REG_NOTIFY_CHANGE_LAST_SET, nullptr, FALSE), ERROR_SUCCESS);
    returned = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(returned);
  ASSERT_EQ(Write(child_, u"v", REG_SZ, Bytes(u"x")), ERROR_SUCCESS);
  waiter.join();
  EXPECT_TRUE(returned);
}

TEST_F(ChangeNotificationTest, BadRequestsAreRefused) {
  EXPECT_EQ(RegNotifyChangeKeyValue(watched_, FALSE, 0, event_, TRUE), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegNotifyChangeKeyValue(watched_, FALSE, 0x40, event_, TRUE), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegNotifyChangeKeyValue(watched_, FALSE, REG_NOTIFY_CHANGE_NAME, nullptr, TRUE), ERROR_INVALID_PARAMETER);
  HANDLE closed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(closed);
  EXPECT_EQ(RegNotifyChangeKeyValue(watched_, FALSE, REG_NOTIFY_CHANGE_NAME, closed, TRUE), ERROR_INVALID_HANDLE);
}

// The watch loop of a settings watcher: renew, wait for the change or the stop event, repeat.
TEST_F(ChangeNotificationTest, AStopEventEndsTheWatchLoop) {
  HANDLE stop = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<int> notifications{0};
  std::thread loop([&] {
    HANDLE events[] = {event_, stop};
    while (true) {
      if (RegNotifyChangeKeyValue(watched_, TRUE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET, event_, TRUE) !=
          ERROR_SUCCESS) {
        return;
      }
      DWORD woken = WaitForMultipleObjects(2, events, FALSE, 2500);
      if (woken == WAIT_OBJECT_0) {
        ++notifications;
      } else if (woken != WAIT_TIMEOUT) {
        return;
      }
    }
  });
  // Writes until the loop has reported one (the first writes may come before its first request).
  for (int i = 0; notifications == 0 && i < 100; ++i) {
    ASSERT_EQ(Write(child_, u"v", REG_DWORD, {static_cast<BYTE>(i), 0, 0, 0}), ERROR_SUCCESS);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_GE(notifications, 1);
  SetEvent(stop);
  loop.join();
  CloseHandle(stop);
}

}  // namespace
}  // namespace zr
