// Language-pair texts and engine configuration entries.
#include "appframework/engine_chooser.h"

std::string GetSourceLanguageName(const std::string& pair) { return pair.substr(0, pair.find(' ')); }

std::string GetTargetLanguageName(const std::string& pair) {
  size_t blank = pair.rfind(' ');
  return blank == std::string::npos ? pair : pair.substr(blank + 1);
}

std::string GetPairBitmapName(const std::string& pair) {
  const std::string prefix = "LanguagePickerBM_";
  if (pair.empty()) return prefix + "Unknown";
  return prefix + GetSourceLanguageName(pair) + GetTargetLanguageName(pair);
}

std::string GetEngineConfigLabel(const std::string& pair) {
  if (pair.empty()) return "?->?";
  std::string source = GetSourceLanguageName(pair), target = GetTargetLanguageName(pair);
  return source.substr(0, 1) + "->" + target.substr(0, 1);
}

bool ParseEngineConfig(const std::string& entry, EngineConfig& config) {
  size_t arrow = entry.find("->");
  if (arrow == std::string::npos) return false;
  size_t colons = entry.find("::", arrow + 2);
  if (colons == std::string::npos) return false;
  config.pair = entry.substr(0, arrow);
  config.engineName = entry.substr(arrow + 2, colons - arrow - 2);
  config.version = entry.substr(colons + 2);
  config.latest = config.version == "**LATEST**";
  return true;
}
