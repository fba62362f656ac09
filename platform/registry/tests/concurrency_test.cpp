// Tests of several processes and threads writing and reading the registry at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "platform/kernel/code_pages.h"
#include "platform/registry/registry.h"
#include "platform/registry/temporary_registry.h"
#include "platform/registry/tests/registry_test_support.h"

namespace zr {
namespace {

using testing::Bytes;
using testing::Read;

constexpr int kKeys = 4;  // the writers spread their values over Shared\K0 … Shared\K3

// Writer w names its values "w<w>_0", "w<w>_1" …
std::string ValuePrefix(int w) {
  std::string prefix = "w";
  prefix += std::to_string(w);
  // The separator keeps the two numbers apart: without it, value 11 of writer 1 and value 1 of
  // writer 11 would both be "w111".
  prefix += '_';
  return prefix;
}

std::string ValueName(int w, int i) {
  std::string name = ValuePrefix(w);
  name += std::to_string(i);
  return name;
}

// Every value name found under the shared keys; every call must succeed or end the list.
std::set<std::u16string> Enumerate(int* failures) {
  // A set, so a name met twice while writers are adding values counts once.
  std::set<std::u16string> names;
  for (int k = 0; k < kKeys; ++k) {
    // The key number becomes a single digit, which holds for kKeys up to 10.
    std::u16string path = u"Software\\Shared\\K" + std::u16string(1, static_cast<char16_t>(u'0' + k));
    HKEY key;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key);
    // The reader may arrive before a writer has created this key, so its absence is not a failure.
    if (result == ERROR_FILE_NOT_FOUND) continue;
    if (result != ERROR_SUCCESS) {
      ++*failures;
      continue;
    }
    for (DWORD i = 0;; ++i) {
      WCHAR name[64];
      // Both lengths are in-out arguments, reset for each value because the call overwrites them
      // with what it returned. The longest name these tests make, such as "w7_999", has 6
      // characters and fits easily.
      DWORD length = 64, type = 0;
      BYTE data[128];
      DWORD size = sizeof data;
      result = RegEnumValueW(key, i, name, &length, nullptr, &type, data, &size);
      if (result == ERROR_NO_MORE_ITEMS) break;
      if (result != ERROR_SUCCESS) {
        ++*failures;
        break;
      }
      // On return, length leaves out the terminating zero, so it is exactly the name's length.
      names.emplace(name, length);
    }
    RegCloseKey(key);
  }
  return names;
}

void ExpectAllValues(int writers, int count) {
  for (int w = 0; w < writers; ++w) {
    for (int i = 0; i < count; ++i) {
      std::u16string name = Utf8ToUtf16(ValueName(w, i));
      // Value i belongs under key i % kKeys, so value 6 is looked up under K2. Whatever writes the
      // values must spread them the same way.
      std::u16string path = u"Software\\Shared\\K" + std::u16string(1, static_cast<char16_t>(u'0' + i % kKeys));
      HKEY key;
      // A failed ASSERT returns from this helper only; the calling test carries on.
      ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
      DWORD type;
      std::vector<BYTE> data;
      EXPECT_EQ(Read(key, name.c_str(), &type, &data), ERROR_SUCCESS) << Utf16ToUtf8(name);
      // Each value holds its own name as data, so a value stored under the wrong name or with
      // another's data shows up here.
      EXPECT_EQ(data, Bytes(name));
      RegCloseKey(key);
    }
  }
}

TEST(RegistryConcurrencyTest, EightProcessesWriteWhileAnotherEnumerates) {
  TemporaryRegistry registry;
  constexpr int kWriters = 8, kValues = 1000;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w) {
    // The prefix comes from ValuePrefix so that the names the process writes match those ValueName
    // builds for the final check.
    pid_t pid = testing::StartWriter({"many", "HKCU", "Software\\Shared", ValuePrefix(w), std::to_string(kValues)});
    ASSERT_GT(pid, 0);
    writers.push_back(pid);
  }
  int failures = 0;
  size_t seen = 0;
  std::atomic<bool> done{false};
  // The enumeration repeats for as long as the writers run. Only this thread touches failures and
  // seen until the join, so they can be plain variables; done is shared with the main thread and
  // is atomic.
  std::thread reader([&] {
    while (!done) seen = std::max(seen, Enumerate(&failures).size());
  });
  for (pid_t pid : writers) EXPECT_EQ(testing::WaitForExit(pid), 0);  // each checked every call
  done = true;
  reader.join();
  EXPECT_EQ(failures, 0);
  EXPECT_GT(seen, 0u);
  // With the writers gone, the count must be exact: 8 writers with 1000 values each give 8000
  // distinct names.
  EXPECT_EQ(Enumerate(&failures).size(), static_cast<size_t>(kWriters * kValues));
  ExpectAllValues(kWriters, kValues);
}

// Regression: processes opening a new database together were answered "database is locked" at
// once while one of them switched it to the write-ahead log (no busy wait applies there).
TEST(RegistryConcurrencyTest, ProcessesCreatingTheRegistryTogetherAllSucceed) {
  for (int round = 0; round < 10; ++round) {
    // A registry is created only once, so each round needs a fresh one to repeat the race. It is
    // destroyed at the end of the round, after its writers have exited.
    TemporaryRegistry registry;
    std::vector<pid_t> writers;
    for (int w = 0; w < 8; ++w) {
      writers.push_back(testing::StartWriter({"set", "HKCU", "Software\\New", ValuePrefix(w), "x"}));
      ASSERT_GT(writers.back(), 0);
    }
    // Waiting starts only once all eight are launched; waiting inside the launch loop would run
    // them one after another.
    for (pid_t pid : writers) EXPECT_EQ(testing::WaitForExit(pid), 0) << "round " << round;
  }
}

TEST(RegistryConcurrencyTest, ThreadsShareOneProcessRegistry) {
  TemporaryRegistry registry;
  constexpr int kThreads = 8, kValues = 200;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, as the loop changes t while the threads run.
    // Failures are counted in an atomic and checked after the join, since all the threads share
    // it.
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kValues; ++i) {
        std::u16string name = Utf8ToUtf16(ValueName(t, i));
        std::u16string path = u"Software\\Shared\\K" + std::u16string(1, static_cast<char16_t>(u'0' + i % kKeys));
        HKEY key;
        // This call creates the key or opens the existing one, so it does not matter which thread
        // reaches a shared key first.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS) {
          ++failures;
          continue;
        }
        if (testing::Write(key, name.c_str(), REG_SZ, Bytes(name)) != ERROR_SUCCESS) ++failures;
        RegCloseKey(key);
      }
    });
  }
  // Every thread must end before the values are checked and the temporary registry is destroyed.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  ExpectAllValues(kThreads, kValues);
}

}  // namespace
}  // namespace zr
