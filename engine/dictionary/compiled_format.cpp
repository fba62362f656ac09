// Checked reader and writer of the compiled dictionary layout described in compiled_format.h.
#include "engine/dictionary/compiled_format.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

#include "engine/common/sjis_text.h"

namespace zr {

namespace {

// These texts are shorter than the signature area. The reader and the writer both fill the rest
// with zero bytes, so the padding is part of what has to match.
constexpr char kSignature50[] = "Zorvander E2J 5.0 CompiledDictFormat";
constexpr char kSignature40[] = "Zorvander E2J 4.0 CompiledDictFormat";

// FinePOS w2 bit positions of the CF and token-feature flags, by version.
struct FinePOSBits {
  // Each member is a bit number counted from the least significant bit, so users shift by it: `(w2
  // >> n) & 1` to read and `1u << n` to write.
  int hasNextCF, isCF, hasTokenFeatures;
};
FinePOSBits BitsOf(CompiledDictVersion v) {
  return v == CompiledDictVersion::k50 ? FinePOSBits{28, 29, 30} : FinePOSBits{27, 28, 29};
}

// Folds ASCII letters only, whatever the locale, so the order of keys in a file does not depend on
// the machine that wrote or reads it.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%X", v);
  return buf;
}

// The start of a signature for a message: at most 40 bytes, unprintable ones as '?'.
std::string PrintableSignature(const uint8_t* data) {
  // Up to 40 bytes are looked at when no zero byte comes first, so a caller has to check the size
  // beforehand. RefuseOlderFormat does so against the signature size and the image constructor
  // against the header size.
  std::string found(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), 40));
  for (char& c : found)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return found;
}

// Whether the 64 signature bytes read "Zorvander E2J <major>.<minor> CompiledDictFormat" with
// zero bytes after it and a major version below 4: the compiled formats before those read here.
bool NamesOlderFormat(const uint8_t* data) {
  constexpr std::string_view kPrefix = "Zorvander E2J ";
  constexpr std::string_view kSuffix = " CompiledDictFormat";
  const std::string_view text(reinterpret_cast<const char*>(data),
                              strnlen(reinterpret_cast<const char*>(data), kCompiledSignatureSize));
  // The text ends at the first zero byte; a nonzero byte anywhere after it means the area is not a
  // plain padded signature.
  for (size_t i = text.size(); i < kCompiledSignatureSize; ++i)
    if (data[i] != 0) return false;
  if (!text.starts_with(kPrefix) || !text.ends_with(kSuffix)) return false;
  // Prefix and suffix can share one space when the version is absent. The text is then 32 bytes,
  // one less than 14 + 19, and the length wraps to the largest size_t. substr accepts that and
  // yields the rest after the prefix, which has no dot, so the next check answers false.
  const std::string_view version = text.substr(kPrefix.size(), text.size() - kPrefix.size() - kSuffix.size());
  const size_t dot = version.find('.');
  // An empty part is refused, so "3." and ".5" are not versions. A second dot is refused too:
  // "3.0.1" leaves "0.1" as the minor part, and that is not all digits.
  auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dot == std::string_view::npos || !digits(version.substr(0, dot)) || !digits(version.substr(dot + 1)))
    return false;
  // Leading zeros are dropped but the last digit is kept, so "03" becomes "3" and "0" stays "0". A
  // major of "10" keeps two characters and is therefore not mistaken for a version below 4.
  std::string_view major = version.substr(0, dot);
  while (major.size() > 1 && major.front() == '0') major.remove_prefix(1);
  return major.size() == 1 && major[0] < '4';
}

}  // namespace

const char* CompiledSignature(CompiledDictVersion v) {
  return v == CompiledDictVersion::k50 ? kSignature50 : kSignature40;
}
uint32_t CompiledMagic(CompiledDictVersion v) {
  return v == CompiledDictVersion::k50 ? kCompiledMagic50 : kCompiledMagic40;
}
size_t CompiledHeaderSize(CompiledDictVersion v) {
  return v == CompiledDictVersion::k50 ? kCompiledHeaderSize50 : kCompiledHeaderSize40;
}

// Stays silent for null data, for fewer bytes than a signature and for any signature that is not
// an older one. Returning therefore does not mean that the file is acceptable; the image
// constructor goes on to check that.
void RefuseOlderFormat(const uint8_t* data, size_t size) {
  if (data != nullptr && size >= kCompiledSignatureSize && NamesOlderFormat(data))
    throw OldUnsupportedFormatDictionary("dictionary file of an older format than 4.0: " + PrintableSignature(data));
}

// Compares at most n bytes, so a shorter n turns it into a prefix test: "Cat" against "cats" gives
// 0 for n = 3, but at n = 4 the first key has ended and the result is -'s', which is negative.
// Only the sign carries meaning. The index and the word array are sorted with this order, so
// changing it makes existing files unsearchable.
int CompareKeys(const char* a, const char* b, size_t n) {
  bool trail = false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    // When both keys end here y is 0 as well and the result is 0. If only b has ended, x is the
    // greater byte and the comparison below answers 1.
    if (x == 0) return -static_cast<int>(y);
    // The second byte of a two-byte Shift-JIS character may have the value of an ASCII letter.
    // Folding it would make two different characters equal, so it is compared as it stands.
    if (!trail) {
      x = Fold(x);
      y = Fold(y);
    }
    if (x != y) return x < y ? -1 : 1;
    // Looking at `a` alone is enough, because both keys have matched so far and folding does not
    // touch lead bytes. The `!trail` part keeps a second byte that lies in the lead range from
    // starting another character.
    trail = !trail && IsSJISLeadByte(static_cast<unsigned char>(a[i]));
  }
  return 0;
}

// ---- Reader -------------------------------------------------------------------------------------

