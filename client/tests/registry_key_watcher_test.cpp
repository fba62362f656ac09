// Tests of the registry key watcher: changes of this process and of another one reach the
// notifier, and the watch ends cleanly even when its key was deleted.
#include "client/registry_key_watcher.h"
#include "platform/com/com_error.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/com/hresult.h"
#include "platform/registry/temporary_registry.h"

// The tests share one key, which the fixture creates before each test and whose handle it closes
// afterwards unless the test already did. A watcher on that key calls a counting notifier from its
// own thread, while the test thread changes the key and then polls the count until it has grown
// enough or the time is up. The notifier is declared before its watchers, so it is destroyed after
// them and a late call still finds it alive.
extern char** environ;

namespace {

constexpr char kKey[] = "Software\\Zorvander\\CommonPreferences\\Translation Engine";

// The count is atomic because watch threads raise it while the test thread reads it. A copied
// watcher reports to the same notifier, so calls of both add up here.
struct CountingNotifier : RegistryKeyWatcher::Notifier {
  std::atomic<int> count{0};
  void OnRegistryKeyChanged() override { ++count; }
};

// Waits up to `seconds` for the notifier to have been called more than `than` times.
bool CalledWithin(const CountingNotifier& notifier, int than, int seconds) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (notifier.count > than) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // One last look catches a call that came during the final sleep, after the loop's last check.
  return notifier.count > than;
}

class RegistryKeyWatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override {
    if (key_) RegCloseKey(key_);
  }
  void SetValue(const char* name, DWORD value) {
    RegSetValueExA(key_, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  // As a member it exists before SetUp and outlives TearDown, so the key is both created and
  // closed while it is in place.
  zr::TemporaryRegistry registry_;
  HKEY key_ = nullptr;
};

TEST_F(RegistryKeyWatcherTest, AChangeOfThisProcessReachesTheNotifier) {
  CountingNotifier notifier;
  RegistryKeyWatcher watcher(&notifier, HKEY_CURRENT_USER, kKey, true,
                             REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
  // Changes right after the constructor were missed while the watch thread was starting.
  for (DWORD i = 0; i < 10; ++i) SetValue("Quick", i);
  // One call is enough for ten writes, so the test allows several changes to be reported together.
  EXPECT_TRUE(CalledWithin(notifier, 0, 5));
  // A copy watches the same key on a thread of its own.
  RegistryKeyWatcher copy;
  copy = watcher;
  EXPECT_TRUE(copy.Watching());
  const int before = notifier.count;
  HKEY sub = nullptr;
  ASSERT_EQ(RegCreateKeyExA(key_, "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_SUCCESS);
  RegCloseKey(sub);
  // Two more calls are needed, leaving room for one from each watcher: with before at 3, the count
  // must reach 5.
  EXPECT_TRUE(CalledWithin(notifier, before + 1, 5));
}

TEST_F(RegistryKeyWatcherTest, AChangeOfAnotherProcessReachesTheNotifier) {
#ifndef ZR_ZREG
  GTEST_SKIP() << "zreg is not part of this build";
#else
  CountingNotifier notifier;
  RegistryKeyWatcher watcher(&notifier, HKEY_CURRENT_USER, kKey, true,
                             REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET);
  std::string key = std::string("HKCU\\") + kKey;
  // The list starts with the program's own path and must end with a null pointer, which is how
  // posix_spawn finds its end. The string key has to outlive it, since only its pointer is stored.
  const char* argv[] = {ZR_ZREG, "add", key.c_str(), "/v", "FromElsewhere", "/d", "1", "/f", nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, ZR_ZREG, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
  int status = 0;
  // Waiting for the exit means the value is already written when the five seconds below begin.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(CalledWithin(notifier, 0, 5));
#endif
}

TEST_F(RegistryKeyWatcherTest, AWatcherEndsWhenItsKeyWasDeletedAndRefusesAMissingKey) {
  CountingNotifier notifier;
  {
    // The inner block makes the watcher's destructor run after the key is deleted; a watch that
    // could not end would hang at its closing brace.
    RegistryKeyWatcher watcher(&notifier, HKEY_CURRENT_USER, kKey, false, REG_NOTIFY_CHANGE_LAST_SET);
    RegCloseKey(key_);
    // Null keeps TearDown from closing the same handle twice.
    key_ = nullptr;
    ASSERT_EQ(RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\Zorvander"), ERROR_SUCCESS);
  }
  try {
    // The block above deleted the key, so this constructor has to throw; the next line runs only
    // if it did not.
    RegistryKeyWatcher missing(&notifier, HKEY_CURRENT_USER, kKey, false, REG_NOTIFY_CHANGE_LAST_SET);
    ADD_FAILURE() << "a missing key was watched";
  } catch (const zr::ComError& error) {
    HRESULT hr = error.Result();
    EXPECT_EQ(hr, E_FAIL);
  }
}

}  // namespace
