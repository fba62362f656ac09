// The grammar-code class table and the tests over it.
#include "engine/text/pos_tag_classes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>
#include <vector>

#include "engine/dictionary/grammar_codes.h"

namespace {

// The members of each class by grammar-code name; a name may stand twice.
constexpr std::string_view kClassMembers[kGrammarCodeClassCount] = {
    "Q1 RC1 RC2 S1 CL_than2 QS QSwh QShowto CL_than1 CL_as1 S1/ CL_as2 RC1when QEXCLAMS CS CL_as3 CL_than3 "
    "RC1where Q3 RC1Human RC1Nonhuman QSif RC1that RC1d S1WHO S1WHO/ RC3 RC1c S0themore1 S0themore2",
    "S0 S0/ S0/C S01/ Q3 Q2 Q0/ Q0/C SMALLS/C SMALLS/",
    "ADJP ADVP NP VP ADJ_SO THEMORENP THEMOREAdj",
    "Past Present 5Participle",
    "Q0 Q1 RC1 RC2 S S0 S01 S0b QS QSwh S0/ S0/C RC1when CS RC1where NOMABS Q3 RC1Human RC1Human RC1Nonhuman "
    "RC12that S0S1 QSif RC1d SMALLS Q2 Q0I Q0/ Q0I/ Q0/C RC1c S02 SS S03 S02b S04 S0themore1 S0themore2 S05",
    "VP VPI VP/ VP/C VP2 VPcome VPcome/ VPQ",
    "AUX BE BEPresent BEPast AUXCAN BE1 HAVE HAVETO",
    "NEG-ADV NEG-DET NEG-LOC NEG-PRN",
    "CL_than2 CL_than1 CL_as1 CL_as2 CL_as3 CL_than3",
    "ART NPPOS1 the",
    "PRN RCOMP5 RCOMP2 RCOMP1 RCOMP1Nonhuman RCOMP1Human RCOMP12 TITLE",
    "",
    "CAPSEQ N N NP NPPOS1 PP PRN Nwhen Nwhere MATHSYMBOLhtml NUMBER DECIIDENTIFIER N1 N2 MEASUREUNITn_length "
    "MEASUREUNITnoun 5PP TIMEDATE WHQ RCOMP5 WHOEVERNom WHOEVERAcc HOUR NPPOS2 NPgr NUMBERdollar "
    "MEASUREUNITn_weight MEASUREUNITn_vol MEASUREUNITn_area MATHSYMBOLshift TIMENUMAMPM TIMEAMPM TIMEHR HyphN "
    "TITLE2 NPPARENS SIZEsg SIZEsgflight SIZEpl NP_CommaList SIZEplflight NEG-PRN STREETNAME PP4 5NP NPQUOTE "
    "TITLEHuman TITLEterm N2_CommaList NPimp RCOMP2 NPWHAT RCOMP12that MEASUREUNITn_feet NPPOS2sg NPPOS2pl COMPNP "
    "NPAS3sg NPAS3pl N_number NPof NPANDQUOTES NPANDPARENS NP_SemicolList NP_ParenList RCOMP2Human RCOMP2Nonhuman "
    "NPas NPAND NPthan TIMEHRbare TIMEHR/bare TIMENUMHRbare TIMENUMHR/bare TIMENUMHR minutes TIMEHR2 centuries "
    "years months weeks hours seconds @TEMPAUXADJ it RCOMP1 RCOMP1Nonhuman RCOMP1Human RCOMP12 TITLE NP_Colon "
    "XCONJwhich XCONJwhichsgpl XCONJwhichsg XCONJwhichpl WHATanN ELLIPSx_y THEMORENP the_time NEG-WHQ",
    "RC1 RC2 VI01 VP VPI VP/ PPGR PPGR/ S1/ S0/ VP/C S1/C S0/C RC1when RC1where PC S01/ RC2cmacma RC2dashdash "
    "RC2cma RC2dash RC1Human RC1Nonhuman RC1Human2 RC1Nonhuman2 RC1that RC1d PC/ VP2 VPcome Q0I Q0/ VPcome/ Q0I/ "
    "Q0/C VP03 RC3 RC1c RC3when RC3where VP16 VP16b VPANDPARENS VPANDQUOTES VPAND VPPUNCT",
    "VT01 VT1left VT1right VT1rightPAREN",
    "ADJ ADJP RC1 ADJb HyphAdjOrd ADJHyph_percent HyphAdj_percent ADJHyph_dollar HyphAdjOrd2 NONnoun "
    "NUMHYPHMEASURE NUMHYPH MEASUREUNIT HyphAdj HyphAdj_based NHyphAdj ADJ10 DATEDadj ADJPANDPARENS ADJPAND ADJP1 "
    "ADJP/ ADJP/C LOC HERE2 RC1when MEASUREUNITsg MEASUREUNITpl HyphNoun ART2 LISTINGadjp2 ADJfulP ADJful "
    "LISTINGadjp ADJc Part_of2 Part_of3 A_Kind_Of The_Kind_Of Kind_Of Kinds_Of Pair_Of Pairs_Of RCOMP4where "
    "RCOMP4when RCOMP4 MSRof1 MSRof2 MSRof2sg MSRof2pl PREDETone Nof RC1d OLD HOW2ADJ HOW2ADJthat2 ADJP04 HOWADJ "
    "ADJPastPart THEMOREAdj",
    "LOC",
    "PREP ADV02 PREP8",
    "N PRN",
    "VT01",
    "ADJ",
    "ADV",
    "N NP N1 N2 NPgr",
    "VP",
    "ADJP",
    "ADVP",
    "PP",
    "N NP PRN NUMBER N1 N2 DOLLAR WKDAY MONTH",
    "VP VPI VP/ VP/C PC VP2 VPcome VPcome/ VP16 VP16b",
    "ADJ ADJP HyphAdj ADJP/ ADJP/C HERE2 ART2 Part_of2 A_Kind_Of Kind_Of Kinds_Of PREDETone OLD HOW2ADJ HOWADJ",
    "AUX",
    "PP",
    "",
    "",
    "",
    "",
    "",
    "BE BEPOS BE1",
    "NCOMP IF",
    "PP PP8",
    "SI",
    "ADJ04",
};

int CodeOfName(std::string_view name, const std::map<std::string_view, int>& codes) {
  auto found = codes.find(name);
  return found == codes.end() ? -1 : found->second;
}

// The classes' codes, each sorted; built once from the names (names no table holds are left out).
const std::array<std::vector<int>, kGrammarCodeClassCount>& Classes() {
  // Built on the first call and kept for the life of the program. The map's keys are views of the
  // name table, but the result holds just integers, so the map can go when the lambda ends.
  static const auto classes = [] {
    std::map<std::string_view, int> codes;
    // emplace keeps the first entry, so a name that stands twice in the table resolves to its
    // lowest code.
    for (int code = 0; code < zr::kGrammarCodeCount; ++code) codes.emplace(zr::GrammarCodeNames[code], code);
    std::array<std::vector<int>, kGrammarCodeClassCount> built;
    for (int k = 0; k < kGrammarCodeClassCount; ++k) {
      std::string_view rest = kClassMembers[k];
      while (!rest.empty()) {
        const size_t space = rest.find(' ');
        // For the last name, space is npos and substr takes all that remains; line by line the
        // loop then ends through the empty view set below.
        const int code = CodeOfName(rest.substr(0, space), codes);
        if (code >= 0) built[k].push_back(code);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
      }
      // IsTagInClass uses a binary search, which needs sorted codes. Duplicates stay in: "N N" in
      // class 12 adds the same code twice.
      std::sort(built[k].begin(), built[k].end());
    }
    return built;
  }();
  return classes;
}

// The size test comes first, so a short name is never read past its end. The casts are needed
// because isdigit is undefined for negative char values.
bool TwoDigitsAt(std::string_view name, size_t at) {
  return name.size() >= at + 2 && std::isdigit(static_cast<unsigned char>(name[at])) &&
         std::isdigit(static_cast<unsigned char>(name[at + 1]));
}

// Looks at just the two characters after the prefix: "VT01" passes for "VT", "VT1left" does not,
// and whatever follows the digits is ignored.
bool PrefixWithTwoDigits(std::string_view name, std::string_view prefix) {
  return name.starts_with(prefix) && TwoDigitsAt(name, prefix.size());
}

bool IsVerbName(std::string_view name) { return PrefixWithTwoDigits(name, "VI") || PrefixWithTwoDigits(name, "VT"); }

// Adds members to a few classes by the shape of the name, beyond those listed. Class 19 lists just
// VT01, for example, yet takes every name that begins with VI or VT and two digits.
bool NameRule(int klass, std::string_view name) {
  switch (klass) {
    case 14:
    case 19: return IsVerbName(name);
    case 15:
      return PrefixWithTwoDigits(name, "ADJ") || PrefixWithTwoDigits(name, "HOWADJ") ||
             PrefixWithTwoDigits(name, "HOW2ADJ");
    case 37: return name.starts_with("AUX");
    case 38: return name.starts_with("CONJ");
    default: return false;
  }
}

}  // namespace

