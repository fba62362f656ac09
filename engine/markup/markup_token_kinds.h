// The token kinds of markup in a translator chain, after the kinds the English stages use.
#pragma once

#include "engine/stream/token_kinds.h"

enum MarkupTokenKind : BYTE {
  kStartMarkup = 69,      // start tag, declaration, comment, or raw-content element
  kEndMarkup = 70,        // end tag
  kReferenceMarkup = 71,  // character or entity reference
  kCommentOpen = 72,      // scanner result only, never handed out
  kCommentClose = 73,     // scanner result only, never handed out
};

// Gives the markup kinds their names in the token tag registry (StartMarkup, EndMarkup,
// ReferenceMarkup); safe to call more than once.
void RegisterMarkupTokenKinds();
