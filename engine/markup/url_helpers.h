// Small functions on UTF-16 URLs used when a translated page's links are rewritten: split a URL
// into its parts, put it together again, and drop the prefixes a host part carries before "|".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct URLParts {
  std::u16string scheme;  // the text before "://"; empty when there is none
  int32_t port = 80;      // 80 unless the host part names a port
  bool hasPort = false;   // the host part held ":"
  std::u16string host;
  std::u16string path;  // from the first "/" after the host, query and fragment included
};

// Every "%7C" and "%7c" is read as "|" first. A "?" before "://" means there is no scheme; a
// rest without "/" is all path (an empty host). A port text is read like atol (0 without digits).
void SplitURL(std::u16string_view url, std::u16string& scheme, std::u16string& host, std::u16string& path,
              int32_t& port, bool& hasPort);
URLParts SplitURL(std::u16string_view url);
std::u16string ComposeURL(const URLParts& parts);
// The URL with its host replaced by the host's text after the last "|".
std::u16string NormalizeURL(std::u16string_view url);
std::u16string AfterLastBar(std::u16string_view text);
std::u16string IntToWString(int32_t value);
