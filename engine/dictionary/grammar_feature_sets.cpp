// Feature-set tables, the grammar-string encoder and the free-feature registry.
#include "engine/dictionary/grammar_feature_sets.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "engine/dictionary/grammar_codes.h"

namespace zr {

namespace {

// One feature: `width` bits from bit `start` of its set's words (bit 0 is the most significant
// bit of the first word); `codes` lists the legal characters as "c=n" pairs.
struct FeatureSpec {
  // Number of bits; it must be wide enough for the largest value in `codes`, since WriteBits drops
  // higher bits.
  uint8_t width;
  // Bit position counted across the set's 16-bit words. It is independent of the feature's place
  // in the list: the last XAUX feature starts at bit 29, after features at bits 48 to 59.
  uint8_t start;
  // Pairs are separated by blanks, with a one-character letter and a decimal value, as in "C=28
  // P=12 S=20". The feature's place in the list is the position of its character in the grammar
  // string.
  const char* codes;
};

// XADJ, XADV, XVP and XNP3 have 25 features and fill the array, leaving no end marker, so loops
// over the features must stop at the array's end as well as at null codes.
constexpr int kMaxFeatures = 25;

// `words` counts 16-bit words and must cover the highest bit used: XADJ reaches bit 34, so it
// needs 3 words (48 bits). `number` is the index into CompiledTables::sets and the value placed in
// the header of the encoded strings.
struct FeatureSetSpec {
  int number;
  const char* name;
  int words;
  FeatureSpec features[kMaxFeatures];  // ends at the first feature without codes
};

// These numbers must agree with the `number` fields of kFeatureSets, which are written there as
// plain literals. kCodeSets refers to the sets through these names, so a mismatch would encode
// strings with another set's features.
enum : int { XADJ = 1, XADV, XART, XAUX, XVP, XNP1, XNP2, XNP3, XPP2, XPLUS, XS0 };

// clang-format off
const FeatureSetSpec kFeatureSets[kFeatureSetCount] = {
    {1, "XADJ", 3, {{1, 0, "0=1 1=0"}, {2, 1, "0=1 1=0 2=2"}, {2, 3, "1=2 2=3 0=0"}, {1, 5, "1=1 0=0"}, {2, 6, "1=2 0=1 _=0"}, {2, 8, "1=2 0=1 _=0"}, {1, 10, "0=1 1=0"}, {3, 11, "0=6 1=0 2=4 3=7"}, {1, 14, "1=1 0=0"}, {1, 15, "1=1 0=0"}, {3, 16, "0=4 1=2 2=1 _=0"}, {1, 19, "_=0 1=1"}, {1, 20, "_=0 1=1"}, {1, 21, "_=0 1=1"}, {1, 22, "_=0 1=1"}, {1, 23, "_=1 1=0"}, {1, 24, "_=1 1=0"}, {1, 25, "_=1 1=0"}, {1, 26, "_=0 1=1"}, {2, 27, "_=0 1=1"}, {1, 29, "_=1 1=0"}, {1, 30, "_=0 1=1"}, {1, 31, "_=1 1=0"}, {2, 32, "_=0 1=1 2=3"}, {1, 34, "_=0 1=1"}}},
    {2, "XADV", 3, {{2, 0, "1=3 0=0 2=2"}, {3, 2, "1=5 0=0 2=7 3=4"}, {2, 5, "1=3 0=0 2=2"}, {2, 7, "1=3 0=0"}, {1, 9, "1=1 0=0"}, {2, 10, "1=3 0=0 2=2"}, {3, 12, "0=0 1=6 2=4 3=1"}, {1, 15, "1=1 0=0"}, {1, 16, "1=1 0=0"}, {1, 17, "0=1 1=0"}, {2, 18, "1=3 0=0 2=2"}, {1, 20, "0=0 1=1"}, {1, 21, "_=0 1=1"}, {1, 22, "_=0 1=1"}, {1, 23, "_=1 1=0"}, {1, 24, "_=0 1=1"}, {1, 25, "_=1 1=0"}, {1, 26, "_=0 1=1"}, {1, 27, "_=0 1=1"}, {1, 28, "_=1 1=0"}, {1, 29, "_=0 1=1"}, {1, 30, "_=0 1=1"}, {1, 31, "_=0"}, {1, 32, "_=0 1=1"}, {1, 33, "_=0 1=1"}}},
    {3, "XART", 1, {{1, 0, "0=1 1=0"}, {3, 1, "S=4 P=2 C=6 D=1"}, {1, 4, "0=1 1=0"}, {1, 5, "0=1 1=0"}, {6, 6, "0=0 1=1 2=2 3=4 4=8 5=16 6=32"}}},
    {4, "XAUX", 4, {{5, 0, "C=28 P=12 S=20"}, {2, 5, "1=2 2=1"}, {4, 48, "1=12 2=4 3=2 4=0 5=1"}, {1, 52, "1=1 0=0"}, {1, 53, "1=1 0=0"}, {1, 54, "1=1 0=0"}, {1, 55, "_=0 1=1"}, {1, 56, "_=0 1=1"}, {1, 57, "_=0"}, {1, 58, "_=0"}, {1, 59, "_=0"}, {2, 29, "_=0 E=2"}}},
    {5, "XVP", 4, {{5, 0, "S=20 P=12 C=28 J=2 0=1"}, {2, 5, "1=2 2=1 _=0"}, {4, 7, "A=8 I=4 T=2 G=1 _=0 1=12 2=10 3=9"}, {3, 11, "D=4 P=2 _=0 1=7 0=6"}, {3, 14, "1=4 0=2 _=0 R=1 M=6 H=7"}, {3, 17, "1=4 0=2 2=6 _=0 P=3"}, {3, 20, "1=5 2=2 0=0 3=4 4=6 6=7 5=3"}, {2, 23, "1=2 2=3 0=0"}, {1, 25, "1=1 0=0"}, {1, 26, "0=1 1=0"}, {2, 27, "_=0 1=2 2=1"}, {2, 29, "_=0 E=2 1=1"}, {1, 31, "_=0 1=1"}, {2, 32, "_=0 1=1 2=2 3=3"}, {1, 34, "_=0 1=1"}, {1, 35, "_=0 1=1"}, {3, 36, "_=0 1=1 2=2 3=5 4=4"}, {1, 39, "_=0 1=1"}, {2, 40, "_=0 1=1 2=2"}, {1, 42, "_=0 1=1"}, {1, 43, "_=0 1=1"}, {1, 44, "_=0 1=1"}, {1, 45, "_=0 1=1"}, {1, 46, "_=0 1=1"}, {1, 47, "_=0 1=1"}}},
    {6, "XNP1", 3, {{2, 0, "S=2 P=1 C=3 _=0"}, {2, 2, "S=2 P=1 C=3 _=0"}, {2, 4, "S=2 P=1 C=3"}, {4, 6, "M=8 F=4 C=12 N=2 A=14 S=6 G=3 P=1 H=10 I=13 J=15"}, {1, 10, "1=1 0=0"}, {1, 11, "1=1 0=0"}, {3, 12, "0=6 1=4 2=0 4=1"}, {2, 15, "1=3 2=2 0=0"}, {2, 17, "0=0 1=3 2=2 3=1"}, {2, 19, "0=0 1=3 2=2"}, {1, 21, "0=0 3=1"}, {5, 22, "0=0 1=1 2=2 P=19 3=3 4=4 5=5 6=6 7=7 8=8 9=9 A=10 M=11 U=12 N=13 B=15 F=14 G=16"}, {4, 27, "0=7 1=0 2=6 3=15 4=14 5=4"}, {1, 31, "1=1 0=0"}, {2, 32, "_=3 1=0 2=2"}}},
    {7, "XNP2", 3, {{2, 0, "0=1 1=0 2=3"}, {3, 2, "0=6 1=0 2=4 3=7"}, {4, 5, "0=14 2=6 3=10 1=0 4=2 5=15"}, {1, 9, "0=1 1=0"}, {2, 10, "0=0 1=1 2=2"}, {5, 12, "0=0 1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 9=9 A=10 B=11 C=12 D=13 E=14 F=15 G=16"}, {4, 17, "0=0 1=1 2=2 3=3 4=4 5=5 7=7 8=8 9=9 A=10 B=11 C=12 D=13 E=14 F=15"}, {3, 21, "0=0 1=6 2=7 3=4"}, {1, 24, "0=0 1=1"}, {1, 25, "1=1 0=0"}, {3, 26, "0=0 1=3 2=4 3=2"}, {3, 29, "0=0 1=2 2=3 3=1 4=4 5=5"}, {2, 32, "0=0 1=1 2=2"}, {3, 34, "0=0 1=1 2=2 3=3 4=4 5=5 6=6"}, {1, 37, "0=0 1=1"}}},
    {8, "XNP3", 3, {{2, 0, "_=0 1=1 2=2 3=3"}, {3, 2, "_=0 1=2 2=1 3=3 4=4 5=5 6=6"}, {1, 5, "_=0 1=1"}, {2, 6, "_=0 1=1 2=2"}, {3, 8, "_=0 1=1 2=2 3=3 4=4 5=5"}, {2, 11, "_=0 1=1 2=2 3=3"}, {3, 13, "_=0 1=2 2=1 3=3 4=4"}, {2, 16, "_=0 1=1 2=2 3=3"}, {2, 18, "_=0 1=1 2=2"}, {2, 20, "_=0 1=1 2=2 3=3"}, {3, 22, "_=0 1=1 2=2 4=4 5=5 6=6"}, {3, 25, "_=0 1=1 2=2 3=4"}, {2, 28, "_=3 1=1 2=0"}, {2, 30, "0=1 1=2 _=0"}, {1, 32, "_=0 1=1"}, {1, 33, "_=0 1=1"}, {2, 34, "_=0 1=1 2=2"}, {1, 36, "_=0 1=1"}, {1, 37, "_=0 1=1"}, {1, 38, "_=0 1=1"}, {2, 39, "_=0 1=1 2=2"}, {3, 41, "_=0 1=4 2=2 3=6 4=1"}, {2, 44, "_=0 1=1 2=2"}, {1, 46, "_=0 1=1"}, {1, 47, "_=0 1=1"}}},
    {9, "XPP2", 2, {{1, 0, "0=0 1=1"}, {1, 1, "1=1 0=0"}, {1, 2, "1=1 0=0"}, {1, 3, "1=1 0=0"}, {1, 4, "1=1 0=0"}, {2, 5, "_=3 1=0 2=2"}, {1, 7, "_=0 1=1"}, {2, 8, "_=0 0=1 1=2"}, {1, 10, "_=1 1=0"}, {1, 11, "_=0 1=1"}, {1, 12, "_=0 1=1"}, {2, 13, "_=2 1=3 2=1 3=0"}, {1, 15, "_=0 1=1"}, {1, 16, "_=0"}, {1, 17, "_=0"}}},
    {10, "XPLUS", 1, {{1, 0, "_=0 1=1"}, {3, 1, "1=4 2=1 3=2 4=3 5=0"}, {1, 4, "_=0 1=1"}, {1, 5, "_=0"}, {1, 6, "_=0"}, {1, 7, "_=0"}}},
    {11, "XS0", 1, {{1, 0, "_=0 1=1"}, {2, 1, "_=0 1=1 2=2 3=3"}, {1, 3, "1=0 _=1"}, {2, 4, "_=0 1=1 0=0 A=2 P=3"}, {1, 6, "_=0 1=1"}, {1, 7, "_=0 1=1"}, {1, 8, "_=1 1=0"}, {1, 9, "_=0 1=1"}, {1, 10, "_=0 1=1"}, {1, 11, "_=0 1=1"}, {2, 12, "_=0 1=1 3=2"}, {2, 14, "_=0 S=1 P=2"}}},
};

// Grammar codes by name, grouped by the sets of their three strings.
struct CodeSetsSpec {
  // Element k is the set for grammar string k + 1.
  int sets[3];
  // Names are turned into codes when the tables are built, so the groups do not depend on numeric
  // grammar codes.
  std::vector<const char*> names;
};

// Names must match the grammar-code table exactly, including case. A name listed in two groups
// would take the sets of the later group, because the constructor of CompiledTables overwrites; a
// code listed in no group keeps its zero-initialised sets.
const CodeSetsSpec kCodeSets[] = {
    {{XADJ, kNoFeatureSet, kNoFeatureSet},
     {"ADJ", "ADJP", "ADJb", "ADJHyph_percent", "ADJHyph_dollar", "ADJ11", "NHyphAdj", "HYPHENAdj",
      "ADJ01", "ADJ01b", "ADJ01c", "ADJ02", "ADJ03", "ADJ07", "ADJ09", "ADJ08", "ADJ10", "ADJ10b",
      "DATEDadj", "ADJ12", "ADJ14", "ADJ15", "ADJPANDPARENS", "ADJPAND", "ADJP1", "ADJP/", "ADJP/C",
      "QUADJ", "ADJc", "HOW2ADJ", "HOW2ADJ01", "HOW2ADJ01b", "HOW2ADJ02", "HOW2ADJ03", "HOW2ADJ07",
      "HOW2ADJ08", "HOW2ADJ09", "QUADJmore", "QUADJless", "HOWADJ", "HOWADJ01", "HOWADJ01b",
      "HOWADJ02", "HOWADJ03", "HOWADJ07", "HOWADJ09", "ADJPastPart", "THEMOREAdj", "HOWADJ08"}},
    {{XADJ, kFeatureWordSlot, kNoFeatureSet},
     {"ADJ04", "ADJ05", "ADJ06", "ADJ06b", "ADJ13", "HOW2ADJ04", "HOW2ADJ05", "HOW2ADJ06",
      "HOW2ADJ06b", "HOW2ADJ99", "HOW2ADJ98", "ADJP04", "HOWADJ04", "HOWADJ05", "HOWADJ06",
      "HOWADJ06b"}},
    {{XADV, kNoFeatureSet, kNoFeatureSet},
     {"ADV", "ADVONLY", "ADVP", "ADVeg", "ADVever", "NEG-ADV", "ADVPP", "ADVall", "ADVthatis",
      "ADVjust_only", "ADVeven", "ADV01", "ADV02", "ADV04", "NEG-ADVnever", "ADVway", "ADVP4",
      "ADVPANDPARENS", "ADVPAND", "ADVP2"}},
    {{XADV, kFeatureWordSlot, kNoFeatureSet},
     {"ADV03"}},
    {{XART, kNoFeatureSet, kNoFeatureSet},
     {"ART", "NEG-DET2", "NEG-DET", "ARTasmuchas", "ART2", "PREDET-ALL", "ART3", "ARTyear", "ART4",
      "A_Kind_Of", "The_Kind_Of", "DET-ALL", "NEG-DET-ALL", "WHQART", "LOCAL-NEG-DET", "NEG-WHQART",
      "RCOMP7"}},
    {{XAUX, kNoFeatureSet, kNoFeatureSet},
     {"AUX", "AUXCAN", "AUXMAY", "AUXXCAN", "AUXYCAN", "AUXZCAN", "AUXXMAY", "AUXYMAY", "AUXMUST",
      "AUXXMUST", "AUXYMUST", "HADBETTER", "WOULDRATHER", "WOULDRATHER2", "AUX2"}},
    {{XVP, kNoFeatureSet, kNoFeatureSet},
     {"BE", "VI01", "VP", "VPI", "VT01", "AUXNP", "BEPOS", "AUXNEGNP", "BENEG", "VI05", "VP/", "VP/C",
      "VI01go", "VI01concerned", "BE1", "VT001", "HAVE", "HAVEVT01", "VP2", "TOBE", "VPcome",
      "VPcome/", "VT08", "VT09", "VT11", "VT12", "HAVETO", "VPQ", "XBE", "XBE1", "VT01see", "VT16",
      "VI01speak", "VT16anythat", "VI08used", "S0themore1", "VP16", "VP16b", "VT16b", "VT16c", "VT21",
      "VT14", "VI08", "TOBE1", "VI06", "VI06b", "VI10", "VI10b", "VI12a", "VI12b", "VI12c", "VI13",
      "VI14", "VI15", "VI15b", "VI17", "VI20", "VI21", "VT01d", "VT01e", "VT01f", "VT02", "VT02b",
      "VT02d", "VT03f", "VT04", "VT04b", "VT04c", "VT04d", "VT04e", "VT05", "VT05b", "VT05d", "VT05e",
      "VT06", "VT06b", "VT08a", "VT08c", "VT10", "VT11-20", "VT13", "VT14b", "VT14c", "VT15", "VT15b",
      "VT16a", "VT16bb", "VT16f", "VT18", "VT19", "VT20", "VT20b", "VT21a", "VT22", "VT26", "VT28",
      "VT29", "VT34", "VPmean", "VT01mean", "VT16anyzero", "VT16anyzer", "VT16any", "VT20any",
      "VPANDPARENS", "VPANDQUOTES", "VPAND", "VPPUNCT", "VT1left", "VT1right", "VT16left",
      "VT16right", "VT1rightPAREN", "VT16g"}},
    {{XVP, kFeatureWordSlot, kNoFeatureSet},
     {"VT07", "VI03", "VP03", "VT03", "VT03b", "VT32", "VT16e", "VI03a", "VI03b", "VI03c", "VI07",
      "VI16", "VI18", "VT02c", "VT03c", "VT03d", "VT03e", "VT07a", "VT07b", "VT07d", "VT08b", "VT17",
      "VT17a", "VT17b", "VT17c", "VT20d", "VT21b", "VT25", "VT25b", "VT30", "VT30b", "VT31", "VT31d",
      "VT33", "VI03come", "VT07c", "VT25p"}},
    {{XVP, kFeatureWordSlot, kFeatureWordSlot},
     {"VI04", "VI04a", "VI04b", "VI04c", "VI19", "VT07e", "VT07f", "VT07g", "VT31b", "VT31c"}},
    {{XNP1, kNoFeatureSet, kNoFeatureSet},
     {"THEMORENP"}},
    {{XNP1, XNP2, XNP3},
     {"CAPSEQ", "N", "NP", "PRN", "Nwhen", "Nwhere", "N1", "N2", "Nway", "WHQ", "RCOMP5",
      "WHOEVERNom", "WHOEVERAcc", "NPPOS2", "NPgr", "Nnow", "Nini", "Nvote", "Nyears", "HyphN",
      "HyphAdjN", "HyphNOrd", "NPPARENS", "NP_CommaList", "Necho", "N_night", "NEG-PRN", "Nrange",
      "PRN2", "ALL", "NPQUOTE", "N2_CommaList", "RCOMP2", "RCOMP5Human", "RCOMP5Humanacc", "RCOMP5C",
      "RCOMP5CHuman", "NPWHAT", "RCOMP12that", "NPPOS2sg", "NPPOS2pl", "N_number", "NEG-PRN-ALL",
      "NPof", "Nof", "Nwith", "Nwith_better", "Ninter", "Ninter2", "NPANDQUOTES", "NPANDPARENS",
      "NP_SemicolList", "NP_ParenList", "RCOMP2Human", "RCOMP2Nonhuman", "NP/", "NPPOS_NPgr", "NPas",
      "READNP", "NPAND", "NPthan", "NPPOS2Pl", "RCOMP1", "RCOMP1Nonhuman", "RCOMP3", "RCOMP1Human",
      "RCOMP12", "NP_Colon", "WHATanN", "NEG-WHQ"}},
    {{XPLUS, kNoFeatureSet, kNoFeatureSet},
     {"BUT", "PLUSandorbut", "XCO", "OR", "PLUS", "PLUSandor", "PLUS2", "PLUSandorcma", "NOR",
      "PLUS2semicolon"}},
    {{XS0, kNoFeatureSet, kNoFeatureSet},
     {"Q0", "Q1", "RC1", "RC2", "S0", "S01", "S1", "S0b", "S1ForTo", "S1ForTo/", "S1/", "S0/", "S1/C",
      "S0/C", "RC1when", "RC1where", "S01/", "Q3", "RC2cmacma", "RC1ccmacma", "RC2dashdash",
      "RC1cdashdash", "RC2cma", "RC1ccma", "RC1cdash", "RC2dash", "RC1Human", "RC1Nonhuman",
      "RC12that", "S0S1", "RC1Human2", "RC1Nonhuman2", "RC1that", "RC1d", "S1WHO", "S1WHO/", "S1WHEN",
      "Q2", "Q0I", "Q0/", "Q0I/", "Q0/C", "RC3", "RC1c", "RC3when", "RC3where", "S02", "SS", "S03",
      "S0_CMA", "S02b", "S04", "SQ", "PLUS_S0", "S1WHERE", "S0QUOTE", "S1ForTo/C", "S1Forto/C"}},
    {{kFeatureWordSlot, kNoFeatureSet, kNoFeatureSet},
     {"PRT", "ADJUNCT", "CONJwhere", "CONJwhereto", "CONJwherefrom"}},
    {{kFeatureWordSlot, XPP2, kNoFeatureSet},
     {"PP", "PREP", "PREPcum", "PPGR", "PP7", "PPGR/", "PP6", "PREP6", "LOC1", "PP/", "PPGR/C",
      "PREP3", "PP2", "PP3", "PP5", "LOC", "PP8", "PREP8", "PREPGR", "NEG-LOC", "PP4", "PREP4",
      "PREP2", "PREP5", "PREP7", "WHQPP"}},
};

// The order is part of the encoding: the registry puts kBadValueName at index 0 and these words
// after it, so "about" is 1 and "above" is 2. Inserting a word in the middle would shift the index
// of each later word. The list must also fill the array, since a missing element would be a null
// pointer.
const char* const kFixedFreeFeatureWords[FreeFeatureRegistry::kFixedWordCount] = {
    "about", "above", "according_to", "after", "against", "ahead_of", "all", "among",
    "among_others", "among_them", "as", "as_clause", "at", "at_loggerheads_on", "at_ones_disposal",
    "away", "away_from", "before", "beginning", "beginning_b", "beginning_concluding",
    "beginning_on", "behind", "below", "below_zero", "best", "better", "betterb", "betterc",
    "between", "but", "but_to", "by", "by_far", "by_year", "close", "closely", "concluding", "cum",
    "during", "during_year", "east", "ever_since", "except", "except_when", "following", "for",
    "for_sake", "formerly_of", "from", "from_into", "from_now", "from_through", "from_till",
    "from_to", "here", "immediately_after", "immediately_before", "in", "in_age", "in_behalf",
    "in_cash", "in_favor", "in_hand", "in_mind", "in_month", "in_month_year", "in_notes",
    "in_ones_way", "in_year", "including", "instead_of", "into", "less", "less_than", "like",
    "like_that", "like_x", "long_before", "minus", "more_than", "near", "no_fewer_than",
    "no_longer_than", "no_shorter_than", "of", "of_the_time", "of_year", "off", "on", "on_behalf",
    "on_day_mo_year", "on_day_month_year", "out", "out_of", "over", "per", "per_share", "plus",
    "prior_to", "re", "regarding", "short_of", "since", "such_as", "through", "through_month_year",
    "through_year", "till", "time_mo_year", "to", "to_greater_extent", "to_put_it_in", "toward",
    "turned", "two_and_two", "under", "up", "up_to", "upon", "upto", "wherever", "with", "without",
    "worth", "x_times"
};
// clang-format on

// A feature with its legal characters as a table: code per character, -1 when not legal.
struct CompiledFeature {
  int width = 0;
  int start = 0;
  // Indexed by the 7-bit character. The largest value in the tables is 28, so int8_t leaves room
  // for -1 as the mark of an illegal character. It has no initial value and must be filled before
  // use.
  std::array<int8_t, 128> codes;
  // The reverse of codes: value -> the letter of lowest character code that has it, '\0' none.
  // Rendering feature vectors as text asks it for every feature of every node.
  std::array<char, 128> letters{};
};

// Element i of `features` belongs to character i of the grammar string. A set number without a
// description keeps 0 words and no features, so encoding with it adds nothing.
struct CompiledSet {
  int words = 0;
  std::vector<CompiledFeature> features;
};

// The tables in the form the encoder reads: built once, then only read.
struct CompiledTables {
  // Turns the readable specifications into direct look-ups: first the feature sets with a code
  // table per feature, then the sets of each grammar code. The second part needs the grammar-code
  // names, which it gets through ActiveGrammarCodeNames so that they are ready whatever the
  // start-up order.
  CompiledTables() {
    for (const FeatureSetSpec& spec : kFeatureSets) {
      CompiledSet& set = sets[spec.number];
      set.words = spec.words;
      for (const FeatureSpec& feature : spec.features) {
        // Unused array elements are zero-initialised, so null codes mark the end of a shorter set.
        if (!feature.codes) break;
        CompiledFeature compiled;
        compiled.width = feature.width;
        compiled.start = feature.start;
        // Characters without a pair must read as -1 and not as 0, because 0 is a legal value.
        compiled.codes.fill(-1);
        // Each round handles one pair: p[0] is the letter, p[1] the equals sign, and the number
        // starts at p + 2, where atoi stops at the next blank. For "C=28 P=12" the first round
        // sets codes['C'] to 28 and then moves p to the blank before "P".
        for (const char* p = feature.codes; *p;) {
          while (*p == ' ') ++p;
          if (*p == '\0') break;
          compiled.codes[static_cast<unsigned char>(p[0]) & 0x7F] = static_cast<int8_t>(std::atoi(p + 2));
          while (*p != '\0' && *p != ' ') ++p;
        }
        // Runs downwards so that the lowest character is written last and wins. The fourth XS0
        // feature has both "_=0" and "0=0"; '_' is stored for value 0 first and then replaced by
        // '0', the lower code.
        for (int c = 127; c >= 0; --c)
          if (compiled.codes[c] >= 0) compiled.letters[compiled.codes[c]] = static_cast<char>(c);
        set.features.push_back(compiled);
      }
    }
    // A word slot holds one word, the index of a free-feature word, and has no features of its
    // own.
    sets[kFeatureWordSlot].words = 1;
    const NameTable& names = ActiveGrammarCodeNames();
    for (const CodeSetsSpec& group : kCodeSets) {
      for (const char* name : group.names) {
        // A name that the active table does not know is skipped, since a negative code must not
        // index codeSets.
        int code = names.Find(name);
        if (code >= 0) codeSets[code] = {{group.sets[0], group.sets[1], group.sets[2]}};
      }
    }
  }

