// The compiled English grammar: rule records, the left-daughter index with its right-daughter
// lists, grammar rows, constraint and operation words, boundary bytes, balance tags, dialogue
// overrides, generation groups and items, and conversion steps; its checked loader and writer.
#pragma once

// ------------------------------------------------------------------------------------------------
// grammar.bin: the table container of table_file.h, signature "ZRGRAMMR", major version 1.
// Sections (id: record size, meaning); every number little-endian:
//   1 RULES (42): rule 0 empty.
//       0 u8 flags (0x01 marked mother, 0x08 left daughter has entry flag 0x08, 0x10 right daughter
//         has entry flag 0x08, 0x20 needs a capital-sequence entry, 0x80 dialogue weight)
//       1 u8 minimum first position; 2 u16 mother tag; 4 u16 0; 6 u16 left tag; 8 u16 0;
//       10 u16 right tag (0 unary); 12 u16 0; 14 3 x u16 templates; 20 3 x u16 left condition;
//       26 3 x u16 right condition (constraint word offsets, 0 none); 32 u16 grammar row;
//       34 u16 operation word count; 36 u16 first operation in 8-byte units; 38 f32 balance weight
//   2 INDEX (14): one row per tag 0..count-1: {first rule, plain unary, plain binary, marked unary,
//       marked binary, first plain right pair, first marked right pair}. A tag's rules are
//       consecutive in that order; its binary rules ascend by right key (tag x 2 + marked).
//   3 PAIRS (4): {right key, rule count}; a list ascends by key and ends with key 0xFFFF; its
//       counts add up to the block's binary rules. Pair 0 is an empty list.
//   4 ROWS (20): ten u16: 0 unused, 1 grammar line, 2 weight x 2048 (i16, within +-16384),
//       3 source file number, 4 binarised piece number, 5 0, 6 generation group count,
//       7 first generation group, 8 conversion step count, 9 first conversion step. Row 0 empty.
//   5 CONSTRAINTS (2): words. An entry at word offset i: flags word (low byte group type 1-11 or
//       15, 0x100 required mask follows, 0x200 forbidden mask follows), then the required and the
//       forbidden mask, one word per word of the group; a type-15 entry has one code word.
//       Offset 0 is never an entry; offset 54365 holds the boundary constraint {0x108, XNP3 bit 32}.
//   6 OPERATIONS (2): words; a rule's list starts at an 8-byte boundary. Feature operations
//       (bits 7-11 at most 3) come first: bits 12-14 kind, 7-11 sub-kind, 5-6 target group,
//       0-1 source group. Kind 1 unify: sub-kind 1 agreement of a 2-bit pair (two more words: the
//       pair's first bit in the left group and in the right group), 2 AND, 3 copy of the left group;
//       kind 2 copy from the left daughter; kind 3 copy from the right daughter; kind 4 sub-kind 1
//       sets a pair in the target group (two more words: the bit of the first and of the second
//       feature, 0xFFFF for none; op bit 1 and bit 0 give their values). Semantic operations follow:
//       bits 7-11 kind 4-12, 12-14 source 1-5, 5-6 target record, 0-1 source record; kind 11 has
//       one more word, the place of its NUL-terminated feature text in 8-byte units.
//   7 BOUNDARY (1): one byte per rule, 1 when its splits are boundary-checked.
//   8 BALANCE (2): the marked lexical tags, whose nodes carry flag 0x08.
//   9 DIALOG (24): {grammar line u16, weight x 2048 i16, domain (20 bytes, NUL-padded)}.
//   10 GROUPS (6): {daughter tag u16, kind u8 (21-23 daughter, 24-29 slot marker, 0 last),
//       item count u8, first item u16}.
//   11 ITEMS (6): {tag u16, 0 u8, 0 u8, mark u8 (21 plain, 22 primed), child count u8}.
//   12 STEPS (4): {conversion rule number (0xFFFF separates the passes), child tag (0 the node)}.
// ------------------------------------------------------------------------------------------------

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zr {

constexpr uint16_t kNoRule = 0xFFFF;
constexpr int kFirstIntermediateTag = 15000;  // the fragment join; a grammar's own start above it
constexpr int kBoundaryConstraint = 54365;
constexpr int kWeightScale = 2048;

struct GrammarRule {
  enum : uint8_t { kMarkedMother = 0x01, kLeftLexical = 0x08, kRightLexical = 0x10, kCapSeq = 0x20, kDialog = 0x80 };
  uint8_t flags = 0;
  uint8_t minStart = 0;
  uint16_t mother = 0;
  uint16_t left = 0;
  uint16_t right = 0;
  uint16_t templates[3] = {};
  uint16_t leftCondition[3] = {};
  uint16_t rightCondition[3] = {};
  uint16_t row = 0;
  uint16_t opCount = 0;
  uint16_t opPlace = 0;
  float balanceWeight = 1.0f;
  bool operator==(const GrammarRule&) const = default;
};

struct TagIndexRow {
  uint16_t firstRule = 0;
  uint16_t plainUnary = 0, plainBinary = 0, markedUnary = 0, markedBinary = 0;
  uint16_t plainPairs = 0, markedPairs = 0;
  bool operator==(const TagIndexRow&) const = default;
};

struct RightPair {
  static constexpr uint16_t kEnd = 0xFFFF;
  uint16_t key = kEnd;
  uint16_t count = 0;
  bool operator==(const RightPair&) const = default;
};

struct GrammarRow {
  uint16_t fields[10] = {};
  uint16_t Line() const { return fields[1]; }
  int16_t Weight() const { return static_cast<int16_t>(fields[2]); }
  uint16_t GroupCount() const { return fields[6]; }
  uint16_t FirstGroup() const { return fields[7]; }
  uint16_t StepCount() const { return fields[8]; }
  uint16_t FirstStep() const { return fields[9]; }
  bool operator==(const GrammarRow&) const = default;
};

struct DialogOverride {
  uint16_t line = 0;
  int16_t weight = 0;
  std::string domain;
  bool operator==(const DialogOverride&) const = default;
};

struct GenerationGroup {
  uint16_t tag = 0;
  uint8_t kind = 0;
  uint8_t itemCount = 0;
  uint16_t firstItem = 0;
  bool operator==(const GenerationGroup&) const = default;
};

struct GenerationItem {
  uint16_t tag = 0;
  uint8_t mark = 21;
  uint8_t childCount = 0;
  bool operator==(const GenerationItem&) const = default;
};

struct ConversionStep {
  static constexpr uint16_t kSeparator = 0xFFFF;
  uint16_t rule = 0;
  uint16_t childTag = 0;
  bool operator==(const ConversionStep&) const = default;
};

// Everything a grammar file holds, as plain vectors (what the compiler fills and the loader reads).
struct GrammarTableData {
  std::vector<GrammarRule> rules;  // rule 0 empty
  std::vector<TagIndexRow> index;  // one row per tag
  std::vector<RightPair> pairs;    // pair 0 is an end marker
  std::vector<GrammarRow> rows;    // row 0 empty
  std::vector<uint16_t> constraints;
  std::vector<uint16_t> operations;
  std::vector<uint8_t> boundary;  // one per rule
  std::vector<uint16_t> balanceTags;
  std::vector<DialogOverride> dialog;
  std::vector<GenerationGroup> groups;
  std::vector<GenerationItem> items;
  std::vector<ConversionStep> steps;
};

// The bytes of grammar.bin for the data (no checks: the loader checks).
std::vector<uint8_t> SerializeGrammarTables(const GrammarTableData& data);

// The loaded grammar: read-only after Load, shared by every sentence.
class GrammarTables {
 public:
  // Reads and checks every table and cross-reference once; a damaged file raises
  // CorruptLinguisticData and never yields a partly usable table.
  static GrammarTables Load(std::span<const uint8_t> bytes);
  static GrammarTables LoadFile(const std::string& path);

  const GrammarTableData& Data() const { return data_; }
  size_t RuleCount() const { return data_.rules.size(); }
  const GrammarRule& Rule(uint16_t rule) const { return data_.rules[rule]; }
  const GrammarRow& RowOfRule(uint16_t rule) const { return data_.rows[data_.rules[rule].row]; }
  // The index row of a tag; an empty row for a tag beyond the index.
  const TagIndexRow& IndexRow(uint16_t tag) const;
  // The right-daughter list starting at a pair, up to its end marker.
  std::span<const RightPair> RightPairs(uint16_t first) const;
  std::span<const uint16_t> OperationsOf(uint16_t rule) const;
  // The NUL-terminated feature text of a kind-11 operation at a place (8-byte units).
  std::string OperationText(uint16_t place) const;
  // The constraint entry at a word offset: its words from the flags word on.
  std::span<const uint16_t> ConstraintAt(uint16_t offset) const;
  bool IsBoundaryChecked(uint16_t rule) const { return data_.boundary[rule] != 0; }
  bool IsBalanceTag(uint16_t tag) const;
  // The weight x 2048 of the first "dialog" override of a grammar line; 30000 when none.
  int DialogWeight(uint16_t line) const;
  std::span<const GenerationGroup> GroupsOfRow(uint16_t row) const;
  std::span<const GenerationItem> ItemsOfGroup(const GenerationGroup& group) const;
  std::span<const ConversionStep> StepsOfRow(uint16_t row) const;

 private:
  GrammarTableData data_;
};

// The words of a constraint entry's group (1 for type 15, 0 for an unknown type).
int ConstraintGroupWords(int groupType);

// The rule-weight term of a scored node: 0 when the node has a reading (0x04), is intermediate or
// empty (0x10) or carries 0x40, or for rule 0xFFFF; else the row's weight / 2048, or the dialogue
// override's when the rule has flag 0x80 and `dialogOn`. Tag 12 adds 2.0; node flags 0x80 and 0x200
// each subtract 5.0.
float RuleWeightScore(const GrammarTables& tables, int tag, uint32_t nodeFlags, uint16_t rule, bool dialogOn);

}  // namespace zr
