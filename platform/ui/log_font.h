// The font description kept per language in the registry: a 60-byte LOGFONTA record, and the
// arithmetic between point sizes and pixel heights.
//
// Registry layout (little-endian, 60 bytes):
//   offset  size  field
//    0       4    lfHeight (negative: character height in pixels; positive: cell height)
//    4       4    lfWidth
//    8       4    lfEscapement
//   12       4    lfOrientation
//   16       4    lfWeight
//   20       1    lfItalic, lfUnderline, lfStrikeOut, lfCharSet, lfOutPrecision,
//   ...           lfClipPrecision, lfQuality, lfPitchAndFamily (one byte each, offsets 20-27)
//   28      32    lfFaceName, zero-terminated
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/types.h"

constexpr size_t LF_FACESIZE = 32;
constexpr size_t kLogFontRecordSize = 60;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr BYTE HANGEUL_CHARSET = 129;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE CHINESEBIG5_CHARSET = 136;

constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;

struct LOGFONTA {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

namespace zr::ui {

// The record of a registry value: nothing unless it is exactly 60 bytes. The face name always
// ends in a zero (the last byte is forced to one), so a value without a terminator is safe.
std::optional<LOGFONTA> LogFontFromRecord(const std::vector<BYTE>& record);
std::vector<BYTE> LogFontToRecord(const LOGFONTA& font);

// The face name up to its terminator; SetFaceName keeps at most 31 bytes and the terminator.
std::string FaceName(const LOGFONTA& font);
void SetFaceName(LOGFONTA& font, std::string_view face);

// Points of a character height given in pixels at `dpi` pixels per inch (pixels × 72 / dpi,
// rounded); nothing when the height is negative or dpi is not positive.
std::optional<int> PointSizeOfPixels(LONG pixels, int dpi);
// Points of a record's negative height (-lfHeight × 72 / dpi). Nothing for a height that is not
// negative (its size depends on the font's metrics) or whose negation overflows.
std::optional<int> PointSizeOfHeight(const LOGFONTA& font, int dpi);
// The negative height that asks for a character height of `points` at `dpi`.
LONG HeightOfPointSize(int points, int dpi);

}  // namespace zr::ui
