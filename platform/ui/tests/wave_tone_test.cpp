// The tones' WAVE files: a well-formed header and samples within the asked volume, faded at
// both ends.
#include "platform/ui/wave_tone.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Makes tones in memory and reads their header fields and samples back through LE, which joins
// little-endian bytes from the highest down: 40 1F gives 0x1F40 = 8000.
uint32_t LE(const std::string& data, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(data[at + i]);
  return value;
}

TEST(WaveToneTest, HeaderAndSamples) {
  const std::string wave = zr::ui::MakeToneWave(440, 100, 8000, 0.5);
  // 100 ms at 8000 samples a second are 800 samples of 2 bytes, after a 44-byte header.
  ASSERT_EQ(wave.size(), 44u + 800 * 2);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(LE(wave, 4, 4), wave.size() - 8);
  EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(LE(wave, 20, 2), 1u);  // PCM
  EXPECT_EQ(LE(wave, 22, 2), 1u);  // mono
  EXPECT_EQ(LE(wave, 24, 4), 8000u);
  EXPECT_EQ(LE(wave, 34, 2), 16u);
  EXPECT_EQ(wave.substr(36, 4), "data");
  EXPECT_EQ(LE(wave, 40, 4), 1600u);
  int peak = 0;
  for (size_t at = 44; at < wave.size(); at += 2)
    peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(LE(wave, at, 2)))));
  // Volume 0.5 allows 32768 / 2 = 16384; the lower bound shows that the fades leave the middle
  // near full strength.
  EXPECT_GT(peak, 15000);
  EXPECT_LE(peak, 16384);
  EXPECT_EQ(static_cast<int16_t>(LE(wave, 44, 2)), 0) << "faded in";
  EXPECT_EQ(static_cast<int16_t>(LE(wave, wave.size() - 2, 2)), 0) << "faded out";
}

TEST(WaveToneTest, NoLengthNoSamples) {
  // Zero and negative lengths both give the bare header.
  for (int milliseconds : {0, -5}) EXPECT_EQ(zr::ui::MakeToneWave(440, milliseconds).size(), 44u);
}

}  // namespace
