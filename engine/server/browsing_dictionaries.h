// How the browsing service opens the dictionaries a preferences object lists: compiled system
// and technical dictionaries through the engine's loader (each version of a file opened once per
// process), user dictionaries through the process's table of open user-dictionary files.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/browsing/browsed_dictionaries.h"
#include "engine/server/dictionary_loading.h"

class EngineBrowsingDictionaries : public BrowsingDictionarySource {
 public:
  explicit EngineBrowsingDictionaries(std::shared_ptr<const EngineDictionaryLoader> loader);

  // Translation-memory archives are not browsed: they are left out of the list. A dictionary
  // file that cannot be opened throws its BrowsedDictionaryError. With
  // "UseLearning" on and an absolute "LearningDirectory", compiled dictionaries keep their
  // learned weights in the same files as the translations of those preferences.
  std::vector<BrowsedDictionary> Open(IDispatch* preferences) const override;
  std::vector<std::u16string> Names(IDispatch* preferences) const override;
  Dictionary_EX DefaultSystemDictionary() const override;
  std::shared_ptr<void> HoldServer() const override;

  // The source of the engine program (its data folder).
  static std::shared_ptr<const EngineBrowsingDictionaries> Program();

 private:
  // The compiled dictionary of a file with its learning in `learningDirectory` (empty: none),
  // opened on first use and again whenever the file has been replaced or rewritten since.
  Dictionary_EX Compiled(const std::u16string& fileName, const std::string& learningDirectory) const;

  // What tells one version of a file from another: its device and inode (a file put in its place),
  // its size and modification time (a file written over).
  struct FileVersion {
    uint64_t device = 0, inode = 0;
    int64_t size = 0, modifiedNs = 0;
    bool operator==(const FileVersion&) const = default;
  };
  struct Opened {
    FileVersion version;
    Dictionary_EX dictionary;
  };

  std::shared_ptr<const EngineDictionaryLoader> loader_;
  mutable std::mutex lock_;
  mutable std::map<std::pair<std::u16string, std::string>, Opened> opened_;
};
