// Font choice per language.
#include "appframework/language_fonts.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "client/code_types.h"
#include "client/pref_files.h"
#include "platform/kernel/code_pages.h"

namespace {

// Picks the font for a language by scoring installed faces. A request turns the language into a
// character set, FontEnvironment lists candidates for that set, and a FontSearch sees them one by
// one, keeping the best so far. If nothing is kept, the search runs again over all fonts, and a
// generic family is the last resort. The default interface font then takes its face from the
// winner and its height from the clamped stock size. A stored record, when wanted and readable,
// bypasses the search.
struct FaceScore {
  BYTE charset;  // DEFAULT_CHARSET here stands for every set without a row of its own
  const char* face;
  int score;
};

// Names are compared exactly, case included, and the first matching row gives the score. A face
// without a row scores 0, or -5 when it is a vertical one under SHIFTJIS_CHARSET.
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
    // The Japanese faces of Linux systems: as above, proportional faces before monospaced ones.
    {SHIFTJIS_CHARSET, "Noto Sans CJK JP", 4},
    {SHIFTJIS_CHARSET, "IPAPGothic", 4},
    {SHIFTJIS_CHARSET, "IPAexGothic", 4},
    {SHIFTJIS_CHARSET, "VL PGothic", 4},
    {SHIFTJIS_CHARSET, "IPAGothic", 3},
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

// A new character set in the table must be added here too, or its rows are never reached:
// FontFaceScore sends every other set to the DEFAULT_CHARSET rows.
bool HasRowsOfItsOwn(BYTE charset) {
  return charset == SHIFTJIS_CHARSET || charset == CHINESEBIG5_CHARSET || charset == HANGEUL_CHARSET;
}

bool IsVertical(const std::string& face) { return !face.empty() && face[0] == '@'; }

constexpr uint32_t Bit(int n) { return uint32_t{1} << n; }

}  // namespace

// A set without a case here enumerates nothing, which sends ChooseFontForCharset on to its pass
// over all fonts.
bool FaceHasCharset(const zr::ui::InstalledFace& face, BYTE charset) {
  switch (charset) {
    case DEFAULT_CHARSET: return true;
    case ANSI_CHARSET: return face.latin;
    case SHIFTJIS_CHARSET: return face.japanese;
    case HANGEUL_CHARSET: return face.korean;
    case GB2312_CHARSET: return face.simplifiedChinese;
    case CHINESEBIG5_CHARSET: return face.traditionalChinese;
    case ARABIC_CHARSET: return face.arabic;
    case RUSSIAN_CHARSET: return face.cyrillic;
    default: return false;
  }
}

FontCandidate CandidateOfFace(const zr::ui::InstalledFace& face, BYTE charset) {
  FontCandidate font;
  zr::ui::SetFaceName(font.logFont, face.family);
  // The order decides for faces that cover several languages: one with both Japanese and Korean is
  // reported as SHIFTJIS_CHARSET.
  if (charset == DEFAULT_CHARSET)
    charset = face.japanese             ? SHIFTJIS_CHARSET
              : face.korean             ? HANGEUL_CHARSET
              : face.traditionalChinese ? CHINESEBIG5_CHARSET
              : face.simplifiedChinese  ? GB2312_CHARSET
                                        : ANSI_CHARSET;
  font.logFont.lfCharSet = charset;
  font.logFont.lfWeight = face.weight;
  font.logFont.lfItalic = face.italic ? 1 : 0;
  font.trueType = face.scalable;
  // The bits describe the face's whole East Asian coverage, whatever set was asked for, because
  // CodePageScore rewards the breadth as well.
  font.codePageBits = (face.japanese ? Bit(17) : 0) | (face.simplifiedChinese ? Bit(18) : 0) |
                      (face.korean ? Bit(19) : 0) | (face.traditionalChinese ? Bit(20) : 0);
  font.weight = face.weight;
  font.italic = face.italic;
  font.pitchAndFamily = face.proportional ? TMPF_FIXED_PITCH : 0;
  return font;
}

std::vector<FontCandidate> InstalledFontEnvironment::EnumerateFonts(BYTE charset) {
  std::vector<FontCandidate> fonts;
  // The order of faces_ is kept and matters, since at a full tie the search stays with the earlier
  // face.
  for (const zr::ui::InstalledFace& face : faces_)
    if (FaceHasCharset(face, charset)) fonts.push_back(CandidateOfFace(face, charset));
  return fonts;
}

