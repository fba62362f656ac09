// The user-dictionary grammar-code table and English inflection through dictionaries.
#include "engine/userdict/ud_grammar_codes.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/word_forms.h"

namespace {

// Values of a row's last two columns, where kAlways leaves the column without a condition. In the
// first of them kSeparate marks verbs whose past and past participle differ, and kShared those
// with one form for both.
constexpr int32_t kAlways = 0, kSeparate = 1, kShared = 2;
// Used in the last column only, to tell the proper-noun rows from the common-noun rows.
constexpr int32_t kProper = 1, kCommon = 2;

// The 24 rows of one verb subtype: base, third person, past, past participle only, gerund,
// and the past that also serves as past participle.
#define ZR_VERB_ROWS(subtype, inf, third, past, pplOnly, gerund, ppl)                                                \
  {{4, 0, subtype, 0, 0}, 3, inf, kAlways, kAlways}, {{4, 3, subtype, 0, 0}, 3, third, kAlways, kAlways},            \
      {{4, 1, subtype, 0, 0}, 3, past, kSeparate, kAlways}, {{4, 2, subtype, 0, 0}, 3, pplOnly, kSeparate, kAlways}, \
      {{4, 4, subtype, 0, 0}, 3, gerund, kAlways, kAlways}, {                                                        \
    {4, 1, subtype, 0, 0}, 3, ppl, kShared, kAlways                                                                  \
  }

}  // namespace

// A key alone does not identify a row. The common and proper nouns repeat the same keys, and each
// verb subtype has two past rows, one kSeparate and one kShared; the last two columns tell them
// apart. Row order matters as well, because LookupUDGrammarCode takes the first match.
const UDGrammarRow UDGrammarCodeTable[kUDGrammarRowCount] = {
    {{1, 0, 0, 0, 1}, 0, "UD_ADJ", kAlways, kAlways},
    {{1, 0, 0, 0, 2}, 0, "ADJ_PREP", kAlways, kAlways},
    {{2, 0, 0, 0, 0}, 1, "UD_ADV", kAlways, kAlways},
    {{3, 0, 0, 0, 0}, 2, "UD_N", kAlways, kCommon},
    {{3, 1, 0, 0, 0}, 2, "UD_PL_N", kAlways, kCommon},
    {{3, 0, 0, 0, 0}, 2, "UD_PN_SING", kAlways, kProper},
    {{3, 1, 0, 0, 0}, 2, "UD_PN_PL", kAlways, kProper},
    ZR_VERB_ROWS(5, "UD_INTR", "UD_INTR_3RD", "INTR_PAST", "INTR_PPL_ONLY", "UD_INTR_GERUND", "UD_INTR_PPL"),
    ZR_VERB_ROWS(1, "UD_TRANS", "TRANS_3RD", "TRANS_PAST", "TRANS_PPL_ONLY", "UD_TRANS_GERUND", "UD_TRANS_PPL"),
    ZR_VERB_ROWS(6, "INTR_PREP_INF", "INTR_PREP_3RD", "INTR_PREP_PAST", "INTR_PREP_PPL_ONLY", "INTR_PREP_GERUND",
                 "INTR_PREP_PPL"),
    ZR_VERB_ROWS(2, "TRANS_PREP_INF", "TRANS_PREP_3RD", "TRANS_PREP_PAST", "TRANS_PREP_PPL_ONLY", "TRANS_PREP_GERUND",
                 "TRANS_PREP_PPL"),
    ZR_VERB_ROWS(7, "INTR_PART_INF", "INTR_PART_3RD", "INTR_PART_PAST", "INTR_PART_PPL_ONLY", "INTR_PART_GERUND",
                 "INTR_PART_PPL"),
    ZR_VERB_ROWS(3, "TRANS_PART_INF", "TRANS_PART_3RD", "TRANS_PART_PAST", "TRANS_PART_PPL_ONLY", "TRANS_PART_GERUND",
                 "TRANS_PART_PPL"),
    ZR_VERB_ROWS(8, "INTR_PART_PREP_INF", "INTR_PART_PREP_3RD", "INTR_PART_PREP_PAST", "INTR_PART_PREP_PPL_ONLY",
                 "INTR_PART_PREP_GERUND", "INTR_PART_PREP_PPL"),
    ZR_VERB_ROWS(4, "TRANS_PART_PREP_INF", "TRANS_PART_PREP_3RD", "TRANS_PART_PREP_PAST", "TRANS_PART_PREP_PPL_ONLY",
                 "TRANS_PART_PREP_GERUND", "TRANS_PART_PREP_PPL"),
    ZR_VERB_ROWS(9, "INTR_REPORTING_INF", "INTR_REPORTING_3RD", "INTR_REPORTING_PAST", "INTR_REPORTING_PPL_ONLY",
                 "INTR_REPORTING_GERUND", "INTR_REPORTING_PPL"),
    {{5, 0, 0, 0, 0}, 4, "CONJ", kAlways, kAlways},
    {{6, 0, 0, 1, 0}, 5, "PREPADJ", kAlways, kAlways},
    {{6, 0, 0, 2, 0}, 6, "PREPADV", kAlways, kAlways},
    {{7, 0, 0, 0, 0}, 0, "PP", kAlways, kAlways},
};

