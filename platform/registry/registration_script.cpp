// Registration scripts: reading the text form into a script and writing a script as text.
#include "platform/registry/registration_script.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "platform/kernel/code_pages.h"

namespace zr {

namespace {

// Converts registration scripts between text and a RegistrationScript, in both directions. Reading
// first substitutes the %NAME% markers in the whole text, then a recursive-descent Parser turns
// the result into roots, keys and values; the first error stops it, and no partial script is
// returned. Writing walks the same tree and quotes names and strings so that the reader's
// unescaping undoes it. Both directions share the root table and the functions that build value
// bytes, which the writer also uses to check whether a list of strings can be written in its typed
// form.
struct RootName {
  const char* shortName;
  const char* longName;
  HKEY key;
};

// Reading accepts either spelling of a root and writing uses the long one. A root that is missing
// here can be neither parsed nor named.
const RootName kRoots[] = {
    {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
};

// Compares without regard to letter case. The sizes are compared first because the views need not
// end in a zero, and so that a mere prefix does not match.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Replaces %NAME% markers; quotes in replacements are doubled.
bool Substitute(std::string_view text, const std::map<std::string, std::string>& replacements, std::string* out,
                std::string* error) {
  out->clear();
  size_t line = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') ++line;
    if (c != '%') {
      out->push_back(c);
      continue;
    }
    size_t end = text.find('%', i + 1);
    if (end == std::string_view::npos) {
      *error = std::to_string(line) + ":" + std::to_string(i + 1) + ": error: '%' without its closing '%'";
      return false;
    }
    std::string name(text.substr(i + 1, end - i - 1));
    // An empty name is the escape %% and gives one percent sign: 100%% becomes 100%.
    if (name.empty()) {
      out->push_back('%');
    } else {
      auto found = replacements.find(name);
      if (found == replacements.end()) {
        *error = std::to_string(line) + ": error: no replacement for %" + name + "%";
        return false;
      }
      // Next reads two quotes inside quoted text as one, so a replacement such as it's goes in as
      // it''s and cannot end the quoted text around it. Inserted text is not scanned again, so a %
      // in a replacement stays as it is.
      for (char r : found->second) {
        out->push_back(r);
        if (r == '\'') out->push_back('\'');
      }
    }
    i = end;
  }
  return true;
}

// Parses one text, once: ok_ never returns to true after a failure. The text is held as a view, so
// the caller must keep it alive while parsing; tokens copy their characters, so the resulting
// script does not depend on it.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  // Reads root blocks until the text ends. A blank text gives a script without roots, which is a
  // success; *error is written only on failure.
  std::optional<RegistrationScript> Parse(std::string* error) {
    RegistrationScript script;
    SkipBlanks();
    while (ok_ && pos_ < text_.size()) {
      ScriptRoot root;
      Token name = Next();
      if (!ok_) break;
      // A root must be a bare word; quoted text is refused even when it spells a root's name.
      root.root = name.quoted ? nullptr : RootKeyFromName(name.text);
      if (root.root == nullptr) {
        Fail(name, "unknown root key '" + name.text + "' (HKCR, HKCU or HKLM)");
        break;
      }
      Expect("{");
      while (ok_ && !Accept("}")) root.keys.push_back(ParseKey());
      script.roots.push_back(std::move(root));
      SkipBlanks();
    }
    if (!ok_) {
      *error = error_;
      return std::nullopt;
    }
    return script;
  }

