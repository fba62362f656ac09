// The compiled transfer-rule table: rows of tree-rewriting rules with their pattern entries, items
// and texts, and the six trigger dictionaries that let a sentence skip rows whose key strings it
// lacks. A checked loader over the bytes of share/transfer.bin, and the writer the compiler uses.
#pragma once

// ------------------------------------------------------------------------------------------------
// File layout: the table container (signature "ZRXFER01", version 1) with these sections:
//   id 1  rows      44 B: u32 first entry (index into entries), u16 rule id, u8 entry count
//                         (1..16), u8 gate flags, 8 x u16 option masks A..H, 10 x u16 trigger codes
//                         (0 ends the list, at least one)
//   id 2  entries    6 B: u32 first item (index into items), u8 item count (>= 1), u8 flags
//                         (bits 0-1 repetition, bits 2-3 adjacency)
//   id 3  items     12 B: u32 text (byte offset into texts), u32 operand, u8 flags (bit 0 action,
//                         bit 1 insert after, bit 2 insert before), u8 kind, u16 target (always 0)
//   id 4  texts      1 B: NUL-terminated Shift-JIS strings
//   id 5  trie nodes 12 B: u8 byte, u8 0, u16 whole code, u16 prefix code, u16 child count,
//                          u32 first child (index into trie nodes); children by descending byte
//   id 6  tries      8 B: 12 records, dictionary d's forward trie at 2d and reverse at 2d + 1:
//                         u32 first top-level node, u32 top-level node count (0: no trie)
//   id 7  header     4 B: one record, u32 number of general rows (number rows follow them)
// Trie codes are local to their bank: the code raised is bank * 32 + local code (0: none).
// ------------------------------------------------------------------------------------------------

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/mapped_file.h"

namespace zr {

// The six trigger dictionaries, in trie-record order.
enum class TriggerDictionary { kTag = 0, kLemma = 1, kHeadword = 2, kFeature = 3, kCategory = 4, kJapanese = 5 };
constexpr int kTriggerDictionaryCount = 6;
constexpr uint32_t kTriggerCodeLimit = 16384;
// Word offsets of the forward and reverse tries of each dictionary (0: the dictionary has none).
// The headword trie, which grows with every rule keyed on a word, has the upper half of the code
// space (8,192 codes); its old place between the lemma and feature banks widens the lemma bank.
constexpr uint32_t kForwardBank[kTriggerDictionaryCount] = {1, 32, 256, 63, 68, 76};
constexpr uint32_t kReverseBank[kTriggerDictionaryCount] = {101, 102, 0, 0, 104, 105};
// The number of local codes a bank may use: up to the next bank in code order.
uint32_t TriggerBankRoom(uint32_t bank);

enum TransferGate : uint8_t {
  kGateDesu = 0x01,
  kGateDa = 0x02,
  kGateDearu = 0x04,
  kGateIncludeYou = 0x08,
  kGateRemoveYou = 0x10,
  kGateSecondOrder = 0x40,  // never used; rows carrying it are refused
};

enum TransferItemFlag : uint8_t { kItemAction = 0x01, kItemInsertAfter = 0x02, kItemInsertBefore = 0x04 };

constexpr int kOptionMaskCount = 8;
constexpr int kTriggerSlots = 10;
constexpr int kMaxPatternEntries = 16;

struct TransferRow {
  uint32_t firstEntry;
  uint16_t ruleId;
  uint8_t entryCount;
  uint8_t gates;
  uint16_t masks[kOptionMaskCount];
  uint16_t triggers[kTriggerSlots];
};

struct PatternEntry {
  uint32_t firstItem;
  uint8_t itemCount;
  uint8_t flags;
  int Repetition() const { return flags & 3; }
  int Adjacency() const { return (flags >> 2) & 3; }
};

struct TransferItem {
  uint32_t text;
  uint32_t operand;
  uint8_t flags;
  uint8_t kind;
  uint16_t target;
};

struct TrieNode {
  uint8_t byte;
  uint16_t whole;
  uint16_t prefix;
  uint16_t childCount;
  uint32_t firstChild;
};

// The whole table, decoded into plain arrays (what the compiler builds and the writer writes).
struct TransferRuleData {
  std::vector<TransferRow> rows;
  std::vector<PatternEntry> entries;
  std::vector<TransferItem> items;
  std::string texts;  // NUL-terminated strings at the offsets items refer to
  std::vector<TrieNode> trieNodes;
  struct TrieRange {
    uint32_t first = 0, count = 0;
  } tries[2 * kTriggerDictionaryCount];
  uint32_t generalRows = 0;
};

// The arrays the interpreter reads: those of a TransferRuleData, or, for a table loaded from a
// file, the file's own mapped rows, items, texts and trie nodes (whose layout is that of their
// structures), so that an engine start neither copies nor touches the pages of some 15 MB.
struct TransferRuleView {
  std::span<const TransferRow> rows;
  std::span<const PatternEntry> entries;
  std::span<const TransferItem> items;
  std::string_view texts;  // NUL-terminated strings at the offsets items refer to
  std::span<const TrieNode> trieNodes;
  TransferRuleData::TrieRange tries[2 * kTriggerDictionaryCount];
  uint32_t generalRows = 0;
};

// The checked, read-only table. Loading refuses (CorruptLinguisticData) a file with a wrong
// header or section, any reference out of range, a text without its end, an entry or item count
// out of bounds, an unknown item kind, a trigger code of 16,384 or more or a row without one, a
// kind-2 operand above 2, a non-zero item target, gate bit 6 or an undefined gate bit, a kind-21
// item whose register no earlier kind-20 item of its row captured, a trie that loops or whose
// codes leave its bank.
class TransferRuleTable {
 public:
  static TransferRuleTable Load(std::span<const uint8_t> bytes);
  static TransferRuleTable LoadFile(const std::string& path);
  // Checks decoded data the same way (the compiler checks what it wrote).
  static TransferRuleTable FromData(TransferRuleData data);

