// Generic entries for words that no dictionary holds: the constant template table of generic
// fine parts of speech, the entries made from it in a caller's temporary dictionary, the guessed
// entries of an unknown word, and the guessing of a word's class from its ending.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"

// Word classes as a bit set.
enum WordClass : int {
  kWordClassAdjective = 1,
  kWordClassAdverb = 2,
  kWordClassNoun = 4,
  kWordClassVerb = 8,
};

namespace zr {

// One template row. Texts are terminated; the name and the ending hold at most 31 bytes, each
// grammar string at most 100. A grammar string 1 of exactly "#" stands for the word itself.
struct GenericEntryTemplate {
  const char* name;  // compared exactly, case-sensitive
  int32_t grammarCode;
  uint8_t finePOSFlag1;
  const char* grammarString1;
  const char* grammarString2;
  const char* grammarString3;
  int32_t targetPOS;
  const char* ending;  // appended to the translation after a blank
  int16_t pValue;
};

constexpr int kGenericEntryTemplateCount = 150;
// The rows in their fixed order (generated from data/generic/generic_templates.txt).
extern const GenericEntryTemplate GenericEntryTemplates[kGenericEntryTemplateCount];

// A suffix that tells the classes (WordClass bits) of the words ending with it.
struct SuffixClass {
  const char* suffix;
  int32_t classes;
};
constexpr int kSuffixClassCount = 43;
extern const SuffixClass SuffixClasses[kSuffixClassCount];

// An ending pattern (letters of RewriteEnding) that rewrites a word into its base form and
// gives its classes; with `checkSuffix` the base form must also end with a listed suffix.
struct ClassEndingPattern {
  const char* wordEnding;
  const char* baseEnding;
  int32_t classes;
  uint8_t checkSuffix;
};
constexpr int kClassEndingPatternCount = 14;
extern const ClassEndingPattern ClassEndingPatterns[kClassEndingPatternCount];

}  // namespace zr

// The translation of a generic entry: the parser replaces it by the word as spelt in the
// sentence.
inline constexpr char kSurfaceFormTranslation[] = "zxqUSE_SURFACE_FORM";

// One flag per template row: the rows used so far in one guessing run (all clear at its start).
using GenericRowsUsed = std::bitset<zr::kGenericEntryTemplateCount>;

// Finds the first row named exactly `name` and fills each output that is not null; false, with
// nothing filled, when no row has that name.
bool FindGenericEntryRow(const char* name, int* grammarCode, GrammarStrings* grammarStrings, int* targetPOS,
                         int16_t* pValue);

// Applies the row named `rowName` to the fine POS and paraphrase: grammar code, flag 1, P values
// (0: the row's, 1: zero), grammar strings (a first string "#" becomes the first 100 bytes of
// `word`), target POS, the text `translation` followed by the row's ending, and for a noun row
// the plain-noun semantic slots, or the proper-name slots when `word` begins with A to Z. Does
// nothing when no row has that name.
void FillFromGenericRow(const FinePOS_EX& finePOS, const Paraphrase_EX& paraphrase, const std::string& word,
                        const std::string& translation, const char* rowName);

// Makes a generic fine POS and paraphrase for `word` in `dictionary` (a modifiable dictionary,
// normally a temporary one) from the first unused row named `rowName`, and marks that row used.
// The fine POS goes into the first entry whose headword equals `word` byte for byte, or into a
// new entry. Makes nothing (a null paraphrase) when no unused row has the name, or when a row
// used earlier in the run has the same grammar code, target POS and grammar strings.
Paraphrase_EX MakeGenericEntry(const std::string& word, const std::string& translation, const char* rowName,
                               Dictionary_EX& dictionary, GenericRowsUsed& used);

// Guesses entries for a word that no dictionary knows and appends each paraphrase made to
// `result`: the entries of the guessing affix rules (surnames such as MacTavish or Kowalski);
// when those make none and `skipFallback` is false, generic noun, verb, adjective and adverb
// entries chosen by the word's ending; and for a word beginning with A to Z a proper-noun entry.
void GuessEntries(std::vector<Paraphrase_EX>& result, const std::string& word, bool skipFallback,
                  Dictionary_EX& dictionary);

// The word classes (WordClass bits) that the word's ending suggests, 0 when none; `baseForm`
// receives the base form when it differs from the word, and is reset otherwise.
int GuessWordClass(const std::string& word, std::optional<std::string>& baseForm);

// True when `text` ends with `suffix`; a one-byte suffix must also start on a character boundary
// of the Shift-JIS text.
bool EndsWithSuffix(const char* text, const char* suffix);
