// Spelling variants of English words (British and American spellings, alternative plurals),
// with a small cache of the words that have at most one variant.
#pragma once

#include <mutex>
#include <string>

// Receives the variants of one word, one call each.
class SpellingVariantVisitor {
 public:
  virtual ~SpellingVariantVisitor() = default;
  virtual void OnSpellingVariant(const std::string& variant) = 0;
};

// Generates variants and remembers, per bucket, one word (at most 24 bytes) with its only
// variant or with none; words with more variants are generated again on each request. One
// mutex is held from the cache look-up to the end of the generation, visitor calls included,
// so a visitor must not ask the same cache for variants.
class SpellingVariantCache {
 public:
  static constexpr size_t kBucketCount = 101;
  static constexpr size_t kMaxCachedBytes = 24;

  // The process-wide cache used by ForEachSpellingVariant; lives until the program ends.
  static SpellingVariantCache& Process();

  void ForEachVariant(const std::string& word, SpellingVariantVisitor& visitor);
  // True when the next request for `word` is answered from the cache.
  bool Holds(const std::string& word);

 private:
  struct Bucket {
    std::string key;
    int count = 0;
    std::string variant;
  };
  static size_t BucketOf(const std::string& word);

  std::mutex mutex_;
  Bucket buckets_[kBucketCount];
};

// Calls `visitor` with each spelling variant of `word`, through the process-wide cache.
void ForEachSpellingVariant(const std::string& word, SpellingVariantVisitor& visitor);
