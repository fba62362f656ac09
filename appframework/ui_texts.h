// Texts in the three user-interface languages: per-language resource names, language-pair
// display names, the companion tools' full names and code-page display names. Every text is
// UTF-8 (the ANSI code page cannot hold the Spanish letters); results are returned by value.
#pragma once

#include <string>

// A text in the three interface languages (UTF-8), picked by the current language when shown:
// index 0 English, 1 Japanese, any other Spanish.
struct UIText {
  const char* english;
  const char* japanese;
  const char* spanish;
  const char* Pick() const;
};

// The text with the first occurrence of `what` replaced by `with` (never used as a format, so a
// replacement that holds '%' or '^' stays as it is).
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with);

// The name of resource `number`'s variant in the current interface language ("214+1*10000").
std::string MakeResourceName(int number);

// "Japanese to English" in the current language ("日本語から英語へ", "japonés a inglés") when the
// argument is exactly one of the 72 pairs of the nine table languages; any other text unchanged.
std::string GetLanguagePairDisplayName(const std::string& pair);

// "Zorvander Nearmark" for the short name "Nearmark" of one of the five companion tools
// (exact case); any other text unchanged.
std::string GetToolProductName(const std::string& shortName);

// "932  Japan (Shift-JIS)": the number, two blanks and its display name in the current language
// when the text is one of the 70 known numbers as written ("037" with its zero); another
// non-empty text followed by two blanks; an empty text stays empty.
std::string GetCodePageDisplayName(const std::string& number);
