// The search strip's layout: the shares of the boxes, and boxes grown to show their texts whole
// where a share would cut them.
#include "dictworkbench/panes/search_strip_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using search_strip_layout::BoxNeeds;
using search_strip_layout::LayOut;
using search_strip_layout::Place;
using search_strip_layout::Places;

bool operator==(const Place& a, const Place& b) { return a.x == b.x && a.width == b.width; }

std::string Describe(const Places& places) {
  std::string out;
  for (const Place& place : {places.target, places.mode, places.text, places.partOfSpeech, places.dictionary})
    out += "(" + std::to_string(place.x) + ", " + std::to_string(place.width) + ") ";
  return out;
}

struct LayoutCase {
  const char* what;
  int width;
  BoxNeeds target, mode, partOfSpeech;
  std::optional<BoxNeeds> dictionary;
  Places expected;  // target, mode, text, part of speech, dictionary
};

TEST(SearchStripLayoutTest, BoxesTakeTheirSharesAndGrowOnlyToShowTheirTexts) {
  const LayoutCase cases[] = {
      // 600 / 5 = 120 a box; the mode takes what the target leaves, the part of speech what the
      // dictionaries leave; the text fills the rest.
      {"texts within their shares",
       600,
       {90, 90},
       {160, 100},
       {100, 80},
       BoxNeeds{130, 110},
       {{4, 90}, {96, 150}, {248, 124}, {374, 100}, {476, 120}}},
      // The mode (150 shown, 122 given) and the dictionaries (152 shown, 120 given) grow into the
      // text down to its minimum.
      {"cut texts take the look-up text's spare width",
       600,
       {118, 118},
       {177, 150},
       {104, 104},
       BoxNeeds{175, 152},
       {{4, 118}, {124, 150}, {276, 60}, {338, 104}, {444, 152}}},
      // The part of speech's items need 120 but it shows 90: with the text at its minimum the
      // dictionaries take 14 of those 30 pixels.
      {"then what other boxes hold beyond their texts",
       600,
       {118, 118},
       {177, 150},
       {150, 90},
       BoxNeeds{175, 150},
       {{4, 118}, {124, 150}, {276, 60}, {338, 106}, {446, 150}}},
      // Nothing left to take: the box keeps its share and its text is cut.
      {"too narrow to show everything",
       300,
       {100, 100},
       {100, 100},
       {100, 100},
       BoxNeeds{100, 100},
       {{4, 60}, {66, 60}, {128, 44}, {174, 60}, {236, 60}}},
      {"without the dictionaries a quarter each",
       600,
       {90, 90},
       {200, 180},
       {100, 80},
       std::nullopt,
       {{4, 90}, {96, 200}, {298, 196}, {496, 100}, {0, 0}}},
      {"a share is at most 250 pixels",
       2000,
       {400, 100},
       {400, 100},
       {400, 100},
       BoxNeeds{400, 100},
       {{4, 250}, {256, 250}, {508, 984}, {1494, 250}, {1746, 250}}},
  };
  for (const LayoutCase& c : cases) {
    const Places places = LayOut(c.width, c.target, c.mode, c.partOfSpeech, c.dictionary ? &*c.dictionary : nullptr);
    EXPECT_TRUE(places.target == c.expected.target && places.mode == c.expected.mode &&
                places.text == c.expected.text && places.partOfSpeech == c.expected.partOfSpeech &&
                places.dictionary == c.expected.dictionary)
        << c.what << ": " << Describe(places) << "expected " << Describe(c.expected);
  }
}

}  // namespace
