// Optional dictionary capabilities asked for by name, and the names the system knows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"

// Capability names, compared exactly over their whole length.
inline constexpr char kDictionaryLearningInterfaceName[] = "DictionaryLearningInterface";
inline constexpr char kMiscelaneousDictionaryInfoInterfaceName[] = "MiscelaneousDictionaryInfoInterface";
inline constexpr char kInOrderDictionaryIteratorInterfaceName[] = "InOrderDictionaryIteratorInterface";
inline constexpr char kUDBrowsingAndEditingInterfaceName[] = "UDBrowsingAndEditingInterface";
inline constexpr char kUserDictLockingInterfaceName[] = "Dictionary_EJ_35UserDict_LockingInterface";
inline constexpr char kAlmightyIdiomInterfaceName[] = "AlmightyIdiomInterface_";
inline constexpr char kCannotBeginSentInterfaceName[] = "CannotBeginSentInterface_";
inline constexpr char kCannotEndSentInterfaceName[] = "CannotEndSentInterface_";
inline constexpr char kCannotBeginAndEndSentInterfaceName[] = "CannotBeginAndEndSentInterface_";
inline constexpr char kCanUseUpPeriodInterfaceName[] = "CanUseUpPeriodInterface_";
inline constexpr char kSingleWordsWithPeriodsInterfaceName[] = "SingleWordsWithPeriodsInterface_";
inline constexpr char kLowerCaseWordsInterfaceName[] = "LowerCaseWordsInterface_";
inline constexpr char kGrammaticalFormWordsInterfaceName[] = "GrammaticalFormWordsInterface_";

// Base of every capability. A capability belongs to the dictionary representation that made
// it and dies with it; callers never free it.
class DictionaryInterface_ {
 public:
  virtual ~DictionaryInterface_() = default;
};

// Learned weights per (fine POS, paraphrase) pair, fractions as the weights files hold them
// ("0.25"). A weight of -1 means the pair is switched off (nothing is learned for it).
template <>
class DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX> : public virtual DictionaryInterface_ {
 public:
  virtual void ClearAllWeights() = 0;
  // True and `weight` written when a weight is stored; otherwise false and `weight` untouched.
  virtual bool GetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float& weight) = 0;
  virtual void ResetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) = 0;
  virtual void SetWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, float weight) = 0;
  virtual bool IsLearningActive() = 0;
  // Attaches the statistics file at `path` (null detaches) for kinds that keep one.
  virtual void SetStatisticsFile(const char* path) = 0;

  // True when a weight is stored for the pair and it is -1.
  bool HasNoLearnedWeight(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase) {
    float weight = 0;
    return GetWeight(finePOS, paraphrase, weight) && weight == -1;
  }
};

// Size and modifiability, for the browsing service. User dictionaries may throw the failing
// result code of their file as a 32-bit number.
class Dictionary<Entry_EX>::MiscelaneousDictionaryInfoInterface_ : public DictionaryInterface_ {
 public:
  virtual int32_t NumberOfEntries() = 0;
  virtual int32_t FileSize() = 0;
  virtual bool Modifiable() = 0;
};

// Enumeration of a user dictionary's entry groups in file order.
class Dictionary<Entry_EX>::InOrderDictionaryIteratorInterface_ : public DictionaryInterface_ {
 public:
  virtual BidirectionalIterator<Entry_EX> InOrderBegin() = 0;
  virtual BidirectionalIterator<Entry_EX> InOrderEnd() = 0;
  // The group of that entry, or InOrderEnd.
  virtual BidirectionalIterator<Entry_EX> FindGroupLeader(const Entry_EX& entry) = 0;
  virtual int32_t GetGroupCount() = 0;
  virtual BidirectionalIterator<Entry_EX> IteratorAt(int32_t position) = 0;
  // `iterator` must come from this capability.
  virtual int32_t PositionOf(const BidirectionalIterator<Entry_EX>& iterator) = 0;
};

struct IDispatch;
struct IUDEntryGroup;

// The way from a user-dictionary entry back to its file object and entry group, for editing.
class UDBrowsingAndEditingInterface_ : public DictionaryInterface_ {
 public:
  // The entry group of a paraphrase of one of the dictionary's entries, with one reference for
  // the caller.
  virtual IUDEntryGroup* GetEntryGroup(const Paraphrase_EX& paraphrase) = 0;
  // The file object, with one reference for the caller.
  virtual IDispatch* GetFileObject() = 0;
};

// A read lock that could not be taken on a user-dictionary file.
class UserDictionaryLockFailed : public std::runtime_error {
 public:
  UserDictionaryLockFailed() : std::runtime_error("a user dictionary could not be locked for reading") {}
};

// The read lock of a user-dictionary file, which a translation holds for its whole run. Locks
// nest; each Lock is matched by one Unlock.
class UserDictionaryLockingInterface_ : public DictionaryInterface_ {
 public:
  // Throws UserDictionaryLockFailed when the lock cannot be taken.
  virtual void Lock() = 0;
  virtual void Unlock() = 0;
};

// One (idiom text, value) pair of a verb slot.
using IdiomListItem = std::pair<std::string, int32_t>;

class AlmightyIdiomInterface_ : public DictionaryInterface_ {
 public:
  // The idioms stored for verb slot 0 to 7.
  virtual const std::vector<IdiomListItem>& GetIdiomList(int verbSlot) = 0;
};

// The shape shared by the word-list capabilities: does the word belong to the list.
class WordListInterface_ : public DictionaryInterface_ {
 public:
  virtual bool Contains(const char* word) = 0;
};

class CannotBeginSentInterface_ : public WordListInterface_ {};
class CannotEndSentInterface_ : public WordListInterface_ {};
class CannotBeginAndEndSentInterface_ : public WordListInterface_ {};
class CanUseUpPeriodInterface_ : public WordListInterface_ {};
class SingleWordsWithPeriodsInterface_ : public WordListInterface_ {};
class LowerCaseWordsInterface_ : public WordListInterface_ {};
class GrammaticalFormWordsInterface_ : public WordListInterface_ {};
