// Language-pair texts.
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
