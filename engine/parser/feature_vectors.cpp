// Feature vectors: layout, store, constraint tests, derivation and text form.
#include "engine/parser/feature_vectors.h"

#include <algorithm>
#include <cstring>

#include "engine/dictionary/grammar_feature_sets.h"
#include "engine/parser/hit_limit_exception.h"

namespace {

// Indexed by group type. The largest entry, 4, fixes the size of `Group::words` and the 13 words
// of `kMaxFeatureVectorWords` (1 + 3 * 4), so a larger entry would mean changing both.
constexpr int kGroupWords[16] = {0, 3, 3, 1, 4, 4, 3, 3, 3, 2, 1, 1, 0, 0, 0, 1};

// The shifts are 12, 8 and 4 for groups 0 to 2: header 0x1340 gives types 1, 3 and 4.
int HeaderType(const uint16_t* vector, int i) { return (vector[0] >> (12 - 4 * i)) & 0xF; }

// One group of a vector being built.
struct Group {
  int type = 0;
  uint16_t words[4] = {};
};

// Resets the group first, so a missing vector or group comes out as type 0 with zero words, and
// the builders can treat an absent daughter as an empty one.
void LoadGroup(const uint16_t* vector, int i, Group& group) {
  group = Group();
  if (!vector) return;
  int type = 0;
  const uint16_t* words = FeatureGroupAt(vector, i, &type);
  group.type = type;
  if (words) std::copy_n(words, FeatureGroupWords(type), group.words);
}

// A group of type 0 takes no words and the later ones close up: types 1, 0 and 3 give header
// 0x1030 and five words in all (1 + 3 + 0 + 1). `out` needs room for the largest vector.
void PackGroups(const Group (&groups)[3], uint16_t* out) {
  uint16_t header = 0;
  int position = 1;
  for (int i = 0; i < 3; ++i) {
    header = static_cast<uint16_t>(header | groups[i].type << (12 - 4 * i));
    int words = FeatureGroupWords(groups[i].type);
    std::copy_n(groups[i].words, words, out + position);
    position += words;
  }
  out[0] = header;
}

// Overwrites the bits, clearing as well as setting, and may cross a word boundary: value 2 in two
// bits from bit 15 sets the last bit of word 0 and clears the first bit of word 1.
void WriteFeatureBits(uint16_t* words, int firstBit, int count, uint32_t value) {
  for (int k = 0; k < count; ++k) {
    int bit = firstBit + k;
    auto mask = static_cast<uint16_t>(0x8000u >> (bit % 16));
    if (value & (1u << (count - 1 - k)))
      words[bit / 16] |= mask;
    else
      words[bit / 16] &= static_cast<uint16_t>(~mask);
  }
}

// Tests one group against one constraint; `match` adds equality of codes and forbidden bits.
bool GroupMeets(const uint16_t* constraint, const uint16_t* vector, int i, bool match) {
  // This test must come before the one for a null vector, so that a null vector still meets a null
  // constraint.
  if (!constraint) return true;
  if (!vector) return false;
  int type = 0;
  const uint16_t* words = FeatureGroupAt(vector, i, &type);
  if (!words || type != (constraint[0] & 0xFF)) return false;
  if (type == kFeatureCodeGroup) {
    uint16_t code = constraint[1];
    // With constraint code 5, a group holding code 7 passes the looser test (7 & 5 == 5) but not
    // the equality that `match` asks for.
    return match ? words[0] == code : (words[0] & code) == code;
  }
  int n = FeatureGroupWords(type);
  const uint16_t* masks = constraint + 1;
  if (constraint[0] & 0x100) {
    for (int w = 0; w < n; ++w) {
      if ((words[w] & masks[w]) != masks[w]) return false;
    }
    // Steps past the required mask only when there is one; otherwise the forbidden mask directly
    // follows the flags word.
    masks += n;
  }
  if (match && (constraint[0] & 0x200)) {
    for (int w = 0; w < n; ++w) {
      if (words[w] & masks[w]) return false;
    }
  }
  return true;
}

}  // namespace

// A constraint gives its type in a whole byte, so values above 15 can arrive here and must not
// index the table.
int FeatureGroupWords(int type) { return type >= 0 && type < 16 ? kGroupWords[type] : 0; }

