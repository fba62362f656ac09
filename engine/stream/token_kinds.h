// Token values and the fixed token kinds every translator chain uses, with their predicates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

class TokenTextTable;

// A token value: the kind in bits 0-7, the serial (unique within one chain) in bits 8-31.
using TokenValue = uint32_t;

// Kind ids fixed for every process; the registry holds them under the names in the comments.
enum TokenKind : BYTE {
  kBad = 0,                    // "Bad"
  kEOF = 1,                    // "EOF"
  kEndOfSentence = 2,          // "EndOfSentence"
  kSeparator = 3,              // "Separator"
  kNewline = 4,                // "Newline"
  kSemicolon = 5,              // "Semicolon"
  kDash = 6,                   // "Dash"
  kNonClosingHyphen = 7,       // "NonClosingHyphen"
  kQuestionMark = 8,           // "QuestionMark"
  kExclamationMark = 9,        // "ExclamationMark"
  kOpenQuote = 10,             // "OpenQuote"
  kCloseQuote = 11,            // "CloseQuote"
  kOpenParen = 12,             // "OpenParen"
  kCloseParen = 13,            // "CloseParen"
  kOpenBracket = 14,           // "OpenBracket"
  kCloseBracket = 15,          // "CloseBracket"
  kOpenBrace = 16,             // "OpenBrace"
  kCloseBrace = 17,            // "CloseBrace"
  kPeriod = 18,                // "Period"
  kNumber = 19,                // "Number"
  kBullet = 20,                // "Bullet"
  kSpace = 21,                 // "Space"
  kTab = 22,                   // "Tab"
  kWord = 23,                  // "Word"
  kSingleOpenQuote = 24,       // "SingleOpenQuote"
  kSingleCloseQuote = 25,      // "SingleCloseQuote"
  kContinueSentence = 26,      // "ContinueSentence"
  kNumberSequence = 27,        // "NumberSequence"
  kPhoneNumber = 28,           // "PhoneNumber"
  kInternetName = 29,          // "InternetName"
  kColon = 30,                 // "Colon"
  kIgnoredEndOfSentence = 31,  // "IgnoredEndOfSentence"
  // 32 is not assigned.
  kMinus = 33,  // "Minus"
  kPlus = 34,   // "Plus"
  // Markup-control kinds: they steer the chain rather than carry English text.
  kUserCancel = 35,            // "UserCancel"
  kStopTranslating = 36,       // "StopTranslating"
  kStartTranslating = 37,      // "StartTranslating"
  kNoTranslate = 38,           // "NoTranslate"
  kSkippedSent = 39,           // "SkippedSent"
  kTokenBreak = 40,            // "TokenBreak"
  kStartSelectionRegion = 41,  // "StartSelectionRegion"
  kEndSelectionRegion = 42,    // "EndSelectionRegion"
};

// The value of an empty token slot (kind Bad, every serial bit set); no allocated value equals it.
constexpr TokenValue kEmptyTokenSlot = 0xFFFFFF00u;

constexpr BYTE TokenKindOf(TokenValue token) { return static_cast<BYTE>(token & 0xFF); }
constexpr uint32_t TokenSerialOf(TokenValue token) { return token >> 8; }
// The same token (same serial, same text) under another kind.
constexpr TokenValue WithTokenKind(TokenValue token, BYTE kind) { return (token & ~0xFFu) | kind; }

// Kinds whose tokens carry English text: 3-25, 27-30 and 32-34. The range keeps 32 as the kind
// table defines it, although no fixed kind has that id and no stage makes such a token. Beware:
// a kind registered by name without an id gets the lowest free id, 32 first (TokenTagRegistry),
// and would then count as text; every kind the engine registers therefore names its id.
bool IsTextTokenKind(int kind);

// Punctuation kinds (5-18, 20, 24, 25, 30), and a "Word" whose text is exactly one comma.
bool IsPunctuationToken(TokenValue token, const TokenTextTable* texts);

// Whether the bytes are exactly (case-sensitive) an English day or month name.
bool IsDayOrMonthName(const char* text, size_t length);

// Whether every byte is an ASCII capital letter; true for the empty string.
bool IsAllUppercaseAscii(const char* text, size_t length);
