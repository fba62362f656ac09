// One tag text taken apart into its name and attributes, and put back together.
#pragma once

#include <map>
#include <string>
#include <string_view>

// The name and attributes are upper-cased; values are kept raw (quotes included). An attribute
// written twice keeps its first value. An attribute without "=" takes the next word as its
// value (<TD NOWRAP WIDTH=5> gives NOWRAP -> WIDTH=5), as the markup filters expect.
class MarkupTagAttributes {
 public:
  explicit MarkupTagAttributes(std::u16string_view tagText);

  const std::u16string& Name() const { return name_; }
  const std::map<std::u16string, std::u16string>& Attributes() const { return attributes_; }

  // "<" name, then " NAME=value" per attribute in name order, then ">".
  std::u16string ToText() const;

 private:
  std::u16string name_;
  std::map<std::u16string, std::u16string> attributes_;
};
