// Engine preferences and a browsing object for tests: dictionary names answered by the old
// suffix rules, facts from a table, failures on request.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "dictworkbench/base/open_dictionaries.h"
#include "platform/com/com_error.h"

class FakePreferences : public DictionaryPreferences {
 public:
  explicit FakePreferences(std::vector<std::u16string> names = {}) : names(std::move(names)) {}
  bool IsSystemDictionaryName(const std::u16string& name) override { return Is(name, DictionaryKind::System); }
  bool IsTechnicalDictionaryName(const std::u16string& name) override { return Is(name, DictionaryKind::Technical); }
  bool IsUserDictionaryName(const std::u16string& name) override { return Is(name, DictionaryKind::User); }
  bool IsTMADictionaryName(const std::u16string& name) override { return Is(name, DictionaryKind::TranslationMemory); }
  std::vector<std::u16string> GetDictionaryNames() override {
    if (failNames) zr::ThrowIfFailed(E_FAIL);
    return names;
  }

  std::vector<std::u16string> names;
  bool failNames = false;

 private:
  static bool Is(const std::u16string& name, DictionaryKind kind) { return SuffixRuleKind(name) == kind; }
};

class FakeBrowsing : public DictionaryBrowsingSource {
 public:
  explicit FakeBrowsing(std::vector<std::u16string> names) : prefs(std::move(names)) {}
  DictionaryPreferences& Preferences() override { return prefs; }
  DictionaryFacts Facts(const std::u16string& name) override {
    if (name == failFactsOf) zr::ThrowIfFailed(E_UNEXPECTED);
    if (whileAsked) whileAsked(name);
    auto found = facts.find(name);
    return found == facts.end() ? DictionaryFacts{} : found->second;
  }

  FakePreferences prefs;
  std::map<std::u16string, DictionaryFacts> facts;
  std::u16string failFactsOf;
  // Runs inside each question, as a call that comes in while the engine is asked would.
  std::function<void(const std::u16string&)> whileAsked;
};
