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

}  // namespace

void SnapshotEngineOptions(BatchApp& app, EngineOptionsSnapshot& snapshot) {
  zr::ComPtr<IDispatch> preferences = app.Owner().GetCurrentEnginePreferences();
  TranslationPreferencesRef prefs(preferences.Get());
  for (const char* name : kOptionPreferences) {
    try {
      snapshot[name] = zr::Utf16ToUtf8(prefs.GetPreference(zr::Utf8ToUtf16(name)));
    } catch (...) {
      // A preference the engine does not hold is not given back either.
    }
  }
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

void WriteBackEngineOptions(BatchApp& app, const EngineOptionsSnapshot& snapshot) {
  zr::ComPtr<IDispatch> preferences = app.Owner().GetCurrentEnginePreferences();
  TranslationPreferencesRef prefs(preferences.Get());
  for (const auto& [name, value] : snapshot) prefs.SetPreferenceW(zr::Utf8ToUtf16(name), zr::Utf8ToUtf16(value));
}
