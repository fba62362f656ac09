// MarkupStateTables: open elements, matched ends and preceding tags of a recorded document.
#include "engine/markup/markup_state_tables.h"

#include <algorithm>
#include <unordered_set>

#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/char_types.h"

// Turns a token stream into entries kept in stream order and linked to their parents, with side
// maps by token serial for the queries. Record is the one way in: it settles a waiting tag, closes
// what the token ends and appends an entry under current_, the innermost open element. When
// elements close, LinkTagsWithoutText follows the tags that had no text after them, so that a
// later word can lead back to them through precedingTags_. Entries point at each other by address,
// so the deques may grow at the back and lose their front, but kept entries must not move.
// ForgetBefore cuts the record and RestoreOpenTags starts it anew.
MarkupStateTables::MarkupStateTables(const MarkupTags* markupTags, TokenTextTable* tokenTexts,
                                     TokenIdAllocator* tokenIdAllocator)
    : markupTags_(markupTags), tokenTexts_(tokenTexts), tokenIdAllocator_(tokenIdAllocator) {}

// The view points at the table's own units and is no copy. With a null table every lookup fails,
// so no token counts as parsed markup.
bool MarkupStateTables::TextOf(TokenValue token, std::u16string_view& text) const {
  const WCHAR* units = nullptr;
  size_t length = 0;
  if (tokenTexts_ == nullptr || !tokenTexts_->FindText(token, &units, &length)) return false;
  text = std::u16string_view(units, length);
  return true;
}

// kind may be read only after a true result; callers rely on the order of their && for this.
bool MarkupStateTables::ParsedMarkup(TokenValue token, MarkupKind& kind) const {
  std::u16string_view text;
  return IsMarkup(token) && TextOf(token, text) && markupTags_->ParseMarkup(text.data(), text.size(), nullptr, &kind);
}

bool MarkupStateTables::IsBlank(TokenValue token) const {
  BYTE kind = TokenKindOf(token);
  if (kind == kNewline || kind == kSpace || kind == kTab) return true;
  std::u16string_view text;
  if (kind != kWord || !TextOf(token, text)) return false;
  // all_of holds for an empty range, so a word with an empty text is blank, while a word whose
  // text is missing is not.
  return std::all_of(text.begin(), text.end(), [](char16_t unit) { return zr::iswspace(unit); });
}

bool MarkupStateTables::IsOpenStartTag(TokenValue token) const {
  MarkupKind kind;
  std::u16string_view text;
  return ParsedMarkup(token, kind) && kind == MarkupKind::kStart && TextOf(token, text) &&
         !markupTags_->IsEmptyElementMarkup(text);
}

bool MarkupStateTables::IsEmptyMarkup(TokenValue token) const {
  std::u16string_view text;
  return IsMarkup(token) && TextOf(token, text) && markupTags_->IsEmptyElementMarkup(text);
}

bool MarkupStateTables::IsEndTag(TokenValue token) const {
  MarkupKind kind;
  return ParsedMarkup(token, kind) && kind == MarkupKind::kEnd;
}

void MarkupStateTables::LinkPending(TokenValue token) {
  // emplace keeps an existing link, so the first tag linked to a token wins.
  precedingTags_.emplace(TokenSerialOf(token), pendingTag_);
  // Kind 0 is what IsPending reads as nothing waiting.
  pendingTag_ = WithTokenKind(pendingTag_, 0);
}

void MarkupStateTables::Record(TokenValue token) {
  // Blanks leave the tag waiting, so white space between a tag and the next word does not take the
  // link.
  if (IsPending() && !IsBlank(token)) LinkPending(token);
  MarkupKind kind;
  if (IsOpenStartTag(token)) {
    CloseElementsNotContaining(token);
    // Closing elements may have set pendingTag_ again, after the check at the top. It must be
    // settled here, before the new tag becomes current_.
    if (IsPending()) LinkPending(token);
    OpenElement(token);
  } else if (TokenKindOf(token) == 0 || IsEmptyMarkup(token) ||
             (ParsedMarkup(token, kind) && kind == MarkupKind::kReference)) {
    OpenEmptyElement(token);
  } else if (IsEndTag(token)) {
    CloseElement(token);
  } else {
    AppendEntry(token);
  }
}

