/*
 * Rewrites a parse tree in place with what a Japanese sentence needs: particles, tense and
 * negation nodes, existence verbs and a closing phrase for "only". RestructureSequence runs nine
 * passes over the same tree and reports whether one of them changed it. The passes share no state
 * but the tree, so a later one sees what an earlier one added: AddOnlyPhrase, for one, hangs its
 * text on a Tns node that AddClauseTense may have appended. New nodes come from the arena of a
 * node already in the tree. CollapseLexicalNodes stands apart from that sequence and splices
 * intermediate nodes out.
 */
#include "engine/generation/tree_restructuring.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/dictionary/grammar_code_constants.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/tree_walk.h"
#include "engine/parser/feature_spec_tests.h"
#include "engine/parser/grammar_tables.h"
#include "engine/text/pos_tag_classes.h"

namespace zr {
namespace {

// Three separate numberings are in use: kTag values are compared with `tag`, kCategory values with
// `textKind`, and kClass values go to IsTagInClass. The same number can occur in two of them: 4 is
// both kTagADJP and kClassClause.
constexpr int kTagAcc = 2, kTagCloseQ = 13, kTagNeg = 24;
constexpr int kTagNcomp = 23, kTagPrep = 31, kTagTns = 46, kTagPresent = 32, kTagPast = 29;
constexpr int kCategoryN = 134, kCategoryPostP = 151;
constexpr int kClassClause = 4, kClassVerb = 6;
constexpr int kClassPhrase0 = 0, kClassPhrase1 = 1, kClassPredicate = 3, kClassCoordination = 5, kClassNegative = 7,
              kClassArticle = 9, kClassPronoun = 10;
constexpr int kTagADJP = 4, kTagADVP = 7, kTagQ1 = 35, kTagS = 42;
constexpr int kTagBut = grammar_code::kBut, kTagNP = grammar_code::kNP, kTagNom = grammar_code::kNom,
              kTagVPI = grammar_code::kVPI, kTagBE = grammar_code::kBe, kTagAdvOnly = grammar_code::kAdvOnly;
constexpr int kCategoryVV = 192, kCategoryVCr = 186, kCategoryADJ = 2;

bool InClass(int klass, const ParseGraphNode* node) { return IsTagInClass(klass, node->tag, false, false); }

ParseGraphNode* MakeNode(ParseNodeArena& arena, int tag, const char* text = "") {
  ParseGraphNode* node = arena.NewNode();
  node->tag = tag;
  node->text = text;
  return node;
}

// Any code but '1' gives the past mark, even 0 for a missing tense, so callers check for '1' or
// '2' first.
ParseGraphNode* TenseNode(ParseNodeArena& arena, int tense) {
  ParseGraphNode* tns = MakeNode(arena, kTagTns);
  tns->SetFirstChild(MakeNode(arena, tense == '1' ? kTagPresent : kTagPast));
  return tns;
}

// The old tail is detached first and then hung on `added`, so A B becomes A added B. `added` must
// be a single node, since its own sibling link is overwritten.
void InsertAfter(ParseGraphNode* node, ParseGraphNode* added) {
  ParseGraphNode* rest = node->DetachNextSibling();
  node->SetNextSibling(added);
  added->SetNextSibling(rest);
}

// The rightmost path under a node: its last child, then the last of that node's children, ...
template <typename Found>
ParseGraphNode* OnRightmostPath(ParseGraphNode* node, Found found) {
  // Starts at the last child, so `node` itself is not tested, and the match nearest to it wins.
  for (ParseGraphNode* n = LastChild(node); n; n = LastChild(n)) {
    if (found(n)) return n;
  }
  return nullptr;
}

// Whether the children of a node hold a match, searched into every child except those of the
// `closed` classes, whose following siblings are still searched.
template <typename Match, typename Closed>
bool SubtreeHolds(const ParseGraphNode* node, Match match, Closed closed) {
  std::vector<const ParseGraphNode*> stack;
  if (node->firstChild) stack.push_back(node->firstChild);
  while (!stack.empty()) {
    const ParseGraphNode* n = stack.back();
    stack.pop_back();
    // Matching comes before the `closed` test, so a node of a closed class can itself match; only
    // its children are skipped.
    if (match(n)) return true;
    if (n->nextSibling) stack.push_back(n->nextSibling);
    if (n->firstChild && !closed(n)) stack.push_back(n->firstChild);
  }
  return false;
}

// A snapshot: a caller may add nodes while going through the list without meeting them. The
// siblings of `root` are left out, which keeps the list inside its subtree.
std::vector<ParseGraphNode*> PreOrder(ParseGraphNode* root) {
  std::vector<ParseGraphNode*> nodes;
  std::vector<ParseGraphNode*> stack{root};
  while (!stack.empty()) {
    ParseGraphNode* n = stack.back();
    stack.pop_back();
    nodes.push_back(n);
    if (n != root && n->nextSibling) stack.push_back(n->nextSibling);
    if (n->firstChild) stack.push_back(n->firstChild);
  }
  return nodes;
}

bool IsVerbNode(const ParseGraphNode* node) {
  if (IsTagInClass(kClassVerb, node->tag, false, false)) return true;
  const char* name = GrammarCodeName(node->tag);
  // Accepts names such as "VT01" or "VI12". The length test comes first, so the indexes stay
  // inside the name.
  return std::strlen(name) == 4 && name[0] == 'V' && (name[1] == 'I' || name[1] == 'T') &&
         std::isdigit(static_cast<unsigned char>(name[2])) && std::isdigit(static_cast<unsigned char>(name[3]));
}

bool VerbFollows(ParseGraphNode* node, const ParseGraphNode* root) {
  return FindFollowing(node, root, IsVerbNode) != nullptr;
}

bool NounHeaded(ParseGraphNode* node) {
  auto isNoun = [](const ParseGraphNode* n) { return n->textKind == kCategoryN; };
  return isNoun(node) || OnRightmostPath(node, isNoun);
}

// Returns a character, not a number: compare with '1', not 1. The test of the first character
// keeps an empty text from being read past its end; a text of one character yields 0.
int TenseCode(const ParseGraphNode* node) { return node->featureText[0][0] ? node->featureText[0][1] : 0; }

}  // namespace

// Replaces each intermediate node below `root` by its children; `root` itself stays, whatever its
// tag. With X and Y intermediate, A[X[Y[b] c] d] becomes A[Y[b] c d] and then A[b c d]. An
// intermediate leaf just disappears.
bool CollapseLexicalNodes(ParseGraphNode* root) {
  std::vector<ParseGraphNode*> parents{root};
  while (!parents.empty()) {
    ParseGraphNode* parent = parents.back();
    parents.pop_back();
    ParseGraphNode* previous = nullptr;
    for (ParseGraphNode* n = parent->firstChild; n;) {
      if (n->tag < kFirstIntermediateTag) {
        if (n->firstChild) parents.push_back(n);
        previous = n;
        n = n->nextSibling;
        continue;
      }
      // Children and following siblings must be detached before the drop, or they would go with
      // the node.
      ParseGraphNode* children = n->DetachFirstChild();
      ParseGraphNode* rest = n->DetachNextSibling();
      ParseGraphNode::DropSubtree(n);
      ParseGraphNode* replacement = children ? children : rest;
      if (children) children->LastSibling()->SetNextSibling(rest);
      if (previous) {
        previous->SetNextSibling(replacement);
      } else {
        parent->SetFirstChild(replacement);
      }
      n = replacement;  // checked again at the same position
    }
  }
  return true;
}

bool AddObjectParticles(ParseGraphNode* root) {
  bool changed = false;
  for (ParseGraphNode* n = root; n; n = n->firstChild ? n->firstChild : NextOutside(n, root)) {
    // A phrase qualifies as well as a word, since NounHeaded looks down the last children for a
    // noun.
    if (!NounHeaded(n) || !VerbFollows(n, root)) continue;
    ParseGraphNode* particle = n->Arena().NewNode();
    particle->text = "-wo";
    particle->textKind = kCategoryPostP;
    particle->tag = kTagAcc;
    ParseGraphNode::InsertCopyWithChild(n, particle, false);
    changed = true;
  }
  return changed;
}

bool AddClauseTense(ParseGraphNode* root) {
  bool changed = false;
  const std::vector<ParseGraphNode*> nodes = PreOrder(root);
  // Reverse pre-order handles inner clauses before the clauses around them. An inner clause that
  // got its Tns now ends in it, so an outer walk passing through that clause picks the Tns and not
  // the verb already used.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    ParseGraphNode* clause = *it;
    if (!IsTagInClass(kClassClause, clause->tag, false, false)) continue;
    for (ParseGraphNode* level = clause->firstChild; level;) {
      ParseGraphNode* pick = level;
      // Stops at the last sibling, or one short of it when the last is Neg or CloseQ: in "VT01
      // Neg" the pick is VT01.
      while (pick->nextSibling && !(pick->nextSibling->nextSibling == nullptr &&
                                    (pick->nextSibling->tag == kTagNeg || pick->nextSibling->tag == kTagCloseQ))) {
        pick = pick->nextSibling;
      }
      const int tense = TenseCode(pick);
      if (IsVerbNode(pick) && (tense == '1' || tense == '2')) {
        // Tense goes to the end of the clause's own children, however deep the verb was found, and
        // so after a trailing Neg there.
        clause->firstChild->LastSibling()->SetNextSibling(TenseNode(clause->Arena(), tense));
        changed = true;
        break;
      }
      level = pick->firstChild;
    }
  }
  return changed;
}

