// Going on after the engine's process has ended: telling a lost engine from other failures,
// watching a background translation for its engine's end or its silence, and the words the person
// is told. The owner of the current engine (TranslationEngineSuiteOwner) drops a lost engine with
// RecoverFromEngineLoss and tells the person once; its next use of the engine starts a new one.
//
// How a program wires it in:
//  - A background translation: when it starts, make a TranslationWatch over the engine; call
//    NoteProgress from every call the engine makes on the program's source, sinks and progress
//    object; while the translation runs, ask Check (at idle time, or after waiting on LostEvent
//    for at most MillisecondsLeft). Any answer but kNone: let the translation go without calling
//    it again and hand the answer to the owner's RecoverFromEngineLoss.
//  - Any other call to the engine or to an object it made that fails: hand
//    EngineLossOf(the failure) to RecoverFromEngineLoss; true means the failure was the engine's
//    end, the person knows of it, and the program goes on quietly (a command throws
//    SilentErrorException).
//  - Nothing more between calls: the owner's next GetCurrentEngine finds an engine whose process
//    has gone by itself (also after the person chose the engine again) and starts a new one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/com/com_ptr.h"
#include "platform/com/oleauto.h"
#include "platform/kernel/types.h"

// What became of the engine a program was using.
enum class EngineLoss {
  kNone,          // it lives (or the failure was of another kind)
  kStopped,       // its process ended: killed, crashed or gone
  kNotAnswering,  // it said nothing for the call time limit and was given up as hung
};

// The loss a failed engine call's result stands for: kStopped for a peer that ended or closed
// (RPC_E_SERVER_DIED, RPC_E_SERVER_DIED_DNE, RPC_E_DISCONNECTED, RPC_E_CONNECTION_TERMINATED),
// kNotAnswering for RPC_E_TIMEOUT, kNone for every other result.
EngineLoss EngineLossOf(HRESULT hr);

// Whether the process serving `object` has ended (or its connection was closed); never for an
// object of this process or for null.
bool EngineProcessGone(IUnknown* object);

// What the person is told of the loss, in the interface language `language` (0 English,
// 1 Japanese, any other Spanish); "" for kNone. kNotAnswering names the call time limit waited.
std::string EngineLossText(EngineLoss loss, int language);

// Watches one background translation of an engine: it ends as a loss when the engine's process
// ends or when the engine makes no call back for the limit. User-interface thread only.
class TranslationWatch {
 public:
  using Clock = std::function<uint32_t()>;
  // `engine` runs the translation (held, so that its connection can be found again); `limitMs` 0
  // takes the process's call time limit. The clock answers milliseconds (GetTickCount by default).
  explicit TranslationWatch(IUnknown* engine, uint32_t limitMs = 0, Clock clock = {});
  // The engine called back (read the source, wrote, reported progress, said Done).
  void NoteProgress();
  // kNone while the engine's process lives and it called back within the limit; kStopped once the
  // process has ended; kNotAnswering once it has been silent for the limit (its connection is
  // then closed, so that no call waits on it any more). A loss, once seen, is answered again.
  EngineLoss Check();
  // For a program that waits for the translation: set (manual reset) when the engine's process
  // ends; null for an engine of this process.
  HANDLE LostEvent() const { return lost_; }
  // How long the engine may still stay silent (0 once the limit has passed).
  DWORD MillisecondsLeft() const;
  uint32_t LimitMs() const { return limitMs_; }

 private:
  zr::ComPtr<IUnknown> engine_;
  HANDLE lost_;
  uint32_t limitMs_;
  Clock clock_;
  uint32_t lastHeard_;
  EngineLoss loss_ = EngineLoss::kNone;
};
