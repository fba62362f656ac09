// The small markup filters of the markup-aware chains: state recording, sentence breaks at
// BREAKING tags, no-translate regions, character references and the output character set.
#pragma once

#include <deque>
#include <vector>

#include "engine/markup/markup_state_tables.h"
#include "engine/markup/markup_tags.h"
#include "engine/stream/compound_token_database.h"
#include "engine/stream/pipeline_stages.h"

// Every filter here reads one source token per step and keeps no pointer it owns: the source,
// the tag table, the markup state and the compound-token database belong to the chain.

// Feeds the chain's markup state with every token it passes (just before the sentence
// translator), except DONTCOPY tags and META tags that name the character set or locale.
class HTMLStateRecorder : public Filter {
 public:
  HTMLStateRecorder(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context, TokenTextTable* texts,
                    MarkupStateTables* markupState);
  TokenValue NextToken(TokenValue& token) override;
  virtual bool ShouldRecord(TokenValue token);

 private:
  const MarkupTags* markupTags_;
  MarkupStateTables* markupState_;
};

// No sentence spans a BREAKING tag or a NoTranslate region: an EndOfSentence goes before (unless
// one just came) and after each.
class HTMLSentenceEnder : public Filter {
 public:
  HTMLSentenceEnder(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context);
  TokenValue NextToken(TokenValue& token) override;

 private:
  const MarkupTags* markupTags_;
  std::deque<TokenValue> outputQueue_;
  bool lastWasSentenceEnd_ = false;
};

// Folds every region between StopTranslating and StartTranslating into one NoTranslate token
// whose components the compound database records. Nested regions fold into the outer one; a
// region still open at EOF is folded just before it; a StartTranslating without an open region
// is dropped (the count never goes below zero).
class NoTranslateFilter : public Filter {
 public:
  NoTranslateFilter(Producer* source, TokenIdAllocator* context, CompoundTokenDatabase* compoundTokens);
  TokenValue NextToken(TokenValue& token) override;
  virtual bool MakeNoTranslateToken(TokenValue& out);

 private:
  void EndRegion();

  std::deque<TokenValue> outputQueue_;
  CompoundTokenDatabase* compoundTokens_;
  std::vector<TokenValue> collected_;
  int32_t depth_ = 0;
};

// Replaces ReferenceMarkup tokens by one-character tokens the English stages read: named
// references through the scheme's table (a preserved one, such as nbsp, also stays as markup),
// numeric ones by value (the 145-151 and 183 of Windows-1252 as quotes and dashes). A
// reference it cannot read stays markup when it is complete ("&...;"), else its units become
// Word tokens. Each new token is recorded as made of the reference when compounds is given.
class HTMLRefSubstituter : public Filter {
 public:
  HTMLRefSubstituter(Producer* source, const MarkupTags* tags, TokenIdAllocator* context, TokenTextTable* texts,
                     CompoundTokenDatabase* compounds, bool substituteNamed);
  TokenValue NextToken(TokenValue& token) override;

 private:
  void Process(TokenValue token);
  TokenValue MakeCharToken(BYTE kind, std::u16string_view character);

  const MarkupTags* tags_;
  CompoundTokenDatabase* compounds_;
  bool substituteNamed_;
  std::deque<TokenValue> outputQueue_;
};

// A numeric reference's character (a surrogate pair beyond the basic plane, U+FFFD beyond the
// last code point, empty for 0) and token kind; false when the text is not a number.
bool NumericRef(std::u16string_view referenceText, std::u16string& character, BYTE& kind);

// Brackets every DONTTRANSLATE element (CODE in HTML) between StopTranslating and
// StartTranslating; the region ends after the element's end tag, or before the first tag the
// element may not contain. The end tag of an element whose region ended that way is bracketed
// alone, so that it comes out as written.
class HTMLNoTranslateFilter : public Filter {
 public:
  HTMLNoTranslateFilter(Producer* source, const MarkupTags* tags, TokenIdAllocator* context, TokenTextTable* texts);
  TokenValue NextToken(TokenValue& token) override;

 private:
  const MarkupTags* tags_;
  std::deque<TokenValue> held_;  // handed out next, as they are
  TokenValue endingTag_ = 0;     // the tag that ended a region, read next
  TokenValue openElement_ = 0;
  TokenValue leftElement_ = 0;  // the start tag of the last region ended before its end tag
};

// Puts back the tokens each NoTranslate token was folded from.
class NoTranslateExpander : public Filter {
 public:
  NoTranslateExpander(Producer* source, TokenIdAllocator* context, const CompoundTokenDatabase* compounds);
  TokenValue NextToken(TokenValue& token) override;

 private:
  std::deque<TokenValue> outputQueue_;
  const CompoundTokenDatabase* compounds_;
};

// The text with each character that has an entity name in the scheme written as "&name;";
// false (text unchanged) when none has.
bool EscapeWithCharRefs(const MarkupTags& tags, std::u16string& text);

// Writes each character of output text that has an entity name in the scheme as "&name;";
// markup that parses passes unchanged.
class HTMLCharSetFilter : public Filter {
 public:
  HTMLCharSetFilter(Producer* source, const MarkupTags* tags, TokenIdAllocator* context, TokenTextTable* texts);
  TokenValue NextToken(TokenValue& token) override;

 private:
  const MarkupTags* tags_;
};
