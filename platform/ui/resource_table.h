// Compiled-in resources (dialog templates, registration scripts, pictures) found by type and
// name, and the names of the per-language variants of dialogs and menus.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace zr::ui {

// The name of the variant of resource `number` for interface language `languageIndex`: the text
// "%d+%d*%d" of number, index and 10000 ("214+1*10000"), never the value of that expression.
std::string MakeResourceName(int number, int languageIndex);

// The name of a resource known by number alone ("#100"), as distinct from a named one.
std::string NumberedResourceName(int number);

// Resources keyed by type ("DIALOG", "REGISTRY", "BITMAP" ...) and name, so that dialog 100 and
// registration script 100 are two resources. Each resource is a block of bytes the caller
// interprets; the table copies it.
class ResourceTable {
 public:
  // Adds a resource; false (and the table unchanged) when the type already has that name.
  bool Add(std::string_view type, std::string_view name, std::string_view data);
  // The resource's bytes, or null when there is none; valid while the table is not changed.
  const std::string* Find(std::string_view type, std::string_view name) const;
  size_t size() const { return resources_.size(); }

  // The program's own table, filled by the program before its first window and only read
  // afterwards (so it needs no lock).
  static ResourceTable& Program();

 private:
  std::map<std::pair<std::string, std::string>, std::string, std::less<>> resources_;
};

}  // namespace zr::ui
