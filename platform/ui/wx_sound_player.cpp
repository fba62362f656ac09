// Playing the program's WAVE resources through wxSound.
#include "platform/ui/wx_sound_player.h"

#include <wx/log.h>
#include <wx/sound.h>

#include "platform/ui/resource_table.h"

namespace zr::ui {

WxSoundPlayer::WxSoundPlayer() = default;

WxSoundPlayer::~WxSoundPlayer() { Stop(); }

void WxSoundPlayer::Play(const std::string& name, bool loop) {
  Stop();
  const std::string* wave = ResourceTable::Program().Find(kWaveResourceType, name);
  if (!wave) return;
  // No audio device: the toolkit logs its complaint, which the user is not shown.
  wxLogNull quiet;
  auto sound = std::make_unique<wxSound>();
  if (!sound->Create(wave->size(), wave->data()) || !sound->IsOk()) return;
  if (sound->Play(wxSOUND_ASYNC | (loop ? wxSOUND_LOOP : 0))) playing_ = std::move(sound);
}

void WxSoundPlayer::Stop() {
  if (!playing_) return;
  wxSound::Stop();
  playing_.reset();
}

}  // namespace zr::ui
