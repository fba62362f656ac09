// Byte-string helpers of the proxy's HTTP side.
#include "webproxy/proxy_strings.h"

#include <limits>

// Cuts and compares the byte strings of requests: parts around a bar, proxy addresses, ASCII case,
// decimal numbers, blanks and script text. SplitProxyURL is the centre and relies on ReplaceAll,
// LeadingDecimal, EqualsNoCase and EndsInNumber. The functions share no state and return new
// strings or values; letter case and blanks are judged by ASCII alone, so the locale has no effect
// and other bytes pass unchanged.
std::string SubstringFrom(const std::string& s, size_t p) {
  if (p >= s.size()) return {};
  size_t end = s.find('\0', p);
  return s.substr(p, end == std::string::npos ? std::string::npos : end - p);
}

// Complements SuffixAfterLastBar: "a|b|c" gives "a|b|" here and "c" there, and joining the two
// restores the input. Without a bar this one is empty and the other is the whole text.
std::string PrefixThroughLastBar(const std::string& s) {
  size_t bar = s.rfind('|');
  return bar == std::string::npos ? std::string() : s.substr(0, bar + 1);
}

std::string SuffixAfterLastBar(const std::string& s) {
  size_t bar = s.rfind('|');
  return bar == std::string::npos ? s : s.substr(bar + 1);
}

namespace {

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

}  // namespace

// Looks only at the last label, after dropping one trailing dot: "10.0.0.1." and "a.0x1F" are
// true, "1.example" is false. A bare "0x" counts as a number, since no digit after it fails the
// test.
bool EndsInNumber(std::string_view host) {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  size_t dot = host.rfind('.');
  std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
  if (last.empty()) return false;
  auto all = [](std::string_view digits, bool hex) {
    for (char c : digits) {
      bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
      if (!digit) return false;
    }
    return true;
  };
  if (last.size() >= 2 && last[0] == '0' && (last[1] == 'x' || last[1] == 'X')) return all(last.substr(2), true);
  return all(last, false);
}

ProxyURLParts SplitProxyURL(const std::string& url) {
  ProxyURLParts parts;
  std::string copy = url;
  ReplaceAll(copy, "%7C", "|");
  ReplaceAll(copy, "%7c", "|");
  parts.rest = copy;
  size_t scheme = copy.find("://");
  size_t query = copy.find('?');
  size_t hostStart = 0;
  if (scheme != std::string::npos && (query == std::string::npos || query > scheme)) {
    parts.scheme = copy.substr(0, scheme);
    hostStart = scheme + 3;
  }
  std::string hostPart = copy.substr(hostStart);
  size_t slash = hostPart.find('/');
  // Without a slash the host stays empty and all the text goes to rest.
  if (slash == std::string::npos) slash = 0;
  parts.rest = hostPart.substr(slash);
  parts.host = hostPart.substr(0, slash);
  for (char& c : parts.host)
    if (c == '!') c = '|';
  size_t colon = parts.host.find(':');
  parts.portGiven = colon != std::string::npos;
  if (parts.portGiven) {
    std::string digits = parts.host.substr(colon + 1);
    // A colon with no digits leaves the port at its initial value although portGiven is true.
    // Larger numbers are capped at the int maximum, because the cast could otherwise turn
    // 4294967297 into 1.
    if (!digits.empty())
      parts.port = static_cast<int>(std::min<unsigned long long>(LeadingDecimal(digits), 0x7FFFFFFF));
    parts.host.resize(colon);
  }
  // The label comes off only behind a bar and only when the name before it ends in a number, so
  // other hosts that happen to end in it keep it.
  const size_t bar = parts.host.rfind('|');
  if (bar != std::string::npos) {
    std::string_view real = std::string_view(parts.host).substr(bar + 1);
    if (real.size() > kNumericHostLabel.size() &&
        EqualsNoCase(real.substr(real.size() - kNumericHostLabel.size()), kNumericHostLabel) &&
        EndsInNumber(real.substr(0, real.size() - kNumericHostLabel.size())))
      parts.host.resize(parts.host.size() - kNumericHostLabel.size());
  }
  return parts;
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && AsciiLower(s.substr(0, prefix.size())) == AsciiLower(prefix);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

bool ContainsNoCase(std::string_view s, std::string_view part) {
  return AsciiLower(s).find(AsciiLower(part)) != std::string::npos;
}

unsigned long long LeadingDecimal(std::string_view s) {
  unsigned long long value = 0;
  constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();
  for (char c : s) {
    if (c < '0' || c > '9') break;
    unsigned digit = static_cast<unsigned>(c - '0');
    // The test comes before the multiplication, which would wrap. Once the maximum is reached,
    // further digits leave it there; text that starts with no digit gives 0.
    value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
  }
  return value;
}

bool IsHttpSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsHttpSpace(s[i])) ++i;
  return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsHttpSpace(s[n - 1])) --n;
  return std::string(s.substr(0, n));
}

// Quotes, backslashes, line ends and markup characters become percent escapes, so the text cannot
// end the string literal or the script element around it: '<' is 0x3C and gives "%3C".
std::string EscapeForScriptString(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"' || c == '\'' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\n' || c == '\r') {
      unsigned char u = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out;
}
