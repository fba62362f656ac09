// Parsing, matching and applying dictionary phrase rules.
#include "engine/generation/phrase_rules.h"

#include <algorithm>

#include "engine/common/japanese_symbols.h"
#include "engine/common/sjis_text.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/generation/tree_links.h"

namespace zr {
namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsUpper(c) || IsLower(c) || IsDigit(c); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A cursor over the rule text that never reads past its end ('\0' there).
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  // Does nothing at the end of the text, so the callers can step over an expected bracket without
  // checking that it is there.
  void Skip() {
    if (!AtEnd()) ++pos_;
  }
  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(text_[pos_])) ++pos_;
  }
  // Characters up to `close` (skipped too), Shift-JIS aware; cut to `limit` bytes.
  std::string Until(char close, size_t limit) {
    std::string out;
    while (!AtEnd() && text_[pos_] != close) {
      // A double-byte character is taken whole, because its second byte may have the value of '}'
      // and would otherwise end the text early.
      size_t n = IsSJISLeadByte(static_cast<unsigned char>(text_[pos_])) && pos_ + 1 < text_.size() ? 2 : 1;
      if (out.size() + n <= limit) out.append(text_.substr(pos_, n));
      pos_ += n;
    }
    Take(close);
    return out;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

void Append(std::string& out, char c, size_t limit) {
  if (out.size() < limit) out += c;
}

void TrimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

void ReadAction(Reader& in, PhraseElement& e) {
  e.operation = PhraseElement::kInsertAfter;
  switch (in.Peek()) {
    case '#': e.operation = PhraseElement::kItself; break;
    case '+': e.operation = PhraseElement::kInsertWithChild; break;
    case '-': e.operation = PhraseElement::kInsertWithChild2; break;
    case '=': e.operation = PhraseElement::kLastChild; break;
    default: break;
  }
  // Steps over the operator, whatever it was; a character not listed above counts as an insertion
  // after the node.
  in.Skip();
  if (in.Peek() != ':') {
    std::string tagName, text;
    const bool tagFirst = IsUpper(in.Peek());
    bool inText = !tagFirst;
    while (IsAlnum(in.Peek()) || in.Peek() == ' ' || in.Peek() == '-') {
      // A hyphen before a small letter ends the tag name and becomes the first character of the
      // text: "N-wo" gives the tag "N" and the text "-wo". Before a capital it stays part of the
      // name.
      if (!inText && in.Peek() == '-' && IsLower(in.Peek(1))) inText = true;
      Append(inText ? text : tagName, in.Peek(), inText ? PhraseElement::kMaxActionText : PhraseElement::kMaxName);
      in.Skip();
    }
    TrimRight(tagName);
    TrimRight(text);
    e.actionText = text;
    // A name that is not found becomes 0, which leaves the node's tag as it is.
    if (!tagName.empty()) e.newTag = std::max(0, ActiveGrammarCodeNames().Find(tagName.c_str()));
  }
  in.SkipSpace();
  if (in.Take('<')) e.angleText = in.Until('>', PhraseElement::kMaxAngle);
  in.SkipSpace();
  if (in.Take(':')) {
    std::string category;
    while (IsAlnum(in.Peek())) {
      Append(category, in.Peek(), PhraseElement::kMaxName);
      in.Skip();
    }
    const int index = category.empty() ? 0 : JapaneseSymbolIndex(category.c_str());
    // Once the colon is there the category is set in any case: a missing or unknown name gives 1,
    // not the 0 that would keep the old one.
    e.newCategory = index > 0 ? index : 1;
  }
}

void ReadElement(Reader& in, PhraseElement& e) {
  in.SkipSpace();
  int questions = 0;
  while (in.Take('?')) ++questions;
  if (questions >= 2) e.repetition = PhraseElement::kGap;
  if (questions == 1) e.repetition = PhraseElement::kZeroOrMore;
  const char c = in.Peek();
  if (in.Take(':')) {
    e.kind = PhraseElement::kCategory;
  } else if (IsUpper(c) || IsDigit(c) || c == '*') {
    e.kind = PhraseElement::kTagName;
    // A star before the name asks for a match at the end of the subject, one after it (read below)
    // for a match at its beginning.
    e.suffix = in.Take('*');
  } else if (IsLower(c)) {
    e.kind = PhraseElement::kHeadword;
  }
  while (IsAlnum(in.Peek()) || in.Peek() == '-' || in.Peek() == '_') {
    const char n = in.Peek() == '_' && e.kind == PhraseElement::kHeadword ? ' ' : in.Peek();
    Append(e.name, n, PhraseElement::kMaxName);
    in.Skip();
  }
  e.prefix = in.Take('*');
  e.primed = in.Take('\'');
  if (in.Take('{')) {
    in.SkipSpace();
    e.braced = in.Until('}', PhraseElement::kMaxBraced);
  }
  in.SkipSpace();
  if (in.Take(':')) {
    in.SkipSpace();
    ReadAction(in, e);
  }
  in.SkipSpace();
  // Steps over the closing bracket without checking it. Together with the skip of the opening one,
  // this makes each round of ParsePhraseRule consume something, so malformed text cannot keep its
  // loop running.
  in.Skip();
  in.SkipSpace();
}

int TagCode(const char* name) { return ActiveGrammarCodeNames().Find(name); }

bool IsPassedOver(const ParseGraphNode& node) {
  // Looked up once, at the first call, so the codes are those of the names active at that moment.
  static const int kSkip = TagCode("5SKIP"), kCloseQ = TagCode("CLOSEQ"), kGone = TagCode("GONE"),
                   kOpenQ = TagCode("OPENQ");
  return node.tag == kSkip || node.tag == kCloseQ || node.tag == kGone || node.tag == kOpenQ;
}

std::string ElementSubject(const PhraseElement& e, const ParseGraphNode& node, bool& ok) {
  ok = true;
  switch (e.kind) {
    case PhraseElement::kTagName: return GrammarCodeName(node.tag);
    case PhraseElement::kHeadword:
      if (!node.entryPair || node.entryPair->finePOS.IsNull()) {
        // Without a dictionary entry there is no headword to compare, and the element must fail
        // instead of being compared with an empty string.
        ok = false;
        return "";
      }
      return node.entryPair->finePOS.GetEntry().GetHeadword();
    case PhraseElement::kCategory: return JapaneseSymbolName(node.textKind);
    default: return "";
  }
}

bool ElementMatches(const PhraseElement& e, const ParseGraphNode& node) {
  bool ok = false;
  const std::string subject = ElementSubject(e, node, ok);
  if (!ok) return false;
  // An element with no kind and no name matches any node; the other conditions of the rule then do
  // the selecting.
  if (e.kind == PhraseElement::kNone) return e.name.empty();
  if (e.suffix) return FindSuffixOnCharBoundary(subject.c_str(), e.name.c_str()) != nullptr;
  if (e.prefix) return subject.compare(0, e.name.size(), e.name) == 0;
  return subject == e.name;
}

// The node before `node` in document order at its own level or, at a first child, before its
// nearest ancestor that has a previous sibling; null past the root.
ParseGraphNode* Previous(const ParseGraphNode* node) {
  while (node->holder && node->IsFirstChild()) node = node->holder;
  return node->holder;  // a previous sibling links this node as its next sibling
}

class Matcher {
 public:
  explicit Matcher(PhraseRule& rule) : rule_(rule), levels_(rule.count + 1) {}

  // Matches the elements from the last to the first while walking backwards from `from`, and
  // backtracks when the rest of the rule does not fit. Level k stands for element count - k, so
  // reaching levels_ means that every element has been placed.
  bool Search(int level, ParseGraphNode* from) {
    if (level == levels_) return true;
    if (!ParentOf(from)) return false;
    const PhraseElement& e = rule_.elements[rule_.count - level];
    const bool zeroOrMore = e.repetition == PhraseElement::kZeroOrMore;
    // The shortest reading is tried first: the element is left out, and only if the rest then
    // fails does it take a node and stay at the same level for more.
    if (zeroOrMore && Search(level + 1, from)) return true;
    const int following = zeroOrMore ? level : level + 1;
    for (ParseGraphNode* c = Previous(from); c;) {
      if (ElementMatches(e, *c) && Search(following, c)) {
        // Bound only after the rest has matched, so failed attempts leave nothing behind.
        // Zero-or-more elements are never bound, and their actions are therefore never applied.
        if (!zeroOrMore) rule_.bound[level] = c;
        return true;
      }
      // A node that does not fit is passed over whole if it is of a skipped tag, otherwise entered
      // from its last child; only a gap element may step past an ordinary leaf.
      if (IsPassedOver(*c)) {
        c = Previous(c);
      } else if (c->firstChild) {
        c = LastChild(c);
      } else if (e.repetition == PhraseElement::kGap) {
        c = Previous(c);
      } else {
        return false;
      }
    }
    return false;
  }

 private:
  PhraseRule& rule_;
  int levels_;
};

void ApplyActions(PhraseRule& rule) {
  for (int level = 1; level <= rule.count; ++level) {
    const PhraseElement& e = rule.elements[rule.count - level];
    ParseGraphNode* b = rule.bound[level];
    if (!b || e.operation == PhraseElement::kNoOperation) continue;
    ParseGraphNode* x = b;
    switch (e.operation) {
      case PhraseElement::kInsertAfter:
        x = b->Arena().NewNode();
        // The following siblings are detached first and hung on the new node, giving b, x, then
        // the old siblings; linking x to b first would lose them.
        x->SetNextSibling(b->DetachNextSibling());
        b->SetNextSibling(x);
        break;
      case PhraseElement::kInsertWithChild:
      case PhraseElement::kInsertWithChild2:
        x = b->Arena().NewNode();
        ParseGraphNode::InsertCopyWithChild(b, x, e.operation == PhraseElement::kInsertWithChild2);
        break;
      case PhraseElement::kLastChild:
        // A leaf has no last child, so the action falls on the bound node itself. "(for :=wo
        // :PostP)" on a leaf "for" thus gives that leaf the text "wo" and the new category.
        if (b->firstChild) x = LastChild(b);
        break;
      default: break;
    }
    if (e.newTag) x->tag = e.newTag;
    if (e.newCategory) x->textKind = e.newCategory;
    const std::string& text = e.angleText.empty() ? e.actionText : e.angleText;
    if (!text.empty()) x->text = text;
  }
}

void Visit(ParseGraphNode* node) {
  for (; node; node = node->nextSibling) {
    if (!node->text2.empty()) {
      PhraseRule rule;
      // The count must be tested: a text of blanks parses into a rule without elements, for which
      // the search would succeed at once.
      if (ParsePhraseRule(node->text2, rule) && rule.count > 0 && Matcher(rule).Search(1, node)) {
        // The nodes bound by the search lie before the carrier in document order and are never its
        // ancestors.
        rule.bound[0] = node;
        ApplyActions(rule);
      }
    }
    Visit(node->firstChild);
  }
}

}  // namespace

bool ParsePhraseRule(std::string_view text, PhraseRule& rule) {
  rule = PhraseRule{};
  Reader in(text);
  in.SkipSpace();
  while (!in.AtEnd()) {
    if (rule.count == PhraseRule::kMaxElements) {
      rule = PhraseRule{};
      return false;
    }
    in.Skip();  // the opening bracket
    ReadElement(in, rule.elements[rule.count++]);
  }
  return true;
}

void ApplyDictionaryPhraseRules(ParseGraphNode* root) { Visit(root); }

}  // namespace zr
