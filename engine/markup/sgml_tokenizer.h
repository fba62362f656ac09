// The first stage of a markup-aware chain: document text into one-unit text tokens and markup.
#pragma once

#include <deque>
#include <string>
#include <utility>

#include "engine/markup/markup_tags.h"
#include "engine/markup/sgml_scanner.h"
#include "engine/stream/pipeline_stages.h"

// Reads the Word texts of its source, scans them (SGMLScanner) and hands out one Word token per
// unit of document text and StartMarkup, EndMarkup and ReferenceMarkup tokens whose full source
// text is stored in the chain's table. A whole comment, a TREATASEMPTY element's start tag
// with its raw content, and a KEEPWHOLE element's start tag with its content as written (up to
// its end tag, which follows as its own token), become one StartMarkup; a "<" the scanner did not
// take as markup is put
// together with what follows up to ">" when that is all text; the markup of a BREAKING element
// is followed by a TokenBreak. Upstream tokens without text come out at their position in the
// text (after a markup token they fall inside). The tag table and the source are not owned.
class SGMLTokenizer : public Filter, private SGMLScanner::Input {
 public:
  SGMLTokenizer(Producer* source, MarkupTags* tags, TokenIdAllocator* context, TokenTextTable* texts);

  void SetTokenTextTable(TokenTextTable* table) override;
  TokenValue NextToken(TokenValue& token) override;

 private:
  struct Scanned {
    TokenValue token = 0;  // kind 0: none
    std::u16string text;
  };

  size_t LexerInput(WCHAR* destination, size_t room) override;
  Scanned ScanToken();
  Scanned NextScanned();
  void ReadToken(Scanned& a, Scanned& b);
  void FoldWholeElement(Scanned& a, Scanned& b);
  void AssembleUnscannedTag(Scanned& a, Scanned& b);
  bool FlushUpstreamTokens(uint32_t position);
  void Hand(const Scanned& scanned);

  MarkupTags* tags_;
  std::deque<TokenValue> outputQueue_;
  uint32_t inputPosition_ = 0;
  uint32_t outputPosition_ = 0;
  std::u16string pendingText_;
  Scanned readAgain_;  // a tag that ended a KEEPWHOLE element, read next as usual
  std::deque<std::pair<uint32_t, TokenValue>> upstreamQueue_;
  SGMLScanner scanner_;
};
