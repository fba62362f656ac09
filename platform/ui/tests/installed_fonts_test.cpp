// Tests of the installed-font listing on the fonts the setup installs (IPA Gothic, DejaVu).
#include "platform/ui/installed_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>

// fontconfig loses a few bytes of its own while it reads its configuration files.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using zr::ui::InstalledFace;

const char kIpaGothic[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const char kIpaPGothic[] = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kDejaVuSansBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char kDejaVuSansMono[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const char kDejaVuSerifItalic[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Italic.ttf";

const InstalledFace* Find(const std::vector<InstalledFace>& faces, const std::string& family, int weight) {
  auto it = std::find_if(faces.begin(), faces.end(),
                         [&](const InstalledFace& f) { return f.family == family && f.weight == weight; });
  return it == faces.end() ? nullptr : &*it;
}

TEST(InstalledFontsTest, DescribesEachFaceOfTheGivenFiles) {
  std::vector<InstalledFace> faces = zr::ui::ListFacesOfFiles(
      {kDejaVuSerifItalic, kIpaPGothic, kDejaVuSansMono, kIpaGothic, kDejaVuSansBold, kDejaVuSans, "/etc/hostname"});
  ASSERT_EQ(faces.size(), 6u);  // the file that is no font is skipped
  struct Case {
    const char* family;
    int weight;
    bool italic, proportional, japanese, korean;
  } cases[] = {
      {"IPAGothic", 400, false, false, true, false},  // dual-width: fixed pitch
      {"IPAPGothic", 400, false, true, true, false},   {"DejaVu Sans", 400, false, true, false, false},
      {"DejaVu Sans", 700, false, true, false, false}, {"DejaVu Sans Mono", 400, false, false, false, false},
      {"DejaVu Serif", 400, true, true, false, false},
  };
  for (const Case& c : cases) {
    const InstalledFace* face = Find(faces, c.family, c.weight);
    ASSERT_NE(face, nullptr) << c.family << " " << c.weight;
    EXPECT_TRUE(face->scalable) << c.family;
    EXPECT_TRUE(face->latin) << c.family;
    EXPECT_EQ(face->italic, c.italic) << c.family;
    EXPECT_EQ(face->proportional, c.proportional) << c.family;
    EXPECT_EQ(face->japanese, c.japanese) << c.family;
    EXPECT_EQ(face->korean, c.korean) << c.family;
    EXPECT_FALSE(face->traditionalChinese) << c.family;
  }
  // Sorted by family, then weight: the listing does not depend on the order of the files.
  EXPECT_EQ(faces.front().family, "DejaVu Sans");
  EXPECT_EQ(faces.back().family, "IPAPGothic");
  EXPECT_TRUE(zr::ui::ListFacesOfFiles({}).empty());
  EXPECT_TRUE(zr::ui::ListFacesOfFiles({"/nonexistent/font.ttf"}).empty());
}

TEST(InstalledFontsTest, TheSystemListHoldsTheJapaneseFaceTheSetupInstalls) {
  std::vector<InstalledFace> faces = zr::ui::ListInstalledFaces();
  const InstalledFace* face = Find(faces, "IPAPGothic", 400);
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->japanese);
}

}  // namespace
