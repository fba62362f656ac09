// Pages other programs hand the proxy to be fetched through it and translated: stored under a name
// "ZRPagewright|<GUID>|<address without its scheme>", found again by the GUID the browser's
// address carries, the least recently used evicted when room is needed. One store per process,
// safe to use from several threads.
#pragma once

#include <list>
#include <map>
#include <mutex>
#include <string>

class ProxyPageCache {
 public:
  // The most wide characters the stored pages (names, texts, charsets, addresses) take together.
  static constexpr size_t kCapacity = 0x80000;

  // Stores the page and gives its name (empty when no GUID could be made). False, with nothing
  // stored, when the page alone is larger than the store.
  bool SetPage(const std::u16string& text, const std::u16string& charset, const std::u16string& address,
               std::u16string& name);
  // Copies the page out and makes it the most recently used; false when it is not stored. The
  // name is a page's name, or an address that holds one (its GUID decides).
  bool GetPage(const std::u16string& name, std::u16string& text, std::u16string& charset, std::u16string& address);

  size_t StoredSize();

 private:
  struct Record {
    std::u16string text, charset, address;
    size_t size;
  };
  void MakeRoom(size_t size);
  void MoveToFront(const std::u16string& key);

  std::mutex mutex_;  // guards everything below
  std::map<std::u16string, Record> pages_;
  std::list<std::u16string> recency_;  // most recently used first
  size_t stored_ = 0;
};

ProxyPageCache& GetProxyPageCache();

// The GUID of the page-cache name an address holds: the text after "ZRPagewright" and its '|'
// (or the '!' or "%7C" that browsers send for it) up to the next separator; empty when none.
std::u16string PageCacheName(const std::u16string& address);
