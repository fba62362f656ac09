#include "engine/generation/fragment_joins.h"

#include <vector>

#include "engine/dictionary/grammar_code_constants.h"

namespace zr {
namespace {

namespace g = grammar_code;
constexpr int kTagPiece = g::kGlom, kTagSourceWords = g::kRawWords;
constexpr int kTagAdv = g::kAdv, kTagAdvp = g::kAdvp, kTagBut = g::kBut, kTagPast = g::kPast, kTagPP = g::kPP,
              kTagPresent = g::kPresent;
constexpr int kTagN = g::kN, kTagNcomp = g::kNcomp, kTagNom = g::kNom, kTagNP = g::kNP, kTagPrn = g::kPrn,
              kTagQ0 = g::kQ0, kTagVP = g::kVP;
constexpr int kTagOpenParen = g::kOpenParen, kTagOr = g::kOr, kTagNor = g::kNor, kTagCS = g::kCS;
constexpr char kComma[] = "\x81\x41";            // 、
constexpr char kButJoin[] = "\x82\xaa\x81\x41";  // が、
constexpr char kTopic[] = "\x82\xcd";            // は

// What a piece is to its neighbours.
enum class PieceKind {
  kEnd,       // the closing mark of the sentence
  kComma,     // a lone comma, semicolon, colon or dash
  kAnd,       // a lone "and"
  kBut,       // a lone "but"
  kOr,        // a lone "or" or "nor"
  kBracket,   // a lone bracket or quotation mark: nothing joins across it
  kModifier,  // a phrase that modifies what it follows: placed before it in Japanese
  kOther,     // a clause, a verb phrase, a noun phrase, words left unparsed
};

bool IsPiece(const ParseGraphNode* node) { return node->tag == kTagPiece || node->tag == kTagSourceWords; }

// The last node of the subtree, in reading order, that is a leaf and has not been dropped.
ParseGraphNode* LastLeaf(ParseGraphNode* node) {
  ParseGraphNode* last = nullptr;
  std::vector<ParseGraphNode*> pending{node};
  while (!pending.empty()) {
    ParseGraphNode* n = pending.back();
    pending.pop_back();
    if (n->tag == grammar_code::kGone) continue;
    if (!n->firstChild) {
      last = n;
      continue;
    }
    std::vector<ParseGraphNode*> kids;
    for (ParseGraphNode* c = n->firstChild; c; c = c->nextSibling) kids.push_back(c);
    pending.insert(pending.end(), kids.rbegin(), kids.rend());
  }
  return last;
}

// The piece's one word when it is a single leaf (after lexical nodes collapsed), else null.
const ParseGraphNode* LoneWord(const ParseGraphNode* piece) {
  const ParseGraphNode* node = piece->firstChild;
  while (node && !node->nextSibling && node->firstChild) node = node->firstChild;
  return node && !node->nextSibling && !node->firstChild ? node : nullptr;
}

PieceKind KindOf(const ParseGraphNode* piece) {
  if (piece->tag == kTagSourceWords || !piece->firstChild) return PieceKind::kOther;
  if (const ParseGraphNode* word = LoneWord(piece)) {
    switch (word->tag) {
      case grammar_code::kPeriod:
      case grammar_code::kQuestionMark:
      case grammar_code::kExclamation:
      case grammar_code::kCRPeriod: return PieceKind::kEnd;
      case grammar_code::kComma:
      case grammar_code::kSemicolon:
      case grammar_code::kColon:
      case grammar_code::kDash: return PieceKind::kComma;
      case grammar_code::kAnd: return PieceKind::kAnd;
      case kTagBut: return PieceKind::kBut;
      case kTagOr:
      case kTagNor: return PieceKind::kOr;
      case kTagOpenParen:
      case grammar_code::kCloseParen:
      case grammar_code::kOpenQ:
      case grammar_code::kCloseQ: return PieceKind::kBracket;
      default: break;
    }
  }
  const int phrase = piece->firstChild->tag;
  if (phrase == kTagPP || phrase == kTagCS || phrase == kTagAdvp || phrase == kTagAdv) return PieceKind::kModifier;
  return PieceKind::kOther;
}

// A noun phrase piece before a verb phrase piece is the verb phrase's subject; so it is before a
// piece the grammar could only read as a command, a verb phrase without a subject too.
bool IsSubjectOf(const ParseGraphNode* piece, const ParseGraphNode* next) {
  if (!piece->firstChild || !next->firstChild || piece->firstChild->nextSibling || next->tag != kTagPiece) return false;
  const int phrase = piece->firstChild->tag;
  return (phrase == kTagNP || phrase == kTagN || phrase == kTagNcomp || phrase == kTagPrn) &&
         (next->firstChild->tag == kTagVP || next->firstChild->tag == kTagQ0);
}

bool EndsInTense(ParseGraphNode* piece) {
  const ParseGraphNode* last = LastLeaf(piece);
  return last && (last->tag == kTagPresent || last->tag == kTagPast);
}

std::vector<ParseGraphNode*> PiecesOf(ParseGraphNode* root) {
  std::vector<ParseGraphNode*> pieces;
  for (ParseGraphNode* c = root->firstChild; c; c = c->nextSibling) pieces.push_back(c);
  return pieces;
}

// Links the nodes as the children of root, in order.
void Relink(ParseGraphNode* root, const std::vector<ParseGraphNode*>& pieces) {
  for (ParseGraphNode* p : pieces) {
    p->nextSibling = nullptr;
    p->holder = nullptr;
  }
  root->firstChild = nullptr;
  ParseGraphNode* previous = nullptr;
  for (ParseGraphNode* p : pieces) {
    if (previous) {
      previous->SetNextSibling(p);
    } else {
      root->SetFirstChild(p);
    }
    previous = p;
  }
}

// Moves the children of `from` to the end of `to`'s children.
void MoveChildren(ParseGraphNode* from, ParseGraphNode* to) {
  ParseGraphNode* moved = from->DetachFirstChild();
  if (!moved) return;
  if (ParseGraphNode* last = to->firstChild ? to->firstChild->LastSibling() : nullptr) {
    last->SetNextSibling(moved);
  } else {
    to->SetFirstChild(moved);
  }
}

void AppendLeaf(ParseGraphNode* piece, int tag, const char* text) {
  ParseGraphNode* leaf = piece->Arena().NewNode();
  leaf->tag = tag;
  leaf->text = text;
  leaf->flags = ParseGraphNode::kGenerated;
  if (ParseGraphNode* last = piece->firstChild ? piece->firstChild->LastSibling() : nullptr) {
    last->SetNextSibling(leaf);
  } else {
    piece->SetFirstChild(leaf);
  }
}

bool IsContent(PieceKind kind) { return kind == PieceKind::kModifier || kind == PieceKind::kOther; }

// True when the text ends with a comma of its own (、 or a -te form's 、 written by a rule).
bool EndsWithComma(const std::string& text) {
  return text.size() >= 2 && text.compare(text.size() - 2, 2, kComma) == 0;
}

// True when the piece ends in a mark that needs no comma after it: a comma, a -te form's comma, the
// end of a sentence inside it, a bracket or a quotation mark.
bool EndsInMark(ParseGraphNode* piece) {
  const ParseGraphNode* last = LastLeaf(piece);
  if (!last) return true;
  switch (last->tag) {
    case grammar_code::kComma:
    case grammar_code::kSemicolon:
    case grammar_code::kColon:
    case grammar_code::kDash:
    case grammar_code::kPeriod:
    case grammar_code::kQuestionMark:
    case grammar_code::kExclamation:
    case grammar_code::kCRPeriod:
    case grammar_code::kCloseParen:
    case grammar_code::kCloseQ:
    case kTagOpenParen:
    case grammar_code::kOpenQ: return true;
    default: return EndsWithComma(last->text);
  }
}

}  // namespace

void ArrangeFragmentPieces(ParseGraphNode* root) {
  std::vector<ParseGraphNode*> pieces = PiecesOf(root);
  for (ParseGraphNode* p : pieces)
    if (!IsPiece(p)) return;  // not a fragment cover's shape: nothing to arrange

  // Japanese order: each run of modifying pieces goes in front of the piece it follows.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    if (KindOf(pieces[i]) != PieceKind::kOther || KindOf(pieces[i + 1]) != PieceKind::kModifier) continue;
    size_t end = i + 1;
    while (end < pieces.size() && KindOf(pieces[end]) == PieceKind::kModifier) ++end;
    ParseGraphNode* modified = pieces[i];
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(i));
    pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(end - 1), modified);
    i = end - 1;
  }

  // A clause followed by more of the sentence: its -te form, through the coordination rules; before
  // a lone "but" it keeps its tense and "but" is が.
  std::vector<ParseGraphNode*> kept;
  for (size_t i = 0; i < pieces.size(); ++i) {
    ParseGraphNode* piece = pieces[i];
    kept.push_back(piece);
    if (KindOf(piece) != PieceKind::kOther || !EndsInTense(piece) || i + 1 == pieces.size()) continue;
    ParseGraphNode* next = pieces[i + 1];
    const PieceKind nextKind = KindOf(next);
    if (nextKind == PieceKind::kBut) {
      if (ParseGraphNode* word = LastLeaf(next)) word->text = kButJoin;
      continue;
    }
    // A lone "and" joins the clause it follows, and so does a comma after it, which the rules read;
    // either only when more of the sentence follows.
    size_t skip = nextKind == PieceKind::kAnd ? 1 : 0;
    if (i + 1 + skip < pieces.size() && KindOf(pieces[i + 1 + skip]) == PieceKind::kComma) ++skip;
    if (nextKind != PieceKind::kAnd && nextKind != PieceKind::kComma && !IsContent(nextKind)) continue;
    if (i + 1 + skip >= pieces.size() || !IsContent(KindOf(pieces[i + 1 + skip]))) continue;
    if (nextKind != PieceKind::kAnd) AppendLeaf(piece, grammar_code::kAnd, "");
    for (size_t k = 1; k <= skip; ++k) MoveChildren(pieces[i + k], piece);
    i += skip;
  }
  Relink(root, kept);
}

void JoinFragmentPieces(ParseGraphNode* root) {
  std::vector<ParseGraphNode*> pieces = PiecesOf(root);
  for (ParseGraphNode* p : pieces)
    if (!IsPiece(p)) return;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    ParseGraphNode* piece = pieces[i];
    const PieceKind kind = KindOf(piece), next = KindOf(pieces[i + 1]);
    if (!IsContent(next) || !(IsContent(kind) || kind == PieceKind::kOr)) continue;
    if (EndsInMark(piece)) continue;
    if (IsSubjectOf(piece, pieces[i + 1])) {
      AppendLeaf(piece, kTagNom, kTopic);
      continue;
    }
    AppendLeaf(piece, grammar_code::kComma, kComma);
  }
}

}  // namespace zr
