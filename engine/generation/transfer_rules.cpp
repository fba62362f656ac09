#include "engine/generation/transfer_rules.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/common/japanese_symbols.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/tree_walk.h"
#include "engine/parser/feature_spec_tests.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/text/pos_tag_classes.h"
#include "engine/text/wildcard_patterns.h"

namespace zr {
namespace {

constexpr int kTag5Skip = 1, kTagCloseQ = 13, kTagGone = 21, kTagOpenQ = 28;
constexpr char kGlomMark[] = "\x81\x61";  // "∥" in Shift-JIS
constexpr int kRegisterCount = 5;
constexpr int kClauseClass = 4;  // the tag class of clauses (S, S0, CS, RC1 ...)

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Byte offsets of the Shift-JIS character starts of a text, with its end.
size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) i += (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
  return n;
}
size_t BytesOfChars(std::string_view s, size_t chars) {
  size_t i = 0;
  for (; i < s.size() && chars > 0; --chars) i += (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
  return i;
}
bool IsCharBoundary(std::string_view s, size_t at) {
  size_t i = 0;
  while (i < at) i += (IsLeadByte(s[i]) && i + 1 < s.size()) ? 2 : 1;
  return i == at;
}

// Pattern matching of an item text against a string: "*X" is a suffix test on a character
// boundary, a "*" elsewhere matches the rest, otherwise equality.
bool PatternMatch(std::string_view pattern, std::string_view text) {
  if (!pattern.empty() && pattern[0] == '*') {
    const std::string_view rest = pattern.substr(1);
    if (rest.size() > text.size() || text.substr(text.size() - rest.size()) != rest) return false;
    return IsCharBoundary(text, text.size() - rest.size());
  }
  for (size_t i = 0;; ++i) {
    if (i < pattern.size() && pattern[i] == '*') return true;
    if (i == pattern.size() || i == text.size()) return i == pattern.size() && i == text.size();
    if (pattern[i] != text[i]) return false;
  }
}

bool CodeCharMatches(char t, char s) {
  if (t == '&' || t == '*' || t == '@' || (t >= 'X' && t <= 'Z')) return true;
  if (t == 'C') return s == 'S' || s == 'P' || s == 'C';
  if (t == 'P') return s == 'P' || s == 'C';
  if (t == 'S') return s == 'S' || s == 'C';
  return t == s;
}

bool FeatureTextMatch(std::string_view pattern, std::string_view text) {
  const auto lower = [](std::string_view s) { return !s.empty() && s[0] >= 'a' && s[0] <= 'z'; };
  if (lower(pattern) || lower(text)) return pattern == text;
  size_t i = 0;
  for (; i < pattern.size() && i < text.size(); ++i) {
    if (!CodeCharMatches(pattern[i], text[i])) return false;
  }
  return i == pattern.size();
}

const char* TagName(const ParseGraphNode* node) {
  return node->tag >= kFirstNonTableGrammarCode ? "" : ActiveGrammarCodeNames().At(node->tag);
}

// A tag name of an edge or label test: trailing "'" requires the prime mark, trailing "*" is a
// prefix.
bool EdgeNameMatch(std::string_view name, const ParseGraphNode* node) {
  bool primed = false;
  if (!name.empty() && name.back() == '\'') {
    primed = true;
    name.remove_suffix(1);
  }
  if (primed != Primed(node)) return false;
  const std::string_view tag = TagName(node);
  if (!name.empty() && name.back() == '*') return tag.starts_with(name.substr(0, name.size() - 1));
  return tag == name;
}

bool Present(const ParseGraphNode* node) {
  if (!node->firstChild) return node->tag != kTagGone;
  for (const ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) {
    if (Present(c)) return true;
  }
  return false;
}

// The nearest clause that holds a node (the root when none does).
const ParseGraphNode* ClauseOf(const ParseGraphNode* node) {
  const ParseGraphNode* n = node;
  for (const ParseGraphNode* p = ParentOf(n); p; p = ParentOf(n)) {
    n = p;
    if (IsTagInClass(kClauseClass, n->tag, false, false)) return n;
  }
  return n;
}

// The rows of one call still to visit, in row order: a row joins when the code it is listed under
// is raised, so rows whose codes the sentence never raises are not looked at.
class RowQueue {
 public:
  RowQueue(const TransferRuleTable& table, size_t rowCount)
      : table_(table), rowCount_(rowCount), words_((rowCount + 63) / 64) {}

  void Add(uint16_t code) {
    for (uint32_t r : table_.RowsListedUnder(code)) {
      if (r < rowCount_) words_[r / 64] |= uint64_t{1} << (r % 64);
    }
  }
  // The first queued row at or after `from`; rowCount when there is none.
  size_t Next(size_t from) const {
    for (size_t w = from / 64; w < words_.size(); ++w) {
      uint64_t bits = words_[w];
      if (w == from / 64) bits &= ~uint64_t{0} << (from % 64);
      if (bits) return w * 64 + static_cast<size_t>(std::countr_zero(bits));
    }
    return rowCount_;
  }

 private:
  const TransferRuleTable& table_;
  size_t rowCount_;
  std::vector<uint64_t> words_;
};

// Trigger set of one call, raised by walking strings through the tries; each code raised for the
// first time queues the rows it opens.
class TriggerSet {
 public:
  TriggerSet(const TransferRuleView& data, RowQueue& rows) : data_(data), rows_(rows) {}

  void Raise(TriggerDictionary dictionary, std::string_view text) {
    if (text.empty()) return;
    const int d = static_cast<int>(dictionary);
    Walk(2 * d, kForwardBank[d], text, false);
    if (kReverseBank[d]) Walk(2 * d + 1, kReverseBank[d], text, true);
  }
  bool Has(uint16_t code) const { return bits_.test(code); }

 private:
  void Set(uint32_t code) {
    if (bits_.test(code)) return;
    bits_.set(code);
    rows_.Add(static_cast<uint16_t>(code));
  }

  void Walk(int trie, uint32_t bank, std::string_view text, bool reverse) {
    uint32_t first = data_.tries[trie].first, count = data_.tries[trie].count;
    const TrieNode* last = nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<uint8_t>(reverse ? text[text.size() - 1 - i] : text[i]);
      last = nullptr;
      for (uint32_t n = first; n < first + count; ++n) {
        if (data_.trieNodes[n].byte == byte) {
          last = &data_.trieNodes[n];
          break;
        }
      }
      if (!last) return;
      if (last->prefix) Set(bank * 32 + last->prefix);
      first = last->firstChild;
      count = last->childCount;
    }
    if (last && last->whole) Set(bank * 32 + last->whole);
  }

  const TransferRuleView& data_;
  RowQueue& rows_;
  std::bitset<kTriggerCodeLimit> bits_;
};

// One row applied over one tree.
class RuleMatch {
 public:
  RuleMatch(const TransferRuleTable& table, const TransferRow& row, ParseGraphNode* root,
            const TransferOptions& options, TriggerSet& triggers, const TransferBudget& budget,
            const SemanticTables* semantics)
      : table_(table),
        row_(row),
        root_(root),
        options_(options),
        triggers_(triggers),
        budget_(budget),
        semantics_(semantics) {}

