// The interlinear page: the fetched page with the translation of each block of text right after
// it, on a line of its own in a dark red font. The translation stream (the engine's output) and
// the page as the engine read it move in step at breaking tags (paragraphs, list items, cells...).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/markup/markup_tags.h"
#include "engine/markup/sgml_tokenizer.h"
#include "engine/stream/pipeline_stages.h"
#include "platform/com/com_ptr.h"
#include "webproxy/page_pipeline.h"
#include "webproxy/translation_source.h"

// The page as the engine read it, one Word token per character, then EOF.
class ProxySourceProducer : public Producer {
 public:
  explicit ProxySourceProducer(ProxyTranslationSource& source) : source_(source) {}
  TokenValue NextToken(TokenValue& token) override;

 private:
  ProxyTranslationSource& source_;
  std::u16string buffer_;
  size_t read_ = 0;
};

class ProxyShowBothFormatter : public Filter {
 public:
  // tags: the chain's tag table; source: the page's source, keeping what the engine reads.
  ProxyShowBothFormatter(SGMLMarkupTags& tags, ProxyTranslationSource& source);
  TokenValue NextToken(TokenValue& token) override;

 private:
  using Run = std::vector<TokenValue>;
  struct Stacked {
    TokenValue breakToken;
    Run run;
  };

  void EnsureSourceTokenizer();
  int Kind(TokenValue token) const { return static_cast<int>(token & 0xFF); }
  bool IsMarkup(TokenValue token) const;
  // 1 start tag, 2 end tag, 0 other markup, -1 not markup or not parsed.
  int ParsedKind(TokenValue token) const;
  const MarkupTagInfo* Record(TokenValue token) const;
  bool IsTranslationBreak(TokenValue token) const;
  bool IsSourceBreak(TokenValue token) const;
  bool Matches(TokenValue source, TokenValue translation) const;
  bool TagNameIs(TokenValue token, std::u16string_view name) const;

  void Finish(TokenValue end);
  void HandleBreak(TokenValue token);
  bool AdvanceSourceToBreak(TokenValue token);
  void FlushSourceStackUpTo(size_t i);
  void FlushTranslationStackUpTo(size_t j);
  void FlushSourceStack();
  void EmitPendingTranslation();
  void EmitSourceTokens(Run& run);
  void EmitTranslationTokens(Run& run);
  bool HasVisibleText(const Run& run) const;
  void OpenTranslationBlock();
  void CloseTranslationBlock();
  void EmitNew(int kind, std::u16string_view text);
  void Emit(TokenValue token);

  SGMLMarkupTags& tags_;
  ProxySourceProducer sourceCharacters_;
  std::unique_ptr<SGMLTokenizer> sourceTokens_;
  bool inBody_ = false;
  bool outsideSelect_ = true;
  bool lastNotPOrBr_ = true;
  std::deque<TokenValue> queue_;
  Run pendingTranslation_, pendingSource_;
  std::vector<Stacked> sourceStack_, translationStack_;
};

// The formatter as the extra stage of the translated page's chain.
class InterlinearStages : public PageStages {
 public:
  explicit InterlinearStages(ProxyTranslationSource* source) : source_(source) {}
  std::vector<Filter*> Stages(SGMLMarkupTags& tags) override;

 private:
  zr::ComPtr<ProxyTranslationSource> source_;
  std::unique_ptr<ProxyShowBothFormatter> formatter_;
};
