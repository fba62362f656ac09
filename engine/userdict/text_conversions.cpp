// Text and string-list conversions between Shift-JIS, UTF-16 and COM values.
#include "engine/userdict/text_conversions.h"

#include "engine/common/sjis_strings.h"
#include "platform/com/com_error.h"
#include "platform/com/hresult.h"
#include "platform/kernel/code_pages.h"

namespace {

// The text of `length` bytes (an embedded zero byte ends it) in the code page; the empty text
// when the conversion fails.
std::u16string Widen(const char* text, size_t length, UINT codePage) {
  std::u16string out;
  if (length == 0) return out;
  // The conversion call takes an int length, so a longer text is cut to what an int can hold.
  int size = static_cast<int>(std::min<size_t>(length, INT32_MAX - 1));
  out.resize(static_cast<size_t>(size));  // a byte never yields more than one UTF-16 unit
  // With an explicit length no terminator is added, so the result is the exact number of units
  // written. A result of 0 means failure and leaves the text empty.
  int made = MultiByteToWideChar(codePage, 0, text, size, out.data(), size);
  out.resize(static_cast<size_t>(made > 0 ? made : 0));
  if (size_t zero = out.find(u'\0'); zero != std::u16string::npos) out.resize(zero);
  return out;
}

}  // namespace

// The length comes from the BSTR's own prefix, so embedded zero characters are kept.
std::u16string TextOf(BSTR text) { return text ? std::u16string(text, SysStringLen(text)) : std::u16string(); }

BSTR SJISToBSTR(BSTR* out, const char* text) {
  const std::u16string wide = zr::SJISToWString(text);
  *out = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
  return *out;
}

zr::Bstr& MakeBSTRFromSJIS(zr::Bstr& holder, const char* text) {
  // The holder must give up its old string first, because SJISToBSTR overwrites the pointer
  // without freeing it.
  SJISToBSTR(holder.ReleaseAndGetAddressOf(), text);
  return holder;
}

std::string& AssignSJISStringFromWChars(std::string& out, const char16_t* text) {
  out = text ? zr::WCharsToSJISString(text) : std::string();
  return out;
}

std::string WCharsToSJISString(const char16_t* text) {
  std::string out;
  return AssignSJISStringFromWChars(out, text);
}

std::u16string& AssignWStringFromSJIS(std::u16string& out, const char* text) {
  // The zr qualifier matters: the unqualified function of the same name calls back into this one
  // and would recurse without end.
  out = zr::SJISToWString(text);
  return out;
}

std::u16string SJISToWString(const char* text) {
  std::u16string out;
  return AssignWStringFromSJIS(out, text);
}

std::u16string StringToWStringInCodePage(const std::string& text, UINT codePage) {
  return Widen(text.c_str(), text.size(), codePage);
}

std::u16string StringToWString(const std::string& text) { return StringToWStringInCodePage(text, CP_ACP); }

void WStringVectorToVariant(const std::u16string* strings, size_t count, VARIANT* out) {
  SAFEARRAYBOUND bound{static_cast<ULONG>(count), 0};
  SAFEARRAY* array = SafeArrayCreate(VT_BSTR, 1, &bound);
  if (array == nullptr) throw zr::ComError(E_OUTOFMEMORY);
  void* data = nullptr;
  if (HRESULT hr = SafeArrayAccessData(array, &data); FAILED(hr)) {
    // The array has not been handed to the caller yet, so it must be destroyed here before
    // throwing.
    SafeArrayDestroy(array);
    throw zr::ComError(hr);
  }
  auto* elements = static_cast<BSTR*>(data);
  // The array owns the strings put into its slots and frees them when it is destroyed.
  for (size_t i = 0; i < count; ++i)
    elements[i] = SysAllocStringLen(strings[i].data(), static_cast<UINT>(strings[i].size()));
  SafeArrayUnaccessData(array);
  // VariantInit only marks the VARIANT as empty and frees nothing; from here on the receiver owns
  // the array.
  VariantInit(out);
  out->vt = VT_ARRAY | VT_BSTR;
  out->parray = array;
}

std::vector<std::u16string> VariantToWStringVector(const VARIANT& list) {
  // With VT_BYREF the union holds a pointer to the array pointer, so reading parray would be
  // wrong.
  if ((list.vt & VT_ARRAY) == 0 || (list.vt & VT_BYREF) != 0 || list.parray == nullptr)
    throw zr::ComError(E_INVALIDARG);
  SAFEARRAY* array = list.parray;
  if (SafeArrayGetDim(array) != 1) throw zr::ComError(E_INVALIDARG);
  LONG lower = 0, upper = 0;
  zr::ThrowIfFailed(SafeArrayGetLBound(array, 1, &lower));
  zr::ThrowIfFailed(SafeArrayGetUBound(array, 1, &upper));
  VARTYPE type = VT_EMPTY;
  zr::ThrowIfFailed(SafeArrayGetVartype(array, &type));
  if (type != VT_BSTR && type != VT_VARIANT) throw zr::ComError(DISP_E_BADVARTYPE);
  void* data = nullptr;
  zr::ThrowIfFailed(SafeArrayAccessData(array, &data));
  // Ends the data access on every way out of the function, including the throw for a bad element
  // inside the loop.
  struct Unaccess {
    SAFEARRAY* array;
    ~Unaccess() { SafeArrayUnaccessData(array); }
  } unaccess{array};
  std::vector<std::u16string> strings;
  // Computed in 64 bits because the difference of two LONG bounds can overflow. Bounds 1 to 3 give
  // 3 elements, and an empty array, whose upper bound is one below the lower, gives 0. The data is
  // indexed from 0 whatever the lower bound is.
  const int64_t count = int64_t{upper} - lower + 1;
  for (int64_t i = 0; i < count; ++i) {
    BSTR text = nullptr;
    if (type == VT_BSTR) {
      text = static_cast<BSTR*>(data)[i];
    } else {
      const VARIANT& element = static_cast<VARIANT*>(data)[i];
      if (element.vt != VT_BSTR) throw zr::ComError(DISP_E_BADVARTYPE);
      text = element.bstrVal;
    }
    strings.push_back(TextOf(text));
  }
  return strings;
}