  void ApplyOverTree() {
    int applications = 0;
    for (ParseGraphNode* p = root_; p; p = NextInPreOrder(p, root_)) {
      for (auto& b : bound_) b = nullptr;
      transparent5Skip_ = true;
      previous_ = nullptr;
      if (!TestEntry(Entry(0), p) || !Search(1, p, Entry(0).Adjacency())) continue;
      bound_[0] = p;
      if (++applications > budget_.applicationsPerRow) throw HitLimitException("transfer rule applications");
      Act();
    }
  }

 private:
  const PatternEntry& Entry(int k) const { return table_.Data().entries[row_.firstEntry + k]; }

  // The next sibling, else the next sibling of the nearest ancestor below the root that has one.
  ParseGraphNode* NextAfter(ParseGraphNode* node) const { return NextOutside(node, root_); }

  bool Transparent(const ParseGraphNode* node) const {
    return node->tag == kTagCloseQ || node->tag == kTagGone || node->tag == kTagOpenQ ||
           (node->tag == kTag5Skip && transparent5Skip_);
  }

  void Step() {
    if (++steps_ > budget_.stepsPerRow) throw HitLimitException("transfer rule pattern steps");
  }

  bool Search(int k, ParseGraphNode* s, int adjacency) {
    Step();
    if (k == row_.entryCount) return true;
    const PatternEntry& entry = Entry(k);
    const bool here = adjacency == 2 || entry.Adjacency() == 1;
    if (!here && (s == root_ || !ParentOf(s))) return false;
    const int repetition = entry.Repetition();
    if (repetition == 2 && Search(k + 1, s, adjacency)) return true;
    const int following = repetition == 2 ? k : k + 1;
    if (here) {
      transparent5Skip_ = true;
      previous_ = s;
      if (TestEntry(entry, s) && Search(following, s, entry.Adjacency())) {
        if (repetition != 2) bound_[k] = s;
        return true;
      }
      if (repetition != 1 && !Transparent(s)) return false;
    }
    ParseGraphNode* c = NextAfter(s);
    while (c) {
      Step();
      transparent5Skip_ = true;
      previous_ = s;
      if (TestEntry(entry, c) && Search(following, c, entry.Adjacency())) {
        if (repetition != 2) bound_[k] = c;
        return true;
      }
      if (Transparent(c)) {
        c = NextAfter(c);
      } else if (c->firstChild) {
        c = c->firstChild;
      } else if (repetition == 1) {
        c = NextAfter(c);
      } else {
        return false;
      }
    }
    return false;
  }

