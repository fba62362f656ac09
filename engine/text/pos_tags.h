// The part-of-speech annotation token kinds: start and end tags that mark a stretch of the token
// stream with a part of speech chosen by the caller, and their category codes.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

// Annotation kinds: a start tag (odd id) and its end tag (the next id) per part of speech or
// phrase type. Registered in the token-tag registry under these names without the leading k.
enum POSTagKind : BYTE {
  kPOSNoun = 43,
  kEndPOSNoun = 44,
  kPOSVerb = 45,
  kEndPOSVerb = 46,
  kPOSAdjective = 47,
  kEndPOSAdjective = 48,
  kPOSAdverb = 49,
  kEndPOSAdverb = 50,
  kPOSAuxiliary = 51,
  kEndPOSAuxiliary = 52,
  kPOSConjunction = 53,
  kEndPOSConjunction = 54,
  kPOSGroup = 55,
  kEndPOSGroup = 56,
  kPOSNounPhrase = 57,
  kEndPOSNounPhrase = 58,
  kPOSVerbPhrase = 59,
  kEndPOSVerbPhrase = 60,
  kPOSPrepPhrase = 61,
  kEndPOSPrepPhrase = 62,
  kPOSLiteral = 63,
  kEndPOSLiteral = 64,
  kPOSAdjPhrase = 65,
  kEndPOSAdjPhrase = 66,
  kPOSAdverbPhrase = 67,
  kEndPOSAdverbPhrase = 68,
};

// Category codes: 1-6 single parts of speech, 0x41-0x45 phrase types, 0x81 a group, 0x8000 a
// literal stretch (not analysed), 0x82 no category.
constexpr WORD kPOSCategoryNone = 0x0082;
constexpr WORD kPOSCategoryGroup = 0x0081;
constexpr WORD kPOSCategoryLiteral = 0x8000;

// Registers the 26 tag names with their ids in the process-wide token-tag registry, once per
// process however often and from however many threads it is called; the look-up of a settable
// part of speech (the way these tags enter a chain) calls it first.
void RegisterPOSTags();

// True for the start tags 43, 45, ..., 67.
bool IsPOSStartTag(int kind);
// True for the end tags 44, 46, ..., 68.
bool IsPOSEndTag(int kind);
bool IsPOSTag(int kind);
// The category code of a start or end tag; kPOSCategoryNone for every other kind.
WORD POSTagCategory(int kind);
