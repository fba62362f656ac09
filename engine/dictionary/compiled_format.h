// Byte layout of compiled system and technical dictionaries (versions 5.0 and 4.0): a bounds-checked
// reader over (data, length) and a writer that produces files the reader and the engine accept.
#pragma once

// ------------------------------------------------------------------------------------------------
// File format. All numbers little-endian; offsets count bytes from the start of the file.
// "off25" is the low 25 bits of a u32 (mask 0x1FFFFFF): everything it names lies in the first
// 32 MiB. Array elements are whole u32 offsets. Offset 0 (the signature) is never a valid target;
// in optional links 0 means absent. Strings are NUL-terminated 8-bit (ANSI or Shift-JIS) texts
// anywhere in the file, possibly shared.
//
// Header (5.0: 126 bytes; 4.0: 118 bytes)
//   offset size  meaning
//   0      64    signature "Zorvander E2J 5.0 CompiledDictFormat" (4.0: "... 4.0 ...") + 28 zeros
//   64     4     magic 0x05D82A5D (4.0: 0x009404F9)
//   68     2     dictionary ID (1-99 system, 100-997 technical)
//   70     4     off25 all-entries array (never 0)
//   74     4     entry count (elements of the all-entries array)
//   78     4     off25 index-entries array (never 0)
//   82     4     index row count
//   86     4     off25 idiom table (0: none)
//   90     4     off25 index-keys array (never 0)
//   94     8     reserved, zero
//   102    4     off25 grammatical-form word array
//   106    4     grammatical-form word count
//   110    12    field set: three u32, bit i in word i/32 (4.0: 8 bytes, two u32, 58 bits)
//   122    4     trailing word, zero (4.0: absent)
//
// All-entries array: entry count u32 offsets of entry records, then a u32 0 terminator.
// Look-up index: index-keys[i] (offset of a key string) and index-entries[i] (offset of an entry
//   record), rows sorted by CompareKeys with equal keys adjacent.
// Entry record (8 bytes)
//   w0 bits 0-24 off25 headword; bit 25 adds 127 to the FinePOS count; bits 26-31 zero
//   w1 bits 0-24 off25 FinePOS array (count u32 offsets of FinePOS records); bits 25-31 count
// FinePOS record (28 bytes, w0-w6)
//   w0 0-24 off25 owner entry; 25-27 subclass; 28 flag1; 29 flag2; 30 flag4; 31 flag3
//   w1 0-15 P value (i16)
//   w2 0-24 off25 grammar-string block; 5.0: 25 flag5, 26 flag6, 27 flag7, 28 has next CF,
//      29 is CF, 30 has token features.  4.0: 25 flag5, 26 flag6, 27 has next CF, 28 is CF,
//      29 has token features (no flag7)
//   w3 0-14 grammar code; 15-20 paraphrase count
//   w4 is CF: offset of the base FinePOS record; else offset of the paraphrase array
//   w5 has token features: offset of the token-feature list; else has next CF: next CF record
//   w6 has token features and has next CF: next CF record
//   A CF record takes paraphrases and token features from its base (one step through w4).
//   A CF family is the base followed by the chain of next-CF links; every chain must end.
// Grammar-string block: fixed layout = three 25-byte NUL-terminated fields at 0, 25, 50;
//   packed layout = byte 0xFF then three NUL-terminated strings. Strings at most 100 bytes.
// Token-feature list: u8 n, then n times (u32 feature identifier, u16 value).
// Paraphrase record (28 bytes, w0-w6)
//   w0 translation key
//   w1 0-24 off25 FinePOS record that holds it
//   w2 0-24 off25 translation text; 25 has semantic slots; 26 has extra text; 27 has feature set
//   w3 0-15 paraphrase value; 16-24 target POS (Japanese symbol index); 25-26 subclass; 27 flag
//   w4-w6 optional offsets in order: semantic-slot block, extra text, feature-set block, each
//      present only when its flag is set; unused words zero; an offset 0 counts as absent
// Semantic-slot block (126 bytes): three 42-byte records: u8 slot code (low 4 bits), u8 unused,
//   8 x u16 atom codes (0 ends early), 12-byte string, 12-byte string (zero-padded).
// Paraphrase feature-set block: 12 bytes, three u32 (4.0: 8 bytes, two u32).
// Idiom table: 8 rows (u32 offset of the slot's pair list, u32 pair count); a pair is
//   (u32 offset of an idiom string, u32 value).
// Grammatical-form word array: count u32 string offsets sorted by CompareKeys.
//
// Key order (CompareKeys): bytes unsigned; ASCII A-Z folded to a-z; the byte after a Shift-JIS
// lead byte (0x81-0x9F, 0xE0-0xFC) is compared exactly and never taken as a lead byte; a string
// that ends first is the smaller.
//
// The reader below checks everything the engine trusts: each offset against the file size, each
// string for its terminator inside the file, each count against its bit width and each CF chain
// against the number of records the file can hold. A breach raises CorruptDictionary.
// ------------------------------------------------------------------------------------------------

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/dictionary/corrupt_dictionary.h"
#include "engine/dictionary/dictionary_types.h"
#include "engine/dictionary/semantic_slots.h"

