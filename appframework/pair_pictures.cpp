// The language-pair pictures.
#include "appframework/pair_pictures.h"

#include <cctype>

namespace {

// Draws an XPM picture for each ordered pair of different languages, plus a grey one, and files
// them in a resource table. AddPairPictures walks the language list against itself and hands each
// pair's two colours to Picture. Adding and finding both pass the name through Lower, so the
// stored key and the looked-up key agree.
struct Language {
  const char* name;
  const char* colour;
};

constexpr Language kLanguages[] = {
    {"Chinese", "#D52B1E"}, {"English", "#1F3A93"},  {"French", "#0055A4"}, {"German", "#FFCE00"},
    {"Italian", "#009246"}, {"Japanese", "#BC002D"}, {"Korean", "#003478"}, {"Portuguese", "#006600"},
    {"Spanish", "#F1BF00"}, {"Russian", "#6A0DAD"},
};

std::string Lower(std::string text) {
  // tolower is undefined for negative values, so the char is made unsigned first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Two 16 × 12 blocks two pixels in from the edges, an arrow between them, white (the colour the
// chooser draws as transparent) around.
std::string Picture(const char* source, const char* target) {
  std::string xpm = std::to_string(kPairPictureWidth) + " " + std::to_string(kPairPictureHeight) + " 4 1\n";
  xpm += std::string("  c #FFFFFF\ns c ") + source + "\nt c " + target + "\na c #404040\n";
  for (int y = 0; y < kPairPictureHeight; ++y) {
    std::string row(kPairPictureWidth, ' ');
    const bool inBlock = y >= 2 && y < 14;
    for (int x = 0; x < kPairPictureWidth; ++x) {
      if (inBlock && x >= 2 && x < 17) row[x] = 's';
      if (inBlock && x >= 23 && x < 38) row[x] = 't';
    }
    // The arrow: a shaft on the middle rows and a head pointing right.
    if (y == 7 || y == 8)
      for (int x = 18; x < 21; ++x) row[x] = 'a';
    // Rows 4 to 11 give 0, 1, 2, 3, 3, 2, 1, 0 and the other rows a negative number, which draws
    // no head.
    const int head = y < 8 ? y - 4 : 11 - y;
    // On rows 7 and 8 the value 3 would reach column 23, the target block's first; the x < 23
    // bound stops it.
    if (head >= 0)
      for (int x = 20; x <= 20 + head && x < 23; ++x) row[x] = 'a';
    xpm += row + "\n";
  }
  return xpm;
}

}  // namespace

void AddPairPictures(zr::ui::ResourceTable& table) {
  for (const Language& source : kLanguages)
    for (const Language& target : kLanguages)
      if (&source != &target)
        table.Add("BITMAP", Lower(std::string("LanguagePickerBM_") + source.name + target.name),
                  Picture(source.colour, target.colour));
  table.Add("BITMAP", Lower("LanguagePickerBM_Unknown"), Picture("#C0C0C0", "#C0C0C0"));
}

const std::string* FindPairPicture(const zr::ui::ResourceTable& table, const std::string& name) {
  return table.Find("BITMAP", Lower(name));
}
