// The language-pair chooser's texts and the engine configuration entries: which pair is shown
// how, and which engine a pair is configured to use.
#pragma once

#include <string>

// The pair's source language: the text before its first blank ("English" of "English to
// Japanese"); the whole text when it has no blank.
std::string GetSourceLanguageName(const std::string& pair);
// The text after the pair's last blank; the whole text when it has none.
std::string GetTargetLanguageName(const std::string& pair);
// "LanguagePickerBM_EnglishJapanese" for "English to Japanese"; "LanguagePickerBM_Unknown" for
// no pair.
std::string GetPairBitmapName(const std::string& pair);
// "E->J" for "English to Japanese"; "?->?" for no pair.
std::string GetEngineConfigLabel(const std::string& pair);

// One entry of the engine configuration list: "<pair>-><engine name>::<version>".
struct EngineConfig {
  std::string pair;
  std::string engineName;
  std::string version;
  bool latest = false;  // the version "**LATEST**": the newest installed version
};
// False (and `config` untouched) when either separator is missing.
bool ParseEngineConfig(const std::string& entry, EngineConfig& config);
