// The filter that finds where an HTML document's head ends and its body begins, and there
// inserts a BASE element naming the document's own location, so relative links of the
// translated page still resolve against the original.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/markup/markup_tags.h"
#include "engine/stream/pipeline_stages.h"

// Tokens of the head are held back until the body starts (or a BASE tag of the document, or
// EOF, comes), so the BASE element goes first in the head. Every location written into a tag is
// escaped and quoted. Optional rewrites, each off while its string is empty: markup inserted
// before the body start and after the first token that does not belong to the head, FRAME and
// IFRAME sources sent through a prefix, and in-page anchors made absolute. The tag table,
// allocator and text table are the chain's and not owned.
class HTMLStartOfBodyFilter : public Filter {
 public:
  HTMLStartOfBodyFilter(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context,
                        TokenTextTable* texts);

  TokenValue NextToken(TokenValue& token) override;

  // Empty: no BASE element; otherwise "http://" is put in front unless it begins with it.
  void SetBaseLocation(std::u16string_view location);
  const std::u16string& BaseLocation() const { return baseLocation_; }
  void SetHeadEndMarkup(std::u16string markup) { headEndMarkup_ = std::move(markup); }
  void SetBodyStartMarkup(std::u16string markup) { bodyStartMarkup_ = std::move(markup); }
  void SetDocumentLocation(std::u16string location) { documentLocation_ = std::move(location); }
  void SetFramePrefix(std::u16string host, std::u16string path) {
    framePrefixHost_ = std::move(host);
    framePrefixPath_ = std::move(path);
  }

 private:
  bool IsBodyStart(TokenValue token) const;
  bool IsStartTagNamed(TokenValue token, std::u16string_view name) const;
  void Enqueue(TokenValue token);
  void FlushHeld();
  void InsertBase();
  void InsertMarkup(const std::u16string& text);
  TokenValue NewToken(BYTE kind, std::u16string_view text);
  TokenValue HandleDocumentBase(TokenValue token);
  TokenValue RewriteAnchor(TokenValue token);
  TokenValue RewriteFrameSource(TokenValue token);

  const MarkupTags* markupTags_;
  std::u16string headEndMarkup_;
  std::u16string bodyStartMarkup_;
  std::u16string baseLocation_;
  std::u16string documentLocation_;
  std::u16string framePrefixHost_;
  std::u16string framePrefixPath_;
  bool inLeadingPart_ = true;
  bool bodyStarted_ = false;
  bool baseInserted_ = false;
  std::vector<TokenValue> heldTokens_;
  std::deque<TokenValue> outputQueue_;
};

// The value of the first attribute named `name` (any case) of a tag text, without quotes; false
// when the tag has none. An attribute without "=" has an empty value.
bool FindAttributeValue(std::u16string_view tagText, std::u16string_view name, size_t& valueStart, size_t& valueLength);
