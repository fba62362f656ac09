// Fonts per language: the face a language's text is shown in, from the user's stored choice or
// the best installed face for the language's character set at the standard interface size.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/installed_fonts.h"
#include "platform/ui/log_font.h"

class RegistryInterface;

// The pitch bit of a font's text metrics; it is set for variable-pitch fonts.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;

// One installed font as the window system enumerates it.
struct FontCandidate {
  LOGFONTA logFont;           // face name and character set among it
  bool trueType = false;      // a scalable outline font
  uint32_t codePageBits = 0;  // the code pages it covers: bit 17 932, 18 936, 19 949, 20 950
  LONG weight = FW_NORMAL;
  bool italic = false;
  bool underlined = false;
  bool struckOut = false;
  BYTE pitchAndFamily = 0;
};

// What the font choice needs of the window system.
class FontEnvironment {
 public:
  virtual ~FontEnvironment() = default;
  // Every installed font of the character set (DEFAULT_CHARSET: every font).
  virtual std::vector<FontCandidate> EnumerateFonts(BYTE charset) = 0;
  // The point size of the system's standard proportional font.
  virtual int StockFontPointSize() = 0;
  // Pixels per inch of the screen, vertically.
  virtual int LogPixelsY() = 0;
  // Whether the fonts' code-page bits are to be scored.
  virtual bool UsesCodePageBits() = 0;
};

constexpr BYTE ARABIC_CHARSET = 178;
constexpr BYTE RUSSIAN_CHARSET = 204;

// The installed fonts as the search sees them: the faces that cover the language of the
// requested character set (DEFAULT_CHARSET: every face), their East Asian coverage as code-page
// bits, with the standard font's size and the screen's resolution the window layer measured.
class InstalledFontEnvironment : public FontEnvironment {
 public:
  InstalledFontEnvironment(std::vector<zr::ui::InstalledFace> faces, int stockPointSize, int logPixelsY)
      : faces_(std::move(faces)), stockPointSize_(stockPointSize), logPixelsY_(logPixelsY) {}
  std::vector<FontCandidate> EnumerateFonts(BYTE charset) override;
  int StockFontPointSize() override { return stockPointSize_; }
  int LogPixelsY() override { return logPixelsY_; }
  // Every face tells which languages it covers.
  bool UsesCodePageBits() override { return true; }

 private:
  std::vector<zr::ui::InstalledFace> faces_;
  int stockPointSize_;
  int logPixelsY_;
};

// Whether a face is enumerated under a character set: it covers the set's language; under
// DEFAULT_CHARSET every face; under a set of no known language none.
bool FaceHasCharset(const zr::ui::InstalledFace& face, BYTE charset);
// A face as enumerated under a character set; under DEFAULT_CHARSET it carries the set of the
// first East Asian language it covers (Japanese, Korean, traditional, simplified Chinese), else
// ANSI_CHARSET.
FontCandidate CandidateOfFace(const zr::ui::InstalledFace& face, BYTE charset);

// The face's score for a requested character set (exact names; Linux CJK faces rank below the
// Windows faces of the same language).
int FontFaceScore(const std::string& face, BYTE charset);

// The best of the fonts shown to it, by face and code-page score, then by the secondary score,
// the weight's nearness to 400 and the face name's order. For a character set of a language
// written without East Asian characters (ANSI, Cyrillic, Arabic ...) the East Asian coverage
// scores nothing, and at an equal score a higher secondary score (a proportional outline face)
// wins: else the Japanese faces, which cover Latin letters in even widths too, outscore the
// Latin ones and an English text comes out spaced like a typewriter's.
class FontSearch {
 public:
  FontSearch(BYTE charset, bool usesCodePageBits) : charset_(charset), usesCodePageBits_(usesCodePageBits) {}
  void Consider(const FontCandidate& font);
  bool Found() const { return found_; }
  const LOGFONTA& Best() const { return best_; }

 private:
  int CodePageScore(const FontCandidate& font) const;
  bool NonEastAsianRequest() const;

  BYTE charset_;
  bool usesCodePageBits_;
  int bestScore_ = -1;
  int bestSecondary_ = 0;
  LONG bestWeight_ = 0;
  bool found_ = false;
  LOGFONTA best_;
};

// The best installed face for the character set; when none is kept, the best of all fonts;
// when there is none either, the generic "Sans" family with the requested character set.
LOGFONTA ChooseFontForCharset(FontEnvironment& environment, BYTE charset);

// The record of the system's stock proportional font, kept for the whole process: the first call
// fills it with what `read` answers (a call whose `read` throws leaves it to the next call);
// every later call returns the same copy without reading again.
const LOGFONTA& StockProportionalLogFont(const std::function<LOGFONTA()>& read);

// Interface font sizes stay from 8 to 14 points.
int ClampInterfacePointSize(int points);

// A zeroed record with the chosen face's name and character set and the height of the stock
// proportional font's size, clamped.
LOGFONTA GetDefaultInterfaceFont(FontEnvironment& environment, BYTE charset);

// The stored 60-byte record named after the language when `useStored` is set and there is one;
// else the default interface font for the language's character set.
LOGFONTA ReadLanguageLogFont(FontEnvironment& environment, RegistryInterface& fontPrefs, const std::string& language,
                             bool useStored);
// The same for a language name in UTF-16, converted to the ANSI code page the stored values are
// named in.
LOGFONTA GetLanguageLogFont(FontEnvironment& environment, RegistryInterface& fontPrefs, const std::u16string& language,
                            bool useStored);
