// The list behind the two extension pages of the option sheet ("Files to ignore": ignore or
// copy; "HTML Files": HTML or SGML): extensions with a flag each, sorted, edited in place.
#pragma once

#include <string>
#include <vector>

class ExtensionsList {
 public:
  struct Item {
    std::string extension;
    int flag = 0;
  };

  // The first list's entries get flag 0, the second's flag 1; all sorted by extension.
  void Fill(const std::vector<std::string>& first, const std::vector<std::string>& second);
  // The entries with flag 0 and with flag 1, in the list's order.
  void Split(std::vector<std::string>& first, std::vector<std::string>& second) const;
  // A new item "???" at the top with the flag given; answers its index (0).
  int AddPlaceholder(int flag);
  void Remove(int index);
  // Stores the field's text (a leading '.' dropped) and the flag into the item.
  void Store(int index, const std::string& text, int flag);
  // Whether the two lists hold the same extensions, in the same sorted order, as this one split.
  bool SameAs(const std::vector<std::string>& first, const std::vector<std::string>& second) const;

  const std::vector<Item>& Items() const { return items_; }
  // "." + extension + four blanks + the tag of its flag.
  std::string Label(int index, const std::string& tag0, const std::string& tag1) const;

 private:
  std::vector<Item> items_;
};
