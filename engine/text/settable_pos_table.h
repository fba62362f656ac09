// The parts of speech a front end may set on stretches of a sentence: their names, the
// annotation tags that carry them in the token stream and the part-of-speech adjuster's codes.
#pragma once

#include <array>
#include <string_view>

#include "platform/kernel/types.h"

struct SettablePOS {
  const char16_t* name;
  BYTE startTag;
  BYTE endTag;
  WORD adjusterCode;  // low byte the part of speech; 0x8000 "Untranslated"
};

// The 13 rows in the order front ends list them: "Noun" first, "Untranslated" last.
extern const std::array<SettablePOS, 13> kSettablePOSTable;

// The row whose name equals `name` exactly (case and length); the "Group" row for any other
// name, the empty name included.
const SettablePOS& FindSettablePOS(std::u16string_view name);
