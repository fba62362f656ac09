// Decoding page bytes.
#include "webproxy/page_text_decoder.h"

#include "platform/kernel/code_pages.h"
#include "webproxy/charsets.h"

// Decodes the body bytes gathered in bytes_ into text, one piece for each ReadText call. The code
// page comes from the header if the caller takes it and marks it known before the first read, else
// from a META tag or detection; a known 932 still goes through detection. Pages in 51932 or 50220
// pass through the mapper, whose output is decoded as 932, and others are decoded directly. There,
// the bytes of an unfinished character wait in bytes_ for the next call.
bool PageTextDecoder::TakeHeaderCharset(const HTTPMessage& response) {
  std::string type = response.GetHeader("content-type");
  return !type.empty() && ParseCharsetParameter(type, codePage_);
}

bool PageTextDecoder::ReadMore(std::string& into) {
  if (ended_) return false;
  size_t want = 32768;
  // The min below keeps the subtraction from wrapping. With 40000 expected and full blocks, the
  // reads ask for 32768 and 7232 bytes, and the next call ends without asking the fetcher.
  if (expected_ >= 0) {
    unsigned long long left =
        static_cast<unsigned long long>(expected_) - std::min<unsigned long long>(total_, expected_);
    if (left == 0) {
      ended_ = true;
      return false;
    }
    want = static_cast<size_t>(std::min<unsigned long long>(want, left));
  }
  char block[32768];
  size_t count = fetcher_.Read(block, want);
  if (count == 0) {
    ended_ = true;
    return false;
  }
  total_ += count;
  into.append(block, count);
  return true;
}

size_t PageTextDecoder::WholeCharacters(size_t n) const {
  if (codePage_ == CP_UTF8) {
    // Back up over an unfinished sequence at the end.
    size_t start = n;
    while (start > 0 && n - start < 4 && (static_cast<unsigned char>(bytes_[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return n;
    unsigned char lead = static_cast<unsigned char>(bytes_[start - 1]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // For 41 E3 81 the loop stops with start at 2; the lead E3 needs 3 bytes but only 2 are there,
    // so 1 is returned.
    return length > 1 && n - (start - 1) < length ? start - 1 : n;
  }
  // Walk lead/trail pairs from the start: a trail byte can look like a lead byte.
  size_t i = 0;
  while (i < n) {
    if (IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes_[i]))) {
      // In 932, 83 83 83 is one pair and an unfinished lead, so 2 is returned.
      if (i + 1 >= n) return i;
      i += 2;
    } else {
      ++i;
    }
  }
  return n;
}

std::u16string PageTextDecoder::Decode(const std::string& bytes, UINT codePage) const {
  // An empty result below is taken as a failed conversion, so empty input has to leave first.
  if (bytes.empty()) return {};
  std::u16string text = zr::ToUtf16(bytes, codePage);
  // A code page this system cannot decode is read as Windows-1252 rather than lost.
  return text.empty() ? zr::ToUtf16(bytes, 1252) : text;
}

void PageTextDecoder::Settle() {
  if (known_ && codePage_ != 932) {
    mode_ = codePage_ == 51932 || codePage_ == 50220 ? Mode::kMapper : Mode::kDirect;
    return;
  }
  try {
    UINT detected =
        DetectTextCodePage(reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size(), "Japanese");
    codePage_ = detected;
    known_ = true;
    // 932 leaves the mode undecided, so the next piece is checked again and can still switch to
    // the mapper.
    mode_ = detected == 51932 || detected == 50220 ? Mode::kMapper : detected == 932 ? Mode::kUndecided : Mode::kDirect;
  } catch (const CodePageNotInstalledException& e) {
    mode_ = e.CodePage() == 51932 || e.CodePage() == 50220 ? Mode::kMapper : Mode::kDirect;
  }
}

std::u16string PageTextDecoder::ReadText() {
  for (;;) {
    if (mode_ == Mode::kMapper) {
      if (!bytes_.empty()) {
        mapper_.AddInput(reinterpret_cast<const unsigned char*>(bytes_.data()), bytes_.size());
        bytes_.clear();
      }
      if (mapper_.GetAvailableLength() == 0) {
        std::string more;
        if (ReadMore(more))
          mapper_.AddInput(reinterpret_cast<const unsigned char*>(more.data()), more.size());
        else
          mapper_.EndInput();
      }
      std::string sjis(16384, '\0');
      sjis.resize(mapper_.ReadOutput(sjis.data(), sjis.size()));
      if (!sjis.empty()) return Decode(sjis, 932);
      // No output is not yet the end: while input remains, the loop feeds the mapper more.
      if (mapper_.IsExhausted() || (ended_ && mapper_.GetAvailableLength() == 0)) return {};
      continue;
    }
    if (bytes_.empty() || fetcher_.Available() != 0) ReadMore(bytes_);
    if (bytes_.empty()) return {};
    size_t n = bytes_.size();
    if (!known_) {
      size_t safe = n;
      if (FindMetaCharsetTag(bytes_, safe, codePage_))
        known_ = true;
      else if (!ended_)
        n = safe;
    }
    if (mode_ == Mode::kUndecided) {
      Settle();
      // Nothing has been erased from bytes_ yet, so the mapper branch takes over all that is held.
      if (mode_ == Mode::kMapper) continue;
    }
    size_t whole = WholeCharacters(n);
    // Returning empty text would signal the end of the page, so with only part of a character held
    // it reads on.
    if (whole == 0 && !ended_) {
      ReadMore(bytes_);
      continue;
    }
    if (!ended_) n = whole;
    std::u16string text = Decode(bytes_.substr(0, n), codePage_);
    // A character cut off by the end of the page becomes U+FFFD, so that every page ends.
    if (ended_ && whole < n) text = Decode(bytes_.substr(0, whole), codePage_) + u'\uFFFD';
    bytes_.erase(0, n);
    if (!text.empty()) return text;
  }
}
