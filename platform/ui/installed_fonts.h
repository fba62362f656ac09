// The fonts installed on the system, as the font configuration (fontconfig) lists them: each
// face's family, style and which of the East Asian scripts it covers.
#pragma once

#include <string>
#include <vector>

namespace zr::ui {

struct InstalledFace {
  std::string family;  // the first family name the font gives ("IPAGothic", "DejaVu Sans")
  bool scalable = false;
  int weight = 400;  // on the 100 (thin) to 900 (black) scale of font records; 400 regular
  bool italic = false;
  bool proportional = true;  // false for monospaced and dual-width (CJK monospaced) faces
  // The languages the face covers.
  bool latin = false;
  bool cyrillic = false;
  bool arabic = false;
  bool japanese = false;
  bool simplifiedChinese = false;
  bool korean = false;
  bool traditionalChinese = false;
};

// Every face of the process's font configuration, sorted by family, then weight, then upright
// before italic, so the order does not depend on the configuration's cache. Empty when the
// configuration cannot be loaded.
std::vector<InstalledFace> ListInstalledFaces();

// The faces of the given font files alone, through a configuration of their own (files that are
// not fonts are skipped), sorted the same way.
std::vector<InstalledFace> ListFacesOfFiles(const std::vector<std::string>& files);

}  // namespace zr::ui
