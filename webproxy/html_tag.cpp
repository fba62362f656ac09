// Parsing and writing start tags.
#include "webproxy/html_tag.h"

namespace {

// Takes start tags apart in two ways. The BasicHTMLTag constructor copies the name and attributes
// into a map, which ToString writes back as a tag. FindAttributeValue builds no map: it scans
// UTF-16 text and reports where one value stands, so a caller can work on the text in place. Both
// upper-case attribute names before storing or comparing them, so lookups must pass upper-case
// names.
template <class Unit>
bool IsSpaceUnit(Unit c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

template <class String>
String Upper(String s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<typename String::value_type>(c - 'a' + 'A');
  return s;
}

}  // namespace

template <class String>
BasicHTMLTag<String>::BasicHTMLTag(const String& text) {
  size_t i = 0, n = text.size();
  auto skipSpace = [&] {
    while (i < n && IsSpaceUnit(text[i])) ++i;
  };
  skipSpace();
  if (i < n && text[i] == '<') ++i;
  size_t start = i;
  while (i < n && !IsSpaceUnit(text[i])) ++i;
  name_ = Upper(text.substr(start, i - start));
  // A name that runs into the closing '>' ("<BR>") does not keep it.
  if (!name_.empty() && name_.back() == '>') name_.pop_back();
  skipSpace();
  while (i < n) {
    // In this scan a name ends at '=' or a blank only; reaching the end of the text means a last
    // attribute without a value.
    size_t stop = i;
    while (stop < n && text[stop] != '=' && text[stop] != ' ') ++stop;
    String attribute, value;
    if (stop == n) {
      if (n - i <= 1) break;
      // The last unit is taken to be the closing '>' and left out: "NOWRAP>" gives NOWRAP with an
      // empty value.
      attribute = text.substr(i, n - 1 - i);
      if (attribute[0] == '>') break;
      i = n;
    } else {
      attribute = text.substr(i, stop - i);
      i = stop;
      while (i < n && text[i] == ' ') ++i;
      if (i < n && text[i] == '=') ++i;
      while (i < n && text[i] == ' ') ++i;
      size_t valueStart = i;
      if (i < n && (text[i] == '"' || text[i] == '\'')) {
        // Only the same kind of quote closes the value, so blanks, '>' and the other quote may
        // stand inside it. Without a closing quote the value runs to the end of the text.
        size_t close = text.find(text[i], i + 1);
        i = close == String::npos ? n : close + 1;
      } else {
        while (i < n && text[i] != ' ' && text[i] != '>') ++i;
      }
      value = text.substr(valueStart, i - valueStart);
      skipSpace();
    }
    if (!attribute.empty() && attribute[0] == '>') break;
    // A repeated attribute keeps its last value here, while FindAttributeValue returns the first.
    attributes_[Upper(attribute)] = value;
  }
}

template <class String>
const String* BasicHTMLTag<String>::Find(const String& upperName) const {
  auto found = attributes_.find(upperName);
  return found == attributes_.end() ? nullptr : &found->second;
}

template <class String>
String BasicHTMLTag<String>::ToString() const {
  String out;
  out += '<';
  out += name_;
  // The map yields attributes in name order, not in the order of the parsed text.
  for (const auto& [attribute, value] : attributes_) {
    out += ' ';
    out += attribute;
    out += '=';
    out += value;
  }
  out += '>';
  return out;
}

// The member definitions are in this source file, so the string types other files may use must be
// instantiated here.
template class BasicHTMLTag<std::string>;
template class BasicHTMLTag<std::u16string>;

namespace webproxy {

AttributeSpan FindAttributeValue(const std::u16string& text, std::u16string_view upperName) {
  size_t i = 0, n = text.size();
  auto skipSpace = [&] {
    while (i < n && IsSpaceUnit(text[i])) ++i;
  };
  skipSpace();
  if (i < n && text[i] == u'<') ++i;
  while (i < n && !IsSpaceUnit(text[i]) && text[i] != u'>') ++i;
  for (;;) {
    skipSpace();
    if (i >= n || text[i] == u'>' || text[i] == u'/') return {};
    size_t nameStart = i;
    while (i < n && !IsSpaceUnit(text[i]) && text[i] != u'=' && text[i] != u'>') ++i;
    std::u16string name = Upper(text.substr(nameStart, i - nameStart));
    skipSpace();
    if (i >= n || text[i] != u'=') {
      if (i == nameStart) ++i;  // a stray unit: step over it
      continue;
    }
    ++i;
    skipSpace();
    AttributeSpan span;
    span.found = true;
    if (i < n && (text[i] == u'"' || text[i] == u'\'')) {
      size_t close = text.find(text[i], i + 1);
      span.start = i + 1;
      // In <A HREF="x.htm"> the opening quote is at 8 and the closing one at 14, so start is 9 and
      // length 5.
      span.length = (close == std::u16string::npos ? n : close) - span.start;
      i = close == std::u16string::npos ? n : close + 1;
    } else {
      span.start = i;
      while (i < n && !IsSpaceUnit(text[i]) && text[i] != u'>') ++i;
      span.length = i - span.start;
    }
    // The name is compared only after the value has been passed, so text inside another
    // attribute's quotes is not mistaken for a name.
    if (name == upperName) return span;
  }
}

}  // namespace webproxy