  bool TestEntry(const PatternEntry& entry, ParseGraphNode* node) {
    const auto& items = table_.Data().items;
    for (uint32_t i = entry.firstItem; i < entry.firstItem + entry.itemCount; ++i) {
      if (items[i].flags & kItemAction) continue;
      Step();
      if (!TestItem(items[i], node)) return false;
    }
    return true;
  }

  bool TestItem(const TransferItem& item, ParseGraphNode* node) {
    if (item.kind == 1) {
      const int code = table_.ItemTagCode(item);
      if (code >= 0) return node->tag == code;
    }
    const char* text = table_.Text(item.text);  // NUL-terminated in the table's pool
    const std::string_view t = text;
    switch (item.kind) {
      case 1: return PatternMatch(t, TagName(node));
      case 2: return FeatureTextMatch(t, node->featureText[item.operand]);
      case 11: return PatternMatch(t, JapaneseSymbolName(node->textKind));
      case 12:
      case 18: return AncestorPath(t, node);
      case 13: return node->text.empty() ? t == "*" : PatternMatch(t, node->text);
      case 14:
      case 15: {
        const std::string headword = NodeHeadword(node, item.kind == 15);
        return !headword.empty() && PatternMatch(t, headword);
      }
      case 16: return semantics_ && FeatureSpecAllTrue(*semantics_, *node, text);
      case 50:
      case 51:
      case 52: return semantics_ && FeatureSpecHoldsForNode(*semantics_, *node, item.kind - 50, text);
      case 17:
      case 24: return Edge(t, node, item.kind == 24);
      case 22: return ChildCount(text, node);
      case 23: transparent5Skip_ = false; return true;
      case 25: return OpenLabel(t, node);
      case 26: return CloseLabel(node);
      case 27: return !node->text.empty() && JapaneseWildcardMatch(text, node->text.c_str());
      case 28: return !previous_ || ClauseOf(node) == ClauseOf(previous_);
      default:  // 20, 21, 53
        return true;
    }
  }

