// Turns a fetched page's body bytes into UTF-16 piece by piece, settling the page's code page from
// the Content-Type header, a META tag or Japanese code detection, and never splitting a
// character between two pieces.
#pragma once

#include <string>

#include "client/code_types.h"
#include "platform/kernel/types.h"
#include "webproxy/http_message.h"
#include "webproxy/url_fetcher.h"

class PageTextDecoder {
 public:
  // Reads at most `expected` body bytes (all of them when expected is -1).
  PageTextDecoder(ResponseBodySource& fetcher, long long expected) : fetcher_(fetcher), expected_(expected) {}

  // Takes the code page from the response's Content-Type charset; true when it names a known one.
  bool TakeHeaderCharset(const HTTPMessage& response);
  void MarkCodePageKnown() { known_ = true; }

  // The next piece of the page; empty only at its end. A lead byte or an unfinished UTF-8
  // sequence left at the very end becomes U+FFFD.
  std::u16string ReadText();

  UINT CodePage() const { return codePage_; }

 private:
  enum class Mode { kDirect, kMapper, kUndecided };

  // Appends up to 32768 more bytes to bytes_ (or gives them to the mapper); false at the end.
  bool ReadMore(std::string& into);
  // The length of the longest start of bytes_[0, n) that ends on a character boundary.
  size_t WholeCharacters(size_t n) const;
  std::u16string Decode(const std::string& bytes, UINT codePage) const;
  void Settle();

  ResponseBodySource& fetcher_;
  long long expected_;
  unsigned long long total_ = 0;
  bool ended_ = false;
  std::string bytes_;
  CharsetMapper2SJIS mapper_;
  UINT codePage_ = 1252;
  bool known_ = false;
  Mode mode_ = Mode::kUndecided;
};
