/*
 * Fills one fixed 8 by 16 table that gives each defined mask bit its option and value, and answers
 * lookups in both directions from it. The table is built on first use and only read afterwards. A
 * bit that no run covers keeps option -1, the mark of an undefined bit.
 */
#include "engine/generation/transfer_options.h"

namespace zr {
namespace {

// The eight masks of 16 bits, filled once from runs of consecutive bits that stand for the
// values 1, 2, ... (or from a given first value) of one option.
struct MaskMap {
  MaskCondition bits[8][16];

  void Run(int mask, int firstBit, int option, int count, int firstValue = 1) {
    for (int i = 0; i < count; ++i) bits[mask][firstBit + i] = MaskCondition{option, firstValue + i};
  }

  MaskMap() {
    enum { A, B, C, D, E, F, G, H };
    Run(A, 0, 2, 3), Run(A, 3, 3, 3), Run(A, 6, 4, 2), Run(A, 8, 5, 3);
    Run(B, 0, 6, 6), Run(B, 6, 7, 6);
    // Option 11 is spread over two masks: value 1 is bit 3 of D, value 2 is bit 14 of C and value
    // 3 is bit 4 of D.
    Run(C, 0, 8, 4), Run(C, 4, 9, 6), Run(C, 14, 11, 1, 2), Run(C, 15, 13, 1, 2);
    Run(D, 14, 10, 1), Run(D, 0, 10, 3, 2), Run(D, 3, 11, 1), Run(D, 4, 11, 1, 3), Run(D, 15, 12, 1);
    Run(D, 6, 12, 4, 2), Run(D, 10, 13, 1), Run(D, 11, 13, 3, 3);
    Run(E, 0, 14, 4), Run(E, 4, 15, 4), Run(E, 8, 16, 4), Run(E, 12, 17, 4);
    Run(F, 0, 18, 3), Run(F, 3, 19, 3), Run(F, 6, 20, 2), Run(F, 8, 21, 3);
    Run(G, 0, 22, 2), Run(G, 2, 23, 2), Run(G, 4, 24, 3), Run(G, 7, 25, 5);
    Run(H, 0, 26, 2), Run(H, 2, 27, 2), Run(H, 4, 28, 3), Run(H, 7, 29, 3);
  }
};

const MaskMap& Map() {
  static const MaskMap map;
  return map;
}

}  // namespace

MaskCondition OptionMaskCondition(int mask, int bit) {
  if (mask < 0 || mask >= 8 || bit < 0 || bit >= 16) return {};
  return Map().bits[mask][bit];
}

// After a failed search mask and bit hold 8 and 16, so the result must be tested before they are
// used.
bool FindOptionMaskBit(int option, int value, int& mask, int& bit) {
  for (mask = 0; mask < 8; ++mask) {
    for (bit = 0; bit < 16; ++bit) {
      const MaskCondition c = Map().bits[mask][bit];
      if (c.option == option && c.value == value) return true;
    }
  }
  return false;
}

}  // namespace zr
