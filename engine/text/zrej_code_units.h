// The bytes that stand for UTF-16 code units in the English scanner's input.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

// The scanner's rules are byte patterns: ASCII units (0-0x7F) are their own byte; every other
// unit becomes the byte of its class, one class per set of units the rules tell apart:
//   0x80 U+0080                       0x81 other U+0081-U+00FF (not in internet names)
//   0x82 U+0095 (bullet)              0x83 U+0096, U+0097 (dashes)
//   0x84 U+00B7 (bullet)              0x85 U+00BF
//   0x86 U+00C0-U+00FF (letters)      0x87 letters U+0100-U+024F, U+0300-U+036F,
//                                          U+1E00-U+1EFF, U+FB00-U+FB4F
//   0x88-0xA4 the 29 script blocks whose runs are words, in rule order (U+0250-U+02AF first)
//   0xA5 modifier letters U+02B0-U+02FF but U+02BC     0xA6 U+02BC (apostrophe)
//   0xA7 U+2010-U+2015 (dashes)       0xA8 U+2018   0xA9 U+2019   0xAA U+201C   0xAB U+201D
//   0xAC single-unit punctuation words U+201A, U+201B, U+201E-U+2021, U+2024-U+2FFF
//   0xAD U+2022, U+2023 (bullets)     0xAE U+2000   0xAF U+200F
//   0xB0 U+3000 (blank)               0xB1 U+3001-U+303F
//   0xB2 kana, kanji and full-width forms (runs are words)
//   0xB3 U+FFF0-U+FFFF                0xB4 every other unit above U+00FF
// Writes the class byte of each of count units to bytes.
void ZrejClassBytes(const WCHAR* units, size_t count, unsigned char* bytes);
