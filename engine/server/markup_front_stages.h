// The markup stages that stand in front of the English stages in every markup chain: the SGML
// tokenizer and reference substituter after the source, the no-translate filters and the
// sentence breaks at breaking tags before the sentence ender.
#pragma once

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_tags.h"
#include "engine/markup/sgml_tokenizer.h"
#include "engine/stream/compound_token_database.h"

class BasicTranslator;

// Owns the chain's tag table and both compound-token databases (references, no-translate
// regions); the allocator and text table are the chain's.
class MarkupFrontStages {
 public:
  MarkupFrontStages(TokenIdAllocator* ids, TokenTextTable* texts);

  // Source -> SGMLTokenizer -> HTMLRefSubstituter; returns the substituter.
  Producer* LinkAfterSource(Producer* stage);
  // Stage -> HTMLNoTranslateFilter -> NoTranslateFilter [-> HTMLSentenceEnder]; returns the last.
  Producer* LinkBeforeSentenceEnder(Producer* stage, bool splitSentences = true);
  // Line breaks end no sentence, and the sentence ender knows the tags.
  void PrepareSentenceEnder(BasicTranslator& chain);

  SGMLMarkupTags tags;
  CompoundTokenDatabase noTranslateCompounds;
  CompoundTokenDatabase referenceCompounds;

 private:
  void Link(Filter& filter, Producer* source);

  TokenIdAllocator* ids_;
  TokenTextTable* texts_;
  SGMLTokenizer tokenizer_;
  HTMLRefSubstituter references_;
  HTMLNoTranslateFilter htmlNoTranslate_;
  NoTranslateFilter noTranslate_;
  HTMLSentenceEnder htmlSentenceEnder_;
};
