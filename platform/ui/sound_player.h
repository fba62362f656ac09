// Short sounds of the program's own, played by name: once or looping until stopped or replaced
// by the next sound. A player without an audio device plays nothing.
#pragma once

#include <string>
#include <vector>

namespace zr::ui {

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Starts the sound, ending the one playing; an unknown name only ends it.
  virtual void Play(const std::string& name, bool loop) = 0;
  // Ends the sound playing, if any.
  virtual void Stop() = 0;
};

// A player that notes what it was asked: "play NAME", "loop NAME", "stop".
class RecordingSoundPlayer : public SoundPlayer {
 public:
  void Play(const std::string& name, bool loop) override { calls.push_back((loop ? "loop " : "play ") + name); }
  void Stop() override { calls.push_back("stop"); }
  std::vector<std::string> calls;
};

}  // namespace zr::ui
