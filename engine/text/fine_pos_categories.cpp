// Category fit of readings.
#include "engine/text/fine_pos_categories.h"

#include <cstring>
#include <string>

#include "engine/dictionary/grammar_codes.h"
#include "engine/text/pos_tag_classes.h"

namespace zr {

namespace {

// Decides whether a second reading can stand in the coarse category of a first: the first code
// picks the category, and the name of the second code must match that category's prefix or exact
// name. Prepositions must also agree on two digits of the second grammar string.
bool StartsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

}  // namespace

int FinePOSFeatureDigits(const FinePOS_EX& finePOS) {
  const std::string features = finePOS.GetGrammarStrings()[1];
  bool third = features.size() > 3 && features[3] == '1';
  bool fourth = features.size() > 4 && features[4] == '1';
  return (third ? 1 : 0) | (fourth ? 2 : 0);
}

bool PrepositionFeaturesAgree(const FinePOS_EX& x, const FinePOS_EX& y) {
  int c = FinePOSFeatureDigits(x);
  int e = FinePOSFeatureDigits(y);
  // Just the pair 1 and 2 disagrees: "00010" gives 1 and "00001" gives 2, while 0 or 3 matches any
  // value.
  return c == e || c == 3 || e == 3 || c == 0 || e == 0;
}

bool FinePOSFitsCategory(const FinePOS_EX& x, const FinePOS_EX& y) {
  int g = y.GetGrammarCode();
  if (g < 0 || g >= 15000) return false;
  const char* n = GrammarCodeName(g);
  switch (CoarseTagCategory(x.GetGrammarCode())) {
    case 27: return StartsWith(n, "N");
    case 28: return StartsWith(n, "V");
    case 29: return StartsWith(n, "ADJ");
    // The exact match keeps out longer names such as PP4.
    case 31: return std::strcmp(n, "PP") == 0;
    case 32: return StartsWith(n, "ADV");
    case 33: return StartsWith(n, "PREP") && PrepositionFeaturesAgree(x, y);
    case 34: return std::strcmp(n, "CONJ") == 0;
    default: return false;
  }
}

}  // namespace zr