  // A label opens at a node: the ancestors whose span starts with it (climbing while the node is
  // its parent's first child) and whose tag matches the label are kept for the closing test.
  bool OpenLabel(std::string_view label, const ParseGraphNode* node) {
    label_ = label;
    labelled_.clear();
    for (const ParseGraphNode* n = node; ParentOf(n) && ParentOf(n)->firstChild == n;) {
      n = ParentOf(n);
      if (EdgeNameMatch(label_, n)) labelled_.push_back(n);
    }
    return !labelled_.empty();
  }

  // The label closes at a node when one ancestor whose span ends with it (climbing while the node
  // has no next sibling) is one the label kept: the nodes from the label's node to this one form
  // exactly one constituent of the label's tag.
  bool CloseLabel(const ParseGraphNode* node) const {
    for (const ParseGraphNode* n = node; ParentOf(n) && !n->nextSibling;) {
      n = ParentOf(n);
      if (EdgeNameMatch(label_, n) && std::find(labelled_.begin(), labelled_.end(), n) != labelled_.end()) return true;
    }
    return false;
  }

  static bool AncestorPath(std::string_view path, ParseGraphNode* node) {
    ParseGraphNode* current = node;
    size_t at = 0;
    while (true) {
      while (at < path.size() && path[at] == ' ') ++at;
      if (at == path.size()) return true;
      size_t end = path.find(' ', at);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view name = path.substr(at, end - at);
      at = end;
      while (true) {
        ParseGraphNode* parent = ParentOf(current);
        if (!parent) return false;
        const std::string_view tag = TagName(parent);
        const bool match = name.ends_with('*') ? tag.starts_with(name.substr(0, name.size() - 1)) : tag == name;
        const bool primeRepeat = !match && parent->tag == current->tag && Primed(parent);
        current = parent;
        if (match) break;
        if (!primeRepeat) return false;
      }
    }
  }

  static bool Edge(std::string_view name, ParseGraphNode* node, bool right) {
    for (ParseGraphNode* n = node;;) {
      ParseGraphNode* parent = ParentOf(n);
      if (right) {
        if (n->nextSibling) return false;
      } else if (parent) {
        for (ParseGraphNode* s = parent->firstChild; s && s != n; s = s->nextSibling) {
          if (s->tag != kTagGone) return false;
        }
      }
      if (!parent) return name.empty();
      if (name == "*" || (!name.empty() && EdgeNameMatch(name, parent))) return true;
      n = parent;
    }
  }

  static bool ChildCount(const char* text, const ParseGraphNode* node) {
    const std::string_view t = text;
    const int n = std::atoi(text);
    int count = 0;
    for (const ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) count += Present(c) ? 1 : 0;
    if (t.ends_with('+')) return count >= n;
    if (t.ends_with('-')) return count <= n;
    return count == n;
  }

  void Act() {
    // Copies of bound nodes kept for insertion; one never inserted stays in the tree's arena.
    ParseGraphNode* registers[kRegisterCount] = {};
    const auto& items = table_.Data().items;
    for (int k = 0; k < row_.entryCount; ++k) {
      const PatternEntry& entry = Entry(k);
      if (!bound_[k]) continue;
      for (uint32_t i = entry.firstItem; i < entry.firstItem + entry.itemCount; ++i) {
        if (items[i].kind != 20 || (items[i].flags & kItemAction)) continue;
        const int n = std::atoi(table_.Text(items[i].text));
        if (n >= 1 && n <= kRegisterCount) {
          ParseGraphNode* copy = ParseGraphNode::CloneNode(*bound_[k]);
          copy->SetFirstChild(ParseGraphNode::CloneTree(bound_[k]->firstChild));
          registers[n - 1] = copy;
        }
      }
    }
    for (int k = 0; k < row_.entryCount; ++k) {
      const PatternEntry& entry = Entry(k);
      ParseGraphNode* b = bound_[k];
      if (!b) continue;
      for (uint32_t i = entry.firstItem; i < entry.firstItem + entry.itemCount; ++i) {
        const TransferItem& item = items[i];
        if (!(item.flags & kItemAction)) continue;
        if (item.flags & (kItemInsertAfter | kItemInsertBefore)) {
          const bool before = item.flags & kItemInsertBefore;
          if (before && !b->holder) continue;  // the root has no place to take
          const int n = std::atoi(table_.Text(item.text));
          ParseGraphNode* x = (item.kind == 21 && n >= 1 && n <= kRegisterCount && registers[n - 1])
                                  ? std::exchange(registers[n - 1], nullptr)
                                  : b->Arena().NewNode();
          if (before) {
            b->InsertBefore(x);
          } else {
            ParseGraphNode* rest = b->DetachNextSibling();
            b->SetNextSibling(x);
            x->SetNextSibling(rest);
          }
          b = x;
        }
        Perform(item, b);
      }
    }
  }

