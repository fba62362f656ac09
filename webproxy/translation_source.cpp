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
    // Held through the whole read, so Detach returns only once a read in progress has ended, and
    // the fetcher can then go.
    std::lock_guard lock(mutex_);
    std::u16string piece = decoder_ ? decoder_->ReadText() : std::u16string();
    if (keep_) {
      keptText_ += piece;
      // The empty piece at the page's end wakes the waiter but leaves its condition false; only
      // NoMore or Detach ends the kept text.
      kept_.notify_all();
    }
    *text = SysAllocStringLen(piece.data(), static_cast<UINT>(piece.size()));
    // An empty piece still gets a non-null BSTR, so null here means the allocation failed.
    return *text ? S_OK : STG_E_READFAULT;
  } catch (...) {
    // A failed upstream read (or an upstream that was cancelled) ends the page here.
    return STG_E_READFAULT;
  }
}

void ProxyTranslationSource::Detach() {
  std::lock_guard lock(mutex_);
  decoder_.reset();
  noMore_ = true;
  kept_.notify_all();
}

void ProxyTranslationSource::KeepText() {
  std::lock_guard lock(mutex_);
  keep_ = true;
}

bool ProxyTranslationSource::GetMoreSrcText(std::u16string& text) {
  std::unique_lock lock(mutex_);
  kept_.wait(lock, [&] { return !keptText_.empty() || noMore_; });
  // Kept text outlasts the end: with "ab" waiting when NoMore comes, one call returns "ab" and the
  // next false.
  if (keptText_.empty()) return false;
  text.clear();
  text.swap(keptText_);
  return true;
}

void ProxyTranslationSource::NoMore() {
  std::lock_guard lock(mutex_);
  noMore_ = true;
  kept_.notify_all();
}
