// Tests of the compiled dictionary layout: writer to reader round trips of both versions, the
// format's packing rules, and damaged files that must give CorruptDictionary.
#include "engine/dictionary/compiled_format.h"

#include "engine/dictionary/lexical_strings.h"

#include <gtest/gtest.h>

#include "engine/dictionary/tests/hex_fixture.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace zr {
namespace {

// Reads a little-endian word straight from the file bytes, so layout tests do not depend on the
// reader they check: 78 56 34 12 gives 0x12345678. The top byte is widened to unsigned first,
// since shifting it by 24 as an int could reach the sign bit.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
// The inverse of U32At, for changing one field of a finished file in place.
void PutU32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

SemanticSlots SampleSlots() {
  // Slot 1 stays zero between two filled ones, so the round trip also shows that an empty slot
  // keeps its place.
  SemanticSlots s{};
  s[0].code = 3;
  s[0].atoms[0] = 198;
  s[0].atoms[1] = 49;
  std::strcpy(s[0].strings[0], "human");
  std::strcpy(s[0].strings[1], "twelve-bytes");  // exactly 12: stored without terminator
  s[2].code = 15;
  // Eight different values, 300 to 307, so that an exchanged or dropped atom shows.
  for (int i = 0; i < 8; ++i) s[2].atoms[i] = static_cast<uint16_t>(300 + i);
  return s;
}

// A small dictionary with every kind of field: fine parts of speech with flags and grammar
// strings in both layouts, a CF family spread over three entries, token features, paraphrases
// with each combination of optional blocks, an entry with 130 fine parts of speech, index keys
// that differ in case and Shift-JIS keys, idioms and grammatical-form words.
CompiledDictModel Fixture(CompiledDictVersion version) {
  // Other tests use positions from this model. Entries: go 0, went 1, gone 2, many 3, Apple 4,
  // then the two katakana words. Fine parts of speech: the base of go 0, its noun 1, went 2, gone
  // 3, those of many 4 to 133, Apple's 134. Adding something in the middle shifts them.
  CompiledDictModel m;
  m.dictionaryID = 101;
  // Bit 25 of the second word is bit 57 of the set (32 + 25), which a 4.0 file still holds; bit 58
  // is refused in a later test. The third word is filled for 5.0 only.
  m.fieldSet = {0x80000001u, 0x02000000u, version == CompiledDictVersion::k50 ? 0x8000u : 0u};
  m.trailingWord = version == CompiledDictVersion::k50 ? 7u : 0u;
  // Makes the entry and an index row with the same key. Further rows for an entry are added by
  // hand below.
  auto addEntry = [&](const std::string& head) {
    m.entries.push_back({head, {}});
    m.indexRows.push_back({head, static_cast<uint32_t>(m.entries.size() - 1)});
    return static_cast<uint32_t>(m.entries.size() - 1);
  };
  // Sets both directions of the link, the owner in the fine POS and the number in the entry's
  // list; the round trip checks each of them.
  auto addFinePOS = [&](uint32_t entry, CompiledFinePOS f) {
    f.owner = entry;
    m.finePOSes.push_back(std::move(f));
    m.entries[entry].finePOSes.push_back(static_cast<uint32_t>(m.finePOSes.size() - 1));
    return static_cast<int>(m.finePOSes.size() - 1);
  };

  uint32_t go = addEntry("go");
  CompiledFinePOS base;
  base.grammarCode = 51;
  base.pValue = -12;
  base.subclass = 5;
  base.flags = {true, false, true, false, true, false, version == CompiledDictVersion::k50};
  // The empty string in the middle must survive, or "to" would move up into second place.
  base.grammarStrings = {"S_I", "", "to"};
  base.tokenFeatures = {{3, 1}, {80, 65535}};
  // Mostly limit values, with no optional block: 511 is the largest target POS the writer takes,
  // as 512 is refused.
  CompiledParaphrase plain;
  plain.translationKey = 0xDEADBEEF;
  plain.text = "{\x8d\x73}k-";  // {行}k-
  plain.value = 0xFFFF;
  plain.targetPOS = 511;
  plain.subclass = 3;
  plain.flag = true;
  CompiledParaphrase extraOnly;
  extraOnly.translationKey = 2;
  extraOnly.text = "{\x8f\x6f\x82\xa9\x82\xaf}r-";  // {出かけ}r-
  extraOnly.extraText = "extra";
  CompiledParaphrase all;
  all.translationKey = 3;
  all.text = "{x}";
  all.hasSemanticSlots = true;
  all.semanticSlots = SampleSlots();
  all.extraText = "both";
  all.featureSet = {1, 2, version == CompiledDictVersion::k50 ? 3u : 0u};
  CompiledParaphrase slotsAndSet;
  slotsAndSet.translationKey = 4;
  slotsAndSet.text = "{y}";
  slotsAndSet.hasSemanticSlots = true;
  slotsAndSet.featureSet = {0, 0x01000000u, 0};
  // The packing test addresses these by position: 1 has extra text only, 2 has all three blocks, 3
  // has slots and a feature set.
  base.paraphrases = {plain, extraOnly, all, slotsAndSet};
  int goBase = addFinePOS(go, base);

  CompiledFinePOS noun;
  noun.grammarCode = 22;
  noun.grammarStrings = {"SSSC1101110M00_", "000000000000000", ""};
  // Selects the other grammar-string layout, so one entry holds both kinds side by side.
  noun.fixedGrammarLayout = true;
  addFinePOS(go, noun);

  for (const char* form : {"went", "gone"}) {
    CompiledFinePOS cf;
    cf.grammarCode = 51;
    cf.cfBase = goBase;
    cf.pValue = 4;
    // Gives "S_w" and "S_g". Together with a pValue other than the base's -12, this shows that a
    // CF keeps these fields itself and does not take them from its base.
    cf.grammarStrings = {std::string("S_") + form[0], "", ""};
    addFinePOS(addEntry(form), cf);
  }

  uint32_t many = addEntry("many");
  for (int i = 0; i < 130; ++i) {
    CompiledFinePOS f;
    // Codes 1 to 130 make each fine POS recognizable, so a list read in the wrong order fails the
    // round trip.
    f.grammarCode = i + 1;
    addFinePOS(many, f);
  }

  uint32_t apple = addEntry("Apple");
  CompiledFinePOS n2;
  n2.grammarCode = 22;
  addFinePOS(apple, n2);
  m.indexRows.push_back({"apple", apple});
  // addEntry already adds a row for the word, so each katakana key ends up in two rows that name
  // the same entry.
  m.indexRows.push_back({"\x83\x41", addEntry("\x83\x41")});  // katakana a: trail byte 'A'
  m.indexRows.push_back({"\x83\x61", addEntry("\x83\x61")});  // katakana ta: trail byte 'a'
  // A key need not be the headword of its entry: this one leads to go.
  m.indexRows.push_back({"ice cream", go});

  m.hasIdiomTable = true;
  // Slots 0 and 7 are filled and those between are empty, so both ends of the slot table are read
  // back, and an empty slot too.
  m.idioms[0] = {{"give up", 7}, {"give in", 8}};
  m.idioms[7] = {{"take off", 9}};
  // Given out of order on purpose: the file must list them sorted without regard to case, as Be,
  // can, would.
  m.grammaticalFormWords = {"would", "Be", "can"};
  return m;
}

// One parameter of the round trip; the name becomes the ending of the test's name.
struct VersionCase {
  CompiledDictVersion version;
  const char* name;
};

class RoundTrip : public ::testing::TestWithParam<VersionCase> {};

// Walks the model and the file side by side, matching entries, fine parts of speech and
// paraphrases by position. Links stored as offsets are compared with the offset of the record they
// must lead to, since the model knows only list positions.
TEST_P(RoundTrip, ReaderGivesBackEveryFieldTheWriterWasGiven) {
  const CompiledDictVersion v = GetParam().version;
  const CompiledDictModel m = Fixture(v);
  const std::vector<uint8_t> bytes = WriteCompiledDict(m, v);
  CompiledDictImage image(bytes.data(), bytes.size(), v);
  const CompiledDictHeader& h = image.Header();

  EXPECT_EQ(h.dictionaryID, 101);
  EXPECT_EQ(h.fieldSet, m.fieldSet);
  EXPECT_EQ(h.trailingWord, m.trailingWord);
  ASSERT_EQ(h.entryCount, m.entries.size());
  // The list of entries ends with a zero element just past the last one. ReadEverything below
  // stops on it instead of using the count.
  EXPECT_EQ(image.AllEntriesElement(h.entryCount), 0u);

  for (uint32_t e = 0; e < h.entryCount; ++e) {
    CompiledEntryRecord entry = image.Entry(image.AllEntriesElement(e));
    EXPECT_STREQ(image.String(entry.headword), m.entries[e].headword.c_str());
    ASSERT_EQ(entry.finePOSCount, static_cast<int>(m.entries[e].finePOSes.size()));
    for (int i = 0; i < entry.finePOSCount; ++i) {
      const CompiledFinePOS& want = m.finePOSes[m.entries[e].finePOSes[i]];
      CompiledFinePOSRecord got = image.FinePOS(image.FinePOSOfEntry(entry, i));
      // Adds the headword and position to every failure message inside this loop; with 130 fine
      // parts of speech in one entry, a bare line would not tell which failed.
      SCOPED_TRACE(m.entries[e].headword + " #" + std::to_string(i));
      EXPECT_EQ(got.owner, entry.offset);
      EXPECT_EQ(got.grammarCode, want.grammarCode);
      EXPECT_EQ(got.pValue, want.pValue);
      EXPECT_EQ(got.subclass, want.subclass);
      EXPECT_EQ(got.flags, want.flags);
      EXPECT_EQ(got.isCF, want.cfBase >= 0);
      EXPECT_EQ(image.GrammarStringsAt(got.grammarStrings), want.grammarStrings);

      // A CF stores neither token features nor paraphrases, so both sides first go to the base:
      // the model through cfBase, the file through ParaphraseHolder. For any other fine POS the
      // holder is itself.
      const CompiledFinePOS& holder = want.cfBase >= 0 ? m.finePOSes[want.cfBase] : want;
      CompiledFinePOSRecord gotHolder = image.ParaphraseHolder(got);
      EXPECT_EQ(image.TokenFeatures(gotHolder.TokenFeatureList()), holder.tokenFeatures);
      ASSERT_EQ(gotHolder.paraphraseCount, static_cast<int>(holder.paraphrases.size()));
      for (int k = 0; k < gotHolder.paraphraseCount; ++k) {
        const CompiledParaphrase& wp = holder.paraphrases[k];
        CompiledParaphraseRecord gp = image.Paraphrase(image.ParaphraseOfFinePOS(gotHolder, k));
        EXPECT_EQ(gp.translationKey, wp.translationKey);
        // The link back leads to the holder, so paraphrases reached through went name the fine POS
        // of go.
        EXPECT_EQ(gp.finePOS, gotHolder.offset);
        EXPECT_STREQ(image.String(gp.text), wp.text.c_str());
        EXPECT_EQ(gp.value, wp.value);
        EXPECT_EQ(gp.targetPOS, wp.targetPOS);
        EXPECT_EQ(gp.subclass, wp.subclass);
        EXPECT_EQ(gp.flag, wp.flag);
        // Offset 0 means that there is no extra text. It has to be tested before String, which
        // would otherwise take the start of the file for text.
        EXPECT_EQ(gp.extraText == 0 ? std::string() : image.String(gp.extraText), wp.extraText);
        EXPECT_EQ(image.FeatureSetAt(gp.featureSet), wp.featureSet);
        SemanticSlots slots = image.SemanticSlotsAt(gp.semanticSlots);
        // A paraphrase without a slot block must read as three zero slots, not as an error.
        SemanticSlots wantSlots = wp.hasSemanticSlots ? wp.semanticSlots : SemanticSlots{};
        for (int s = 0; s < 3; ++s) {
          EXPECT_EQ(slots[s].SlotCode(), wantSlots[s].SlotCode());
          EXPECT_EQ(0, std::memcmp(slots[s].atoms, wantSlots[s].atoms, sizeof slots[s].atoms));
          EXPECT_STREQ(slots[s].strings[0], wantSlots[s].strings[0]);
          // For the 12-byte sample the file has no terminator, so this passes only if the reader
          // adds one.
          EXPECT_STREQ(slots[s].strings[1], wantSlots[s].strings[1]);
        }
      }
    }
  }

  // Index rows come out sorted, with the case variants of apple adjacent.
  std::vector<std::string> keys;
  for (uint32_t r = 0; r < h.indexRowCount; ++r) keys.push_back(image.String(image.IndexKey(r)));
  // Neighbours may be equal, not only ascending, because keys that differ in case alone compare as
  // equal.
  for (size_t r = 1; r < keys.size(); ++r)
    EXPECT_LE(CompareKeys(keys[r - 1].c_str(), keys[r].c_str()), 0) << keys[r - 1] << " " << keys[r];
  auto first = std::find(keys.begin(), keys.end(), "Apple");
  ASSERT_NE(first, keys.end());
  // Equal keys keep the order in which their rows were added, "Apple" before "apple".
  EXPECT_EQ(*(first + 1), "apple");

  ASSERT_EQ(h.grammaticalFormWordCount, 3u);
  EXPECT_STREQ(image.String(image.GrammaticalFormWord(0)), "Be");
  EXPECT_STREQ(image.String(image.GrammaticalFormWord(2)), "would");

  IdiomPair slot0 = image.IdiomSlotRow(0);
  // The value of a slot row is the number of idioms in that slot; the empty slot 3 below gives 0.
  ASSERT_EQ(slot0.value, 2u);
  EXPECT_STREQ(image.String(image.Idiom(0, 1).string), "give in");
  EXPECT_EQ(image.Idiom(0, 1).value, 8u);
  EXPECT_EQ(image.IdiomSlotRow(3).value, 0u);
  EXPECT_EQ(image.Idiom(7, 0).value, 9u);
}

INSTANTIATE_TEST_SUITE_P(BothVersions, RoundTrip,
                         ::testing::Values(VersionCase{CompiledDictVersion::k50, "v50"},
                                           VersionCase{CompiledDictVersion::k40, "v40"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The family must come out whole and in the same order, base first, whether the walk starts at the
// base, in the middle of the chain or at its end.
TEST(CompiledFormat, CFFamilyIsTheSameFromTheBaseTheFirstAndTheLastMember) {
  for (CompiledDictVersion v : {CompiledDictVersion::k50, CompiledDictVersion::k40}) {
    const std::vector<uint8_t> bytes = WriteCompiledDict(Fixture(v), v);
    CompiledDictImage image(bytes.data(), bytes.size(), v);
    auto firstFinePOS = [&](uint32_t entryIndex) {
      return image.FinePOSOfEntry(image.Entry(image.AllEntriesElement(entryIndex)), 0);
    };
    // The first fine POS of entries 0, 1 and 2 in the fixture: go, went and gone.
    const uint32_t base = firstFinePOS(0), went = firstFinePOS(1), gone = firstFinePOS(2);
    const std::vector<uint32_t> family = {base, went, gone};
    EXPECT_EQ(image.CFFamily(base), family);
    EXPECT_EQ(image.CFFamily(went), family);
    EXPECT_EQ(image.CFFamily(gone), family);
    // The base has token features, so its next-CF link sits in w6.
    EXPECT_EQ(U32At(bytes, base + 24), went);
    // A lone fine POS is a family of one.
    uint32_t noun = image.FinePOSOfEntry(image.Entry(image.AllEntriesElement(0)), 1);
    EXPECT_EQ(image.CFFamily(noun), std::vector<uint32_t>{noun});
  }
}

// The count field has the top 7 bits of its word, so it ends at 127. The extension bit adds 127 to
// it, and 130 is stored as 127 + 3. The largest count that fits is 127 + 127 = 254.
TEST(CompiledFormat, EntryWith130FinePOSesStoresCount3WithTheExtensionBit) {
  const std::vector<uint8_t> bytes = WriteCompiledDict(Fixture(CompiledDictVersion::k50), CompiledDictVersion::k50);
  CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k50);
  const uint32_t many = image.AllEntriesElement(3);
  EXPECT_EQ((U32At(bytes, many) >> 25) & 1, 1u);
  EXPECT_EQ(U32At(bytes, many + 4) >> 25, 3u);
  EXPECT_EQ(image.Entry(many).finePOSCount, 130);
}

TEST(CompiledFormat, OptionalParaphraseWordsArePackedInOrder) {
  // Optional blocks have no fixed place: those present fill w4, w5 and w6 from the front, in the
  // order slots, extra text, feature set. A reader must therefore know which blocks exist before
  // it can tell what a word means.
  const std::vector<uint8_t> bytes = WriteCompiledDict(Fixture(CompiledDictVersion::k50), CompiledDictVersion::k50);
  CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k50);
  CompiledFinePOSRecord base = image.FinePOS(image.FinePOSOfEntry(image.Entry(image.AllEntriesElement(0)), 0));
  // Takes w4 to w6 of paraphrase k directly from the bytes; word n of a record lies 4 * n bytes
  // from its start, hence 16, 20 and 24.
  auto words = [&](int k) {
    uint32_t at = image.ParaphraseOfFinePOS(base, k);
    return std::vector<uint32_t>{U32At(bytes, at + 16), U32At(bytes, at + 20), U32At(bytes, at + 24)};
  };
  // Extra text only: in w4.
  EXPECT_STREQ(image.String(words(1)[0]), "extra");
  EXPECT_EQ(words(1)[1], 0u);
  // Slots, extra text and feature set: w4, w5, w6.
  EXPECT_EQ(image.SemanticSlotsAt(words(2)[0])[0].atoms[0], 198);
  EXPECT_STREQ(image.String(words(2)[1]), "both");
  EXPECT_EQ(image.FeatureSetAt(words(2)[2])[2], 3u);
  // Slots and feature set: w4, w5, with w6 unused.
  EXPECT_EQ(image.FeatureSetAt(words(3)[1])[1], 0x01000000u);
  EXPECT_EQ(words(3)[2], 0u);
}

TEST(CompiledFormat, PackedGrammarStringBlockSplitsAtEachNul) {
  // A 5.0 header plus the block 0xFF "abc" 0 0 "d" 0 at offset 126.
  std::vector<uint8_t> bytes = WriteCompiledDict(CompiledDictModel{}, CompiledDictVersion::k50);
  // The block goes behind a finished empty dictionary, where no record refers to it, and is read
  // by its offset alone.
  const size_t at = bytes.size();
  // After the mark 0xFF each NUL closes one string: "abc", then an empty one because two NULs
  // meet, then "d".
  const uint8_t block[] = {0xFF, 'a', 'b', 'c', 0, 0, 'd', 0};
  bytes.insert(bytes.end(), std::begin(block), std::end(block));
  // Made only after the insert, which may move the vector's storage and leave an earlier pointer
  // dangling.
  CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k50);
  EXPECT_EQ(image.GrammarStringsAt(static_cast<uint32_t>(at)), (GrammarStrings{"abc", "", "d"}));
}

TEST(CompiledFormat, KeyOrderFoldsAsciiCaseButNotShiftJisTrailBytes) {
  EXPECT_EQ(CompareKeys("Apple", "apple"), 0);
  EXPECT_LT(CompareKeys("app", "apple"), 0);
  EXPECT_GT(CompareKeys("apple", "app"), 0);
  // 0x41 and 0x61 are 'A' and 'a' as single bytes, but here each is the second half of a
  // character; folding them would merge two different katakana.
  EXPECT_NE(CompareKeys("\x83\x41", "\x83\x61"), 0);
  // The third argument limits the comparison in bytes: the first three are equal after folding,
  // and at the fourth 'd' comes before 'x'.
  EXPECT_EQ(CompareKeys("ABCdef", "abcxyz", 3), 0);
  EXPECT_LT(CompareKeys("ABCdef", "abcxyz", 4), 0);
  // A trail byte is never itself a lead byte: 0x81 0x81 then 'A' folds again.
  EXPECT_EQ(CompareKeys("\x81\x81"
                        "A",
                        "\x81\x81"
                        "a"),
            0);
}

// The writer sorts with its own copy of the key order (the dictionary compiler is built without
// the engine's libraries); it must agree with the comparison the engine searches with.
TEST(CompiledFormat, KeyOrderAgreesWithTheEnginesLexicalComparison) {
  const char* words[] = {"",
                         "app",
                         "apple",
                         "Apple",
                         "APPLE PIE",
                         "ice",
                         "Ice",
                         "ice cream",
                         "\x83\x41",
                         "\x83\x61",
                         "\x81\x81"
                         "A",
                         "\x81\x81"
                         "a",
                         "\xe0\x5a",
                         "\xe0\x7a",
                         "z",
                         "\x7f",
                         "\xfd"};
  // Only the sign is compared, since the two functions need not return the same magnitude.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const char* a : words)
    for (const char* b : words) {
      // SIZE_MAX stands for no limit. The loops take every ordered pair, each word with itself
      // included, so both directions of a comparison are covered.
      EXPECT_EQ(sign(CompareKeys(a, b)), sign(CompareNoCaseDBCSN(a, b, SIZE_MAX))) << a << " / " << b;
      EXPECT_EQ(sign(CompareKeys(a, b, 3)), sign(CompareNoCaseDBCSN(a, b, 3))) << a << " / " << b;
    }
}

TEST(CompiledFormat, Version40WidensItsSetsAndHasNoFlag7) {
  const std::vector<uint8_t> bytes = WriteCompiledDict(Fixture(CompiledDictVersion::k40), CompiledDictVersion::k40);
  // The zero bytes after the signature end it, so the start of the file can be read as a C string.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Zorvander E2J 4.0 CompiledDictFormat");
  CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k40);
  EXPECT_EQ(image.Header().fieldSet[2], 0u);
  EXPECT_FALSE(image.FinePOS(image.FinePOSOfEntry(image.Entry(image.AllEntriesElement(0)), 0)).flags[6]);