 private:
  // The position is that of the token's first character, counted from 1, for error messages.
  // quoted keeps text such as '{' or 'val' apart from the symbol or keyword with the same
  // characters.
  struct Token {
    std::string text;
    bool quoted = false;
    size_t line = 0, column = 0;
  };

  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) Advance();
  }

  // Steps over one character and keeps the line count and line start in step with it. Moving pos_
  // forward in another way would spoil the positions in error messages. The position must be
  // before the end of the text.
  void Advance() {
    if (text_[pos_] == '\n') {
      ++line_;
      lineStart_ = pos_ + 1;
    }
    ++pos_;
  }

  // Whether the '{' at the current position starts a bare class id such as
  // {04A87F3E-7C95-4D60-9E56-27EC673175FF}: hex digits and '-', then '}' and a delimiter.
  bool IsClassIdName() const {
    size_t end = pos_ + 1;
    while (end < text_.size() && (std::isxdigit(static_cast<unsigned char>(text_[end])) || text_[end] == '-')) ++end;
    // An empty pair {} is not a class id but a block. A block whose brace is followed by a blank
    // is not taken for one either, since a blank is not a hex digit.
    if (end == pos_ + 1 || end >= text_.size() || text_[end] != '}') return false;
    return end + 1 == text_.size() || IsDelimiter(text_[end + 1]);
  }

  // Characters that end a bare word, so blanks around symbols are optional: Key=s'text' reads as
  // Key, =, s and the quoted text.
  static bool IsDelimiter(char c) {
    return std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '}' || c == '=' || c == '\'';
  }

  // Reads a class id, a symbol, quoted text or a bare word, in that order of preference. At the
  // end of the text it records a failure, so callers that may legitimately stop there must check
  // first, as Parse does.
  Token Next() {
    SkipBlanks();
    Token token{{}, false, line_, pos_ - lineStart_ + 1};
    if (pos_ >= text_.size()) {
      Fail(token, "unexpected end of script");
      return token;
    }
    char c = text_[pos_];
    if (c == '{' && IsClassIdName()) {
      do {
        token.text.push_back(text_[pos_]);
        Advance();
      } while (token.text.back() != '}');
      return token;
    }
    if (c == '{' || c == '}' || c == '=') {
      token.text = std::string(1, c);
      Advance();
      return token;
    }
    if (c == '\'') {
      token.quoted = true;
      Advance();
      while (true) {
        if (pos_ >= text_.size()) {
          Fail(token, "quoted text without its closing quote");
          return token;
        }
        char q = text_[pos_];
        Advance();
        if (q == '\'') {
          // A doubled quote stands for one quote and the text goes on: 'it''s' gives it's. A
          // single one closes it.
          if (pos_ < text_.size() && text_[pos_] == '\'') {
            Advance();
          } else {
            break;
          }
        }
        token.text.push_back(q);
      }
      return token;
    }
    // Blanks, symbols and quotes were handled above, so the word has at least one character and
    // each call makes progress.
    while (pos_ < text_.size() && !IsDelimiter(text_[pos_])) {
      token.text.push_back(text_[pos_]);
      Advance();
    }
    return token;
  }

  // Takes the next token when it is the symbol.
  bool Accept(std::string_view symbol) {
    // A token that does not match is put back by restoring all three position fields, since Next
    // may have crossed lines. ok_ is not restored: reaching the end of the text here remains an
    // error, which is how an unclosed block is reported.
    size_t pos = pos_, line = line_, lineStart = lineStart_;
    Token token = Next();
    bool match = ok_ && !token.quoted && token.text == symbol;
    if (!match) {
      pos_ = pos;
      line_ = line;
      lineStart_ = lineStart;
    }
    return match;
  }

  void Expect(std::string_view symbol) {
    if (!ok_) return;
    Token token = Next();
    if (ok_ && (token.quoted || token.text != symbol)) {
      Fail(token, "expected '" + std::string(symbol) + "', found '" + token.text + "'");
    }
  }

  // Keeps only the first failure. Callers go on for a few steps with empty tokens after one, and
  // the errors those cause would hide the real reason.
  void Fail(const Token& at, const std::string& what) {
    if (!ok_) return;
    ok_ = false;
    error_ = std::to_string(at.line) + ":" + std::to_string(at.column) + ": error: " + what;
  }

  bool IsWord(const Token& token, std::string_view word) { return !token.quoted && SameWord(token.text, word); }

  // Reads an optional flag, the name, an optional default value after = and an optional block of
  // values and subkeys, calling itself for each subkey. The flag words count only when unquoted,
  // so a key may be named 'NoRemove' in quotes.
  ScriptKey ParseKey() {
    ScriptKey key;
    Token name = Next();
    if (IsWord(name, "NoRemove")) {
      key.flag = ScriptKey::Flag::kNoRemove;
      name = Next();
    } else if (IsWord(name, "ForceRemove")) {
      key.flag = ScriptKey::Flag::kForceRemove;
      name = Next();
    }
    if (!ok_) return key;
    // A bare val would be a value where a key is expected; quoting it makes it a name. A class id
    // passes this check because its token is longer than the single brace.
    if (!name.quoted && (name.text == "{" || name.text == "}" || name.text == "=" || IsWord(name, "val"))) {
      Fail(name, "expected a key name, found '" + name.text + "'");
      return key;
    }
    key.name = Utf8ToUtf16(name.text);
    if (Accept("=")) key.values.push_back(ParseValue({}));
    if (Accept("{")) {
      while (ok_ && !Accept("}")) {
        // A block entry that does not start with val is a key, so its first word is put back for
        // ParseKey, which has to see the flag or name itself.
        size_t pos = pos_, line = line_, lineStart = lineStart_;
        Token word = Next();
        if (IsWord(word, "val")) {
          Token valueName = Next();
          Expect("=");
          if (ok_) key.values.push_back(ParseValue(Utf8ToUtf16(valueName.text)));
        } else {
          pos_ = pos;
          line_ = line;
          lineStart_ = lineStart;
          key.subkeys.push_back(ParseKey());
        }
      }
    }
    return key;
  }

  Token Quoted() {
    Token token = Next();
    if (ok_ && !token.quoted) Fail(token, "expected quoted text, found '" + token.text + "'");
    return token;
  }

  // Blanks between digits are ignored: '01 FF' gives the bytes 1 and 255. Empty text gives no
  // bytes, which is a valid value.
  std::vector<BYTE> Hex(const Token& token) {
    std::vector<BYTE> bytes;
    std::string digits;
    for (char c : token.text) {
      if (!std::isspace(static_cast<unsigned char>(c))) digits.push_back(c);
    }
    if (digits.size() % 2 != 0) {
      Fail(token, "odd number of hex digits");
      return bytes;
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
      if (!std::isxdigit(static_cast<unsigned char>(digits[i])) ||
          !std::isxdigit(static_cast<unsigned char>(digits[i + 1]))) {
        Fail(token, "not a hex digit in '" + token.text + "'");
        return bytes;
      }
      bytes.push_back(static_cast<BYTE>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return bytes;
  }

  // Reads decimal or, after 0x, hexadecimal digits, without a sign. A lone 0x is too short for the
  // prefix test and fails as decimal at the x.
  std::optional<uint64_t> Number(const Token& token, uint64_t limit) {
    std::string_view text = token.text;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
      base = 16;
      text.remove_prefix(2);
    }
    uint64_t value = 0;
    if (text.empty()) {
      Fail(token, "expected a number, found '" + token.text + "'");
      return std::nullopt;
    }
    for (char c : text) {
      int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                  : (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
                      ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                      : -1;
      if (digit < 0) {
        Fail(token, "expected a number, found '" + token.text + "'");
        return std::nullopt;
      }
      // Checking the limit after each digit keeps value within 32 bits for the limits used here,
      // so the next step cannot overflow 64 bits: 4294967296 passes 429496729 and is refused at
      // its last digit.
      value = value * base + digit;
      if (value > limit) {
        Fail(token, "number '" + token.text + "' is too large");
        return std::nullopt;
      }
    }
    return value;
  }

  // The type letter decides what follows. An empty name means the key's default value. After a
  // failure the value returned is incomplete, which does no harm because Parse then discards the
  // script.
  ScriptValue ParseValue(std::u16string name) {
    ScriptValue value;
    value.name = std::move(name);
    Token kind = Next();
    if (!ok_) return value;
    if (IsWord(kind, "s") || IsWord(kind, "e")) {
      value.type = IsWord(kind, "s") ? REG_SZ : REG_EXPAND_SZ;
      value.data = StringData(Utf8ToUtf16(Quoted().text));
    } else if (IsWord(kind, "d")) {
      if (auto number = Number(Next(), 0xFFFFFFFFu)) {
        value.type = REG_DWORD;
        value.data = DwordData(static_cast<DWORD>(*number));
      }
    } else if (IsWord(kind, "b")) {
      value.type = REG_BINARY;
      value.data = Hex(Quoted());
    } else if (IsWord(kind, "m")) {
      value.type = REG_MULTI_SZ;
      // The list has no end mark: it takes quoted texts until something else follows, and may be
      // empty. WriteKey has to arrange its output accordingly.
      std::vector<std::u16string> strings;
      while (ok_ && PeekQuoted()) strings.push_back(Utf8ToUtf16(Next().text));
      value.data = MultiStringData(strings);
    } else if (IsWord(kind, "r")) {
      if (auto number = Number(Next(), 0xFFFFFFFFu)) {
        value.type = static_cast<DWORD>(*number);
        value.data = Hex(Quoted());
      }
    } else {
      Fail(kind, "unknown value type '" + kind.text + "' (s, e, d, b, m or r)");
    }
    return value;
  }

  // Looks ahead without Next, so neither a token is consumed nor a failure recorded.
  bool PeekQuoted() {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == '\'';
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t line_ = 1;
  size_t lineStart_ = 0;
  bool ok_ = true;
  std::string error_;
};

// Doubles quotes for Next and percent signs for Substitute, which both reduce them to one: 50% is
// written as '50%%'.
std::string Quote(std::u16string_view text) {
  std::string utf8 = Utf16ToUtf8(text);
  std::string out = "'";
  for (char c : utf8) {
    if (c == '\'')
      out += "''";
    else if (c == '%')
      out += "%%";
    else
      out.push_back(c);
  }
  return out + "'";
}

std::string HexText(const std::vector<BYTE>& data) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (BYTE b : data) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0xF]);
  }
  return out;
}

