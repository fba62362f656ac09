// Analysis, encoding and inflection of Japanese translations in the stored romanised notation.
#include "engine/dictionary/translation_inflection.h"

#include <cstring>
#include <mutex>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/common/japanese_symbols.h"
#include "engine/common/romaji.h"
#include "engine/common/sjis_text.h"

namespace zr {

namespace {

// Longest word analysed: a candidate (the word with a base ending of a few bytes in place of
// its ending) must fit a candidate buffer.
constexpr size_t kMaxWordBytes = kCandidateBufferBytes - 16;

// Returns the first record of the kind's list that fits, so table order decides between
// overlapping patterns. A record must pass two tests: its pattern ends the romanised word, and
// each of its forms fits the word as given. AnalyzeTranslation and EncodeTranslation later cut the
// word at those endings without testing for null, relying on this check.
const DeinflectionRecord* SearchRecord(int kind, const char* word) {
  size_t length = std::strlen(word);
  // Must come before the romanisation and the suffix searches, which walk the word character by
  // character.
  if (FindInvalidSJISChar(word, word + length) != word + length) return nullptr;
  RomajiWithPositions romanised = KanaToRomajiWithPositions(word);
  const DeinflectionKindList& list = TranslationDeinflectionTable[kind];
  for (int r = 0; r < list.count; ++r) {
    const DeinflectionRecord& record = list.records[r];
    // An empty pattern skips the romanised test, so such a record is decided by its forms alone.
    if (record.pattern[0] != '\0') {
      const char* at = FindSuffixOnCharBoundary(romanised.romaji.c_str(), record.pattern);
      if (at == nullptr) continue;
      size_t offset = static_cast<size_t>(at - romanised.romaji.c_str());
      // A zero position means that no character of the word starts at this romanised letter, so
      // the pattern would begin in the middle of a kana. Offset 0 is the start of the word and
      // needs no lookup.
      if (record.boundary && offset != 0 && romanised.positions[offset] == 0) continue;
    }
    bool formsFit = true;
    for (int f = 0; f < record.formCount && formsFit; ++f) {
      const DeinflectionForm& form = record.forms[f];
      // Both endings are looked for in the original Shift-JIS word, not in its romanisation. One
      // form that does not fit rejects the whole record.
      formsFit = (form.remove[0] == '\0' || FindSuffixOnCharBoundary(word, form.remove) != nullptr) &&
                 FindSuffixOnCharBoundary(word, form.ending) != nullptr;
    }
    if (formsFit) return &record;
  }
  return nullptr;
}

// The last analysis (kind, word and its record, or none), shared by every thread; the search
// runs under the lock. The record points into the constant table.
class AnalysisCache {
 public:
  const DeinflectionRecord* Find(int kind, const char* word) {
    std::lock_guard<std::mutex> guard(lock_);
    // A failed search is remembered too, as a null result. Without valid_, the initial kind 0 and
    // empty word would pass for a cached analysis of an empty adjective.
    if (valid_ && kind_ == kind && word_ == word) return result_;
    result_ = SearchRecord(kind, word);
    kind_ = kind;
    word_ = word;
    valid_ = true;
    return result_;
  }

