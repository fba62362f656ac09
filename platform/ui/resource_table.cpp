// Compiled-in resources by type and name.
#include "platform/ui/resource_table.h"

#include <cstdio>

namespace zr::ui {

// Builds resource names and keeps resources in an ordered map keyed by type and name together.
// MakeResourceName(214, 1) gives "214+1*10000"; the longest result, 29 characters, fits its
// buffer.
std::string MakeResourceName(int number, int languageIndex) {
  char text[48];
  std::snprintf(text, sizeof text, "%d+%d*%d", number, languageIndex, 10000);
  return text;
}

std::string NumberedResourceName(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "#%d", number);
  return text;
}

bool ResourceTable::Add(std::string_view type, std::string_view name, std::string_view data) {
  // emplace leaves an existing entry alone, so the first resource under a key stays.
  return resources_.emplace(std::pair<std::string, std::string>(type, name), std::string(data)).second;
}

const std::string* ResourceTable::Find(std::string_view type, std::string_view name) const {
  auto found = resources_.find(std::pair<std::string, std::string>(type, name));
  return found == resources_.end() ? nullptr : &found->second;
}

ResourceTable& ResourceTable::Program() {
  static ResourceTable table;
  return table;
}

}  // namespace zr::ui
