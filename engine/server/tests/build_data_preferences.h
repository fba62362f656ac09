// A test fixture base with default preferences whose dictionaries are the build's own (the share
// folder), opened as the engine opens them, learning off.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/server/dictionary_loading.h"
#include "engine/server/preference_decoding.h"
#include "engine/server/preferences_accessor.h"
#include "engine/server/tests/preferences_test_support.h"
#include "platform/registry/temporary_registry.h"

class BuildDataPreferences : public ::testing::Test {
 protected:
  BuildDataPreferences() {
    loader_ = std::make_shared<EngineDictionaryLoader>(ZR_SHARE_DIR);
    prefs_ = zr::testing::NewPreferences(loader_);
    FillDefaultPreferences(PreferencesAccessor(Prefs()));
    zr::testing::Set(*prefs_, u"UseLearning", u"0");
  }
  // Whether the build made the share folder's file `name`.
  static bool BuildHas(const char* name) { return std::filesystem::exists(std::filesystem::path(ZR_SHARE_DIR) / name); }
  IDispatch* Prefs() { return static_cast<ITranslationPreferences2*>(prefs_.Get()); }

  zr::TemporaryRegistry registry_;
  std::shared_ptr<EngineDictionaryLoader> loader_;
  zr::ComPtr<TranslationPreferences> prefs_;
};
