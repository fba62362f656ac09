// What a selection transfer gives: the copy chord a window understands, and the text assembled
// from the property chunks that the selection's owner writes, checked and capped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/x11_properties.h"

namespace zr::ui {

// The keys that make a window copy its selection to the clipboard.
enum class CopyChord { kNone, kCtrlC, kCtrlShiftC };

// "ctrl+c", "ctrl+shift+c" or "none", without regard to case; nullopt for anything else.
std::optional<CopyChord> ParseCopyChord(std::string_view text);

// The largest transfer taken; an owner offering more is refused.
inline constexpr size_t kSelectionDataCap = 16 * 1024 * 1024;

// Assembles one selection transfer: the property the owner answered with, then, when that was an
// INCR announcement, each chunk of the incremental transfer until the empty one. Text comes as
// UTF8_STRING (malformed sequences become U+FFFD) or STRING (Latin-1); other types, a chunk
// changing the type, and transfers beyond the cap fail.
class SelectionDataReader {
 public:
  struct Types {
    unsigned long utf8 = 0;    // UTF8_STRING
    unsigned long latin1 = 0;  // STRING
    unsigned long incr = 0;    // INCR
  };
  enum class State { kFirst, kIncremental, kDone, kFailed };

  explicit SelectionDataReader(Types types, size_t cap = kSelectionDataCap) : types_(types), cap_(cap) {}

  // Takes the first answer, then each chunk; answers the state after it. After kDone or kFailed
  // further properties change nothing.
  State Take(const PropertyValue& value);
  State state() const { return state_; }
  // The transfer's text as UTF-8 up to its first NUL; empty unless kDone.
  std::string Text() const;

 private:
  bool Append(const PropertyValue& value);

  Types types_;
  size_t cap_;
  State state_ = State::kFirst;
  unsigned long type_ = 0;  // of the text; for INCR set by the first chunk
  std::vector<unsigned char> bytes_;
};

}  // namespace zr::ui
