/*
 * Narrows the alternatives gathered for one word and puts the survivors in report order. Seeding
 * turns the best candidate into reference groups, and the phrasal filter, the duplicate rules and
 * the comparison then measure the others against them. A candidate is dropped by emptying its
 * target text, not by erasing it, because a group names its candidate by index into the vector.
 * For the same reason sorting has to come last; the comparison itself reads only the groups'
 * words.
 */
#include "engine/generation/alternate_candidates.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "engine/parser/reading_fields.h"

namespace zr {
namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool IsGroupCandidate(int index, const ReferenceGroups& groups) {
  return std::any_of(groups.begin(), groups.end(), [&](const ReferenceGroup& g) { return g.candidate == index; });
}

// The name a candidate goes by: its phrasal source text, else its entry's headword.
std::string CandidateName(const AlternateCandidate& c) {
  return c.IsPhrasal() ? c.sourceText : c.pair.finePOS.GetEntry().GetHeadword();
}

// The sizes are compared first because this form of std::equal would read past the end of a
// shorter `b`.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

bool IsDisabledInDictionary(const AlternateCandidate& c) { return IsDisabled(c.pair.finePOS); }

// Where `word` stands among `words` from `from` on: its index + 1, or 0 when absent.
size_t FindWord(const std::vector<std::string>& words, size_t from, const std::string& word) {
  // A hit gives the place just after the word, so callers can pass it straight back as the next
  // `from`, while 0 stays free to mean absent.
  for (size_t i = from; i < words.size(); ++i)
    if (words[i] == word) return i + 1;
  return 0;
}

}  // namespace

// For example "china" does not match "China" because they differ only in case, "went" matches "go"
// because both start small, and "Went" does not match "go". An empty word counts as not
// capitalised.
bool HeadwordMatchesSource(const std::string& sourceWord, const std::string& headword) {
  if (EqualIgnoringCase(sourceWord, headword)) return sourceWord == headword;
  auto upper = [](const std::string& s) { return !s.empty() && std::isupper(static_cast<unsigned char>(s[0])); };
  return upper(sourceWord) == upper(headword);
}

ReferenceGroups SeedReferenceGroups(int best, const std::vector<AlternateCandidate>& candidates) {
  ReferenceGroups groups;
  if (best < 0) return groups;
  const AlternateCandidate& b = candidates[best];
  // A best candidate without particles gives one group with no words; the filter takes that empty
  // list as the sign to drop the phrasal candidates.
  if (!b.IsPhrasal()) {
    groups.push_back({best, {}});
    return groups;
  }
  auto add = [&](int index) {
    std::string part = candidates[index].ParticlePart();
    // A particle part that is already present adds no group, which also keeps the loop below from
    // adding the best candidate twice.
    for (const ReferenceGroup& g : groups)
      if (candidates[g.candidate].ParticlePart() == part) return;
    groups.push_back({index, SplitWords(part)});
  };
  // The best must go in first: the filter and the duplicate rules read groups.front() as its
  // group.
  add(best);
  for (size_t i = 0; i < candidates.size(); ++i) {
    const AlternateCandidate& c = candidates[i];
    if (c.IsLive() && c.IsPhrasal() && c.targetText == b.targetText && c.grammarCode == b.grammarCode)
      add(static_cast<int>(i));
  }
  return groups;
}

// Matches by name, not by liveness, so a candidate already folded away still contributes its
// forms. A reading without a base reading serves as its own base.
void AddSourceForms(const ReferenceGroups& groups, const std::vector<AlternateCandidate>& candidates,
                    std::vector<std::string>& sourceForms) {
  for (const ReferenceGroup& g : groups) {
    const std::string name = CandidateName(candidates[g.candidate]);
    for (const AlternateCandidate& c : candidates) {
      if (c.pair.finePOS.IsNull() || CandidateName(c) != name) continue;
      FinePOS_EX base = c.pair.finePOS.GetBaseFinePOS();
      if (base.IsNull()) base = c.pair.finePOS;
      for (ForwardIterator<FinePOS_EX> cf = base.GetCFs(); !cf.AtEnd(); cf.Advance()) {
        std::string form = cf.Current().GetEntry().GetHeadword();
        if (std::none_of(sourceForms.begin(), sourceForms.end(),
                         [&](const std::string& known) { return EqualIgnoringCase(known, form); }))
          sourceForms.push_back(form);
      }
    }
  }
}

// The words must appear in the group in order, but gaps are allowed. With a group of "up with",
// the part "with" fits (found at 2), while "with up" fails because the search for "up" starts
// after "with". An empty part fits the first group, if there is one.
int FindMatchingGroup(const std::string& particlePart, const ReferenceGroups& groups) {
  const std::vector<std::string> words = SplitWords(particlePart);
  for (size_t g = 0; g < groups.size(); ++g) {
    size_t from = 0;
    bool all = true;
    for (const std::string& w : words) {
      size_t found = FindWord(groups[g].words, from, w);
      if (found == 0) {
        all = false;
        break;
      }
      from = found;
    }
    if (all) return static_cast<int>(g);
  }
  return -1;
}

void FilterPhrasalCandidates(const ReferenceGroups& groups, std::vector<AlternateCandidate>& candidates) {
  // No groups, or a first group without words, means the best is not phrasal, so no phrasal
  // candidate is kept.
  bool keepMatching = !groups.empty() && !groups.front().words.empty();
  for (size_t i = 0; i < candidates.size(); ++i) {
    AlternateCandidate& c = candidates[i];
    if (!c.IsLive() || !c.IsPhrasal()) continue;
    if (keepMatching &&
        (IsGroupCandidate(static_cast<int>(i), groups) || FindMatchingGroup(c.ParticlePart(), groups) >= 0))
      continue;
    c.targetText.clear();
  }
}