#undef ZR_VERB_ROWS

// Considers only uninflected rows and returns the class of the first that fits, or -1. For gross
// part of speech 3 with zero subtypes that is UD_N, which stands before UD_PN_SING. An adjective
// with subtype 0 finds nothing, as the table has only subtypes 1 and 2.
int32_t LookupUDGrammarCode(int32_t grossPOS, int32_t verbSubtype, int32_t prepositionSubtype,
                            int32_t adjectiveSubtype) {
  for (const UDGrammarRow& row : UDGrammarCodeTable) {
    const UDGrammarKey& key = row.key;
    if (key.inflection == 0 && key.grossPOS == grossPOS && key.verbSubtype == verbSubtype &&
        key.prepositionSubtype == prepositionSubtype && key.adjectiveSubtype == adjectiveSubtype)
      return row.wordClass;
  }
  return -1;
}

bool StringStartsWith(const char* text, const char* prefix) {
  // A text shorter than the prefix fails at its terminator, and an empty prefix matches every
  // text.
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

namespace {

// The CF mark of an inflection code and the position it stands at in the first postposition
// text; mark 0 for codes without one.
struct CFMark {
  char mark;
  size_t position;
};

// The three verb groups 5 to 8, 10 to 13 and 15 to 18 share their marks: 6, 11 and 16 all look for
// 'S' at position 0. CodeClass must accept the same codes, since InflectThroughDictionary needs
// both to know a code.
CFMark MarkOfCode(int code) {
  switch (code) {
    case 3: return {'P', 0};
    case 5:
    case 10:
    case 15: return {'2', 1};
    case 6:
    case 11:
    case 16: return {'S', 0};
    case 7:
    case 12:
    case 17: return {'G', 2};
    case 8:
    case 13:
    case 18: return {'D', 3};
    default: return {0, 0};
  }
}

// 'N' for the noun code, 'V' for the verb codes that the dictionary step serves, 0 otherwise.
char CodeClass(int code) {
  if (code == 3) return 'N';
  if ((code >= 5 && code <= 8) || (code >= 10 && code <= 13) || (code >= 15 && code <= 18)) return 'V';
  return 0;
}

// The cast is needed because tolower is undefined for negative values, which a plain char above
// 127 may have.
int Lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }
bool IsUpper(char c) { return Lower(c) != static_cast<unsigned char>(c); }

}  // namespace

