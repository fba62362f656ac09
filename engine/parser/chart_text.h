// The printable form of a looked-up sentence: its token records and every chart cell with its
// readings, for the developer's chart view and for tests.
#pragma once

#include <ostream>

#include "engine/parser/sentence_context.h"

// One line per token record (index, kind, text, offsets, white space, flags), then one block per
// non-empty cell, extents from 0 up: "[first-last] text" and one line per entry with its grammar
// code name, dictionary ID, kind code, the reading's three grammar strings and its translations
// (romanised Japanese, shown in UTF-8). Cell flags are shown when set.
void PrintChart(const SentenceContext& context, std::ostream& out);
