// Taking and giving back the engine options of a batch job.
#include "batch/engine_options.h"

#include "client/engine_refs.h"
#include "platform/kernel/code_pages.h"

namespace {

const char* const kOptionPreferences[] = {"UseLearning",
                                          "SGML",
                                          "HTML",
                                          "LearningStrength",
                                          "HonorPriority",
                                          "InputTextDomainType",
                                          "TransDialog",
                                          "Politeness",
                                          "TheyTransType",
                                          "DigitTranslation",
                                          "ShowArts",
                                          "ProperNouns",
                                          "TranslationOfYou",
                                          "TranslationSpeed",
                                          "SGMLPublicDocTypeID"};

// The object's change count, or false when it keeps none (or the call fails).
bool ReadChangeCount(const TranslationPreferencesRef& prefs, LONG& count) {
  try {
    count = prefs.GetChangeCount();
    return true;
  } catch (...) {
    return false;
  }
}

// Reads one option into the snapshot; a preference the engine does not hold is left out (and is
// not given back either).
void ReadOption(const TranslationPreferencesRef& prefs, const char* name, EngineOptionsSnapshot& snapshot) {
  try {
    snapshot[name] = zr::Utf16ToUtf8(prefs.GetPreference(zr::Utf8ToUtf16(name)));
  } catch (...) {
    // Not held by this engine: left out of the snapshot, so nothing is given back for it.
  }
}

void ReadOptions(const TranslationPreferencesRef& prefs, EngineOptionsSnapshot& snapshot) {
  for (const char* name : kOptionPreferences) ReadOption(prefs, name, snapshot);
  int index = 0;
  try {
    for (;; ++index) {
      const std::string name = "Dictionary_" + std::to_string(index);
      const std::string value = zr::Utf16ToUtf8(prefs.GetPreference(zr::Utf8ToUtf16(name)));
      snapshot[name] = value;
      if (value.empty()) return;
    }
  } catch (...) {
    // The list ends at the first preference that cannot be read; the write-back ends it there.
    snapshot["Dictionary_" + std::to_string(index)] = "";
  }
}

// Whether the memo is of the object the current engine holds.
bool SameObject(BatchApp& app, const EngineOptionsMemo& memo, const IDispatch* preferences) {
  return memo.serial != 0 && memo.serial == app.Owner().GetSuite().PreferencesSerial() && memo.object == preferences;
}

void Remember(BatchApp& app, EngineOptionsMemo& memo, const IDispatch* preferences, LONG count,
              const EngineOptionsSnapshot& values) {
  memo.serial = app.Owner().GetSuite().PreferencesSerial();
  memo.object = preferences;
  memo.changeCount = count;
  memo.values = values;
}

}  // namespace

void SnapshotEngineOptions(BatchApp& app, EngineOptionsSnapshot& snapshot, EngineOptionsMemo* memo) {
  zr::ComPtr<IDispatch> preferences = app.Owner().GetCurrentEnginePreferences();
  TranslationPreferencesRef prefs(preferences.Get());
  if (!memo) {
    ReadOptions(prefs, snapshot);
    return;
  }
  // The count is read before the values, so a change made meanwhile shows at the next look.
  LONG count = 0;
  const bool counted = ReadChangeCount(prefs, count);
  if (counted && SameObject(app, *memo, preferences.Get()) && memo->changeCount == count) {
    snapshot = memo->values;
    return;
  }
  memo->Forget();
  ReadOptions(prefs, snapshot);
  if (counted) Remember(app, *memo, preferences.Get(), count, snapshot);
}

void WriteBackEngineOptions(BatchApp& app, const EngineOptionsSnapshot& snapshot, EngineOptionsMemo* memo) {
  zr::ComPtr<IDispatch> preferences = app.Owner().GetCurrentEnginePreferences();
  TranslationPreferencesRef prefs(preferences.Get());
  const bool remembered = memo && SameObject(app, *memo, preferences.Get()) && memo->values == snapshot;
  LONG count = 0;
  if (remembered && ReadChangeCount(prefs, count) && count == memo->changeCount) return;
  if (memo) memo->Forget();
  for (const auto& [name, value] : snapshot) prefs.SetPreferenceW(zr::Utf8ToUtf16(name), zr::Utf8ToUtf16(value));
  // The object now holds the snapshot's values (nothing else writes to it while the job's thread
  // is here). A fresh read would find exactly them, and the options the snapshot could not read
  // that the job has made since (a preference once made stays): only those are read again. An
  // engine without the SGML document type ("SGMLPublicDocTypeID") so costs one call, not forty.
  if (!memo || !ReadChangeCount(prefs, count)) return;
  EngineOptionsSnapshot values = snapshot;
  for (const char* name : kOptionPreferences)
    if (!snapshot.count(name)) ReadOption(prefs, name, values);
  Remember(app, *memo, preferences.Get(), count, values);
}
