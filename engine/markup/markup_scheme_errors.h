// Where the markup-scheme loader reports its problems.
#pragma once

#include <string>

#include "platform/kernel/types.h"

// The loader reports the engine's errors 27 to 31 with one text argument; the chain that loads a
// scheme forwards them to the caller's error object with the engine's message texts.
class MarkupSchemeErrors {
 public:
  static constexpr LONG kSchemeNotFound = 27;      // severity 3: the resource name or file path
  static constexpr LONG kUnrecognisedInput = 28;   // severity 2: the token's text
  static constexpr LONG kSchemeNotReadWhole = 29;  // severity 2: the scheme name
  static constexpr LONG kUnrecognisedWord = 30;    // severity 2: the word
  static constexpr LONG kEmptyAndAtomic = 31;      // severity 2: the tag name

  virtual ~MarkupSchemeErrors() = default;
  virtual void LogError(LONG severity, LONG code, const std::u16string& argument) = 0;
};
