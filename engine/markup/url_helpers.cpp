// URL splitting, composing and host normalising.
#include "engine/markup/url_helpers.h"

#include <string>

namespace {

// Splits UTF-16 URLs into parts and joins them again. NormalizeURL chains the rest: it splits,
// cuts the host down to the text after its last bar, and composes the result. Escaped bars are
// decoded before any splitting, so they come back as plain bars wherever they stood, the path
// included.
void ReplaceEscapedBars(std::u16string& text) {
  for (std::u16string_view escaped : {std::u16string_view(u"%7C"), std::u16string_view(u"%7c")}) {
    // Each replacement shortens the text by two units, so the loop ends although every search
    // restarts at the front.
    for (size_t at = text.find(escaped); at != std::u16string::npos; at = text.find(escaped))
      text.replace(at, escaped.size(), u"|");
  }
}

int32_t LeadingDecimal(std::u16string_view text) {
  int64_t value = 0;
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Clamping after each digit keeps the next multiplication within 64 bits; "9999999999" gives
    // INT32_MAX.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

void SplitURL(std::u16string_view url, std::u16string& scheme, std::u16string& host, std::u16string& path,
              int32_t& port, bool& hasPort) {
  std::u16string s(url);
  ReplaceEscapedBars(s);
  port = 80;
  hasPort = false;
  size_t separator = s.find(u"://");
  size_t query = s.find(u'?');
  size_t restStart = 0;
  scheme.clear();
  if (separator != std::u16string::npos && (query == std::u16string::npos || query > separator)) {
    scheme = s.substr(0, separator);
    restStart = separator + 3;
  }
  std::u16string rest = s.substr(restStart);
  size_t slash = rest.find(u'/');
  if (slash == std::u16string::npos) slash = 0;
  path = rest.substr(slash);
  host = rest.substr(0, slash);
  size_t colon = host.find(u':');
  hasPort = colon != std::u16string::npos;
  if (hasPort) {
    std::u16string portText = host.substr(colon + 1);
    host.resize(colon);
    if (!portText.empty()) port = LeadingDecimal(portText);
  }
}

URLParts SplitURL(std::u16string_view url) {
  URLParts parts;
  SplitURL(url, parts.scheme, parts.host, parts.path, parts.port, parts.hasPort);
  return parts;
}

std::u16string ComposeURL(const URLParts& parts) {
  std::u16string url;
  if (!parts.scheme.empty()) url += parts.scheme + u"://";
  url += parts.host;
  if (parts.hasPort) url += u":" + IntToWString(parts.port);
  return url + parts.path;
}

std::u16string NormalizeURL(std::u16string_view url) {
  URLParts parts = SplitURL(url);
  parts.host = AfterLastBar(parts.host);
  return ComposeURL(parts);
}

std::u16string AfterLastBar(std::u16string_view text) {
  size_t bar = text.rfind(u'|');
  return std::u16string(bar == std::u16string_view::npos ? text : text.substr(bar + 1));
}

std::u16string IntToWString(int32_t value) {
  std::string digits = std::to_string(value);
  // The digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
  return std::u16string(digits.begin(), digits.end());
}
