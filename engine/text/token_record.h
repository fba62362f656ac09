// The prepared tokens of one sentence, as the sentence translator and the clause splitter read
// them, and the side lists that token preparation fills.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary_handles.h"
#include "engine/stream/token_kinds.h"

// One prepared token of a sentence: a word-like token, or the pseudo-word that stands for a
// punctuation or layout token ("zxjCR", "zxjDASH", ...).
struct TokenRecord {
  // Bit 0x04: a capitalised word in a mixed-case stretch; bit 0x08: a word of ASCII capitals
  // only. Bits 0x01, 0x02 and 0x10 belong to lexical look-up.
  uint32_t flags = 0;
  // The token value; kind byte 32 marks a run of periods ("zxjDOTDOT").
  TokenValue token = 0;
  // The text in Shift-JIS, or a pseudo-word.
  std::string text;
  // Byte positions of the text in the Shift-JIS rendering of the sentence.
  uint16_t start = 0;
  uint16_t end = 0;
  // The token's readings, filled by lexical look-up.
  std::vector<FinePOS_EX> finePOSes;
  // How many hyphenated compounds start / end at this token.
  int16_t compoundStarts = 0;
  int16_t compoundEnds = 0;
  // 0x40: a number split from "am"/"pm"; 0x80: that number is at most 24; 0x22: a doubled
  // sentence-final punctuation mark inside closing quotes.
  uint8_t flags2 = 0;
  // Bit 0: white space follows the token.
  uint8_t whiteSpace = 0;

  BYTE Kind() const { return TokenKindOf(token); }
  bool FollowedBySpace() const { return (whiteSpace & 1) != 0; }
};

// A stretch of records: type 3 (empty text) is a sequence of capitalised words, type 4 (empty
// text) the words between a pair of quotation marks.
struct TokenRange {
  uint16_t type = 0;
  std::string text;
  uint16_t first = 0;
  uint16_t last = 0;
};

// A pseudo-word the parser inserts between records ("zxjCOLON_NOSPACE").
struct TokenInsertion {
  std::string pseudoWord;
  uint16_t first = 0;
  uint16_t second = 0;
};
