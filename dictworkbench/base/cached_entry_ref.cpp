// The learning-count operations of a shown record, cached and written through to its entry.
#include "dictworkbench/base/cached_entry_ref.h"

#include <optional>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

namespace {

// Throws instead of returning null, so the callers here use the result without testing it.
zr::ComPtr<IDictionaryLookupResultEntry_LearningData> LearningData(const CachedEntryRep& rep) {
  auto learning = zr::QueryAs<IDictionaryLookupResultEntry_LearningData>(rep.entry.Get());
  if (!learning) throw zr::ComError(E_NOINTERFACE);
  return learning;
}

// A failed read throws; it is never turned into kLearningCountUnknown.
float ReadCount(IDictionaryLookupResultEntry_LearningData* learning, const std::u16string& name) {
  zr::Bstr bstr{name};
  float count = kLearningCountUnknown;
  zr::ThrowIfFailed(learning->get_LearningCount(bstr.Get(), &count));
  return count;
}

// A name that is absent and a name stored as unknown give the same answer.
float Lookup(const std::map<std::u16string, float>& counts, const std::u16string& name) {
  auto found = counts.find(name);
  return found == counts.end() ? kLearningCountUnknown : found->second;
}

// The common value of the maps walked in order (the last map's first value wins); nullopt at
// the first value that differs from it under `same`.
template <class Same>
std::optional<float> CommonValue(std::initializer_list<const std::map<std::u16string, float>*> maps, Same same) {
  // Each map restarts the comparison at its own first value, so values must agree within a map but
  // may differ between maps. Defaults of 0.5 followed by current counts of 0.7 give 0.7. An empty
  // map leaves the candidate alone, which is how the earlier map serves as the fallback.
  float candidate = kLearningCountUnknown;
  for (const auto* counts : maps) {
    bool first = true;
    for (const auto& [name, value] : *counts) {
      if (first) {
        candidate = value;
        first = false;
      } else if (!same(value, candidate)) {
        return std::nullopt;
      }
    }
  }
  return candidate;
}

}  // namespace

float CachedEntryRef::GetLearningCount(const std::u16string& name) const { return Lookup(rep_->learningCounts, name); }

float CachedEntryRef::GetDefaultLearningCount(const std::u16string& name) const {
  return Lookup(rep_->defaultLearningCounts, name);
}

float CachedEntryRef::SetLearningCount(const std::u16string& name, float value, bool writeThrough) const {
  auto found = rep_->learningCounts.find(name);
  // Leaves before the write, so a name the record lacks never reaches the entry either.
  if (found == rep_->learningCounts.end()) return value;
  if (writeThrough) {
    auto learning = LearningData(*rep_);
    zr::Bstr bstr{name};
    zr::ThrowIfFailed(learning->put_LearningCount(bstr.Get(), value));
    // Read back because the entry may keep another value than it was given. A throw here or in the
    // write leaves the cached count as it was.
    value = ReadCount(learning.Get(), name);
  }
  found->second = value;
  return value;
}

void CachedEntryRef::SetAllLearningCounts(float value, bool writeThrough) const {
  // Changing counts during the walk is fine, as SetLearningCount never adds or removes a name. If
  // a write throws, the names before it keep their new value.
  for (auto& [name, count] : rep_->learningCounts) SetLearningCount(name, value, writeThrough);
}

void CachedEntryRef::ReplaceLearningCounts(const std::map<std::u16string, float>& counts) const {
  // The whole map is replaced, so names missing from `counts` are no longer held and later calls
  // to SetLearningCount ignore them.
  if (&counts != &rep_->learningCounts) rep_->learningCounts = counts;
}

void CachedEntryRef::RefreshLearningCounts(const std::u16string& name) const {
  for (auto& [inflection, count] : rep_->learningCounts) {
    if (!name.empty() && inflection != name) continue;
    // Caught inside the loop so that one failing inflection does not stop the rest from being
    // refreshed.
    try {
      count = ReadCount(LearningData(*rep_).Get(), inflection);
    } catch (const zr::ComError&) {
      // An unreadable count keeps what the record had.
    }
  }
}

void CachedEntryRef::ResetLearningCounts(const std::u16string& name, bool throughEngine) const {
  // Walks the defaults, so an inflection without a default is not reset. A failure in the engine
  // is thrown, with the inflections before it already reset.
  for (const auto& [inflection, byDefault] : rep_->defaultLearningCounts) {
    if (!name.empty() && inflection != name) continue;
    float value = byDefault;
    if (throughEngine) {
      auto learning = LearningData(*rep_);
      zr::Bstr bstr{inflection};
      zr::ThrowIfFailed(learning->ResetLearningCount(bstr.Get()));
      value = ReadCount(learning.Get(), inflection);
    }
    // Updates the cache only: the entry has either just reset itself or is meant to stay
    // untouched.
    SetLearningCount(inflection, value, false);
  }
}

bool CachedEntryRef::HasLearningData() const {
  for (const auto& [name, count] : rep_->learningCounts)
    if (count != kLearningCountUnknown) return true;
  return false;
}

float CachedEntryRef::CommonLearningCount() const {
  // Cuts off after four decimals instead of rounding: 0.12341 and 0.12349 both become 1234 and
  // count as equal. The value returned is the first one by name, uncut.
  auto truncated = [](float value) { return static_cast<long>(value * 10000); };
  return CommonValue({&rep_->defaultLearningCounts, &rep_->learningCounts},
                     [&](float a, float b) { return truncated(a) == truncated(b); })
      .value_or(kLearningCountUnknown);
}

float CachedEntryRef::CommonDefaultLearningCount() const {
  // The current counts go first here, so the defaults decide whenever there are some.
  return CommonValue({&rep_->learningCounts, &rep_->defaultLearningCounts}, [](float a, float b) { return a == b; })
      .value_or(kLearningCountUnknown);
}
