// HTMLTagTranslator and its attribute scan.
#include "engine/markup/html_tag_translator.h"

#include <cctype>

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_tag_attributes.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/char_types.h"

namespace {

// Rewrites markup tokens on their way through the chain: attributes that must not be copied are
// dropped, the text of others is translated and, when fixCharsetMeta is set, the document is made
// to declare charsetName. NextToken runs these steps in that order on a source token, and a step
// that changes a tag returns a new token made by Replace. Attributes are located with
// FindAttribute, whose offsets hold only for the text it scanned. Two members link successive
// calls: charsetMetaDone_ limits the inserted META to one, and heldToken_ keeps the token that
// META displaced.
bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\r'; }

// Only text is uppercased, so the second argument must already be in upper case or nothing
// matches.
bool EqualsNoCase(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (zr::towupper(text[i]) != upper[i]) return false;
  return true;
}

std::u16string Upper(std::u16string_view text) {
  std::u16string copy(text);
  UppercaseWString(copy);
  return copy;
}

// An attribute value's quote character, or 0.
char16_t QuoteAt(std::u16string_view text, size_t at) {
  return at < text.size() && (text[at] == u'"' || text[at] == u'\'') ? text[at] : 0;
}

}  // namespace

// The span is written only on a match. For an IMG tag where ALT="a b" begins at offset 5, nameEnd
// is 8, valueStart 10, valueEnd 13 and end 14: the value excludes its quotes, while start to end
// covers the whole attribute.
bool FindAttribute(std::u16string_view text, std::u16string_view nameUp, AttributeSpan& span) {
  const size_t size = text.size();
  size_t pos = text.empty() || text[0] != u'<' ? 0 : 1;
  while (pos < size && !IsBlank(text[pos]) && text[pos] != u'>') ++pos;  // the tag name
  for (;;) {
    while (pos < size && IsBlank(text[pos])) ++pos;
    if (pos >= size || text[pos] == u'>') return false;
    // Skipping the run keeps words inside it from being read as attribute names. If the quote
    // never closes, there is nothing reliable left to scan.
    if (char16_t quote = QuoteAt(text, pos)) {  // a stray quoted run: skipped whole
      size_t close = text.find(quote, pos + 1);
      if (close == std::u16string_view::npos) return false;
      pos = close + 1;
      continue;
    }
    AttributeSpan found;
    found.start = pos;
    while (pos < size && !IsBlank(text[pos]) && text[pos] != u'=' && text[pos] != u'>') ++pos;
    found.nameEnd = pos;
    if (found.nameEnd == found.start) {  // "=" without a name
      // Stepping over the "=" is what moves the scan on; otherwise the same empty name would be
      // found again.
      ++pos;
      continue;
    }
    // A separate index looks past blanks for "=", so an attribute without a value still ends at
    // its name and the blanks after it are not part of the span.
    size_t after = pos;
    while (after < size && IsBlank(text[after])) ++after;
    found.end = found.nameEnd;
    if (after < size && text[after] == u'=') {
      found.hasValue = true;
      size_t value = after + 1;
      while (value < size && IsBlank(text[value])) ++value;
      found.quote = QuoteAt(text, value);
      if (found.quote) {
        size_t close = text.find(found.quote, value + 1);
        found.valueStart = value + 1;
        // Without a closing quote the value runs to the end of the text and closed stays false,
        // which makes TranslateAttribute leave it alone.
        found.closed = close != std::u16string_view::npos;
        found.valueEnd = found.closed ? close : size;
        found.end = found.closed ? close + 1 : size;
      } else {
        size_t stop = value;
        while (stop < size && !IsBlank(text[stop]) && text[stop] != u'>') ++stop;
        found.valueStart = value;
        found.valueEnd = stop;
        // An unquoted value counts as closed only when a blank or ">" ends it, not when the text
        // just runs out.
        found.closed = stop < size;
        found.end = stop;
      }
      // Resuming after the value keeps its words from being taken for further attributes.
      pos = found.end;
    }
    if (EqualsNoCase(text.substr(found.start, found.nameEnd - found.start), nameUp)) {
      span = found;
      return true;
    }
  }
}

// Expects plain text: an "&" is escaped even when it begins a reference, so "&amp;" would become
// "&amp;amp;". TranslateAttribute therefore unescapes a value before it is translated and escaped.
std::u16string EscapeAttributeValue(std::u16string_view value, char16_t quote) {
  std::u16string out;
  out.reserve(value.size());
  for (char16_t unit : value) {
    switch (unit) {
      case u'&': out += u"&amp;"; break;
      case u'"': out += u"&quot;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'\'':
        // An apostrophe would end only a value in single quotes; under any other quote it falls
        // through and is copied.
        if (quote == u'\'') {
          out += u"&#39;";
          break;
        }
        [[fallthrough]];
      default: out += unit;
    }
  }
  return out;
}

