// The read locks of a translation's user-dictionary files.
#include "engine/server/dictionary_lock_set.h"

// Holds the locks of a dictionary list from construction to UnlockAll, with a dictionary handle
// kept beside each raw lock pointer.
DictionaryLockSet::DictionaryLockSet(const std::vector<Dictionary_EX>& dictionaries) {
  try {
    for (const Dictionary_EX& dictionary : dictionaries) {
      auto* lock =
          dynamic_cast<UserDictionaryLockingInterface_*>(dictionary.GetInterface(kUserDictLockingInterfaceName));
      if (!lock) continue;
      lock->Lock();
      dictionaries_.push_back(dictionary);
      locks_.push_back(lock);
    }
  } catch (...) {
    // No destructor runs when a constructor throws, so the locks are given back here.
    for (auto lock = locks_.rbegin(); lock != locks_.rend(); ++lock) (*lock)->Unlock();
    locks_.clear();
    throw;
  }
}

void DictionaryLockSet::UnlockAll() {
  for (UserDictionaryLockingInterface_* lock : locks_) lock->Unlock();
  locks_.clear();
  // Dropped last, as these handles keep the lock objects alive.
  dictionaries_.clear();
}
