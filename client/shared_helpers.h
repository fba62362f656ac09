// Small helpers that several front ends share: the leading bytes of a text and the test whether a
// dictionary name belongs to a system dictionary.
#pragma once

#include <cstddef>
#include <string>

struct IDispatch;

// The first count bytes of text; all of it when count is not smaller than its length.
std::string LeftSubstring(const std::string& text, size_t count);

// Whether name (a dictionary file name or just its suffix) names a system dictionary: asked of
// the preferences object when it offers ITranslationPreferences2, otherwise whether the name ends
// in ".sd" without regard to case. A failing call is thrown as zr::ComError.
bool IsSystemDictionaryName(IDispatch* preferences, const std::u16string& name);
