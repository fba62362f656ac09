// Tests of the font choice per language: face scores, the search's tie rules, the fallbacks,
// size clamps and stored fonts.
#include "appframework/language_fonts.h"

#include <gtest/gtest.h>

#include <map>

#include "client/pref_files.h"
#include "platform/registry/temporary_registry.h"

namespace {

using zr::ui::FaceName;

FontCandidate Font(const std::string& face, BYTE charset, LONG weight = FW_NORMAL, bool trueType = true) {
  FontCandidate font;
  zr::ui::SetFaceName(font.logFont, face);
  font.logFont.lfCharSet = charset;
  font.logFont.lfWeight = weight;
  font.weight = weight;
  font.trueType = trueType;
  font.pitchAndFamily = TMPF_FIXED_PITCH;
  return font;
}

class FakeFonts : public FontEnvironment {
 public:
  std::vector<FontCandidate> EnumerateFonts(BYTE charset) override {
    ++enumerations[charset];
    return fonts[charset];
  }
  int StockFontPointSize() override { return stockPoints; }
  int LogPixelsY() override { return 96; }
  bool UsesCodePageBits() override { return codePageBits; }

  std::map<BYTE, std::vector<FontCandidate>> fonts;
  std::map<BYTE, int> enumerations;
  int stockPoints = 10;
  bool codePageBits = true;
};

TEST(FontFaceScoreTest, ScoresFacesByRequestedCharacterSet) {
  struct Case {
    const char* face;
    BYTE charset;
    int score;
  } cases[] = {
      {"MS UI Gothic", SHIFTJIS_CHARSET, 6},
      {"MS PGothic", SHIFTJIS_CHARSET, 5},
      {"MS Gothic", SHIFTJIS_CHARSET, 4},
      {"ＭＳ Ｐ明朝", SHIFTJIS_CHARSET, 2},
      {"@MS Gothic", SHIFTJIS_CHARSET, -5},
      {"ms ui gothic", SHIFTJIS_CHARSET, 0},  // case counts
      {"Noto Sans CJK JP", SHIFTJIS_CHARSET, 3},
      {"Arial", SHIFTJIS_CHARSET, 0},
      {"PMingLiU", CHINESEBIG5_CHARSET, 3},
      {"MS UI Gothic", CHINESEBIG5_CHARSET, 0},
      {"GulimChe", HANGEUL_CHARSET, 3},
      {"Lucida Sans Unicode", ANSI_CHARSET, 2},
      {"Arial", ANSI_CHARSET, 1},
      {"@Arial", ANSI_CHARSET, 0},
      {"Gulim", ANSI_CHARSET, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FontFaceScore(c.face, c.charset), c.score) << c.face;
}

TEST(FontSearchTest, JapaneseGetsTheBestFaceAtTheStockSize) {
  struct Case {
    int stockPoints;
    LONG height;  // at 96 pixels per inch
  } cases[] = {{16, -19}, {6, -11}, {10, -13}, {14, -19}, {8, -11}};
  for (const Case& c : cases) {
    FakeFonts fonts;
    fonts.stockPoints = c.stockPoints;
    fonts.fonts[SHIFTJIS_CHARSET] = {Font("MS Gothic", 128), Font("MS UI Gothic", 128), Font("@MS UI Gothic", 128)};
    LOGFONTA font = GetDefaultInterfaceFont(fonts, SHIFTJIS_CHARSET);
    EXPECT_EQ(FaceName(font), "MS UI Gothic");
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(font.lfHeight, c.height) << c.stockPoints << " points";
    EXPECT_EQ(font.lfWeight, 0) << "every other field stays zero";
  }
  EXPECT_EQ(ClampInterfacePointSize(16), 14);
  EXPECT_EQ(ClampInterfacePointSize(6), 8);
  EXPECT_EQ(ClampInterfacePointSize(10), 10);
}

TEST(FontSearchTest, CodePageBitsCountOnlyForOutlineFontsWhenUsed) {
  FontCandidate covering = Font("Some Gothic", 128);
  covering.codePageBits = 1u << 17;              // Japanese: 1, and 1 again for a Japanese request = 2
  FontCandidate named = Font("MS Mincho", 128);  // face score 2
  named.weight = 700;

  FakeFonts fonts;
  fonts.fonts[SHIFTJIS_CHARSET] = {named, covering};
  // Equal scores of 2: the covering face is nearer to 400 but sorts after the kept one.
  EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, SHIFTJIS_CHARSET)), "MS Mincho");

  covering.codePageBits |= 1u << 18;  // Chinese too: 3
  fonts.fonts[SHIFTJIS_CHARSET] = {named, covering};
  EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, SHIFTJIS_CHARSET)), "Some Gothic");

  fonts.codePageBits = false;
  EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, SHIFTJIS_CHARSET)), "MS Mincho") << "the face score alone decides";

  covering.trueType = false;
  fonts.codePageBits = true;
  fonts.fonts[SHIFTJIS_CHARSET] = {named, covering};
  EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, SHIFTJIS_CHARSET)), "MS Mincho");
}

