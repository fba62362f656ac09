// The page as the engine's translation source: the fetched page's bytes decoded to UTF-16 piece
// by piece, as the engine asks for them.
#pragma once

#include <memory>
#include <mutex>

#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "webproxy/page_text_decoder.h"

class ProxyTranslationSource : public zr::ComObject<zr::DualImpl<ITranslationSource>> {
 public:
  // The fetcher's body is read with the code page of the response's Content-Type charset, else
  // of the page's META tag or its detected Japanese code, else 1252. The fetcher must stay until
  // Detach.
  ProxyTranslationSource(ResponseBodySource& fetcher, const HTTPMessage& response, long long expectedBytes);

  // The next piece of the page; a zero-length string at its end (and after Detach).
  HRESULT ReadCharacters(BSTR* text) override;
  // The connection's fetcher goes away: the engine, which may keep this object for a while, reads
  // nothing more from it.
  void Detach();

 private:
  std::mutex mutex_;  // guards decoder_ against a read on the engine's thread during Detach
  std::unique_ptr<PageTextDecoder> decoder_;
};
