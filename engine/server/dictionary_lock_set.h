// The read locks a translation holds on its user-dictionary files for its whole run.
#pragma once

#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/dictionary_interfaces.h"

class DictionaryLockSet {
 public:
  // Takes the read lock of every dictionary that offers one, in list order. When one cannot be
  // taken (UserDictionaryLockFailed, which the engine reports as its unknown error), those
  // already taken are released in reverse order and the failure passes on.
  explicit DictionaryLockSet(const std::vector<Dictionary_EX>& dictionaries);
  ~DictionaryLockSet() { UnlockAll(); }
  DictionaryLockSet(const DictionaryLockSet&) = delete;
  DictionaryLockSet& operator=(const DictionaryLockSet&) = delete;

  // Releases every lock in list order; a second call does nothing.
  void UnlockAll();
  size_t Count() const { return locks_.size(); }

 private:
  // The dictionaries stay referenced while their locks are held.
  std::vector<Dictionary_EX> dictionaries_;
  std::vector<UserDictionaryLockingInterface_*> locks_;
};
