// Conversions between Shift-JIS, the ANSI code page, UTF-16 and COM strings, and string lists
// across COM (a VARIANT of VT_ARRAY | VT_BSTR holding a one-dimensional array with lower bound
// 0, owned by the receiver). Working buffers are on the heap, so long texts are safe on the
// small stacks of translation threads. Failures are thrown as the HRESULT value. No state: any
// thread may call these at once.
#pragma once

#include <string>
#include <vector>

#include "platform/com/com_values.h"
#include "platform/com/oleauto.h"

// The text of a BSTR; null counts as empty.
std::u16string TextOf(BSTR text);

// Shift-JIS (code page 932; the ANSI code page when that conversion fails) to a new BSTR, stored
// in `out` and returned. `text` must not be null.
BSTR SJISToBSTR(BSTR* out, const char* text);
// Fills `holder` (freeing what it held) through SJISToBSTR and returns it.
zr::Bstr& MakeBSTRFromSJIS(zr::Bstr& holder, const char* text);

// UTF-16 (null counts as empty) to Shift-JIS, with the same fallback; builds `out` and returns it.
std::string& AssignSJISStringFromWChars(std::string& out, const char16_t* text);
std::string WCharsToSJISString(const char16_t* text);

// Shift-JIS (not null) to UTF-16, with the same fallback.
std::u16string& AssignWStringFromSJIS(std::u16string& out, const char* text);
std::u16string SJISToWString(const char* text);

// 8-bit text in `codePage` (0: the ANSI code page) to UTF-16; an embedded zero byte ends the
// text and a failed conversion gives the empty text.
std::u16string StringToWStringInCodePage(const std::string& text, UINT codePage);
std::u16string StringToWString(const std::string& text);

// Fills `out` (whatever it held is not freed) with a new string list of the `count` strings.
// Throws E_OUTOFMEMORY when the array cannot be made.
void WStringVectorToVariant(const std::u16string* strings, size_t count, VARIANT* out);

// The strings of a string list, in order; a null BSTR gives the empty string. The array may hold
// BSTRs or VARIANTs holding BSTRs. Throws E_INVALIDARG for a VARIANT without an array or with
// more than one dimension, DISP_E_BADVARTYPE for another element type (or a VARIANT element
// without a BSTR), and the HRESULT of a failing array call.
std::vector<std::u16string> VariantToWStringVector(const VARIANT& list);
