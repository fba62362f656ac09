// Byte-string helpers of the proxy's HTTP side: host prefixes, address splitting, case and
// number parsing. Texts are 8-bit; positions and lengths are in bytes.
#pragma once

#include <string>
#include <string_view>

// The bytes of s from position p up to its first zero byte; empty when p is not inside s.
std::string SubstringFrom(const std::string& s, size_t p);
// The bytes up to and including the last '|'; empty when s holds none.
std::string PrefixThroughLastBar(const std::string& s);
// The bytes after the last '|'; all of s when it holds none.
std::string SuffixAfterLastBar(const std::string& s);

// The parts of an address. The host keeps its mode prefix ("TranslatePage|host").
struct ProxyURLParts {
  std::string scheme;
  std::string host;
  std::string rest;  // from the first '/' after the host, or the whole host part when there is none
  int port = 80;
  bool portGiven = false;
};

// Splits an address. "%7C", "%7c" and '!' in the host all stand for the separator '|' of the
// proxy's command addresses (browsers no longer send '|' as it is). The scheme is the text before
// the first "://" unless a '?' comes before it; the host runs to the first '/', and a ':' in it
// ends the host, the digits after it giving the port. A real host behind a prefix that ends in
// kNumericHostLabel after a host that ends in a number loses the label (see BangAddress).
ProxyURLParts SplitProxyURL(const std::string& url);

// Browsers take a host whose last label is a number for an IPv4 address and refuse the address
// when it is none, as "TranslatePage!127.0.0.1" is not: behind a prefix such a real host is
// written with this label after it ("TranslatePage!127.0.0.1.ipv4"), which SplitProxyURL takes
// off again.
constexpr std::string_view kNumericHostLabel = ".ipv4";
// Whether a host ends in a number as browsers read it: its last dot-separated label (a last
// empty label left out) is all decimal digits, or "0x" and hexadecimal digits.
bool EndsInNumber(std::string_view host);

// ASCII case mapping (other bytes unchanged) and comparison.
std::string AsciiLower(std::string_view s);
std::string AsciiUpper(std::string_view s);
bool StartsWithNoCase(std::string_view s, std::string_view prefix);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view s, std::string_view part);

// The leading decimal number of s (no sign, no blanks); 0 when s does not start with a digit.
// Saturates at the largest 64-bit value.
unsigned long long LeadingDecimal(std::string_view s);

// HTTP white space for trimming: space, tab, LF, VT, FF and CR; a byte of 0x80 or more never is.
bool IsHttpSpace(char c);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Text for a single- or double-quoted JavaScript string inside an HTML attribute or element:
// quotes, backslashes, '<', '>' and '&' percent-encoded, so that neither the string nor the
// markup around it can be closed early.
std::string EscapeForScriptString(std::string_view text);
