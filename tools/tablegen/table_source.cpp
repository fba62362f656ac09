// Reading of the line-oriented lexical table sources.
#include "tools/tablegen/table_source.h"

#include <fstream>
#include <sstream>

#include "platform/kernel/code_pages.h"

namespace zr::tablegen {

namespace {

// Splits a table source into numbered lines of tokens at construction and converts those tokens
// for the generators on request. The constructor records line numbers and byte columns, so a
// complaint raised long after reading can still be located: Integer and ShiftJis both report
// through Fail. Carriage return counts as blank, so files with CRLF line ends give the same tokens
// as LF ones.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

TableSource::TableSource(const std::string& path) : path_(path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TableError(path + ": error: cannot read the file");
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    // Counted before blank and comment lines are skipped, so that diagnostics match the numbering
    // of the file.
    ++number;
    SourceLine line;
    line.number = number;
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size() || text[i] == '#') continue;
    while (i < text.size()) {
      if (IsBlank(text[i])) {
        ++i;
        continue;
      }
      Token token;
      token.column = static_cast<int>(i) + 1;
      if (text[i] == '"') {
        // There is no escape for a quote: the next one closes the text. A quote inside a bare
        // token is ordinary text.
        size_t close = text.find('"', i + 1);
        if (close == std::string::npos) {
          Fail(line, &token, "unterminated quoted text");
        }
        token.text = text.substr(i + 1, close - i - 1);
        token.quoted = true;
        i = close + 1;
      } else {
        size_t end = i;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        token.text = text.substr(i, end - i);
        i = end;
      }
      line.tokens.push_back(std::move(token));
    }
    lines_.push_back(std::move(line));
  }
}

void TableSource::Fail(const SourceLine& line, const Token* token, const std::string& message) const {
  std::ostringstream os;
  os << path_ << ':' << line.number << ':' << (token ? token->column : 1) << ": error: " << message;
  throw TableError(os.str());
}

long TableSource::Integer(const SourceLine& line, const Token& token) const {
  const std::string& t = token.text;
  size_t start = (!t.empty() && t[0] == '-') ? 1 : 0;
  // At most nine digits are taken, so std::stol cannot overflow even a 32-bit long. A lone "-"
  // fails because nothing follows the sign.
  if (token.quoted || t.size() == start || t.size() > start + 9 ||
      t.find_first_not_of("0123456789", start) != std::string::npos) {
    Fail(line, &token, "expected a number, found '" + t + "'");
  }
  return std::stol(t);
}

std::string TableSource::ShiftJis(const SourceLine& line, const Token& token) const {
  std::string out;
  if (!Utf8ToShiftJis(token.text, out)) {
    Fail(line, &token, "'" + token.text + "' has a character without a Shift-JIS form");
  }
  return out;
}

bool Utf8ToShiftJis(const std::string& utf8, std::string& out) {
  out.clear();
  if (utf8.empty()) return true;
  std::u16string wide = Utf8ToUtf16(utf8);
  if (wide.find(u'\uFFFD') != std::u16string::npos) return false;  // not UTF-8
  int length = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  // This first call only measures; the second fills the buffer of that size.
  int size = WideCharToMultiByte(932, 0, wide.data(), length, nullptr, 0, nullptr, &usedDefault);
  if (size == 0 || usedDefault) return false;
  out.resize(static_cast<size_t>(size));
  return WideCharToMultiByte(932, 0, wide.data(), length, out.data(), size, nullptr, &usedDefault) == size &&
         !usedDefault;
}

std::string CppStringLiteral(const std::string& bytes) {
  static const char* const kOctal = "01234567";
  std::string out = "\"";
  for (unsigned char c : bytes) {
    // '?' is escaped so that no trigraph can form. An octal escape ends after three digits, so a
    // digit that follows stays separate: 0x83 then '1' gives \2031.
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      out += '\\';
      out += kOctal[(c >> 6) & 7];
      out += kOctal[(c >> 3) & 7];
      out += kOctal[c & 7];
    }
  }
  out += '"';
  return out;
}

}  // namespace zr::tablegen
