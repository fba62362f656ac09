// The fixed table of conversion rules that reshape a parse-tree node's children towards Japanese
// word order: plain reorderings, the surface-text rule and the structured wrap rules.
#pragma once

#include <cstdint>

namespace zr {

// One row (78 bytes in its original record form).
struct ConversionRule {
  static constexpr uint16_t kSurfaceTextTerms = 99;
  static constexpr uint16_t kNewNode = 0xFFFF;
  static constexpr int kMaxSequence = 21;

  uint16_t number;
  uint16_t termCount;               // leading children consumed; 99 marks the surface-text rule
  uint8_t extraAllowed;             // 1: children beyond the terms follow the rearranged ones
  uint8_t wrap;                     // 1: the last spine item is wrapped (structured rules)
  int16_t innerCount;               // 0 plain reordering; > 0 items placed inside the last spine item
  uint16_t spineCount;              // structured rules: spine items minus one
  const char* name;                 // node to create: a grammar-code name, or a literal word (lower case)
  uint16_t sequence[kMaxSequence];  // 1-based term numbers or kNewNode, ended by 0
};

// The 95 rows in table order.
extern const ConversionRule kConversionRules[95];
constexpr int kConversionRuleCount = 95;

// The row with that number, or nullptr (number 0 names no rule).
const ConversionRule* FindConversionRule(uint16_t number);

// The first plain reordering rule that consumes `termCount` terms and places them as `order`
// (`length` 1-based term numbers; terms left out are dropped); nullptr when the table has none.
// The grammar compiler names reorderings by their order.
const ConversionRule* FindReorderingRule(int termCount, const uint16_t* order, int length);

}  // namespace zr
