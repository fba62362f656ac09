// Reading the copy tables row by row.
#include "selectioncapture/copy_tables.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace grabwatch {

namespace {

using zr::ui::CopyChord;

// Calls `match` with the value part of each row "<prefix><i>" whose pattern occurs in the text,
// until it answers true; false when no call did or the table cannot be read.
bool FindRow(const std::string& table, const char* prefix, const std::string& text,
             const std::function<bool(const std::string& value)>& match) {
  // The try spans the opening of the table and the whole scan, so a missing key
  // (RegistryEntryNotFound), a failing read or a throwing `match` all end as "no row", and the
  // caller falls back to its default.
  try {
    GrabwatchPrefFile file(table);
    // Only a missing row ends the loop, so the rows must be numbered without a gap: with rows 0, 1
    // and 3, row 3 is never reached.
    for (unsigned long i = 0;; ++i) {
      std::string row;
      if (!file.GetStringValue((prefix + std::to_string(i)).c_str(), row)) return false;
      const size_t colon = row.find(':');
      if (colon == std::string::npos) continue;
      // Only the first ':' splits the row: "konsole:ctrl+shift+c" has it at 7, which gives the
      // pattern "konsole" and the value "ctrl+shift+c". When `match` refuses the value, the scan
      // goes on to later rows.
      if (text.find(row.substr(0, colon)) != std::string::npos && match(row.substr(colon + 1))) return true;
    }
  } catch (...) {
    return false;
  }
}

unsigned long LeadingNumber(const std::string& text) {
  unsigned long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<unsigned long>(c - '0');
  }
  return number;
}

bool ContainsTerm(const std::string& className) {
  std::string lower = className;
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 have where char is signed.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("term") != std::string::npos;
}

}  // namespace

HKEY OpenGrabwatchTableKey(const std::string& table) {
  const std::string path[] = {"Software", "Zorvander", "Grabwatch", table};
  HKEY key = HKEY_CLASSES_ROOT;
  for (const std::string& level : path) {
    HKEY next = nullptr;
    const LONG result = RegOpenKeyExA(key, level.c_str(), 0, KEY_READ, &next);
    // The parent is closed before the result is looked at, so a failed level leaks no key when the
    // throw follows. The predefined root was not opened here and is left alone.
    if (key != HKEY_CLASSES_ROOT) RegCloseKey(key);
    if (result != ERROR_SUCCESS) throw RegistryEntryNotFound(level);
    key = next;
  }
  return key;
}

GrabwatchPrefFile::GrabwatchPrefFile(const std::string& table) : RegistryInterfaceOnKey(OpenGrabwatchTableKey(table)) {}

unsigned long LookupCopyCommand(const std::string& table, const std::string& text) {
  unsigned long command = 0;
  // Answering true at once makes the first matching row final, even when its number is 0.
  FindRow(table, "CopyCommand", text, [&](const std::string& value) {
    command = LeadingNumber(value);
    return true;
  });
  return command;
}

std::optional<CopyChord> LookupCopyChord(const std::string& table, const std::string& text) {
  std::optional<CopyChord> chord;
  FindRow(table, "CopyChord", text, [&](const std::string& value) {
    chord = zr::ui::ParseCopyChord(value);
    // A name that does not parse answers false, so a later row for the same text can still decide.
    return chord.has_value();
  });
  return chord;
}

CopyChord CopyChordForWindow(const zr::ui::TopLevelWindow& window) {
  // A chord found as kNone is an answer too and ends the search, unlike nullopt, which lets the
  // next name be tried.
  auto chord = LookupCopyChord(kWindowClassCopyChords, window.className);
  if (!chord) chord = LookupCopyChord(kWindowClassCopyChords, window.instanceName);
  if (!chord) chord = LookupCopyChord(kWindowNameCopyChords, window.title);
  if (chord) return *chord;
  // Reached only without a table row: a class "Terminator" becomes "terminator", contains "term"
  // and gets no chord.
  return ContainsTerm(window.className) || ContainsTerm(window.instanceName) ? CopyChord::kNone : CopyChord::kCtrlC;
}

}  // namespace grabwatch