CompiledDictImage::CompiledDictImage(const uint8_t* data, size_t size, CompiledDictVersion version)
    : data_(data), size_(size), version_(version) {
  // Comes before the size and signature checks so that a file of an older format gets its own
  // exception and is not reported as corrupt, even if it is shorter than this version's header.
  RefuseOlderFormat(data, size);
  const size_t headerSize = CompiledHeaderSize(version);
  if (data == nullptr || size < headerSize)
    ThrowCorruptDictionary("file of " + std::to_string(size) + " bytes is shorter than the " +
                           std::to_string(headerSize) + "-byte header");
  const char* signature = CompiledSignature(version);
  // The zero-filled buffer makes the comparison cover the whole signature area, so stray bytes
  // after the text are refused as well.
  char expected[kCompiledSignatureSize] = {};
  std::memcpy(expected, signature, std::strlen(signature));
  if (std::memcmp(data, expected, kCompiledSignatureSize) != 0) {
    ThrowCorruptDictionary("signature \"" + PrintableSignature(data) + "\" is not \"" + signature + "\"");
  }
  // The two-byte identifier at 68 puts all later words at offsets that are not multiples of four,
  // such as 70 and 74. References keep their low 25 bits only. Bytes 94 to 101 are not read here,
  // and the writer leaves them 0. WriteHeader uses the same offsets and must change together with
  // these lines.
  CompiledDictHeader& h = header_;
  h.dictionaryID = U16(68);
  h.allEntries = U32(70) & kOffset25Mask;
  h.entryCount = U32(74);
  h.indexEntries = U32(78) & kOffset25Mask;
  h.indexRowCount = U32(82);
  h.idiomTable = U32(86) & kOffset25Mask;
  h.indexKeys = U32(90) & kOffset25Mask;
  h.grammaticalFormWords = U32(102) & kOffset25Mask;
  h.grammaticalFormWordCount = U32(106);
  h.fieldSet = {U32(110), U32(114), version == CompiledDictVersion::k50 ? U32(118) : 0};
  // A 4.0 set has 32 + 26 = 58 bits; the upper six bits of its second word are dropped.
  if (version == CompiledDictVersion::k40) h.fieldSet[1] &= (1u << 26) - 1;  // 58 bits
  h.trailingWord = version == CompiledDictVersion::k50 ? U32(122) : 0;

  if (h.allEntries == 0) ThrowCorruptDictionary("all-entries offset is 0");
  if (U32(64) != CompiledMagic(version))
    ThrowCorruptDictionary("magic " + Hex(U32(64)) + " is not " + Hex(CompiledMagic(version)));
  if (h.indexKeys == 0) ThrowCorruptDictionary("index-keys offset is 0");
  if (h.indexEntries == 0) ThrowCorruptDictionary("index-entries offset is 0");
  // The arrays the header names must lie inside the file; sizes in 64 bits cannot overflow.
  Need(h.allEntries, (uint64_t{h.entryCount} + 1) * 4, "all-entries array");
  // Need refuses offset 0 even for zero bytes, and the checks above do the same, so an index
  // without rows still needs nonzero offsets. WriteIndex provides them by reserving one element
  // for each array.
  Need(h.indexKeys, uint64_t{h.indexRowCount} * 4, "index-keys array");
  Need(h.indexEntries, uint64_t{h.indexRowCount} * 4, "index-entries array");
  // Without words the offset is not looked at, since the writer leaves it 0 in that case.
  if (h.grammaticalFormWordCount != 0)
    Need(h.grammaticalFormWords, uint64_t{h.grammaticalFormWordCount} * 4, "grammatical-form word array");
  if (h.idiomTable != 0) Need(h.idiomTable, kIdiomSlots * 8, "idiom table");
  // The element after the last entry must be 0. Its place was covered above by asking for
  // entryCount + 1 elements.
  if (U32(h.allEntries + uint64_t{h.entryCount} * 4) != 0)
    ThrowCorruptDictionary("all-entries array at " + Hex(h.allEntries) + " has no 0 terminator after " +
                           std::to_string(h.entryCount) + " elements");
}

void CompiledDictImage::Need(size_t at, size_t bytes, const char* what) const {
  // Offset 0 stands for "no reference" and is refused, so optional references have to be tested
  // before this call. The length is compared with what remains after `at`, because `at + bytes`
  // could wrap round. In a file of 1000 bytes, 4 bytes at 996 pass (4 > 4 is false) and 5 bytes
  // fail.
  if (at == 0 || at > size_ || bytes > size_ - at)
    ThrowCorruptDictionary(std::string(what) + " at " + Hex(static_cast<uint32_t>(at)) + " (" + std::to_string(bytes) +
                           " bytes) lies outside the file of " + std::to_string(size_) + " bytes");
}

uint32_t CompiledDictImage::Target(uint32_t offset, size_t bytes, const char* what) const {
  Need(offset, bytes, what);
  return offset;
}

uint32_t CompiledDictImage::AllEntriesElement(uint32_t i) const {
  // i equal to entryCount is allowed and gives the 0 terminator, so a walk over the entries can
  // stop at 0 and needs no count.
  if (i > header_.entryCount) ThrowCorruptDictionary("all-entries element out of range");
  return U32(header_.allEntries + uint64_t{i} * 4);
}

uint32_t CompiledDictImage::IndexKey(uint32_t row) const {
  if (row >= header_.indexRowCount) ThrowCorruptDictionary("index row out of range");
  return U32(header_.indexKeys + uint64_t{row} * 4);
}

uint32_t CompiledDictImage::IndexEntry(uint32_t row) const {
  if (row >= header_.indexRowCount) ThrowCorruptDictionary("index row out of range");
  return U32(header_.indexEntries + uint64_t{row} * 4);
}

uint32_t CompiledDictImage::GrammaticalFormWord(uint32_t i) const {
  if (i >= header_.grammaticalFormWordCount) ThrowCorruptDictionary("grammatical-form word out of range");
  return U32(header_.grammaticalFormWords + uint64_t{i} * 4);
}

IdiomPair CompiledDictImage::IdiomSlotRow(int slot) const {
  // A missing table or a slot outside the range gives an empty row and no exception. Idiom builds
  // on this: with a count of 0 every i is out of range there.
  if (header_.idiomTable == 0 || slot < 0 || slot >= kIdiomSlots) return {};
  // In a slot row `string` is the file offset of the pair list and `value` the number of pairs,
  // unlike the pairs themselves, which Idiom returns in the same type. An empty slot may hold
  // offset 0, so the list is checked only when the count is not 0.
  IdiomPair row{U32(header_.idiomTable + slot * 8), U32(header_.idiomTable + slot * 8 + 4)};
  if (row.value != 0) Need(row.string, uint64_t{row.value} * 8, "idiom pair list");
  return row;
}

