// Tests of the conversions between stored semantic slots and feature records.
#include "engine/dictionary/feature_slots.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/dictionary/dictionary.h"

namespace zr {
namespace {

// Features are written into a paraphrase as semantic slots and read back as records, and slots
// filled by hand are converted directly. The path runs from a feature specification through
// ParseFeatureSpec and SetFeatures to the stored slots, then through GetFeatures back to records
// that must equal the parsed ones. The second test needs no dictionary, as it calls the conversion
// itself.
TEST(FeatureSlots, ParsedFeaturesSurviveAParaphraseRoundTrip) {
  Dictionary_EX dictionary;
  dictionary.CreateTemporary();
  Paraphrase_EX paraphrase = dictionary.AddEntry("speak").AddFinePOS().AddParaphrase();

  FeatureRecords parsed;
  ParseFeatureSpec(parsed, "SUBJ human \"!abcdefghij\" OBJ1 -animate place OBJ2 \"thing\"");
  paraphrase.SetFeatures(parsed);

  SemanticSlots stored = paraphrase.GetSemanticSlots();
  EXPECT_EQ(stored[0].SlotCode(), 4);
  EXPECT_EQ(stored[0].atoms[0], SemanticAtomCode("dospeak"));
  // Read as unsigned, -49 is 65536 - 49 = 65487; GetFeatures below must turn it back into -49.
  EXPECT_EQ(stored[1].atoms[0], static_cast<uint16_t>(-49)) << "a negated atom is stored as its 16 bits";
  EXPECT_STREQ(stored[2].strings[0], "thing");

  FeatureRecords back = paraphrase.GetFeatures();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].flags, parsed[i].flags) << i;
    EXPECT_EQ(back[i].AtomCount(), parsed[i].AtomCount()) << i;
    for (int a = 0; a < FeatureRecord::kMaxAtoms; ++a) EXPECT_EQ(back[i].atoms[a], parsed[i].atoms[a]) << i;
    EXPECT_STREQ(back[i].names[0], parsed[i].names[0]) << i;
  }
  EXPECT_EQ(back[1].atoms[0], -49);
  EXPECT_STREQ(back[0].names[0], "!abcdefghij");
}

TEST(FeatureSlots, SlotNamesOfTwelveBytesAreCutToTheRecordsEleven) {
  SemanticSlots slots{};
  slots[0].code = 0x33;  // the upper bits of a stored code are not part of the slot code
  // Thirteen bytes are copied so that the terminating NUL follows the twelve letters.
  std::memcpy(slots[0].strings[0], "abcdefghijkl", 13);
  slots[0].atoms[0] = 198;
  slots[0].atoms[2] = 5;  // behind the terminating 0
  FeatureRecords records = FeatureRecordsFromSlots(slots);
  EXPECT_EQ(records[0].flags, 0x03);
  EXPECT_STREQ(records[0].names[0], "abcdefghijk");
  EXPECT_EQ(records[0].AtomCount(), 1);
  EXPECT_EQ(records[0].atoms[2], 0);
  EXPECT_TRUE(AreFeaturesEmpty(FeatureRecordsFromSlots(SemanticSlots{})));
}

}  // namespace
}  // namespace zr
