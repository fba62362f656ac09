// Ending patterns and regular English inflection.
#include "engine/dictionary/word_forms.h"

#include <cstring>

#include "engine/dictionary/lexical_strings.h"
#include "engine/common/sjis_text.h"

namespace {

// Unlike isspace, this does not depend on the locale and accepts negative char values, which bytes
// of double-byte characters can be.
bool IsAsciiWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

bool EndsWith(const std::string& text, const char* suffix) { return zr::EndsWithDBCS(text.c_str(), suffix); }

// The last character before the final byte of `text` (which is single-byte), or 0 when the
// character there is double-byte or absent.
char CharacterBeforeLast(const std::string& text) {
  // The text must not be empty, or the subtraction wraps; InflectRegularly ensures this by testing
  // for more than one byte first.
  size_t last = text.size() - 1;
  size_t previous = std::string::npos;
  // Walks from the start because a byte seen alone cannot be told apart as a single character or
  // the second half of a double-byte one.
  for (size_t i = 0; i < last;) {
    previous = i;
    i += zr::IsSJISLeadByte(text[i]) && i + 1 < text.size() && text[i + 1] != '\0' ? 2 : 1;
  }
  if (previous == std::string::npos || zr::IsSJISLeadByte(text[previous])) return 0;
  return text[previous];
}

bool EndsWithYAfterNonVowel(const std::string& text) {
  // "city" qualifies because of its t, "day" does not. A double-byte character before the y gives
  // 0, which is no vowel, so it qualifies as well.
  return EndsWith(text, "y") && !IsEnglishVowel(CharacterBeforeLast(text));
}

}  // namespace

// The NUL test is needed because strchr also finds the terminator of its string. Y counts as a
// vowel, and so never as a consonant.
bool IsEnglishVowel(char c) { return c != '\0' && std::strchr("AEIOUYaeiouy", c) != nullptr; }

bool IsEnglishConsonant(char c) {
  char folded = FoldAscii(c);
  return folded >= 'a' && folded <= 'z' && !IsEnglishVowel(c);
}

// Matches ending against the tail of word and builds the stem plus newEnding. Capital C and V
// stand for one consonant or vowel that must be the same at each occurrence; D and W stand for an
// independent one. With "CCing" to "C", "running" keeps the stem "ru", binds C to n and gives
// "run".
bool RewriteEnding(char* output, size_t outputSize, const char* word, const char* ending, const char* newEnding,
                   int minimumStem) {
  size_t wordLength = std::strlen(word);
  size_t endingLength = std::strlen(ending);
  size_t newLength = std::strlen(newEnding);
  if (endingLength > wordLength) return false;
  size_t stem = wordLength - endingLength;
  // Compared as signed numbers, so a negative minimum does not turn into a huge unsigned one.
  if (static_cast<long long>(stem) < minimumStem) return false;
  // The size is exact, since each character of newEnding yields one byte; the 1 is for the NUL.
  if (stem + newLength + 1 > outputSize) return false;

  const char* end = word + stem;
  char consonant = 0;
  char vowel = 0;
  for (size_t i = 0; i < endingLength; ++i) {
    char p = ending[i];
    char c = end[i];
    switch (p) {
      case 'C':
        // A repeated C compares exact bytes, so "Nn" does not match "CC", although literal letters
        // below ignore case.
        if (!IsEnglishConsonant(c) || (consonant && c != consonant)) return false;
        consonant = c;
        break;
      case 'V':
        if (!IsEnglishVowel(c) || (vowel && c != vowel)) return false;
        vowel = c;
        break;
      case 'D':
        if (!IsEnglishConsonant(c)) return false;
        break;
      case 'W':
        if (!IsEnglishVowel(c)) return false;
        break;
      default:
        if (FoldAscii(p) != FoldAscii(c)) return false;
    }
  }

  std::string result(word, stem);
  for (size_t i = 0; i < newLength; ++i) {
    char p = newEnding[i];
    switch (p) {
      case 'C':
        if (!consonant) return false;
        result += consonant;
        break;
      case 'V':
        if (!vowel) return false;
        result += vowel;
        break;
      case 'D':
      case 'W':
        // D and W copy by position, not by name: the i-th character of newEnding takes the i-th
        // character of the matched tail. "Dies" to "Dy" turns "cities" into "city", with D at
        // position 0 in both.
        if (i >= endingLength) return false;
        result += end[i];
        break;
      default: result += p;
    }
  }
  // Output is written only once everything has succeeded, so a failure leaves it as it was.
  std::memcpy(output, result.c_str(), result.size() + 1);
  return true;
}

std::string InflectRegularly(const std::string& text, int code) {
  std::string word = text;
  while (!word.empty() && IsAsciiWhitespace(word.back())) word.pop_back();
  // A one-byte word skips the spelling rules and just takes the plain suffix, as in "x" to "xs".
  bool longer = word.size() > 1;
  switch (code) {
    case kInflectPlural:
    case kInflectThirdPerson:
      if (longer && (EndsWith(word, "s") || EndsWith(word, "sh") || EndsWith(word, "ch") || EndsWith(word, "o") ||
                     EndsWith(word, "x") || EndsWith(word, "z")))
        return word + "es";
      // Runs only for words that did not take "es": "city" becomes "cities", while "day" falls
      // through to "days".
      if (longer && EndsWithYAfterNonVowel(word)) return word.substr(0, word.size() - 1) + "ies";
      return word + "s";
    case kInflectPast:
    case kInflectPastParticiple:
      if (longer && EndsWith(word, "e")) return word + "d";
      if (longer && EndsWithYAfterNonVowel(word)) return word.substr(0, word.size() - 1) + "ied";
      return word + "ed";
    case kInflectPresentParticiple:
      // A final e is dropped, as in "make" to "making", but a double e stays, as in "see" to
      // "seeing".
      if (longer && EndsWith(word, "e") && !EndsWith(word, "ee")) return word.substr(0, word.size() - 1) + "ing";
      return word + "ing";
    case kInflectComparative: return "more " + word;
    case kInflectSuperlative: return "most " + word;
    default: return word;
  }
}

std::string InflectPhraseRegularly(const std::string& text, int code) {
  // For the fifteen codes starting at kInflectInfinitive only the first word is inflected; for
  // other codes the ending or prefix applies to the text as a whole.
  if (code < kInflectInfinitive || code > kInflectInfinitive + 14) return InflectRegularly(text, code);
  size_t space = 0;
  while (space < text.size() && !IsAsciiWhitespace(text[space])) ++space;
  // The rest is put back unchanged, including the whitespace before it; for a single word it is
  // empty.
  return InflectRegularly(text.substr(0, space), code) + text.substr(space);
}
