// The programs' icons.
#include "appframework/program_icons.h"

#include <cstdlib>

namespace {

constexpr int kInset = 1;        // transparent border around the square
constexpr int kCorner = 5;       // radius of the square's rounded corners
constexpr int kStroke = 4;       // thickness of the Z's strokes
constexpr int kLetterInset = 7;  // the Z's distance from the icon's edges

bool InRoundedSquare(int x, int y) {
  const int low = kInset, high = kProgramIconSize - 1 - kInset;
  if (x < low || x > high || y < low || y > high) return false;
  // Distance into the corner regions, measured from the corner circles' centres.
  const int cx = x < low + kCorner ? low + kCorner : (x > high - kCorner ? high - kCorner : x);
  const int cy = y < low + kCorner ? low + kCorner : (y > high - kCorner ? high - kCorner : y);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kCorner * kCorner;
}

bool InLetter(int x, int y) {
  const int low = kLetterInset, high = kProgramIconSize - 1 - kLetterInset;
  if (x < low || x > high || y < low || y > high) return false;
  if (y < low + kStroke || y > high - kStroke) return true;  // top and bottom bars
  // The diagonal from the top right to the bottom left.
  const int along = high - (y - low);
  return std::abs(x - along) < kStroke / 2 + 1;
}

// A small red dot in the top right corner, clear of the letter.
bool InDot(int x, int y) {
  const int cx = kProgramIconSize - 6, cy = 5;
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 4;
}

}  // namespace

std::string DrawProgramIcon(const std::string& colour) {
  const std::string size = std::to_string(kProgramIconSize);
  std::string xpm = size + " " + size + " 4 1\n";
  xpm += "  c None\np c " + colour + "\nz c #FFFFFF\nr c #BC002D\n";
  for (int y = 0; y < kProgramIconSize; ++y) {
    std::string row(kProgramIconSize, ' ');
    for (int x = 0; x < kProgramIconSize; ++x) {
      if (!InRoundedSquare(x, y)) continue;
      row[x] = InDot(x, y) ? 'r' : (InLetter(x, y) ? 'z' : 'p');
    }
    xpm += row + "\n";
  }
  return xpm;
}

void AddProgramIcon(zr::ui::ResourceTable& table, int number, const std::string& colour) {
  table.Add("ICON", zr::ui::NumberedResourceName(number), DrawProgramIcon(colour));
}

const std::string* FindProgramIcon(const zr::ui::ResourceTable& table, int number) {
  return table.Find("ICON", zr::ui::NumberedResourceName(number));
}
