// The user-visible semantic labels: label texts to the semantic codes kept in user-dictionary
// entries, stored codes back to the labels that describe them, and the label list.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/dictionary/semantic_slots.h"

namespace UserSemantics {

// Typed alone, the entry has no user-given semantics.
inline constexpr char kAutomaticKeyword[] = "automatic";

// A label that is not in the table, or a misplaced "automatic"; carries the offending token.
class InvalidSemanticLabel : public std::runtime_error {
 public:
  explicit InvalidSemanticLabel(std::string label)
      : std::runtime_error("invalid semantic label '" + label + "'"), label_(std::move(label)) {}
  const std::string& Label() const { return label_; }

 private:
  std::string label_;
};

// Whether `code` lies under `ancestor` in the semantic hierarchy by a plain is-a relation (the
// weaker links do not count). The engine's hierarchy is the atom hierarchy of its semantic tables.
using SemanticAncestry = std::function<bool(uint16_t code, uint16_t ancestor)>;

// The number of labels (27).
int SemanticLabelCount();
// The label at `index` in the table's byte order, converted with the ANSI code page; throws
// std::out_of_range for an index outside 0 to SemanticLabelCount() - 1.
std::u16string SemanticLabelNameAt(int index);
// The semantic codes of `label` (compared exactly, case-sensitive); throws InvalidSemanticLabel
// for a text that is not a label (and, with an empty text, for a null pointer).
std::vector<uint16_t> SemanticLabelCodes(const char* label);

// Reads the white-space separated labels of `text` into `slot`: the distinct codes in ascending
// order, at most eight, ended by a 0 when fewer; slot code 3 when `userGiven`, else 4; the first
// name cleared, the second kept. "automatic" alone gives slot code 0 and no codes or first name.
// `overflow` (may be null) tells whether codes beyond the eighth were dropped. Throws
// InvalidSemanticLabel, leaving `slot` unchanged, for a token that is not a label and for
// "automatic" with any other token.
SemanticSlot& ParseSemanticLabels(SemanticSlot& slot, const std::string& text, bool userGiven, bool* overflow);

// The labels that describe the codes, ascending and without duplicates: a label whose code is
// one of the codes or lies above one of them in `isUnder`; the root code 44 also gives animate,
// inanimate, plant and abstract.
std::vector<std::u16string> SemanticLabelsForCodes(const std::vector<uint16_t>& codes, const SemanticAncestry& isUnder);

}  // namespace UserSemantics
