// Japanese output assembly: the finished tree of a sentence read off in order through the romaji
// reader into Shift-JIS text, every node learning where its text lies in the output, and the word
// alignments of the nodes with a dictionary reading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/parser/parse_graph_node.h"
#include "engine/text/token_record.h"

class SentenceContext;

// One word alignment of a translation: target span (in the Japanese text), source span (in the
// English text), and the word's data.
struct WordAlignment {
  uint16_t targetStart = 0;
  uint16_t targetLength = 0;
  uint16_t sourceStart = 0;
  uint16_t sourceLength = 0;
  uint16_t dictionaryID = 0;
  uint16_t symbolCode = 0;
  uint16_t wordLength = 0;
  uint32_t posCode = 0;
  uint16_t flags = 0;
};

namespace zr {

// Fills `out` with the Shift-JIS text of the tree and sets outputStart and outputEnd (byte
// offsets into it) of every node; the root's outputEnd is the final length. Romaji still pending
// after the root is converted and appended, so the last letters of a sentence are never lost.
// properNounMode: 11 source words only, 12 translations only, 13 translations then the source
// words in parentheses (for capital sequences without a whole reading).
void RenderJapaneseText(std::string& out, ParseGraphNode* root, uint32_t properNounMode,
                        const std::vector<TokenRecord>& tokens, bool showArts);

// The romanised length of a translation's Japanese (the stem length a client hands back with a
// word): `stored` in the dictionary's notation, or `surfaceText` (the node's text) in place of a
// translation that stands for the word as spelt.
uint16_t TranslationRomajiLength(const std::string& stored, const std::string& surfaceText);

// The alignments of the nodes with a reading, a non-empty output range and a non-empty source
// range, in tree order (byte ranges; the source range in the sentence's Shift-JIS rendering).
std::vector<WordAlignment> BuildWordAlignments(const ParseGraphNode* root);

// Whether the text starts with a braced group of ASCII text ("{Smith}"), or ends with one.
bool IsBracedLiteral(const std::string& text);
bool EndsWithBracedLiteral(const std::string& text);

}  // namespace zr
