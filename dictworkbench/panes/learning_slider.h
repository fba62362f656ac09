// The learning slider's geometry and texts without a window: where a learning weight
// (-1.0 .. +1.0, -2.0 unknown) stands on the track, which thumb picture it takes, the weight at a
// point of the track, the hover text over the thumbs, and the slider's own pictures.
#pragma once

#include <map>
#include <string>

#include "platform/ui/geometry.h"
#include "platform/ui/resource_table.h"

// The thumbs of a slider by inflection name, in name order.
using LearningValues = std::map<std::u16string, float>;

// A learning weight the engine does not know.
constexpr float kUnknownLearning = -2.0f;

// The thumb pictures (white is transparent).
constexpr int kThumbBitmap = 136;
constexpr int kThumbHighlightedBitmap = 137;
constexpr int kThumbAtMinimumBitmap = 138;
constexpr int kThumbDisabledBitmap = 139;

// The x of `value` on a track from x0 to x1.
int LearningScaleX(int x0, int x1, float value);
// The picture of the thumb of `value`, the `index`th of its slider: disabled, else the one at
// exactly -1.0, else highlighted, else plain.
int ThumbBitmapFor(float value, int index, int highlighted, bool disabled);
// Where the thumb of `value` is hit on a slider of rectangle `slider` with thumbs of the given
// size; empty for an unknown value.
RECT ThumbHitRect(const RECT& slider, float value, int thumbWidth, int thumbHeight);
// The weight at x on a track from `left` to `right`, x clamped into it: -1.0 at the left end,
// +1.0 at the right.
float LearningValueAt(int x, int left, int right);
// Sets every known value to `value`; true when any changed.
bool SetKnownValues(LearningValues& values, float value);

// The hover text at (x, y) of a slider: the values of the thumbs there ("Learning = 0.25" for a
// slider of one value, "Past: 0.25; Plural: -0.50" for several), with `hoverRect` narrowed to the
// last of those thumbs; "Learning is not supported" when no value is known; empty otherwise.
std::u16string LearningHoverText(const LearningValues& values, const RECT& slider, int x, int y, int thumbWidth,
                                 int thumbHeight, int uiLanguage, RECT& hoverRect);

// Adds the thumb pictures 136 to 139 to the table.
void AddLearningSliderPictures(zr::ui::ResourceTable& table);
// Adds the two WAVE tones: "MoveWeightSound", a low hum looped while a thumb is dragged, and
// "MoveWeightDoneSound", a short higher blip.
void AddLearningSliderSounds(zr::ui::ResourceTable& table);
