// The Japanese side of a chosen alternative: which inflection row of its conjugation table a
// clicked word stands in, what follows the inflection and what its dictionary form is; and the
// chosen translation put into that inflection.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/generation/alternate_words_session.h"

namespace zr {

// The inflection row (of conjugation table 0 for word class 2, table 1 for class 3) that `word`
// (Shift-JIS) stands in, with `info` giving its class code (low byte of trgPOS), feature bits and
// romanised stem length; -1 when the class has no table, the stem length is unknown or too long,
// or no row fits. `lemma` receives the dictionary form (the word itself on -1, keeping the word's
// own stem characters otherwise), `tail` what follows the matched ending (empty unless a row fit
// and left something over). A w-row stem length that leaves less than one character of the word
// throws ComError(E_INVALIDARG).
int16_t AnalyseTargetWord(std::string& lemma, std::string& tail, const std::string& word, const AltWordInfo& info,
                          int wordClass);

// Where an expected ending begins at the end of `word` (both Shift-JIS): the byte position from
// which a replacement ending is written, leaving out its first `skip` characters (0 when the word
// ends with the whole ending; the ending's length, at the word's end, when it does not or the word
// is shorter). An ASCII ending that reaches back over the word's last wide character is aligned
// with the single-byte tail after it.
size_t AlignEnding(const std::string& word, const std::string& ending, size_t& skip);

// The Japanese (Shift-JIS) of the chosen translation `pair` in the inflection of `word` (one of
// the session's target forms, with its `info`; another word is taken as the clicked one), and in
// `outInfo` the new word's category code with the row's feature bits, stem length, source part of
// speech and dictionary priority. Without a pair: no text, stem length unknown, no priority. A
// word whose inflection row the chosen word's table lacks throws ComError(E_INVALIDARG).
std::optional<std::string> GenerateChosenInflection(AltWordInfo& outInfo, const std::string& word,
                                                    const AltWordInfo& info, const AlternateWordsSession& session,
                                                    const DictHandlePair* pair);

}  // namespace zr