// A code belongs to a class if it is listed there or if the class's name rule accepts it. Codes
// outside the table and unknown classes give false before any lookup. wantFlag has no effect
// unless checkFlag is set.
bool IsTagInClass(int klass, int code, bool checkFlag, bool wantFlag) {
  if (code < 0 || code >= zr::kFirstNonTableGrammarCode || klass < 0 || klass >= kGrammarCodeClassCount) return false;
  const std::vector<int>& members = Classes()[klass];
  // Every listed entry has flag 0: a search that wants a set flag finds no entry and ends, as a
  // failed search does, with the name rule.
  if (std::binary_search(members.begin(), members.end(), code) && !(checkFlag && wantFlag)) return true;
  return NameRule(klass, zr::GrammarCodeName(code));
}

// Counts the listed codes alone: a name listed twice counts twice, and codes that just the name
// rule accepts are not included. An unknown class has size 0.
int GrammarCodeClassSize(int klass) {
  return klass >= 0 && klass < kGrammarCodeClassCount ? static_cast<int>(Classes()[klass].size()) : 0;
}

// Walks the rows in order and returns the first that fits, trying a row's prefix before its class;
// verb names and the HOWADJ forms are tried last. The result is a class number from 27 to 35, or
// -1 when nothing fits.
int16_t CoarseTagCategory(int code) {
  struct Row {
    int klass;
    std::string_view prefix;
  };
  // The order decides: ADJUNCT must stand before ADJ, or names beginning with ADJUNCT would get 29
  // instead of -1. Classes 32 to 35 list no members, so their rows match through the prefix alone.
  static constexpr Row kRows[] = {{27, ""}, {28, ""},    {-1, "ADJUNCT"}, {29, "ADJ"},  {30, "AUX"},
                                  {31, ""}, {32, "ADV"}, {33, "PREP"},    {34, "CONJ"}, {35, "INTERJ"}};
  const std::string_view name = zr::GrammarCodeName(code);
  for (const Row& row : kRows) {
    if (!row.prefix.empty() && name.starts_with(row.prefix)) return static_cast<int16_t>(row.klass);
    // Catches members without the row's prefix, such as HyphAdj or A_Kind_Of for 29.
    if (row.klass != -1 && IsTagInClass(row.klass, code, false, false)) return static_cast<int16_t>(row.klass);
  }
  // Class 28 lists phrase names such as VP and has no name rule, so a code named VT01 falls
  // through the rows and gets its 28 here.
  if (IsVerbName(name)) return 28;
  if (name.starts_with("HOWADJ") || name.starts_with("HOW2ADJ")) return 29;
  return -1;
}

