// The document type of an SGML document: the identifier its DOCTYPE declaration names.
#pragma once

#include <string>

#include "engine/markup/markup_tags.h"
#include "engine/stream/pipeline_stages.h"

// Reads tokens of the SGML tokenizer up to the first DOCTYPE declaration (or a comment holding a
// whole one) and takes its identifier. Never opens the file the declaration names.
class SGMLDocTypeConsumer : public Consumer {
 public:
  // None of the arguments is owned; the table becomes the tag table's token text table.
  SGMLDocTypeConsumer(Producer* source, MarkupTags* tags, TokenTextTable* texts);

  // The identifier, empty when none was found before EOF or the first DOCTYPE has none.
  std::u16string FindDocTypeIdentifier();
  // The identifier after PUBLIC or SYSTEM (exact case) in a token's "<!DOCTYPE" text, between
  // the first delimiter after the keyword and its next occurrence.
  bool ExtractDocTypeIdentifier(TokenValue token, std::u16string& identifier) const;

 private:
  MarkupTags* tags_;
  TokenTextTable* texts_;
  std::u16string identifier_;
};

// Runs the SGML tokenizer with an empty tag table over `source` (bound to `context` and a text
// table of its own) and answers the document type identifier, empty when there is none.
std::u16string DetectDocType(Producer& source, TokenIdAllocator* context);
