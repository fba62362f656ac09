// The case particle before a word of a translated sentence, changed to the one a chosen
// alternative governs (one verb takes its object with wo, another with ni).
#pragma once

#include <string>
#include <vector>

#include "comdata/sentence_word_info.h"
#include "engine/generation/alternate_words_session.h"

namespace zr {

// The romanised particle of a case frame ("(name +particle :category) ..."): that of the last
// group, or of the one before it when the last is a deleted-preposition group; empty when the
// group has none or its category is not Nom, Acc, PostP or Gen.
std::string ParticleOfFrame(const std::string& frame);

// For a verb or adjective `entry` (the sentence's record of the replaced word, with its source
// part of speech from before the change) of a particle-taking code whose chosen alternative is of
// the same coarse category: the particle written just before the word's first target extent,
// when it is one of the alternatives' particles (wo by default), becomes the chosen one's (wo by
// default), and every later extent of `words` moves by the change in length. Anything missing
// leaves the sentence as it is; a word placed outside the sentence, or too near its start for the
// particle found before it, throws ComError(E_INVALIDARG).
void AdjustParticleForChoice(const SharedWordEntry& entry, const std::vector<DictHandlePair>& alternatives,
                             const DictHandlePair& chosen, SentenceWordInfo& words, std::u16string& sentence);

}  // namespace zr
