// The pad's upgrade of the user dictionaries its preferences list, over fake importers: only
// files an importer says it can convert go through the worker; current and system dictionaries
// and other entries stay; failed or refused conversions leave the list.
#include "appframework/listed_dictionary_upgrade.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "idl/wordferry.idl.h"
#include "platform/com/activation.h"
#include "platform/com/apartment_wake.h"
#include "platform/kernel/code_pages.h"
#include "translationpad/tests/fake_pad_engine.h"

namespace glanceword {

namespace {

// Preferences whose user dictionaries end in ".zruej".
class SuffixPreferences : public fake_pad::Preferences {
 public:
  SuffixPreferences() { userSuffix = u".zruej"; }
  // The count 4 passed to SafeArrayCreateVector and the loop bound both have to match the length
  // of the list; a suffix added to the list alone would not reach the caller. The finished array
  // passes to the caller inside the variant.
  HRESULT get_DictionarySuffixes(VARIANT* suffixes) override {
    const std::u16string list[] = {u".sd", u".td", u".zruej", u".tma"};
    SAFEARRAY* array = SafeArrayCreateVector(VT_BSTR, 0, 4);
    for (LONG i = 0; i < 4; ++i) {
      BSTR text = SysAllocStringLen(list[i].data(), static_cast<UINT>(list[i].size()));
      // SafeArrayPutElement stores its own copy of a BSTR, so the local one is freed on each turn.
      SafeArrayPutElement(array, &i, text);
      SysFreeString(text);
    }
    V_VT(suffixes) = VT_ARRAY | VT_BSTR;
    V_ARRAY(suffixes) = array;
    return S_OK;
  }
};

// Converts the files named in `convertible`; a conversion of a file in `failing` fails.
class FakeImporter : public zr::ComObject<zr::DualImpl<IUserDictImporter2>> {
 public:
  // A refusal is S_FALSE, which is still a success code, so SUCCEEDED cannot tell it from consent.
  // The path is recorded before the answer, so refused files show up in the asked list too.
  HRESULT CanConvert(BSTR path) override {
    std::lock_guard hold(lock_);
    asked.push_back(zr::BstrText(path));
    return convertible.count(zr::BstrText(path)) ? S_OK : S_FALSE;
  }
  HRESULT Convert(BSTR oldPath, BSTR newPath, IDispatch*, IDispatch*, IDispatch*) override {
    std::lock_guard hold(lock_);
    // Recorded before the result is chosen, so a conversion that returns E_FAIL is listed beside
    // those that succeed.
    converted.push_back(zr::BstrText(oldPath) + u" -> " + zr::BstrText(newPath));
    return failing.count(zr::BstrText(oldPath)) ? E_FAIL : S_OK;
  }
  std::set<std::u16string> convertible, failing;
  std::vector<std::u16string> asked, converted;

