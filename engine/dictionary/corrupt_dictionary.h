// The errors every reader of compiled dictionary files raises for a file it cannot use.
#pragma once

#include <stdexcept>
#include <string>

// A compiled dictionary file the engine cannot use. The message says what the reader found; the
// code that opened the file adds the dictionary's name, which is what the user is shown (a
// reader only sees bytes). Handlers may set the name and throw the same object again.
class DictionaryFileError : public std::runtime_error {
 public:
  explicit DictionaryFileError(const std::string& what) : std::runtime_error(what) {}

  void SetDictionaryName(std::string name) { name_ = std::move(name); }
  // The dictionary's name, or empty when no opener has given it.
  const std::string& DictionaryName() const { return name_; }

 private:
  std::string name_;
};

// A compiled dictionary file that is not of the expected version or whose records point outside
// the file, loop, or break a count limit. The message says what was found, with the offset.
// Raised only through ThrowCorruptDictionary so that every reader reports the same way.
class CorruptDictionary : public DictionaryFileError {
 public:
  using DictionaryFileError::DictionaryFileError;
};

// A compiled dictionary file of a format older than any this engine reads (its signature names
// a version before 4.0). Not a CorruptDictionary: no other reader is tried for it.
class OldUnsupportedFormatDictionary : public DictionaryFileError {
 public:
  using DictionaryFileError::DictionaryFileError;
};

[[noreturn]] inline void ThrowCorruptDictionary(const std::string& what) {
  throw CorruptDictionary("corrupt dictionary: " + what);
}
