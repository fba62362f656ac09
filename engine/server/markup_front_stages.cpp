// MarkupFrontStages.
#include "engine/server/markup_front_stages.h"

#include "engine/server/basic_translator.h"

// Builds the markup stages with null sources and hooks them into a chain on request. Each link
// call takes the stage to read from and returns the last one linked, which the caller passes on as
// the next source, with room for other stages between the two calls. The stages keep pointers into
// this object, so it must outlive their use.
MarkupFrontStages::MarkupFrontStages(TokenIdAllocator* ids, TokenTextTable* texts)
    : ids_(ids),
      texts_(texts),
      tokenizer_(nullptr, &tags, ids, texts),
      references_(nullptr, &tags, ids, texts, &referenceCompounds, true),
      htmlNoTranslate_(nullptr, &tags, ids, texts),
      noTranslate_(nullptr, ids, &noTranslateCompounds),
      htmlSentenceEnder_(nullptr, &tags, ids) {
  tags.SetTokenTexts(texts);
}

void MarkupFrontStages::Link(Filter& filter, Producer* source) {
  filter.SetContext(ids_);
  filter.SetTokenTextTable(texts_);
  filter.SetSource(source);
}

Producer* MarkupFrontStages::LinkAfterSource(Producer* stage) {
  Link(tokenizer_, stage);
  Link(references_, &tokenizer_);
  return &references_;
}

Producer* MarkupFrontStages::LinkBeforeSentenceEnder(Producer* stage, bool splitSentences) {
  Link(htmlNoTranslate_, stage);
  Link(noTranslate_, &htmlNoTranslate_);
  // Without splitting, the sentence-ender stage stays unlinked with a null source, so nothing may
  // read from it.
  if (!splitSentences) return &noTranslate_;
  Link(htmlSentenceEnder_, &noTranslate_);
  return &htmlSentenceEnder_;
}

void MarkupFrontStages::PrepareSentenceEnder(BasicTranslator& chain) {
  chain.SentenceEnder()->SetOption(false);
  chain.SentenceEnder()->SetMarkupTags(&tags);
}
