// Spelling variants: inner replacements, ending patterns and the variant cache.
#include "engine/dictionary/spelling_variants.h"

#include <iterator>
#include <string_view>

#include "engine/dictionary/word_forms.h"
#include "engine/common/sjis_text.h"

namespace {

// Produces alternative spellings of a word from two rule tables and passes each one to a visitor.
// ForEachVariant first consults one cache bucket; on a miss it claims the bucket, tries the inner
// replacements at each character position, then tries each ending rewrite on the original word.
// Rules are not chained, so a variant is never rewritten again. While variants are emitted the
// bucket follows along, and it is emptied once the result no longer fits one short variant.
struct InnerReplacement {
  const char* matched;
  const char* replacement;  // null: protects the matched text
  size_t minimumOtherBytes;
};

// Row order matters: "ourth" must come before "our" to protect it. In "fourth" the row matches
// with 1 other byte and ends the rows for that position, so no "forth" is made.
constexpr InnerReplacement kInnerReplacements[] = {
    {"ourth", nullptr, 1},
    {"ae", "e", 3},
    {"our", "or", 2},
    {"ise", "ize", 3},
};

struct EndingRewrite {
  const char* ending;
  const char* newEnding;
  int minimumStem;
};

// An ending may occur in several rows: "xes" leads to both "ges" and "ces", so one word can yield
// more than one variant.
constexpr EndingRewrite kEndingRewrites[] = {
    {"Vlling", "Vling", 0},
    {"Vling", "Vlling", 0},
    {"Vlled", "Vled", 0},
    {"Vled", "Vlled", 0},
    {"Ci", "Cuses", 6},
    {"Cuses", "Ci", 0},
    {"os", "oes", 0},
    {"oes", "os", 0},
    {"ges", "xes", 3},
    {"xes", "ges", 3},
    {"ces", "xes", 3},
    {"xes", "ces", 3},
    {"og", "ogue", 0},
    {"ogue", "og", 0},
    {"ogs", "ogues", 0},
    {"ogues", "ogs", 0},
    {"eaux", "eaus", 0},
    {"eaus", "eaux", 0},
    {"ae", "as", 3},
    {"as", "ae", 0},
    {"ising", "izing", 0},
    {"isation", "ization", 0},
    {"isations", "izations", 0},
    {"tre", "ter", 0},
    {"tres", "ters", 0},
    {"tred", "tered", 0},
    {"tring", "tering", 0},
};
static_assert(std::size(kEndingRewrites) == 27);

constexpr size_t kEndingOutputBytes = 91;

}  // namespace

SpellingVariantCache& SpellingVariantCache::Process() {
  static SpellingVariantCache cache;
  return cache;
}

size_t SpellingVariantCache::BucketOf(const std::string& word) {
  // Sums unsigned bytes, so double-byte text cannot make the index negative; "ae" gives 97 + 101 =
  // 198, bucket 97.
  size_t sum = 0;
  for (char c : word) sum += static_cast<unsigned char>(c);
  return sum % kBucketCount;
}

bool SpellingVariantCache::Holds(const std::string& word) {
  std::lock_guard lock(mutex_);
  return word.size() <= kMaxCachedBytes && buckets_[BucketOf(word)].key == word;
}

void SpellingVariantCache::ForEachVariant(const std::string& word, SpellingVariantVisitor& visitor) {
  std::lock_guard lock(mutex_);
  Bucket& bucket = buckets_[BucketOf(word)];
  bool cacheable = word.size() <= kMaxCachedBytes;
  if (cacheable && bucket.key == word) {
    // A hit with count 0 means the word is known to have no variants, so nothing is generated.
    if (bucket.count == 1) visitor.OnSpellingVariant(bucket.variant);
    return;
  }
  // Replaces whatever word held this bucket; if no variant follows, this count of 0 is the
  // remembered answer.
  if (cacheable) bucket = Bucket{word, 0, {}};

  auto emit = [&](const std::string& variant) {
    if (cacheable) {
      if (bucket.count == 0 && variant.size() <= kMaxCachedBytes) {
        bucket.variant = variant;
        bucket.count = 1;
      } else {
        // A second variant, or one over 24 bytes, empties the bucket and stops caching, but the
        // visitor still receives the variant.
        bucket = Bucket{};
        cacheable = false;
      }
    }
    visitor.OnSpellingVariant(variant);
  };

  // Inner replacements at every character position (never inside a double-byte character).
  if (word.size() > 4) {
    for (size_t at = 0; at < word.size(); at += zr::IsSJISLeadByte(word[at]) ? 2 : 1) {
      for (const InnerReplacement& row : kInnerReplacements) {
        std::string_view matched(row.matched);
        if (word.compare(at, matched.size(), matched) != 0) continue;
        // "colour" has 6 - 3 = 3 other bytes, enough for the 2 that "our" needs, and becomes
        // "color".
        if (word.size() - matched.size() < row.minimumOtherBytes) continue;
        if (!row.replacement) break;
        emit(word.substr(0, at) + row.replacement + word.substr(at + matched.size()));
      }
    }
  }

  for (const EndingRewrite& row : kEndingRewrites) {
    char output[kEndingOutputBytes];
    if (RewriteEnding(output, sizeof output, word.c_str(), row.ending, row.newEnding, row.minimumStem)) emit(output);
  }
}

void ForEachSpellingVariant(const std::string& word, SpellingVariantVisitor& visitor) {
  SpellingVariantCache::Process().ForEachVariant(word, visitor);
}
