// The engine's dictionaries for the browsing service.
#include "engine/server/browsing_dictionaries.h"

#include "comdata/dictionary_locators.h"
#include "engine/server/dictionary_naming.h"
#include "engine/server/engine_data_folder.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/server_module.h"
#include "engine/server/translation_error_helper.h"
#include "engine/userdict/ud_file_table.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"

// After the COM headers, whose names some of its macros would replace.
#include <sys/stat.h>

#include <cerrno>

// Turns the dictionary list of a preferences object into opened dictionaries, in list order, each
// with its name and id. User dictionaries come as file objects; system and technical ones pass
// through Compiled, which keeps opened handles in a map and compares the file's current version
// with the stored one before reusing a handle. DefaultSystemDictionary draws on the same map, and
// callers that go through Program share one instance and therefore one map.
EngineBrowsingDictionaries::EngineBrowsingDictionaries(std::shared_ptr<const EngineDictionaryLoader> loader)
    : loader_(std::move(loader)) {}

std::shared_ptr<const EngineBrowsingDictionaries> EngineBrowsingDictionaries::Program() {
  static const auto source = std::make_shared<EngineBrowsingDictionaries>(
      std::make_shared<EngineDictionaryLoader>(zr::Utf16ToUtf8(EngineDataFolder())));
  return source;
}

Dictionary_EX EngineBrowsingDictionaries::Compiled(const std::u16string& fileName,
                                                   const std::string& learningDirectory) const {
  // Read before the file is opened: if the file is replaced in between, the entry carries the
  // older version, and the next call sees a mismatch and opens it again. When stat fails the
  // version stays all zero.
  FileVersion version;
  struct stat status {};
  if (::stat(zr::Utf16ToUtf8(fileName).c_str(), &status) == 0) {
    version = {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino),
               static_cast<int64_t>(status.st_size),
               static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
  }
  // Held through the open as well, so two threads asking for the same file do not both open it;
  // the second waits and finds the entry.
  std::lock_guard hold(lock_);
  // The learning directory is part of the key, so one file used with two directories gets two
  // separate entries.
  const auto key = std::make_pair(fileName, learningDirectory);
  auto it = opened_.find(key);
  if (it != opened_.end() && it->second.version == version) return it->second.dictionary;
  // A file another program replaced or wrote over is opened again (a missing one reports its
  // failure), so browsing never shows what the file no longer holds.
  if (it != opened_.end()) opened_.erase(it);
  ITranslationErrorHelper errors(nullptr);
  // Browsing opens system and technical dictionaries here; user dictionaries go through their
  // file objects, so the numbering of user dictionaries is not used.
  int userDictionaryCounter = kFirstUserDictionaryID;
  Dictionary_EX dictionary = loader_->OpenDictionaryFile(fileName, learningDirectory, errors, userDictionaryCounter);
  // Stored only after the open has returned; if it throws, no entry is left and the next call
  // tries again.
  opened_.emplace(key, Opened{version, dictionary});
  return dictionary;
}

std::vector<std::u16string> EngineBrowsingDictionaries::Names(IDispatch* preferences) const {
  PreferencesAccessor prefs(preferences);
  if (!prefs.IsUsable()) throw zr::ComError(E_NOINTERFACE);
  return prefs.GetDictionaryNames();
}

std::vector<BrowsedDictionary> EngineBrowsingDictionaries::Open(IDispatch* preferences) const {
  std::vector<BrowsedDictionary> list;
  const std::vector<std::u16string> names = Names(preferences);
  const PreferencesAccessor prefs(preferences);
  std::string learning;
  if (ReadPreferenceNumber(prefs.GetPreference(u"UseLearning")) != 0) {
    learning = zr::Utf16ToUtf8(PathOfFileLocator(prefs.GetPreference(u"LearningDirectory")));
    // A relative path such as "learn" is dropped, which turns learning off for this list;
    // "/data/learn" is kept.
    if (!learning.starts_with('/')) learning.clear();
  }
  for (size_t k = 0; k < names.size(); ++k) {
    BrowsedDictionary d;
    d.name = names[k];
    std::u16string file = PathOfFileLocator(names[k]);
    // "/d/x.sd" becomes "/d/x.sdej". This must precede the choice of kind below, which looks at
    // the completed name.
    if (HasDictionaryExtension(file, ".sd")) file += u"ej";
    try {
      switch (DictionaryKindOfName(file)) {
        case DictionaryFileKind::User: {
          zr::ComPtr<IDispatch> object = OpenUserDictionaryThroughROT(file, 1);
          zr::ThrowIfFailed(object->QueryInterface(IID_IUDFile, reinterpret_cast<void**>(d.userFile.GetAddressOf())));
          // Numbered by place in the whole list, skipped and compiled entries included: a user
          // dictionary in third place gets kFirstUserDictionaryID + 2.
          d.id = static_cast<WORD>(kFirstUserDictionaryID + k);
          break;
        }
        case DictionaryFileKind::System:
          // The listed path serves only to recognise the kind; the file opened is the one in the
          // engine's data folder.
          file = zr::Utf8ToUtf16(loader_->DataFolder() + "/" + kSystemDictionaryFileName);
          [[fallthrough]];
        case DictionaryFileKind::Technical:
          d.dictionary = Compiled(file, learning);
          d.id = static_cast<WORD>(d.dictionary.GetDictionaryID());
          break;
        // Continues the for loop, so the entry is never added to the list.
        default: continue;
      }
    } catch (...) {
      // The failure names the dictionary, so that a look-up can tell the user which one it was.
      throw DictionaryErrorOfCurrentException(names[k]);
    }
    list.push_back(std::move(d));
  }
  return list;
}

Dictionary_EX EngineBrowsingDictionaries::DefaultSystemDictionary() const {
  const std::string path = loader_->DataFolder() + "/" + kSystemDictionaryFileName;
  struct stat status {};
  // Only a missing file gives an empty handle; after another stat failure Compiled still tries to
  // open it, so that the problem is not passed off as absence.
  if (::stat(path.c_str(), &status) != 0 && errno == ENOENT) return {};
  return Compiled(zr::Utf8ToUtf16(path), {});
}

std::shared_ptr<void> EngineBrowsingDictionaries::HoldServer() const {
  ServerModule::Instance().Lock();
  // The integer is a mere placeholder; the deleter does the work, unlocking the module when the
  // last copy of the pointer goes.
  return std::shared_ptr<void>(new int(0), [](void* token) {
    delete static_cast<int*>(token);
    ServerModule::Instance().Unlock();
  });
}
