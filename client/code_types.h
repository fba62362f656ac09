// Japanese code types and code pages: which code page belongs to a language or character set,
// which are installed, how a file's code page is guessed, and the conversion of EUC and 7-bit JIS
// text to Shift-JIS, whole or as a stream, before it is decoded to UTF-16.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

// Japanese code types.
constexpr int kCodeTypeUndecided = 1;  // nothing but plain 7-bit text seen
constexpr int kCodeTypeNecJis = 2;     // 7-bit JIS announced by ESC K
constexpr int kCodeTypeEuc = 3;
constexpr int kCodeTypeShiftJis = 4;
constexpr int kCodeTypeJisB = 5;       // 7-bit JIS announced by ESC $ B
constexpr int kCodeTypeJisAt = 6;      // 7-bit JIS announced by ESC $ @
constexpr int kCodeTypeEucOrSjis = 7;  // EUC or Shift-JIS, not decided yet

// Thrown when the code page a text needs is not installed.
class CodePageNotInstalledException : public std::runtime_error {
 public:
  explicit CodePageNotInstalledException(UINT codePage)
      : std::runtime_error("code page " + std::to_string(codePage) + " is not installed"), codePage_(codePage) {}
  UINT CodePage() const { return codePage_; }

 private:
  UINT codePage_;
};

// "Japanese" 128, "Korean" 129, "Arabic" 178, "Chinese" 136, "Russian" 204, any other 0 (case
// counts).
int CharSetFromLanguageName(const std::string& name);
// The Windows code page of a GDI character set; 1252 for any unknown one.
UINT CodePageFromCharSet(int charSet);
UINT CodePageFromLanguageName(const std::string& name);
bool IsUnicodeCodePage(UINT codePage);
// The installed code pages as decimal texts, found once per process.
const std::vector<std::string>& GetInstalledCodePages();
// 51932 and 50220 count as installed when 932 is.
bool IsCodePageInstalled(UINT codePage);

// The code type of a text, scanning from its first byte until a type other than 1 and 7 is
// found, a 0xFF byte is seen or the text ends (a multi-byte sequence cut by the end decides
// nothing).
int DetectJapaneseCodeType(const unsigned char* bytes, size_t length);

// The code page of a text: a byte-order mark decides (1200, 1201, 65001); otherwise the
// language's code page ("English" and no language the ANSI code page), and for code page 932 or
// no language the Japanese scan: EUC gives 51932, JIS announced by ESC $ @ or ESC $ B gives
// 50220 (NEC JIS stays with the language's page). Throws
// CodePageNotInstalledException when the result is not installed.
UINT DetectTextCodePage(const unsigned char* bytes, size_t length, const std::string& languageName);
std::string DetectTextCodePageName(const unsigned char* bytes, size_t length, const std::string& languageName);

// Decodes a text in a code page to UTF-16, dropping a byte-order mark (FE FF: the rest is
// UTF-16 big-endian whatever the code page).
std::u16string DecodeTextToWide(const unsigned char* bytes, size_t length, UINT codePage);
// 51932 and 50220 go through Shift-JIS (CharsetMapper2SJIS, told the code type the page names,
// since a short text may not show it) and are decoded as 932.
std::u16string MultiByteToWideString(const std::string& bytes, UINT codePage);

// A byte-stream converter to Shift-JIS that keeps its state between calls.
class RealCodeTypeConvertor {
 public:
  virtual ~RealCodeTypeConvertor() = default;
  // Appends the converted bytes of the input to `out`.
  virtual void Convert(std::string& out, const unsigned char* input, size_t count) = 0;
};

// 7-bit JIS (ESC $ … ESC ( …) to Shift-JIS.
class SevenToShiftJISConvertor : public RealCodeTypeConvertor {
 public:
  void Convert(std::string& out, const unsigned char* input, size_t count) override;

 private:
  void Reset() { afterEsc_ = skipNext_ = doubleByte_ = false, held_ = -1; }
  bool afterEsc_ = false, skipNext_ = false, doubleByte_ = false;
  int held_ = -1;  // the held first byte of a pair
};

// EUC-JP to Shift-JIS.
class EUCToShiftJISConvertor : public RealCodeTypeConvertor {
 public:
  void Convert(std::string& out, const unsigned char* input, size_t count) override;

 private:
  int held_ = -1;
  bool after8E_ = false;
};

// The streaming code-type detector: one cursor over the state table.
class CodeTypeCursor {
 public:
  // Moves along the first edge that holds the byte; a result edge finishes the cursor.
  void Feed(unsigned char byte);
  bool Finished() const { return result_ != 0; }
  int Result() const { return result_; }

 private:
  int state_ = 0;
  int result_ = 0;
};

// A streaming converter of Japanese text in any code type to Shift-JIS. Until the code type is
// known, only the leading bytes below 0x80 other than ESC can be read out.
class CharsetMapper2SJIS {
 public:
  // With a code type, the input is taken as that type and nothing is detected.
  explicit CharsetMapper2SJIS(int codeType = 0) {
    if (codeType) SetCodeType(codeType);
  }
  virtual ~CharsetMapper2SJIS() = default;
  virtual void AddInput(const unsigned char* bytes, size_t count);
  virtual void EndInput() { ended_ = true; }
  virtual bool IsExhausted() const { return ended_ && buffer_.empty(); }
  virtual size_t GetAvailableLength() const;
  // Copies out and removes up to `count` available bytes; their number.
  virtual size_t ReadOutput(char* destination, size_t count);

 private:
  void SetCodeType(int type);
  std::string buffer_;
  CodeTypeCursor cursor_;
  int codeType_ = 0;  // 0 until decided
  std::unique_ptr<RealCodeTypeConvertor> convertor_;
  bool ended_ = false;
};
