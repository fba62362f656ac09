// MarkupSchemeCache: loaded schemes shared by every chain of the process.
#include "engine/markup/markup_scheme_cache.h"

MarkupSchemeCache& MarkupSchemeCache::Instance() {
  // The language guarantees that a local static is built once, even when several threads make the
  // first call together.
  static MarkupSchemeCache cache;
  return cache;
}

std::u16string MarkupSchemeCache::Key(std::u16string_view name) {
  std::u16string key(name);
  for (auto& unit : key) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - u'a' + u'A');
  }
  return key;
}

bool MarkupSchemeCache::Find(std::u16string_view name, int64_t time, MarkupTags& tags) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = entries_.find(Key(name));
  if (found == entries_.end()) return false;
  if (found->second.time != time) {
    entries_.erase(found);
    return false;
  }
  // The copy is made under the lock, because another thread could otherwise drop the entry
  // meanwhile.
  tags.Assign(*found->second.tags);
  return true;
}

void MarkupSchemeCache::Insert(std::u16string_view name, int64_t time, const MarkupTags& tags) {
  // Cloning before the lock keeps other threads from waiting for the copy.
  std::unique_ptr<MarkupTags> copy = tags.Clone();
  std::lock_guard<std::mutex> hold(lock_);
  std::u16string key = Key(name);
  // Removing the same name first means that replacing an entry in a full cache pushes out no other
  // scheme.
  entries_.erase(key);
  if (entries_.size() >= kMaxEntries) {
    auto oldest = entries_.begin();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.age < oldest->second.age) oldest = it;
    }
    entries_.erase(oldest);
  }
  // A replaced entry gets a new age and counts as newest; Find leaves ages alone, so use does not
  // keep an entry.
  entries_.emplace(std::move(key), Entry{time, ++inserted_, std::move(copy)});
}

void MarkupSchemeCache::Erase(std::u16string_view name) {
  std::lock_guard<std::mutex> hold(lock_);
  entries_.erase(Key(name));
}

size_t MarkupSchemeCache::Size() {
  std::lock_guard<std::mutex> hold(lock_);
  return entries_.size();
}
