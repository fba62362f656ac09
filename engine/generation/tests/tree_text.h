// Small parse trees written as text for the transfer tests, and their rendering back to text.
//   node := TAG ['=' text] ['@' headword ['>' lemma]] ['/' category] ['!'] ['(' node* ')']
// Texts are UTF-8 here and Shift-JIS in the tree; '!' sets the prime mark.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/common/japanese_symbols.h"
#include "engine/dictionary/dictionary.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/parser/parse_graph_node.h"
#include "platform/kernel/code_pages.h"

namespace fixture {

using zr::ParseGraphNode;

// A tree read from text, with the arena that owns its nodes.
class Tree {
 public:
  ParseGraphNode* get() const { return root_; }
  ParseGraphNode* operator->() const { return root_; }

 private:
  friend class TreeReader;
  // Held by pointer so that the arena keeps its address when the Tree is moved; the reader's raw
  // pointer and the nodes depend on that address.
  std::unique_ptr<zr::ParseNodeArena> nodes_ = std::make_unique<zr::ParseNodeArena>();
  ParseGraphNode* root_ = nullptr;
};

class TreeReader {
 public:
  explicit TreeReader(std::string text) : text_(std::move(text)) { dictionary_.CreateTemporary(); }

  Tree Read() {
    // Starting again from the first character lets Read be called more than once, each call
    // filling a new arena.
    at_ = 0;
    Tree tree;
    nodes_ = tree.nodes_.get();
    tree.root_ = Node();
    return tree;
  }

 private:
  // A hyphen may be part of a name, as in NEG-ADV, but '>' ends one. A tag such as <<BAD>> can
  // therefore appear in rendered output but not be read back.
  static bool NameChar(char c) { return c && !std::strchr(" =@>/!()", c); }
  std::string Word() {
    const size_t start = at_;
    while (at_ < text_.size() && NameChar(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  void Spaces() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }
  FinePOS_EX Reading(const std::string& headword) {
    FinePOS_EX finePOS = dictionary_.AddEntry(headword).AddFinePOS();
    return finePOS;
  }

  // Reads one node and calls itself for the children, leaving at_ just past what it consumed.
  ParseGraphNode* Node() {
    ParseGraphNode* node = nodes_->NewNode();
    const std::string tag = Word();
    // An unknown name is looked up as a negative number and becomes tag 0.
    node->tag = std::max(0, zr::ActiveGrammarCodeNames().Find(tag.c_str()));
    // The marks are accepted in any order, and a repeated '=' or '/' overwrites the earlier value.
    while (at_ < text_.size() && std::strchr("=@/!", text_[at_])) {
      const char mark = text_[at_++];
      if (mark == '=') node->text = zr::FromUtf16(zr::Utf8ToUtf16(Word()), 932);
      if (mark == '/') node->textKind = zr::JapaneseSymbolIndex(Word().c_str());
      if (mark == '!') node->flags |= 1;
      if (mark == '@') {
        FinePOS_EX finePOS = Reading(Word());
        // '>' counts only directly after an '@' headword; the reading of the lemma then becomes
        // the base of the headword's reading.
        if (at_ < text_.size() && text_[at_] == '>') {
          ++at_;
          finePOS.SetBaseFinePOS(Reading(Word()));
        }
        node->entryPair = std::make_unique<zr::NodeReading>(zr::NodeReading{finePOS, {}});
      }
    }
    if (at_ < text_.size() && text_[at_] == '(') {
      ++at_;
      ParseGraphNode* last = nullptr;
      for (Spaces(); at_ < text_.size() && text_[at_] != ')'; Spaces()) {
        ParseGraphNode* child = Node();
        // Both setters return the child they linked, so last is the end of the chain after each
        // step.
        last = last ? last->SetNextSibling(child) : node->SetFirstChild(child);
      }
      ++at_;
    }
    return node;
  }

  std::string text_;
  size_t at_ = 0;
  zr::ParseNodeArena* nodes_ = nullptr;  // the arena of the tree being read
  Dictionary_EX dictionary_;
};

// TAG[=text][/category][!](children), children separated by spaces.
inline std::string Render(const ParseGraphNode* node) {
  // Codes from this limit up are printed as "#" and not looked up by name, so different
  // intermediate nodes look alike in the output. Readings set with '@' are not printed either.
  std::string out = node->tag >= zr::kFirstNonTableGrammarCode ? "#" : zr::GrammarCodeName(node->tag);
  if (!node->text.empty()) out += "=" + zr::Utf16ToUtf8(zr::ToUtf16(node->text, 932));
  if (node->textKind) out += std::string("/") + zr::JapaneseSymbolName(node->textKind);
  if (node->flags & 1) out += "!";
  if (node->firstChild) {
    out += "(";
    for (const ParseGraphNode* c = node->firstChild; c; c = c->nextSibling) {
      out += Render(c);
      if (c->nextSibling) out += " ";
    }
    out += ")";
  }
  return out;
}

}  // namespace fixture
