// Tests of the font choice per language: face scores, the search's tie rules, the fallbacks,
// size clamps and stored fonts.
#include "appframework/language_fonts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "client/pref_files.h"
#include "platform/kernel/code_pages.h"
#include "platform/registry/temporary_registry.h"

// fontconfig loses a few bytes of its own while it reads its configuration files.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using zr::ui::FaceName;

// Pins down how a language gets its interface font, mostly against made-up font lists so that the
// result does not depend on the machine. Font builds search candidates directly and FakeFonts
// serves them per character set, while Face builds installed faces that InstalledFontEnvironment
// turns into candidates itself. The search ranks candidates by face name and code page coverage,
// settles ties by font kind, pitch, weight and name, and falls back to every font and then to a
// generic family. Stored records go through a temporary registry and replace the search when the
// caller allows it.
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

// Serves prepared candidates and counts the searches per character set. A set without an entry
// yields an empty list, because operator[] creates one, and that is what sets off the fallback
// searches.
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
  // The score belongs to the pair of face and character set: MS UI Gothic gets 6 for a Japanese
  // request and 0 for a Chinese one. A leading @ marks a vertical face, which drops to -5 for
  // Japanese but only to 0 for ANSI.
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
      {"Noto Sans CJK JP", SHIFTJIS_CHARSET, 4},
      {"IPAGothic", SHIFTJIS_CHARSET, 3},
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
  // The height is the negative of points * 96 / 72, rounded, after the points are kept within 8 to
  // 14. So 16 becomes 14 and gives 18.67, hence -19; 6 becomes 8 and gives 10.67, hence -11; 10
  // gives 13.33, hence -13.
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
  // A kept face of weight 400 could not be replaced on a tie at all. With 700 the weight lets the
  // covering face through, and the name order alone holds it back.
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

  // The bits stay set and the environment uses them, but a font that is not an outline font gets
  // no points for them.
  covering.trueType = false;
  fonts.codePageBits = true;
  fonts.fonts[SHIFTJIS_CHARSET] = {named, covering};
  EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, SHIFTJIS_CHARSET)), "MS Mincho");
}

TEST(FontSearchTest, TiesNeedANearerWeightAndAnEarlierName) {
  // Between candidates of equal score and pitch, the later one needs a secondary score that is not
  // lower, a weight nearer to 400 and a name that does not sort later. A higher score skips these
  // tests, which is how Arial wins at weight 900 and without outlines.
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
  // A request for DEFAULT_CHARSET is already the search over every font and is not repeated, so
  // the count goes from 1 to 2, not to 3.
  EXPECT_EQ(none.enumerations[DEFAULT_CHARSET], 2);

  // Only vertical faces (score -5) are never kept.
  FakeFonts vertical;
  vertical.fonts[SHIFTJIS_CHARSET] = {Font("@MS Gothic", 128)};
  EXPECT_EQ(FaceName(ChooseFontForCharset(vertical, SHIFTJIS_CHARSET)), "Sans");
}

TEST(StockFontTest, TheStockFontIsReadOnceAndTheSameCopyServesEveryCaller) {
  // The copy is the process's: whatever filled it first, no later caller reads again, including
  // callers on several threads at once.
  std::atomic<int> reads = 0;
  auto read = [&reads] {
    ++reads;
    LOGFONTA font;
    font.lfHeight = -13;
    zr::ui::SetFaceName(font, "Stock Sans");
    return font;
  };
  // This call fills the copy, or finds it filled, before any thread starts. The threads therefore
  // check that later callers get the same address, without another read.
  const LOGFONTA* first = &StockProportionalLogFont(read);
  std::vector<const LOGFONTA*> seen(8);
  {
    std::vector<std::jthread> threads;
    // copy refers to an element of seen, which has its full size already, so each thread writes
    // its own slot. The jthreads join at the closing brace, before seen is read.
    for (const LOGFONTA*& copy : seen) threads.emplace_back([&copy, &read] { copy = &StockProportionalLogFont(read); });
  }
  // Another test in the same process may have filled the copy before, with a different font. Then
  // read is never called here, so 0 reads is as good as 1 and the contents are checked only after
  // 1.
  EXPECT_LE(reads, 1);
  for (const LOGFONTA* copy : seen) EXPECT_EQ(copy, first);
  if (reads == 1) {
    EXPECT_EQ(FaceName(*first), "Stock Sans");
    EXPECT_EQ(first->lfHeight, -13);
  }
}