IdiomPair CompiledDictImage::Idiom(int slot, uint32_t i) const {
  IdiomPair row = IdiomSlotRow(slot);
  if (i >= row.value) ThrowCorruptDictionary("idiom pair out of range");
  return {U32(row.string + uint64_t{i} * 8), U32(row.string + uint64_t{i} * 8 + 4)};
}

const char* CompiledDictImage::String(uint32_t offset) const {
  Need(offset, 1, "string");
  // Searching for the terminator up to the end of the file lets callers treat the result as an
  // ordinary C string. The pointer leads into the image's data and is valid only as long as that
  // data is.
  if (std::memchr(data_ + offset, 0, size_ - offset) == nullptr)
    ThrowCorruptDictionary("string at " + Hex(offset) + " has no terminator inside the file");
  return reinterpret_cast<const char*>(data_ + offset);
}

CompiledEntryRecord CompiledDictImage::Entry(uint32_t offset) const {
  Target(offset, kEntryRecordSize, "entry record");
  uint32_t w0 = U32(offset), w1 = U32(offset + 4);
  CompiledEntryRecord e;
  e.offset = offset;
  e.headword = w0 & kOffset25Mask;
  e.finePOSArray = w1 & kOffset25Mask;
  // The count has seven bits in w1, and bit 25 of w0 adds 127. A count of 200 is stored as 73 with
  // the bit set: 73 + 127 = 200. The highest possible value is 127 + 127 = 254.
  e.finePOSCount = static_cast<int>(w1 >> 25) + ((w0 >> 25) & 1 ? 127 : 0);
  if (e.finePOSCount != 0) Need(e.finePOSArray, e.finePOSCount * 4u, "FinePOS array");
  return e;
}

uint32_t CompiledDictImage::FinePOSOfEntry(const CompiledEntryRecord& entry, int i) const {
  if (i < 0 || i >= entry.finePOSCount) ThrowCorruptDictionary("FinePOS index out of range");
  return U32(entry.finePOSArray + i * 4u);
}

CompiledFinePOSRecord CompiledDictImage::FinePOS(uint32_t offset) const {
  Target(offset, kFinePOSRecordSize, "FinePOS record");
  // Decodes seven words in which references take the low 25 bits and flags the bits above them.
  // WriteFinePOSes packs the same layout, so a change to one needs the same change in the other.
  const FinePOSBits bits = BitsOf(version_);
  uint32_t w[7];
  for (int i = 0; i < 7; ++i) w[i] = U32(offset + i * 4u);
  CompiledFinePOSRecord r;
  r.offset = offset;
  r.owner = w[0] & kOffset25Mask;
  r.subclass = (w[0] >> 25) & 7;
  r.flags[0] = (w[0] >> 28) & 1;
  r.flags[1] = (w[0] >> 29) & 1;
  // Bits 30 and 31 are crossed: bit 30 is flags[3] and bit 31 is flags[2]. The writer crosses them
  // in the same way.
  r.flags[3] = (w[0] >> 30) & 1;
  r.flags[2] = (w[0] >> 31) & 1;
  r.pValue = static_cast<int16_t>(w[1] & 0xFFFF);
  r.grammarStrings = w[2] & kOffset25Mask;
  r.flags[4] = (w[2] >> 25) & 1;
  r.flags[5] = (w[2] >> 26) & 1;
  // Bit 27 is a flag in 5.0 only. In a 4.0 record the same bit is hasNextCF, so it must not be
  // read as a flag there.
  r.flags[6] = version_ == CompiledDictVersion::k50 && ((w[2] >> 27) & 1);
  r.hasNextCF = (w[2] >> bits.hasNextCF) & 1;
  r.isCF = (w[2] >> bits.isCF) & 1;
  r.hasTokenFeatures = (w[2] >> bits.hasTokenFeatures) & 1;
  r.grammarCode = w[3] & 0x7FFF;
  r.paraphraseCount = (w[3] >> 15) & 0x3F;
  // The meaning of the last three words depends on the flags, so they are kept raw. w4 is the
  // paraphrase array of a base or the base record of a CF. w5 is the token-feature list if there
  // is one, with the next CF in w6; otherwise w5 itself is the next CF.
  r.w4 = w[4];
  r.w5 = w[5];
  r.w6 = w[6];
  return r;
}

CompiledFinePOSRecord CompiledDictImage::ParaphraseHolder(const CompiledFinePOSRecord& r) const {
  // A CF stores no paraphrases, so the record that w4 names is read in its place. Only one step is
  // taken, which is enough because CheckModel does not let a CF be the base of another CF.
  if (!r.isCF) return r;
  CompiledFinePOSRecord base = FinePOS(r.w4);
  if (base.paraphraseCount != 0) Need(base.w4, base.paraphraseCount * 4u, "paraphrase array");
  return base;
}

uint32_t CompiledDictImage::ParaphraseOfFinePOS(const CompiledFinePOSRecord& holder, int i) const {
  if (i < 0 || i >= holder.paraphraseCount) ThrowCorruptDictionary("paraphrase out of range");
  // The array is checked here as well, because for a base record ParaphraseHolder returns its
  // argument without looking at the array.
  Need(holder.w4, holder.paraphraseCount * 4u, "paraphrase array");
  return U32(holder.w4 + i * 4u);
}

std::vector<uint32_t> CompiledDictImage::CFFamily(uint32_t offset) const {
  CompiledFinePOSRecord r = FinePOS(offset);
  // The chain is followed from the base, so any member gives the same list: the base first, then
  // its CFs in chain order.
  uint32_t at = r.isCF ? r.w4 : offset;
  std::vector<uint32_t> family;
  const size_t limit = MaxChainLength();
  while (at != 0) {
    // Links in a damaged file can form a loop. The limit turns that into an exception; without it
    // the list would grow until memory ran out.
    if (family.size() >= limit)
      ThrowCorruptDictionary("CF chain from " + Hex(offset) + " does not end (loops after " + std::to_string(limit) +
                             " records)");
    CompiledFinePOSRecord cur = FinePOS(at);
    family.push_back(at);
    at = cur.NextCF();
  }
  return family;
}