// A reference that is not recognized is kept as written: its "&" is copied as an ordinary unit and
// the scan goes on with the next one.
std::u16string UnescapeAttributeValue(std::u16string_view value, const MarkupTags& tags) {
  std::u16string out;
  for (size_t pos = 0; pos < value.size();) {
    size_t semicolon = value[pos] == u'&' ? value.find(u';', pos) : std::u16string_view::npos;
    if (semicolon != std::u16string_view::npos) {
      std::u16string_view reference = value.substr(pos, semicolon + 1 - pos);
      WCHAR unit = 0;
      BYTE kind = 0;
      std::u16string character;
      const bool numeric = reference.size() > 3 && reference[1] == u'#';
      if (numeric && NumericRef(reference, character, kind)) {
        out += character;
        pos = semicolon + 1;
        continue;
      }
      // The name is looked up with its "&" but without the ";". The size test then requires the
      // listed name plus these two units to fill the whole reference, as 3 + 2 = 5 does for
      // "&amp;". The count test must come before at(), which throws on a missing key.
      if (!numeric && tags.FindCharRefByName(reference.substr(0, reference.size() - 1), &unit) &&
          tags.CharRefs().count(unit) && tags.CharRefs().at(unit).size() + 2 == reference.size()) {
        out += static_cast<char16_t>(unit);
        pos = semicolon + 1;
        continue;
      }
    }
    out += value[pos++];
  }
  return out;
}

// Text and unparsed markup count as head content, so they never mark the body's start by
// themselves. HTML counts only as a start tag, HEAD as a start or an end tag; other markup is
// judged by whether HEAD can contain it.
bool TokenBelongsToHead(const MarkupTags& tags, TokenValue token) {
  std::u16string_view text;
  if (!tags.IsMarkupToken(token) || !tags.TokenText(token, text)) return true;
  std::u16string name;
  MarkupKind kind;
  if (!tags.ParseMarkup(text.data(), text.size(), &name, &kind)) return true;
  if (kind == MarkupKind::kStart && TokenKindOf(token) == kStartMarkup && EqualsNoCase(name, u"HTML")) return true;
  if (kind != MarkupKind::kReference && EqualsNoCase(name, u"HEAD")) return true;
  return tags.CanContain(u"<HEAD>", text);
}

HTMLTagTranslator::HTMLTagTranslator(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context,
                                     TokenTextTable* texts)
    : markupTags_(markupTags) {
  SetSource(source);
  SetContext(context);
  SetTokenTextTable(texts);
}

TokenValue HTMLTagTranslator::NextToken(TokenValue& token) {
  // The held token went through every step in the previous call, so it is returned as it is.
  if (TokenKindOf(heldToken_) != 0) {
    token = heldToken_;
    heldToken_ = kEmptyTokenSlot;
    return token;
  }
  GetSource()->NextToken(token);
  std::u16string_view text;
  if (markupTags_->IsMarkupToken(token) && markupTags_->TokenText(token, text)) {
    if (!markupTags_->GetDontCopyAttributes(text).empty()) {
      token = RemoveDontCopyAttributes(token, text);
      // The token may have been replaced, so its text is read again before translation; removed
      // attributes are then not translated.
      markupTags_->TokenText(token, text);
    }
    if (!markupTags_->GetGlobalTranslateAttributes().empty() || !markupTags_->GetTranslateAttributes(text).empty())
      token = TranslateAttributes(token, text);
  }
  if (!fixCharsetMeta) return token;
  // Runs before the insertion test because a META rewritten here sets charsetMetaDone_, and then
  // no second one is inserted.
  token = FixCharsetMeta(token);
  if (!charsetMetaDone_ && IsCharsetMetaInsertionPoint(token)) {
    // The new META takes this token's place in the output, and the next call delivers the token
    // itself.
    heldToken_ = token;
    charsetMetaDone_ = true;
    token = Context()->NewTokenId(kStartMarkup);
    Texts()->SetText(token, u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=" +
                                EscapeAttributeValue(charsetName) + u"\">");
  }
  return token;
}

// Makes a new token of the same kind, so the text stored for the original token is not changed.
TokenValue HTMLTagTranslator::Replace(TokenValue token, std::u16string_view text) {
  TokenValue made = Context()->NewTokenId(TokenKindOf(token));
  Texts()->SetText(made, text);
  return made;
}

TokenValue HTMLTagTranslator::RemoveDontCopyAttributes(TokenValue token, std::u16string_view original) {
  std::u16string text(original);
  bool erased = false;
  for (const std::u16string& name : markupTags_->GetDontCopyAttributes(original)) {
    AttributeSpan span;
    // Searches the edited copy, not the original, because each erase shifts the offsets of what
    // follows.
    if (!FindAttribute(text, name, span)) continue;
    text.erase(span.start, span.end - span.start);
    erased = true;
  }
  return erased ? Replace(token, text) : token;
}