  // Each refusal starts from a new valid model with one thing changed; otherwise the first fault
  // would still be there and hide whether the second is noticed.
  CompiledDictModel m = Fixture(CompiledDictVersion::k40);
  m.finePOSes[0].flags[6] = true;
  EXPECT_THROW(WriteCompiledDict(m, CompiledDictVersion::k40), CompiledDictWriteError);
  m = Fixture(CompiledDictVersion::k40);
  // Bit 26 of the second word is bit 58 of the set (32 + 26), one above the bit 57 that the
  // fixture writes to a 4.0 file without error.
  m.fieldSet[1] = 1u << 26;  // bit 58
  EXPECT_THROW(WriteCompiledDict(m, CompiledDictVersion::k40), CompiledDictWriteError);
}

TEST(CompiledFormat, WriterRefusesModelsBeyondTheFormatsLimits) {
  struct Case {
    const char* name;
    void (*breakIt)(CompiledDictModel&);
  };
  // The numbers are places in Fixture: fine POS 0 is the base of go, 2 is went and 3 is gone.
  // Giving gone the base 2 makes it a CF of went, which is itself a CF.
  const Case cases[] = {
      {"64 paraphrases", [](CompiledDictModel& m) { m.finePOSes[0].paraphrases.resize(64); }},
      {"256 token features", [](CompiledDictModel& m) { m.finePOSes[0].tokenFeatures.resize(256); }},
      {"101-byte grammar string",
       [](CompiledDictModel& m) { m.finePOSes[0].grammarStrings[0] = std::string(101, 'x'); }},
      {"CF of a CF", [](CompiledDictModel& m) { m.finePOSes[3].cfBase = 2; }},
      {"CF with its own paraphrases", [](CompiledDictModel& m) { m.finePOSes[2].paraphrases.resize(1); }},
      {"target POS of 10 bits", [](CompiledDictModel& m) { m.finePOSes[0].paraphrases[0].targetPOS = 512; }},
      {"grammar code of 16 bits", [](CompiledDictModel& m) { m.finePOSes[0].grammarCode = 0x8000; }},
      {"255 fine parts of speech",
       [](CompiledDictModel& m) {
         // Entry 3 already has 130, and 125 more make 255, one above the 254 that the 7-bit count
         // and its extension bit can express.
         for (int i = 0; i < 125; ++i) {
           CompiledFinePOS f;
           f.owner = 3;
           m.finePOSes.push_back(f);
           m.entries[3].finePOSes.push_back(static_cast<uint32_t>(m.finePOSes.size() - 1));
         }
       }},
  };
  for (const Case& c : cases) {
    // A new fixture for every case, so that exactly one limit is broken when the writer is called.
    CompiledDictModel m = Fixture(CompiledDictVersion::k50);
    c.breakIt(m);
    EXPECT_THROW(WriteCompiledDict(m, CompiledDictVersion::k50), CompiledDictWriteError) << c.name;
  }
}

