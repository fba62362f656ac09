// The shared record of one shown look-up result (its entry, display texts and learning counts)
// and the counted handle through which the panes and editors pass it around.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "idl/browsing.idl.h"
#include "platform/com/com_ptr.h"

// The learning count of an inflection that is unknown or not supported.
inline constexpr float kLearningCountUnknown = -2.0f;

// One shown entry: the engine's result entry and the texts and counts the panes show of it. The
// texts are fixed once filled; only the learning maps change afterwards.
struct CachedEntryRep {
  explicit CachedEntryRep(zr::ComPtr<IDispatch> entry) : entry(std::move(entry)) {}

  zr::ComPtr<IDispatch> entry;  // a look-up result or a user-dictionary entry object
  std::u16string title;         // the display label the entry list groups by
  std::u16string secondText;
  std::u16string sourceText;
  std::u16string sourceInflections;
  std::u16string sourcePartOfSpeech;
  std::u16string sourceSubPartOfSpeech;
  std::u16string sourceGender;
  std::u16string sourceDialect;
  std::u16string translationPartOfSpeech;
  std::u16string translationText;
  std::u16string translationInflections;
  std::u16string translationGender;
  std::u16string translationDialect;
  std::u16string dictionaryDisplayName;
  std::u16string semantics;
  // By inflection name, in code-unit order; every source inflection of the entry's part of speech.
  std::map<std::u16string, float> learningCounts;
  std::map<std::u16string, float> defaultLearningCounts;
  bool dictionaryModifiable = false;
  int32_t preferredPartOfSpeech = 0;  // -1, 0 or 1
};

// A counted reference to a record; the last one gone releases the entry. Writing a learning
// count through asks the entry for its learning interface each time; its failures are thrown as
// zr::ComError (E_NOINTERFACE when the entry has none).
class CachedEntryRef {
 public:
  CachedEntryRef() = default;
  static CachedEntryRef Make(zr::ComPtr<IDispatch> entry) {
    CachedEntryRef ref;
    ref.rep_ = std::make_shared<CachedEntryRep>(std::move(entry));
    return ref;
  }
  CachedEntryRep* operator->() const { return rep_.get(); }
  CachedEntryRep& operator*() const { return *rep_; }
  explicit operator bool() const { return rep_ != nullptr; }
  bool operator==(const CachedEntryRef& other) const { return rep_ == other.rep_; }
  long UseCount() const { return rep_.use_count(); }

  // The counts of one inflection; kLearningCountUnknown when the record does not hold the name.
  float GetLearningCount(const std::u16string& name) const;
  float GetDefaultLearningCount(const std::u16string& name) const;
  // Stores `value` for a name the record holds (nothing for any other name, which returns
  // `value`). Written through, the entry is given the value and the cached count is what the
  // entry answers afterwards. Returns the count now cached.
  float SetLearningCount(const std::u16string& name, float value, bool writeThrough) const;
  void SetAllLearningCounts(float value, bool writeThrough) const;
  void ReplaceLearningCounts(const std::map<std::u16string, float>& counts) const;
  // Reads the counts of `name` (empty: all) from the entry again; a count that cannot be read
  // keeps its cached value.
  void RefreshLearningCounts(const std::u16string& name) const;
  // Puts `name` (empty: all) back to its default count; through the engine, the entry resets it
  // and the cached count is what the entry answers then.
  void ResetLearningCounts(const std::u16string& name, bool throughEngine) const;
  bool HasLearningData() const;
  // The one count of all inflections, for a slider that moves them together: the current common
  // value (compared to four decimals), the default one when there are no current counts,
  // kLearningCountUnknown when they differ or there are none.
  float CommonLearningCount() const;
  // The common default count (compared exactly), the current one when there are no defaults.
  float CommonDefaultLearningCount() const;

 private:
  std::shared_ptr<CachedEntryRep> rep_;
};
