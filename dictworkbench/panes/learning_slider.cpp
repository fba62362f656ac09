// The learning slider's geometry, texts and pictures.
#include "dictworkbench/panes/learning_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"
#include "platform/ui/wave_tone.h"

// Maps -1..+1 linearly and cuts the fraction: on a track from 10 to 110, 0 gives 60 and 0.25 gives
// 72 (62.5 cut to 62). The unknown value -2 would land left of the track at -40, so callers must
// sort it out first.
int LearningScaleX(int x0, int x1, float value) {
  return x0 + static_cast<int>(std::trunc(static_cast<double>(x1 - x0) * (value + 1) * 0.5));
}

int ThumbBitmapFor(float value, int index, int highlighted, bool disabled) {
  if (disabled) return kThumbDisabledBitmap;
  // The exact comparison works for a dragged thumb because LearningValueAt gives precisely -1.0 at
  // the left end.
  if (value == -1.0f) return kThumbAtMinimumBitmap;
  return index == highlighted ? kThumbHighlightedBitmap : kThumbBitmap;
}

RECT ThumbHitRect(const RECT& slider, float value, int thumbWidth, int thumbHeight) {
  // An all-zero rectangle contains no point, so an unknown value can never be hovered.
  if (value == kUnknownLearning) return RECT{};
  RECT rect;
  // The thumb is centred on its value. For a slider from 0 to 103 the track runs from 2 to 102, so
  // value 0 stands at 52 and a thumb 11 wide covers 47 up to but not including 58.
  rect.left = LearningScaleX(slider.left + 2, slider.right - 1, value) - thumbWidth / 2;
  rect.top = slider.top + (slider.Height() - thumbHeight) / 2;
  rect.right = rect.left + thumbWidth;
  rect.bottom = rect.top + thumbHeight;
  return rect;
}

float LearningValueAt(int x, int left, int right) {
  // Without width there is no scale: the division below would be by zero, and std::clamp needs its
  // bounds in order.
  if (right <= left) return -1.0f;
  x = std::clamp(x, left, right);
  // The inverse of LearningScaleX: on a track from 2 to 102, x = 77 gives 75 / 100 * 2 - 1 = 0.5.
  return static_cast<float>(static_cast<double>(x - left) / (right - left) * 2 - 1);
}

// Unknown values stay unknown, and a value already equal does not count as a change, so repeating
// a call returns false.
bool SetKnownValues(LearningValues& values, float value) {
  bool changed = false;
  for (auto& [name, current] : values)
    if (current != kUnknownLearning && current != value) {
      current = value;
      changed = true;
    }
  return changed;
}

namespace {

// Right and bottom are exclusive, so thumbs that merely touch never both claim a point.
bool Contains(const RECT& rect, int x, int y) {
  return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

std::u16string Formatted(const char* format, float value) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return zr::Utf8ToUtf16(text);
}

}  // namespace

std::u16string LearningHoverText(const LearningValues& values, const RECT& slider, int x, int y, int thumbWidth,
                                 int thumbHeight, int uiLanguage, RECT& hoverRect) {
  if (!Contains(slider, x, y)) return {};
  std::u16string text;
  // Thumbs may overlap, so the loop goes on after a hit and joins the texts in name order.
  // `hoverRect` is written only on a hit and otherwise keeps the caller's value.
  for (const auto& [name, value] : values) {
    const RECT thumb = ThumbHitRect(slider, value, thumbWidth, thumbHeight);
    if (!Contains(thumb, x, y)) continue;
    hoverRect = thumb;
    if (!text.empty()) text += u"; ";
    if (values.size() == 1)
      text += Formatted(
          PickByUILanguage<const char*>(uiLanguage, "Learning = %.2f", "学習 = %.2f", "Aprendizaje = %.2f"), value);
    else
      text += name + Formatted(": %.2f", value);
  }
  const bool anyKnown =
      std::any_of(values.begin(), values.end(), [](const auto& entry) { return entry.second != kUnknownLearning; });
  // A point between the thumbs of a slider with a known value gives no text; a slider without
  // values counts as not supported.
  if (text.empty() && !anyKnown)
    text = zr::Utf8ToUtf16(PickByUILanguage<const char*>(
        uiLanguage, "Learning is not supported", "学習機能はサポートされていません。", "Aprendizaje no es aceptado"));
  return text;
}

namespace {

// An 11 x 15 thumb: a pointed slab in `face` with a `dark` outline, white around it.
std::string ThumbPicture(const char* face, const char* dark) {
  static const char* const kRows[] = {
      ".#########.", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#",
      "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#", "#ooooooooo#",
      ".#ooooooo#.", "..#ooooo#..", "...#ooo#...", "....#o#....", ".....#.....",
  };
  // The XPM header: 11 wide, 15 high, 3 colours, 1 character per pixel. It must be changed
  // together with kRows and the colour lines below.
  std::string xpm = "11 15 3 1\n. c #FFFFFF\n";
  xpm += std::string("# c ") + dark + "\no c " + face + "\n";
  for (const char* row : kRows) xpm += std::string(row) + "\n";
  return xpm;
}

}  // namespace

void AddLearningSliderPictures(zr::ui::ResourceTable& table) {
  table.Add("BITMAP", zr::ui::NumberedResourceName(kThumbBitmap), ThumbPicture("#3C78C8", "#1E3C64"));
  table.Add("BITMAP", zr::ui::NumberedResourceName(kThumbHighlightedBitmap), ThumbPicture("#F0A028", "#785014"));
  table.Add("BITMAP", zr::ui::NumberedResourceName(kThumbAtMinimumBitmap), ThumbPicture("#C83C3C", "#641E1E"));
  table.Add("BITMAP", zr::ui::NumberedResourceName(kThumbDisabledBitmap), ThumbPicture("#C0C0C0", "#808080"));
}

void AddLearningSliderSounds(zr::ui::ResourceTable& table) {
  table.Add("WAVE", "MoveWeightSound", zr::ui::MakeToneWave(220, 250, 22050, 0.12));
  table.Add("WAVE", "MoveWeightDoneSound", zr::ui::MakeToneWave(880, 70, 22050, 0.25));
}
