// Key=value lists: splitting, parsing and joining.
#include "engine/dictionary/key_value_text.h"

#include "engine/dictionary/lexical_strings.h"

std::vector<std::string> SplitText(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // With ';', "a;;b" yields "a" and "b": the empty range at 2 is skipped, and start ends at 5,
  // past the size.
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

KeyValueMap ParseKeyValueText(const std::string& text, char separator) {
  KeyValueMap map;
  for (const std::string& piece : SplitText(text, separator)) {
    size_t equals = piece.find('=');
    // Without "=", equals is npos, and substr then takes the whole piece as the key.
    std::string key = piece.substr(0, equals);
    std::string value = equals == std::string::npos ? std::string() : piece.substr(equals + 1);
    // Trimming comes before the insertion, so "a=1; a=2" meets the same key twice and emplace
    // keeps "1".
    map.emplace(zr::TrimTrailingWhitespace(zr::TrimLeadingWhitespace(key)),
                zr::TrimTrailingWhitespace(zr::TrimLeadingWhitespace(value)));
  }
  return map;
}

std::string JoinKeyValueText(const KeyValueMap& map, char separator) {
  std::string text;
  for (const auto& [key, value] : map) {
    // Every pair adds at least "=", so text is empty only before the first one.
    if (!text.empty()) text += separator;
    text += key;
    text += '=';
    text += value;
  }
  return text;
}