// Collects the headwords of the CF records that carry the code's mark. A single one is returned
// whatever its length; among several the longest wins, but only if it is longer than the word. For
// "travel" with "traveled" and "travelled" the answer is "travelled".
std::string InflectFromCFRecords(const FinePOS_EX& finePOS, int code, const std::string& word) {
  CFMark mark = MarkOfCode(code);
  if (mark.mark == 0) return {};
  std::vector<std::string> headwords;
  for (ForwardIterator<FinePOS_EX> cf = finePOS.GetCFs(); !cf.AtEnd(); cf.Advance()) {
    FinePOS_EX record = cf.Current();
    const std::string marks = record.GetGrammarStrings()[0];
    // The size is tested first, since a marks text may end before the position asked for.
    if (marks.size() > mark.position && marks[mark.position] == mark.mark)
      headwords.push_back(record.GetEntry().GetHeadword());
  }
  if (headwords.empty()) return {};
  if (headwords.size() == 1) return headwords[0];
  const std::string* longest = &headwords[0];
  // The strict comparison keeps the earliest of equally long forms.
  for (const std::string& headword : headwords)
    if (headword.size() > longest->size()) longest = &headword;
  return longest->size() > word.size() ? *longest : std::string();
}

// Goes through every part of speech of every entry found for the word and keeps the acceptable
// form with the highest P value. An empty result tells CreateInflectedForm to inflect by rule.
std::string InflectThroughDictionary(const std::string& word, int code, const Dictionary_EX& dictionary) {
  const char codeClass = CodeClass(code);
  if (word.empty() || codeClass == 0 || dictionary.IsNull()) return {};
  const char prefix[2] = {codeClass, '\0'};
  std::string best;
  int16_t bestPValue = INT16_MIN;
  for (ForwardIterator<Entry_EX> entry = dictionary.Lookup(word); !entry.AtEnd(); entry.Advance()) {
    for (ForwardIterator<FinePOS_EX> pos = entry.Current().GetFinePOSes(); !pos.AtEnd(); pos.Advance()) {
      FinePOS_EX finePOS = pos.Current();
      if (!finePOS.GetBaseFinePOS().IsSameFinePOS(finePOS)) continue;  // a CF record itself
      int grammarCode = finePOS.GetGrammarCode();
      // The range is tested before the code is used to fetch a name; the name's first letter must
      // then match the class, 'N' or 'V'.
      if (grammarCode < 0 || grammarCode >= zr::kFirstNonTableGrammarCode) continue;
      if (!StringStartsWith(zr::GrammarCodeName(grammarCode), prefix)) continue;
      std::string candidate = InflectFromCFRecords(finePOS, code, word);
      if (candidate.empty()) continue;
      int16_t pValue = finePOS.GetPValue(1);
      // On equal values the form found earlier stays.
      if (pValue <= bestPValue) continue;
      // Reading the first characters is valid because an empty word was turned away at the start
      // and an empty candidate just above.
      if (Lower(candidate[0]) != Lower(word[0])) continue;
      // Only the first letter's case follows the word: for "Run", a stored "ran" becomes "Ran".
      if (IsUpper(candidate[0]) != IsUpper(word[0]))
        candidate[0] = static_cast<char>(IsUpper(word[0]) ? std::toupper(static_cast<unsigned char>(candidate[0]))
                                                          : Lower(candidate[0]));
      best = std::move(candidate);
      bestPValue = pValue;
    }
  }
  return best;
}

std::string CreateInflectedForm(const std::string& word, int code, Dictionary_EX dictionary) {
  std::string answer = InflectThroughDictionary(word, code, dictionary);
  const bool wordIsPhrase = word.find(' ') != std::string::npos;
  const bool answerIsPhrase = answer.find(' ') != std::string::npos;
  // A phrase must inflect to a phrase and a single word to a single word, judged by whether a
  // space occurs. If the dictionary's answer breaks this, it is dropped in favour of the regular
  // form, just as when there is no answer.
  if (answer.empty() || wordIsPhrase != answerIsPhrase) return InflectPhraseRegularly(word, code);
  return answer;
}