GrammarStrings CompiledDictImage::GrammarStringsAt(uint32_t offset) const {
  GrammarStrings out;
  if (offset == 0) return out;
  Need(offset, 1, "grammar-string block");
  // Each string is read within the file and cut at 100 bytes, the most a caller receives.
  auto take = [&](size_t at, size_t limit) {
    // Returns the text and the position of its terminator. That position is not affected by the
    // cut to 100 bytes, so the string after an overlong one is still found. If nothing ends the
    // string within the limit, the position is the limit itself.
    size_t end = std::min(size_, at + limit);
    size_t n = 0;
    while (at + n < end && data_[at + n] != 0) ++n;
    return std::pair<std::string, size_t>(
        std::string(reinterpret_cast<const char*>(data_ + at), std::min(n, kGrammarStringMaxBytes)), at + n);
  };
  // A first byte of 0xFF marks three zero-terminated strings in a row. Any other value means the
  // fixed layout: three fields of 25 bytes, of which at most 24 are text.
  if (data_[offset] == 0xFF) {
    size_t at = offset + 1;
    for (int i = 0; i < 3; ++i) {
      auto [s, end] = take(at, size_);
      // Reaching the file size means that no terminator was found. A string that would start
      // exactly at the end of the file is caught here too, since nothing is read for it.
      if (end >= size_)
        ThrowCorruptDictionary("grammar-string block at " + Hex(offset) + " runs past the end of the file");
      out[i] = std::move(s);
      at = end + 1;
    }
  } else {
    Need(offset, 75, "grammar-string block");
    for (int i = 0; i < 3; ++i) out[i] = take(offset + i * 25u, 24).first;
  }
  return out;
}

std::vector<TokenFeature> CompiledDictImage::TokenFeatures(uint32_t offset) const {
  std::vector<TokenFeature> out;
  if (offset == 0) return out;
  // The count byte has to be inside the file before it can be read; only then is the length of the
  // list known. Two features take 1 + 2 * 6 = 13 bytes, each a four-byte and a two-byte value.
  Need(offset, 1, "token-feature list");
  size_t n = data_[offset];
  Need(offset, 1 + n * 6, "token-feature list");
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.emplace_back(U32(offset + 1 + i * 6), U16(offset + 5 + i * 6));
  return out;
}

CompiledParaphraseRecord CompiledDictImage::Paraphrase(uint32_t offset) const {
  Target(offset, kParaphraseRecordSize, "paraphrase record");
  uint32_t w[7];
  for (int i = 0; i < 7; ++i) w[i] = U32(offset + i * 4u);
  CompiledParaphraseRecord p;
  p.offset = offset;
  p.translationKey = w[0];
  p.finePOS = w[1] & kOffset25Mask;
  p.text = w[2] & kOffset25Mask;
  p.value = static_cast<uint16_t>(w[3] & 0xFFFF);
  p.targetPOS = (w[3] >> 16) & 0x1FF;
  p.subclass = (w[3] >> 25) & 3;
  p.flag = (w[3] >> 27) & 1;
  // Optional references are packed without gaps from w[4] on, in the order slots, extra text,
  // feature set. A record with extra text and a feature set but no slots has them in w[4] and
  // w[5]. With all three present the last one is w[6], so the index stays inside the array.
  int next = 4;
  if ((w[2] >> 25) & 1) p.semanticSlots = w[next++];
  if ((w[2] >> 26) & 1) p.extraText = w[next++];
  if ((w[2] >> 27) & 1) p.featureSet = w[next++];
  return p;
}

SemanticSlots CompiledDictImage::SemanticSlotsAt(uint32_t offset) const {
  SemanticSlots slots{};
  if (offset == 0) return slots;
  Need(offset, kSemanticSlotBlockSize, "semantic-slot block");
  for (int s = 0; s < 3; ++s) {
    // A slot takes 42 bytes: the code in byte 0, atoms from byte 2, and two strings of 12 bytes at
    // 18 and 30. SemanticBlock writes the same positions.
    const size_t at = offset + s * 42u;
    SemanticSlot& slot = slots[s];
    slot.code = data_[at] & 0x0F;
    for (int i = 0; i < SemanticSlot::kMaxAtoms; ++i) {
      slot.atoms[i] = U16(at + 2 + i * 2);
      // The first 0 ends the atoms. Whatever the file holds after it is ignored, and the remaining
      // atoms keep the 0 they were initialised with.
      if (slot.atoms[i] == 0) break;
    }
    std::memcpy(slot.strings[0], data_ + at + 18, 12);
    // A string that fills all 12 bytes has no terminator in the file, so one is added in the
    // thirteenth.
    slot.strings[0][12] = 0;
    // The second string counts only when the first is not empty; otherwise it stays empty whatever
    // its bytes are.
    if (slot.strings[0][0] != 0) {
      std::memcpy(slot.strings[1], data_ + at + 30, 12);
      slot.strings[1][12] = 0;
    }
  }
  return slots;
}

Bits96 CompiledDictImage::FeatureSetAt(uint32_t offset) const {
  if (offset == 0) return {};
  if (version_ == CompiledDictVersion::k40) {
    Need(offset, 8, "feature-set block");
    return {U32(offset), U32(offset + 4) & ((1u << 26) - 1), 0};
  }
  Need(offset, 12, "feature-set block");
  return {U32(offset), U32(offset + 4), U32(offset + 8)};
}

// ---- Writer -------------------------------------------------------------------------------------