namespace zr {

enum class CompiledDictVersion { k40, k50 };

constexpr uint32_t kCompiledMagic50 = 0x05D82A5D;
constexpr uint32_t kCompiledMagic40 = 0x009404F9;
constexpr size_t kCompiledSignatureSize = 64;
constexpr size_t kCompiledHeaderSize50 = 126;
constexpr size_t kCompiledHeaderSize40 = 118;
constexpr uint32_t kOffset25Mask = 0x1FFFFFF;
constexpr size_t kMaxRecordTarget = size_t{1} << 25;  // 32 MiB: where 25-bit offsets reach
constexpr size_t kEntryRecordSize = 8;
constexpr size_t kFinePOSRecordSize = 28;
constexpr size_t kParaphraseRecordSize = 28;
constexpr size_t kSemanticSlotBlockSize = 126;
constexpr int kMaxFinePOSesPerEntry = 254;
constexpr int kMaxParaphrasesPerFinePOS = 63;
constexpr int kMaxTokenFeatures = 255;
constexpr int kIdiomSlots = 8;

const char* CompiledSignature(CompiledDictVersion version);
uint32_t CompiledMagic(CompiledDictVersion version);
size_t CompiledHeaderSize(CompiledDictVersion version);
// Throws OldUnsupportedFormatDictionary when the file's first `size` bytes hold a whole signature
// of a compiled format before 4.0 ("Zorvander E2J 3.0 CompiledDictFormat" and the like).
void RefuseOlderFormat(const uint8_t* data, size_t size);

// The key order of the index and of the grammatical-form words (see the table above): the
// unbounded comparison when n is SIZE_MAX, else over at most n bytes. Negative, 0 or positive.
int CompareKeys(const char* a, const char* b, size_t n = SIZE_MAX);

struct CompiledDictHeader {
  uint16_t dictionaryID = 0;
  uint32_t allEntries = 0;
  uint32_t entryCount = 0;
  uint32_t indexEntries = 0;
  uint32_t indexRowCount = 0;
  uint32_t idiomTable = 0;
  uint32_t indexKeys = 0;
  uint32_t grammaticalFormWords = 0;
  uint32_t grammaticalFormWordCount = 0;
  Bits96 fieldSet = {};
  uint32_t trailingWord = 0;
};

struct CompiledEntryRecord {
  uint32_t offset = 0;
  uint32_t headword = 0;
  uint32_t finePOSArray = 0;
  int finePOSCount = 0;
};

struct CompiledFinePOSRecord {
  uint32_t offset = 0;
  uint32_t owner = 0;
  int subclass = 0;
  std::array<bool, 7> flags = {};  // GetFinePOSFlag1 .. GetFinePOSFlag7 (flag7 false in 4.0)
  int16_t pValue = 0;
  uint32_t grammarStrings = 0;  // offset of the block; 0 when none
  bool hasNextCF = false;
  bool isCF = false;
  bool hasTokenFeatures = false;
  int grammarCode = 0;
  int paraphraseCount = 0;
  uint32_t w4 = 0;  // base record (CF) or paraphrase array
  uint32_t w5 = 0;
  uint32_t w6 = 0;

  uint32_t NextCF() const { return !hasNextCF ? 0 : hasTokenFeatures ? w6 : w5; }
  uint32_t TokenFeatureList() const { return hasTokenFeatures ? w5 : 0; }
};

struct CompiledParaphraseRecord {
  uint32_t offset = 0;
  uint32_t translationKey = 0;
  uint32_t finePOS = 0;
  uint32_t text = 0;
  uint16_t value = 0;
  int targetPOS = 0;
  int subclass = 0;
  bool flag = false;
  uint32_t semanticSlots = 0;  // offsets of the optional blocks; 0 when absent
  uint32_t extraText = 0;
  uint32_t featureSet = 0;
};

struct IdiomPair {
  uint32_t string = 0;
  uint32_t value = 0;
};

// A read-only view of one compiled dictionary image in memory. The constructor checks the header
// (size, signature, magic, non-zero array offsets, arrays inside the file); every accessor checks
// the bytes it reads. The view does not own the bytes: they must outlive it.
class CompiledDictImage {
 public:
  CompiledDictImage(const uint8_t* data, size_t size, CompiledDictVersion version);

  CompiledDictVersion Version() const { return version_; }
  const CompiledDictHeader& Header() const { return header_; }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

  // Element i of the all-entries array, 0 <= i <= entry count (the last is the 0 terminator).
  uint32_t AllEntriesElement(uint32_t i) const;
  uint32_t IndexKey(uint32_t row) const;    // offset of the row's key string
  uint32_t IndexEntry(uint32_t row) const;  // offset of the row's entry record
  uint32_t GrammaticalFormWord(uint32_t i) const;
  IdiomPair IdiomSlotRow(int slot) const;  // offset and count of the slot's pair list
  IdiomPair Idiom(int slot, uint32_t i) const;