// Accepts the auxiliaries of class 6 (AUX, BE, HAVE and the like) and names such as VT01. Phrase
// names such as VP are in neither group, and code 0 is refused although IsTagInClass would look it
// up.
bool IsVerbTag(int code) {
  if (code <= 0) return false;
  return IsTagInClass(6, code, false, false) || IsVerbName(zr::GrammarCodeName(code));
}

bool CategoryAllowsCode(int category, int code) {
  // Just the low byte selects the class, so 0x141 is treated as 0x41.
  switch (category & 0xFF) {
    case 0x01: return IsTagInClass(18, code, false, false);
    case 0x02: return IsTagInClass(19, code, false, false);
    case 0x03: return IsTagInClass(20, code, false, false);
    case 0x04: return IsTagInClass(21, code, false, false);
    // Class 37 lists the BE names, and its name rule adds those beginning with AUX; class 38
    // likewise adds those beginning with CONJ to NCOMP and IF.
    case 0x05: return IsTagInClass(37, code, false, false);
    case 0x06: return IsTagInClass(38, code, false, false);
    case 0x41: return IsTagInClass(22, code, false, false);
    case 0x42: return IsTagInClass(23, code, false, false);
    // The class numbers do not follow the category order here: 0x43 is the PP class 26, while 0x44
    // and 0x45 go back to 24 (ADJP) and 25 (ADVP).
    case 0x43: return IsTagInClass(26, code, false, false);
    case 0x44: return IsTagInClass(24, code, false, false);
    case 0x45: return IsTagInClass(25, code, false, false);
    // No class is consulted for this category; the upper bound on the code is the whole test.
    case 0x81: return code < 14999;
    default: return false;
  }
}
