// The pad's ownership of its engine: its settings file, plain-text preferences, and the check
// that follows a change of the shared engine choice.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/engine_suite_owner.h"

namespace glanceword {

class PadEngineOwner : public TranslationEngineSuiteOwner {
 public:
  // The description of the engine that serves a language pair.
  using Resolver = std::function<EngineSpecificationRef(const std::string& pair)>;

  explicit PadEngineOwner(bool madeByProgram);
  bool MadeByProgram() const { return madeByProgram_; }

  std::unique_ptr<PrefFile> CreateAppPrefFile() override;
  // In the program's own window the loaded preferences translate plain text.
  zr::ComPtr<IDispatch> LoadEnginePreferences(bool local, const EngineSpecificationRef& spec) override;

  // Whether the engine the shared choice selects now differs from the one in use, after
  // switching to it. Equal full names (by bytes) answer false; a failure to read either counts
  // as a change. False while a switch is under way.
  bool CheckEngineChanged();
  void SetResolver(Resolver resolve) { resolve_ = std::move(resolve); }

 private:
  bool madeByProgram_;
  bool switching_ = false;
  Resolver resolve_;
};

// Sets "HTML" and "SGML" to "0" in a preferences object (none: nothing).
void SetPlainTextPreferences(IDispatch* preferences);

}  // namespace glanceword