bool DropForInNounComplements(ParseGraphNode* root) {
  bool changed = false;
  ForEachNode(root, [&](ParseGraphNode* n) {
    ParseGraphNode* child = n->firstChild;
    // The preposition must be the sole child. The emptied Ncomp node stays in the tree.
    if (n->tag != kTagNcomp || !child || child->tag != kTagPrep || child->nextSibling ||
        std::strcmp(child->featureText[0], "for") != 0) {
      return;
    }
    n->DetachFirstChild();
    changed = true;
  });
  return changed;
}

bool AddCoordinationTense(ParseGraphNode* root) {
  bool changed = false;
  ForEachNode(root, [&](ParseGraphNode* n) {
    ParseGraphNode* p = n->firstChild;
    // The shape wanted is a primed node over X, conjunction, X, where X has the node's own tag and
    // the first X is unprimed. With tense '2' and a But, the result is X Tns(Past) But X.
    if (!Primed(n) || !InClass(kClassCoordination, n) || !p || Primed(p) || p->tag != n->tag) return;
    const int tense = TenseCode(p);
    ParseGraphNode* s = p->nextSibling;
    if ((tense != '1' && tense != '2') || !s || !s->nextSibling || s->nextSibling->tag != n->tag) return;
    // Follows first children only, so But may be the conjunction node itself or lie at its left
    // edge.
    for (ParseGraphNode* c = s; c; c = c->firstChild) {
      if (c->tag == kTagBut) {
        InsertAfter(p, TenseNode(p->Arena(), tense));
        changed = true;
        return;
      }
    }
  });
  return changed;
}