// ---- Damaged files --------------------------------------------------------------------------------

// Opens the image and walks every record it names, as a dictionary reader would.
void ReadEverything(const std::vector<uint8_t>& bytes, CompiledDictVersion v) {
  // The constructor checks the header. Damage in the records shows only when they are read, which
  // is why the walk below calls the accessors and drops their results.
  CompiledDictImage image(bytes.data(), bytes.size(), v);
  for (uint32_t r = 0; r < image.Header().indexRowCount; ++r) {
    image.String(image.IndexKey(r));
    image.Entry(image.IndexEntry(r));
  }
  // Ends at the zero element, not at the entry count, so the walk also depends on the terminator
  // of the list.
  for (uint32_t e = 0; image.AllEntriesElement(e) != 0; ++e) {
    CompiledEntryRecord entry = image.Entry(image.AllEntriesElement(e));
    image.String(entry.headword);
    for (int i = 0; i < entry.finePOSCount; ++i) {
      CompiledFinePOSRecord f = image.FinePOS(image.FinePOSOfEntry(entry, i));
      image.GrammarStringsAt(f.grammarStrings);
      // Follows the chain of CFs from every member, which is how a chain that loops is found.
      image.CFFamily(f.offset);
      CompiledFinePOSRecord holder = image.ParaphraseHolder(f);
      image.TokenFeatures(holder.TokenFeatureList());
      for (int k = 0; k < holder.paraphraseCount; ++k) {
        CompiledParaphraseRecord p = image.Paraphrase(image.ParaphraseOfFinePOS(holder, k));
        image.String(p.text);
        image.SemanticSlotsAt(p.semanticSlots);
        // Zero means no extra text and must not be read as an offset. The slot and feature-set
        // calls need no such test, as they give zeros for an absent block.
        if (p.extraText) image.String(p.extraText);
        image.FeatureSetAt(p.featureSet);
      }
    }
  }
}

