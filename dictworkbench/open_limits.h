// The rules that refuse a dictionary file before it is loaded: the length of a path with one of
// the extensions of the engine called "Ostravine", and how many of its dictionaries may be open.
#pragma once

#include <string>
#include <vector>

// The warning (alert 303) text refusing a path longer than 126 characters whose extension is
// ".zruje", ".jud", ".tdje" or ".jtd" (any letter case); "" when the path may be opened.
std::string FileNameLengthRefusal(const std::u16string& path);

// The warning text refusing one more dictionary of the "Ostravine" engine: a user dictionary
// (".zruje", ".jud") when five user dictionaries are open, a technical one (".tdje", ".jtd") when
// ten other dictionaries are open (eleven when a system dictionary ".sdje" is among them). "" for
// any other engine or file, and when the limits allow it.
std::string OstravineLimitRefusal(const std::string& engineName, const std::u16string& path,
                                  const std::vector<std::u16string>& openNames, size_t openUserDictionaries);
