// How the browsing objects hand values out: a text or a string list computed by a function,
// every failure it throws turned into the method's HRESULT (the out value then untouched).
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "engine/userdict/text_conversions.h"
#include "platform/com/com_error.h"
#include "platform/com/oleauto.h"

// A new BSTR of the text in *out.
HRESULT Answer(BSTR* out, std::u16string_view text);

// Call only inside a catch block: the HRESULT of the exception being handled (as
// zr::CaughtComResult). A COM error that says what went wrong (a dictionary that cannot be read
// names its file) also leaves its words as the thread's error information, which goes back to a
// caller in another process with the failing result.
HRESULT CaughtBrowsingResult();

template <class F>
requires std::invocable<F> HRESULT Answer(BSTR* out, F compute) {
  if (!out) return E_POINTER;
  try {
    return Answer(out, std::u16string_view(compute()));
  } catch (...) {
    return CaughtBrowsingResult();
  }
}

// The result of `f`, or the HRESULT of what it throws.
template <class F>
HRESULT Guarded(F f) {
  try {
    return f();
  } catch (...) {
    return CaughtBrowsingResult();
  }
}

// A new string list (VT_ARRAY | VT_BSTR) of the strings in *out.
template <class F>
HRESULT AnswerList(VARIANT* out, F compute) {
  if (!out) return E_POINTER;
  try {
    const std::vector<std::u16string> strings = compute();
    VARIANT list;
    WStringVectorToVariant(strings.data(), strings.size(), &list);
    *out = list;
    return S_OK;
  } catch (...) {
    return CaughtBrowsingResult();
  }
}
