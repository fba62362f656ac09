// Dictionary locators and the file paths they name.
#include "comdata/dictionary_locators.h"

#include <iterator>

namespace {

// Turns locators into paths and back, with one template per direction serving narrow and wide
// text. Absolute paths come back as they were, because the third slash of the locator is also the
// first one of the path.
template <class Char>
std::basic_string<Char> PathOf(std::basic_string_view<Char> name) {
  constexpr Char kPrefix[] = {'f', 'i', 'l', 'e', ':', '/', '/', '/'};
  const std::basic_string_view<Char> prefix(kPrefix, std::size(kPrefix));
  if (!name.starts_with(prefix)) return std::basic_string<Char>(name);
  // The path starts at the third slash.
  std::basic_string_view<Char> path = name.substr(prefix.size() - 1);
  while (path.size() > 1 && path[1] == Char('/')) path.remove_prefix(1);
  // The path still has its leading slash here, so a drive letter sits at index 1: "/C:/x" loses
  // the slash, and so does a lone "/", which becomes empty.
  const bool drive = path.size() >= 3 && path[2] == Char(':') &&
                     ((path[1] >= Char('A') && path[1] <= Char('Z')) || (path[1] >= Char('a') && path[1] <= Char('z')));
  if (drive || path.size() == 1) path.remove_prefix(1);
  return std::basic_string<Char>(path);
}

template <class Char>
std::basic_string<Char> LocatorOf(std::basic_string_view<Char> path) {
  constexpr Char kPrefix[] = {'f', 'i', 'l', 'e', ':', '/', '/', '/'};
  const size_t slashes = path.starts_with(Char('/')) ? 2 : 3;
  std::basic_string<Char> locator(kPrefix, 5 + slashes);
  locator += path;
  return locator;
}

}  // namespace

std::u16string PathOfFileLocator(std::u16string_view name) { return PathOf(name); }
std::string PathOfFileLocator(std::string_view name) { return PathOf(name); }
std::string FileLocatorOf(std::string_view path) { return LocatorOf(path); }
std::u16string FileLocatorOf(std::u16string_view path) { return LocatorOf(path); }
