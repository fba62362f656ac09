// Reading a text file or stream piece by piece as UTF-16, in the encoding its first bytes show.
#pragma once

#include <istream>
#include <string>

#include "platform/kernel/code_pages.h"

// The encoding is decided from the first kProbe bytes as DetectInputCodePage decides it for a
// text of no stated language (a byte-order mark, the charset a text that starts with markup
// declares, UTF-8, 7-bit JIS, Shift-JIS or EUC-JP when it reads as Japanese, else windows-1252).
// Pieces end
// where no character can be cut: after a byte below 0x21 other than ESC, which no multi-byte
// character of these encodings contains (after an even count of bytes, and never between the
// halves of a surrogate pair, in UTF-16); a 7-bit JIS piece starts with the escape in force where
// the piece before it ended. So the whole text is never held at once.
class EncodedTextReader {
 public:
  static constexpr size_t kProbe = size_t{1} << 20;
  // Reads `in` (which must outlive the reader) in pieces of about pieceSize bytes.
  explicit EncodedTextReader(std::istream& in, size_t pieceSize = 64 * 1024);
  // The next piece, false at the end of the input. Throws CodePageNotInstalledException.
  bool Next(std::u16string* piece);
  UINT CodePage() const { return page_; }

 private:
  // Appends up to `count` more bytes of the input to pending_; false at its end.
  bool ReadMore(size_t count);
  // Where the next piece may end in pending_ (0 when nowhere yet).
  size_t SafeEnd() const;
  std::u16string Decode(const std::string& bytes);

  std::istream& in_;
  size_t pieceSize_;
  std::string pending_;  // bytes read and not decoded yet
  bool ended_ = false;   // the input has no more bytes
  bool first_ = true;    // the next piece is the first (a byte-order mark may start it)
  UINT page_ = CP_UTF8;
  std::string jisEscape_;  // 7-bit JIS: the last escape sequence decoded
};
