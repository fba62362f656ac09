// The dictionaries of the in-process browsing tests: technical dictionaries opened directly from
// their files, user dictionaries through the table of open user-dictionary files.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/browsing/browsed_dictionaries.h"
#include "engine/browsing/browsing_client.h"
#include "engine/browsing/browsing_manager.h"
#include "engine/dictionary/compiled_dictionary.h"
#include "engine/userdict/ud_file_object.h"
#include "engine/userdict/ud_file_table.h"
#include "idl/preferences.idl.h"
#include "platform/com/activation.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/kernel/file_errors.h"

// After the COM headers, whose names some of its macros would replace.
#include <fcntl.h>

namespace browsing_testing {

// The server holds of this process's browsing objects and look-up threads: a look-up thread lets
// go of its hold as it ends, so a test, once its browsing objects are gone, waits for the count to
// come to nothing before it removes its files or the program ends under them.
class LookupThreadHolds {
 public:
  static LookupThreadHolds& Instance() {
    static LookupThreadHolds holds;
    return holds;
  }
  std::shared_ptr<void> Take() {
    std::lock_guard lock(mutex_);
    ++live_;
    return std::shared_ptr<void>(this, [this](void*) {
      std::lock_guard lock(mutex_);
      if (--live_ == 0) released_.notify_all();
    });
  }
  bool WaitForNone(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return released_.wait_for(lock, limit, [this] { return live_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  int live_ = 0;
};

// Opens technical dictionaries directly and user dictionaries through the table of open files.
class TestSource : public BrowsingDictionarySource {
 public:
  std::vector<BrowsedDictionary> Open(IDispatch* preferences) const override {
    std::vector<BrowsedDictionary> list;
    const std::vector<std::u16string> names = Names(preferences);
    for (size_t k = 0; k < names.size(); ++k) {
      BrowsedDictionary d;
      d.name = names[k];
      try {
        if (names[k].ends_with(u".zruej")) {
          zr::ComPtr<IDispatch> file = OpenUserDictionaryThroughROT(names[k], 1);
          zr::ThrowIfFailed(file->QueryInterface(IID_IUDFile, reinterpret_cast<void**>(d.userFile.GetAddressOf())));
          d.id = static_cast<WORD>(10000 + k);
        } else {
          const std::string path = zr::Utf16ToUtf8(names[k]);
          const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
          if (fd < 0) throw FileException(path.c_str(), errno, 0);
          d.dictionary = Dictionary_EX(new DictionaryRep_EX_50Compiled(fd));
          d.id = static_cast<WORD>(d.dictionary.GetDictionaryID());
        }
      } catch (...) {
        throw DictionaryErrorOfCurrentException(names[k]);
      }
      list.push_back(std::move(d));
    }
    return list;
  }
  std::vector<std::u16string> Names(IDispatch* preferences) const override {
    zr::ComPtr<ITranslationPreferences> prefs;
    zr::ThrowIfFailed(
        preferences->QueryInterface(IID_ITranslationPreferences, reinterpret_cast<void**>(prefs.GetAddressOf())));
    std::vector<std::u16string> names;
    for (int i = 0;; ++i) {
      zr::Bstr name{u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i))};
      zr::Bstr value;
      if (FAILED(prefs->GetPreference(name.Get(), value.ReleaseAndGetAddressOf())) || value.Text().empty()) break;
      names.push_back(value.Text());
    }
    return names;
  }
  Dictionary_EX DefaultSystemDictionary() const override { return {}; }
  std::shared_ptr<void> HoldServer() const override { return LookupThreadHolds::Instance().Take(); }
};

// COM and a fresh folder for each test, and browsing objects over this process's dictionaries.
class InProcessBrowsingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    char pattern[] = "/tmp/zr-browsing-XXXXXX";
    dir_ = mkdtemp(pattern);
  }
  void TearDown() override {
    EXPECT_TRUE(LookupThreadHolds::Instance().WaitForNone(std::chrono::seconds(30)))
        << "a look-up thread is still running";
    std::filesystem::remove_all(dir_);
    CoUninitialize();
  }

  zr::ComPtr<DictionaryBrowsingManager> Manager(std::vector<std::u16string> dictionaries) {
    auto prefs = zr::MakeObject<DictionaryListPreferences>(dictionaries);
    return zr::MakeObject<DictionaryBrowsingManager>(source_, static_cast<IDispatch*>(prefs.Get()));
  }

  std::shared_ptr<const BrowsingDictionarySource> source_ = std::make_shared<TestSource>();
  std::string dir_;
};

}  // namespace browsing_testing
