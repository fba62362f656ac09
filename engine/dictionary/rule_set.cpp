// Candidates and the iterators over them.
#include "engine/dictionary/rule_set.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Builds candidates, each holding its own copy of the text, and wraps one or a whole vector of
// them in the iterator type that rule sets return.
RuleApplicationResult<Entry_EX>::RuleApplicationResult(std::string_view word, EntryAcceptor<Entry_EX> entryAcceptor)
    : acceptor(std::move(entryAcceptor)) {
  // The last byte is kept for the terminating zero.
  size_t length = std::min(word.size(), kTextBytes - 1);
  std::memcpy(text, word.data(), length);
  text[length] = '\0';
}

RewriteCandidates SingleCandidate(std::string_view word, EntryAcceptor<Entry_EX> acceptor) {
  return RewriteCandidates(
      new SingleEltForwardIteratorRep_<RewriteCandidate>(RewriteCandidate(word, std::move(acceptor))));
}

RewriteCandidates CandidateList(std::vector<RewriteCandidate> candidates) {
  return RewriteCandidates(
      new VectorByValueForwardIteratorRep_<RewriteCandidate, std::vector<RewriteCandidate>>(std::move(candidates)));
}
