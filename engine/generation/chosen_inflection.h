// The Japanese side of a chosen alternative: which inflection row of its conjugation table a
// clicked word stands in, what follows the inflection and what its dictionary form is.
#pragma once

#include <cstdint>
#include <string>

#include "engine/generation/alternate_words_session.h"

namespace zr {

// The inflection row (of conjugation table 0 for word class 2, table 1 for class 3) that `word`
// (Shift-JIS) stands in, with `info` giving its class code (low byte of trgPOS), feature bits and
// romanised stem length; -1 when the class has no table, the stem length is unknown or too long,
// or no row fits. `lemma` receives the dictionary form (the word itself on -1, keeping the word's
// own stem characters otherwise), `tail` what follows the matched ending (empty unless a row fit
// and left something over).
int16_t AnalyseTargetWord(std::string& lemma, std::string& tail, const std::string& word, const AltWordInfo& info,
                          int wordClass);

}  // namespace zr
