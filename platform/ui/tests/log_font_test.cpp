// Tests of the 60-byte font record and the point-size arithmetic.
#include "platform/ui/log_font.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using namespace zr::ui;

// Neighbouring fields get different values, so that a swap or a shifted offset shows in the bytes
// or after the way back.
TEST(LogFontRecordTest, RoundTripsEveryFieldLittleEndian) {
  LOGFONTA font;
  font.lfHeight = -16;
  font.lfWidth = 7;
  font.lfEscapement = 900;
  font.lfOrientation = -900;
  font.lfWeight = FW_BOLD;
  font.lfItalic = 1;
  font.lfUnderline = 2;
  font.lfStrikeOut = 3;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = 5;
  font.lfClipPrecision = 6;
  font.lfQuality = 7;
  font.lfPitchAndFamily = 8;
  SetFaceName(font, "Noto Sans CJK JP");

  std::vector<BYTE> record = LogFontToRecord(font);
  ASSERT_EQ(record.size(), 60u);
  // -16 is 0xFFFFFFF0 in 32 bits, stored lowest byte first.
  EXPECT_EQ(record[0], 0xF0);  // -16
  EXPECT_EQ(record[3], 0xFF);
  // The weight is the fifth four-byte field, hence offset 16. Five such fields fill 20 bytes, the
  // three style bytes follow, and the character set lands at 23.
  EXPECT_EQ(record[16], 0xBC);  // 700 = 0x2BC
  EXPECT_EQ(record[17], 0x02);
  EXPECT_EQ(record[23], SHIFTJIS_CHARSET);
  // The face name takes the last 32 bytes, 28 to 59.
  EXPECT_EQ(record[28], 'N');

  auto back = LogFontFromRecord(record);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lfHeight, -16);
  EXPECT_EQ(back->lfOrientation, -900);
  EXPECT_EQ(back->lfWeight, FW_BOLD);
  EXPECT_EQ(back->lfStrikeOut, 3);
  EXPECT_EQ(back->lfPitchAndFamily, 8);
  EXPECT_EQ(FaceName(*back), "Noto Sans CJK JP");
}

TEST(LogFontRecordTest, RefusesOtherSizesAndForcesTheTerminator) {
  EXPECT_FALSE(LogFontFromRecord(std::vector<BYTE>(59, 0)));
  EXPECT_FALSE(LogFontFromRecord(std::vector<BYTE>(61, 0)));
  EXPECT_FALSE(LogFontFromRecord({}));

  // A stored face of 32 letters and no terminator reads as its first 31.
  std::vector<BYTE> record(60, 0);
  // Fills the whole face field, leaving no zero byte to end the name.
  for (size_t i = 28; i < 60; ++i) record[i] = 'x';
  auto font = LogFontFromRecord(record);
  ASSERT_TRUE(font);
  EXPECT_EQ(FaceName(*font), std::string(31, 'x'));
}

// The field has 32 bytes and one is kept for the terminator. The same record is used twice, so
// that remains of the first name would show.
TEST(LogFontRecordTest, LongFaceNamesAreCutToThirtyOneBytes) {
  LOGFONTA font;
  SetFaceName(font, std::string(40, 'a'));
  EXPECT_EQ(FaceName(font), std::string(31, 'a'));
  SetFaceName(font, "Short");
  EXPECT_EQ(FaceName(font), "Short") << "a shorter name leaves nothing of the longer one";
}

// Points are the negated height times 72 / dpi, rounded to the nearest: 13 * 72 / 96 = 9.75 gives
// 10, and 11 gives 8.25, so 8. Zero and positive heights have no point size, nor has a dpi of 0.
TEST(PointSizeTest, ConvertsBetweenHeightsAndPoints) {
  struct Case {
    LONG height;
    int dpi;
    std::optional<int> points;
  } cases[] = {
      {-16, 96, 12}, {-13, 96, 10}, {-11, 96, 8},      {-20, 120, 12},
      {0, 96, {}},   {12, 96, {}},  {INT_MIN, 96, {}},  // its negation overflows
      {-16, 0, {}},
  };
  for (const Case& c : cases) {
    LOGFONTA font;
    font.lfHeight = c.height;
    EXPECT_EQ(PointSizeOfHeight(font, c.dpi), c.points) << c.height << " at " << c.dpi;
  }
  EXPECT_EQ(HeightOfPointSize(12, 96), -16);
  // 8 * 96 / 72 = 10.67 rounds to 11, and the sign marks a character height.
  EXPECT_EQ(HeightOfPointSize(8, 96), -11);
  EXPECT_EQ(HeightOfPointSize(14, 72), -14);
  EXPECT_EQ(PointSizeOfPixels(16, 96), 12);
  EXPECT_FALSE(PointSizeOfPixels(-1, 96));
}

}  // namespace
