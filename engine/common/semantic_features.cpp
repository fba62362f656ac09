// Semantic feature records and the semantic atom table.
#include "engine/common/semantic_features.h"

#include <cstring>
#include <string>

namespace zr {

namespace {

// This code and the next are positions in SemanticAtomNameTable, so adding or removing an earlier
// name there means changing them too.
constexpr int16_t kHuman = 198;
constexpr int16_t kDoSpeak = 151;

// Installs the table at start-up, before any translation thread runs.
[[maybe_unused]] const NameTable& kInstalledAtStartup = ActiveSemanticAtoms();

void AddName(FeatureRecord& record, const std::string& token) {
  // A slot counts as free while its first byte is NUL, so an empty name ("") leaves its slot open
  // for the next one.
  int slot = record.names[0][0] == '\0' ? 0 : (record.names[1][0] == '\0' ? 1 : 2);
  if (slot == 2) return;
  // Drops the first and last characters as the quotes. Tokens are split at blanks before this, so
  // a name cannot contain one.
  std::string name = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string();
  // With the "!" form, 11 characters and the NUL fill the 12 bytes of a name exactly.
  size_t limit = (!name.empty() && name[0] == '!') ? 11 : 10;
  name = name.substr(0, limit);
  std::memcpy(record.names[slot], name.c_str(), name.size() + 1);
}

void AddAtom(FeatureRecord& record, std::string token) {
  bool negated = false;
  if (token[0] == '+') {
    token.erase(0, 1);
  } else if (token[0] == '-') {
    token.erase(0, 1);
    negated = true;
  }
  int code = SemanticAtomCode(token.c_str());
  int count = record.AtomCount();
  // Code 0 must not be stored, because it ends the atom list and would hide later atoms.
  if (code == 0 || count == FeatureRecord::kMaxAtoms) return;
  record.atoms[count] = static_cast<int16_t>(negated ? -code : code);
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

// Clearing first leaves zeros behind the copied atoms, so a shorter list does not keep the tail of
// an older one. The defaulted copy constructor differs: it takes all the flag bits.
FeatureRecord& FeatureRecord::operator=(const FeatureRecord& other) {
  if (this == &other) return *this;
  Clear();
  flags = static_cast<uint8_t>(flags | (other.flags & 0x0F));
  for (int i = 0; i < other.AtomCount(); ++i) atoms[i] = other.atoms[i];
  for (int n = 0; n < 2; ++n) {
    std::memcpy(names[n], other.names[n], kNameBytes);
    names[n][kNameBytes - 1] = '\0';
  }
  return *this;
}

void FeatureRecord::Clear() {
  flags &= 0xF0;
  std::memset(atoms, 0, sizeof atoms);
  std::memset(names, 0, sizeof names);
}

// A full list has no terminating 0, so the count is also bounded by kMaxAtoms.
int FeatureRecord::AtomCount() const {
  int n = 0;
  while (n < kMaxAtoms && atoms[n] != 0) ++n;
  return n;
}

const NameTable& ActiveSemanticAtoms() {
  static const NameTable table = NameTable::Of(SemanticAtomNameTable);
  return table;
}

int SemanticAtomCode(const char* name) {
  // The search starts at 1, which keeps position 0 free to mean "no such atom".
  int code = ActiveSemanticAtoms().Find(name, 1);
  return code < 0 ? 0 : code;
}

// Reads blank-separated tokens. "N", "SUBJ", "OBJ1" and "OBJ2" choose the record that the
// following names and atoms go into; tokens before any of these go into record 0.
FeatureRecords& ParseFeatureSpec(FeatureRecords& records, const char* text) {
  for (FeatureRecord& record : records) record.Clear();
  FeatureRecord* current = &records[0];
  bool subject = false;
  const char* p = text;
  while (true) {
    while (IsBlank(*p)) ++p;
    if (*p == '\0') break;
    const char* start = p;
    while (*p != '\0' && !IsBlank(*p)) ++p;
    std::string token(start, p);
    if (token == "N") {
      records[0].flags |= 0x03;
      current = &records[0];
    } else if (token == "SUBJ") {
      records[0].flags |= 0x04;
      subject = true;
      current = &records[0];
    } else if (token == "OBJ1" || token == "OBJ2") {
      current = &records[token == "OBJ1" ? 1 : 2];
      current->flags |= 0x04;
    } else if (token[0] == '"') {
      AddName(*current, token);
    } else {
      AddAtom(*current, token);
    }
  }
  // Runs after the loop because "human" may come anywhere in the text. "SUBJ human" turns the
  // atoms 198 into 151, 198, and with another atom x after it 198, x becomes 151, x, 198. In a
  // full list 198 is replaced without being added again. A negated atom (-198) does not match.
  if (subject) {
    FeatureRecord& word = records[0];
    int count = word.AtomCount();
    for (int i = 0; i < count; ++i) {
      if (word.atoms[i] == kHuman) {
        word.atoms[i] = kDoSpeak;
        if (count < FeatureRecord::kMaxAtoms) word.atoms[count] = kHuman;
        break;
      }
    }
  }
  return records;
}

const FeatureRecords& NounFeatures() {
  static const FeatureRecords records = [] {
    FeatureRecords r;
    // The lambda's deduced return type drops the reference, so the records are copied out before r
    // is destroyed.
    return ParseFeatureSpec(r, "N");
  }();
  return records;
}

const FeatureRecords& ProperNounFeatures() {
  static const FeatureRecords records = [] {
    FeatureRecords r;
    return ParseFeatureSpec(r, "N townname personname product");
  }();
  return records;
}

bool AreFeaturesEmpty(const FeatureRecords& records) {
  for (int i = 0; i < 3; ++i) {
    const FeatureRecord& r = records[i];
    // The first atom is enough to test, since the list ends at the first 0. Flag bits 4-7 are
    // masked out because clearing a record keeps them.
    if (r.atoms[0] != 0 || r.names[0][0] != '\0' || r.names[1][0] != '\0' || (r.flags & 0x0F) != 0) return false;
  }
  return true;
}

void CopyFeatureRecords(FeatureRecords& destination, const FeatureRecords& source) {
  if (source[0].flags & 0x01) {
    destination[0] = source[0];
    destination[1].Clear();
    destination[2].Clear();
  } else {
    // Record 3 of the destination is left as it was on both paths.
    for (int i = 0; i < 3; ++i) destination[i] = source[i];
  }
}

}  // namespace zr
