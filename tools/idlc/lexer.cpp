// Tokenizer of the IDL language.
#include "tools/idlc/lexer.h"

#include <cctype>

namespace zr::idlc {

namespace {
// Turns IDL text into tokens on demand: Next skips blanks and comments, notes the position, then
// chooses the token kind from the first character. NextGuid reads from the same position under its
// own rules, so a caller must choose it before Next has consumed the digits. Both share pos_,
// line_ and column_, which only Advance moves. Mistakes go to the shared Diagnostics and reading
// carries on.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

Lexer::Lexer(std::string file, std::string_view text, Diagnostics& diagnostics)
    : file_(std::move(file)), text_(text), diagnostics_(diagnostics) {}

// Past the end this yields '\0', which none of the character tests accept, so loops such as the
// one over IsIdentChar stop there without a bounds check.
char Lexer::Peek(size_t ahead) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }

void Lexer::Advance() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\n') {
    ++line_;
    column_ = 1;
  } else {
    // Counts bytes: a tab, or each byte of a multi-byte character, adds one column.
    ++column_;
  }
  ++pos_;
}

Location Lexer::Here() const { return Location{file_, line_, column_}; }

void Lexer::SkipSpaceAndComments() {
  for (;;) {
    char c = Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
      Advance();
    } else if (c == '/' && Peek(1) == '/') {
      while (pos_ < text_.size() && Peek() != '\n') Advance();
    } else if (c == '/' && Peek(1) == '*') {
      Location start = Here();
      Advance();
      Advance();
      while (pos_ < text_.size() && !(Peek() == '*' && Peek(1) == '/')) Advance();
      if (pos_ >= text_.size()) {
        diagnostics_.Error(start, "unterminated comment");
        return;
      }
      Advance();
      Advance();
    } else {
      return;
    }
  }
}

Token Lexer::Next() {
  for (;;) {
    SkipSpaceAndComments();
    Token token;
    token.where = Here();
    char c = Peek();
    // Tests the position rather than c, because a NUL byte inside the text also peeks as '\0' and
    // has to reach the error below instead of ending the file.
    if (pos_ >= text_.size()) return token;
    if (IsIdentStart(c)) {
      token.kind = TokenKind::Identifier;
      while (IsIdentChar(Peek())) {
        token.text += Peek();
        Advance();
      }
      return token;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      token.kind = TokenKind::Number;
      if (c == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
        // Writes the prefix in lower case, so 0X1F and 0x1F both become "0x1F".
        token.text += "0x";
        Advance();
        Advance();
        while (IsHex(Peek())) {
          token.text += Peek();
          Advance();
        }
      } else {
        while (std::isdigit(static_cast<unsigned char>(Peek())) || Peek() == '.') {
          token.text += Peek();
          Advance();
        }
      }
      // Suffixes of C literals (10L, 0x10u) carry no meaning here.
      while (Peek() == 'L' || Peek() == 'l' || Peek() == 'U' || Peek() == 'u') Advance();
      return token;
    }
    if (c == '"') {
      token.kind = TokenKind::String;
      Advance();
      while (pos_ < text_.size() && Peek() != '"' && Peek() != '\n') {
        // Drops a backslash only before a quote or another backslash; before anything else it
        // stays in the text.
        if (Peek() == '\\' && (Peek(1) == '"' || Peek(1) == '\\')) Advance();
        token.text += Peek();
        Advance();
      }
      if (Peek() != '"') {
        diagnostics_.Error(token.where, "unterminated string");
      } else {
        Advance();
      }
      return token;
    }
    if (std::string_view("[](){},;:*=-|").find(c) != std::string_view::npos) {
      token.kind = TokenKind::Punct;
      token.text = std::string(1, c);
      Advance();
      return token;
    }
    if (c == '#') {
      diagnostics_.Error(token.where, "preprocessor directives are not supported");
      while (pos_ < text_.size() && Peek() != '\n') Advance();
      continue;
    }
    diagnostics_.Error(token.where, std::string("unexpected character '") + c + "'");
    Advance();
  }
}

// Needed because Next would split 0123ABCD into the number 0123 and the identifier ABCD.
Token Lexer::NextGuid() {
  SkipSpaceAndComments();
  Token token;
  token.kind = TokenKind::Guid;
  token.where = Here();
  bool quoted = Peek() == '"';
  if (quoted) Advance();
  static constexpr int kGroups[] = {8, 4, 4, 4, 12};
  std::string text;
  bool ok = true;
  for (int g = 0; g < 5 && ok; ++g) {
    if (g > 0) {
      if (Peek() != '-') {
        ok = false;
        break;
      }
      text += '-';
      Advance();
    }
    for (int i = 0; i < kGroups[g]; ++i) {
      if (!IsHex(Peek())) {
        ok = false;
        break;
      }
      text += static_cast<char>(std::toupper(static_cast<unsigned char>(Peek())));
      Advance();
    }
  }
  // Rejects a last group that runs on, such as one with thirteen digits.
  if (ok && IsIdentChar(Peek())) ok = false;
  if (!ok) {
    // The skip stops in front of the closing parenthesis or line break, leaving it for the
    // following Next call.
    diagnostics_.Error(token.where, "malformed uuid: expected 8-4-4-4-12 hexadecimal digits");
    while (pos_ < text_.size() && Peek() != ')' && Peek() != '\n') Advance();
    return token;
  }
  if (quoted) {
    if (Peek() == '"')
      Advance();
    else
      diagnostics_.Error(Here(), "unterminated string");
  }
  token.text = text;
  return token;
}

}  // namespace zr::idlc
