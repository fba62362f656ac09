// Host exclusion lists ("intranet;*.local, 10.*") and their wildcard matching.
#pragma once

#include <string>
#include <vector>

// Splits at blanks, ';', ',', tabs, CR and LF; an item without '*' gets "*" in front, so
// "intranet" matches "a.intranet" (and "badintranet").
std::vector<std::string> SplitExclusionList(const std::string& list);
// '*' matches any run of bytes; both sides are compared lower-cased. Once the pattern is used
// up nothing is tried again, so "*b" does not match "bab".
bool WildcardMatch(const std::string& pattern, const std::string& host);
bool IsInExclusionList(const std::string& list, const std::string& host);
