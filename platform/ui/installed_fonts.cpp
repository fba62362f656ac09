// Installed fonts through fontconfig.
#include "platform/ui/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

namespace zr::ui {

namespace {

// Lists font faces by asking fontconfig for patterns and copying each into a plain InstalledFace.
// Both public functions end in ListFaces and differ only in the configuration they pass: the
// process's current one, or a private one holding just the given files. The deleters tie each
// fontconfig object to a unique_ptr, so early returns release what was made. The results own their
// strings and outlive the font set and configuration they came from.
struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// The language set still belongs to the pattern and is not freed here. Only an exact match counts:
// fontconfig reports a font for another territory of the same language as a different result,
// which keeps zh-cn and zh-tw apart.
bool Covers(FcPattern* font, const char* language) {
  FcLangSet* languages = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) return false;
  return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) == FcLangEqual;
}

// A property the pattern lacks leaves the field at its InstalledFace default, so a font without a
// spacing entry counts as proportional.
InstalledFace FaceOfPattern(FcPattern* font) {
  InstalledFace face;
  FcChar8* family = nullptr;
  if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
    face.family = reinterpret_cast<const char*>(family);
  FcBool scalable = FcFalse;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch) face.scalable = scalable;
  int value = 0;
  // Fontconfig has its own weight scale, on which regular is 80 and bold 200; the conversion turns
  // these into 400 and 700. If neither the integer nor the double read succeeds, the weight stays
  // 400.
  if (FcPatternGetInteger(font, FC_WEIGHT, 0, &value) == FcResultMatch) {
    // Font records count weights as OpenType does (400 regular, 700 bold).
    face.weight = FcWeightToOpenType(value);
  } else {
    double weight = 0;
    if (FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) == FcResultMatch)
      face.weight = static_cast<int>(std::lround(FcWeightToOpenTypeDouble(weight)));
  }
  // Oblique faces count as italic too.
  if (FcPatternGetInteger(font, FC_SLANT, 0, &value) == FcResultMatch) face.italic = value != FC_SLANT_ROMAN;
  if (FcPatternGetInteger(font, FC_SPACING, 0, &value) == FcResultMatch) face.proportional = value == FC_PROPORTIONAL;
  face.latin = Covers(font, "en");
  face.cyrillic = Covers(font, "ru");
  face.arabic = Covers(font, "ar");
  face.japanese = Covers(font, "ja");
  face.simplifiedChinese = Covers(font, "zh-cn");
  face.korean = Covers(font, "ko");
  face.traditionalChinese = Covers(font, "zh-tw");
  return face;
}

std::vector<InstalledFace> ListFaces(FcConfig* config) {
  // A pattern without properties matches every font in the configuration.
  std::unique_ptr<FcPattern, PatternDeleter> all(FcPatternCreate());
  // The listed patterns carry only the properties named here, so one that FaceOfPattern newly
  // reads must be added to this list, or its field keeps the default.
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FAMILY, FC_SCALABLE, FC_WEIGHT, FC_SLANT, FC_SPACING, FC_LANG, nullptr));
  std::vector<InstalledFace> faces;
  if (!all || !objects) return faces;
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(config, all.get(), objects.get()));
  if (!fonts) return faces;
  for (int i = 0; i < fonts->nfont; ++i) {
    InstalledFace face = FaceOfPattern(fonts->fonts[i]);
    if (!face.family.empty()) faces.push_back(std::move(face));
  }
  // False sorts before true, so at equal family and weight upright precedes italic, and
  // fixed-width precedes proportional. Faces equal in all four keys have no set order, as
  // std::sort is not stable.
  std::sort(faces.begin(), faces.end(), [](const InstalledFace& a, const InstalledFace& b) {
    return std::tie(a.family, a.weight, a.italic, a.proportional) <
           std::tie(b.family, b.weight, b.italic, b.proportional);
  });
  return faces;
}

}  // namespace

std::vector<InstalledFace> ListInstalledFaces() {
  if (!FcInit()) return {};
  // For fontconfig a null configuration means the current one, which FcInit has loaded.
  return ListFaces(nullptr);
}

std::vector<InstalledFace> ListFacesOfFiles(const std::vector<std::string>& files) {
  std::unique_ptr<FcConfig, ConfigDeleter> config(FcConfigCreate());
  if (!config) return {};
  // The result of adding is not looked at: a file that fails adds no face, and the others are
  // still listed.
  for (const std::string& file : files)
    FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(file.c_str()));
  return ListFaces(config.get());
}

}  // namespace zr::ui
