// Lists of key=value items separated by one character, parsed into an ordered map and joined
// back (the user-dictionary file header uses this form).
#pragma once

#include <map>
#include <string>
#include <vector>

// Keys in plain byte order, each once.
using KeyValueMap = std::map<std::string, std::string>;

// The pieces between separators in text order; empty pieces are left out.
std::vector<std::string> SplitText(const std::string& text, char separator);

// Each piece is split at its first "=" (no "=": the piece is the key, the value is empty);
// key and value are trimmed of white space; a repeated key keeps its first value.
KeyValueMap ParseKeyValueText(const std::string& text, char separator);

// "key=value" for every pair in map order, joined by the separator.
std::string JoinKeyValueText(const KeyValueMap& map, char separator);
