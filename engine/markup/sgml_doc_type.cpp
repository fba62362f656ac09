// DOCTYPE identifiers.
#include "engine/markup/sgml_doc_type.h"

#include "engine/markup/sgml_tokenizer.h"
#include "engine/stream/token_text_table.h"

namespace {

// Finds a document's DOCTYPE identifier by pulling tokens until one settles the question, then
// cutting the delimited part out of that token's stored text. The source feeds the tokenizer and
// the tokenizer feeds the consumer. All of them are given the same text table, which is how the
// consumer can look up text the tokenizer stored.
constexpr std::u16string_view kWhite = u" \t\r\n\f";
constexpr std::u16string_view kNameUnits = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.";

}  // namespace

SGMLDocTypeConsumer::SGMLDocTypeConsumer(Producer* source, MarkupTags* tags, TokenTextTable* texts)
    : tags_(tags), texts_(texts) {
  SetSource(source);
  tags_->SetTokenTexts(texts);
}

std::u16string SGMLDocTypeConsumer::FindDocTypeIdentifier() {
  for (;;) {
    TokenValue token = 0;
    GetSource()->NextToken(token);
    if (TokenKindOf(token) == kEOF) break;
    std::u16string_view text;
    if (!tags_->IsMarkupToken(token) || !tags_->TokenText(token, text)) continue;
    std::u16string name;
    MarkupKind kind;
    if (!tags_->ParseMarkup(text.data(), text.size(), &name, &kind)) continue;
    UppercaseWString(name);
    // A declaration ends the search even without an identifier, so "<!DOCTYPE html>" gives an
    // empty result.
    if (name == u"!DOCTYPE") {
      std::u16string found;
      if (ExtractDocTypeIdentifier(token, found)) identifier_ = found;
      break;
    }
    std::u16string found;
    // A comment that yields nothing is passed over and the search goes on.
    if (name == u"!--" && ExtractDocTypeIdentifier(token, found)) {
      identifier_ = found;
      break;
    }
  }
  return identifier_;
}

bool SGMLDocTypeConsumer::ExtractDocTypeIdentifier(TokenValue token, std::u16string& identifier) const {
  std::u16string_view text = texts_->TextOf(token);
  size_t i = text.find(u"<!DOCTYPE");
  if (i == std::u16string_view::npos) return false;
  size_t j = text.find_first_not_of(kWhite, i + 9);
  if (j == std::u16string_view::npos) return false;
  size_t k = text.find_first_not_of(kNameUnits, j);
  if (k == std::u16string_view::npos) return false;
  size_t m = text.find_first_not_of(kWhite, k);
  if (m == std::u16string_view::npos) return false;
  // Near the end of the text substr returns fewer than six units, which then match neither
  // keyword.
  std::u16string_view keyword = text.substr(m, 6);
  if (keyword != u"PUBLIC" && keyword != u"SYSTEM") return false;
  size_t n = text.find_first_not_of(kWhite, m + 6);
  if (n == std::u16string_view::npos) return false;
  // The unit that opens the identifier also closes it. In <!DOCTYPE html PUBLIC "x"> the keyword
  // is at 15, n is 22 and e is 24, which leaves the one unit x.
  size_t e = text.find(text[n], n + 1);
  if (e == std::u16string_view::npos) return false;
  identifier.assign(text.substr(n + 1, e - n - 1));
  return true;
}

std::u16string DetectDocType(Producer& source, TokenIdAllocator* context) {
  TokenTextTable texts;
  SGMLMarkupTags tags;
  source.SetContext(context);
  source.SetTokenTextTable(&texts);
  SGMLTokenizer tokenizer(&source, &tags, context, &texts);
  SGMLDocTypeConsumer consumer(&tokenizer, &tags, &texts);
  return consumer.FindDocTypeIdentifier();
}
