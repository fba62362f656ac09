// TranslationContext and reading a caller's context.
#include "engine/server/translation_context.h"

#include "engine/server/server_module.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"

// Gives out a fixed list of texts as BSTR copies, and reads such a list back from a caller's
// object. The constructor's module lock is paired with the destructor's unlock, so a context still
// held keeps the server module locked.
TranslationContext::TranslationContext(std::vector<std::u16string> strings) : strings_(std::move(strings)) {
  ServerModule::Instance().Lock();
}

TranslationContext::~TranslationContext() { ServerModule::Instance().Unlock(); }

HRESULT TranslationContext::GetStringCount(LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(strings_.size());
  return S_OK;
}

HRESULT TranslationContext::GetString(LONG index, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  if (index < 0 || static_cast<size_t>(index) >= strings_.size()) return E_INVALIDARG;
  const std::u16string& value = strings_[static_cast<size_t>(index)];
  *text = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
  // An empty text still gives a non-null BSTR, so null here means that the allocation failed.
  return *text ? S_OK : E_OUTOFMEMORY;
}

std::vector<std::u16string> ReadTranslationContext(IUnknown* context) {
  std::vector<std::u16string> strings;
  auto list = zr::QueryAs<IStringArrayTranslationContext>(context);
  // No context is an ordinary start, not an error.
  if (!list) return strings;
  LONG count = 0;
  zr::ThrowIfFailed(list->GetStringCount(&count));
  for (LONG i = 0; i < count; ++i) {
    zr::Bstr text;
    // One failed call discards the texts read so far.
    zr::ThrowIfFailed(list->GetString(i, text.ReleaseAndGetAddressOf()));
    strings.emplace_back(text.Text());
  }
  return strings;
}