TEST(StoredFontTest, AStoredRecordOfSixtyBytesIsUsedWhenAsked) {
  // Comes before prefs, so the stored values go to the temporary registry, which is also destroyed
  // after prefs.
  zr::TemporaryRegistry registry;
  ZRPrefsFile_FontPrefs prefs;
  FakeFonts fonts;
  fonts.fonts[SHIFTJIS_CHARSET] = {Font("MS UI Gothic", 128)};
  LOGFONTA stored;
  stored.lfHeight = -20;
  zr::ui::SetFaceName(stored, "IPAGothic");
  // A LOGFONTA record is 60 bytes: five 4-byte numbers, eight single bytes and 32 bytes of face
  // name. A shorter value is not used in part but passed over.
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

// Describes a scalable face that covers Latin, as Japanese fonts usually do as well; a test that
// needs a face without Latin clears the flag. A Japanese face is thus a candidate for ANSI
// requests too.
zr::ui::InstalledFace Face(const std::string& family, int weight, bool japanese, bool proportional = true) {
  zr::ui::InstalledFace face;
  face.family = family;
  face.scalable = true;
  face.weight = weight;
  face.proportional = proportional;
  face.latin = true;
  face.japanese = japanese;
  return face;
}

TEST(InstalledFontEnvironmentTest, EnumeratesTheFacesOfACharacterSetWithTheirCoverage) {
  zr::ui::InstalledFace hangul = Face("NanumGothic", 400, false);
  hangul.korean = true;
  hangul.latin = false;
  InstalledFontEnvironment fonts({Face("DejaVu Sans", 700, false), Face("IPAGothic", 400, true, false), hangul}, 10,
                                 96);
  auto names = [&](BYTE charset) {
    std::vector<std::string> result;
    for (const FontCandidate& font : fonts.EnumerateFonts(charset))
      result.push_back(FaceName(font.logFont) + "/" + std::to_string(font.logFont.lfCharSet));
    return result;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names(SHIFTJIS_CHARSET), (Names{"IPAGothic/128"}));
  EXPECT_EQ(names(HANGEUL_CHARSET), (Names{"NanumGothic/129"}));
  // A candidate takes the character set that was asked for, so IPAGothic is listed with 0 here.
  // Under DEFAULT_CHARSET it takes one from its own coverage, 128 for Japanese, although it covers
  // Latin too.
  EXPECT_EQ(names(ANSI_CHARSET), (Names{"DejaVu Sans/0", "IPAGothic/0"}));
  EXPECT_EQ(names(DEFAULT_CHARSET), (Names{"DejaVu Sans/0", "IPAGothic/128", "NanumGothic/129"}));
  EXPECT_TRUE(names(CHINESEBIG5_CHARSET).empty());
  EXPECT_TRUE(names(222).empty()) << "a set of no known language has no faces";

  FontCandidate bold = CandidateOfFace(Face("DejaVu Sans", 700, false), ANSI_CHARSET);
  EXPECT_EQ(bold.weight, 700);
  EXPECT_EQ(bold.pitchAndFamily, TMPF_FIXED_PITCH) << "the bit marks variable pitch";
  EXPECT_EQ(bold.codePageBits, 0u);
  FontCandidate gothic = CandidateOfFace(Face("IPAGothic", 400, true, false), SHIFTJIS_CHARSET);
  EXPECT_EQ(gothic.pitchAndFamily, 0);
  EXPECT_EQ(gothic.codePageBits, 1u << 17);
  EXPECT_TRUE(fonts.UsesCodePageBits());
}

TEST(InstalledFontEnvironmentTest, ChoosesFacesForEachLanguage) {
  zr::ui::InstalledFace italic = Face("IPAPGothic", 400, true);
  italic.italic = true;
  InstalledFontEnvironment fonts(
      {Face("DejaVu Sans", 400, false), Face("DejaVu Sans", 700, false), Face("DejaVu Sans Mono", 400, false, false),
       Face("IPAGothic", 400, true, false), Face("IPAPGothic", 400, true), italic},
      16, 96);
  // Japanese: the proportional IPA face (face score 4 and the Japanese coverage twice); the
  // italic one after it has the same score but is no nearer to regular weight.
  LOGFONTA japanese = GetDefaultInterfaceFont(fonts, SHIFTJIS_CHARSET);
  // IPAGothic, listed before it, reaches 3 for its name and 2 for its coverage. IPAPGothic reaches
  // 4 and 2 and replaces it, 6 against 5.
  EXPECT_EQ(FaceName(japanese), "IPAPGothic");
  EXPECT_EQ(japanese.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(japanese.lfItalic, 0);
  EXPECT_EQ(japanese.lfHeight, -19) << "16 points are kept to 14";
  // No Korean face: the search over every face, where Japanese coverage still counts twice and
  // no face name scores; the first of the equal IPA faces stays.
  EXPECT_EQ(FaceName(ChooseFontForCharset(fonts, HANGEUL_CHARSET)), "IPAGothic");

  InstalledFontEnvironment latinOnly(
      {Face("DejaVu Sans Mono", 400, false, false), Face("DejaVu Sans", 700, false), Face("DejaVu Sans", 400, false)},
      10, 96);
  LOGFONTA english = ChooseFontForCharset(latinOnly, ANSI_CHARSET);
  EXPECT_EQ(FaceName(english), "DejaVu Sans");
  // Both faces have the same name here: on a tie the name only must not sort later, it need not
  // sort earlier.
  EXPECT_EQ(english.lfWeight, 400) << "the regular face replaces the bold one kept first";
}

TEST(InstalledFontEnvironmentTest, LatinTextGetsAProportionalLatinFaceWhateverCoversJapanese) {
  // The faces in the order the configuration lists them (by family): the fixed-width Japanese
  // face covers Latin letters too and comes before the proportional one.
  const std::vector<zr::ui::InstalledFace> installed = {
      Face("DejaVu Sans", 700, false), Face("DejaVu Sans", 400, false), Face("DejaVu Sans Mono", 400, false, false),
      Face("IPAGothic", 400, true, false), Face("IPAPGothic", 400, true)};
  // No listed Latin face: the proportional one of equal score wins over the fixed ones before it.
  const std::vector<zr::ui::InstalledFace> unlisted = {Face("Liberation Mono", 400, false, false),
                                                       Face("Liberation Sans", 400, false),
                                                       Face("Noto Sans Mono CJK JP", 400, true, false)};
  struct Case {
    const char* what;
    std::vector<zr::ui::InstalledFace> faces;
    BYTE charset;
    const char* chosen;
  } cases[] = {
      {"English", installed, ANSI_CHARSET, "DejaVu Sans"},
      {"Russian", installed, RUSSIAN_CHARSET, "DejaVu Sans"},
      {"Japanese as before", installed, SHIFTJIS_CHARSET, "IPAPGothic"},
      {"Korean falls back to every face as before", installed, HANGEUL_CHARSET, "IPAGothic"},
      {"English without a listed face", unlisted, ANSI_CHARSET, "Liberation Sans"},
      {"Japanese without a listed face", unlisted, SHIFTJIS_CHARSET, "Noto Sans Mono CJK JP"},
  };
  for (const Case& c : cases) {
    std::vector<zr::ui::InstalledFace> faces = c.faces;
    // Face sets no Cyrillic coverage. Giving it to the Latin faces lets the Russian case find
    // candidates of its own set instead of depending on the fallback.
    if (c.charset == RUSSIAN_CHARSET)
      for (zr::ui::InstalledFace& face : faces) face.cyrillic = face.latin;
    InstalledFontEnvironment fonts(faces, 10, 96);
    LOGFONTA font = ChooseFontForCharset(fonts, c.charset);
    EXPECT_EQ(FaceName(font), c.chosen) << c.what;
  }
}

TEST(InstalledFontEnvironmentTest, TheInstalledJapaneseFaceIsChosenForJapanese) {
  // Reads the fonts of the machine the test runs on, unlike the lists above, so it holds only
  // where the expected IPA face is installed.
  InstalledFontEnvironment fonts(zr::ui::ListInstalledFaces(), 10, 96);
  LOGFONTA font = GetDefaultInterfaceFont(fonts, SHIFTJIS_CHARSET);
  EXPECT_EQ(FaceName(font), "IPAPGothic");  // the setup installs the IPA Gothic faces
  EXPECT_EQ(font.lfHeight, -13);
}

TEST(StoredFontTest, TheWideNameFindsTheValueNamedInTheAnsiCodePage) {
  zr::TemporaryRegistry registry;
  ZRPrefsFile_FontPrefs prefs;
  FakeFonts fonts;
  LOGFONTA stored;
  stored.lfHeight = -15;
  zr::ui::SetFaceName(stored, "Stored Face");
  std::vector<BYTE> record = zr::ui::LogFontToRecord(stored);
  // The value is stored under the name's bytes in the ANSI code page. A narrow literal would carry
  // the bytes of the source's encoding, which may differ for ñ, and the lookup by the wide name
  // could then miss it.
  std::string name = zr::FromUtf16(u"Español", CP_ACP);
  prefs.SetBinaryValue(name.c_str(), record.data(), record.size());
  EXPECT_EQ(FaceName(GetLanguageLogFont(fonts, prefs, u"Español", true)), "Stored Face");
  EXPECT_EQ(FaceName(GetLanguageLogFont(fonts, prefs, u"Español", false)), "Sans");
}

}  // namespace