namespace {

// Grows the file image in memory and hands out offsets, not pointers, because growing may move the
// buffer. The Put methods do not grow it, so their target has to be reserved first.
class ByteSink {
 public:
  size_t Size() const { return bytes_.size(); }
  size_t Reserve(size_t n) {
    size_t at = bytes_.size();
    // New bytes are 0, and later stages rely on it: terminators, absent references and unused
    // header bytes are simply not written.
    bytes_.resize(at + n, 0);
    return at;
  }
  void PutU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
  void PutU16(size_t at, uint16_t v) {
    bytes_[at] = static_cast<uint8_t>(v);
    bytes_[at + 1] = static_cast<uint8_t>(v >> 8);
  }
  void PutBytes(size_t at, const void* p, size_t n) { std::memcpy(bytes_.data() + at, p, n); }
  // Appends a block, sharing it with an identical earlier one.
  uint32_t Shared(const std::string& block) {
    // Identity is decided by the bytes alone, so blocks of different kinds may end up at one
    // offset. A shared block must therefore not be changed once it has been appended.
    auto [it, added] = shared_.try_emplace(block, 0);
    if (added) {
      size_t at = Reserve(block.size());
      PutBytes(at, block.data(), block.size());
      it->second = static_cast<uint32_t>(at);
    }
    return it->second;
  }
  uint32_t String(const std::string& s) { return Shared(s + '\0'); }
  std::vector<uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  std::unordered_map<std::string, uint32_t> shared_;
};

[[noreturn]] void Fail(const std::string& what) { throw CompiledDictWriteError(what); }

uint32_t Off25(size_t offset, const std::string& what) {
  // References packed beside flags have 25 bits, which reach 2^25 = 33554432 bytes. A larger
  // offset would spill into the flag bits, so writing stops. Offset 0 passes unchanged and keeps
  // its meaning of "none".
  if (offset >= kMaxRecordTarget) Fail(what + " at byte " + std::to_string(offset) + " lies beyond the first 32 MiB");
  return static_cast<uint32_t>(offset);
}

std::string GrammarBlock(const CompiledFinePOS& f, const std::string& where) {
  for (const std::string& s : f.grammarStrings) {
    if (s.size() > kGrammarStringMaxBytes) Fail(where + ": grammar string longer than 100 bytes");
    if (s.find('\0') != std::string::npos) Fail(where + ": grammar string holds a NUL byte");
  }
  // An empty block tells WriteFinePOSes to store reference 0, which GrammarStringsAt reads back as
  // three empty strings.
  if (f.grammarStrings[0].empty() && f.grammarStrings[1].empty() && f.grammarStrings[2].empty()) return {};
  std::string block;
  if (f.fixedGrammarLayout) {
    block.assign(75, '\0');
    for (int i = 0; i < 3; ++i) {
      if (f.grammarStrings[i].size() > 24) Fail(where + ": grammar string longer than 24 bytes in the fixed layout");
      block.replace(i * 25, f.grammarStrings[i].size(), f.grammarStrings[i]);
    }
    // The reader tells the layouts apart by this byte and would take such a block for the variable
    // one.
    if (static_cast<unsigned char>(block[0]) == 0xFF) Fail(where + ": fixed grammar block cannot begin with byte 0xFF");
  } else {
    block = "\xFF";
    // Each string gets its terminator even when empty, because the reader expects three. "ab", ""
    // and "c" become seven bytes: the 0xFF mark, then 3 + 1 + 2.
    for (const std::string& s : f.grammarStrings) block += s + '\0';
  }
  return block;
}

std::string SemanticBlock(const SemanticSlots& slots) {
  std::string block(kSemanticSlotBlockSize, '\0');
  for (int s = 0; s < 3; ++s) {
    const SemanticSlot& slot = slots[s];
    const size_t at = s * 42;
    block[at] = static_cast<char>(slot.code & 0x0F);
    // Atoms after the first 0 are not stored. The block starts out as zeros, so the list ends in
    // the same place when it is read.
    for (int i = 0; i < SemanticSlot::kMaxAtoms && slot.atoms[i] != 0; ++i) {
      block[at + 2 + i * 2] = static_cast<char>(slot.atoms[i] & 0xFF);
      block[at + 3 + i * 2] = static_cast<char>(slot.atoms[i] >> 8);
    }
    // Text is cut at 12 bytes or padded with zeros to exactly 12, so replace keeps the block's
    // length and the later slots stay where they are.
    block.replace(
        at + 18, 12,
        std::string(slot.strings[0], strnlen(slot.strings[0], 12)).append(12 - strnlen(slot.strings[0], 12), '\0'));
    if (slot.strings[0][0] != 0)
      block.replace(
          at + 30, 12,
          std::string(slot.strings[1], strnlen(slot.strings[1], 12)).append(12 - strnlen(slot.strings[1], 12), '\0'));
  }
  return block;
}

std::string WordsBlock(const uint32_t* words, int count) {
  std::string block(count * 4, '\0');
  for (int i = 0; i < count; ++i)
    for (int b = 0; b < 4; ++b) block[i * 4 + b] = static_cast<char>(words[i] >> (8 * b));
  return block;
}

bool IsZero(const Bits96& s) { return s[0] == 0 && s[1] == 0 && s[2] == 0; }

void CheckSetWidth(const Bits96& s, CompiledDictVersion v, const std::string& what) {
  // 80 bits are two full words and 16 bits of the third; 58 bits are one full word and 26 bits of
  // the second.
  if (v == CompiledDictVersion::k50) {
    if ((s[2] >> 16) != 0) Fail(what + " uses bits beyond 80");
  } else if (s[2] != 0 || (s[1] >> 26) != 0) {
    Fail(what + " uses bits beyond 58, which a 4.0 file cannot hold");
  }
}

// The checks a model must pass before anything is laid out; gives the CF family of each base
// FinePOS (its CFs in index order; empty for a CF).
std::vector<std::vector<uint32_t>> CheckModel(const CompiledDictModel& m, CompiledDictVersion version) {
  const auto& entries = m.entries;
  const auto& fps = m.finePOSes;
  CheckSetWidth(m.fieldSet, version, "field set");
  // Filled in the second loop below, which runs through the FinePOSes in ascending order. Each
  // family therefore lists its CFs by index, and NextOfFamily links them in that order.
  std::vector<std::vector<uint32_t>> familyOf(fps.size());
  for (size_t e = 0; e < entries.size(); ++e) {
    if (entries[e].finePOSes.size() > static_cast<size_t>(kMaxFinePOSesPerEntry))
      Fail("entry '" + entries[e].headword + "' has more than 254 fine parts of speech");
    for (uint32_t f : entries[e].finePOSes) {
      if (f >= fps.size()) Fail("entry '" + entries[e].headword + "' names a missing FinePOS");
      // Record and entry refer to each other in the file, so both directions have to agree in the
      // model as well.
      if (fps[f].owner != e) Fail("entry '" + entries[e].headword + "' lists a FinePOS it does not own");
    }
  }
  for (size_t i = 0; i < fps.size(); ++i) {
    const CompiledFinePOS& f = fps[i];
    const std::string where = "FinePOS " + std::to_string(i);
    if (f.owner >= entries.size()) Fail(where + " has no owner entry");
    if (f.grammarCode < 0 || f.grammarCode > 0x7FFF) Fail(where + ": grammar code out of 15 bits");
    if (f.subclass < 0 || f.subclass > 7) Fail(where + ": subclass out of 3 bits");
    if (f.flags[6] && version == CompiledDictVersion::k40) Fail(where + ": flag7 in a 4.0 file");
    // A negative cfBase marks a base FinePOS. A CF must name an existing base other than itself,
    // so families are one level deep and the reader's single step to the base is enough.
    if (f.cfBase >= 0) {
      if (static_cast<size_t>(f.cfBase) >= fps.size() || fps[f.cfBase].cfBase >= 0 ||
          static_cast<size_t>(f.cfBase) == i)
        Fail(where + ": CF base is not a base FinePOS");
      if (!f.paraphrases.empty() || !f.tokenFeatures.empty())
        Fail(where + ": a CF takes paraphrases and token features from its base");
      familyOf[f.cfBase].push_back(static_cast<uint32_t>(i));
    } else {
      if (f.paraphrases.size() > static_cast<size_t>(kMaxParaphrasesPerFinePOS))
        Fail(where + ": more than 63 paraphrases");
      // The list begins with a single count byte, which cannot hold more than 255.
      if (f.tokenFeatures.size() > static_cast<size_t>(kMaxTokenFeatures))
        Fail(where + ": more than 255 token features");
    }
    for (const CompiledParaphrase& p : f.paraphrases) {
      if (p.targetPOS < 0 || p.targetPOS > 0x1FF) Fail(where + ": target POS out of 9 bits");
      if (p.subclass < 0 || p.subclass > 3) Fail(where + ": paraphrase subclass out of 2 bits");
      CheckSetWidth(p.featureSet, version, where + ": paraphrase feature set");
    }
  }
  for (const auto& row : m.indexRows)
    if (row.second >= entries.size()) Fail("index key '" + row.first + "' names a missing entry");
  return familyOf;
}

// Lays a checked model out, one stage per area in file order (see compiled_format.h for the
// layout): record areas, entries, paraphrase blocks, FinePOS records, the arrays the header
// names, paraphrase records, header. Each stage writes what the later ones refer to.
class CompiledDictLayout {
 public:
  // The model is kept by reference, and pending paraphrases point into it, so it must stay alive
  // and unchanged until Write returns.
  CompiledDictLayout(const CompiledDictModel& m, CompiledDictVersion version,
                     std::vector<std::vector<uint32_t>> familyOf)
      : m_(m), version_(version), bits_(BitsOf(version)), familyOf_(std::move(familyOf)) {}

