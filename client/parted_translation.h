// Translating one long input in parts on several of the engine's threads at once, with the output
// in the input's order: the first part not yet wholly written writes straight through as the
// engine hands its sentences over; a part after it is kept until the parts before it have ended,
// so what is kept is at most the output of the parts running ahead of it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/com/oleauto.h"

// Where the translation goes, piece by piece in the input's order; false when writing failed
// (the part being written then reports STG_E_WRITEFAULT to the engine).
using PartedOutputWriter = std::function<bool(std::u16string_view)>;

struct PartedTranslationHooks {
  // The start context of a part, from the context the part before it started with (null for the
  // first) and that part's text; called on the calling thread in the parts' order, just before the
  // part starts. Unset: every part starts without a context.
  std::function<zr::ComPtr<IDispatch>(IDispatch* previousContext, const std::u16string& previousText)> contextAfter;
  // Told the translations running whenever they change (empty once all have ended), so that
  // another thread can stop them.
  std::function<void(const std::vector<zr::ComPtr<IDispatch>>&)> running;
};

// Translates the parts `next` hands out (false: no more) through `engine` (`errors` is its error
// interface), at most `parallel` at once and none more than twice that many parts ahead of the
// first part not yet wholly written. A part that does not end normally stops the parts after it
// (their output is dropped); the parts before it are still written whole. True when every part
// ended normally. Throws zr::ComError when a translation cannot start or the engine's process
// ends or stays silent (as zr::WaitForPeerCallbacks reports it).
bool TranslateInParts(IDispatch* engine, const std::function<bool(std::u16string*)>& next, IDispatch* errors,
                      const PartedOutputWriter& write, size_t parallel, const PartedTranslationHooks& hooks = {});

// How many parts a long input is translated in at once: the processors this process may run on,
// at most eight.
size_t ParallelTranslations();