int FontFaceScore(const std::string& face, BYTE charset) {
  BYTE row = HasRowsOfItsOwn(charset) ? charset : DEFAULT_CHARSET;
  for (const FaceScore& entry : kFaceScores)
    if (entry.charset == row && face == entry.face) return entry.score;
  // Vertical faces begin with '@', so "@MS Gothic" misses the "MS Gothic" row and arrives here.
  if (charset == SHIFTJIS_CHARSET && IsVertical(face)) return -5;
  return 0;
}

// DEFAULT_CHARSET counts as East Asian here, so a search over all fonts still scores code pages.
bool FontSearch::NonEastAsianRequest() const {
  return charset_ != DEFAULT_CHARSET && charset_ != SHIFTJIS_CHARSET && charset_ != HANGEUL_CHARSET &&
         charset_ != GB2312_CHARSET && charset_ != CHINESEBIG5_CHARSET;
}

int FontSearch::CodePageScore(const FontCandidate& font) const {
  if (!font.trueType || !usesCodePageBits_ || NonEastAsianRequest()) return 0;
  int japanese = (font.codePageBits & Bit(17)) ? 1 : 0;
  int simplified = (font.codePageBits & Bit(18)) ? 1 : 0;
  int korean = (font.codePageBits & Bit(19)) ? 1 : 0;
  int traditional = (font.codePageBits & Bit(20)) ? 1 : 0;
  // One point per covered language, then the requested language counts again. A Japanese-only face
  // gets 1 + 1 = 2 for SHIFTJIS_CHARSET; a face with both Chinese sets gets 2 + 2 = 4 for
  // CHINESEBIG5_CHARSET.
  int score = japanese + simplified + korean + traditional;
  if (charset_ == CHINESEBIG5_CHARSET) return score + simplified + traditional;
  if (charset_ == HANGEUL_CHARSET) return score + korean;
  return score + japanese;
}

void FontSearch::Consider(const FontCandidate& font) {
  std::string face = zr::ui::FaceName(font.logFont);
  // An outline "MS PGothic" covering only Japanese scores 5 + 2 = 7 for SHIFTJIS_CHARSET.
  int score = FontFaceScore(face, charset_) + CodePageScore(font);
  // An upright, proportional outline face reaches 2, its italic 1. The -5 puts nameless and
  // vertical faces behind ordinary ones.
  int secondary = (font.struckOut ? -1 : 0) + (font.underlined ? -1 : 0) + (font.italic ? -1 : 0) +
                  (font.trueType ? 1 : 0) + ((font.pitchAndFamily & TMPF_FIXED_PITCH) ? 1 : 0) +
                  (face.empty() || IsVertical(face) ? -5 : 0);
  // bestScore_ starts at -1, so a first font with score 0 is kept, while a vertical Japanese-only
  // face at -5 + 2 = -3 is not.
  bool wins = score > bestScore_;
  // Here the better secondary score wins outright, without a look at weight or name.
  if (score == bestScore_ && NonEastAsianRequest() && secondary > bestSecondary_) {
    wins = true;
  } else if (score == bestScore_) {
    // All three conditions must hold. Against a kept weight of 700, which is 300 from normal, a
    // 400 of the same face and secondary score wins; an equally distant weight never replaces the
    // kept font.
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
  // Each pass gets a fresh search, so scores from one character set never compete with those of
  // another. `best` is written only on success.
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

const LOGFONTA& StockProportionalLogFont(const std::function<LOGFONTA()>& read) {
  // The language runs this initialiser once even when threads arrive together, and later `read`
  // arguments are ignored.
  static const LOGFONTA copy = read();
  return copy;
}

int ClampInterfacePointSize(int points) { return std::clamp(points, 8, 14); }

LOGFONTA GetDefaultInterfaceFont(FontEnvironment& environment, BYTE charset) {
  LOGFONTA face = ChooseFontForCharset(environment, charset);
  int size = ClampInterfacePointSize(environment.StockFontPointSize());
  // Only height, character set and face name are filled in, so a bold or italic winner does not
  // pass on its weight or slant.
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
    // A missing value or a record that does not convert falls through to the default font.
    if (fontPrefs.GetBinaryValue(language.c_str(), record))
      if (auto stored = zr::ui::LogFontFromRecord(record)) return *stored;
  }
  return GetDefaultInterfaceFont(environment, static_cast<BYTE>(CharSetFromLanguageName(language)));
}

LOGFONTA GetLanguageLogFont(FontEnvironment& environment, RegistryInterface& fontPrefs, const std::u16string& language,
                            bool useStored) {
  return ReadLanguageLogFont(environment, fontPrefs, zr::FromUtf16(language, CP_ACP), useStored);
}
