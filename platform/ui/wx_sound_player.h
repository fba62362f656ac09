// The sound player over the toolkit's sounds: WAVE resources of the program's resource table
// played from memory, once or looping. Without an audio device nothing plays and nothing fails.
#pragma once

#include <memory>

#include "platform/ui/sound_player.h"

class wxSound;

namespace zr::ui {

constexpr const char* kWaveResourceType = "WAVE";

class WxSoundPlayer : public SoundPlayer {
 public:
  WxSoundPlayer();
  ~WxSoundPlayer() override;
  void Play(const std::string& name, bool loop) override;
  void Stop() override;

 private:
  std::unique_ptr<wxSound> playing_;
};

}  // namespace zr::ui
