// The list behind the extension pages.
#include "millrun/extension_lists.h"

#include <algorithm>

namespace {

// Keeps two extension lists as one, with a flag on each item telling which list it belongs to.
// Fill merges and sorts them, the edits work by index, and Split parts them again. Edits do not
// sort again, so an item stays in place while its text changes.
std::vector<std::string> Sorted(std::vector<std::string> list) {
  std::sort(list.begin(), list.end());
  return list;
}

}  // namespace

void ExtensionsList::Fill(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  items_.clear();
  for (const std::string& extension : first) items_.push_back({extension, 0});
  for (const std::string& extension : second) items_.push_back({extension, 1});
  // Stable, so an extension found in both lists keeps its flag 0 item first.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.extension < b.extension; });
}

void ExtensionsList::Split(std::vector<std::string>& first, std::vector<std::string>& second) const {
  first.clear();
  second.clear();
  for (const Item& item : items_) (item.flag == 1 ? second : first).push_back(item.extension);
}

int ExtensionsList::AddPlaceholder(int flag) {
  // Moves each existing item down by one, so indexes held from before are out of date.
  items_.insert(items_.begin(), Item{"???", flag});
  return 0;
}

void ExtensionsList::Remove(int index) {
  if (index >= 0 && static_cast<size_t>(index) < items_.size()) items_.erase(items_.begin() + index);
}

void ExtensionsList::Store(int index, const std::string& text, int flag) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return;
  // Only one dot goes: ".htm" becomes "htm", "..x" becomes ".x".
  items_[index].extension = text.starts_with('.') ? text.substr(1) : text;
  items_[index].flag = flag;
}

bool ExtensionsList::SameAs(const std::vector<std::string>& first, const std::vector<std::string>& second) const {
  std::vector<std::string> mine0, mine1;
  Split(mine0, mine1);
  // Both sides are sorted because edits can break the order; duplicates still count.
  return Sorted(mine0) == Sorted(first) && Sorted(mine1) == Sorted(second);
}

std::string ExtensionsList::Label(int index, const std::string& tag0, const std::string& tag1) const {
  const Item& item = items_[index];
  return "." + item.extension + "    " + (item.flag == 1 ? tag1 : tag0);
}
