// The page as the engine's translation source.
#include "webproxy/translation_source.h"

ProxyTranslationSource::ProxyTranslationSource(ResponseBodySource& fetcher, const HTTPMessage& response,
                                               long long expectedBytes)
    : decoder_(std::make_unique<PageTextDecoder>(fetcher, expectedBytes)) {
  if (decoder_->TakeHeaderCharset(response)) decoder_->MarkCodePageKnown();
}

HRESULT ProxyTranslationSource::ReadCharacters(BSTR* text) {
  if (!text) return STG_E_INVALIDPOINTER;
  *text = nullptr;
  try {
    std::lock_guard lock(mutex_);
    std::u16string piece = decoder_ ? decoder_->ReadText() : std::u16string();
    *text = SysAllocStringLen(piece.data(), static_cast<UINT>(piece.size()));
    return *text ? S_OK : STG_E_READFAULT;
  } catch (...) {
    // A failed upstream read (or an upstream that was cancelled) ends the page here.
    return STG_E_READFAULT;
  }
}

void ProxyTranslationSource::Detach() {
  std::lock_guard lock(mutex_);
  decoder_.reset();
}
