// Font choice per language.
#include "appframework/language_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/code_types.h"
#include "client/pref_files.h"

namespace {

struct FaceScore {
  BYTE charset;  // DEFAULT_CHARSET here stands for every set without a row of its own
  const char* face;
  int score;
};

constexpr FaceScore kFaceScores[] = {
    {SHIFTJIS_CHARSET, "MS UI Gothic", 6},
    {SHIFTJIS_CHARSET, "MS PGothic", 5},
    {SHIFTJIS_CHARSET, "MS Gothic", 4},
    {SHIFTJIS_CHARSET, "MS Mincho", 2},
    {SHIFTJIS_CHARSET, "MS PMincho", 2},
    {SHIFTJIS_CHARSET, "ＭＳ ゴシック", 2},
    {SHIFTJIS_CHARSET, "ＭＳ 明朝", 2},
    {SHIFTJIS_CHARSET, "ＭＳ Ｐゴシック", 2},
    {SHIFTJIS_CHARSET, "ＭＳ Ｐ明朝", 2},
    // The Japanese faces of Linux systems.
    {SHIFTJIS_CHARSET, "Noto Sans CJK JP", 3},
    {SHIFTJIS_CHARSET, "IPAPGothic", 3},
    {SHIFTJIS_CHARSET, "IPAGothic", 3},
    {SHIFTJIS_CHARSET, "VL PGothic", 3},
    {SHIFTJIS_CHARSET, "VL Gothic", 3},
    {SHIFTJIS_CHARSET, "Droid Sans Japanese", 2},
    {CHINESEBIG5_CHARSET, "MS Hei", 3},
    {CHINESEBIG5_CHARSET, "MingLiU", 3},
    {CHINESEBIG5_CHARSET, "MS PHei", 3},
    {CHINESEBIG5_CHARSET, "PMingLiU", 3},
    {CHINESEBIG5_CHARSET, "Noto Sans CJK TC", 2},
    {CHINESEBIG5_CHARSET, "AR PL UMing TW", 2},
    {HANGEUL_CHARSET, "Gulim", 3},
    {HANGEUL_CHARSET, "GulimChe", 3},
    {HANGEUL_CHARSET, "PGulim", 3},
    {HANGEUL_CHARSET, "PGulimChe", 3},
    {HANGEUL_CHARSET, "Noto Sans CJK KR", 2},
    {HANGEUL_CHARSET, "NanumGothic", 2},
    {DEFAULT_CHARSET, "Lucida Sans Unicode", 2},
    {DEFAULT_CHARSET, "Arial", 1},
    {DEFAULT_CHARSET, "DejaVu Sans", 1},
};

bool HasRowsOfItsOwn(BYTE charset) {
  return charset == SHIFTJIS_CHARSET || charset == CHINESEBIG5_CHARSET || charset == HANGEUL_CHARSET;
}

bool IsVertical(const std::string& face) { return !face.empty() && face[0] == '@'; }

constexpr uint32_t Bit(int n) { return uint32_t{1} << n; }

}  // namespace

int FontFaceScore(const std::string& face, BYTE charset) {
  BYTE row = HasRowsOfItsOwn(charset) ? charset : DEFAULT_CHARSET;
  for (const FaceScore& entry : kFaceScores)
    if (entry.charset == row && face == entry.face) return entry.score;
  if (charset == SHIFTJIS_CHARSET && IsVertical(face)) return -5;
  return 0;
}

int FontSearch::CodePageScore(const FontCandidate& font) const {
  if (!font.trueType || !usesCodePageBits_) return 0;
  int japanese = (font.codePageBits & Bit(17)) ? 1 : 0;
  int simplified = (font.codePageBits & Bit(18)) ? 1 : 0;
  int korean = (font.codePageBits & Bit(19)) ? 1 : 0;
  int traditional = (font.codePageBits & Bit(20)) ? 1 : 0;
  int score = japanese + simplified + korean + traditional;
  if (charset_ == CHINESEBIG5_CHARSET) return score + simplified + traditional;
  if (charset_ == HANGEUL_CHARSET) return score + korean;
  return score + japanese;
}

void FontSearch::Consider(const FontCandidate& font) {
  std::string face = zr::ui::FaceName(font.logFont);
  int score = FontFaceScore(face, charset_) + CodePageScore(font);
  int secondary = (font.struckOut ? -1 : 0) + (font.underlined ? -1 : 0) + (font.italic ? -1 : 0) +
                  (font.trueType ? 1 : 0) + ((font.pitchAndFamily & TMPF_FIXED_PITCH) ? 1 : 0) +
                  (face.empty() || IsVertical(face) ? -5 : 0);
  bool wins = score > bestScore_;
  if (score == bestScore_) {
    wins = secondary >= bestSecondary_ && std::abs(font.weight - FW_NORMAL) < std::abs(bestWeight_ - FW_NORMAL) &&
           std::strncmp(font.logFont.lfFaceName, best_.lfFaceName, LF_FACESIZE) <= 0;
  }
  if (!wins) return;
  best_ = font.logFont;
  bestWeight_ = font.weight;
  bestScore_ = score;
  bestSecondary_ = secondary;
  found_ = true;
}

namespace {

bool SearchFonts(FontEnvironment& environment, BYTE charset, LOGFONTA& best) {
  FontSearch search(charset, environment.UsesCodePageBits());
  for (const FontCandidate& font : environment.EnumerateFonts(charset)) search.Consider(font);
  if (search.Found()) best = search.Best();
  return search.Found();
}

}  // namespace

LOGFONTA ChooseFontForCharset(FontEnvironment& environment, BYTE charset) {
  LOGFONTA best;
  if (SearchFonts(environment, charset, best)) return best;
  // Once with every font; never again, so a system without fonts still gets an answer.
  if (charset != DEFAULT_CHARSET && SearchFonts(environment, DEFAULT_CHARSET, best)) return best;
  LOGFONTA generic;
  generic.lfCharSet = charset;
  zr::ui::SetFaceName(generic, "Sans");
  return generic;
}

int ClampInterfacePointSize(int points) { return std::clamp(points, 8, 14); }

LOGFONTA GetDefaultInterfaceFont(FontEnvironment& environment, BYTE charset) {
  LOGFONTA face = ChooseFontForCharset(environment, charset);
  int size = ClampInterfacePointSize(environment.StockFontPointSize());
  LOGFONTA result;
  result.lfHeight = zr::ui::HeightOfPointSize(size, environment.LogPixelsY());
  result.lfCharSet = face.lfCharSet;
  std::memcpy(result.lfFaceName, face.lfFaceName, LF_FACESIZE);
  return result;
}

LOGFONTA ReadLanguageLogFont(FontEnvironment& environment, RegistryInterface& fontPrefs, const std::string& language,
                             bool useStored) {
  if (useStored) {
    std::vector<BYTE> record;
    if (fontPrefs.GetBinaryValue(language.c_str(), record))
      if (auto stored = zr::ui::LogFontFromRecord(record)) return *stored;
  }
  return GetDefaultInterfaceFont(environment, static_cast<BYTE>(CharSetFromLanguageName(language)));
}
