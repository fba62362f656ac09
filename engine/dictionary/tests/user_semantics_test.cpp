// User semantic labels: the label table, parsing label texts into a semantic slot, and the labels
// that describe stored codes through the semantic hierarchy.
#include "engine/dictionary/user_semantics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/kernel/code_pages.h"

namespace {

using namespace UserSemantics;

// In kLabels the codes rise together with the alphabetical labels, so a list sorted by code is
// sorted by label too.
struct LabelCode {
  const char* label;
  uint16_t code;
};

// The labels in the table's order with their codes.
const LabelCode kLabels[] = {
    {"abstract", 33},        {"action", 38},         {"animate", 49},     {"artifact", 55},       {"business", 96},
    {"cognition", 121},      {"communication", 124}, {"document", 148},   {"entity", 163},        {"food", 174},
    {"human", 198},          {"inanimate", 217},     {"language", 235},   {"mental_object", 258}, {"nat_phenom", 277},
    {"natural_object", 283}, {"organization", 299},  {"personname", 320}, {"place", 325},         {"plant", 328},
    {"possession", 336},     {"quantity", 351},      {"state", 401},      {"statement", 402},     {"substance", 411},
    {"time", 421},           {"vehicle", 436},
};

// Label names come back as UTF-16, so the expected lists are converted here once.
std::vector<std::u16string> Wide(std::initializer_list<const char*> labels) {
  std::vector<std::u16string> names;
  for (const char* label : labels) names.push_back(zr::Utf8ToUtf16(label));
  return names;
}

// Stops at the first zero or at the slot's capacity. Both limits are needed, because a full slot
// has no terminating zero.
std::vector<uint16_t> SlotCodes(const SemanticSlot& slot) {
  std::vector<uint16_t> codes;
  for (int i = 0; i < SemanticSlot::kMaxAtoms && slot.atoms[i] != 0; ++i) codes.push_back(slot.atoms[i]);
  return codes;
}

// A slot with something in every field, to see what parsing keeps.
SemanticSlot FilledSlot() {
  // The values are deliberately out of place: if parsing forgot the terminator, "human
  // organization" would read back as 198, 299, 77 and so on. The content is the same at each call,
  // so a second copy can serve as the reference for an unchanged slot.
  SemanticSlot slot;
  slot.code = 9;
  for (uint16_t& atom : slot.atoms) atom = 77;
  std::strcpy(slot.strings[0], "first");
  std::strcpy(slot.strings[1], "second");
  return slot;
}

// The arrays are compared whole, including atoms after a zero and bytes after a string's end, so a
// partial write is noticed too.
bool SameSlot(const SemanticSlot& a, const SemanticSlot& b) {
  return a.code == b.code && std::memcmp(a.atoms, b.atoms, sizeof a.atoms) == 0 &&
         std::memcmp(a.strings, b.strings, sizeof a.strings) == 0;
}

TEST(SemanticLabels, EveryLabelMapsToItsCodeAndBack) {
  // Fatal, because the loop below indexes kLabels and the table with the same 27 positions.
  ASSERT_EQ(SemanticLabelCount(), 27);
  for (int i = 0; i < 27; ++i) {
    SCOPED_TRACE(kLabels[i].label);
    EXPECT_EQ(SemanticLabelNameAt(i), zr::Utf8ToUtf16(kLabels[i].label));
    EXPECT_EQ(SemanticLabelCodes(kLabels[i].label), std::vector<uint16_t>{kLabels[i].code});
    // A label's own code, with no hierarchy rows, describes exactly that label.
    EXPECT_EQ(SemanticLabelsForCodes({kLabels[i].code}, nullptr), Wide({kLabels[i].label}));
  }
  EXPECT_THROW(SemanticLabelNameAt(27), std::out_of_range);
  EXPECT_THROW(SemanticLabelNameAt(-1), std::out_of_range);
}

TEST(SemanticLabels, UnknownLabelsAreRefusedWithTheirText) {
  // Matching is exact: case, a comma, a plural or a leading blank each spoil it. "automatic" is
  // refused as well, because it has a meaning for ParseSemanticLabels but is no label with codes.
  for (const char* text : {"Human", "human,", "humans", "", "automatic", "all", " human"}) {
    SCOPED_TRACE(text);
    // A try block is used instead of EXPECT_THROW so that the text carried by the exception can be
    // checked as well.
    try {
      SemanticLabelCodes(text);
      ADD_FAILURE() << "accepted";
    } catch (const InvalidSemanticLabel& e) {
      EXPECT_EQ(e.Label(), text);
    }
  }
  // A null label is refused with the same exception as an unknown one.
  EXPECT_THROW(SemanticLabelCodes(nullptr), InvalidSemanticLabel);
}

TEST(ParseSemanticLabels, CodesAreSortedWithoutDuplicatesAndTerminated) {
  // slotCode follows userGiven alone: 3 when true, 4 when false. A text without labels still sets
  // it, which keeps an empty list apart from "automatic", whose slot code is 0.
  struct Case {
    const char* text;
    bool userGiven;
    std::vector<uint16_t> codes;
    int slotCode;
  };
  const Case cases[] = {
      {"human organization", true, {198, 299}, 3},
      {"organization human", true, {198, 299}, 3},
      {"  human\torganization\n human ", false, {198, 299}, 4},
      {"vehicle", false, {436}, 4},
      {"", true, {}, 3},
      {"   ", false, {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SemanticSlot slot = FilledSlot();
    // Starts as true to show that a parse that fits writes false rather than leaving the flag
    // alone.
    bool overflow = true;
    EXPECT_EQ(&ParseSemanticLabels(slot, c.text, c.userGiven, &overflow), &slot);
    EXPECT_EQ(SlotCodes(slot), c.codes);
    EXPECT_EQ(slot.atoms[c.codes.size()], 0);
    EXPECT_EQ(slot.SlotCode(), c.slotCode);
    EXPECT_FALSE(overflow);
    // All twelve bytes of the first string must be zero, not just the first, while the second
    // string is left as it was.
    EXPECT_EQ(std::memcmp(slot.strings[0], "\0\0\0\0\0\0\0\0\0\0\0\0", 12), 0);
    EXPECT_STREQ(slot.strings[1], "second");
  }
}

TEST(ParseSemanticLabels, MoreThanEightCodesKeepTheSmallestAndReportOverflow) {
  SemanticSlot slot = FilledSlot();
  bool overflow = false;
  // These nine labels have the codes 38, 96, 148, 163, 174, 198, 411, 421 and 436. The cut is made
  // after sorting, so vehicle (436) is dropped although it comes first in the text.
  ParseSemanticLabels(slot, "vehicle time substance human food entity document business action", true, &overflow);
  EXPECT_TRUE(overflow);
  EXPECT_EQ(SlotCodes(slot), (std::vector<uint16_t>{38, 96, 148, 163, 174, 198, 411, 421}));

  // Exactly eight fill the slot with no terminator and no overflow.
  ParseSemanticLabels(slot, "time substance human food entity document business action", true, &overflow);
  EXPECT_FALSE(overflow);
  EXPECT_EQ(SlotCodes(slot), (std::vector<uint16_t>{38, 96, 148, 163, 174, 198, 411, 421}));

  // The overflow output may be absent.
  ParseSemanticLabels(slot, "vehicle time substance human food entity document business action", true, nullptr);
  EXPECT_EQ(slot.atoms[7], 421);
}

TEST(ParseSemanticLabels, AutomaticAloneClearsTheSlot) {
  SemanticSlot slot = FilledSlot();
  bool overflow = true;
  // The blanks around the word don't matter. The slot code becomes 0 even though userGiven is
  // true, which would give 3 for ordinary labels.
  ParseSemanticLabels(slot, " automatic ", true, &overflow);
  EXPECT_EQ(slot.SlotCode(), 0);
  EXPECT_EQ(slot.atoms[0], 0);
  EXPECT_STREQ(slot.strings[0], "");
  EXPECT_FALSE(overflow);
}

TEST(ParseSemanticLabels, BadTokensThrowAndLeaveTheSlotUnchanged) {
  struct Case {
    const char* text;
    const char* offending;
  };
  // "automatic" must stand alone, so beside a label it is the offending word in either order, and
  // so is its repetition. In "place nonsense human" a valid label comes first and must not reach
  // the slot either.
  const Case cases[] = {
      {"human automatic", "automatic"},     {"automatic human", "automatic"},
      {"automatic automatic", "automatic"}, {"Human", "Human"},
      {"human, place", "human,"},           {"place nonsense human", "nonsense"},
      {"Automatic", "Automatic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SemanticSlot slot = FilledSlot();
    bool overflow = true;
    try {
      ParseSemanticLabels(slot, c.text, true, &overflow);
      ADD_FAILURE() << "accepted";
    } catch (const InvalidSemanticLabel& e) {
      EXPECT_EQ(e.Label(), c.offending);
    }
    // The whole text has to be checked before anything is written: both the slot and the overflow
    // flag keep their values when the call throws.
    EXPECT_TRUE(SameSlot(slot, FilledSlot()));
    EXPECT_TRUE(overflow);
  }
}

// A hierarchy fixture with the rows of a few codes (related code, relation kind); every other code
// has none. It answers as the semantic tables do: a code lies under the codes of its kind-0 rows.
class LabelsForCodes : public ::testing::Test {
 protected:
  LabelsForCodes() {
    rows[320] = {{44, 0}, {47, 0}, {49, 0}, {151, 1}, {163, 0}, {198, 0}, {200, 0}, {320, 0}};
    rows[198] = {{44, 0}, {47, 0}, {49, 0}, {151, 1}, {163, 0}, {198, 0}, {200, 0}};
    rows[436] = {{44, 0}, {55, 0}, {151, 1}, {163, 0}, {217, 0}, {436, 0}};
    rows[351] = {{33, 0}, {44, 0}, {49, 1}, {163, 1}, {217, 1}, {328, 1}, {351, 0}};
    rows[44] = {{44, 0}};
  }

  SemanticAncestry View() const {
    return [this](uint16_t code, uint16_t ancestor) {
      // Uses find because View is const and operator[] would insert an empty entry for a code
      // without rows. Such a code simply has no ancestors.
      auto found = rows.find(code);
      if (found == rows.end()) return false;
      for (auto [related, kind] : found->second) {
        // The kind must be tested along with the code: 351 has a row for 49, but of kind 1, so
        // quantity does not count as animate.
        if (related == ancestor && kind == 0) return true;
      }
      return false;
    };
  }

  std::map<uint16_t, std::vector<std::pair<uint16_t, uint16_t>>> rows;
};

TEST_F(LabelsForCodes, AncestorsOfKindZeroDescribeTheCode) {
  // Of the kind-0 rows of 320, 49 is animate, 163 entity, 198 human and 320 personname. The codes
  // 44, 47 and 200 have no label of their own and add nothing.
  EXPECT_EQ(SemanticLabelsForCodes({320}, View()), Wide({"animate", "entity", "human", "personname"}));
  EXPECT_EQ(SemanticLabelsForCodes({436}, View()), Wide({"artifact", "entity", "inanimate", "vehicle"}));
  // Quantity lies under abstract only: its weaker links name no label.
  EXPECT_EQ(SemanticLabelsForCodes({351}, View()), Wide({"abstract", "quantity"}));
  // Code 44 has no label of its own but is described by these four. Codes below it don't inherit
  // the list: 320 lies under 44, yet gets neither abstract nor plant.
  EXPECT_EQ(SemanticLabelsForCodes({44}, View()), Wide({"abstract", "animate", "inanimate", "plant"}));
  EXPECT_TRUE(SemanticLabelsForCodes({}, View()).empty());
  // Several codes: one sorted list without duplicates.
  EXPECT_EQ(SemanticLabelsForCodes({436, 198, 320}, View()),
            Wide({"animate", "artifact", "entity", "human", "inanimate", "personname", "vehicle"}));
}

TEST_F(LabelsForCodes, CodesWithoutRowsMatchOnlyThemselves) {
  EXPECT_TRUE(SemanticLabelsForCodes({200}, View()).empty());  // human_group: no label, no rows here
  // A code matches its own label without a row for itself, so 163 still gives entity although the
  // fixture has no rows for it.
  EXPECT_EQ(SemanticLabelsForCodes({163}, View()), Wide({"entity"}));
  EXPECT_TRUE(SemanticLabelsForCodes({494, 65535, 0}, View()).empty());
}

}  // namespace