int FeatureVectorWords(const uint16_t* vector) {
  int words = 1;
  for (int i = 0; i < 3; ++i) words += FeatureGroupWords(HeaderType(vector, i));
  return words;
}

// Groups have no stored offsets; the start is found by adding up the sizes of those before. With
// header 0x1340, group 2 starts at word 1 + 3 + 1 = 5. The vector must not be null.
const uint16_t* FeatureGroupAt(const uint16_t* vector, int i, int* type) {
  int position = 1;
  for (int k = 0; k < i; ++k) position += FeatureGroupWords(HeaderType(vector, k));
  *type = HeaderType(vector, i);
  return *type == 0 ? nullptr : vector + position;
}

uint32_t ReadFeatureBits(const uint16_t* words, int firstBit, int count) {
  uint32_t value = 0;
  for (int k = 0; k < count; ++k) {
    int bit = firstBit + k;
    value = value << 1 | ((words[bit / 16] >> (15 - bit % 16)) & 1u);
  }
  return value;
}

uint16_t FeatureStore::Store(const uint16_t* vector) {
  // Checking before the append keeps the 16-bit fields from wrapping: below 65000 used bytes, one
  // more vector (at most 26 bytes) and the 256 spare bytes still stay under 65536.
  if (used_ >= kLimit) throw HitLimitException("feature store of a chart cell is full");
  // Offset 0 means "no vector", so the first two bytes stay unused. Starting at 2 and adding whole
  // words also keeps each offset even, as reading 16-bit words needs.
  if (used_ == 0) used_ = 2;
  size_t length = 2 * static_cast<size_t>(FeatureVectorWords(vector));
  if (used_ + length > capacity_) {
    size_t capacity = used_ + length + 256;
    auto buffer = std::make_unique<uint8_t[]>(capacity);  // zeroed
    if (buffer_) std::memcpy(buffer.get(), buffer_.get(), used_);
    // Growth frees the old buffer, so pointers from `At` do not outlive a `Store` that grows;
    // callers keep offsets instead. `vector` itself must lie outside this store, as it is copied
    // after this.
    buffer_ = std::move(buffer);
    capacity_ = static_cast<uint16_t>(capacity);
  }
  uint16_t offset = used_;
  std::memcpy(buffer_.get() + offset, vector, length);
  used_ = static_cast<uint16_t>(used_ + length);
  return offset;
}

const uint16_t* FeatureStore::At(uint16_t offset) const {
  return offset == 0 ? nullptr : reinterpret_cast<const uint16_t*>(buffer_.get() + offset);
}

bool FeaturesSatisfy(const uint16_t* const constraints[3], const uint16_t* vector) {
  for (int i = 0; i < 3; ++i) {
    if (!GroupMeets(constraints[i], vector, i, false)) return false;
  }
  return true;
}

bool FeaturesMatch(const uint16_t* const constraints[3], const uint16_t* vector) {
  for (int i = 0; i < 3; ++i) {
    if (!GroupMeets(constraints[i], vector, i, true)) return false;
  }
  return true;
}

bool BuildEntryFeatures(const uint16_t* const constraints[3], const uint16_t* base, uint16_t* out) {
  Group groups[3];
  for (int i = 0; i < 3; ++i) {
    LoadGroup(base, i, groups[i]);
    const uint16_t* constraint = constraints[i];
    if (!constraint) continue;
    int type = constraint[0] & 0xFF;
    // A base group of another type is dropped whole, because its bits would mean other features
    // under the new type.
    if (groups[i].type != type) groups[i] = Group{type, {}};
    int n = FeatureGroupWords(type);
    if (type == kFeatureCodeGroup) {
      groups[i].words[0] = constraint[1];
      // The word after the flags is a code here, not a mask, so the mask steps below must be
      // skipped.
      continue;
    }
    const uint16_t* masks = constraint + 1;
    if (constraint[0] & 0x100) {
      for (int w = 0; w < n; ++w) groups[i].words[w] |= masks[w];
      masks += n;
    }
    // Runs after the required bits are set, so a bit named in both masks ends up clear.
    if (constraint[0] & 0x200) {
      for (int w = 0; w < n; ++w) groups[i].words[w] &= static_cast<uint16_t>(~masks[w]);
    }
  }
  // `out` is left untouched in this case.
  if (groups[0].type == 0 && groups[1].type == 0 && groups[2].type == 0) return false;
  PackGroups(groups, out);
  return true;
}

