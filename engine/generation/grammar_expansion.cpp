// Grammar-driven expansion and slot filling over the parse tree.
#include "engine/generation/grammar_expansion.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/tree_links.h"
#include "engine/text/pos_tag_classes.h"

namespace zr {
namespace {

// Tag 0 is in no class here, so an untagged node never passes a class test.
bool InClass(int klass, int tag) { return tag != 0 && IsTagInClass(klass, tag, false, false); }

// The kGenerated flag steers the later passes: feature copying and the T4 filler test accept only
// generated nodes, and the slot search descends only through them.
ParseGraphNode* NewGeneratedNode(ParseNodeArena& arena, int tag, bool primed) {
  ParseGraphNode* node = arena.NewNode();
  node->tag = tag;
  node->flags = ParseGraphNode::kGenerated | (primed ? kPrimeMark : 0);
  node->ruleId = 0;
  return node;
}

// Unlinks a node's children into a list (each with no holder and no next sibling).
std::vector<ParseGraphNode*> TakeChildren(ParseGraphNode* node) {
  std::vector<ParseGraphNode*> children;
  for (ParseGraphNode* child = node->DetachFirstChild(); child;) {
    ParseGraphNode* next = child->DetachNextSibling();
    children.push_back(child);
    child = next;
  }
  return children;
}

// The children must already be unlinked, as TakeChildren leaves them. An empty list changes
// nothing, so a node that still has children keeps them.
void SetChildren(ParseGraphNode* node, const std::vector<ParseGraphNode*>& children) {
  ParseGraphNode* previous = nullptr;
  for (ParseGraphNode* child : children) {
    if (previous) {
      previous->SetNextSibling(child);
    } else {
      node->SetFirstChild(child);
    }
    previous = child;
  }
}

// Slot markers go among the daughters where the groups before the last place them.
void InsertSlotMarkers(ParseNodeArena& arena, std::vector<ParseGraphNode*>& children,
                       std::span<const GenerationGroup> groups) {
  // Indexed by kind - 24, so the order must follow the group kinds: 24 gives kTagSlotE, 29 gives
  // kTagSlotDe.
  static const int kMarkerTags[] = {kTagSlotE, kTagSlotT, kTagSlotT2, kTagSlotT3, kTagSlotT4, kTagSlotDe};
  // The cursor stands on the last child passed or marker inserted. With children A B and groups of
  // kinds 21, 24, 21 and a last one, it moves to A, puts the E marker at index 1 and moves on to
  // B, giving A E B.
  long cursor = -1;  // before the first child
  for (size_t g = 0; g + 1 < groups.size(); ++g) {
    const int kind = groups[g].kind;
    if (kind >= 21 && kind <= 23) {
      if (cursor + 1 < static_cast<long>(children.size())) ++cursor;
    } else if (kind >= 24 && kind <= 29) {
      cursor = std::min<long>(cursor + 1, static_cast<long>(children.size()));
      children.insert(children.begin() + cursor, NewGeneratedNode(arena, kMarkerTags[kind - 24], false));
    }
  }
}

// One entry of a pre-order list: childCount says how many of the following subtrees belong under
// the node. X(2) Y(0) Z(1) W(0) reads as X with children Y and Z, and W under Z.
struct Produced {
  ParseGraphNode* node;
  int childCount;
};

// Takes the produced node at `next` and, for an item, the nodes that become its children.
ParseGraphNode* TakeProduced(const std::vector<Produced>& produced, size_t& next) {
  const Produced& p = produced[next++];
  std::vector<ParseGraphNode*> children;
  for (int k = 0; k < p.childCount && next < produced.size(); ++k) children.push_back(TakeProduced(produced, next));
  // A daughter has childCount 0, so this call gets an empty list and leaves the daughter's own
  // subtree in place.
  SetChildren(p.node, children);
  return p.node;
}

// Rebuilds one node's children from its rule's groups; returns the left-over daughters.
int RebuildChildren(ParseGraphNode* node, const GrammarTables& tables) {
  std::span<const GenerationGroup> groups = tables.GroupsOfRow(node->ruleId);
  if (groups.empty()) return 0;
  std::vector<ParseGraphNode*> detached = TakeChildren(node);
  // Markers join the daughters before these are dealt out, so each one uses up a group's daughter
  // place below.
  InsertSlotMarkers(node->Arena(), detached, groups);
  std::vector<Produced> produced;
  size_t nextDaughter = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    for (const GenerationItem& item : tables.ItemsOfGroup(groups[g])) {
      produced.push_back({NewGeneratedNode(node->Arena(), item.tag, item.mark == 22), item.childCount});
    }
    // Daughters stand between groups: the last group has items but no daughter after it.
    if (g + 1 == groups.size()) break;
    // A missing daughter becomes a kTagGone node, because an item's childCount may reach over this
    // place and would otherwise take the wrong node.
    produced.push_back(
        {nextDaughter < detached.size() ? detached[nextDaughter++] : NewGeneratedNode(node->Arena(), kTagGone, false),
         0});
  }
  std::vector<ParseGraphNode*> children;
  for (size_t next = 0; next < produced.size();) children.push_back(TakeProduced(produced, next));
  // Daughters that no group claimed are kept, behind the rebuilt children. Three daughters under a
  // rule of two groups without markers leave two over.
  const int leftOver = static_cast<int>(detached.size() - nextDaughter);
  children.insert(children.end(), detached.begin() + nextDaughter, detached.end());
  SetChildren(node, children);
  return leftOver;
}

// Works bottom up: a node is rebuilt only after its children are done, so nodes generated by its
// own rule are not expanded in turn.
int Expand(ParseGraphNode* node, const GrammarTables& tables) {
  int leftOver = 0;
  for (ParseGraphNode* child = node->firstChild; child; child = child->nextSibling) {
    leftOver += Expand(child, tables);
  }
  if (node->firstChild && node->ruleId != ParseGraphNode::kSourceWordsRule) leftOver += RebuildChildren(node, tables);
  return leftOver;
}

bool IsAuxiliary(const ParseGraphNode& node) {
  if (node.tag <= 0 || node.tag >= kFirstIntermediateTag) return false;
  const char* name = GrammarCodeName(node.tag);
  return name && name[0] == '@';
}

// Replaces the auxiliary nodes below `node` by their children, deepest first.
void DissolveAuxiliaries(ParseGraphNode* node) {
  // Going deepest first means that lifted grandchildren hold no auxiliaries: @A with children
  // @B(x) and y leaves x and y. The top node itself stays even if it is an auxiliary, and a
  // childless auxiliary just disappears.
  for (ParseGraphNode* child = node->firstChild; child; child = child->nextSibling) DissolveAuxiliaries(child);
  std::vector<ParseGraphNode*> children = TakeChildren(node);
  std::vector<ParseGraphNode*> kept;
  for (ParseGraphNode* child : children) {
    if (!IsAuxiliary(*child)) {
      kept.push_back(child);
      continue;
    }
    std::vector<ParseGraphNode*> grandchildren = TakeChildren(child);
    kept.insert(kept.end(), grandchildren.begin(), grandchildren.end());
  }
  SetChildren(node, kept);
}

// Children come first, so features climb through several nested generated nodes. The first class
// 12 child with bit 0x02 set wins.
void PropagateFeatures(ParseGraphNode* node) {
  for (ParseGraphNode* child = node->firstChild; child; child = child->nextSibling) PropagateFeatures(child);
  if (!(node->flags & ParseGraphNode::kGenerated) || !InClass(12, node->tag)) return;
  for (ParseGraphNode* child = node->firstChild; child; child = child->nextSibling) {
    if (InClass(12, child->tag) && (child->features[0].flags & 0x02)) {
      node->features[0] = child->features[0];
      return;
    }
  }
}

// Takes a node out of its sibling chain; its holder links its next sibling.
void Unlink(ParseGraphNode* node) {
  ParseGraphNode* holder = node->holder;
  Relink(holder, node, node->DetachNextSibling());
  node->holder = nullptr;
}

// An unlinked filler takes the slot's place and following siblings; the slot leaves the tree.
void ReplaceSlot(ParseGraphNode* slot, ParseGraphNode* filler) {
  ParseGraphNode* holder = slot->holder;
  // The slot's following siblings must be taken off before the filler is linked in, or they would
  // leave the tree with the slot.
  ParseGraphNode* next = slot->DetachNextSibling();
  Relink(holder, slot, filler);
  filler->SetNextSibling(next);
  slot->holder = nullptr;
}

ParseGraphNode* FindPreOrder(ParseGraphNode* node, int tag) {
  for (; node; node = node->nextSibling) {
    if (node->tag == tag) return node;
    if (ParseGraphNode* found = FindPreOrder(node->firstChild, tag)) return found;
  }
  return nullptr;
}

bool Contains(const ParseGraphNode* top, const ParseGraphNode* node) {
  for (; node; node = ParentOf(node)) {
    if (node == top) return true;
  }
  return false;
}

bool FillT4(ParseGraphNode* root) {
  ParseGraphNode* slot = FindPreOrder(root, kTagSlotT4);
  if (!slot) return false;
  // The climb starts at the slot's parent, so the S1 taken follows an ancestor and can't contain
  // the slot. The nearest such ancestor wins.
  for (ParseGraphNode* a = ParentOf(slot); a; a = ParentOf(a)) {
    ParseGraphNode* s1 = a->nextSibling;
    if (s1 && (s1->flags & ParseGraphNode::kGenerated) && s1->tag == kTagS1) {
      Unlink(s1);
      ReplaceSlot(slot, s1);
      return true;
    }
  }
  return false;
}

bool FillE(ParseGraphNode* root) {
  ParseGraphNode* slot = FindPreOrder(root, kTagSlotE);
  if (!slot) return false;
  // q is the child of p on the path up from the slot. The filler f must be p's first child with q
  // directly behind it.
  for (ParseGraphNode *q = slot, *p = ParentOf(slot); p; q = p, p = ParentOf(p)) {
    ParseGraphNode* f = p->firstChild;
    if (!InClass(0, p->tag) || !InClass(1, q->tag) || f == q || f->nextSibling != q || !InClass(2, f->tag)) continue;
    const char* name = GrammarCodeName(p->tag);
    Unlink(f);
    // An empty complementizer node takes the place f left: P(F, Q(.. E ..)) becomes P(comp, Q(.. F
    // ..)).
    ParseGraphNode* comp = NewGeneratedNode(p->Arena(), name && name[0] == 'Q' ? kTagQcomp : kTagRcomp, false);
    comp->SetNextSibling(p->DetachFirstChild());
    p->SetFirstChild(comp);
    ReplaceSlot(slot, f);
    return true;
  }
  return false;
}

// The last slot and the first filler among a node's children and, recursively, the children
// of its generated children.
void SearchSlotAndFiller(ParseGraphNode* first, int slotTag, bool (*isFiller)(const ParseGraphNode&),
                         ParseGraphNode*& slot, ParseGraphNode*& filler) {
  for (ParseGraphNode* n = first; n; n = n->nextSibling) {
    if (n->tag == slotTag) slot = n;
    if (!filler && isFiller(*n)) filler = n;
    // Stopping at nodes that aren't generated keeps the search within one original node's
    // expansion; FillT2T3 visits the others separately.
    if (n->flags & ParseGraphNode::kGenerated) SearchSlotAndFiller(n->firstChild, slotTag, isFiller, slot, filler);
  }
}

void FillSlot(ParseGraphNode* node, int slotTag, bool (*isFiller)(const ParseGraphNode&)) {
  ParseGraphNode* slot = nullptr;
  ParseGraphNode* filler = nullptr;
  SearchSlotAndFiller(node->firstChild, slotTag, isFiller, slot, filler);
  // Moving a filler that contains the slot would cut both off the tree and link the filler beneath
  // itself.
  if (!slot || !filler || Contains(filler, slot)) return;
  Unlink(filler);
  ReplaceSlot(slot, filler);
}

bool IsPrimedClass8(const ParseGraphNode& n) { return Primed(&n) && InClass(8, n.tag); }
bool IsAux(const ParseGraphNode& n) { return n.tag == kTagAux; }

void FillT2T3(ParseGraphNode* node) {
  for (; node; node = node->nextSibling) {
    if (!(node->flags & ParseGraphNode::kGenerated) && node->firstChild) {
      FillSlot(node, kTagSlotT2, IsPrimedClass8);
      FillSlot(node, kTagSlotT3, IsAux);
    }
    // Descends after the node's own slots are filled, so this walk sees the children in their new
    // places.
    FillT2T3(node->firstChild);
  }
}

}  // namespace

int ExpandByGrammar(ParseGraphNode* root, const GrammarTables& tables) {
  if (!root) return 0;
  const int leftOver = Expand(root, tables);
  // Dissolving has to come before the features are copied, which looks at direct children only: a
  // child still under an auxiliary would be missed.
  DissolveAuxiliaries(root);
  PropagateFeatures(root);
  return leftOver;
}

// Runs on a tree already expanded, since expansion puts in the slot markers.
void FillSlots(ParseGraphNode* root) {
  if (!root) return;
  // Each success removes one slot, so the loop ends. It also ends when the first slot in reading
  // order finds no filler.
  while (FillT4(root)) {
  }
  while (FillE(root)) {
  }
  FillT2T3(root);
}

}  // namespace zr
