// The exception that ends work on a sentence when a limit of the analysis is reached.
#pragma once

#include <stdexcept>

// Thrown when a store or a parse of one sentence reaches its limit; the sentence translator
// retries once at a faster setting or passes the sentence on untranslated.
class HitLimitException : public std::runtime_error {
 public:
  explicit HitLimitException(const char* what) : std::runtime_error(what) {}
};
