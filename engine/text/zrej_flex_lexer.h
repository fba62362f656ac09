// The English scanner: cuts a stream of UTF-16 code units into tokens by the generated rules.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/stream/token_kinds.h"
#include "platform/kernel/types.h"

// A failure of the scanner (a single match longer than its 65535-unit buffer, memory out, an
// internal error); carries flex's message. The chain's run ends on it.
class ScannerError : public std::runtime_error {
 public:
  explicit ScannerError(const std::string& message) : std::runtime_error(message) {}
};

// Runs the flex-generated scanner (reentrant, so several translations scan at once) over the
// code units that its Input delivers. Each unit reaches the generated tables as the byte of
// its class (ZrejClassBytes); the text of a match is taken from the delivered units themselves.
class ZREJFlexLexer {
 public:
  // Where the scanner's units come from.
  class Input {
   public:
    virtual ~Input() = default;
    // Writes at most room units to destination; 0 ends the input (a later scan asks again).
    virtual size_t LexerInput(WCHAR* destination, size_t room) = 0;
    // Whether nothing follows the units delivered so far (asked by the rules that hold only at
    // the very end of the input).
    virtual bool NothingFollows() = 0;
  };

  explicit ZREJFlexLexer(Input& input);
  ~ZREJFlexLexer();
  ZREJFlexLexer(const ZREJFlexLexer&) = delete;
  ZREJFlexLexer& operator=(const ZREJFlexLexer&) = delete;

  // Scans one token and stores its kind (kEOF at the end of the input); true for every match.
  // Throws ScannerError for flex's fatal errors, after writing the message and a line break to
  // the diagnostic stream when one is set.
  bool Scan(BYTE& kind);
  // The text of the last match, valid until the next Scan; empty for EOF.
  const WCHAR* Text() const { return units_.data() + textStart_; }
  size_t Length() const { return textLength_; }

  // Where fatal messages are written; nowhere unless set (the ScannerError carries them).
  void SetDiagnosticStream(std::ostream* stream) { diagnostics_ = stream; }

  // Hooks of the generated scanner (zrej_scanner.l); not for other callers.
  static ZREJFlexLexer& FromScanner(ZREJFlexLexer* self) { return *self; }
  int Fill(unsigned char* destination, size_t room);
  int Matched(int length, int kind);
  bool MatchEndsInput(int length);
  [[noreturn]] static void Fatal(ZREJFlexLexer* self, const char* message);

 private:
  Input& input_;
  void* scanner_ = nullptr;     // the generated scanner's state
  std::vector<WCHAR> units_;    // delivered units from unitsBase_ onwards
  std::vector<WCHAR> scratch_;  // one read's worth of units, reused so reads are not zero-filled
  size_t unitsBase_ = 0;        // stream position of units_[0]
  size_t consumed_ = 0;         // stream position where the next match starts
  size_t textStart_ = 0;        // index in units_ of the last match
  size_t textLength_ = 0;
  std::ostream* diagnostics_;
};