// Copies the bytes as UTF-16 units in memory order. An odd last byte is dropped, so callers check
// the size as well.
std::u16string Units(const std::vector<BYTE>& data) {
  std::u16string units(data.size() / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data.data(), units.size() * 2);
  return units;
}

// The typed text of a value when its form holds the data exactly, else the raw form.
std::string ValueText(const ScriptValue& value) {
  const auto& data = value.data;
  switch (value.type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      std::u16string text = Units(data);
      // The typed form adds exactly one terminator when read, so the data must have its only zero
      // unit at the end. Unterminated text, or text with a zero inside, falls through to the raw
      // form.
      if (data.size() % 2 == 0 && !text.empty() && text.back() == 0 && text.find(u'\0') == text.size() - 1) {
        text.pop_back();
        std::string out = value.type == REG_SZ ? "s " : "e ";
        return out + Quote(text);
      }
      break;
    }
    case REG_DWORD:
      if (data.size() == 4) {
        DWORD number;
        std::memcpy(&number, data.data(), 4);
        return std::string("d ") + std::to_string(number);
      }
      break;
    case REG_BINARY: return "b '" + HexText(data) + "'";
    case REG_MULTI_SZ: {
      if (data.size() % 2 != 0 || data.empty()) break;
      std::u16string units = Units(data);
      std::vector<std::u16string> strings;
      // Splits at zero units and stops at an empty string, the list's end: a, 0, b, 0, 0 gives a
      // and b.
      for (size_t start = 0; start < units.size();) {
        size_t end = units.find(u'\0', start);
        if (end == std::u16string::npos || end == start) break;
        strings.push_back(units.substr(start, end - start));
        start = end + 1;
      }
      // Rebuilding the bytes catches what the split ignored, such as a missing final zero or data
      // after the end of the list. A lone zero unit gives no strings, rebuilds equal and is
      // written as a bare m.
      if (MultiStringData(strings) == data) {
        std::string text = "m";
        for (const auto& s : strings) {
          text += ' ';
          text += Quote(s);
        }
        return text;
      }
      break;
    }
    default: break;
  }
  return std::string("r ") + std::to_string(value.type) + " '" + HexText(data) + "'";
}

