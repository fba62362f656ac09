// The page as the engine's translation source: the fetched page's bytes decoded to UTF-16 piece
// by piece, as the engine asks for them.
#pragma once

#include <condition_variable>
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
  // nothing more from it, and the kept text ends (as with NoMore).
  void Detach();

  // For the interlinear page: every piece the engine reads is kept until GetMoreSrcText takes it,
  // so the page is read a second time exactly as the engine saw it. Called before the translation.
  void KeepText();
  // Waits until the engine has read more (or NoMore was called) and takes all of it; false once
  // the text has ended and everything was taken.
  bool GetMoreSrcText(std::u16string& text);
  // No more text will come: a waiting GetMoreSrcText wakes.
  void NoMore();

 private:
  std::mutex mutex_;  // guards everything below
  std::condition_variable kept_;
  std::unique_ptr<PageTextDecoder> decoder_;
  bool keep_ = false;
  bool noMore_ = false;
  std::u16string keptText_;
};
