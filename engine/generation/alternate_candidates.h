// Refinement and ordering of the alternatives of one word: the reference groups of particle
// readings that count as the same phrase as the best alternative, the English forms accepted as
// the same word, the phrasal filter, duplicate resolution and the report order.
#pragma once

#include <string>
#include <vector>

#include "engine/generation/alternate_words_session.h"

namespace zr {

// A candidate whose particle reading stands for the phrase, and the words of its particle part.
struct ReferenceGroup {
  int candidate = -1;
  std::vector<std::string> words;
};
using ReferenceGroups = std::vector<ReferenceGroup>;

ReferenceGroups SeedReferenceGroups(int best, const std::vector<AlternateCandidate>& candidates);
// Appends the headwords of the conjugated forms of every group's word (case-insensitively new).
void AddSourceForms(const ReferenceGroups& groups, const std::vector<AlternateCandidate>& candidates,
                    std::vector<std::string>& sourceForms);
// Drops phrasal candidates whose particles fit no group (all of them when the best is not phrasal).
void FilterPhrasalCandidates(const ReferenceGroups& groups, std::vector<AlternateCandidate>& candidates);
// Keeps one of every two live candidates of one dictionary priority with the same Japanese text.
void ResolveDuplicateCandidates(const ReferenceGroups& groups, std::vector<AlternateCandidate>& candidates,
                                const std::string& sourceWord);
// The index of the first group whose words hold the particle part's words in order; -1 for none.
int FindMatchingGroup(const std::string& particlePart, const ReferenceGroups& groups);
// Negative when a is reported before b, positive after, 0 when either order will do.
int CompareCandidates(const AlternateCandidate& a, const AlternateCandidate& b, const ReferenceGroups& groups);
// Sorts by CompareCandidates.
void SortCandidates(std::vector<AlternateCandidate>& candidates, const ReferenceGroups& groups);
// A headword stands for the source word: the exact spelling when they differ only in case,
// otherwise the same capitalisation of the first letter.
bool HeadwordMatchesSource(const std::string& sourceWord, const std::string& headword);

}  // namespace zr