// Writes the key at two blanks per depth, with its default value on the name's line. Names are
// always quoted, so one that equals a keyword or holds a symbol reads back as a name.
void WriteKey(const ScriptKey& key, int depth, std::string* out) {
  std::string indent(depth * 2, ' ');
  *out += indent;
  if (key.flag == ScriptKey::Flag::kNoRemove) *out += "NoRemove ";
  if (key.flag == ScriptKey::Flag::kForceRemove) *out += "ForceRemove ";
  *out += Quote(key.name);
  bool hasDefault = false;
  // A list of strings goes on while quoted text follows, so what comes after one must not start
  // with a quote: a key whose default value is one gets its block, and values come after the
  // subkeys (each on a line that starts with "val", the block ending with "}").
  bool endsInList = false;
  for (const auto& value : key.values) {
    if (value.name.empty()) {
      std::string text = ValueText(value);
      endsInList = text == "m" || text.rfind("m ", 0) == 0;
      *out += " = " + text;
      hasDefault = true;
      break;
    }
  }
  size_t named = key.values.size() - (hasDefault ? 1 : 0);
  // A key with nothing to put in a block normally goes without one. After a default of m 'a',
  // though, a following sibling 'L' would be read as a second string, so the empty block is
  // written to end the list.
  if (named == 0 && key.subkeys.empty() && !endsInList) {
    *out += "\n";
    return;
  }
  *out += "\n" + indent + "{\n";
  for (const auto& subkey : key.subkeys) WriteKey(subkey, depth + 1, out);
  for (const auto& value : key.values) {
    if (!value.name.empty()) *out += indent + "  val " + Quote(value.name) + " = " + ValueText(value) + "\n";
  }
  *out += indent + "}\n";
}

}  // namespace

