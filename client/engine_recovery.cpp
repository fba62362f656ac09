// Going on after the engine's process has ended.
#include "client/engine_recovery.h"

#include <algorithm>

#include "client/ui_language.h"
#include "platform/kernel/synchronization.h"
#include "platform/rpc/connection.h"

// Separates a connection that broke from one that merely timed out, since the person is told
// different things. Results such as E_FAIL fall to the default and are no loss of the engine.
EngineLoss EngineLossOf(HRESULT hr) {
  switch (hr) {
    case RPC_E_SERVER_DIED:
    case RPC_E_SERVER_DIED_DNE:
    case RPC_E_DISCONNECTED:
    case RPC_E_CONNECTION_TERMINATED: return EngineLoss::kStopped;
    case RPC_E_TIMEOUT: return EngineLoss::kNotAnswering;
    default: return EngineLoss::kNone;
  }
}

bool EngineProcessGone(IUnknown* object) {
  HANDLE lost = object ? zr::PeerLostEvent(object) : nullptr;
  // A wait of 0 only polls the event, so the caller is never held up. A null event gives false.
  return lost && WaitForSingleObject(lost, 0) == WAIT_OBJECT_0;
}

std::string EngineLossText(EngineLoss loss, int language) {
  switch (loss) {
    case EngineLoss::kNone: return {};
    case EngineLoss::kStopped:
      return PickUIText(language,
                        "The translation engine has stopped. A new one will be started when it is next needed.",
                        "翻訳エンジンが停止しました。次に必要になったときに新しい翻訳エンジンを起動します。",
                        "La máquina de traducción se ha detenido. Se iniciará una nueva cuando vuelva a necesitarse.");
    case EngineLoss::kNotAnswering: {
      // Rounds up to whole seconds: a limit of 1500 ms gives (1500 + 999) / 1000 = 2, and a limit
      // below a second is not shown as 0.
      const std::string seconds = std::to_string((zr::rpc::CallTimeLimit() + 999) / 1000);
      return PickByUILanguage<std::string>(
          language,
          "The translation engine did not answer for " + seconds +
              " seconds and has been given up. A new one will be started when it is next needed.",
          "翻訳エンジンが " + seconds +
              " 秒間応答しなかったため、使用を中止しました。次に必要になったときに新しい翻訳エンジンを起動します。",
          "La máquina de traducción no respondió durante " + seconds +
              " segundos y se ha abandonado. Se iniciará una nueva cuando vuelva a necesitarse.");
    }
  }
  return {};
}

// Members are initialised in the order of their declaration, so clock_ is ready when lastHeard_
// calls it. The silence is counted from construction.
TranslationWatch::TranslationWatch(IUnknown* engine, uint32_t limitMs, Clock clock)
    : engine_(engine),
      lost_(engine ? zr::PeerLostEvent(engine) : nullptr),
      limitMs_(limitMs ? limitMs : zr::rpc::CallTimeLimit()),
      clock_(clock ? std::move(clock) : Clock([] { return static_cast<uint32_t>(GetTickCount()); })),
      lastHeard_(clock_()) {}

// Restarts the count of silence but leaves a loss already found in place.
void TranslationWatch::NoteProgress() { lastHeard_ = clock_(); }

EngineLoss TranslationWatch::Check() {
  if (loss_ != EngineLoss::kNone) return loss_;
  // Tested before the silence, so an engine that has ended is reported as stopped even when the
  // limit has passed too.
  if (lost_ && WaitForSingleObject(lost_, 0) == WAIT_OBJECT_0) {
    loss_ = EngineLoss::kStopped;
  } else if (clock_() - lastHeard_ >= limitMs_) {  // unsigned: right across the 32-bit wrap
    loss_ = EngineLoss::kNotAnswering;
    // The engine is taken for hung as a call to it would be: its connection closes, so that
    // releasing its objects or calling them later never waits on it.
    if (zr::rpc::RemoteObjectChannel* channel = zr::rpc::RemoteChannelOf(engine_.Get())) channel->connection().Close();
  }
  return loss_;
}

DWORD TranslationWatch::MillisecondsLeft() const {
  const uint32_t silent = clock_() - lastHeard_;
  // The comparison keeps the unsigned subtraction from wrapping. With a limit of 60000 and 45000
  // ms of silence, 15000 are left.
  return silent >= limitMs_ ? 0 : limitMs_ - silent;
}
