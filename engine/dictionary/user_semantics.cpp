// The semantic label table and the conversions between label texts and semantic codes.
#include "engine/dictionary/user_semantics.h"

#include <cstring>
#include <iterator>
#include <map>
#include <set>

#include "engine/dictionary/lexical_strings.h"
#include "engine/common/semantic_features.h"
#include "platform/kernel/code_pages.h"

namespace UserSemantics {

namespace {

constexpr int kRootCode = 44;
// Slot codes occupy the low four bits of SemanticSlot::code; SetSlotCode leaves the high four
// alone.
constexpr uint8_t kUserGivenSlotCode = 3;
constexpr uint8_t kDerivedSlotCode = 4;

using LabelTable = std::map<std::string, std::vector<uint16_t>>;

// Each label has one code: the position of the atom of the same name.
LabelTable BuildLabelTable() {
  static const char* const kLabels[] = {
      "abstract",   "action",         "animate",      "artifact",   "business",  "cognition", "communication",
      "document",   "entity",         "food",         "human",      "inanimate", "language",  "mental_object",
      "nat_phenom", "natural_object", "organization", "personname", "place",     "plant",     "possession",
      "quantity",   "state",          "statement",    "substance",  "time",      "vehicle",
  };
  // The map sorts by label bytes, so the order of the list above does not affect the indexes that
  // SemanticLabelNameAt accepts.
  LabelTable table;
  for (const char* label : kLabels) table[label] = {static_cast<uint16_t>(zr::SemanticAtomCode(label))};
  return table;
}

// Built on first use (thread-safe) and read-only afterwards.
const LabelTable& Labels() {
  static const LabelTable table = BuildLabelTable();
  return table;
}

// Built at start-up, before any dictionary is opened, as the label table is meant to be.
[[maybe_unused]] const LabelTable& kLabelsAtStartUp = Labels();

// The code page is asked for on each call, so the conversion follows the process's current ANSI
// code page.
std::u16string Wide(const std::string& label) { return zr::ToUtf16(label, GetACP()); }

// For example, 0x53 with code 4 becomes 0x54.
void SetSlotCode(SemanticSlot& slot, uint8_t code) { slot.code = static_cast<uint8_t>((slot.code & 0xF0) | code); }

}  // namespace

int SemanticLabelCount() { return static_cast<int>(Labels().size()); }

std::u16string SemanticLabelNameAt(int index) {
  // The check must precede the step below, as moving an iterator past the end of the map is
  // undefined.
  if (index < 0 || index >= SemanticLabelCount()) throw std::out_of_range("semantic label index out of range");
  return Wide(std::next(Labels().begin(), index)->first);
}

std::vector<uint16_t> SemanticLabelCodes(const char* label) {
  // Handled apart because the map lookup builds a std::string, which must not be made from a null
  // pointer.
  if (!label) throw InvalidSemanticLabel("");
  auto found = Labels().find(label);
  if (found == Labels().end()) throw InvalidSemanticLabel(label);
  return found->second;
}

SemanticSlot& ParseSemanticLabels(SemanticSlot& slot, const std::string& text, bool userGiven, bool* overflow) {
  // Collecting in a set sorts the codes and drops duplicates. The slot is not touched until every
  // token has been resolved, which is why a throw leaves it unchanged.
  std::set<uint16_t> codes;
  bool anyLabel = false;
  const char* cursor = text.c_str();
  for (std::string token = zr::NextWhitespaceToken(cursor); !token.empty(); token = zr::NextWhitespaceToken(cursor)) {
    if (token == kAutomaticKeyword) {
      const char* rest = cursor;
      // The lookahead uses a copy of the cursor. "animate automatic" fails on anyLabel, "automatic
      // animate" on the token that follows.
      if (anyLabel || !zr::NextWhitespaceToken(rest).empty()) throw InvalidSemanticLabel(token);
      SetSlotCode(slot, 0);
      slot.atoms[0] = 0;
      std::memset(slot.strings[0], 0, sizeof slot.strings[0]);
      if (overflow) *overflow = false;
      return slot;
    }
    for (uint16_t code : SemanticLabelCodes(token.c_str())) codes.insert(code);
    anyLabel = true;
  }

  int count = 0;
  // Codes are taken in ascending order, so an overflow drops the highest: of ten distinct codes
  // the eight lowest stay.
  for (auto it = codes.begin(); it != codes.end() && count < SemanticSlot::kMaxAtoms; ++it) slot.atoms[count++] = *it;
  // A full slot has no terminating 0, so a reader must also stop at kMaxAtoms. A text without
  // tokens ends up here with count 0 and stores an empty list under slot code 3 or 4.
  if (count < SemanticSlot::kMaxAtoms) slot.atoms[count] = 0;
  if (overflow) *overflow = codes.size() > static_cast<size_t>(SemanticSlot::kMaxAtoms);
  SetSlotCode(slot, userGiven ? kUserGivenSlotCode : kDerivedSlotCode);
  std::memset(slot.strings[0], 0, sizeof slot.strings[0]);
  return slot;
}

std::vector<std::u16string> SemanticLabelsForCodes(const std::vector<uint16_t>& codes,
                                                   const SemanticAncestry& isUnder) {
  std::set<std::u16string> names;
  for (uint16_t c : codes) {
    // The root adds its four labels and then still goes through the general search below.
    if (c == kRootCode) {
      for (const char* top : {"animate", "inanimate", "plant", "abstract"}) names.insert(Wide(top));
    }
    for (const auto& [label, labelCodes] : Labels()) {
      for (uint16_t e : labelCodes) {
        // The argument order matters: c is the stored code and e the possible ancestor. If human
        // lies under animate, the code of human gives both labels, but the code of animate does
        // not give human. With an empty isUnder only exact matches count.
        if (e == c || (isUnder && isUnder(c, e))) names.insert(Wide(label));
      }
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace UserSemantics