bool SetExistenceVerbs(ParseGraphNode* root, const SemanticTables& tables) {
  bool changed = false;
  ForEachNode(root, [&](ParseGraphNode* n) {
    if (!InClass(kClassClause, n)) return;
    ParseGraphNode* np = n->firstChild;
    while (np && np->tag != kTagNP) np = np->nextSibling;
    if (!np) return;
    const bool animate = FeatureSpecAllTrue(tables, *np, "animate");
    // The search starts at the NP, so a VPI standing before it is not considered.
    ParseGraphNode* vpi = np;
    while (vpi && vpi->tag != kTagVPI) vpi = vpi->nextSibling;
    ParseGraphNode* be = vpi;
    while (be && be->tag != kTagBE) be = be->firstChild;
    if (!be) return;
    // Only text and category change. The tag stays BE, which the subject patterns in
    // ChooseSubjectParticles rely on later.
    if (be->text == "BE") {
      be->text = animate ? "i-" : "ar-";
      be->textKind = animate ? kCategoryVV : kCategoryVCr;
      changed = true;
    } else if (be->text == "BE-Neg") {
      be->text = animate ? "ina-" : "na-";
      be->textKind = kCategoryADJ;
      changed = true;
    }
  });
  return changed;
}

// Stops at nested clauses and coordinations, so a negative inside one is not also counted for the
// node around it.
static bool HoldsNegative(const ParseGraphNode* node) {
  return SubtreeHolds(
      node, [](const ParseGraphNode* n) { return InClass(kClassNegative, n); },
      [](const ParseGraphNode* n) { return InClass(kClassClause, n) || InClass(kClassCoordination, n); });
}

