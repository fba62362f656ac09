// The headings-and-anchors page: the page as the origin sent it, with the text of every heading,
// anchor, definition term and the title followed by its translation, asked of the engine one
// element at a time while the page streams to the browser.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/markup/markup_tags.h"
#include "engine/stream/pipeline_stages.h"
#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "webproxy/page_pipeline.h"

// The engine's synchronous Translate of its newest interface; E_NOINTERFACE (thrown as a 32-bit
// integer) when it has none, a failing HRESULT likewise.
std::u16string TranslateTextSynchronously(IDispatch* engine, const std::u16string& text);

// Drops the tags the tag table marks as not to be copied, or that carry attributes not to be
// copied; their contents pass.
class HTMLHandADontCopyFilter : public Filter {
 public:
  explicit HTMLHandADontCopyFilter(const SGMLMarkupTags& tags) : tags_(tags) {}
  TokenValue NextToken(TokenValue& token) override;

 private:
  const SGMLMarkupTags& tags_;
};

// Brackets the content of A, DT, H1-H6 and TITLE between StartTranslating and StopTranslating.
// A region ends before the matching end tag, or before a tag the element cannot contain; regions
// never nest.
class HTMLHeadersAndAnchorsFilter : public Filter {
 public:
  explicit HTMLHeadersAndAnchorsFilter(const SGMLMarkupTags& tags) : tags_(tags) {}
  TokenValue NextToken(TokenValue& token) override;

 private:
  bool IsMarkupWithText(TokenValue token) const;

  const SGMLMarkupTags& tags_;
  TokenValue pending_ = 0xFFFFFF00;  // a token held back for the next call (kind byte 0: none)
  TokenValue open_ = 0xFFFFFF00;     // the start tag of the open region (kind byte 0: none)
};

// Passes every token unchanged and, at the end of each region, puts the engine's translation of
// the region's text after it: one space and the translation, in a dark red FONT once the body has
// begun. A region whose translation fails gets nothing.
class TranslationEngineInlineFilter : public Filter {
 public:
  TranslationEngineInlineFilter(const SGMLMarkupTags& tags, IDispatch* engine) : tags_(tags), engine_(engine) {}
  TokenValue NextToken(TokenValue& token) override;

 private:
  void TranslateCollected();
  TokenValue NewToken(int kind, std::u16string_view text);

  const SGMLMarkupTags& tags_;
  zr::ComPtr<IDispatch> engine_;
  bool inBody_ = false;
  int depth_ = 0;
  std::u16string collected_;
  std::deque<TokenValue> queue_;
};

// The three stages of the page, in their order, on one engine.
class HTMLHandAChain : public PageStages {
 public:
  explicit HTMLHandAChain(IDispatch* engine) : engine_(engine) {}
  std::vector<Filter*> Stages(SGMLMarkupTags& tags) override;

 private:
  zr::ComPtr<IDispatch> engine_;
  std::unique_ptr<HTMLHandADontCopyFilter> dontCopy_;
  std::unique_ptr<HTMLHeadersAndAnchorsFilter> regions_;
  std::unique_ptr<TranslationEngineInlineFilter> translations_;
};
