// The filter that puts a document's markup back around its translation: each output word goes
// inside the elements its source word stood in.
#pragma once

#include <deque>
#include <set>
#include <vector>

#include "engine/markup/markup_state_tables.h"
#include "engine/markup/markup_tags.h"
#include "engine/stream/pipeline_stages.h"
#include "engine/text/sentence_word_records.h"

// Reads the translator's output one sentence at a time (up to an EndOfSentence, SkippedSent, EOF
// or UserCancel), drops every markup token in it and rebuilds the markup from the markup state
// that the state recorder filled with the source: for each output word it finds its source word
// through the sentence's word records and opens and closes tags so the word sits in the same
// elements; tags that stood right before the source word with no text of their own come just
// before it; source markup of the sentence that found no place this way goes to the start of
// the sentence when it stood before all its text, else to its end. A token the translator handed
// on unchanged (an untranslated sentence, a blank) is its own source. Empty elements, references
// and kind-0 tokens come out at most once. Nothing it points to is owned.
class HTMLAnnotator : public Filter {
 public:
  HTMLAnnotator(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context, TokenTextTable* texts,
                const SentenceWordRecords* wordRecords, MarkupStateTables* markupState);

  TokenValue NextToken(TokenValue& token) override;

  // The elements the output starts inside (MarkupStateTables::GetOpenTags of a restored state);
  // a last token that is not markup (the no-pending-tag marker) is dropped.
  virtual void SetOpenTags(const std::vector<TokenValue>& tokens);
  // Called after every annotated sentence is queued.
  virtual void AfterSentence() {}

 protected:
  // Once a sentence is annotated, the markup state before its end is not asked for again.
  virtual void ForgetSentence(TokenValue end);
  // Markup that comes out once may come out again.
  void ForgetEmitted() { emittedOnce_.clear(); }

 private:
  void FillSentence();
  void AnnotateSentence(TokenValue end);
  void PlaceLeftoverMarkup(TokenValue end);
  bool IsParsedMarkup(TokenValue token) const;
  // A start-markup token whose text does not parse as markup.
  bool IsUnparsedMarkup(TokenValue token) const;
  // The source token an output token was translated from; the token itself when it was recorded
  // as source; false when neither.
  bool FindSourceToken(TokenValue token, TokenValue& source) const;
  bool IsOutputToken(TokenValue token) const;
  void OpenTagsFor(TokenValue token);
  void TransitionTo(const std::vector<TokenValue>& path);
  std::vector<TokenValue> Cleaned(std::vector<TokenValue> tokens) const;
  void Emit(TokenValue token);
  void EmitPrecedingTags(TokenValue token);

  const MarkupTags* markupTags_;
  const SentenceWordRecords* wordRecords_;
  MarkupStateTables* markupState_;
  const std::vector<SentenceWordRecord>* records_ = nullptr;  // of the sentence being annotated
  std::deque<TokenValue> sentenceTokens_;
  std::vector<TokenValue> sentenceOutput_;
  std::deque<TokenValue> outputQueue_;
  std::vector<TokenValue> openOutputTags_;
  std::set<uint32_t> emittedOnce_;
};

// The annotator of the alternate-translation chain: every rendering of its one sentence starts
// again from the elements open before the sentence, so each comes out with the same markup.
class HTMLAltTransAnnotator : public HTMLAnnotator {
 public:
  using HTMLAnnotator::HTMLAnnotator;

  void SetOpenTags(const std::vector<TokenValue>& tokens) override;
  void AfterSentence() override;

 protected:
  void ForgetSentence(TokenValue) override {}

 private:
  std::vector<TokenValue> savedOpenTags_;
};
