// Tests of the grammar-code classes and the categories derived from them.
#include "engine/text/pos_tag_classes.h"

#include <gtest/gtest.h>

#include <string_view>

#include "engine/dictionary/grammar_codes.h"

namespace {

// Searches the names one by one. ADD_FAILURE records the error but does not stop the test, so a
// misspelled name is reported even in a row that expects false, where the returned -1 could
// otherwise pass unnoticed.
int Code(std::string_view name) {
  for (int code = 0; code < zr::kGrammarCodeCount; ++code)
    if (name == zr::GrammarCodeNames[code]) return code;
  ADD_FAILURE() << "no grammar code " << name;
  return -1;
}

TEST(GrammarCodeClasses, EveryListedNameIsAGrammarCode) {
  // Class sizes with repeated names counted twice; a missing name would shrink its class.
  const int sizes[kGrammarCodeClassCount] = {30, 10, 7, 3, 39, 8, 8, 4,  6,  3, 8, 0, 100, 46, 4, 60, 1, 3, 2, 1, 1,
                                             1,  5,  1, 1, 1,  1, 9, 10, 15, 1, 1, 0, 0,   0,  0, 0,  3, 2, 2, 1, 1};
  for (int k = 0; k < kGrammarCodeClassCount; ++k) EXPECT_EQ(GrammarCodeClassSize(k), sizes[k]) << "class " << k;
  // The table above describes classes 0 to 41, so 42 checks that an index beyond them gives size
  // 0.
  EXPECT_EQ(GrammarCodeClassSize(42), 0);
}

// The rows set near misses beside members. ADJ06 and ADJb belong to class 15, but ADJUNCT does
// not, although it begins with the same letters. VT01 is in both 14 and 19, so classes may
// overlap. Class 11 has size 0 and refuses N.
TEST(GrammarCodeClasses, MembershipByListAndByNameRule) {
  const struct {
    int klass;
    std::string_view name;
    bool member;
  } cases[] = {
      {18, "N", true},     {18, "NP", false},  {14, "VT01", true},     {19, "VT01", true},  {13, "VI01", true},
      {15, "ADJ06", true}, {15, "ADJb", true}, {15, "ADJUNCT", false}, {37, "AUX", true},   {37, "BE", true},
      {38, "IF", true},    {2, "VP", true},    {12, "N", true},        {41, "ADJ04", true}, {11, "N", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsTagInClass(c.klass, Code(c.name), false, false), c.member) << c.name;
}

// Class 14 has only four listed entries, so its size alone does not show which VT codes belong.
// Every code named VT plus two digits must be a member, whether listed or not.
TEST(GrammarCodeClasses, NameRulesCoverUnlistedCodes) {
  for (int code = 1; code < zr::kGrammarCodeCount; ++code) {
    const std::string_view name = zr::GrammarCodeName(code);
    // The length test comes first because the digits are read at positions 2 and 3.
    if (name.size() >= 4 && name.starts_with("VT") && isdigit(name[2]) && isdigit(name[3])) {
      EXPECT_TRUE(IsTagInClass(14, code, false, false)) << name;
    }
    if (name.starts_with("AUX")) {
      EXPECT_TRUE(IsTagInClass(37, code, false, false)) << name;
    }
    if (name.starts_with("CONJ")) {
      EXPECT_TRUE(IsTagInClass(38, code, false, false)) << name;
    }
  }
}

TEST(GrammarCodeClasses, FlagsAndOutOfRangeCodes) {
  const int n = Code("N");
  // The third argument turns on the comparison of flags and the fourth is the flag wanted. With
  // zero flags in the list, asking for false finds N and asking for true does not.
  EXPECT_TRUE(IsTagInClass(18, n, true, false));  // every listed flag is zero
  EXPECT_FALSE(IsTagInClass(18, n, true, true));
  // A flagged search that finds no flagged entry still reaches the name rule: the fault was that
  // it stopped at the listed entry and answered false.
  EXPECT_TRUE(IsTagInClass(14, Code("VT01"), true, true));
  // A code or class out of range answers false instead of failing.
  EXPECT_FALSE(IsTagInClass(18, 15000, false, false));
  EXPECT_FALSE(IsTagInClass(42, n, false, false));
}

TEST(CoarseTagCategory, FollowsTheRowsInOrder) {
  const struct {
    std::string_view name;
    int category;
  } cases[] = {{"N", 27},   {"VP", 28}, {"VI04", 28}, {"ADJ06", 29}, {"ADJ", 29},
               {"AUX", 30}, {"PP", 31}, {"ADV", 32},  {"PREP", 33}};
  for (const auto& c : cases) EXPECT_EQ(CoarseTagCategory(Code(c.name)), c.category) << c.name;
  // ADJUNCT codes share their first letters with the adjectives of category 29 but must fall
  // through to -1, meaning no category.
  for (int code = 1; code < zr::kGrammarCodeCount; ++code)
    if (std::string_view(zr::GrammarCodeName(code)).starts_with("ADJUNCT")) {
      EXPECT_EQ(CoarseTagCategory(code), -1) << zr::GrammarCodeName(code);
    }
}

// The same code can be admitted by one setting and refused by another: N passes 0x01 but not 0x82.
// For 0x81 the limit lies between 14998, admitted, and 14999, refused.
TEST(CategoryAllowsCode, SettingsAdmitTheirClasses) {
  EXPECT_TRUE(CategoryAllowsCode(0x01, Code("N")));
  EXPECT_FALSE(CategoryAllowsCode(0x01, Code("VP")));
  EXPECT_TRUE(CategoryAllowsCode(0x42, Code("VP")));
  EXPECT_TRUE(CategoryAllowsCode(0x02, Code("VT01")));
  EXPECT_TRUE(CategoryAllowsCode(0x81, 14998));
  EXPECT_FALSE(CategoryAllowsCode(0x81, 14999));
  EXPECT_FALSE(CategoryAllowsCode(0x82, Code("N")));
  EXPECT_FALSE(CategoryAllowsCode(0x00, Code("N")));
}

}  // namespace
