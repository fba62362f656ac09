/*
 * Replaces the particle written directly before a substituted verb or adjective when the chosen
 * translation governs a different one. Case frames are plain text: ParticleOfFrame picks one
 * bracketed group, and the local helpers read the particle and its category out of it.
 * AdjustParticleForChoice looks for the present particle in romanised form, because frames are
 * romanised, but edits the sentence in UTF-16. The sentence and the extents in the word records
 * change together, so both must describe the same text on entry. The checks that return or throw
 * come before the edit, so they leave both as they were.
 */
#include "engine/generation/particle_adjustment.h"

#include <cstring>

#include "engine/common/japanese_symbols.h"
#include "engine/common/romaji.h"
#include "engine/common/sjis_strings.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/text/pos_tag_classes.h"
#include "platform/com/com_error.h"
#include "platform/kernel/code_pages.h"

namespace zr {
namespace {

constexpr const char* kParticleTakingCodes[] = {"VT01",  "VT07",  "VI03",  "VI04",  "VI06",  "VI07",  "VI08",  "VI12",
                                                "ADJ01", "ADJ02", "ADJ04", "ADJ05", "ADJ06", "ADJ07", "ADJ10", "ADJ13"};
constexpr const char* kAcceptedCategories[] = {"Nom", "Acc", "PostP", "Gen"};
constexpr char kDefaultParticle[] = "wo";

// The signs '+' and '=' are not separators: in "(OBJ+ni :Acc)" the whole "OBJ+ni" is one token,
// and no particle is found.
bool IsSeparator(char c) { return c == ' ' || c == ':' || c == ')'; }

size_t SkipBlanks(const std::string& s, size_t i) {
  while (i < s.size() && s[i] == ' ') ++i;
  return i;
}

size_t TokenEnd(const std::string& s, size_t i) {
  while (i < s.size() && !IsSeparator(s[i])) ++i;
  return i;
}

// "(", "PREP", an optional ":", an optional "=", "DEL03", blanks allowed between them.
bool IsDeletedPrepositionGroup(const std::string& group) {
  // Index 1 steps over the opening bracket. The group must end in ')', where the blanks stop, so i
  // stays within the size and compare cannot throw.
  size_t i = SkipBlanks(group, 1);
  if (group.compare(i, 4, "PREP") != 0) return false;
  i = SkipBlanks(group, i + 4);
  if (i < group.size() && group[i] == ':') i = SkipBlanks(group, i + 1);
  if (i < group.size() && group[i] == '=') i = SkipBlanks(group, i + 1);
  return group.compare(i, 5, "DEL03") == 0;
}

std::string ParticleOfGroup(const std::string& group) {
  // In "(for :=wo :PostP)" the name ends at 4, the separators lead to '=' at 6, the particle is
  // "wo" from 7, and the category follows the colon at 10.
  size_t i = TokenEnd(group, 1);
  while (i < group.size() && IsSeparator(group[i])) ++i;
  if (i >= group.size() || (group[i] != '+' && group[i] != '=')) return "";
  size_t start = i + 1;
  size_t end = TokenEnd(group, start);
  std::string particle = group.substr(start, end - start);
  // The search starts behind the particle, so a colon before the sign, as in ":=wo", is not taken
  // for the category's.
  size_t colon = group.find(':', end);
  if (colon == std::string::npos) return "";
  size_t categoryStart = SkipBlanks(group, colon + 1);
  std::string category = group.substr(categoryStart, TokenEnd(group, categoryStart) - categoryStart);
  for (const char* accepted : kAcceptedCategories)
    if (category == accepted) return particle;
  return "";
}

std::string FrameOf(const DictHandlePair& pair) {
  return pair.paraphrase.IsNull() ? std::string() : pair.paraphrase.GetParaphraseExtraText();
}

std::u16string ParticleText(const std::string& romanised) {
  return ToUtf16(RomajiToJapaneseString(romanised.c_str()), 932);
}

}  // namespace

std::string ParticleOfFrame(const std::string& frame) {
  std::vector<std::string> groups;
  size_t i = 0;
  while (true) {
    i = SkipBlanks(frame, i);
    if (i >= frame.size() || frame[i] != '(') break;
    size_t close = frame.find(')', i);
    if (close == std::string::npos) break;
    groups.push_back(frame.substr(i, close - i + 1));
    i = close + 1;
  }
  if (groups.empty()) return "";
  const std::string* used = &groups.back();
  // Only one step back is made, and only when there is a group to step to; a lone
  // deleted-preposition group is read itself and yields an empty particle.
  if (groups.size() >= 2 && IsDeletedPrepositionGroup(*used)) used = &groups[groups.size() - 2];
  return ParticleOfGroup(*used);
}

void AdjustParticleForChoice(const SharedWordEntry& entry, const std::vector<DictHandlePair>& alternatives,
                             const DictHandlePair& chosen, SentenceWordInfo& words, std::u16string& sentence) {
  int wordClass = CategoryWordClass(CategoryIndexForCode(static_cast<int>(entry.TrgPOS() & 0xFF)));
  if ((wordClass != 2 && wordClass != 3) || entry.targetWords.empty() || chosen.IsEmpty()) return;
  int srcCode = TableValueToGrammarCode(static_cast<int>(entry.SrcPOS()));
  const char* name = GrammarCodeName(srcCode);
  if (std::none_of(std::begin(kParticleTakingCodes), std::end(kParticleTakingCodes),
                   [&](const char* code) { return std::strcmp(code, name) == 0; }))
    return;
  if (CoarseTagCategory(chosen.finePOS.GetGrammarCode()) != CoarseTagCategory(srcCode)) return;

  const uint32_t wordStart = entry.targetWords.front().start;
  if (wordStart > sentence.size()) throw ComError(E_INVALIDARG, "word outside the sentence");
  const std::string before =
      KanaToRomaji(WCharsToSJISString(std::u16string_view(sentence).substr(0, wordStart)).c_str());
  std::string current;
  // The first alternative whose particle ends the text decides. The order of the list therefore
  // matters when one romanised particle is the ending of another.
  for (const DictHandlePair& alternative : alternatives) {
    std::string particle = ParticleOfFrame(FrameOf(alternative));
    if (particle.empty()) particle = kDefaultParticle;
    if (before.ends_with(particle)) {
      current = particle;
      break;
    }
  }
  if (current.empty()) return;
  std::string target = ParticleOfFrame(FrameOf(chosen));
  if (target.empty()) target = kDefaultParticle;
  if (current == target) return;

  const std::u16string oldText = ParticleText(current);
  const std::u16string newText = ParticleText(target);
  // The caller's word records put the word too near the start for the particle found before it.
  if (oldText.size() > wordStart) throw ComError(E_INVALIDARG, "particle before the sentence's start");
  // Cannot wrap below zero, because the check above has ensured that the old particle fits before
  // the word.
  const uint32_t p = wordStart - static_cast<uint32_t>(oldText.size());
  // A romanised ending may begin in the middle of a kana, so the match is confirmed on the
  // Japanese characters before anything is replaced.
  if (sentence.compare(p, oldText.size(), oldText) != 0) return;
  sentence.replace(p, oldText.size(), newText);
  const int64_t delta = static_cast<int64_t>(newText.size()) - static_cast<int64_t>(oldText.size());
  if (delta == 0) return;
  for (SharedWordEntry& word : words)
    for (WordExtent& extent : word.targetWords)
      if (extent.start > p) extent.start = static_cast<uint32_t>(extent.start + delta);
}

}  // namespace zr