  std::vector<uint8_t> Write() {
    // With the header's place taken first, no record or block can land at offset 0, which means
    // "none" throughout the format.
    out_.Reserve(CompiledHeaderSize(version_));
    ReserveRecords();
    WriteEntries();
    LayOutParaphraseBlocks();
    WriteFinePOSes();
    WriteEntryArray();
    WriteIndex();
    WriteGrammaticalFormWords();
    WriteIdioms();
    WriteParaphrases();
    WriteHeader();
    return out_.Take();
  }

 private:
  // Record areas first so that every 25-bit reference to them stays low.
  void ReserveRecords() {
    // Fixing all offsets before any content is written lets entries and FinePOSes name each other,
    // whichever is filled in first.
    entryAt_.resize(m_.entries.size());
    fpAt_.resize(m_.finePOSes.size());
    for (auto& at : entryAt_) at = static_cast<uint32_t>(out_.Reserve(kEntryRecordSize));
    for (auto& at : fpAt_) at = static_cast<uint32_t>(out_.Reserve(kFinePOSRecordSize));
  }

  // Entry records and their FinePOS arrays.
  void WriteEntries() {
    for (size_t e = 0; e < m_.entries.size(); ++e) {
      const CompiledEntry& entry = m_.entries[e];
      std::vector<uint32_t> arr;
      for (uint32_t f : entry.finePOSes) arr.push_back(fpAt_[f]);
      uint32_t arrayAt = arr.empty() ? 0 : out_.Shared(WordsBlock(arr.data(), static_cast<int>(arr.size())));
      uint32_t head = Off25(out_.String(entry.headword), "headword '" + entry.headword + "'");
      const int count = static_cast<int>(arr.size());
      // A count of 127 still fits the seven bits. 128 is stored as 1 with bit 25 of the first word
      // set, and 254 as 127 with that bit. CheckModel has refused anything higher.
      const bool extended = count > 127;
      out_.PutU32(entryAt_[e], head | (extended ? 1u << 25 : 0));
      out_.PutU32(entryAt_[e] + 4,
                  Off25(arrayAt, "FinePOS array") | static_cast<uint32_t>(extended ? count - 127 : count) << 25);
    }
  }

  // Paraphrase records go last (only array elements, whole u32, refer to them); their blocks
  // and texts are laid out now and the records filled in by WriteParaphrases.
  void LayOutParaphraseBlocks() {
    const auto& fps = m_.finePOSes;
    paraphrasesOf_.resize(fps.size());
    for (size_t i = 0; i < fps.size(); ++i) {
      for (const CompiledParaphrase& p : fps[i].paraphrases) {
        PendingParaphrase pp{static_cast<uint32_t>(i), &p, 0, 0, 0, 0};
        pp.text = Off25(out_.String(p.text), "translation text");
        // Offsets left at 0 mean that the paraphrase lacks the block, and WriteParaphrases then
        // sets neither its bit nor its reference word.
        if (p.hasSemanticSlots) pp.slots = out_.Shared(SemanticBlock(p.semanticSlots));
        if (!p.extraText.empty()) pp.extra = out_.String(p.extraText);
        if (!IsZero(p.featureSet))
          pp.features = out_.Shared(WordsBlock(p.featureSet.data(), version_ == CompiledDictVersion::k50 ? 3 : 2));
        // Indexes are stored, since pointers into pending_ would break when it grows.
        paraphrasesOf_[i].push_back(pending_.size());
        pending_.push_back(pp);
      }
    }
  }