// Substitution comes before tokenising, so a replacement with blanks must stand inside quotes to
// stay one token. The substituted text outlives the Parser that views it.
std::optional<RegistrationScript> ParseRegistrationScript(std::string_view text,
                                                          const std::map<std::string, std::string>& replacements,
                                                          std::string* error) {
  std::string substituted;
  if (!Substitute(text, replacements, &substituted, error)) return std::nullopt;
  return Parser(substituted).Parse(error);
}

std::string WriteRegistrationScript(const RegistrationScript& script) {
  std::string out;
  for (const auto& root : script.roots) {
    out += std::string(RootKeyName(root.root)) + "\n{\n";
    for (const auto& key : root.keys) WriteKey(key, 1, &out);
    out += "}\n";
  }
  return out;
}

HKEY RootKeyFromName(std::string_view name) {
  for (const auto& root : kRoots) {
    if (SameWord(name, root.shortName) || SameWord(name, root.longName)) return root.key;
  }
  return nullptr;
}

// An unknown root gives an empty string rather than null, because WriteRegistrationScript builds a
// std::string from the result.
const char* RootKeyName(HKEY root) {
  for (const auto& entry : kRoots) {
    if (entry.key == root) return entry.longName;
  }
  return "";
}

// The vector starts zeroed and one unit longer than the text, which supplies the terminator: ab
// takes 6 bytes.
std::vector<BYTE> StringData(std::u16string_view text) {
  std::vector<BYTE> data((text.size() + 1) * 2, 0);
  std::memcpy(data.data(), text.data(), text.size() * 2);
  return data;
}

// Each string brings its own terminator and one more zero unit ends the list, so an empty list is
// 2 bytes and the single string a is 6.
std::vector<BYTE> MultiStringData(const std::vector<std::u16string>& strings) {
  std::vector<BYTE> data;
  for (const auto& s : strings) {
    std::vector<BYTE> one = StringData(s);
    data.insert(data.end(), one.begin(), one.end());
  }
  data.insert(data.end(), {0, 0});
  return data;
}

// Stores the number in the machine's byte order, as ValueText reads it back.
std::vector<BYTE> DwordData(DWORD value) {
  std::vector<BYTE> data(4);
  std::memcpy(data.data(), &value, 4);
  return data;
}

}  // namespace zr
