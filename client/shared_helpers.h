// Small helpers that several front ends share: the leading bytes of a text, the class name of a
// window and the test whether a dictionary name belongs to a system dictionary.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/window_stack.h"

struct IDispatch;

// The first count bytes of text; all of it when count is not smaller than its length.
std::string LeftSubstring(const std::string& text, size_t count);

// A window with the class part of its WM_CLASS, cut to 99 bytes; the class is empty for a window
// that has none or no longer exists.
struct WindowAndClass {
  zr::ui::WindowId window = 0;
  std::string className;
};
WindowAndClass ClassNameOf(zr::ui::WindowStack& stack, zr::ui::WindowId window);

// Whether name (a dictionary file name or just its suffix) names a system dictionary: asked of
// the preferences object when it offers ITranslationPreferences2, otherwise whether the name ends
// in ".sd" without regard to case. A failing call is thrown as zr::ComError.
bool IsSystemDictionaryName(IDispatch* preferences, const std::u16string& name);