  const TransferRuleView& Data() const { return view_; }
  const char* Text(uint32_t offset) const { return view_.texts.data() + offset; }
  // The text an item's operand refers to (action kinds 12, 19 and 27).
  const char* SecondText(const TransferItem& item) const { return Text(item.operand); }
  // The rows listed under `code`, in row order. A row can match only once all its trigger codes
  // are raised, so it is listed under one of them, the one the fewest rows carry: a sentence
  // visits just the rows of the codes it raises, and seldom a row it then has to pass over.
  std::span<const uint32_t> RowsListedUnder(uint16_t code) const {
    if (rowsByTriggerStart_.empty()) return {};
    return {rowsByTrigger_.data() + rowsByTriggerStart_[code], rowsByTrigger_.data() + rowsByTriggerStart_[code + 1]};
  }
  // For a tag test (kind 1) whose text is one grammar code's name and no other's, without a
  // wildcard: that code, so the test is one comparison of the node's tag. -1 for other items.
  int ItemTagCode(const TransferItem& item) const {
    const size_t i = static_cast<size_t>(&item - view_.items.data());
    return i < itemTagCodes_.size() ? itemTagCodes_[i] : -1;
  }

 private:
  // What the view points into; on the heap, so that moving the table moves no array it views.
  struct Storage {
    TransferRuleData data;  // for a mapped file only its pattern entries, which need decoding
    MappedFile file;
  };
  static TransferRuleTable Read(std::span<const uint8_t> bytes, std::unique_ptr<Storage> storage, bool inPlace);
  static TransferRuleTable Checked(std::unique_ptr<Storage> storage, const TransferRuleView& view);
  void Check() const;
  void IndexRowsByTrigger();
  void ResolveTagTests();
  std::unique_ptr<Storage> storage_;
  TransferRuleView view_;
  std::vector<int16_t> itemTagCodes_;         // by item
  std::vector<uint32_t> rowsByTriggerStart_;  // kTriggerCodeLimit + 1 offsets into rowsByTrigger_
  std::vector<uint32_t> rowsByTrigger_;
};

std::vector<uint8_t> WriteTransferRuleTable(const TransferRuleData& data);

// Whether an item kind is a test / an action the engine evaluates; a table with any other kind is
// refused rather than matched wrongly.
bool IsTransferTestKind(int kind);
bool IsTransferActionKind(int kind);
// Action kinds whose operand is a second text.
inline bool HasSecondText(int kind) { return kind == 12 || kind == 19 || kind == 27; }

}  // namespace zr