  // FinePOS records: grammar strings, token features and CF links.
  void WriteFinePOSes() {
    const auto& fps = m_.finePOSes;
    paraArraySlot_.assign(fps.size(), 0);
    for (size_t i = 0; i < fps.size(); ++i)
      if (!fps[i].paraphrases.empty()) paraArraySlot_[i] = out_.Reserve(fps[i].paraphrases.size() * 4);
    for (size_t i = 0; i < fps.size(); ++i) {
      const CompiledFinePOS& f = fps[i];
      const std::string where = "FinePOS " + std::to_string(i);
      std::string gblock = GrammarBlock(f, where);
      uint32_t grammar = gblock.empty() ? 0 : Off25(out_.Shared(gblock), "grammar-string block");
      const CompiledFinePOS& holder = f.cfBase >= 0 ? fps[f.cfBase] : f;
      const bool tokens = f.cfBase < 0 && !f.tokenFeatures.empty();
      uint32_t tokenList = 0;
      if (tokens) {
        std::string list(1, static_cast<char>(f.tokenFeatures.size()));
        for (const TokenFeature& t : f.tokenFeatures) {
          list += WordsBlock(&t.first, 1);
          list += static_cast<char>(t.second & 0xFF);
          list += static_cast<char>(t.second >> 8);
        }
        tokenList = out_.Shared(list);
      }
      const uint32_t next = NextOfFamily(i);
      uint32_t w[7] = {};
      w[0] = Off25(entryAt_[f.owner], "owner entry") | static_cast<uint32_t>(f.subclass) << 25 |
             (f.flags[0] ? 1u << 28 : 0) | (f.flags[1] ? 1u << 29 : 0) | (f.flags[3] ? 1u << 30 : 0) |
             (f.flags[2] ? 1u << 31 : 0);
      // The cast to 16 bits prevents sign extension: -1 is stored as 0xFFFF and leaves the upper
      // half of the word 0.
      w[1] = static_cast<uint16_t>(f.pValue);
      // In a 4.0 file flags[6] would fall on the hasNextCF bit; CheckModel has already refused
      // that combination.
      w[2] = grammar | (f.flags[4] ? 1u << 25 : 0) | (f.flags[5] ? 1u << 26 : 0) | (f.flags[6] ? 1u << 27 : 0) |
             (next ? 1u << bits_.hasNextCF : 0) | (f.cfBase >= 0 ? 1u << bits_.isCF : 0) |
             (tokens ? 1u << bits_.hasTokenFeatures : 0);
      w[3] = static_cast<uint32_t>(f.grammarCode) | static_cast<uint32_t>(f.cfBase >= 0 ? 0 : holder.paraphrases.size())
                                                        << 15;
      w[4] = f.cfBase >= 0 ? fpAt_[f.cfBase] : static_cast<uint32_t>(paraArraySlot_[i]);
      // A token-feature list takes w[5] and moves the link to the next CF to w[6]. The
      // hasTokenFeatures bit set above tells the reader which case applies, so the bit and this
      // choice must agree.
      if (tokens) {
        w[5] = tokenList;
        w[6] = next;
      } else {
        w[5] = next;
      }
      for (int k = 0; k < 7; ++k) out_.PutU32(fpAt_[i] + k * 4, w[k]);
    }
  }

  // The next record of FinePOS i's family: for a base its first CF, for a CF the one after it;
  // 0 when there is none.
  uint32_t NextOfFamily(size_t i) const {
    const CompiledFinePOS& f = m_.finePOSes[i];
    const size_t base = f.cfBase >= 0 ? static_cast<size_t>(f.cfBase) : i;
    const auto& family = familyOf_[base];
    if (f.cfBase < 0) return family.empty() ? 0 : fpAt_[family.front()];
    // The search always succeeds, because CheckModel entered every CF in its base's family. With
    // base 2 and family 5, 9, 12, the base links to 5, 5 to 9, 9 to 12, and 12 gives 0.
    auto it = std::find(family.begin(), family.end(), static_cast<uint32_t>(i));
    return it + 1 != family.end() ? fpAt_[*(it + 1)] : 0;
  }

  void WriteEntryArray() {
    // The extra element is never written and stays 0: it is the terminator that the reader's
    // constructor insists on.
    allEntriesAt_ = Off25(out_.Reserve((m_.entries.size() + 1) * 4), "all-entries array");
    for (size_t e = 0; e < m_.entries.size(); ++e) out_.PutU32(allEntriesAt_ + e * 4, entryAt_[e]);
  }

  void WriteIndex() {
    std::vector<std::pair<std::string, uint32_t>> rows = m_.indexRows;
    // Look-ups search the rows by position, so they must be in CompareKeys order. Keys that differ
    // only in ASCII case count as equal, and the stable sort keeps them in the model's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return CompareKeys(a.first.c_str(), b.first.c_str()) < 0; });
    // At least one element each, so that neither offset is 0 even for an empty index.
    keysAt_ = Off25(out_.Reserve(std::max<size_t>(rows.size(), 1) * 4), "index keys");
    indexEntriesAt_ = Off25(out_.Reserve(std::max<size_t>(rows.size(), 1) * 4), "index entries");
    for (size_t r = 0; r < rows.size(); ++r) {
      // Key and entry share a row number across the two arrays, so both must be filled from the
      // same sorted list.
      out_.PutU32(keysAt_ + r * 4, out_.String(rows[r].first));
      out_.PutU32(indexEntriesAt_ + r * 4, entryAt_[rows[r].second]);
    }
    indexRows_ = static_cast<uint32_t>(rows.size());
  }

