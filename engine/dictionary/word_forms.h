// English word-form knowledge: ending patterns with consonant and vowel placeholders, and the
// regular inflection of a word or phrase by inflection code.
#pragma once

#include <cstddef>
#include <string>

// Vowels are A E I O U Y in either case; consonants are the other ASCII letters.
bool IsEnglishVowel(char c);
bool IsEnglishConsonant(char c);

// Replaces the end of `word` that matches the pattern `ending` by `newEnding`. In patterns, C
// is a consonant and V a vowel, captured at their first occurrence (a later C or V must repeat
// the captured letter); D is any consonant and W any vowel; every other character matches
// itself without regard to ASCII case. In `newEnding`, C and V write the captured letters, D
// and W the word's letter at the same offset into the matched end. Fails (false, output
// untouched) when fewer than `minimumStem` bytes would stay in front of the end, when the
// pattern does not match, when `newEnding` names something the match did not provide, or when
// the result and its terminator do not fit in `outputSize` bytes.
bool RewriteEnding(char* output, size_t outputSize, const char* word, const char* ending, const char* newEnding,
                   int minimumStem);

// Inflection codes as the user dictionary numbers its inflections.
enum InflectionCode : int {
  kInflectPlural = 3,
  kInflectInfinitive = 4,
  kInflectPast = 5,
  kInflectThirdPerson = 6,  // third person singular present
  kInflectPresentParticiple = 7,
  kInflectPastParticiple = 8,
  kInflectComparative = 23,  // "more " in front
  kInflectSuperlative = 24,  // "most " in front
};

// The regularly inflected text (trailing ASCII white space removed first); codes without a
// regular form give the text unchanged.
std::string InflectRegularly(const std::string& text, int code);

// For the verb codes 4 to 18 (4 to 8, repeated as 9 to 13 and 14 to 18) inflects the first word
// of a phrase and keeps the rest unchanged; for every other code inflects the whole text.
std::string InflectPhraseRegularly(const std::string& text, int code);
