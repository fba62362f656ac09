/*
 * Loads, checks and writes the binary table of tree-rewriting rules. Input arrives as bytes in
 * memory, as a mapped file or as decoded data, and all three ways meet in Checked, which validates
 * the references and then builds two lookups: rows by their rarest trigger code, and tag tests
 * reduced to a code comparison. The matcher later follows offsets without testing bounds, so a new
 * field or item kind needs its check here. The writer has to produce exactly the layout the reader
 * maps, so the two must change together.
 */
#include "engine/generation/transfer_rule_table.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/common/name_table.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/generation/transfer_options.h"
#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/table_file.h"

namespace zr {
namespace {

constexpr char kSignature[] = "ZRXFER01";
constexpr uint16_t kVersion = 1;
enum Section : uint32_t { kRows = 1, kEntries = 2, kItems = 3, kTexts = 4, kTrieNodes = 5, kTries = 6, kHeader = 7 };
constexpr uint32_t kRowSize = 44, kEntrySize = 6, kItemSize = 12, kTrieNodeSize = 12, kTrieSize = 8;
static_assert(std::endian::native == std::endian::little, "the table's records are read in place as little-endian");
// The mapped file is read through these structures, so a changed size or field order has to stop
// the build instead of misreading every record. PatternEntry is absent because its records are
// decoded field by field.
static_assert(sizeof(TransferRow) == kRowSize && offsetof(TransferRow, masks) == 8 &&
              offsetof(TransferRow, triggers) == 24);
static_assert(sizeof(TransferItem) == kItemSize && offsetof(TransferItem, flags) == 8 &&
              offsetof(TransferItem, target) == 10);
static_assert(sizeof(TrieNode) == kTrieNodeSize && offsetof(TrieNode, whole) == 2 &&
              offsetof(TrieNode, firstChild) == 8);

[[noreturn]] void Fail(const std::string& what) { ThrowCorruptLinguisticData("transfer rules: " + what); }

}  // namespace

// Starts from the end of the code space, 16384 / 32 = 512 words, and lowers it to the nearest bank
// above. Bank 63 is followed by bank 68 and gets 5 * 32 = 160 codes; bank 256 has none above it
// and gets 256 * 32 = 8192. Zero entries are never above a bank, so they drop out.
uint32_t TriggerBankRoom(uint32_t bank) {
  uint32_t next = kTriggerCodeLimit / 32;
  for (int d = 0; d < kTriggerDictionaryCount; ++d) {
    for (uint32_t other : {kForwardBank[d], kReverseBank[d]}) {
      if (other > bank && other < next) next = other;
    }
  }
  return (next - bank) * 32;
}

// Has to stay in step with the matcher's switch, whose default branch holds for every node: a kind
// let through here without a case there would match anything.
bool IsTransferTestKind(int kind) {
  return kind == 1 || kind == 2 || (kind >= 11 && kind <= 18) || (kind >= 20 && kind <= 28) ||
         (kind >= 50 && kind <= 53);
}

// Kind 19 is an action only, while 16, 22, 23, 28 and 50 to 52 are tests only. A kind listed here
// but not handled by the matcher would silently do nothing.
bool IsTransferActionKind(int kind) {
  return kind == 1 || kind == 2 || kind == 11 || kind == 12 || kind == 13 || kind == 14 || kind == 15 || kind == 17 ||
         kind == 18 || kind == 19 || kind == 20 || kind == 21 || kind == 24 || kind == 25 || kind == 26 || kind == 27 ||
         kind == 53;
}

// Everything is copied into the table's own storage, so the caller may release the bytes once this
// returns.
TransferRuleTable TransferRuleTable::Load(std::span<const uint8_t> bytes) {
  return Read(bytes, std::make_unique<Storage>(), false);
}

TransferRuleTable TransferRuleTable::LoadFile(const std::string& path) {
  auto storage = std::make_unique<Storage>();
  storage->file = MapTableFile(path, "transfer rules");
  // Taken before the storage pointer is moved from. The move hands over the pointer and leaves the
  // mapping where it is, so the span stays valid.
  const std::span<const uint8_t> bytes{storage->file.Data(), storage->file.Size()};
  return Read(bytes, std::move(storage), true);
}

// Rows, items and trie nodes are laid out in the file as their structures are in memory on a
// little-endian machine (a trie node's second byte, always 0 in the file, falls on padding) and
// every section starts on a multiple of 4: in place, the view points at them; otherwise each is
// copied whole. Pattern entries (6 bytes in the file, 8 in memory) are always decoded.
TransferRuleTable TransferRuleTable::Read(std::span<const uint8_t> bytes, std::unique_ptr<Storage> storage,
                                          bool inPlace) {
  TableFileReader reader(bytes, kSignature, kVersion, "transfer rules");
  TransferRuleData& data = storage->data;
  TransferRuleView view;
  const TableSection header = reader.Section(kHeader, 4);
  if (header.count != 1) Fail("header section must hold one record");
  view.generalRows = data.generalRows = ReadU32(header.Record(0));

  const auto place = [inPlace]<typename T>(const TableSection& section, std::vector<T>& copy) {
    if (inPlace) return std::span<const T>(reinterpret_cast<const T*>(section.data), section.count);
    copy.resize(section.count);
    std::memcpy(copy.data(), section.data, section.count * sizeof(T));
    return std::span<const T>(copy);
  };
  view.rows = place(reader.Section(kRows, kRowSize), data.rows);
  const TableSection entries = reader.Section(kEntries, kEntrySize);
  data.entries.reserve(entries.count);
  for (uint32_t i = 0; i < entries.count; ++i) {
    const uint8_t* p = entries.Record(i);
    data.entries.push_back(PatternEntry{ReadU32(p), p[4], p[5]});
  }
  // A span keeps the size it was made with, so it is taken only when all entries have been added.
  view.entries = data.entries;
  view.items = place(reader.Section(kItems, kItemSize), data.items);
  const TableSection texts = reader.Section(kTexts, 1);
  if (inPlace) {
    view.texts = {reinterpret_cast<const char*>(texts.data), texts.count};
  } else {
    data.texts.assign(reinterpret_cast<const char*>(texts.data), texts.count);
    view.texts = data.texts;
  }
  view.trieNodes = place(reader.Section(kTrieNodes, kTrieNodeSize), data.trieNodes);
  const TableSection tries = reader.Section(kTries, kTrieSize);
  // The count must be exact, because the loop below writes into fixed arrays of that many ranges.
  if (tries.count != 2 * kTriggerDictionaryCount) Fail("the trie section must hold 12 records");
  for (uint32_t i = 0; i < tries.count; ++i) {
    view.tries[i] = data.tries[i] = {ReadU32(tries.Record(i)), ReadU32(tries.Record(i) + 4)};
  }
  return Checked(std::move(storage), view);
}

TransferRuleTable TransferRuleTable::FromData(TransferRuleData data) {
  auto storage = std::make_unique<Storage>();
  storage->data = std::move(data);
  // The view is built from the stored data, not from the parameter: a short string can keep its
  // characters inside the object itself, so moving it changes their address.
  const TransferRuleData& d = storage->data;
  TransferRuleView view{d.rows, d.entries, d.items, d.texts, d.trieNodes, {}, d.generalRows};
  std::copy(std::begin(d.tries), std::end(d.tries), view.tries);
  return Checked(std::move(storage), view);
}

// Check has to run first: the two steps after it index arrays by trigger code and read texts by
// offset without testing either.
TransferRuleTable TransferRuleTable::Checked(std::unique_ptr<Storage> storage, const TransferRuleView& view) {
  TransferRuleTable table;
  table.storage_ = std::move(storage);
  table.view_ = view;
  table.Check();
  table.IndexRowsByTrigger();
  table.ResolveTagTests();
  return table;
}

// Maps each grammar code name to its code once, then stores the code for every tag test that names
// it exactly. Items left at -1 are matched by text. The names are read only here, so the table
// keeps the codes that were active when it was built.
void TransferRuleTable::ResolveTagTests() {
  constexpr int kShared = -2;  // a name that more than one code has
  const NameTable& names = ActiveGrammarCodeNames();
  std::unordered_map<std::string_view, int> codeOfName;
  for (int code = 0; code < std::min(names.count, kFirstNonTableGrammarCode); ++code) {
    auto [at, added] = codeOfName.emplace(names.At(code), code);
    // A single code would miss the nodes that carry the other code of the same name, so such a
    // name stays with the text comparison.
    if (!added) at->second = kShared;
  }
  itemTagCodes_.assign(view_.items.size(), -1);
  for (size_t i = 0; i < view_.items.size(); ++i) {
    const TransferItem& item = view_.items[i];
    if (item.kind != 1 || (item.flags & kItemAction)) continue;
    const std::string_view pattern = Text(item.text);
    // An empty pattern matches nodes whose tag has no name and a starred one can match several
    // tags, so neither comes down to one code.
    if (pattern.empty() || pattern.find('*') != std::string_view::npos) continue;
    const auto found = codeOfName.find(pattern);
    if (found != codeOfName.end() && found->second >= 0) itemTagCodes_[i] = static_cast<int16_t>(found->second);
  }
}

// Counts the rows that carry each code, picks the rarest code of each row, the earlier slot
// winning a tie, and then sorts the row numbers by that code with a counting sort.
void TransferRuleTable::IndexRowsByTrigger() {
  std::vector<uint32_t> carriers(kTriggerCodeLimit, 0);
  for (const TransferRow& row : view_.rows) {
    for (int t = 0; t < kTriggerSlots && row.triggers[t]; ++t) ++carriers[row.triggers[t]];
  }
  std::vector<uint16_t> key(view_.rows.size());
  for (size_t r = 0; r < view_.rows.size(); ++r) {
    const TransferRow& row = view_.rows[r];
    key[r] = row.triggers[0];
    for (int t = 1; t < kTriggerSlots && row.triggers[t]; ++t) {
      if (carriers[row.triggers[t]] < carriers[key[r]]) key[r] = row.triggers[t];
    }
  }
  rowsByTriggerStart_.assign(kTriggerCodeLimit + 1, 0);
  // Counting one place up makes the running sum yield starts: with 2 rows under code 1 and 3 under
  // code 2, the entries for codes 1, 2 and 3 become 0, 2 and 5, and each list ends where the next
  // begins.
  for (uint16_t code : key) ++rowsByTriggerStart_[code + 1];
  for (uint32_t code = 0; code < kTriggerCodeLimit; ++code) rowsByTriggerStart_[code + 1] += rowsByTriggerStart_[code];
  rowsByTrigger_.resize(view_.rows.size());
  std::vector<uint32_t> next(rowsByTriggerStart_.begin(), rowsByTriggerStart_.end() - 1);
  // Going through the rows in ascending order keeps each list in row order.
  for (uint32_t r = 0; r < key.size(); ++r) rowsByTrigger_[next[key[r]]++] = r;
}

void TransferRuleTable::Check() const {
  const TransferRuleView& d = view_;
  if (d.generalRows > d.rows.size()) Fail("more general rows than rows");
  // A NUL must follow the offset within the pool, because Text hands out bare C strings.
  const auto textOk = [&](uint32_t offset) {
    return offset < d.texts.size() && d.texts.find('\0', offset) != std::string_view::npos;
  };
  for (size_t r = 0; r < d.rows.size(); ++r) {
    const TransferRow& row = d.rows[r];
    // Built only for a message: a start checks tens of thousands of rows.
    const auto where = [r] { return "row " + std::to_string(r); };
    if (row.entryCount < 1 || row.entryCount > kMaxPatternEntries) Fail(where() + ": entry count out of range");
    // Tested by subtraction because the 32-bit sum could wrap: a first entry of 4294967295 with 2
    // entries would add up to 1 and seem to be in range.
    if (row.firstEntry > d.entries.size() || d.entries.size() - row.firstEntry < row.entryCount) {
      Fail(where() + ": entries outside the entry table");
    }
    if (row.gates & ~(kGateDesu | kGateDa | kGateDearu | kGateIncludeYou | kGateRemoveYou)) {
      Fail(where() + ": unsupported gate flags");
    }
    for (int m = 0; m < kOptionMaskCount; ++m) {
      for (int b = 0; b < 16; ++b) {
        // When rules are applied, an undefined bit would merely keep the row from ever running, so
        // it is refused at load, where it shows.
        if ((row.masks[m] >> b & 1) && OptionMaskCondition(m, b).option < 0)
          Fail(where() + ": undefined option-mask bit");
      }
    }
    if (row.triggers[0] == 0) Fail(where() + ": no trigger code");
    for (uint16_t code : row.triggers) {
      if (code >= kTriggerCodeLimit) Fail(where() + ": trigger code out of range");
    }
    // Indexed by register number 1 to 5, with slot 0 unused. The marks last for the whole row, so
    // a later entry may paste what an earlier one captured.
    bool captured[6] = {};
    for (uint32_t e = row.firstEntry; e < row.firstEntry + row.entryCount; ++e) {
      const PatternEntry& entry = d.entries[e];
      if (entry.itemCount < 1) Fail(where() + ": empty pattern entry");
      // Repetition and adjacency are two-bit fields that use the values 0 to 2; flags 0x0C, for
      // example, means adjacency 3 and is refused.
      if (entry.flags & ~0x0F || entry.Repetition() == 3 || entry.Adjacency() == 3) {
        Fail(where() + ": bad entry flags");
      }
      if (entry.firstItem > d.items.size() || d.items.size() - entry.firstItem < entry.itemCount) {
        Fail(where() + ": items outside the item table");
      }
      for (uint32_t i = entry.firstItem; i < entry.firstItem + entry.itemCount; ++i) {
        const TransferItem& item = d.items[i];
        const bool action = item.flags & kItemAction;
        if (item.flags & ~(kItemAction | kItemInsertAfter | kItemInsertBefore)) Fail(where() + ": bad item flags");
        if (action ? !IsTransferActionKind(item.kind) : !IsTransferTestKind(item.kind)) {
          Fail(where() + ": unknown item kind " + std::to_string(item.kind));
        }
        if (item.target != 0) Fail(where() + ": item target must be 0");
        if (!textOk(item.text)) Fail(where() + ": item text outside the text pool");
        // The operand's meaning depends on the kind: a text offset for actions 12, 19 and 27, an
        // index into the node's feature texts for kind 2, and otherwise nothing, so it must be 0.
        // Kind 12 as a test belongs to the last group.
        if (HasSecondText(item.kind) && action) {
          if (!textOk(item.operand)) Fail(where() + ": second text outside the text pool");
        } else if (item.kind == 2) {
          if (item.operand > 2) Fail(where() + ": feature-text operand above 2");
        } else if (item.operand != 0) {
          Fail(where() + ": unexpected operand");
        }
        // The text is known to end in a NUL by now, so atoi stops inside the pool. A text that is
        // no number gives 0, which is no register.
        const int n = std::atoi(d.texts.data() + item.text);
        if (item.kind == 20 && !action && n >= 1 && n <= 5) captured[n] = true;
        if (item.kind == 21 && action && (item.flags & (kItemInsertAfter | kItemInsertBefore)) &&
            (n < 1 || n > 5 || !captured[n])) {
          Fail(where() + ": paste of register " + std::to_string(n) + " without an earlier capture");
        }
      }
    }
  }
  // Tries: every node reachable once from its top level, children inside the node table, codes
  // inside their bank.
  std::vector<uint8_t> seen(d.trieNodes.size(), 0);
  for (int t = 0; t < 2 * kTriggerDictionaryCount; ++t) {
    const auto range = d.tries[t];
    // Even records are forward tries and odd ones reverse: record 3 is the reverse trie of the
    // lemma dictionary, in bank 102.
    const uint32_t bank = (t % 2 == 0) ? kForwardBank[t / 2] : kReverseBank[t / 2];
    if (range.count == 0) continue;
    // The headword and feature dictionaries have no reverse bank, so their odd records must be
    // empty.
    if (bank == 0) Fail("trie " + std::to_string(t) + " has no bank");
    const uint32_t room = TriggerBankRoom(bank);
    std::vector<std::pair<uint32_t, uint32_t>> pending{{range.first, range.count}};
    while (!pending.empty()) {
      const auto [first, count] = pending.back();
      pending.pop_back();
      if (first > d.trieNodes.size() || d.trieNodes.size() - first < count)
        Fail("trie children outside the node table");
      for (uint32_t n = first; n < first + count; ++n) {
        // The marks are shared by all tries, so a loop, a second parent and a node common to two
        // tries are all refused. This also ends the walk, as no node is expanded twice.
        if (seen[n]++) Fail("trie node " + std::to_string(n) + " reached twice");
        const TrieNode& node = d.trieNodes[n];
        // In bank 63 the last local code is 159; 160 would give 63 * 32 + 160 = 2176, which is
        // where bank 68 starts.
        if (node.whole >= room || node.prefix >= room)
          Fail("trie node " + std::to_string(n) + ": code outside its bank");
        // Strict order also rules out equal bytes among siblings; the trie walk takes the first
        // match and would never reach the second.
        if (n > first && node.byte >= d.trieNodes[n - 1].byte) Fail("trie children not in descending byte order");
        if (node.childCount) pending.push_back({node.firstChild, node.childCount});
      }
    }
  }
}

// Writes each record field by field in the order and width of its structure, so that a mapped file
// can be viewed in place. A row comes to 4 + 2 + 1 + 1 + 16 + 20 = 44 bytes. The data is not
// checked here.
std::vector<uint8_t> WriteTransferRuleTable(const TransferRuleData& data) {
  TableFileWriter writer(kSignature, kVersion);
  std::vector<uint8_t> body;
  for (const TransferRow& row : data.rows) {
    WriteU32(body, row.firstEntry);
    WriteU16(body, row.ruleId);
    body.push_back(row.entryCount);
    body.push_back(row.gates);
    for (uint16_t m : row.masks) WriteU16(body, m);
    for (uint16_t t : row.triggers) WriteU16(body, t);
  }
  writer.AddSection(kRows, kRowSize, body);
  body.clear();
  for (const PatternEntry& e : data.entries) {
    WriteU32(body, e.firstItem);
    body.push_back(e.itemCount);
    body.push_back(e.flags);
  }
  writer.AddSection(kEntries, kEntrySize, body);
  body.clear();
  for (const TransferItem& item : data.items) {
    WriteU32(body, item.text);
    WriteU32(body, item.operand);
    body.push_back(item.flags);
    body.push_back(item.kind);
    WriteU16(body, item.target);
  }
  writer.AddSection(kItems, kItemSize, body);
  writer.AddSection(kTexts, 1, std::vector<uint8_t>(data.texts.begin(), data.texts.end()));
  body.clear();
  for (const TrieNode& node : data.trieNodes) {
    body.push_back(node.byte);
    // Padding in a structure has no defined content, so a fixed 0 keeps the bytes the same for the
    // same data.
    body.push_back(0);
    WriteU16(body, node.whole);
    WriteU16(body, node.prefix);
    WriteU16(body, node.childCount);
    WriteU32(body, node.firstChild);
  }
  writer.AddSection(kTrieNodes, kTrieNodeSize, body);
  body.clear();
  for (const auto& range : data.tries) {
    WriteU32(body, range.first);
    WriteU32(body, range.count);
  }
  writer.AddSection(kTries, kTrieSize, body);
  body.clear();
  WriteU32(body, data.generalRows);
  writer.AddSection(kHeader, 4, body);
  return writer.Finish();
}

}  // namespace zr