  void Perform(const TransferItem& item, ParseGraphNode* b) {
    const char* t = table_.Text(item.text);
    switch (item.kind) {
      case 1:
        // A cleared node raises its new tag like any retagged node, so later rows testing
        // [tag=GONE] are reached.
        triggers_.Raise(TriggerDictionary::kTag, t);
        if (std::strcmp(t, "GONE") == 0) {
          Clear(b);
        } else {
          b->tag = std::max(0, ActiveGrammarCodeNames().Find(t));
        }
        break;
      case 2: {
        char* target = b->featureText[item.operand];
        for (size_t i = 0; t[i] && target[i]; ++i) {
          if (!(t[i] == '&' || t[i] == '*' || t[i] == '@' || (t[i] >= 'X' && t[i] <= 'Z'))) target[i] = t[i];
        }
        break;
      }
      case 11:
        triggers_.Raise(TriggerDictionary::kCategory, t);
        b->textKind = JapaneseSymbolIndex(t);
        break;
      case 12:
        ReplaceEnding(b->text, t, table_.SecondText(item));
        triggers_.Raise(TriggerDictionary::kJapanese, b->text);
        break;
      case 13:
        if (options_[kOptionShowGlom] == 0 && std::strcmp(t, kGlomMark) == 0) break;
        triggers_.Raise(TriggerDictionary::kJapanese, t);
        b->text = t;
        break;
      case 19:
        if (std::string_view(b->text).starts_with(t)) b->text.replace(0, std::strlen(t), table_.SecondText(item));
        triggers_.Raise(TriggerDictionary::kJapanese, b->text);
        break;
      case 27:
        b->text = JapanesePatternSubstitute(t, table_.SecondText(item), b->text.c_str());
        triggers_.Raise(TriggerDictionary::kJapanese, b->text);
        break;
      case 14:
      case 15:
      case 17:
      case 18:
      case 24:
      case 25:
      case 26:
      case 53: {
        const int n = std::atoi(t);
        if (n >= 1 && n <= 6) b->roleMarks |= static_cast<uint16_t>(1u << (16 - n));
        break;
      }
      default:  // 20, 21: nothing beyond the insertion
        break;
    }
  }

  // Replaces the ending `ending` of text by `replacement`; a text without that ending is kept
  // and gets only the part of the replacement beyond the ending's length in characters.
  static void ReplaceEnding(std::string& text, std::string_view ending, std::string_view replacement) {
    if (text.ends_with(ending) && IsCharBoundary(text, text.size() - ending.size())) {
      text.replace(text.size() - ending.size(), ending.size(), replacement);
    } else {
      text.append(replacement.substr(BytesOfChars(replacement, CharCount(ending))));
    }
  }

