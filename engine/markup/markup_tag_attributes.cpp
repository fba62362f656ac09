// MarkupTagAttributes: the attribute parser of one tag text.
#include "engine/markup/markup_tag_attributes.h"

#include <cctype>

#include "engine/markup/markup_tags.h"

namespace {

// White space: a unit whose low byte is ASCII white space.
bool IsWhite(char16_t unit) {
  // The bound limits the answer to ASCII, so a low byte such as 0xA0 is not white in any C locale.
  unsigned low = unit & 0xFF;
  return low < 0x80 && std::isspace(static_cast<int>(low)) != 0;
}

}  // namespace

MarkupTagAttributes::MarkupTagAttributes(std::u16string_view text) {
  const size_t size = text.size();
  size_t pos = 0;
  if (pos < size && text[pos] == u'<') ++pos;
  // The name runs up to white space or ">", so the slash of an end tag stays in it: "</td>" gives
  // /TD.
  size_t nameEnd = pos;
  while (nameEnd < size && !IsWhite(text[nameEnd]) && text[nameEnd] != u'>') ++nameEnd;
  name_.assign(text.substr(pos, nameEnd - pos));
  UppercaseWString(name_);
  pos = nameEnd;
  while (pos < size && IsWhite(text[pos])) ++pos;

  while (pos < size) {
    size_t d = text.find_first_of(u"= ", pos);
    std::u16string attribute, value;
    if (d == std::u16string_view::npos) {
      // With no "=" or space left, the rest is one name and its last unit is taken to be the
      // closing ">". In "<TD NOWRAP>" pos is 4 and size 11, so six units, NOWRAP, are kept.
      if (pos + 1 >= size) break;
      attribute.assign(text.substr(pos, size - 1 - pos));
      if (!attribute.empty() && attribute.front() == u'>') break;
      pos = size;
    } else {
      attribute.assign(text.substr(pos, d - pos));
      pos = d;
      while (pos < size && text[pos] == u' ') ++pos;
      if (pos < size && text[pos] == u'=') {
        ++pos;
        while (pos < size && text[pos] == u' ') ++pos;
      }
      if (pos < size) {
        size_t end;
        char16_t first = text[pos];
        if (first == u'"' || first == u'\'') {
          // The closing quote must match the opening one, so a quoted value may hold spaces, ">"
          // and the other quote. Without a closing quote it runs to the end.
          size_t close = text.find(first, pos + 1);
          end = close == std::u16string_view::npos ? size : close + 1;
        } else {
          end = text.find_first_of(u" >", pos + 1);
          if (end == std::u16string_view::npos) end = size;
        }
        value.assign(text.substr(pos, end - pos));
        pos = end;
      }
    }
    while (pos < size && IsWhite(text[pos])) ++pos;
    // Upper-casing comes before the insertion so that width and WIDTH meet on one key.
    UppercaseWString(attribute);
    attributes_.emplace(std::move(attribute), std::move(value));
  }
}

// A name stored with an empty value still gets its "=": "<td nowrap>" comes back as "<TD
// NOWRAP=>".
std::u16string MarkupTagAttributes::ToText() const {
  std::u16string text = u"<" + name_;
  for (const auto& [attribute, value] : attributes_) {
    text += u' ';
    text += attribute;
    text += u'=';
    text += value;
  }
  text += u'>';
  return text;
}