TokenValue HTMLTagTranslator::TranslateAttributes(TokenValue token, std::u16string_view original) {
  NameSet names = markupTags_->GetGlobalTranslateAttributes();
  NameSet own = markupTags_->GetTranslateAttributes(original);
  names.insert(own.begin(), own.end());
  std::u16string text(original);
  bool translated = false;
  // The call stands left of "||" so that it runs for each name; the other way round, the first
  // success would skip the rest.
  for (const std::u16string& name : names) translated = TranslateAttribute(text, name) || translated;
  return translated ? Replace(token, text) : token;
}

bool HTMLTagTranslator::TranslateAttribute(std::u16string& text, std::u16string_view nameUp) {
  AttributeSpan span;
  if (!FindAttribute(text, nameUp, span) || !span.hasValue || !span.closed) return false;
  // A value is only taken when "=" follows the name directly.
  if (text[span.nameEnd] != u'=') return false;
  std::u16string value = UnescapeAttributeValue(
      std::u16string_view(text).substr(span.valueStart, span.valueEnd - span.valueStart), *markupTags_);
  // An unquoted value gets double quotes, since a translation may contain blanks, which would cut
  // it short.
  char16_t quote = span.quote ? span.quote : u'"';
  std::u16string written = EscapeAttributeValue(TranslateAttributeText(value), quote);
  if (!span.quote) written = quote + written + quote;
  text.replace(span.valueStart, span.valueEnd - span.valueStart, written);
  return true;
}

TokenValue HTMLTagTranslator::FixCharsetMeta(TokenValue token) {
  std::u16string_view text;
  if (TokenKindOf(token) != kStartMarkup || !markupTags_->TokenText(token, text) ||
      !markupTags_->TagNameIs(text, u"META"))
    return token;
  std::u16string upper = Upper(text);
  // Both words may stand anywhere in the tag; this only filters out other META tags before the
  // attributes are parsed.
  if (upper.find(u"HTTP-EQUIV") == std::u16string::npos || upper.find(u"CONTENT-TYPE") == std::u16string::npos)
    return token;
  MarkupTagAttributes attributes(text);
  auto content = attributes.Attributes().find(u"CONTENT");
  if (content == attributes.Attributes().end()) return token;
  std::u16string value = Upper(content->second);
  std::u16string charset = EscapeAttributeValue(charsetName);
  size_t at = value.find(u"CHARSET");
  if (at == std::u16string::npos) {
    // The attribute values keep their quotes, as the rebuild below adds none, so a new value has
    // to bring its own.
    value = u"\"text/html; charset=" + charset + u"\"";
  } else {
    auto white = [&](size_t i) {
      // The range test comes first because std::isspace is undefined for values that do not fit an
      // unsigned char.
      return i < value.size() && (value[i] & 0xFF) == value[i] && value[i] < 0x80 && std::isspace(value[i]);
    };
    // 7 is the length of "CHARSET". In "TEXT/HTML; CHARSET=ISO-8859-1", counting the opening quote
    // as 0, the word is at 12, start moves from 19 past "=" to 20, and end is the closing quote at
    // 30, so ten units are replaced.
    size_t start = at + 7;
    while (white(start)) ++start;
    if (start < value.size() && value[start] == u'=') ++start;
    while (white(start)) ++start;
    size_t end = value.find_first_of(u" '\"", start);
    if (end == std::u16string::npos) end = value.size();
    value.replace(start, end - start, charset);
  }
  // The tag is written anew from a map, so its attributes come out in name order. The CONTENT
  // value stays in upper case apart from the charset put into it.
  std::map<std::u16string, std::u16string> rebuilt = attributes.Attributes();
  rebuilt[u"CONTENT"] = value;
  std::u16string out = u"<" + attributes.Name();
  for (const auto& [name, attributeValue] : rebuilt) out += u" " + name + u"=" + attributeValue;
  out += u">";
  charsetMetaDone_ = true;
  return Replace(token, out);
}

// SCRIPT is named so that the charset is declared ahead of the first script, even one inside the
// head. The closing HEAD tag needs its own test because TokenBelongsToHead accepts it.
bool HTMLTagTranslator::IsCharsetMetaInsertionPoint(TokenValue token) const {
  std::u16string_view text;
  if (!markupTags_->IsMarkupToken(token) || !markupTags_->TokenText(token, text)) return false;
  if (!markupTags_->ParseMarkup(text)) return false;
  BYTE kind = TokenKindOf(token);
  return (kind == kEndMarkup && markupTags_->TagNameIs(text, u"HEAD")) ||
         (kind == kStartMarkup && (markupTags_->TagNameIs(text, u"BODY") || markupTags_->TagNameIs(text, u"SCRIPT"))) ||
         !TokenBelongsToHead(*markupTags_, token);
}
