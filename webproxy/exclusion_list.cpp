// Host exclusion lists.
#include "webproxy/exclusion_list.h"

#include "webproxy/proxy_strings.h"

// Empty runs between neighbouring separators add no pattern: "intranet;*.local, 10.*" gives
// "*intranet", "*.local" and "10.*".
std::vector<std::string> SplitExclusionList(const std::string& list) {
  std::vector<std::string> patterns;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find_first_of(" ;,\t\r\n", start);
    if (end == std::string::npos) end = list.size();
    if (end > start) {
      std::string item = list.substr(start, end - start);
      patterns.push_back(item.find('*') == std::string::npos ? "*" + item : item);
    }
    start = end + 1;
  }
  return patterns;
}

// Remembers only the latest '*'. On a mismatch that star takes one more byte and matching resumes
// behind it: for "*.local" and "a.local", '.' fails on 'a', the star takes 'a', and the rest
// matches.
bool WildcardMatch(const std::string& patternText, const std::string& hostText) {
  std::string pattern = AsciiLower(patternText), host = AsciiLower(hostText);
  size_t p = 0, h = 0;
  size_t starP = std::string::npos, starH = 0;
  while (p < pattern.size()) {
    // With the host used up, the remaining pattern may only be one final '*', which matches
    // nothing.
    if (h == host.size()) return p == pattern.size() - 1 && pattern[p] == '*';
    if (pattern[p] == host[h]) {
      ++p, ++h;
    } else if (pattern[p] == '*') {
      starP = p, starH = h, ++p;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      h = ++starH;
    } else {
      return false;
    }
  }
  return h == host.size() || (!pattern.empty() && pattern.back() == '*');
}

bool IsInExclusionList(const std::string& list, const std::string& host) {
  for (const std::string& pattern : SplitExclusionList(list))
    if (WildcardMatch(pattern, host)) return true;
  return false;
}