  // A NUL-terminated string at `offset` that ends inside the file.
  const char* String(uint32_t offset) const;

  CompiledEntryRecord Entry(uint32_t offset) const;
  uint32_t FinePOSOfEntry(const CompiledEntryRecord& entry, int i) const;
  CompiledFinePOSRecord FinePOS(uint32_t offset) const;
  // The record that holds the paraphrases and token features of `record` (its base when CF).
  CompiledFinePOSRecord ParaphraseHolder(const CompiledFinePOSRecord& record) const;
  uint32_t ParaphraseOfFinePOS(const CompiledFinePOSRecord& holder, int i) const;
  // The CF family of the record at `offset`: its base first, then the chain. A chain longer
  // than the number of records the file can hold is a loop.
  std::vector<uint32_t> CFFamily(uint32_t offset) const;
  // Upper bound on the length of any CF chain; walkers that step one link at a time count
  // their steps against it.
  size_t MaxChainLength() const { return size_ / kFinePOSRecordSize + 1; }

  GrammarStrings GrammarStringsAt(uint32_t offset) const;  // three empty strings for offset 0
  std::vector<TokenFeature> TokenFeatures(uint32_t offset) const;

  CompiledParaphraseRecord Paraphrase(uint32_t offset) const;
  SemanticSlots SemanticSlotsAt(uint32_t offset) const;  // default slots for offset 0
  Bits96 FeatureSetAt(uint32_t offset) const;            // zeros for offset 0

 private:
  // Little-endian fields; inline because the look-up reads them per field of every entry.
  uint32_t U32(size_t at) const {
    return uint32_t{data_[at]} | uint32_t{data_[at + 1]} << 8 | uint32_t{data_[at + 2]} << 16 |
           uint32_t{data_[at + 3]} << 24;
  }
  uint16_t U16(size_t at) const { return static_cast<uint16_t>(data_[at] | data_[at + 1] << 8); }
  void Need(size_t at, size_t bytes, const char* what) const;
  uint32_t Target(uint32_t offset, size_t bytes, const char* what) const;

  const uint8_t* data_;
  size_t size_;
  CompiledDictVersion version_;
  CompiledDictHeader header_;
};

// ---- Writer model -------------------------------------------------------------------------------

struct CompiledParaphrase {
  uint32_t translationKey = 0;
  std::string text;  // romanised Japanese, Shift-JIS inside braces
  uint16_t value = 0;
  int targetPOS = 0;  // Japanese symbol index, 0..511
  int subclass = 0;   // 0..3
  bool flag = false;
  bool hasSemanticSlots = false;
  SemanticSlots semanticSlots = {};
  std::string extraText;   // empty: none
  Bits96 featureSet = {};  // all zero: none
};

struct CompiledFinePOS {
  uint32_t owner = 0;   // index of the owning entry in CompiledDictModel::entries
  int grammarCode = 0;  // 0..32767
  int16_t pValue = 0;
  int subclass = 0;                // 0..7
  std::array<bool, 7> flags = {};  // flag1..flag7; flag7 must be false for 4.0
  GrammarStrings grammarStrings;
  bool fixedGrammarLayout = false;  // write the 75-byte fixed block (strings up to 24 bytes)
  // -1: a base that holds its own paraphrases and token features. Otherwise the index (in
  // CompiledDictModel::finePOSes) of its base, which must itself be a base; such a record is a
  // CF and its family order is the base followed by its CFs in index order.
  int cfBase = -1;
  std::vector<CompiledParaphrase> paraphrases;
  std::vector<TokenFeature> tokenFeatures;
};

struct CompiledEntry {
  std::string headword;
  std::vector<uint32_t> finePOSes;  // indices into CompiledDictModel::finePOSes, in entry order
};

struct CompiledDictModel {
  uint16_t dictionaryID = 1;
  Bits96 fieldSet = {};
  uint32_t trailingWord = 0;
  std::vector<CompiledEntry> entries;  // all-entries order
  std::vector<CompiledFinePOS> finePOSes;
  // Index rows (key, entry index); the writer sorts them by CompareKeys, keeping the given order
  // among equal keys.
  std::vector<std::pair<std::string, uint32_t>> indexRows;
  bool hasIdiomTable = false;
  std::array<std::vector<std::pair<std::string, uint32_t>>, kIdiomSlots> idioms;
  std::vector<std::string> grammaticalFormWords;  // sorted by the writer
};

// A model the writer cannot lay out within the format's limits (a count over its bit width, a
// string too long, a CF of a CF, a record beyond 32 MiB). The message names the item.
class CompiledDictWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Lays out `model` as a complete file of `version`. Strings and identical blocks are shared.
// Throws CompiledDictWriteError when the model breaks a limit of the format.
std::vector<uint8_t> WriteCompiledDict(const CompiledDictModel& model, CompiledDictVersion version);

}  // namespace zr