bool AddNegationAfterCoordination(ParseGraphNode* root) {
  bool changed = false;
  ForEachNode(root, [&](ParseGraphNode* n) {
    if (!InClass(kClassCoordination, n) || !HoldsNegative(n) || !OnRightmostPath(n, IsVerbNode)) return;
    InsertAfter(n, MakeNode(n->Arena(), kTagNeg));
    changed = true;
  });
  return changed;
}

bool AddNegationInClause(ParseGraphNode* root) {
  bool changed = false;
  ForEachNode(root, [&](ParseGraphNode* n) {
    if (!InClass(kClassClause, n) || !HoldsNegative(n)) return;
    for (ParseGraphNode* level = n; level && level->firstChild; level = level->firstChild->LastSibling()) {
      for (ParseGraphNode* c = level->firstChild; c; c = c->nextSibling) {
        // One later sibling is allowed, so a predicate that ended its clause still qualifies after
        // AddClauseTense has put a Tns behind it.
        if (InClass(kClassPredicate, c) && (!c->nextSibling || !c->nextSibling->nextSibling)) {
          c->InsertBefore(MakeNode(c->Arena(), kTagNeg));
          changed = true;
          return;
        }
      }
    }
  });
  return changed;
}

bool AddOnlyPhrase(ParseGraphNode* root) {
  bool changed = false;
  ForEachNode(root, [&](ParseGraphNode* n) {
    if (!InClass(kClassClause, n) || !SubtreeHolds(
                                         n, [](const ParseGraphNode* c) { return c->tag == kTagAdvOnly; },
                                         [](const ParseGraphNode* c) { return InClass(kClassClause, c); })) {
      return;
    }
    // Needs a Tns that is a last child on the rightmost path; without one the clause is left
    // alone. This is why the pass runs after AddClauseTense.
    if (ParseGraphNode* tns = OnRightmostPath(n, [](ParseGraphNode* c) { return c->tag == kTagTns; })) {
      InsertAfter(tns, MakeNode(tns->Arena(), 0, "dakede-aru"));
      changed = true;
    }
  });
  return changed;
}

namespace {

// Accepts null, so callers can pass a missing child or sibling. The empty text also marks a Nom as
// undecided: once filled, later steps pass over it.
bool EmptyNom(const ParseGraphNode* node) { return node && node->tag == kTagNom && node->text.empty(); }

// One element of the subject patterns: a tag and whether the prime mark is required.
struct PatternElement {
  int tag;
  bool primed;
};

bool MatchesElement(const ParseGraphNode* node, const PatternElement& e) {
  // An element with `primed` false demands that the mark be absent; it does not ignore it.
  return node->tag == e.tag && Primed(node) == e.primed;
}

// The subject particle a plain NP subject takes, from the words under it.
const char* SubjectParticle(ParseGraphNode* np) {
  ParseGraphNode* deepest = np;
  // Keeps the lowest NP on the rightmost path, or `np` itself when there is none below.
  for (ParseGraphNode* n = LastChild(np); n; n = LastChild(n)) {
    if (n->tag == kTagNP) deepest = n;
  }
  for (ParseGraphNode* d = deepest->firstChild; d; d = d->firstChild) {
    const std::string_view name = GrammarCodeName(d->tag);
    // Leaving this loop decides nothing yet: the choice passes to the last word, tested below.
    if (name == "PP" || InClass(kClassPhrase0, d) || InClass(kClassPhrase1, d)) break;
    if (name == "N") {
      // The first two characters are checked so that the third is read only within the text. A
      // noun with '1' there goes on to the last-word test; other nouns take "ga" at once.
      if (d->featureText[0][0] && d->featureText[0][1] && d->featureText[0][2] == '1') break;
      return "ga";
    }
    if (InClass(kClassArticle, d)) return "ha";
  }
  ParseGraphNode* last = deepest;
  while (last->firstChild) last = last->firstChild->LastSibling();
  if (InClass(kClassPronoun, last)) return "ha";
  const char* code = last->featureText[0];
  // The exact length makes index 11, the twelfth character, valid to read.
  if (std::string_view(GrammarCodeName(last->tag)) == "ART" && std::strlen(code) == 15 && code[11] >= '1' &&
      code[11] <= '9') {
    return "ha";
  }
  return "ga";
}

}  // namespace