// Gives the new entry the index End(), its place since the start of the record, which stays the
// same when the front is cut. The pointer returned stays good because a deque does not move its
// elements on push_back.
MarkupStateTables::Entry* MarkupStateTables::AppendEntry(TokenValue token, bool opening) {
  Entry* parent = current_;
  uint32_t depth = parent == nullptr ? 1 : parent->depth + 1;
  // With the innermost element at depth 128, a new element would get 129; it takes that element's
  // parent and depth 128 instead. The parent is not null here, as a depth above kMaxDepth needs
  // one. Entries that are not opened may still sit one level deeper.
  if (opening && depth > kMaxDepth) {
    parent = parent->parent;
    depth = kMaxDepth;
  }
  entries_.push_back({token, parent, depth, End(), false});
  Entry* entry = &entries_.back();
  bySerial_[TokenSerialOf(token)] = entry;
  return entry;
}

void MarkupStateTables::OpenEmptyElement(TokenValue token) {
  // Two empty elements in a row become siblings: the second gets the parent of the first, so a
  // long run of them does not deepen the path.
  if (current_ != nullptr && current_->empty) {
    LinkTagsWithoutText(current_);
    current_ = current_->parent;
  }
  OpenElement(token);
  current_->empty = true;
}

// Closes from the innermost element outwards until one can contain the token. An element whose
// text is missing cannot be shown to contain it and is closed; a current element or token that is
// not markup stops the walk.
void MarkupStateTables::CloseElementsNotContaining(TokenValue token) {
  while (current_ != nullptr) {
    if (!IsMarkup(current_->token) || !IsMarkup(token)) return;
    std::u16string_view currentText, text;
    if (TextOf(current_->token, currentText) && TextOf(token, text) && markupTags_->CanContain(currentText, text)) {
      return;
    }
    LinkTagsWithoutText(current_);
    current_ = current_->parent;
  }
}

// Looks outwards from current_ for the start tag this end tag matches. If none is found, nothing
// is appended and the open elements stay as they were.
void MarkupStateTables::CloseElement(TokenValue endToken) {
  std::u16string_view endText;
  bool endHasText = IsMarkup(endToken) && TextOf(endToken, endText);
  for (Entry* e = current_; e != nullptr; e = e->parent) {
    std::u16string_view text;
    if (!IsMarkup(e->token) || !TextOf(e->token, text)) continue;
    if (endHasText && markupTags_->IsMatchingEndTag(text, endText)) {
      // The end tag goes under the old current_, so that ResolveClosedElements sees every element
      // between it and its start tag. The entry and the match must both exist before
      // LinkTagsWithoutText, which looks them up.
      Entry* end = AppendEntry(endToken);
      matchedEnds_.emplace(TokenSerialOf(e->token), endToken);
      LinkTagsWithoutText(e);
      current_ = end;
      ResolveClosedElements();
      return;
    }
    // An end tag does not reach past a container required for it, so it cannot close an element
    // further out.
    if (endHasText && markupTags_->IsRequiredContainer(text, endText)) return;
  }
}

bool MarkupStateTables::IsBlock(TokenValue token) const {
  std::u16string_view text;
  if (!IsMarkup(token) || !TextOf(token, text)) return false;
  const MarkupTagInfo* entry = markupTags_->FindTagEntry(text);
  return entry != nullptr && entry->breaking;
}

