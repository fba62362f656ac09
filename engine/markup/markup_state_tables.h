// The record of a document's markup while a chain translates it: open elements, matched end
// tags and the tags that stand directly before words.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/markup/markup_tags.h"

class TokenIdAllocator;
class TokenTextTable;

// One per chain, fed by the state recorder and read by the annotator on the chain's thread.
// Every recorded token is an entry whose parent is the element that was innermost open when it
// came; empty elements (BR, IMG, references, declarations, comments) stay open until something
// closes them, so the words after them carry them in their path. References, declarations and
// comments may hold any element, so nothing closes them but the next empty element, which
// takes the place of the one before (as an implicit close) rather than nesting in it. Elements
// nest at most kMaxDepth deep: an element opened deeper takes the place of the innermost one
// (which is left without linking its tags). So a page of many unclosed or empty elements is
// recorded in linear time. Entries are found by serial through an index. A token whose text is
// missing counts as not markup.
class MarkupStateTables {
 public:
  static constexpr uint32_t kMaxDepth = 128;
  // CollectPrecedingTags follows at most this many links.
  static constexpr size_t kMaxPrecedingTags = 1024;

  // None of the pointers is owned; tokenTexts may be null.
  MarkupStateTables(const MarkupTags* markupTags, TokenTextTable* tokenTexts, TokenIdAllocator* tokenIdAllocator);
  MarkupStateTables(const MarkupStateTables&) = delete;
  MarkupStateTables& operator=(const MarkupStateTables&) = delete;

  // Adds one token of the source stream; an end tag that closes nothing is not recorded.
  void Record(TokenValue token);

  // The start tags enclosing a recorded token, outermost first; false when it is not recorded.
  bool GetElementPath(TokenValue token, std::vector<TokenValue>& path) const;
  bool FindMatchedEnd(TokenValue startToken, TokenValue& end) const;
  bool FindPrecedingTag(TokenValue token, TokenValue& tag) const;
  // The chain of tags directly before the token, farthest first; false (out unchanged) when none.
  bool CollectPrecedingTags(TokenValue token, std::vector<TokenValue>& out) const;
  // Drops every end tag and the start tag it closed from the list.
  void RemoveClosedPairs(std::vector<TokenValue>& tokens) const;
  // The recorded tokens of the sentence that ends at endToken (after the previous EndOfSentence).
  std::vector<TokenValue> GetSentenceTokens(TokenValue endToken) const;

  // The open elements, outermost first, then (when no tag waits for a word) an empty Word as a
  // marker; as texts, the marker is an empty string. RestoreOpenTags rebuilds the state from such
  // texts, so the state can be carried from one translation to the next.
  std::vector<TokenValue> GetOpenTags();
  // Forgets what was recorded before a recorded EndOfSentence, except the elements open there:
  // the tokens before it are no longer known (no path, no matched end, no preceding tags), and
  // everything from it on answers as before. So a reader that is done with the sentences up to
  // there keeps the record as small as the markup that is still open.
  void ForgetBefore(TokenValue sentenceEnd);
  std::vector<std::u16string> GetOpenTagTexts();
  void RestoreOpenTags(const std::vector<std::u16string>& texts);

 private:
  struct Entry {
    TokenValue token;
    Entry* parent;
    uint32_t depth;
    size_t index;
    bool empty;  // opened as an empty element
  };

  bool TextOf(TokenValue token, std::u16string_view& text) const;
  bool IsMarkup(TokenValue token) const { return markupTags_->IsMarkupToken(token); }
  // Markup with a text that parses; the kind when it does.
  bool ParsedMarkup(TokenValue token, MarkupKind& kind) const;
  bool IsBlank(TokenValue token) const;
  bool IsOpenStartTag(TokenValue token) const;
  bool IsEmptyMarkup(TokenValue token) const;
  bool IsEndTag(TokenValue token) const;
  bool IsPending() const { return TokenKindOf(pendingTag_) != 0; }
  void LinkPending(TokenValue token);

  // Appends an entry under the current element; an element opened (opening) below kMaxDepth
  // goes beside the innermost one instead.
  Entry* AppendEntry(TokenValue token, bool opening = false);
  void OpenElement(TokenValue token) { current_ = AppendEntry(token, true); }
  void OpenEmptyElement(TokenValue token);
  void CloseElementsNotContaining(TokenValue token);
  void CloseElement(TokenValue endToken);
  void ResolveClosedElements();
  // Whether the token is the start tag of a BREAKING element.
  bool IsBlock(TokenValue token) const;
  void LinkTagsWithoutText(const Entry* closing);
  const Entry* FindEntry(TokenValue token) const;
  // Entries by index since the start of the record; indexes below base_ are forgotten.
  Entry& At(size_t index) { return entries_[index - base_]; }
  const Entry& At(size_t index) const { return entries_[index - base_]; }
  size_t End() const { return base_ + entries_.size(); }

  const MarkupTags* markupTags_;
  TokenTextTable* tokenTexts_;
  TokenIdAllocator* tokenIdAllocator_;
  std::deque<Entry> entries_;
  size_t base_ = 0;
  std::deque<Entry> pinned_;  // the elements open where the record was last cut
  std::unordered_map<uint32_t, Entry*> bySerial_;
  std::map<uint32_t, TokenValue> matchedEnds_;
  std::map<uint32_t, TokenValue> precedingTags_;
  TokenValue pendingTag_ = kEmptyTokenSlot;
  Entry* current_ = nullptr;
};
