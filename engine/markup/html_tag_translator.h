// The tag translator of the markup-aware chain: drops the attributes a tag must not copy,
// translates the text of translate-attributes (TITLE, ALT, ...) and, when asked, names the
// output character set in META Content-Type tags.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/markup/markup_tags.h"
#include "engine/stream/pipeline_stages.h"

// Where one attribute stands in a tag text: [start, end) covers the name and its value (quotes
// included); hasValue tells whether "=" followed; the value (without quotes) is
// [valueStart, valueEnd); quote is its quote character, 0 when unquoted; closed is false for a
// value whose quote never closes or that runs to the end of the text.
struct AttributeSpan {
  size_t start = 0;
  size_t nameEnd = 0;
  size_t valueStart = 0;
  size_t valueEnd = 0;
  size_t end = 0;
  char16_t quote = 0;
  bool hasValue = false;
  bool closed = false;
};

// The first attribute named nameUp (upper case) of a tag text, compared without regard to case.
// The scan walks the attributes one by one and skips quoted values, so a name written inside
// another attribute's value is never taken.
bool FindAttribute(std::u16string_view tagText, std::u16string_view nameUp, AttributeSpan& span);

// Writes " < > & (and ' when quote is ') as character references, so the value cannot end its
// tag or its quotes.
std::u16string EscapeAttributeValue(std::u16string_view value, char16_t quote = u'"');
// Replaces the character references of an attribute value that the tag table (or a number) can
// read by their characters; the rest stays as written.
std::u16string UnescapeAttributeValue(std::u16string_view value, const MarkupTags& tags);

// Whether a token belongs in a document's HEAD: anything that is not markup with a text that
// parses, HTML and HEAD tags, and the tags that the scheme lets HEAD contain.
bool TokenBelongsToHead(const MarkupTags& tags, TokenValue token);

// One token per call. Markup whose text is missing, does not parse or names no known tag passes
// unchanged; a changed tag gets a new token id of the same kind. Translated values are written
// escaped, and an unquoted value gets double quotes. The tag table, allocator and text table
// are the chain's and not owned.
class HTMLTagTranslator : public Filter {
 public:
  HTMLTagTranslator(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context, TokenTextTable* texts);

  TokenValue NextToken(TokenValue& token) override;

  // The text to write for an attribute value (character references already read); unchanged
  // here.
  virtual std::u16string TranslateAttributeText(const std::u16string& text) { return text; }

  // The charset step (off in the engine's chains): META Content-Type tags name charsetName, and
  // one is inserted before the body when the head has none.
  bool fixCharsetMeta = false;
  std::u16string charsetName;

 private:
  TokenValue RemoveDontCopyAttributes(TokenValue token, std::u16string_view text);
  TokenValue TranslateAttributes(TokenValue token, std::u16string_view text);
  bool TranslateAttribute(std::u16string& text, std::u16string_view nameUp);
  TokenValue FixCharsetMeta(TokenValue token);
  bool IsCharsetMetaInsertionPoint(TokenValue token) const;
  TokenValue Replace(TokenValue token, std::u16string_view text);

  const MarkupTags* markupTags_;
  bool charsetMetaDone_ = false;
  TokenValue heldToken_ = kEmptyTokenSlot;
};
