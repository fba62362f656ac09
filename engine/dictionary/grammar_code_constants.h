// Named grammar codes: the codes the engine's own code tests for, named as the grammar-code name
// table (grammar_codes.h) names them.
#pragma once

namespace zr {

// The grammar codes the engine's own code tests for, named as the table names them ("and" is the
// conjunction's own code). Codes never move, so they are constants; a test holds each to its name.
namespace grammar_code {
inline constexpr int k5Skip = 1;           // "5SKIP"
inline constexpr int kAdv = 5;             // "ADV"
inline constexpr int kAdvOnly = 6;         // "ADVONLY"
inline constexpr int kAdvp = 7;            // "ADVP"
inline constexpr int kBe = 10;             // "BE"
inline constexpr int kBut = 11;            // "BUT"
inline constexpr int kCapSeq = 12;         // "CAPSEQ"
inline constexpr int kCloseQ = 13;         // "CLOSEQ"
inline constexpr int kComma = 14;          // "CMA"
inline constexpr int kDeciNumber = 15;     // "DECINUMBER"
inline constexpr int kGlom = 19;           // "GLOM"
inline constexpr int kGone = 21;           // "GONE"
inline constexpr int kN = 22;              // "N"
inline constexpr int kNcomp = 23;          // "NCOMP"
inline constexpr int kNom = 25;            // "Nom"
inline constexpr int kNP = 26;             // "NP"
inline constexpr int kOpenQ = 28;          // "OPENQ"
inline constexpr int kPast = 29;           // "Past"
inline constexpr int kPP = 30;             // "PP"
inline constexpr int kPresent = 32;        // "Present"
inline constexpr int kPrn = 33;            // "PRN"
inline constexpr int kQ0 = 34;             // "Q0"
inline constexpr int kRawWords = 38;       // "RAWWORDS"
inline constexpr int kVP = 52;             // "VP"
inline constexpr int kVPI = 53;            // "VPI"
inline constexpr int kSemicolon = 62;      // "SEMICOLON"
inline constexpr int kOr = 64;             // "OR"
inline constexpr int kEtc = 65;            // "ETC"
inline constexpr int kOpenParen = 73;      // "OPENPAREN"
inline constexpr int kCloseParen = 75;     // "CLOSEPAREN"
inline constexpr int kNumber = 87;         // "NUMBER"
inline constexpr int kPeriod = 90;         // "PRD"
inline constexpr int kOrdinal = 98;        // "ORDINAL"
inline constexpr int kNor = 329;           // "NOR"
inline constexpr int kDash = 336;          // "DASH"
inline constexpr int kCS = 555;            // "CS"
inline constexpr int kAnd = 594;           // "and"
inline constexpr int kColon = 648;         // "COLON"
inline constexpr int kQuestionMark = 736;  // "QMARK"
inline constexpr int kExclamation = 737;   // "EXMRK"
inline constexpr int kOf = 870;            // "OF"
inline constexpr int kCRPeriod = 930;      // "CRPERIOD"
}  // namespace grammar_code

}  // namespace zr