// Decides which elements on the path from the root to current_ are closed, then makes the
// innermost one left open current_, or null if none is. For the path UL, LI, /UL with LI breaking,
// /UL matches UL, LI is closed with it, and current_ becomes null.
void MarkupStateTables::ResolveClosedElements() {
  std::vector<Entry*> path;
  for (Entry* e = current_; e != nullptr; e = e->parent) path.push_back(e);
  std::reverse(path.begin(), path.end());
  std::vector<bool> closed(path.size(), false);
  for (size_t n = path.size(); n-- > 0;) {
    if (closed[n]) continue;
    // Only an end tag closes others, so the first entry still open that is not one ends the
    // search.
    if (!IsEndTag(path[n]->token)) break;
    std::u16string_view endText;
    TextOf(path[n]->token, endText);
    for (size_t i = n; i-- > 0;) {
      std::u16string_view text;
      bool hasText = TextOf(path[i]->token, text);
      if (hasText && markupTags_->IsMatchingEndTag(text, endText)) {
        closed[i] = closed[n] = true;
        // A block inside the element the end tag closes ends with it (a list item left open
        // before its list's end tag); an inline element left open stays open, as browsers open
        // it again after the end tag.
        for (size_t j = i + 1; j < n; ++j) closed[j] = closed[j] || IsBlock(path[j]->token);
        break;
      }
      // An element passed on the way to the match is closed if it cannot contain the end tag,
      // whether or not it is a block.
      if (!hasText || !markupTags_->CanContain(text, endText)) closed[i] = true;
    }
    current_ = nullptr;
    for (size_t k = path.size(); k-- > 0;) {
      if (!closed[k]) {
        current_ = path[k];
        break;
      }
    }
  }
}

// Walks back from the last entry to the closing one and links each tag to the entry after it. For
// B, /B and then a word: /B gets B as its preceding tag, and /B itself becomes pending until
// Record links it to the word. CollectPrecedingTags on the word then gives B, /B.
void MarkupStateTables::LinkTagsWithoutText(const Entry* closing) {
  // Walking back from the last entry, nextNonBlank is the first entry after the one at hand
  // that is not blank (End() when there is none).
  std::unordered_map<size_t, size_t> nextNonBlankAfter;
  size_t nextNonBlank = End();
  // An element opened before the forgotten part ends its walk at the first entry kept, which is a
  // sentence end.
  const size_t lowest = std::max(closing->index, base_);
  for (size_t k = End(); k-- > lowest;) {
    const Entry& t = At(k);
    BYTE kind = TokenKindOf(t.token);
    // Text or a sentence end stops the walk, since tags before it do not stand directly before
    // what comes next.
    if (kind == kEndOfSentence || (IsTextTokenKind(kind) && kind != kNewline && kind != kSpace && kind != kTab)) return;
    nextNonBlankAfter[k] = nextNonBlank;
    bool openStart = IsOpenStartTag(t.token);
    if (openStart || IsEmptyMarkup(t.token) || kind == 0) {
      // Nothing but blanks follows, so the tag has to wait for a token that is not recorded yet.
      if (nextNonBlank == End()) {
        pendingTag_ = t.token;
      } else {
        precedingTags_.emplace(TokenSerialOf(At(nextNonBlank).token), t.token);
      }
      auto end = matchedEnds_.find(TokenSerialOf(t.token));
      // The walk links start tags and empty elements by themselves; a matched end tag is linked
      // here, through its start tag, to the entry after it.
      if (openStart && end != matchedEnds_.end()) {
        auto endEntry = bySerial_.find(TokenSerialOf(end->second));
        if (endEntry != bySerial_.end() && endEntry->second->index > k) {
          size_t after = nextNonBlankAfter.count(endEntry->second->index) != 0
                             ? nextNonBlankAfter[endEntry->second->index]
                             : End();
          if (after == End()) {
            pendingTag_ = end->second;
          } else {
            precedingTags_.emplace(TokenSerialOf(At(after).token), end->second);
          }
        }
      }
    }
    if (!IsBlank(t.token)) nextNonBlank = k;
    // A closing entry that is a copy in pinned_ is never met here; the lower bound ends the walk
    // for it.
    if (&t == closing) return;
  }
}

const MarkupStateTables::Entry* MarkupStateTables::FindEntry(TokenValue token) const {
  auto found = bySerial_.find(TokenSerialOf(token));
  return found == bySerial_.end() ? nullptr : found->second;
}

bool MarkupStateTables::GetElementPath(TokenValue token, std::vector<TokenValue>& path) const {
  const Entry* entry = FindEntry(token);
  if (entry == nullptr) return false;
  path.clear();
  // Starts at the parent, so the token itself is not part of its path.
  for (const Entry* e = entry->parent; e != nullptr; e = e->parent) path.push_back(e->token);
  std::reverse(path.begin(), path.end());
  return true;
}

