// The learning slider without a window: positions on the track, thumb pictures, weights at a
// point, double-click values, hover texts and the thumb pictures' resources.
#include "dictworkbench/panes/learning_slider.h"

#include <gtest/gtest.h>

#include "platform/kernel/code_pages.h"

namespace {

// On a track from 4 to 96, value 0.5 lies three quarters along: 4 + 0.75 * 92 = 73. At -0.99 the
// result is 4.46, which becomes pixel 4.
TEST(LearningSliderTest, PositionsOnTheTrackAndBack) {
  // Track 4..96: the ends map to exactly -1 and +1, and back.
  const struct {
    float value;
    int x;
  } cases[] = {{-1.0f, 4}, {0.0f, 50}, {1.0f, 96}, {0.5f, 73}, {-0.99f, 4}};
  for (const auto& c : cases) EXPECT_EQ(LearningScaleX(4, 96, c.value), c.x) << c.value;
  EXPECT_EQ(LearningValueAt(4, 4, 97), -1.0f);
  EXPECT_EQ(LearningValueAt(97, 4, 97), 1.0f);
  EXPECT_EQ(LearningValueAt(-300, 4, 97), -1.0f) << "clamped into the track";
  EXPECT_EQ(LearningValueAt(3000, 4, 97), 1.0f);
  EXPECT_FLOAT_EQ(LearningValueAt(50, 0, 100), 0.0f);
  // Left and right are equal here, so there is no length to divide by, and the lowest value is
  // returned.
  EXPECT_EQ(LearningValueAt(5, 5, 5), -1.0f) << "a track without length";
}

// A thumb is highlighted when its index equals the highlighted one. That gives 137, or 138 at
// exactly -1, and being disabled overrides both with 139.
TEST(LearningSliderTest, ThumbPictureByValueIndexAndState) {
  const struct {
    float value;
    int index, highlighted;
    bool disabled;
    int bitmap;
  } cases[] = {
      {0.3f, 0, -1, false, 136},    {0.3f, 0, 0, false, 137}, {0.3f, 1, 0, false, 136}, {-1.0f, 0, 0, false, 138},
      {-0.999f, 0, -1, false, 136}, {-1.0f, 0, 0, true, 139}, {0.3f, 0, 0, true, 139},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ThumbBitmapFor(c.value, c.index, c.highlighted, c.disabled), c.bitmap) << c.value << " " << c.index;
}

// The thumb is 11 by 15, centred at x = 2, 52 and 102 for -1, 0 and 1, so at the ends it sticks
// out past the slider. Vertically, (20 - 15) / 2 puts its top at 2. An unknown value gets an empty
// rectangle, which no point can hit.
TEST(LearningSliderTest, ThumbHitRectangles) {
  const RECT slider{0, 0, 103, 20};
  EXPECT_EQ(ThumbHitRect(slider, -1.0f, 11, 15), (RECT{-3, 2, 8, 17}));
  EXPECT_EQ(ThumbHitRect(slider, 0.0f, 11, 15), (RECT{47, 2, 58, 17}));
  EXPECT_EQ(ThumbHitRect(slider, 1.0f, 11, 15), (RECT{97, 2, 108, 17}));
  EXPECT_EQ(ThumbHitRect(slider, kUnknownLearning, 11, 15), RECT{});
}

// The result tells whether anything changed: true while "Past" still differs, false once the known
// values agree or when none is known.
TEST(LearningSliderTest, DoubleClickSetsTheKnownValuesOnly) {
  LearningValues values{{u"Past", 0.5f}, {u"Plural", kUnknownLearning}, {u"Singular", -0.25f}};
  EXPECT_TRUE(SetKnownValues(values, -0.25f));
  EXPECT_EQ(values, (LearningValues{{u"Past", -0.25f}, {u"Plural", kUnknownLearning}, {u"Singular", -0.25f}}));
  EXPECT_FALSE(SetKnownValues(values, -0.25f)) << "nothing changes a second time";
  LearningValues unknown{{u"Past", kUnknownLearning}};
  EXPECT_FALSE(SetKnownValues(unknown, 0.5f));
  EXPECT_EQ(unknown.at(u"Past"), kUnknownLearning);
}

// At 0.0 the thumb spans x 47 to 58, so 50 hits it and 90 does not. With two values the text names
// each thumb hit, and at 0.5 "Past" has moved out of reach. With no known value the "not
// supported" text appears wherever the point is.
TEST(LearningSliderTest, HoverTexts) {
  const RECT slider{0, 0, 103, 20};
  const struct {
    LearningValues values;
    int x, y, language;
    std::u16string text;
  } cases[] = {
      {{{u"Past", 0.0f}}, 50, 10, 0, u"Learning = 0.00"},
      {{{u"Past", 0.0f}}, 50, 10, 1, u"学習 = 0.00"},
      {{{u"Past", 0.0f}}, 50, 10, 2, u"Aprendizaje = 0.00"},
      {{{u"Past", 0.0f}}, 90, 10, 0, u""},
      {{{u"Past", 0.0f}}, 50, 25, 0, u""},  // below the slider
      {{{u"Past", 0.0f}, {u"Plural", 0.0f}}, 50, 10, 2, u"Past: 0.00; Plural: 0.00"},
      {{{u"Past", 0.5f}, {u"Plural", 0.0f}}, 50, 10, 0, u"Plural: 0.00"},
      {{{u"Past", kUnknownLearning}}, 90, 10, 0, u"Learning is not supported"},
      {{}, 10, 10, 1, u"学習機能はサポートされていません。"},
      {{{u"Past", kUnknownLearning}}, 10, 10, 2, u"Aprendizaje no es aceptado"},
  };
  for (const auto& c : cases) {
    // The call narrows this rectangle to the thumb, so each case starts from a new copy.
    RECT hover = slider;
    EXPECT_EQ(LearningHoverText(c.values, slider, c.x, c.y, 11, 15, c.language, hover), c.text)
        << zr::Utf16ToUtf8(c.text);
  }
  RECT hover = slider;
  LearningHoverText({{u"Past", 0.0f}}, slider, 50, 10, 11, 15, 0, hover);
  EXPECT_EQ(hover, (RECT{47, 2, 58, 17})) << "narrowed to the thumb";
}

TEST(LearningSliderTest, ThumbPicturesAndSoundsAreInTheResources) {
  zr::ui::ResourceTable table;
  AddLearningSliderPictures(table);
  for (int number : {136, 137, 138, 139}) {
    const std::string* xpm = table.Find("BITMAP", zr::ui::NumberedResourceName(number));
    ASSERT_NE(xpm, nullptr) << number;
    // An XPM header gives width, height, colours and characters per pixel. 11 by 15 is the thumb
    // size used in the hit tests above.
    EXPECT_EQ(xpm->substr(0, 10), "11 15 3 1\n");
    EXPECT_NE(xpm->find(". c #FFFFFF"), std::string::npos) << "white around the thumb is transparent";
  }
  AddLearningSliderSounds(table);
  for (const char* sound : {"MoveWeightSound", "MoveWeightDoneSound"}) {
    const std::string* wave = table.Find("WAVE", sound);
    ASSERT_NE(wave, nullptr) << sound;
    // A WAVE file begins with this RIFF tag.
    EXPECT_EQ(wave->substr(0, 4), "RIFF");
  }
}

}  // namespace