  // Sixteen entries, because a set number occupies four bits in the header that
  // EncodeGrammarStrings writes.
  std::array<CompiledSet, 16> sets;
  std::array<GrammarFeatureSets, kGrammarCodeCount> codeSets{};
};

// Built on first use, with the compiler-guaranteed locking of a local static. Later calls just
// read, so look-ups need no lock of their own.
const CompiledTables& Tables() {
  static const CompiledTables tables;
  return tables;
}

// Writes the value with its highest bit first. Value 7 with width 3 at bit 14 (the letter H in
// XVP) sets bits 14 and 15 of the first word and bit 0 of the second, so a feature may straddle
// two words. Bits are merely added and none is cleared, so the area must hold zeros beforehand.
void WriteBits(uint16_t* area, int start, int width, int code) {
  for (int i = 0; i < width; ++i) {
    if (!(code & (1 << (width - 1 - i)))) continue;
    int bit = start + i;
    // Bit 0 is 0x8000 of word 0, bit 15 is 0x0001 of word 0, and bit 16 is 0x8000 of word 1.
    area[bit / 16] |= static_cast<uint16_t>(0x8000u >> (bit % 16));
  }
}

// Encodes string `t` of set `number` into `area`; returns the words it takes.
int EncodeOneString(const char* t, int number, uint16_t* area) {
  // A small first letter marks a free-feature word. No feature set uses small letters as codes, so
  // the two forms cannot be confused. The whole string becomes one registry index, whatever set
  // `number` names.
  if (*t >= 'a' && *t <= 'z') {
    area[0] = FreeFeatureRegistry::Process().IndexOf(t);
    return 1;
  }
  // "#" stands for a string in which each feature has its default. It is needed because
  // EncodeGrammarStrings skips a truly empty string and gives it no words at all.
  if (std::strcmp(t, "#") == 0) t = "";
  const CompiledSet& set = Tables().sets[number];
  for (const CompiledFeature& feature : set.features) {
    unsigned char c = static_cast<unsigned char>(*t);
    // A missing character and '?' are both read as '_', the default. That is not the same as
    // writing nothing: several features give '_' a nonzero value, such as "_=1 1=0" in XADJ. Where
    // '_' is not legal, the feature's bits stay as they were.
    if (c == '\0' || c == '?') c = '_';
    // Bytes from 0x80 up lie outside the 128-element table and count as illegal, which leaves the
    // feature's bits unset.
    int code = c < 0x80 ? feature.codes[c] : -1;
    if (code >= 0) WriteBits(area, feature.start, feature.width, code);
    // Stays on the terminator once it is reached, so the remaining features of a short string get
    // their defaults. Characters beyond the last feature are ignored.
    if (*t != '\0') ++t;
  }
  // The full size of the set is reported even when few bits were set, so the next string starts at
  // a place that depends on the set and not on the text.
  return set.words;
}

}  // namespace

GrammarFeatureSets FeatureSetsOfGrammarCode(int grammarCode) {
  // Guards the array index; it also covers the codes from kFirstNonTableGrammarCode up, which have
  // no table entry.
  if (grammarCode < 0 || grammarCode >= kGrammarCodeCount) return {{kNoFeatureSet, kNoFeatureSet, kNoFeatureSet}};
  return Tables().codeSets[grammarCode];
}

const char* FeatureSetName(int number) {
  if (number == kFeatureWordSlot) return "";
  for (const FeatureSetSpec& spec : kFeatureSets) {
    if (spec.number == number) return spec.name;
  }
  return "";
}

// The bound matches the size of the `sets` array. Numbers in range but without a set give 0.
int FeatureSetWords(int number) { return number >= 0 && number < 16 ? Tables().sets[number].words : 0; }

// Reads the specifications and not the compiled tables because callers get the code text, whose
// pointers stay valid as they refer to string literals. The order is that of the characters in a
// grammar string; an unknown number gives an empty list.
std::vector<FeatureSetFeature> FeatureSetFeatures(int number) {
  std::vector<FeatureSetFeature> features;
  for (const FeatureSetSpec& spec : kFeatureSets) {
    if (spec.number != number) continue;
    for (const FeatureSpec& feature : spec.features) {
      if (!feature.codes) break;
      features.push_back({feature.width, feature.start, feature.codes});
    }
  }
  return features;
}

// The limits cover the described feature sets, so a number outside them gives 0 without touching
// the array. FeatureBitsOf and FeatureValueLetter rely on this: with a count of 0 their index test
// rejects whatever index they are given.
int FeatureCount(int number) {
  return number >= 1 && number <= kFeatureSetCount ? static_cast<int>(Tables().sets[number].features.size()) : 0;
}

bool FeatureBitsOf(int number, int index, int* start, int* width) {
  // On failure neither output is written. On success both pointers are written without a test, so
  // they must not be null.
  if (index < 0 || index >= FeatureCount(number)) return false;
  const CompiledFeature& feature = Tables().sets[number].features[index];
  *start = feature.start;
  *width = feature.width;
  return true;
}

char FeatureValueLetter(int number, int index, int value) {
  if (index < 0 || index >= FeatureCount(number)) return '\0';
  // The value becomes an index into the 128 letters. A value in range that no letter stands for
  // also gives '\0'.
  if (value < 0 || value >= 128) return '\0';
  return Tables().sets[number].features[index].letters[value];
}

// Expects three NUL-terminated strings packed one directly after another, not the fixed 101-byte
// fields of GrammarStringFields. Word 0 of the output is the header and the encoded strings
// follow. `output` must be zeroed and large enough: a noun code with three strings takes 1 + 3 + 3
// + 3 = 10 words.
void EncodeGrammarStrings(int grammarCode, const char* strings, uint16_t* output) {
  GrammarFeatureSets sets = FeatureSetsOfGrammarCode(grammarCode);
  // Starts behind the header word, which is written last, once it is known which strings are
  // present.
  int position = 1;
  uint16_t header = 0;
  const char* t = strings;
  for (int k = 0; k < 3; ++k) {
    // An empty string takes no words and leaves its header digit 0, so the words of a later string
    // move forward. A reader must go by the header to know what each word belongs to.
    if (*t != '\0') {
      position += EncodeOneString(t, sets.sets[k], output + position);
      // String 1 goes to the top four bits, string 2 to the next four and string 3 to the four
      // after that; the low four stay 0. Code N with sets 6, 7 and 8 gives 0x6780, or 0x6080 when
      // the second string is empty.
      header = static_cast<uint16_t>(header | sets.sets[k] << (12 - 4 * k));
    }
    // Moves past the terminator even for an empty string, so an empty string must still be present
    // as a single NUL byte.
    t += std::strlen(t) + 1;
  }
  output[0] = header;
}

FreeFeatureRegistry& FreeFeatureRegistry::Process() {
  // One registry for the whole process, made on first use, so that an index means the same word
  // wherever it was encoded.
  static FreeFeatureRegistry registry;
  return registry;
}

FreeFeatureRegistry::FreeFeatureRegistry() {
  names_.reserve(kFixedWordCount + 1);
  // Index 0 is kept for the bad value, which is also what IndexOf returns when no index is left.
  names_.push_back(kBadValueName);
  for (const char* word : kFixedFreeFeatureWords) names_.push_back(word);
  // Gives the fixed words their indices before another word can be registered, so theirs are the
  // same in each run.
  for (size_t i = 0; i < names_.size(); ++i) indices_.emplace(names_[i], static_cast<uint16_t>(i));
}

// Registers an unknown word on the spot, so its index depends on the order in which words are
// first met and can differ from one run to another. Such an index is meaningful only together with
// this registry.
uint16_t FreeFeatureRegistry::IndexOf(const std::string& word) {
  // The lock spans both the search and the insertion; otherwise two threads could give the same
  // new word two different indices.
  std::lock_guard lock(mutex_);
  auto found = indices_.find(word);
  if (found != indices_.end()) return found->second;
  // Indices are 16 bits wide, so the registry is full at 65536 names, the last one having index
  // 65535. Further new words get 0, while known words are still found above.
  if (names_.size() > UINT16_MAX) return 0;
  auto index = static_cast<uint16_t>(names_.size());
  // The list and the map must grow together: the index is the word's position in `names_`. Entries
  // are not removed or moved to another index, so an index already handed out stays valid.
  names_.push_back(word);
  indices_.emplace(word, index);
  return index;
}

std::string FreeFeatureRegistry::NameOf(uint16_t index) {
  std::lock_guard lock(mutex_);
  // Returns a copy, because a reference into `names_` could dangle once the lock is released and
  // another thread's insertion makes the list reallocate. An index not yet handed out gives an
  // empty string.
  return index < names_.size() ? names_[index] : std::string();
}

size_t FreeFeatureRegistry::Size() {
  std::lock_guard lock(mutex_);
  // Counts the bad value and the fixed words too, so it is also the index that the next new word
  // would get while there is room.
  return names_.size();
}

}  // namespace zr