// Three steps in order of precedence, each filling only Noms that are still empty: "ga" inside
// phrases of class 0, "ha" for subjects matching a BE pattern, then SubjectParticle for the rest.
// Swapping them would change which particle wins.
bool ChooseSubjectParticles(ParseGraphNode* root) {
  bool changed = false;
  ForEachNode(root, [&](ParseGraphNode* n) {
    if (!InClass(kClassPhrase0, n) || n->tag == kTagQ1 || n->tag == kTagS) return;
    for (ParseGraphNode* d = n->firstChild; d; d = NextInPreOrder(d, n)) {
      ParseGraphNode* last = LastChild(d);
      if (d->tag == kTagNP && Primed(d) && EmptyNom(last)) {
        last->text = "ga";
        changed = true;
      }
    }
  });
  static const std::vector<std::vector<PatternElement>> kPatterns[] = {
      {{{kTagNP, true}, {kTagNP, true}, {kTagBE, false}}, {{kTagNP, true}, {kTagADJP, true}, {kTagBE, false}}},
      {{{kTagNP, true}, {kTagADVP, true}, {kTagNP, true}, {kTagBE, false}}},
      {{{kTagNP, true}, {kTagADVP, true}, {kTagADJP, true}, {kTagBE, false}}}};
  for (const auto& group : kPatterns) {
    ForEachNode(root, [&](ParseGraphNode* n) {
      for (const auto& pattern : group) {
        if (!MatchesElement(n, pattern[0])) continue;
        ParseGraphNode* at = n;
        for (size_t k = 1; at && k < pattern.size(); ++k) {
          // Each element is sought from the node that matched the one before. The first hit is
          // kept with no backtracking, and a miss leaves `at` null, which ends the pattern.
          at = FindFollowing(at, root, [&](ParseGraphNode* c) { return MatchesElement(c, pattern[k]); });
        }
        ParseGraphNode* last = LastChild(n);
        if (at && EmptyNom(last)) {
          last->text = "ha";
          changed = true;
        }
      }
    });
  }
  ForEachNode(root, [&](ParseGraphNode* p) {
    if (p->tag == kTagNP && EmptyNom(p->nextSibling)) {
      p->nextSibling->text = SubjectParticle(p);
      changed = true;
    }
  });
  return changed;
}

bool RestructureSequence(ParseGraphNode* root, const SemanticTables& tables) {
  bool changed = AddObjectParticles(root);
  // `|=` evaluates its right side even when `changed` is already true; a short-circuiting `||`
  // would skip the remaining passes.
  changed |= AddClauseTense(root);
  changed |= AddCoordinationTense(root);
  changed |= SetExistenceVerbs(root, tables);
  changed |= DropForInNounComplements(root);
  changed |= AddNegationAfterCoordination(root);
  changed |= AddNegationInClause(root);
  changed |= AddOnlyPhrase(root);
  changed |= ChooseSubjectParticles(root);
  return changed;
}

}  // namespace zr
