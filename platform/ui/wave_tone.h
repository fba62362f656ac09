// Short tones as WAVE files in memory (16-bit mono PCM), the program's own sounds.
#pragma once

#include <string>

namespace zr::ui {

// A sine tone of `frequency` Hz lasting `milliseconds` at `sampleRate`, at `volume` (0 .. 1) of
// full scale, faded in and out over its first and last 5 ms so that it does not click.
std::string MakeToneWave(double frequency, int milliseconds, int sampleRate = 22050, double volume = 0.3);

}  // namespace zr::ui
