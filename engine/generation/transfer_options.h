// The 31 option values transfer rules are conditioned on, and the map from option-mask bits to
// the (option, value) condition each bit stands for.
#pragma once

#include <array>
#include <cstdint>

namespace zr {

// Index 0 politeness (21 Da, 22 Desu, 23 Dearu), 1 remove "you" (0/1), 2-29 the auxiliary-verb
// wording choices (0 automatic, k the k-th choice), 30 the ShowGLOMs preference (0/1): 1 joins a
// fragment cover's pieces into one Japanese sentence and lets a rule write "∥".
using TransferOptions = std::array<int, 31>;
constexpr int kOptionPoliteness = 0, kOptionRemoveYou = 1, kOptionShowGlom = 30;
constexpr int kPolitenessDa = 21, kPolitenessDesu = 22, kPolitenessDearu = 23;

// The condition of one mask bit: option `option` must equal `value`. option < 0: the bit is
// undefined and a row must not set it.
struct MaskCondition {
  int option = -1;
  int value = 0;
};
MaskCondition OptionMaskCondition(int mask, int bit);
// The mask and bit of a condition; false when no bit stands for it.
bool FindOptionMaskBit(int option, int value, int& mask, int& bit);

}  // namespace zr
