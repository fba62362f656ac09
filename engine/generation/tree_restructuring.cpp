#include "engine/generation/tree_restructuring.h"

#include <cctype>
#include <cstring>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/tree_walk.h"
#include "engine/text/pos_tag_classes.h"

namespace zr {
namespace {

constexpr int kFirstLexicalTag = 15000;
constexpr int kTagAcc = 2, kTag5Skip = 1, kTagCloseQ = 13, kTagGone = 21, kTagOpenQ = 28, kTagNeg = 24;
constexpr int kTagNcomp = 23, kTagPrep = 31, kTagTns = 46, kTagPresent = 32, kTagPast = 29;
constexpr int kCategoryN = 134, kCategoryPostP = 151;
constexpr int kClassClause = 4, kClassVerb = 6;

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
  return std::strlen(name) == 4 && name[0] == 'V' && (name[1] == 'I' || name[1] == 'T') &&
         std::isdigit(static_cast<unsigned char>(name[2])) && std::isdigit(static_cast<unsigned char>(name[3]));
}

bool Transparent(const ParseGraphNode* node) {
  return node->tag == kTag5Skip || node->tag == kTagCloseQ || node->tag == kTagGone || node->tag == kTagOpenQ;
}

// Whether a verb follows `node`: transparent nodes are passed over, any other node with
// children is entered at its first child, and a childless other node ends the search.
bool VerbFollows(ParseGraphNode* node, const ParseGraphNode* root) {
  for (ParseGraphNode* c = NextOutside(node, root); c;) {
    if (IsVerbNode(c)) return true;
    if (Transparent(c)) {
      c = NextOutside(c, root);
    } else if (c->firstChild) {
      c = c->firstChild;
    } else {
      return false;
    }
  }
  return false;
}

bool NounHeaded(const ParseGraphNode* node) {
  if (node->textKind == kCategoryN) return true;
  for (const ParseGraphNode* n = node->firstChild ? node->firstChild->LastSibling() : nullptr; n;
       n = n->firstChild ? n->firstChild->LastSibling() : nullptr) {
    if (n->textKind == kCategoryN) return true;
  }
  return false;
}

int TenseCode(const ParseGraphNode* node) { return node->featureText[0][0] ? node->featureText[0][1] : 0; }

}  // namespace

bool CollapseLexicalNodes(ParseGraphNode* root) {
  std::vector<ParseGraphNode*> parents{root};
  while (!parents.empty()) {
    ParseGraphNode* parent = parents.back();
    parents.pop_back();
    ParseGraphNode* previous = nullptr;
    for (ParseGraphNode* n = parent->firstChild; n;) {
      if (n->tag < kFirstLexicalTag) {
        if (n->firstChild) parents.push_back(n);
        previous = n;
        n = n->nextSibling;
        continue;
      }
      ParseGraphNode* children = n->DetachFirstChild();
      ParseGraphNode* rest = n->DetachNextSibling();
      ParseGraphNode::DeleteSubtree(n);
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
    if (!NounHeaded(n) || !VerbFollows(n, root)) continue;
    auto* particle = new ParseGraphNode;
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
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    ParseGraphNode* clause = *it;
    if (!IsTagInClass(kClassClause, clause->tag, false, false)) continue;
    for (ParseGraphNode* level = clause->firstChild; level;) {
      ParseGraphNode* pick = level;
      while (pick->nextSibling && !(pick->nextSibling->nextSibling == nullptr &&
                                    (pick->nextSibling->tag == kTagNeg || pick->nextSibling->tag == kTagCloseQ))) {
        pick = pick->nextSibling;
      }
      const int tense = TenseCode(pick);
      if (IsVerbNode(pick) && (tense == '1' || tense == '2')) {
        auto* tns = new ParseGraphNode;
        tns->tag = kTagTns;
        auto* time = new ParseGraphNode;
        time->tag = tense == '1' ? kTagPresent : kTagPast;
        tns->SetFirstChild(time);
        clause->firstChild->LastSibling()->SetNextSibling(tns);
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
  for (ParseGraphNode* n = root; n; n = n->firstChild ? n->firstChild : NextOutside(n, root)) {
    ParseGraphNode* child = n->firstChild;
    if (n->tag != kTagNcomp || !child || child->tag != kTagPrep || child->nextSibling ||
        std::strcmp(child->featureText[0], "for") != 0) {
      continue;
    }
    ParseGraphNode::DeleteSubtree(n->DetachFirstChild());
    changed = true;
  }
  return changed;
}

}  // namespace zr
