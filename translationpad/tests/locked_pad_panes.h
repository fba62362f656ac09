// Panes for the pad's translation without windows, written by the engine's calls on the server's
// threads and read under their lock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "translationpad/pad_translation.h"

namespace glanceword {

class LockedPadPanes : public PadPanes {
 public:
  std::u16string SourcePaneText() override { return {}; }
  void PutSourcePaneText(const std::u16string&) override {}
  void ClearTranslationPane() override {
    std::lock_guard lock(mutex);
    translation.clear();
  }
  void AppendTranslation(const std::u16string& text) override {
    std::lock_guard lock(mutex);
    translation += text;
  }
  void WakeIdleIn(uint32_t) override {}
  void EngineStatusChanged() override {}
  void RemoveHoverWindow() override {}
  void NoteSourceCut() override {}
  void ShowTranslationAlert(const std::string& text) override {
    std::lock_guard lock(mutex);
    alerts.push_back(text);
  }
  std::u16string Translation() {
    std::lock_guard lock(mutex);
    return translation;
  }

  std::mutex mutex;
  std::u16string translation;
  std::vector<std::string> alerts;
};

}  // namespace glanceword