void ResolveDuplicateCandidates(const ReferenceGroups& groups, std::vector<AlternateCandidate>& candidates,
                                const std::string& sourceWord) {
  // With no groups the code stays 0, which switches off the grammar-code rule below.
  const int bestCode = groups.empty() ? 0 : candidates[groups.front().candidate].grammarCode;
  for (size_t i = 0; i < candidates.size(); ++i) {
    // The liveness of i is tested again on each round, because i may have been folded into an
    // earlier j.
    for (size_t j = i + 1; j < candidates.size() && candidates[i].IsLive(); ++j) {
      AlternateCandidate& a = candidates[i];
      AlternateCandidate& b = candidates[j];
      if (!b.IsLive() || a.targetText != b.targetText ||
          DictionaryIDOf(a.pair.finePOS) != DictionaryIDOf(b.pair.finePOS))
        continue;
      // 1: i loses, 0: j loses, -1: both stay.
      int iLoses;
      bool aGroup = IsGroupCandidate(static_cast<int>(i), groups);
      bool bGroup = IsGroupCandidate(static_cast<int>(j), groups);
      bool aHead = HeadwordMatchesSource(sourceWord, a.pair.finePOS.GetEntry().GetHeadword());
      bool bHead = HeadwordMatchesSource(sourceWord, b.pair.finePOS.GetEntry().GetHeadword());
      bool aOff = IsDisabledInDictionary(a);
      bool bOff = IsDisabledInDictionary(b);
      // Weights count only when the rules before them tie: with 5 for i and 7 for j, i is folded
      // into j.
      int16_t aFine = GetDefaultWeight(a.pair.finePOS, 0);
      int16_t bFine = GetDefaultWeight(b.pair.finePOS, 0);
      int16_t aTr = static_cast<int16_t>(a.pair.paraphrase.GetParaphraseValue());
      int16_t bTr = static_cast<int16_t>(b.pair.paraphrase.GetParaphraseValue());
      // The first rule that tells the two apart decides. Two group candidates both stay, since
      // each stands for its own particles; one alone beats any other duplicate. If even the
      // paraphrase values are equal, the earlier candidate stays.
      if (aGroup || bGroup)
        iLoses = aGroup && bGroup ? -1 : bGroup ? 1 : 0;
      else if (bestCode != 0 && (a.grammarCode == bestCode) != (b.grammarCode == bestCode))
        iLoses = b.grammarCode == bestCode ? 1 : 0;
      else if (aHead != bHead)
        iLoses = bHead ? 1 : 0;
      else if (aOff != bOff)
        iLoses = aOff ? 1 : 0;
      else if (aFine != bFine)
        iLoses = aFine < bFine ? 1 : 0;
      else
        iLoses = aTr < bTr ? 1 : 0;
      if (iLoses == 1)
        a.FoldInto(b);
      else if (iLoses == 0)
        b.FoldInto(a);
    }
  }
}

int CompareCandidates(const AlternateCandidate& a, const AlternateCandidate& b, const ReferenceGroups& groups) {
  if (a.IsLive() != b.IsLive()) return a.IsLive() ? -1 : 1;
  if (!a.IsLive()) return 0;
  if (a.IsPhrasal() != b.IsPhrasal()) return a.IsPhrasal() ? -1 : 1;
  if (a.IsPhrasal()) {
    int ga = FindMatchingGroup(a.ParticlePart(), groups);
    int gb = FindMatchingGroup(b.ParticlePart(), groups);
    // The best candidate's group has index 0, so phrases that fit it come before those of later
    // groups.
    if (ga != gb) return ga < gb ? -1 : 1;
    if (ga >= 0) {
      const std::vector<std::string>& words = groups[ga].words;
      const std::vector<std::string> wa = SplitWords(a.ParticlePart());
      const std::vector<std::string> wb = SplitWords(b.ParticlePart());
      size_t k = 0;
      size_t from = 0;
      // Skips the words both parts share, moving `from` along the group, then compares where the
      // first differing words stand. With the group "up with", "up" against "up with" leaves k = 1
      // and from = 1; the ended part gets 0 and "with" gets 2, so the shorter one goes first.
      while (k < wa.size() && k < wb.size() && wa[k] == wb[k]) {
        size_t found = FindWord(words, from, wa[k]);
        if (found != 0) from = found;
        ++k;
      }
      if (k < wa.size() || k < wb.size()) {
        size_t va = k < wa.size() ? FindWord(words, from, wa[k]) : 0;
        size_t vb = k < wb.size() ? FindWord(words, from, wb[k]) : 0;
        // Equal places compare equal: a sort needs a consistent answer both ways.
        if (va != vb) return va < vb ? -1 : 1;
      }
    }
  }
  // This is plain byte order of the Shift-JIS text, not a dictionary collation.
  int order = std::strcmp(a.targetText.c_str(), b.targetText.c_str());
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

void SortCandidates(std::vector<AlternateCandidate>& candidates, const ReferenceGroups& groups) {
  // A stable sort never reads past the range, whatever the comparison answers.
  std::stable_sort(candidates.begin(), candidates.end(), [&](const AlternateCandidate& a, const AlternateCandidate& b) {
    return CompareCandidates(a, b, groups) < 0;
  });
}

}  // namespace zr