  static void Clear(ParseGraphNode* b) {
    ParseGraphNode::DropSubtree(b->firstChild);
    std::memset(b->featureText, 0, sizeof b->featureText);
    b->flags = b->roleMarks = b->ruleId = b->spanExtent = b->spanEnd = 0;
    b->outputStart = b->outputEnd = b->sourceStart = b->sourceEnd = ParseGraphNode::kNoPosition;
    b->text.clear();
    b->text2.clear();
    b->textKind = b->readingKind = 0;
    b->entryPair.reset();
    b->features = FeatureRecords{};
    b->tag = kTagGone;
  }

  const TransferRuleTable& table_;
  const TransferRow& row_;
  ParseGraphNode* root_;
  const TransferOptions& options_;
  TriggerSet& triggers_;
  const TransferBudget& budget_;
  const SemanticTables* semantics_;  // for the semantic-class tests; none: they fail
  ParseGraphNode* bound_[kMaxPatternEntries] = {};
  bool transparent5Skip_ = true;
  // The node the entry before the one under test matched (none for the first entry): a clause
  // test (kind 28) holds when the node under test lies in the same clause, so a search for a
  // tense, negation or style node neither leaves its clause nor takes one of a clause inside it.
  const ParseGraphNode* previous_ = nullptr;
  // The label of the row's last kind-25 test and the nodes it kept.
  std::string_view label_;
  std::vector<const ParseGraphNode*> labelled_;
  long steps_ = 0;
};

bool OptionsAllow(const TransferRow& row, const TransferOptions& options) {
  const int politeness = options[kOptionPoliteness], removeYou = options[kOptionRemoveYou];
  if ((row.gates & kGateDesu) && politeness != kPolitenessDesu) return false;
  if ((row.gates & kGateDa) && politeness != kPolitenessDa) return false;
  if ((row.gates & kGateDearu) && politeness != kPolitenessDearu) return false;
  if ((row.gates & kGateIncludeYou) && removeYou != 0) return false;
  if ((row.gates & kGateRemoveYou) && removeYou != 1) return false;
  for (int m = 0; m < kOptionMaskCount; ++m) {
    for (int b = 0; row.masks[m] >> b; ++b) {
      if (!(row.masks[m] >> b & 1)) continue;
      const MaskCondition c = OptionMaskCondition(m, b);
      if (c.option < 0 || options[c.option] != c.value) return false;
    }
  }
  return true;
}

}  // namespace

int ApplyTransferRules(ParseGraphNode* root, const TransferOptions& options, bool singleNodeOnly,
                       const TransferRuleTable& table, const TransferBudget& budget, const SemanticTables* semantics) {
  const TransferRuleView& data = table.Data();
  bool hasNumber = false;
  RowQueue queue(table, data.rows.size());
  TriggerSet triggers(data, queue);
  ForEachNode(root, [&](ParseGraphNode* n) {
    const char* tag = TagName(n);
    if (std::strstr(tag, "NUMBER")) hasNumber = true;
    triggers.Raise(TriggerDictionary::kTag, tag);
    triggers.Raise(TriggerDictionary::kHeadword, NodeHeadword(n, false));
    triggers.Raise(TriggerDictionary::kLemma, NodeHeadword(n, true));
    triggers.Raise(TriggerDictionary::kCategory, JapaneseSymbolName(n->textKind));
    triggers.Raise(TriggerDictionary::kJapanese, n->text);
  });
  const size_t rowCount = hasNumber ? data.rows.size() : data.generalRows;
  // Rows are visited in order; a rule's actions may raise codes that queue later rows.
  for (size_t r = queue.Next(0); r < rowCount; r = queue.Next(r + 1)) {
    const TransferRow& row = data.rows[r];
    if (singleNodeOnly && row.entryCount > 1) continue;
    bool raised = true;
    for (int t = 0; t < kTriggerSlots && row.triggers[t]; ++t) raised = raised && triggers.Has(row.triggers[t]);
    if (!raised || !OptionsAllow(row, options)) continue;
    RuleMatch(table, row, root, options, triggers, budget, semantics).ApplyOverTree();
  }
  return static_cast<int>(rowCount);
}

}  // namespace zr
