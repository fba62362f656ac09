// Texts of HRESULTs and of VARIANT arguments, for error messages.
#pragma once

#include <string>
#include <string_view>

#include "platform/com/oleauto.h"

namespace zr {

// The symbolic name (with its explanation for some) of a well-known HRESULT, else "0x%lx".
std::string HResultName(HRESULT hr);
// VT_I4 or VT_ERROR: "0x%lx" of the value; anything else the value as text in the ANSI code page,
// empty when it has none (or for a null argument).
std::string ErrorArgText(const VARIANT* arg);
// VT_I4 or VT_ERROR: HResultName of the value; otherwise ErrorArgText.
std::string ErrorArgHResultText(const VARIANT* arg);
// The message with its first "%s" replaced by `first` and its second by `second` (later ones by
// nothing); the texts go in as they are, without printf's handling of them.
std::string FillMessage(std::string_view message, std::string_view first, std::string_view second = {});

}  // namespace zr