  void WriteGrammaticalFormWords() {
    std::vector<std::string> words = m_.grammaticalFormWords;
    std::stable_sort(words.begin(), words.end(),
                     [](const std::string& a, const std::string& b) { return CompareKeys(a.c_str(), b.c_str()) < 0; });
    wordCount_ = static_cast<uint32_t>(words.size());
    // The offset stays 0 next to a count of 0, a pair the reader accepts without checking the
    // offset.
    if (words.empty()) return;
    wordsAt_ = Off25(out_.Reserve(words.size() * 4), "grammatical-form words");
    for (size_t i = 0; i < words.size(); ++i) out_.PutU32(wordsAt_ + i * 4, out_.String(words[i]));
  }

  void WriteIdioms() {
    if (!m_.hasIdiomTable) return;
    idiomAt_ = Off25(out_.Reserve(kIdiomSlots * 8), "idiom table");
    for (int s = 0; s < kIdiomSlots; ++s) {
      const auto& list = m_.idioms[s];
      // The row of an empty slot stays 0, 0, which IdiomSlotRow reads as a list without pairs.
      if (list.empty()) continue;
      size_t pairsAt = out_.Reserve(list.size() * 8);
      for (size_t i = 0; i < list.size(); ++i) {
        out_.PutU32(pairsAt + i * 8, out_.String(list[i].first));
        out_.PutU32(pairsAt + i * 8 + 4, list[i].second);
      }
      out_.PutU32(idiomAt_ + s * 8, static_cast<uint32_t>(pairsAt));
      out_.PutU32(idiomAt_ + s * 8 + 4, static_cast<uint32_t>(list.size()));
    }
  }

  // Paraphrase records, then the paraphrase arrays that name them.
  void WriteParaphrases() {
    const auto& fps = m_.finePOSes;
    std::vector<uint32_t> paraAt(pending_.size());
    for (size_t k = 0; k < pending_.size(); ++k) {
      const PendingParaphrase& pp = pending_[k];
      const CompiledParaphrase& p = *pp.p;
      const size_t at = out_.Reserve(kParaphraseRecordSize);
      // Offsets only grow, so a record that passes here also shows that everything laid out before
      // it has an offset that fits 32 bits.
      if (at > UINT32_MAX - kParaphraseRecordSize) Fail("dictionary larger than 4 GiB");
      paraAt[k] = static_cast<uint32_t>(at);
      uint32_t w[7] = {};
      w[0] = p.translationKey;
      w[1] = Off25(fpAt_[pp.finePOS], "FinePOS of paraphrase");
      // The three bits announce which references follow, and the words from w[4] on must be filled
      // in the same order as the bits, because Paraphrase reads them back that way.
      w[2] = pp.text | (pp.slots ? 1u << 25 : 0) | (pp.extra ? 1u << 26 : 0) | (pp.features ? 1u << 27 : 0);
      w[3] = p.value | static_cast<uint32_t>(p.targetPOS) << 16 | static_cast<uint32_t>(p.subclass) << 25 |
             (p.flag ? 1u << 27 : 0);
      int next = 4;
      if (pp.slots) w[next++] = Off25(pp.slots, "semantic-slot block");
      if (pp.extra) w[next++] = Off25(pp.extra, "extra text");
      if (pp.features) w[next++] = Off25(pp.features, "feature-set block");
      for (int i = 0; i < 7; ++i) out_.PutU32(at + i * 4, w[i]);
    }
    for (size_t i = 0; i < fps.size(); ++i)
      for (size_t j = 0; j < paraphrasesOf_[i].size(); ++j)
        out_.PutU32(paraArraySlot_[i] + j * 4, paraAt[paraphrasesOf_[i][j]]);
    for (size_t i = 0; i < fps.size(); ++i)
      if (!fps[i].paraphrases.empty()) Off25(paraArraySlot_[i], "paraphrase array");
  }

  void WriteHeader() {
    const char* signature = CompiledSignature(version_);
    // Only the text is copied. The zero bytes the reader demands after it come from reserving the
    // header.
    out_.PutBytes(0, signature, std::strlen(signature));
    out_.PutU32(64, CompiledMagic(version_));
    out_.PutU16(68, m_.dictionaryID);
    // The array offsets from here on have passed Off25 or are 0, so the reader's 25-bit masks lose
    // nothing.
    out_.PutU32(70, allEntriesAt_);
    out_.PutU32(74, static_cast<uint32_t>(m_.entries.size()));
    out_.PutU32(78, indexEntriesAt_);
    out_.PutU32(82, indexRows_);
    out_.PutU32(86, idiomAt_);
    out_.PutU32(90, keysAt_);
    out_.PutU32(102, wordsAt_);
    out_.PutU32(106, wordCount_);
    out_.PutU32(110, m_.fieldSet[0]);
    out_.PutU32(114, m_.fieldSet[1]);
    if (version_ == CompiledDictVersion::k50) {
      out_.PutU32(118, m_.fieldSet[2]);
      out_.PutU32(122, m_.trailingWord);
    }
  }

  struct PendingParaphrase {
    // An index into the model's FinePOSes, turned into a file offset through fpAt_ when the record
    // is written.
    uint32_t finePOS;
    const CompiledParaphrase* p;
    uint32_t text, slots, extra, features;
  };

  const CompiledDictModel& m_;
  const CompiledDictVersion version_;
  const FinePOSBits bits_;
  const std::vector<std::vector<uint32_t>> familyOf_;
  ByteSink out_;
  std::vector<uint32_t> entryAt_, fpAt_;
  std::vector<PendingParaphrase> pending_;
  std::vector<std::vector<size_t>> paraphrasesOf_;  // indexes into pending_, per FinePOS
  std::vector<size_t> paraArraySlot_;               // each FinePOS's paraphrase array
  uint32_t allEntriesAt_ = 0, keysAt_ = 0, indexEntriesAt_ = 0, indexRows_ = 0;
  uint32_t wordsAt_ = 0, wordCount_ = 0, idiomAt_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteCompiledDict(const CompiledDictModel& m, CompiledDictVersion version) {
  // The model is checked while the arguments are evaluated, so a model that fails throws before
  // any layout exists. The stages of Write use its indexes without testing them again.
  return CompiledDictLayout(m, version, CheckModel(m, version)).Write();
}

}  // namespace zr
