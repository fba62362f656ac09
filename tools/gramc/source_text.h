// Reading of the line-based linguistic sources: tokens with their columns, and diagnostics in the
// form "file:line:col: error: message". Shared by the grammar and semantics compilers.
#pragma once

#include <string>
#include <vector>

namespace zr::lingc {

struct Token {
  std::string text;
  int column = 0;       // 1-based
  bool quoted = false;  // a "..." string; text holds what is between the quotes
};

// One source line split into tokens: words, the one-character tokens ; , : | = and the arrow
// "<-"; a "#" at the start of a token begins a comment.
struct SourceLine {
  std::string file;
  int line = 0;        // 1-based within its file
  int globalLine = 0;  // 1-based within all files read, in order
  bool indented = false;
  std::vector<Token> tokens;
};

std::vector<Token> Tokenize(const std::string& text);

// Collects messages in the order reported; compilation goes on after an error.
class Diagnostics {
 public:
  void Error(const std::string& file, int line, int column, const std::string& message);
  void Error(const SourceLine& line, const Token& at, const std::string& message) {
    Error(line.file, line.line, at.column, message);
  }
  bool HasErrors() const { return !messages_.empty(); }
  const std::vector<std::string>& Messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

// Reads files in order into non-empty lines (comment-only lines dropped); lines are numbered
// across all files. A file that cannot be read is an error at line 0.
std::vector<SourceLine> ReadSourceLines(const std::vector<std::string>& files, Diagnostics& diagnostics);
// The same from a text held in memory under a file name (tests).
std::vector<SourceLine> SplitSourceText(const std::string& file, const std::string& text, int firstGlobalLine = 1);

}  // namespace zr::lingc