// The result starts with three empty groups, so a group that no operation targets is absent from
// the derived vector. Operation 0x10A1, for example, decodes to kind 1, sub-kind 1, target 1,
// source 1: a pair unification that reads two more words.
bool BuildDerivedFeatures(const uint16_t* operations, size_t count, const uint16_t* left, const uint16_t* right,
                          uint16_t* out) {
  Group result[3];
  for (size_t k = 0; k < count;) {
    uint16_t op = operations[k];
    int kind = (op >> 12) & 7, subKind = (op >> 7) & 0x1F, target = (op >> 5) & 3, source = op & 3;
    // Ending the list here is no failure: the groups built so far are still packed.
    if (subKind > 3 || target > 2) break;
    Group a, b;
    size_t width = 1;
    switch (kind) {
      case 1: {
        LoadGroup(left, target, a);
        // A source of 3 falls back to the right daughter's group 0.
        LoadGroup(right, source < 3 ? source : 0, b);
        Group& r = result[target];
        r.type = a.type;
        int n = FeatureGroupWords(a.type);
        if (subKind == 1) {
          // The pair may sit at different bits of the two groups (an article's number and a
          // noun's), so the left and the right bit each have their word.
          if (k + 2 >= count) return false;
          int leftBit = operations[k + 1], rightBit = operations[k + 2];
          width = 3;
          // Values 3 and 2 leave 2, which is written at the left bit; 1 and 2 have no bit in
          // common and the derivation fails.
          uint32_t both = ReadFeatureBits(a.words, leftBit, 2) & ReadFeatureBits(b.words, rightBit, 2);
          if (both == 0) return false;
          std::copy_n(a.words, n, r.words);
          WriteFeatureBits(r.words, leftBit, 2, both);
        } else if (subKind == 2) {
          if (a.type == kFeatureCodeGroup) {
            if (a.words[0] != b.words[0]) return false;
            r.words[0] = a.words[0];
          } else {
            // Unlike the pair test, this does not fail when nothing is left. An absent right group
            // counts as zeros and clears the whole result.
            for (int w = 0; w < n; ++w) r.words[w] = a.words[w] & b.words[w];
          }
        } else {
          r = a;
        }
        break;
      }
      case 2: LoadGroup(left, source, result[target]); break;
      case 3: LoadGroup(right, source, result[target]); break;
      case 4: {
        Group& r = result[target];
        if (subKind == 1) {
          if (k + 2 >= count) return false;
          width = 3;
          // Changes single bits of the group as earlier operations left it and gives it no type,
          // so an earlier operation must have set one, or `PackGroups` drops the bits.
          WriteFeatureBits(r.words, operations[k + 1], 1, (op >> 1) & 1);
          WriteFeatureBits(r.words, operations[k + 2], 1, op & 1);
        } else {
          if (k + 1 >= count) return false;
          int type = operations[k + 1] & 0xF;
          int n = FeatureGroupWords(type);
          // The whole group must lie inside the list before it is copied: type 1 needs three words
          // after its type word, which makes the operation five words wide.
          if (k + 2 + n > count) return false;
          r = Group();
          r.type = type;
          std::copy_n(operations + k + 2, n, r.words);
          width = 2 + n;
        }
        break;
      }
      default: break;
    }
    k += width;
  }
  // Three empty groups still give a vector, just a zero header, and count as success, unlike in
  // `BuildEntryFeatures`.
  PackGroups(result, out);
  return true;
}

std::string FeatureGroupText(const uint16_t* vector, int i) {
  int type = 0;
  const uint16_t* words = FeatureGroupAt(vector, i, &type);
  if (!words) return std::string();
  if (type == kFeatureCodeGroup) return zr::FreeFeatureRegistry::Process().NameOf(words[0]);
  std::string text;
  int features = zr::FeatureCount(type);
  for (int f = 0; f < features; ++f) {
    int start = 0, width = 0;
    zr::FeatureBitsOf(type, f, &start, &width);
    char letter = zr::FeatureValueLetter(type, f, static_cast<int>(ReadFeatureBits(words, start, width)));
    // The filler keeps one character per feature, so a letter's position tells which feature it
    // belongs to.
    text.push_back(letter ? letter : '_');
  }
  return text;
}
