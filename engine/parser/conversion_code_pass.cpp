// The conversion-code pass over a parse tree.
#include "engine/parser/conversion_code_pass.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/conversion_rules.h"

namespace zr {

namespace {

// The first node below `node` (pre-order over nodes with the generated flag; a node without it is
// skipped with its subtree) whose tag is `tag` and that is not in `used`.
ParseGraphNode* FindTagged(ParseGraphNode* node, int tag, const std::vector<ParseGraphNode*>& used) {
  std::vector<ParseGraphNode*> stack;
  if (node->firstChild) stack.push_back(node->firstChild);
  while (!stack.empty()) {
    ParseGraphNode* n = stack.back();
    stack.pop_back();
    if (n->nextSibling) stack.push_back(n->nextSibling);
    if (!(n->flags & ParseGraphNode::kGenerated)) continue;
    if (n->tag == tag && std::find(used.begin(), used.end(), n) == used.end()) return n;
    if (n->firstChild) stack.push_back(n->firstChild);
  }
  return nullptr;
}

}  // namespace

void ConversionCodePass::ApplyConversionCodes(ParseGraphNode* root, bool secondPass) const {
  if (!root) return;
  // Post-order list of the tree below and including root (root's own siblings excluded).
  std::vector<ParseGraphNode*> order;
  std::vector<std::pair<ParseGraphNode*, bool>> stack{{root, false}};
  while (!stack.empty()) {
    auto [node, expanded] = stack.back();
    stack.pop_back();
    if (expanded) {
      order.push_back(node);
      continue;
    }
    stack.push_back({node, true});
    std::vector<ParseGraphNode*> children;
    for (ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) children.push_back(c);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back({*it, false});
  }
  for (ParseGraphNode* node : order) {
    if (node->ruleId != 0 && node->ruleId != 0xFFFF) ApplyConversionCode(node, secondPass);
  }
}

void ConversionCodePass::ApplyConversionCode(ParseGraphNode* node, bool secondPass) const {
  if (node->ruleId == 0 || node->ruleId >= grammar_.Data().rows.size()) return;
  std::vector<ParseGraphNode*> used;
  bool applying = !secondPass;
  for (const ConversionStep& step : grammar_.StepsOfRow(node->ruleId)) {
    if (step.rule == ConversionStep::kSeparator) {
      if (!secondPass) return;
      applying = true;
      continue;
    }
    if (!applying) continue;
    if (step.childTag == 0) {
      ApplyConversionRule(node, step.rule);
      continue;
    }
    ParseGraphNode* found = node->firstChild ? FindTagged(node, step.childTag, used) : nullptr;
    if (!found) return;
    used.push_back(found);
    ApplyConversionRule(found, step.rule);
  }
}

void ConversionCodePass::Report(const char* format, uint16_t number) const {
  if (!diagnostic_) return;
  char text[80];
  std::snprintf(text, sizeof text, format, number);
  diagnostic_(text);
}

ParseGraphNode* ConversionCodePass::NewNode(ParseNodeArena& arena, const char* name) const {
  ParseGraphNode* node = arena.NewNode();
  node->flags = ParseGraphNode::kGenerated;
  if (name[0] >= 'a' && name[0] <= 'z') {
    node->text = name;
  } else {
    node->tag = std::max(ActiveGrammarCodeNames().Find(name), 0);
  }
  return node;
}

void ConversionCodePass::ApplyConversionRule(ParseGraphNode* node, uint16_t ruleNumber) const {
  const ConversionRule* rule = FindConversionRule(ruleNumber);
  if (!rule) return;
  if (rule->termCount == ConversionRule::kSurfaceTextTerms) {
    node->text = spanText_ ? spanText_(node->spanEnd - node->spanExtent, node->spanExtent + 1) : std::string();
    ParseGraphNode::DropSubtree(node->firstChild);
    return;
  }
  // The rule must fit before anything is unlinked, so a table error leaves the node as it was.
  int count = 0;
  for (ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) ++count;
  if (count < rule->termCount) {
    Report("Data lacks enough terms for conv code %d", ruleNumber);
    return;
  }
  if (count > rule->termCount && !rule->extraAllowed) {
    Report("Too many data terms for conv code %d", ruleNumber);
    return;
  }
  std::vector<ParseGraphNode*> terms;
  ParseGraphNode* chain = node->DetachFirstChild();
  for (int i = 0; i < rule->termCount; ++i) {
    ParseGraphNode* next = chain->DetachNextSibling();
    terms.push_back(chain);
    chain = next;
  }
  ParseGraphNode* extra = chain;
  std::vector<ParseGraphNode*> items;
  for (int i = 0; i < ConversionRule::kMaxSequence && rule->sequence[i] != 0; ++i) {
    const uint16_t item = rule->sequence[i];
    if (item == ConversionRule::kNewNode) {
      items.push_back(NewNode(node->Arena(), rule->name));
    } else {
      items.push_back(terms[item - 1]);
      terms[item - 1] = nullptr;
    }
  }
  // Top-level placement of items [from, to) after `last` (or as node's first child).
  ParseGraphNode* last = nullptr;
  auto place = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) last = last ? last->SetNextSibling(items[i]) : node->SetFirstChild(items[i]);
  };
  if (rule->innerCount <= 0) {
    place(0, items.size());
  } else {
    const size_t spine = std::min<size_t>(rule->spineCount + 1, items.size());
    const size_t inner = std::min<size_t>(spine + rule->innerCount, items.size());
    place(0, spine);
    ParseGraphNode* host = last;
    size_t i = spine;
    // Every wrapping row places its new node inside, so the wrap and the first inner item go
    // together: the host's copy takes its children and the item follows the copy.
    if (host && rule->wrap && i < inner) ParseGraphNode::InsertCopyWithChild(host, items[i++], false);
    for (; host && i < inner; ++i) {
      if (host->firstChild) {
        host->firstChild->LastSibling()->SetNextSibling(items[i]);
      } else {
        host->SetFirstChild(items[i]);
      }
    }
    place(inner, items.size());
  }
  if (extra) {
    if (last) {
      last->SetNextSibling(extra);
    } else {
      node->SetFirstChild(extra);
    }
  }
  for (ParseGraphNode* unused : terms) ParseGraphNode::DropSubtree(unused);
}

}  // namespace zr
