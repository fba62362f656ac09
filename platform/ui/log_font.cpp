// The 60-byte font record and point-size arithmetic.
#include "platform/ui/log_font.h"

#include <climits>
#include <cstring>

namespace zr::ui {
namespace {

// Turns the 60-byte font record into a LOGFONTA and back, and pixel heights into point sizes and
// back. ReadLong and WriteLong handle numbers byte by byte, lowest first, so the record does not
// depend on the machine's byte order. They check no bounds: LogFontFromRecord checks the size
// before reading, and LogFontToRecord allocates the full size before writing.
LONG ReadLong(const std::vector<BYTE>& bytes, size_t at) {
  uint32_t v = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
               static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
  return static_cast<LONG>(v);
}

void WriteLong(std::vector<BYTE>& bytes, size_t at, LONG value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<BYTE>(v >> (8 * i));
}

}  // namespace

std::optional<LOGFONTA> LogFontFromRecord(const std::vector<BYTE>& record) {
  if (record.size() != kLogFontRecordSize) return std::nullopt;
  LOGFONTA font;
  font.lfHeight = ReadLong(record, 0);
  font.lfWidth = ReadLong(record, 4);
  font.lfEscapement = ReadLong(record, 8);
  font.lfOrientation = ReadLong(record, 12);
  font.lfWeight = ReadLong(record, 16);
  // These pointers stand in the order of the record's bytes 20 to 27. LogFontToRecord lists the
  // same fields in the same order, and the two must change together.
  BYTE* bytes[] = {&font.lfItalic,       &font.lfUnderline,     &font.lfStrikeOut, &font.lfCharSet,
                   &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality,   &font.lfPitchAndFamily};
  for (size_t i = 0; i < 8; ++i) *bytes[i] = record[20 + i];
  std::memcpy(font.lfFaceName, record.data() + 28, LF_FACESIZE);
  font.lfFaceName[LF_FACESIZE - 1] = '\0';
  return font;
}

std::vector<BYTE> LogFontToRecord(const LOGFONTA& font) {
  std::vector<BYTE> record(kLogFontRecordSize, 0);
  WriteLong(record, 0, font.lfHeight);
  WriteLong(record, 4, font.lfWidth);
  WriteLong(record, 8, font.lfEscapement);
  WriteLong(record, 12, font.lfOrientation);
  WriteLong(record, 16, font.lfWeight);
  BYTE bytes[] = {font.lfItalic,       font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                  font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
  std::memcpy(record.data() + 20, bytes, 8);
  std::memcpy(record.data() + 28, font.lfFaceName, LF_FACESIZE);
  // Offset 59 is the last byte of the name (28 + 31), so a name that fills all 32 bytes gives up
  // its last one to the terminator.
  record[kLogFontRecordSize - 1] = 0;
  return record;
}

std::string FaceName(const LOGFONTA& font) {
  return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

void SetFaceName(LOGFONTA& font, std::string_view face) {
  size_t length = std::min(face.size(), LF_FACESIZE - 1);
  // Clearing the whole field first ends the name with a zero and leaves no tail of a longer
  // earlier name to be written into the record.
  std::memset(font.lfFaceName, 0, LF_FACESIZE);
  std::memcpy(font.lfFaceName, face.data(), length);
}

std::optional<int> PointSizeOfPixels(LONG pixels, int dpi) {
  if (pixels < 0 || dpi <= 0) return std::nullopt;
  // For example, 16 pixels at 96 dpi give 16 × 72 / 96 = 12 points.
  return MulDiv(pixels, 72, dpi);
}

std::optional<int> PointSizeOfHeight(const LOGFONTA& font, int dpi) {
  if (font.lfHeight >= 0 || font.lfHeight == INT32_MIN) return std::nullopt;
  return PointSizeOfPixels(-font.lfHeight, dpi);
}

LONG HeightOfPointSize(int points, int dpi) { return -MulDiv(points, dpi, 72); }

}  // namespace zr::ui