bool MarkupStateTables::FindMatchedEnd(TokenValue startToken, TokenValue& end) const {
  auto found = matchedEnds_.find(TokenSerialOf(startToken));
  if (found == matchedEnds_.end()) return false;
  end = found->second;
  return true;
}

bool MarkupStateTables::FindPrecedingTag(TokenValue token, TokenValue& tag) const {
  auto found = precedingTags_.find(TokenSerialOf(token));
  if (found == precedingTags_.end()) return false;
  tag = found->second;
  return true;
}

// Follows links from tag to tag, then appends them reversed. The set of serials, which begins with
// the token itself, ends the walk if links form a ring.
bool MarkupStateTables::CollectPrecedingTags(TokenValue token, std::vector<TokenValue>& out) const {
  std::vector<TokenValue> chain;
  std::unordered_set<uint32_t> seen{TokenSerialOf(token)};
  TokenValue tag;
  while (chain.size() < kMaxPrecedingTags && FindPrecedingTag(token, tag) && seen.insert(TokenSerialOf(tag)).second) {
    chain.push_back(tag);
    token = tag;
  }
  if (chain.empty()) return false;
  out.insert(out.end(), chain.rbegin(), chain.rend());
  return true;
}

// Start tags are matched by the recorded pair, not by name, searching from the back. An end tag
// whose start tag is not in the list is dropped alone; start tags without their end tag stay, in
// order.
void MarkupStateTables::RemoveClosedPairs(std::vector<TokenValue>& tokens) const {
  std::vector<TokenValue> kept;
  for (TokenValue token : tokens) {
    if (!IsEndTag(token)) {
      kept.push_back(token);
      continue;
    }
    for (size_t i = kept.size(); i-- > 0;) {
      auto end = matchedEnds_.find(TokenSerialOf(kept[i]));
      if (end != matchedEnds_.end() && TokenSerialOf(end->second) == TokenSerialOf(token)) {
        kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  tokens.swap(kept);
}

std::vector<TokenValue> MarkupStateTables::GetSentenceTokens(TokenValue endToken) const {
  std::vector<TokenValue> tokens;
  const Entry* end = FindEntry(endToken);
  if (end == nullptr) return tokens;
  // Leaves out endToken itself. For an entry already cut off, index is below base_ and the loop
  // does not run.
  for (size_t k = end->index; k-- > base_;) {
    if (TokenKindOf(At(k).token) == kEndOfSentence) break;
    tokens.push_back(At(k).token);
  }
  std::reverse(tokens.begin(), tokens.end());
  return tokens;
}

std::vector<TokenValue> MarkupStateTables::GetOpenTags() {
  std::vector<TokenValue> tags;
  // With nothing open the list is empty and has no marker either.
  if (current_ == nullptr) return tags;
  GetElementPath(current_->token, tags);
  tags.push_back(current_->token);
  if (!IsPending()) {
    // Each call that adds a marker takes a new token id; the marker is not recorded.
    TokenValue marker = tokenIdAllocator_->NewTokenId(kWord);
    if (tokenTexts_ != nullptr) tokenTexts_->SetText(marker, u"");
    tags.push_back(marker);
  }
  return tags;
}

std::vector<std::u16string> MarkupStateTables::GetOpenTagTexts() {
  std::vector<std::u16string> texts;
  for (TokenValue token : GetOpenTags()) {
    std::u16string_view text;
    // Tokens without a text are left out, so the result can be shorter than GetOpenTags.
    if (!TextOf(token, text)) continue;
    size_t start = 0;
    while (start < text.size() && zr::iswspace(text[start])) ++start;
    texts.emplace_back(text.substr(start));
  }
  return texts;
}

// Copies the open elements, redirects every pointer to the copies, and only then drops the old
// entries; erasing sooner would leave parents, bySerial_ and current_ pointing at freed entries.
void MarkupStateTables::ForgetBefore(TokenValue sentenceEnd) {
  const Entry* boundary = FindEntry(sentenceEnd);
  if (boundary == nullptr || TokenKindOf(sentenceEnd) != kEndOfSentence || boundary->index < base_) return;
  const size_t drop = boundary->index - base_;
  if (drop == 0) return;
  // The elements open at the boundary are copied out of the part that goes; every entry kept
  // that hangs below one of them is moved to the copy.
  std::deque<Entry> pinned;
  std::unordered_map<const Entry*, Entry*> moved;
  std::vector<const Entry*> chain;
  for (const Entry* e = boundary->parent; e != nullptr; e = e->parent) chain.push_back(e);
  // Outermost first, so a parent's copy is already in moved when its child asks for it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Entry copy = **it;
    copy.parent = copy.parent ? moved.at(copy.parent) : nullptr;
    pinned.push_back(copy);
    moved[*it] = &pinned.back();
  }
  for (size_t k = 0; k < drop; ++k) {
    uint32_t serial = TokenSerialOf(entries_[k].token);
    auto copy = moved.find(&entries_[k]);
    // An element still open keeps its serial and any matched end, but its preceding tag goes like
    // the others.
    if (copy == moved.end()) {
      bySerial_.erase(serial);
      matchedEnds_.erase(serial);
    }
    precedingTags_.erase(serial);
  }
  // Copies from an earlier cut that are no longer open at this boundary are forgotten now.
  for (const Entry& old : pinned_) {
    if (!moved.count(&old)) {
      bySerial_.erase(TokenSerialOf(old.token));
      matchedEnds_.erase(TokenSerialOf(old.token));
    }
  }
  for (auto& [old, copy] : moved) bySerial_[TokenSerialOf(copy->token)] = copy;
  for (size_t k = drop; k < entries_.size(); ++k) {
    auto copy = entries_[k].parent ? moved.find(entries_[k].parent) : moved.end();
    if (copy != moved.end()) entries_[k].parent = copy->second;
  }
  if (auto copy = moved.find(current_); copy != moved.end()) current_ = copy->second;
  entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(drop));
  // Keeps At right for the old indexes: with base_ 0 and the boundary at index 5, five entries go,
  // base_ becomes 5, and At(5) is the new front.
  base_ += drop;
  // Moving the deque keeps its elements in place, so pointers to the copies stay good. It comes
  // last because moved may hold addresses inside the old pinned_.
  pinned_ = std::move(pinned);
}

// Drops the whole record and feeds the texts through Record as new tokens. Indexes start at 0
// again, and tokens recorded earlier are unknown afterwards. Texts that are not empty and do not
// parse are skipped.
void MarkupStateTables::RestoreOpenTags(const std::vector<std::u16string>& texts) {
  entries_.clear();
  pinned_.clear();
  base_ = 0;
  bySerial_.clear();
  matchedEnds_.clear();
  precedingTags_.clear();
  current_ = nullptr;
  pendingTag_ = WithTokenKind(pendingTag_, 0);
  std::vector<std::pair<TokenValue, std::u16string>> restored;
  for (const std::u16string& text : texts) {
    BYTE kind;
    MarkupKind markup;
    if (text.empty()) {
      kind = kWord;
    } else if (!markupTags_->ParseMarkup(text.data(), text.size(), nullptr, &markup)) {
      continue;
    } else {
      kind = markup == MarkupKind::kEnd         ? kEndMarkup
             : markup == MarkupKind::kReference ? kReferenceMarkup
                                                : kStartMarkup;
    }
    TokenValue token = tokenIdAllocator_->NewTokenId(kind);
    // The text must be set before Record, which tells tags apart by their text.
    if (tokenTexts_ != nullptr) tokenTexts_->SetText(token, text);
    Record(token);
    restored.emplace_back(token, text);
  }
  for (size_t q = 0; q < restored.size(); ++q) {
    for (size_t r = q + 1; r < restored.size(); ++r) {
      if (markupTags_->IsMatchingEndTag(restored[q].second, restored[r].second)) {
        // Adds pairs by text that recording did not match; emplace keeps a match already made, and
        // otherwise the nearest later end tag.
        matchedEnds_.emplace(TokenSerialOf(restored[q].first), restored[r].first);
      }
    }
  }
  // The sentence end keeps the restored tags out of the first new sentence, as GetSentenceTokens
  // and LinkTagsWithoutText both stop at it.
  Record(tokenIdAllocator_->NewTokenId(kEndOfSentence));
}
