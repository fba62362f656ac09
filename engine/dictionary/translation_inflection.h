// Japanese translations of dictionary entries in the stored romanised notation ({書}k-): analysis
// of a Japanese word into its conjugation class and candidate base forms, encoding into the
// stored notation, and generation of the base form and other forms for display.
#pragma once

#include <cstdint>
#include <string>

namespace zr {

// Translation inflection kinds: the list of the deinflection table to search.
enum TranslationInflectionKind : int {
  kKindAdjective = 0,
  kKindAdverb = 1,
  kKindNoun = 2,
  kKindVerb = 3,
  kKindConjunction = 4,
  kKindPreposition = 5,
  kKindAdverb2 = 6,
};
constexpr int kTranslationKindCount = 7;

// One form of a deinflection record. Texts are Shift-JIS; remove and append are "" in records
// with one form.
struct DeinflectionForm {
  const char* remove;         // ending cut off the word to make a candidate base form
  const char* append;         // base ending put in its place
  const char* ending;         // ending the word must have
  const char* code;           // marker written after the braces of the stored text
  uint16_t conjugationClass;  // 1..63, see ConjugationClassNames
};

// One pattern record: the pattern (romanised, may begin with a kanji) must end the romanised
// word; with boundary set it must start where a character of the word as given starts.
struct DeinflectionRecord {
  const char* pattern;
  bool boundary;
  int32_t formCount;  // 1..4
  const DeinflectionForm* forms;
};

struct DeinflectionKindList {
  const DeinflectionRecord* records;  // in priority order
  int count;
};
extern const DeinflectionKindList TranslationDeinflectionTable[kTranslationKindCount];

// One cell of a conjugation table: the stem replacement (romanised, may be empty), the ending
// and a flag word read by the generator.
struct ConjugationCell {
  const char* stem;
  const char* ending;
  uint16_t flags;
};

struct ConjugationTableData {
  int formCount;
  const char* const* formNames;
  uint16_t rowCount;
  const int32_t* rowCodes;  // symbol code of each row's Japanese symbol; 0 never matches
  const char* const* rowNames;
  const ConjugationCell* cells;  // rowCount x formCount, row by row
  // Set B, same shape: another romanisation of some cells; null texts where a cell has none.
  const ConjugationCell* setB;

  const ConjugationCell& Cell(int row, int form) const { return cells[row * formCount + form]; }
  // The set-B cell of a place, or null when it has none.
  const ConjugationCell* SetBCell(int row, int form) const {
    const ConjugationCell& c = setB[row * formCount + form];
    return c.ending == nullptr ? nullptr : &c;
  }
};
// Table 0 verbs (17 rows, 13 forms), table 1 adjectives (67 rows, 42 forms).
extern const ConjugationTableData ConjugationTables[2];

// Result codes.
constexpr uint16_t kInflectionOk = 0;
constexpr uint16_t kNoFormOfClass = 202;     // no form of the class, or the text lacks its code
constexpr uint16_t kNoPatternMatches = 301;  // the word cannot be a translation of the kind

// Candidate base forms: candidate i goes into buffer i; buffers after the last are emptied.
constexpr size_t kCandidateBufferBytes = 1040;
using CandidateBuffers = char[4][kCandidateBufferBytes];

// Analyses word (NUL-terminated Shift-JIS) for kind. On success reports the matched record's
// forms and count (when asked), the ambiguity (0 for one form; otherwise 1 for adjectives, 2 for
// verbs, 0 for other kinds) and, for several forms, the candidate base forms. Returns 0, or 301
// (nothing else is written) for an invalid Shift-JIS word, one no pattern of the kind matches,
// an unknown kind, or a word too long for the candidate buffers. Safe from any thread.
uint16_t AnalyzeTranslation(int* ambiguity, CandidateBuffers* candidates, const DeinflectionForm** forms,
                            int* formCount, int kind, const char* word);
uint16_t AnalyzeTranslationCandidates(int* ambiguity, CandidateBuffers* candidates, int kind, const char* word);

// True when word matches a pattern of kind.
bool LookupInflectionKind(int* ambiguity, int kind, const char* word);
// Unambiguous words: true when chosen is null or empty. Ambiguous ones: true when chosen equals
// one of the candidates.
bool IsInflectedFormOf(int kind, const char* word, const char* chosen);
// Ambiguous word and chosen non-empty: true. Ambiguous and chosen empty: out receives the first
// candidate, false. Unambiguous: true when chosen is empty, else false.
bool ChooseDefaultBaseForm(int kind, const char* word, const char* chosen, std::string& out);
// Encodes word into the stored notation ("{" stem "}" code) with the form that chosen selects
// (form 0 unless chosen is one of the candidates). Returns the analysis result.
uint16_t EncodeTranslation(std::string* stored, uint16_t* conjugationClass, int kind, const char* word,
                           const char* chosen);

// The base form of a stored text for a Japanese symbol: 0, or 202 (out is then empty).
uint16_t GenerateBaseForm(const std::string& stored, int kind, int symbol, std::string& out);
// Removes the markers "-MO2" and "-MO"; "" for an unusable translation.
std::string StripTranslationMarkers(const std::string& translation);
// True for a text beginning "xx" or holding, before any "{", a capital the romanised notation
// does not use there.
bool IsUnusableTranslation(const std::string& translation);
// The stored text in the named form (form 0 with no name or an unknown one) of the symbol's
// conjugation row; without a row, the base form, or failing that the text itself converted.
void MakeTranslationForm(std::string& out, const std::string& stored, int symbol, int kind, const char* formName);
// How a dictionary entry shows a translation: markers stripped, then in base form.
void TranslationDisplayForm(std::string& out, const std::string& translation, int symbol, int grammarCode);
// Table 0 (verbs) or 1 (adjectives); null for another number.
const ConjugationTableData* ConjugationTable(int n);

}  // namespace zr
