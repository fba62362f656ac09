// The page cache.
#include "webproxy/page_cache.h"

#include <cstdio>

#include "platform/com/guid.h"
#include "platform/kernel/code_pages.h"

namespace {

// Keeps pages in memory under a GUID and finds them again from an address that contains it.
// SetPage builds the full name, makes room and stores the page; GetPage reduces a name or address
// to its GUID through PageCacheName and copies the page out. The map holds the pages, the list
// their order of use and stored_ their total size, and these three must change together under the
// mutex. The scheme is stripped without regard to case.
std::u16string WithoutScheme(const std::u16string& address) {
  for (std::u16string_view scheme : {u"http://", u"https://", u"file://"}) {
    if (address.size() < scheme.size()) continue;
    bool same = true;
    for (size_t i = 0; i < scheme.size() && same; ++i) {
      char16_t c = address[i];
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      same = c == scheme[i];
    }
    if (same) return address.substr(scheme.size());
  }
  return address;
}

std::u16string NewGuidText() {
  GUID guid{};
  if (FAILED(CoCreateGuid(&guid))) return {};
  if (guid == GUID{}) return {};
  // The text takes 36 characters and a terminating null, which fit in 40.
  char text[40];
  std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                static_cast<unsigned long>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1],
                guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return zr::ToUtf16(text, 1252);
}

}  // namespace

std::u16string PageCacheName(const std::u16string& address) {
  static const std::u16string kMarker = u"ZRPagewright";
  for (size_t at = address.find(kMarker); at != std::u16string::npos; at = address.find(kMarker, at + 1)) {
    size_t start = at + kMarker.size();
    if (address.compare(start, 1, u"|") == 0 || address.compare(start, 1, u"!") == 0)
      start += 1;
    else if (address.size() >= start + 3 && address[start] == u'%' && address[start + 1] == u'7' &&
             (address[start + 2] == u'C' || address[start + 2] == u'c'))
      start += 3;
    else
      continue;
    size_t end = start;
    while (end < address.size() && address[end] != u'|' && address[end] != u'!' && address[end] != u'%' &&
           address[end] != u'/')
      ++end;
    return address.substr(start, end - start);
  }
  return {};
}

bool ProxyPageCache::SetPage(const std::u16string& text, const std::u16string& charset, const std::u16string& address,
                             std::u16string& name) {
  std::u16string guid = NewGuidText();
  std::u16string fullName = u"ZRPagewright|" + guid + u"|" + WithoutScheme(address);
  // The address counts twice, once inside the name without its scheme and once as stored.
  const size_t size = fullName.size() + text.size() + charset.size() + address.size();
  // A page larger than the whole store would empty it and still not fit.
  if (size > kCapacity) return false;
  std::lock_guard lock(mutex_);
  // Room is made before the insertion, so the new page cannot be evicted by its own arrival.
  MakeRoom(size);
  if (pages_.emplace(guid, Record{text, charset, address, size}).second) stored_ += size;
  MoveToFront(guid);
  name = std::move(fullName);
  return true;
}

bool ProxyPageCache::GetPage(const std::u16string& name, std::u16string& text, std::u16string& charset,
                             std::u16string& address) {
  // A string without the marker is taken to be the bare GUID.
  std::u16string key = name.find(u"ZRPagewright") != std::u16string::npos ? PageCacheName(name) : name;
  std::lock_guard lock(mutex_);
  auto found = pages_.find(key);
  if (found == pages_.end()) return false;
  // Copied while the lock is held, since another thread's SetPage could evict the record
  // afterwards.
  text = found->second.text;
  charset = found->second.charset;
  address = found->second.address;
  MoveToFront(key);
  return true;
}

size_t ProxyPageCache::StoredSize() {
  std::lock_guard lock(mutex_);
  return stored_;
}

// The caller must hold the mutex. With 500000 stored and 30000 to add, the sum passes the capacity
// of 524288; evicting a last page of 10000 brings it to 520000, which fits.
void ProxyPageCache::MakeRoom(size_t size) {
  while (stored_ + size > kCapacity && !recency_.empty()) {
    auto found = pages_.find(recency_.back());
    recency_.pop_back();
    if (found == pages_.end()) continue;
    stored_ -= found->second.size;
    pages_.erase(found);
  }
}

// Removing first keeps each key in the list once; for a new key the removal does nothing.
void ProxyPageCache::MoveToFront(const std::u16string& key) {
  recency_.remove(key);
  recency_.push_front(key);
}

ProxyPageCache& GetProxyPageCache() {
  // Created on the first call; the language makes that initialization happen once even with
  // several threads.
  static ProxyPageCache cache;
  return cache;
}