 private:
  std::mutex lock_;
  bool valid_ = false;
  int kind_ = 0;
  std::string word_;
  const DeinflectionRecord* result_ = nullptr;
};

AnalysisCache& Cache() {
  static AnalysisCache cache;
  return cache;
}

// Kinds other than adjective and verb give 0 even when the record has several forms, so
// IsInflectedFormOf and ChooseDefaultBaseForm treat their words as unambiguous.
int AmbiguityOf(int kind) { return kind == kKindAdjective ? 1 : (kind == kKindVerb ? 2 : 0); }

// Whether the n bytes before position h of text may be overwritten by a stem replacement: they
// must be whole single-byte characters and romanised letters, so braces and kanji are never
// touched.
bool StemIsReplaceable(const std::string& text, size_t h, size_t n) {
  // Keeps the unsigned subtraction below from wrapping round.
  if (h < n) return false;
  size_t start = h - n;
  size_t i = 0;
  while (i < start) i += SJISCharLength(text.c_str() + i);
  // The walk overshoots start when that byte is the second half of a double-byte character. In
  // "{書}k-" the hyphen is at byte 5: n = 1 gives start 4, which the walk hits (0, 1, 3, 4), while
  // n = 3 gives start 2, which it jumps over.
  if (i != start) return false;
  for (size_t k = start; k < h; ++k) {
    char c = text[k];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

}  // namespace

uint16_t AnalyzeTranslation(int* ambiguity, CandidateBuffers* candidates, const DeinflectionForm** forms,
                            int* formCount, int kind, const char* word) {
  // The kind is checked before it indexes the table. The length limit leaves 16 bytes of each
  // buffer for the appended ending and the NUL.
  if (kind < 0 || kind >= kTranslationKindCount || std::strlen(word) > kMaxWordBytes) return kNoPatternMatches;
  const DeinflectionRecord* record = Cache().Find(kind, word);
  if (record == nullptr) return kNoPatternMatches;
  if (forms) *forms = record->forms;
  if (formCount) *formCount = record->formCount;
  // With a single form the candidate buffers are left unwritten, so a caller may read them only
  // after seeing a non-zero ambiguity or a form count above 1.
  if (record->formCount == 1) {
    if (ambiguity) *ambiguity = 0;
    return kInflectionOk;
  }
  if (ambiguity) *ambiguity = AmbiguityOf(kind);
  if (candidates) {
    for (int i = 0; i < 4; ++i) {
      char* buffer = (*candidates)[i];
      if (i >= record->formCount) {
        buffer[0] = '\0';
        continue;
      }
      const DeinflectionForm& form = record->forms[i];
      // SearchRecord has already found each non-empty remove text at the end of this same word, so
      // the cut exists here.
      const char* cut = FindSuffixOnCharBoundary(word, form.remove);
      std::string candidate(word, static_cast<size_t>(cut - word));
      candidate += form.append;
      std::memcpy(buffer, candidate.c_str(), candidate.size() + 1);
    }
  }
  return kInflectionOk;
}

uint16_t AnalyzeTranslationCandidates(int* ambiguity, CandidateBuffers* candidates, int kind, const char* word) {
  return AnalyzeTranslation(ambiguity, candidates, nullptr, nullptr, kind, word);
}

bool LookupInflectionKind(int* ambiguity, int kind, const char* word) {
  return AnalyzeTranslation(ambiguity, nullptr, nullptr, nullptr, kind, word) == kInflectionOk;
}

bool IsInflectedFormOf(int kind, const char* word, const char* chosen) {
  int ambiguity = 0;
  CandidateBuffers candidates;
  if (AnalyzeTranslation(&ambiguity, &candidates, nullptr, nullptr, kind, word) != kInflectionOk) return false;
  // The candidates have not necessarily been filled at this point, so the answer rests on chosen
  // alone.
  if (ambiguity == 0) return chosen == nullptr || chosen[0] == '\0';
  if (chosen == nullptr) return false;
  for (const char* candidate : candidates) {
    // Emptied buffers are skipped, so an empty chosen text matches nothing and an ambiguous word
    // then gives false.
    if (candidate[0] != '\0' && std::strcmp(candidate, chosen) == 0) return true;
  }
  return false;
}

bool ChooseDefaultBaseForm(int kind, const char* word, const char* chosen, std::string& out) {
  int ambiguity = 0;
  CandidateBuffers candidates;
  // The result code is not looked at: when no pattern matches, ambiguity keeps its 0 and the word
  // is handled as an unambiguous one, with out untouched. IsInflectedFormOf, by contrast, returns
  // false for such a word.
  AnalyzeTranslation(&ambiguity, &candidates, nullptr, nullptr, kind, word);
  bool chosenEmpty = chosen == nullptr || chosen[0] == '\0';
  if (ambiguity == 0) return chosenEmpty;
  if (!chosenEmpty) return true;
  out = candidates[0];
  return false;
}

uint16_t EncodeTranslation(std::string* stored, uint16_t* conjugationClass, int kind, const char* word,
                           const char* chosen) {
  CandidateBuffers candidates;
  const DeinflectionForm* forms = nullptr;
  int formCount = 0;
  uint16_t result = AnalyzeTranslation(nullptr, &candidates, &forms, &formCount, kind, word);
  if (result != kInflectionOk) return result;
  int chosenForm = 0;
  // The form count guards the candidates, which are filled only for records with several forms. An
  // unknown chosen text falls back to form 0 without an error.
  if (formCount > 1 && chosen != nullptr) {
    for (int i = 0; i < formCount; ++i) {
      if (candidates[i][0] != '\0' && std::strcmp(candidates[i], chosen) == 0) {
        chosenForm = i;
        break;
      }
    }
  }
  const DeinflectionForm& form = forms[chosenForm];
  // The stem ends where the form's ending begins, which need not be where its remove text begins.
  // For 書く, a form with ending く and code "k-" gives "{書}k-".
  const char* stemEnd = FindSuffixOnCharBoundary(word, form.ending);
  if (stored) {
    *stored = "{" + std::string(word, static_cast<size_t>(stemEnd - word)) + "}" + form.code;
  }
  if (conjugationClass) *conjugationClass = form.conjugationClass;
  return kInflectionOk;
}

// Reverses EncodeTranslation: it looks for a form of the symbol's class whose code closes the
// stored text, then puts that form's ending in place of the code. The first such form in table
// order wins.
uint16_t GenerateBaseForm(const std::string& stored, int kind, int symbol, std::string& out) {
  out.clear();
  if (kind < 0 || kind >= kTranslationKindCount) return kNoFormOfClass;
  const char* symbolName = JapaneseSymbolName(symbol);
  const char* text = stored.c_str();
  const DeinflectionKindList& list = TranslationDeinflectionTable[kind];
  for (int r = 0; r < list.count; ++r) {
    const DeinflectionRecord& record = list.records[r];
    for (int f = 0; f < record.formCount; ++f) {
      const DeinflectionForm& form = record.forms[f];
      // Symbols and conjugation classes are numbered separately, so they are matched through their
      // names.
      if (std::strcmp(ConjugationClassName(form.conjugationClass), symbolName) != 0) continue;
      const char* codeStart = FindSuffixOnCharBoundary(text, form.code);
      if (codeStart == nullptr || codeStart == text) continue;
      const char* before = PrevCharSJIS(text, codeStart);
      // The code must follow the closing brace directly: on "{書}k-" a code "-" is refused because
      // k stands before it. Stepping back by whole characters matters because the byte of "}" can
      // also be the second half of a double-byte character.
      if (before != codeStart - 1 || *before != '}') continue;
      out = RomajiToJapaneseString((std::string(text, codeStart) + form.ending).c_str());
      return kInflectionOk;
    }
  }
  return kNoFormOfClass;
}

std::string StripTranslationMarkers(const std::string& translation) {
  std::string text = translation;
  // The longer marker goes first: removing "-MO" from "-MO2" would leave a stray 2. One occurrence
  // of each is removed.
  for (const char* marker : {"-MO2", "-MO"}) {
    size_t at = text.find(marker);
    if (at != std::string::npos) text.erase(at, std::strlen(marker));
  }
  // Tested after the removal, since the M of a marker standing before any brace would itself make
  // the text unusable.
  return IsUnusableTranslation(text) ? std::string() : text;
}

bool IsUnusableTranslation(const std::string& translation) {
  const char* text = translation.c_str();
  if (std::strncmp(text, "xx", 2) == 0) return true;
  // Moves by whole characters because the second byte of a double-byte character can have the
  // value of a capital letter.
  for (const char* p = text; *p != '\0' && *p != '{'; p += SJISCharLength(p)) {
    char c = *p;
    if (c < 'A' || c > 'Z') continue;
    if (std::strncmp(p, "Qta", 3) == 0) continue;
    bool notationCapital = std::strchr("AIEONQ", c) != nullptr;
    // These capitals count as notation only inside a word: "toO" passes, while "Oto" and "to-O"
    // are unusable.
    if (notationCapital && p != text && p[-1] != '-') continue;
    return true;
  }
  return false;
}

void MakeTranslationForm(std::string& out, const std::string& stored, int symbol, int kind, const char* formName) {
  int code = GrammarSymbolCode(symbol);
  int symbolKind = JapaneseSymbolKind(symbol);
  const ConjugationTableData* table = nullptr;
  // Symbol kind 2 selects the verb table and kind 3 the adjective table. A code of 0 is kept out
  // because it would equal the 0 of rows that must not match.
  if (code != 0 && (symbolKind == 2 || symbolKind == 3)) table = &ConjugationTables[symbolKind == 2 ? 0 : 1];
  int row = -1;
  if (table) {
    for (int r = 0; r < table->rowCount && row < 0; ++r) {
      if (table->rowCodes[r] == code) row = r;
    }
  }
  if (row < 0) {
    // An empty base form counts as a failure too, so the stored text is converted instead.
    if (GenerateBaseForm(stored, kind, symbol, out) != kInflectionOk || out.empty()) {
      out = RomajiToJapaneseString(stored.c_str());
    }
    return;
  }
  int form = 0;
  if (formName) {
    for (int f = 0; f < table->formCount; ++f) {
      if (std::strcmp(table->formNames[f], formName) == 0) {
        form = f;
        break;
      }
    }
  }
  const ConjugationCell& cell = table->Cell(row, form);
  std::string text = stored;
  size_t n = std::strlen(cell.stem);
  // A plain byte search is enough, as a hyphen's value cannot be the second byte of a Shift-JIS
  // character.
  size_t hyphen = text.rfind('-');
  // The stem overwrites as many letters before the last hyphen as it has itself: a one-letter stem
  // x turns "{书}k-" into "{x}"-like text only outside the braces, that is, it replaces the k. When
  // the letters cannot be replaced, the stem is dropped but the ending is still appended.
  if (n > 0 && hyphen != std::string::npos && StemIsReplaceable(text, hyphen, n)) {
    text.replace(hyphen - n, n, cell.stem);
  }
  text += cell.ending;
  out = RomajiToJapaneseString(text.c_str());
}

void TranslationDisplayForm(std::string& out, const std::string& translation, int symbol, int grammarCode) {
  std::string stripped = StripTranslationMarkers(translation);
  if (stripped.empty()) {
    out.clear();
    return;
  }
  // The kind from the grammar code matters only when the symbol has no conjugation row and
  // GenerateBaseForm is tried.
  MakeTranslationForm(out, stripped, symbol, GrammarCodeCoarseKind(grammarCode), nullptr);
}

const ConjugationTableData* ConjugationTable(int n) { return (n == 0 || n == 1) ? &ConjugationTables[n] : nullptr; }

}  // namespace zr
