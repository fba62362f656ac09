// WAVE files of sine tones.
#include "platform/ui/wave_tone.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace zr::ui {
namespace {

// Appends the low `bytes` bytes of the value, lowest first, whatever the byte order of the host.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

std::string MakeToneWave(double frequency, int milliseconds, int sampleRate, double volume) {
  // A negative length counts as 0 and gives a header with no samples; 100 ms at 22050 gives 2205.
  const uint32_t samples = static_cast<uint32_t>(std::max(0, milliseconds)) * static_cast<uint32_t>(sampleRate) / 1000;
  const uint32_t dataBytes = samples * 2;
  std::string wave;
  wave += "RIFF";
  // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36.
  PutLE(wave, 36 + dataBytes, 4);
  wave += "WAVEfmt ";
  PutLE(wave, 16, 4);                                     // format chunk size
  PutLE(wave, 1, 2);                                      // PCM
  PutLE(wave, 1, 2);                                      // mono
  PutLE(wave, static_cast<uint32_t>(sampleRate), 4);      // samples per second
  PutLE(wave, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes per second
  PutLE(wave, 2, 2);                                      // block align
  PutLE(wave, 16, 2);                                     // bits per sample
  wave += "data";
  PutLE(wave, dataBytes, 4);
  const double fade = sampleRate * 0.005;
  for (uint32_t n = 0; n < samples; ++n) {
    // The nearer end sets the gain, so the first and last samples are silent. A tone shorter than
    // both fades never reaches full volume.
    const double edge = std::min({1.0, n / fade, (samples - 1 - n) / fade});
    const double value = std::sin(2 * std::numbers::pi * frequency * n / sampleRate) * volume * edge;
    // The signed sample keeps its two's complement bits: -1 is written as FF FF.
    PutLE(wave, static_cast<uint16_t>(static_cast<int16_t>(std::lround(value * 32767))), 2);
  }
  return wave;
}

}  // namespace zr::ui
