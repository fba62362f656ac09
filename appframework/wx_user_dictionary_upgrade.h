// The window side of the user-dictionary upgrade: the registered importers, the save dialog for
// the converted file's name and the wait that keeps the interface running.
#pragma once

#include <functional>

#include "appframework/user_dictionary_upgrade.h"

class wxFileDialog;
class wxWindow;

class WxUserDictionaryUpgradeHost : public UserDictionaryUpgradeHost {
 public:
  explicit WxUserDictionaryUpgradeHost(wxWindow* parent) : parent_(parent) {}
  std::vector<std::string> ImporterProgIDs(const std::string& oldSuffix, const std::string& newSuffix) override;
  zr::ComPtr<IDispatch> CreateImporter(const std::string& progId) override;
  // "Save As" with the one filter "User Dictionary (*<suffix>)" in the interface language; the
  // suffix is added to a chosen name without one.
  bool AskForUpgradedDictionaryName(const std::u16string& newSuffix, std::u16string& path) override;
  void WaitForWorker(SimpleOLECallThread& worker) override;
  UiThreadPoster Poster() override;

  // Runs the name dialog in place of its modal loop when set (tests), answering its result.
  std::function<int(wxFileDialog&)> runDialog;

 private:
  wxWindow* parent_;
};
