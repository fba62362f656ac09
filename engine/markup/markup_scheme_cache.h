// The process-wide cache of loaded markup schemes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/markup/markup_tags.h"

// Keyed by the scheme's name or path with ASCII letters upper-cased; each entry keeps the file's
// last-write time (0 for built-in schemes) and its own copy of the loaded table. Several
// translation threads load at once: every call takes the cache's lock, and holds it only for
// that call (two threads may parse one scheme at once; the later Insert wins). At most
// kMaxEntries schemes are kept: inserting into a full cache drops the oldest entry.
class MarkupSchemeCache {
 public:
  static constexpr size_t kMaxEntries = 16;

  // The one cache of the process.
  static MarkupSchemeCache& Instance();

  // True, with the cached entries copied into tags, when the name is cached with this time; an
  // entry with another time is dropped (the caller reloads the scheme).
  bool Find(std::u16string_view name, int64_t time, MarkupTags& tags);
  // Caches a copy of tags under the name, replacing an entry of the same name.
  void Insert(std::u16string_view name, int64_t time, const MarkupTags& tags);
  void Erase(std::u16string_view name);
  size_t Size();

 private:
  struct Entry {
    int64_t time;
    uint64_t age;  // insertion order, for dropping the oldest
    std::unique_ptr<MarkupTags> tags;
  };
  static std::u16string Key(std::u16string_view name);

  std::mutex lock_;
  std::map<std::u16string, Entry> entries_;
  uint64_t inserted_ = 0;
};
