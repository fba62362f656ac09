// Splits IDL text into tokens with their line and column; comments and white space are skipped.
#pragma once

#include <string>
#include <string_view>

#include "tools/idlc/diagnostics.h"

namespace zr::idlc {

enum class TokenKind { End, Identifier, Number, String, Guid, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;  // identifier, number as written, string without quotes, GUID, punctuation
  Location where;
};

// Reads one file's text. Bad characters and unterminated strings or comments are reported to
// the diagnostics and skipped, so the parser always sees a well-formed token sequence.
class Lexer {
 public:
  Lexer(std::string file, std::string_view text, Diagnostics& diagnostics);

  Token Next();
  // Reads a GUID written bare (as in uuid(0123ABCD-...)) or in quotes; reports and returns an
  // empty text when what follows is not 8-4-4-4-12 hexadecimal digits.
  Token NextGuid();

 private:
  void SkipSpaceAndComments();
  Location Here() const;
  char Peek(size_t ahead = 0) const;
  void Advance();

  std::string file_;
  std::string_view text_;
  Diagnostics& diagnostics_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

}  // namespace zr::idlc
