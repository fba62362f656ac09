// Tests of the semantic atom table and the feature-text parser.
#include "engine/common/semantic_features.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace zr {
namespace {

// Pins the numeric codes of a table of atom names and the parser that turns text such as "SUBJ
// human" into records of atom codes, quoted names and flags. SUBJ fills record 0 and OBJ1 record
// 1; a word without a role goes to record 0. Atoms are signed codes ended by 0. The low four flag
// bits are content that parsing and copying replace, while the upper four belong to the
// destination and survive copying, assignment and clearing.
TEST(SemanticAtoms, HoldTheFixedCodes) {
  const NameTable& table = ActiveSemanticAtoms();
  ASSERT_EQ(table.count, kSemanticAtomCount);
  EXPECT_EQ(table.names[494], nullptr);
  const std::pair<int, const char*> fixed[] = {{0, "<<BAD>>"},
                                               {1, "0"},
                                               {2, "1"},
                                               {3, "10"},
                                               {4, "100"},
                                               {33, "abstract"},
                                               {34, "abstractplus"},
                                               {38, "action"},
                                               {44, "all"},
                                               {49, "animate"},
                                               {50, "any"},
                                               {55, "artifact"},
                                               {72, "asf_stative"},
                                               {96, "business"},
                                               {121, "cognition"},
                                               {124, "communication"},
                                               {131, "coord_any"},
                                               {148, "document"},
                                               {151, "dospeak"},
                                               {163, "entity"},
                                               {174, "food"},
                                               {198, "human"},
                                               {203, "idiom"},
                                               {216, "idiom_howto"},
                                               {217, "inanimate"},
                                               {235, "language"},
                                               {258, "mental_object"},
                                               {277, "nat_phenom"},
                                               {283, "natural_object"},
                                               {287, "nonhuman"},
                                               {289, "number"},
                                               {299, "organization"},
                                               {320, "personname"},
                                               {325, "place"},
                                               {328, "plant"},
                                               {336, "possession"},
                                               {351, "quantity"},
                                               {356, "reflex"},
                                               {401, "state"},
                                               {402, "statement"},
                                               {411, "substance"},
                                               {421, "time"},
                                               {436, "vehicle"},
                                               {443, "vsf_nonagent"},
                                               {464, "idiom12what"},
                                               {476, "idiom8"},
                                               {483, "idiom_cause"},
                                               {492, "idiom_say"}};
  for (const auto& [code, name] : fixed) EXPECT_STREQ(table.names[code], name) << code;
  std::set<std::string> unique(table.names, table.names + table.count);
  // Every name is distinct, so a name has one code. The order check below starts at 1 because '<'
  // sorts after '0', which would make "<<BAD>>" fail against "0". It ends at 463 because later
  // codes break the order: "idiom12what" (464) sorts before "vsf_nonagent" (443).
  EXPECT_EQ(unique.size(), 494u);
  // Codes up to 463 follow the byte order of the names.
  for (int i = 1; i < 463; ++i) EXPECT_LT(std::strcmp(table.names[i], table.names[i + 1]), 0) << i;
}

TEST(ParseFeatureSpec, SubjectHumanBecomesDoSpeakAndHuman) {
  FeatureRecords records;
  ParseFeatureSpec(records, "SUBJ human");
  EXPECT_EQ(records[0].flags & 0x0F, 0x04);
  // The single word gives two atoms, dospeak (151) ahead of human (198). The expansion depends on
  // SUBJ: a bare "human" takes one slot, as the eight-atom limit test below shows.
  EXPECT_EQ(records[0].atoms[0], 151);
  EXPECT_EQ(records[0].atoms[1], 198);
  EXPECT_EQ(records[0].atoms[2], 0);
}

TEST(ParseFeatureSpec, ProperNounAtoms) {
  const FeatureRecords& r = ProperNounFeatures();
  EXPECT_EQ(r[0].flags & 0x0F, 0x03);
  EXPECT_EQ(r[0].atoms[0], SemanticAtomCode("townname"));
  EXPECT_EQ(r[0].atoms[1], SemanticAtomCode("personname"));
  EXPECT_EQ(r[0].atoms[2], SemanticAtomCode("product"));
  EXPECT_EQ(r[0].atoms[3], 0);
  // Keeps the comparison with atoms[0] above from passing as 0 against 0 if the name were lost
  // from the table.
  EXPECT_NE(SemanticAtomCode("townname"), 0);
  // The same address each time means that all callers share one object, so a change to it would
  // reach each of them.
  EXPECT_EQ(&ProperNounFeatures(), &r) << "built once";

  const FeatureRecords& noun = NounFeatures();
  EXPECT_EQ(noun[0].flags & 0x0F, 0x03);
  EXPECT_EQ(noun[0].atoms[0], 0);
  // There are no atoms here, but the low flag bits are 3, and that alone makes the records count
  // as filled.
  EXPECT_FALSE(AreFeaturesEmpty(noun));
}

TEST(ParseFeatureSpec, ObjectsNegationNamesAndLimits) {
  FeatureRecords records;
  // A minus sign stores the negated code, so animate (49) becomes -49, while a plus sign leaves
  // place at 325. The unknown word is skipped without taking a slot, so the next atom is the
  // ending 0.
  ParseFeatureSpec(records, "OBJ1 -animate +place unknownatom");
  EXPECT_EQ(records[1].flags & 0x0F, 0x04);
  EXPECT_EQ(records[1].atoms[0], -49);
  EXPECT_EQ(records[1].atoms[1], 325);
  EXPECT_EQ(records[1].atoms[2], 0);
  EXPECT_EQ(records[0].atoms[0], 0);

  // Reuses the records on purpose: record 1 still holds -49 from the parse above. The words fill
  // slots 0 to 7, human to entity, and leave no room for food.
  ParseFeatureSpec(records, "human place time number any all animate entity food");
  EXPECT_EQ(records[0].atoms[7], SemanticAtomCode("entity")) << "a ninth atom is dropped";
  EXPECT_EQ(records[1].atoms[0], 0) << "records are cleared first";

  ParseFeatureSpec(records, "\"first\" \"!abcdefghijkl\" \"third\"");
  EXPECT_STREQ(records[0].names[0], "first");
  // The '!' does not use up one of the ten characters: it is kept in front of ten letters, giving
  // 11 in all.
  EXPECT_STREQ(records[0].names[1], "!abcdefghij") << "cut to 11 characters with '!'";
  ParseFeatureSpec(records, "\"abcdefghijkl\"");
  EXPECT_STREQ(records[0].names[0], "abcdefghij") << "cut to 10 characters";
}

TEST(FeatureRecords, EmptinessAndCopies) {
  // Relies on new records starting out empty, since only the two values set below are meant to be
  // present.
  FeatureRecords records;
  records[3].atoms[0] = 5;
  records[0].flags = 0x10;
  EXPECT_TRUE(AreFeaturesEmpty(records)) << "record 3 and flag bits 4-7 do not count";

  FeatureRecords destination;
  // Fills records 1 and 2 first, so the zeros expected after the copy show that records empty in
  // the source are cleared in the destination.
  ParseFeatureSpec(destination, "OBJ1 place OBJ2 time");
  destination[0].flags = 0x20;
  CopyFeatureRecords(destination, ProperNounFeatures());
  // The upper half 0x20 stays and the source supplies 0x03, which together make 0x23.
  EXPECT_EQ(destination[0].flags, 0x23) << "bits 4-7 of the destination are kept";
  EXPECT_EQ(destination[0].atoms[2], SemanticAtomCode("product"));
  EXPECT_EQ(destination[1].atoms[0], 0);
  EXPECT_EQ(destination[2].atoms[0], 0);

  FeatureRecords source;
  ParseFeatureSpec(source, "SUBJ human OBJ1 place");
  CopyFeatureRecords(destination, source);
  EXPECT_EQ(destination[1].atoms[0], 325);
  EXPECT_EQ(destination[0].atoms[0], 151);
}

TEST(FeatureRecords, AssignmentKeepsTheUpperFlagsAndEndsTheAtoms) {
  FeatureRecord destination;
  // The two halves differ from those of the source flags 0xA3, so the result shows the origin of
  // each: 5 from the destination and 3 from the source make 0x53.
  destination.flags = 0x5C;
  // Fills each slot with a value other than 0, so an old atom left behind by the assignment would
  // be seen.
  for (int16_t i = 0; i < FeatureRecord::kMaxAtoms; ++i) destination.atoms[i] = static_cast<int16_t>(i + 1);
  // Four bytes include the ending NUL. The source has no second name, so this one must be gone
  // after the assignment.
  std::memcpy(destination.names[1], "old", 4);

  FeatureRecord source;
  source.flags = 0xA3;
  source.atoms[0] = -49;
  source.atoms[2] = 7;  // behind the terminating 0: not part of the record
  std::memcpy(source.names[0], "new", 4);

  destination = source;
  EXPECT_EQ(destination.flags, 0x53);
  EXPECT_EQ(destination.atoms[0], -49);
  EXPECT_EQ(destination.AtomCount(), 1);
  // Checks the whole tail, not just the terminator: neither the old values 2, 3 and so on nor the
  // 7 of the source may remain behind the 0.
  for (int i = 1; i < FeatureRecord::kMaxAtoms; ++i) EXPECT_EQ(destination.atoms[i], 0) << i;
  EXPECT_STREQ(destination.names[0], "new");
  EXPECT_STREQ(destination.names[1], "");

  destination.Clear();
  // Clearing follows the same flag rule as assignment: 0x53 loses its low half and keeps 0x50.
  EXPECT_EQ(destination.flags, 0x50);
  EXPECT_EQ(destination.AtomCount(), 0);
  EXPECT_STREQ(destination.names[0], "");
}

}  // namespace
}  // namespace zr
