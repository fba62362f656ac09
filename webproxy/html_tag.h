// A parsed start tag: its upper-cased name and its attributes, values as written (quotes kept).
#pragma once

#include <map>
#include <string>

// Parses 8-bit or UTF-16 tag text. White space is tested on units below 0x80 only, so Shift-JIS
// or UTF-8 bytes in values stay whole; upper-casing changes ASCII letters only.
template <class String>
class BasicHTMLTag {
 public:
  explicit BasicHTMLTag(const String& text);
  const String& Name() const { return name_; }
  // The value of an attribute (name upper-cased); null when the tag has none.
  const String* Find(const String& upperName) const;
  void Set(const String& upperName, const String& value) { attributes_[upperName] = value; }
  // "<NAME A=v B=w>"
  String ToString() const;

 private:
  String name_;
  std::map<String, String> attributes_;
};

using HTMLTag = BasicHTMLTag<std::string>;
using WideHTMLTag = BasicHTMLTag<std::u16string>;

// The engine's attribute translator has an AttributeSpan of its own, with other fields.
namespace webproxy {

// Where an attribute's value stands in a tag's text, without its quotes.
struct AttributeSpan {
  bool found = false;
  size_t start = 0;
  size_t length = 0;
};
// The value of the attribute upperName (compared without case) in tag text; the first one when
// the tag repeats it.
AttributeSpan FindAttributeValue(const std::u16string& tag, std::u16string_view upperName);

}  // namespace webproxy
