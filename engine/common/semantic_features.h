// Semantic feature records: the semantic class of a word and of its subject and objects, parsed
// from short feature texts ("N townname personname product", "SUBJ human", "OBJ1 -animate").
#pragma once

#include <array>
#include <cstdint>

#include "engine/common/name_table.h"

namespace zr {

// The semantic atom name table: 494 names in code order ("<<BAD>>", "0", "1", "10", ...), then a
// null pointer. A semantic code is a position in it.
extern const char* const SemanticAtomNameTable[495];
constexpr int kSemanticAtomCount = 494;

// The process-wide active atom table, set up once before first use (also by a static initializer
// at start-up) and only read afterwards.
const NameTable& ActiveSemanticAtoms();

// The code of an atom name; 0 when no atom has it.
int SemanticAtomCode(const char* name);

// One semantic feature record (same layout as a semantic slot of a dictionary paraphrase).
struct FeatureRecord {
  static constexpr int kMaxAtoms = 8;
  static constexpr int kNameBytes = 12;

  FeatureRecord() = default;
  FeatureRecord(const FeatureRecord&) = default;
  // Takes flag bits 0-3, the atoms up to the terminating 0 and the names of other; this
  // record's flag bits 4-7 stay as they were.
  FeatureRecord& operator=(const FeatureRecord& other);

  // Clears flag bits 0-3, the atoms and the names; flag bits 4-7 stay as they were.
  void Clear();
  // The number of atoms before the terminating 0.
  int AtomCount() const;

  // Bits 0 and 1: the record describes the word itself ("N"); bit 2: a role slot ("SUBJ",
  // "OBJ1", "OBJ2"); bit 3: kept by copies; bits 4-7 are left untouched by copies and clears.
  uint8_t flags = 0;
  // Atom codes, negative for a negated atom; the list ends at the first 0.
  int16_t atoms[kMaxAtoms] = {};
  // Two NUL-terminated names of up to 10 characters (11 when beginning with "!").
  char names[2][kNameBytes] = {};
};

// A node's or entry's records: 0 the word itself and its "SUBJ" slot, 1 "OBJ1", 2 "OBJ2",
// 3 unused by parsing.
using FeatureRecords = std::array<FeatureRecord, 4>;

// Clears the four records (keeping flag bits 4-7) and fills them from the feature text; unknown
// atoms are ignored, a ninth atom and a third name are dropped. Returns records.
FeatureRecords& ParseFeatureSpec(FeatureRecords& records, const char* text);

// The records parsed from "N" and from "N townname personname product", built once on first
// use (thread-safe) and kept for the process.
const FeatureRecords& NounFeatures();
const FeatureRecords& ProperNounFeatures();

// True when none of the first three records has an atom, a name or any of the flag bits 0-3.
bool AreFeaturesEmpty(const FeatureRecords& records);

// When source's record 0 has flag bit 0 ("N"), copies record 0 and clears records 1 and 2 of
// destination; otherwise copies all three. A copy takes flag bits 0-3, the atoms up to the
// terminating 0 and the names.
void CopyFeatureRecords(FeatureRecords& destination, const FeatureRecords& source);

}  // namespace zr
