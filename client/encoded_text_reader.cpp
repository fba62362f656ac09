// Reading a text file or stream piece by piece as UTF-16.
#include "client/encoded_text_reader.h"

#include <algorithm>

#include "client/code_types.h"
#include "client/input_code_page.h"

namespace {

constexpr unsigned char kEscape = 0x1B;

bool IsUtf16(UINT page) { return page == 1200 || page == 1201; }

// Whether the text starts as markup does (a '<' after blanks and a UTF-8 mark): then the charset
// a page declares decides.
bool LooksLikeMarkup(const std::string& probe) {
  size_t at = probe.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  at = probe.find_first_not_of(" \t\r\n", at);
  return at != std::string::npos && probe[at] == '<';
}

}  // namespace

EncodedTextReader::EncodedTextReader(std::istream& in, size_t pieceSize) : in_(in), pieceSize_(pieceSize) {
  ReadMore(kProbe);
  const auto* bytes = reinterpret_cast<const unsigned char*>(pending_.data());
  page_ = DetectInputCodePage(bytes, pending_.size(), "", LooksLikeMarkup(pending_), !ended_);
}

bool EncodedTextReader::ReadMore(size_t count) {
  if (ended_) return false;
  const size_t old = pending_.size();
  pending_.resize(old + count);
  in_.read(pending_.data() + old, static_cast<std::streamsize>(count));
  const auto got = static_cast<size_t>(std::max<std::streamsize>(in_.gcount(), 0));
  pending_.resize(old + got);
  if (got < count) ended_ = true;
  return got > 0;
}

size_t EncodedTextReader::SafeEnd() const {
  size_t end = std::min(pending_.size(), pieceSize_);
  if (IsUtf16(page_)) {
    end &= ~size_t{1};
    if (end >= 2) {
      // A high surrogate waits for its other half.
      const auto* b = reinterpret_cast<const unsigned char*>(pending_.data()) + end - 2;
      const unsigned high = page_ == 1200 ? b[1] : b[0];
      if (high >= 0xD8 && high <= 0xDB) end -= 2;
    }
    return end;
  }
  // The last byte no multi-byte character contains: from the piece size back, else forward.
  for (size_t i = end; i > 0; --i) {
    const auto b = static_cast<unsigned char>(pending_[i - 1]);
    if (b < 0x21 && b != kEscape) return i;
  }
  for (size_t i = end; i < pending_.size(); ++i) {
    const auto b = static_cast<unsigned char>(pending_[i]);
    if (b < 0x21 && b != kEscape) return i + 1;
  }
  return 0;
}

bool EncodedTextReader::Next(std::u16string* piece) {
  piece->clear();
  while (piece->empty()) {
    if (pending_.size() < pieceSize_) ReadMore(pieceSize_);
    size_t end = ended_ ? pending_.size() : SafeEnd();
    // A run with no safe end is read on, up to a bound past which it is cut where it stands.
    while (end == 0 && !ended_ && pending_.size() < 16 * pieceSize_) {
      ReadMore(pieceSize_);
      end = ended_ ? pending_.size() : SafeEnd();
    }
    if (end == 0) end = pending_.size();
    if (end == 0) return false;
    std::string bytes = pending_.substr(0, end);
    pending_.erase(0, end);
    *piece = Decode(bytes);
  }
  return true;
}

std::u16string EncodedTextReader::Decode(const std::string& bytes) {
  const bool first = first_;
  first_ = false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (IsUtf16(page_)) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
      text[i] = page_ == 1200 ? static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8)
                              : static_cast<char16_t>(data[2 * i] << 8 | data[2 * i + 1]);
    if (first && !text.empty() && text[0] == u'\uFEFF') text.erase(0, 1);
    return text;
  }
  if (page_ != 50220) return first ? DecodeTextToWide(data, bytes.size(), page_) : MultiByteToWideString(bytes, page_);
  std::u16string text =
      first ? DecodeTextToWide(data, bytes.size(), page_) : MultiByteToWideString(jisEscape_ + bytes, page_);
  const size_t escape = bytes.rfind(static_cast<char>(kEscape));
  if (escape != std::string::npos) {
    // ESC ( B, ESC $ B, ESC $ @ …; ESC $ ( D has four bytes.
    const size_t length = bytes.compare(escape, 3, "\x1b$(") == 0 ? 4 : 3;
    jisEscape_ = bytes.substr(escape, length);
  }
  return text;
}
