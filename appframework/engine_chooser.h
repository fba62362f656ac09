// The language-pair chooser's texts: how a pair is named, labelled and pictured.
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
