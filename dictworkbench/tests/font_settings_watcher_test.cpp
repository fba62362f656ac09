// The watch of the common font settings: a font stored for a language, a key made below the
// settings and a value changed in it each flag the change once and wake the window; switched
// off, the watch sees nothing.
#include "dictworkbench/font_settings_watcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include "platform/registry/temporary_registry.h"

namespace {

bool WaitForWake(const std::atomic<int>& wakes, int before) {
  for (int i = 0; i < 500 && wakes.load() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return wakes.load() > before;
}

void MakeKey(const char* subkey) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, subkey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Sets a value of a key that exists: one change.
void SetValue(const char* subkey, const char* name, const char* value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  EXPECT_EQ(
      RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>(strlen(value) + 1)),
      ERROR_SUCCESS);
  RegCloseKey(key);
}

}  // namespace

TEST(SharedFontSettingsWatcherTest, ChangesBelowTheFontKeyAreFlaggedOnceAndWakeTheWindow) {
  zr::TemporaryRegistry registry;
  std::atomic<int> wakes{0};
  SharedFontSettingsRegistryKeyWatcher watcher([&] { ++wakes; });
  // A fresh profile has no font key: the watch makes it.
  watcher.SetWatchEnabled(true);
  ASSERT_TRUE(watcher.IsWatching());
  EXPECT_FALSE(watcher.TakeChanged());

  // Each step is one change of the registry: a key made and a value set in it are two, which the
  // watch may see apart (two wakes) or together (one), as they fall between its looks.
  const std::string below = std::string(kCommonFontSettingsKey) + "\\Applet";
  const std::function<void()> changes[] = {
      [] { SetValue(kCommonFontSettingsKey, "Japanese", "Noto Sans CJK JP"); },
      [&] { MakeKey(below.c_str()); },
      [&] { SetValue(below.c_str(), "Shown", "1"); },
      [&] { SetValue(below.c_str(), "Shown", "0"); },
  };
  for (size_t n = 0; n < std::size(changes); ++n) {
    SCOPED_TRACE(n);
    const int before = wakes.load();
    changes[n]();
    EXPECT_TRUE(WaitForWake(wakes, before));
    EXPECT_TRUE(watcher.TakeChanged());
    EXPECT_FALSE(watcher.TakeChanged());
  }

  watcher.SetWatchEnabled(false);
  EXPECT_FALSE(watcher.IsWatching());
  const int before = wakes.load();
  SetValue(kCommonFontSettingsKey, "Japanese", "IPAGothic");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(wakes.load(), before);
  EXPECT_FALSE(watcher.TakeChanged());
}