// The counterpart of the next test: these two files read whole with their own version, so their
// refusal there comes from the exchanged version alone.
TEST(CompiledFormat, SmallFixtureReadsWholeInBothVersions) {
  EXPECT_NO_THROW(ReadEverything(ReadHexFixture("tiny50.hex"), CompiledDictVersion::k50));
  EXPECT_NO_THROW(ReadEverything(ReadHexFixture("tiny40.hex"), CompiledDictVersion::k40));
}

TEST(CompiledFormat, DamagedFilesGiveCorruptDictionary) {
  struct Case {
    const char* fixture;
    CompiledDictVersion version;
    const char* expectedText;  // part of the message
  };
  const Case cases[] = {
      {"truncated_header.hex", CompiledDictVersion::k50, "shorter than the 126-byte header"},
      {"tiny40.hex", CompiledDictVersion::k50, "signature"},  // a 4.0 file is no 5.0 file
      {"tiny50.hex", CompiledDictVersion::k40, "signature"},
      {"wrong_magic.hex", CompiledDictVersion::k50, "magic 0x9404F9"},
      {"entry_past_end.hex", CompiledDictVersion::k50, "entry record"},
      {"string_without_end.hex", CompiledDictVersion::k50, "no terminator"},
      {"cf_loop.hex", CompiledDictVersion::k50, "does not end"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = ReadHexFixture(c.fixture);
    try {
      // Opening alone would not do: the looping CF chain, for one, is met only during the walk.
      ReadEverything(bytes, c.version);
      ADD_FAILURE() << c.fixture << " was accepted";
    } catch (const CorruptDictionary& e) {
      // The message is checked as well as the type, so a file refused for some other reason does
      // not pass.
      EXPECT_NE(std::string(e.what()).find(c.expectedText), std::string::npos) << c.fixture << ": " << e.what();
    }
  }
}

// A file that names an older compiled format than 4.0 is too old, whichever reader meets it;
// any other foreign signature is damage, so that the 5.0 opener may still try the 4.0 reader.
TEST(CompiledFormat, OlderFormatSignaturesAreTooOld) {
  const std::vector<uint8_t> good = WriteCompiledDict(Fixture(CompiledDictVersion::k50), CompiledDictVersion::k50);
  // Too old means the exact spelling, with major and minor number, a version below 4.0 and nothing
  // after it. A trailing X, a missing digit, other letter case or a newer version makes it plain
  // damage.
  const struct {
    const char* signature;
    bool tooOld;
  } cases[] = {
      {"Zorvander E2J 3.0 CompiledDictFormat", true},  {"Zorvander E2J 2.1 CompiledDictFormat", true},
      {"Zorvander E2J 1.0 CompiledDictFormat", true},  {"Zorvander E2J 4.0 CompiledDictFormat", false},
      {"Zorvander E2J 6.0 CompiledDictFormat", false}, {"Zorvander E2J 3.0 CompiledDictFormatX", false},
      {"Zorvander E2J 3 CompiledDictFormat", false},   {"Zorvander E2J .0 CompiledDictFormat", false},
      {"zorvander e2j 3.0 compileddictformat", false},
  };
  for (const auto& c : cases) {
    for (CompiledDictVersion version : {CompiledDictVersion::k50, CompiledDictVersion::k40}) {
      std::vector<uint8_t> bytes = good;
      // Clears the whole field first: the signatures differ in length, and leftover bytes would
      // lengthen a shorter one.
      std::fill(bytes.begin(), bytes.begin() + kCompiledSignatureSize, 0);
      std::memcpy(bytes.data(), c.signature, std::strlen(c.signature));
      try {
        // Every case must throw. Even the 4.0 signature given to the 4.0 reader is refused as
        // corrupt, since the rest of the file is laid out for 5.0.
        CompiledDictImage image(bytes.data(), bytes.size(), version);
        ADD_FAILURE() << c.signature << " was accepted";
      } catch (const OldUnsupportedFormatDictionary& e) {
        EXPECT_TRUE(c.tooOld) << c.signature << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find("older"), std::string::npos) << e.what();
      } catch (const CorruptDictionary& e) {
        EXPECT_FALSE(c.tooOld) << c.signature << ": " << e.what();
      }
    }
  }
  // Only the signature counts: an old file too short for today's header is still too old.
  std::vector<uint8_t> shortOld(kCompiledSignatureSize, 0);
  // 36 is the length of the text without its terminator; the zeros already in the vector end it.
  std::memcpy(shortOld.data(), "Zorvander E2J 3.0 CompiledDictFormat", 36);
  EXPECT_THROW(CompiledDictImage(shortOld.data(), shortOld.size(), CompiledDictVersion::k50),
               OldUnsupportedFormatDictionary);
}

TEST(CompiledFormat, ZeroHeaderOffsetsAreRefusedInTheReadersOrder) {
  const std::vector<uint8_t> good = WriteCompiledDict(Fixture(CompiledDictVersion::k50), CompiledDictVersion::k50);
  const struct {
    size_t field;
    // Byte positions of 32-bit offsets in the 5.0 header, each with the message its zero must
    // give.
    const char* text;
  } cases[] = {{70, "all-entries offset is 0"}, {90, "index-keys offset is 0"}, {78, "index-entries offset is 0"}};
  // One field is cleared at a time in an otherwise good file, so the message must name exactly
  // that field.
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = good;
    PutU32At(bytes, c.field, 0);
    try {
      CompiledDictImage image(bytes.data(), bytes.size(), CompiledDictVersion::k50);
      ADD_FAILURE() << c.text;
    } catch (const CorruptDictionary& e) {
      EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace zr
