// Reading of the line-oriented lexical table sources: comment lines, tokens, quoted strings.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zr::tablegen {

// One token of a source line. Quoted tokens ("...") keep their text without the quotes and may
// be empty; bare tokens are runs of bytes other than blank and tab.
struct Token {
  std::string text;
  bool quoted = false;
  int column = 0;  // 1-based byte column of the token's first byte
};

struct SourceLine {
  int number = 0;  // 1-based line number in the file
  std::vector<Token> tokens;
};

// A diagnostic in the form "file:line:col: error: message".
class TableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The non-empty, non-comment lines of a table source (UTF-8). A line whose first non-blank
// byte is '#' is a comment. Throws TableError when the file cannot be read or a quote is
// not closed.
class TableSource {
 public:
  explicit TableSource(const std::string& path);

  const std::string& path() const { return path_; }
  const std::vector<SourceLine>& lines() const { return lines_; }

  // Throws TableError located at the token (or at the line when token is null).
  [[noreturn]] void Fail(const SourceLine& line, const Token* token, const std::string& message) const;

  // The token's text as an integer; fails unless it is a whole decimal number.
  long Integer(const SourceLine& line, const Token& token) const;
  // The token's text converted from UTF-8 to Shift-JIS (code page 932); fails when a character
  // has no Shift-JIS form.
  std::string ShiftJis(const SourceLine& line, const Token& token) const;

 private:
  std::string path_;
  std::vector<SourceLine> lines_;
};

// UTF-8 to Shift-JIS; false when the text holds a character that Shift-JIS cannot hold.
bool Utf8ToShiftJis(const std::string& utf8, std::string& out);

// A C++ string literal of raw bytes: printable ASCII as is, everything else as octal escapes.
std::string CppStringLiteral(const std::string& bytes);

}  // namespace zr::tablegen
