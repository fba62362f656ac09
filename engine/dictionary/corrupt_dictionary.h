// The error every reader of compiled dictionary files raises for a file it cannot trust.
#pragma once

#include <stdexcept>
#include <string>

// A compiled dictionary file that is not of the expected version or whose records point outside
// the file, loop, or break a count limit. The message says what was found, with the offset.
// Raised only through ThrowCorruptDictionary so that every reader reports the same way.
class CorruptDictionary : public std::runtime_error {
 public:
  explicit CorruptDictionary(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void ThrowCorruptDictionary(const std::string& what) {
  throw CorruptDictionary("corrupt dictionary: " + what);
}
