// Test support: an interface language set for one test, and a recording alert sink installed
// with an application-information object.
#pragma once

#include <string>

#include "appframework/alerts.h"
#include "appframework/application_info.h"
#include "client/pref_files.h"
#include "client/ui_language.h"
#include "platform/registry/registry.h"
#include "platform/ui/alert_sink.h"

// Sets the interface language and restores English when it goes.
class ScopedUILanguage {
 public:
  explicit ScopedUILanguage(int index) { UILanguageState::Instance().Change(index); }
  ~ScopedUILanguage() { UILanguageState::Instance().Change(kUILanguageEnglish); }
};

class TestApplicationInfo : public ApplicationInfo {
 public:
  explicit TestApplicationInfo(std::string name = "Millrun") : name_(std::move(name)) {}
  std::string GetApplicationName() override { return name_; }

 private:
  std::string name_;
};

// Alerts go to `sink` under the application `info` while the object lives.
class RecordedAlerts {
 public:
  explicit RecordedAlerts(std::string name = "Millrun") : info(std::move(name)) {
    SetApplicationInfo(&info);
    SetAlertSink(&sink);
  }
  ~RecordedAlerts() {
    SetAlertSink(nullptr);
    SetApplicationInfo(nullptr);
  }
  TestApplicationInfo info;
  zr::ui::RecordingAlertSink sink;
};

// The default value of HKEY_CLASSES_ROOT\<path>: "<missing>" without the key, "<no value>"
// without a string value.
inline std::string ClassesValue(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "<missing>";
  RegistryInterfaceOnKey file(key);
  std::string value;
  return file.GetStringValue("", value) ? value : "<no value>";
}