 private:
  std::mutex lock_;
};

class FakeUpgradeHost : public UserDictionaryUpgradeHost {
 public:
  // Searches are recorded even when they yield no importer. Only .zru to .zruej gives a ProgID; a
  // current dictionary is searched as .zruej to .zruej, gets an empty list, and so is not put to
  // CanConvert.
  std::vector<std::string> ImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix) override {
    searched.push_back(oldSuffix + ">" + newSuffix);
    return oldSuffix == ".zru" && newSuffix == ".zruej" ? std::vector<std::string>{"Old.Importer"}
                                                        : std::vector<std::string>{};
  }
  // The ProgID is ignored and the same importer is handed out each time, so its lists gather the
  // calls for all files of a test.
  zr::ComPtr<IDispatch> CreateImporter(const std::string&) override {
    return zr::ComPtr<IDispatch>(static_cast<IDispatch*>(importer.Get()));
  }
  // The path arrives holding the proposed name and is left unchanged, so returning true accepts
  // the proposal as it stands.
  bool AskForUpgradedDictionaryName(const std::u16string& newSuffix, std::u16string& path) override {
    proposed.push_back(path + u" " + newSuffix);
    return !cancelName;
  }
  // The importer belongs to the test's single-threaded apartment, so the wait must keep serving
  // incoming calls; a plain blocking wait could leave the worker stuck on a call to the importer.
  void WaitForWorker(SimpleOLECallThread& worker) override { worker.WaitPumping(20000); }
  // Posted work runs at once, on the thread that posts it.
  UiThreadPoster Poster() override {
    return [](std::function<void()> work) { work(); };
  }
  zr::ComPtr<FakeImporter> importer = zr::MakeObject<FakeImporter>();
  bool cancelName = false;
  std::vector<std::string> searched;
  std::vector<std::u16string> proposed;
};

class PadDictionaryUpgradeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override {
    // The workers give their proxies of the importer back through this apartment.
    for (int i = 0; i < 5000 && Held(); ++i) {
      // Serving calls is what lets the releases arrive. The loop ends as soon as the host's own
      // reference is the last, and gives up after 5000 rounds of at least a millisecond each. It
      // has to come before CoUninitialize, which ends the apartment that the proxies call into.
      zr::ServeApartmentCalls();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(Held());
    CoUninitialize();
  }
  // Reads the reference count through a matching AddRef and Release. With only the host holding
  // the importer, the count goes from 1 to 2 and Release returns 1, so the answer is false; one
  // more holder makes it 2.
  bool Held() {
    host.importer->AddRef();
    return host.importer->Release() > 1;
  }
  // Writes the list as Dictionary_0, Dictionary_1 and so on, runs the upgrade, and reads the same
  // numbered names back.
  std::vector<std::u16string> Upgrade(std::vector<std::u16string> list) {
    auto preferences = zr::MakeObject<SuffixPreferences>();
    for (size_t i = 0; i < list.size(); ++i)
      preferences->values[u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i))] = list[i];
    UpgradeListedUserDictionaries(static_cast<IDispatch*>(preferences.Get()), nullptr, nullptr, host);
    std::vector<std::u16string> after;
    // Reading stops at the first empty name, so a gap left by a dropped dictionary would cut off
    // everything after it. The results therefore also show that later entries move up.
    for (size_t i = 0;; ++i) {
      const std::u16string& name = preferences->values[u"Dictionary_" + zr::Utf8ToUtf16(std::to_string(i))];
      if (name.empty()) break;
      after.push_back(name);
    }
    return after;
  }
  FakeUpgradeHost host;
};

TEST_F(PadDictionaryUpgradeTest, OnlyFilesAnImporterCanConvertAreConvertedAndReplaced) {
  host.importer->convertible = {u"/d/old.zru", u"/d/broken.zru"};
  host.importer->failing = {u"/d/broken.zru"};
  const std::vector<std::u16string> after = Upgrade({
      u"builtin://Zorvander E to J Dictionary.sdej",
      u"file:///d/system.SD",
      u"file:///d/current.zruej",
      u"file:///d/old.zru",
      u"file:///d/unknown.zru",
      u"file:///d/broken.zru",
      u"/d/plain-path.zru",
  });
  // The broken dictionary at index 5 is gone and the plain path from index 6 follows directly. The
  // system dictionary stays although its suffix is in upper case and the preferences list it as
  // .sd.
  EXPECT_EQ(after, (std::vector<std::u16string>{
                       u"builtin://Zorvander E to J Dictionary.sdej",
                       u"file:///d/system.SD",
                       u"file:///d/current.zruej",
                       u"file:///d/old.zruej",
                       u"file:///d/unknown.zru",
                       u"/d/plain-path.zru",
                   }));
  EXPECT_EQ(host.searched, (std::vector<std::string>{".zruej>.zruej", ".zru>.zruej", ".zru>.zruej", ".zru>.zruej"}))
      << "neither system dictionaries nor names other than file locators are searched";
  // The current dictionary is missing here because its search named no importer; the unknown one
  // is asked about and refused, so it gets no proposed name below.
  EXPECT_EQ(host.importer->asked, (std::vector<std::u16string>{u"/d/old.zru", u"/d/unknown.zru", u"/d/broken.zru"}));
  EXPECT_EQ(host.proposed, (std::vector<std::u16string>{u"/d/old.zruej .zruej", u"/d/broken.zruej .zruej"}));
  EXPECT_EQ(host.importer->converted,
            (std::vector<std::u16string>{u"/d/old.zru -> /d/old.zruej", u"/d/broken.zru -> /d/broken.zruej"}));
}

TEST_F(PadDictionaryUpgradeTest, ACancelledNameDropsTheDictionaryWithoutConverting) {
  host.importer->convertible = {u"/d/old.zru"};
  host.cancelName = true;
  // The remaining dictionary moves from index 1 to index 0.
  EXPECT_EQ(Upgrade({u"file:///d/old.zru", u"file:///d/current.zruej"}),
            std::vector<std::u16string>{u"file:///d/current.zruej"});
  EXPECT_TRUE(host.importer->converted.empty());
}

}  // namespace

}  // namespace glanceword