TEST(FontSearchTest, TiesNeedANearerWeightAndAnEarlierName) {
  struct Case {
    const char* what;
    std::vector<FontCandidate> fonts;
    const char* chosen;
  } cases[] = {
      {"weight 400 kept first is never replaced", {Font("B", 0, 400), Font("A", 0, 400)}, "B"},
      {"weight 700 is replaced by 400 with an earlier name", {Font("B", 0, 700), Font("A", 0, 400)}, "A"},
      {"not by a later name", {Font("A", 0, 700), Font("B", 0, 400)}, "A"},
      {"nor by a lower secondary score", {Font("B", 0, 700), Font("A", 0, 400, false)}, "B"},
      {"a higher score always wins", {Font("Zed", 0, 400), Font("Arial", 0, 900, false)}, "Arial"},
  };
  for (const Case& c : cases) {
    FakeFonts fonts;
    fonts.fonts[ANSI_CHARSET] = c.fonts;
    EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, ANSI_CHARSET)), c.chosen) << c.what;
  }
}

TEST(FontSearchTest, FallsBackToAllFontsOnceThenToAGenericFamily) {
  FakeFonts fonts;
  fonts.fonts[DEFAULT_CHARSET] = {Font("DejaVu Sans", 0)};
  EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, HANGEUL_CHARSET)), "DejaVu Sans");

  // No font at all: one search for the set, one with every font, then the generic family.
  FakeFonts none;
  LOGFONTA font = ChooseFontForCharset(none, HANGEUL_CHARSET);
  EXPECT_EQ(FaceName(font), "Sans");
  EXPECT_EQ(font.lfCharSet, HANGEUL_CHARSET);
  EXPECT_EQ(none.enumerations[HANGEUL_CHARSET], 1);
  EXPECT_EQ(none.enumerations[DEFAULT_CHARSET], 1);
  EXPECT_EQ(FaceName(ChooseFontForCharset(none, DEFAULT_CHARSET)), "Sans");
  EXPECT_EQ(none.enumerations[DEFAULT_CHARSET], 2);

  // Only vertical faces (score -5) are never kept.
  FakeFonts vertical;
  vertical.fonts[SHIFTJIS_CHARSET] = {Font("@MS Gothic", 128)};
  EXPECT_EQ(FaceName(ChooseFontForCharset(vertical, SHIFTJIS_CHARSET)), "Sans");
}

TEST(StoredFontTest, AStoredRecordOfSixtyBytesIsUsedWhenAsked) {
  zr::TemporaryRegistry registry;
  ZRPrefsFile_FontPrefs prefs;
  FakeFonts fonts;
  fonts.fonts[SHIFTJIS_CHARSET] = {Font("MS UI Gothic", 128)};
  LOGFONTA stored;
  stored.lfHeight = -20;
  zr::ui::SetFaceName(stored, "IPAGothic");
  std::vector<BYTE> record = zr::ui::LogFontToRecord(stored);
  prefs.SetBinaryValue("Japanese", record.data(), record.size());

  EXPECT_EQ(FaceName(ReadLanguageLogFont(fonts, prefs, "Japanese", true)), "IPAGothic");
  EXPECT_EQ(ReadLanguageLogFont(fonts, prefs, "Japanese", true).lfHeight, -20);
  EXPECT_EQ(FaceName(ReadLanguageLogFont(fonts, prefs, "Japanese", false)), "MS UI Gothic");

  prefs.SetBinaryValue("Japanese", record.data(), 59);
  EXPECT_EQ(FaceName(ReadLanguageLogFont(fonts, prefs, "Japanese", true)), "MS UI Gothic") << "59 bytes are ignored";

  fonts.fonts[ANSI_CHARSET] = {Font("Arial", 0)};
  EXPECT_EQ(FaceName(ReadLanguageLogFont(fonts, prefs, "English", true)), "Arial");
}

}  // namespace
