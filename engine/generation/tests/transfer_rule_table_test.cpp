// The transfer-rule table read from a file (viewed in place in the mapping) against the same
// bytes read from memory (copied): the same arrays, the same refusals of a damaged file, and a
// table that stays readable after it is moved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/generation/transfer_rule_table.h"
#include "engine/parser/corrupt_linguistic_data.h"

namespace {

using namespace zr;

// One row testing [tag=N] and retagging its node ADJ, with a one-node tag trie that raises the
// row's trigger code.
TransferRuleData OneRow() {
  TransferRuleData d;
  TransferRow row{};
  row.firstEntry = 0;
  row.ruleId = 7;
  row.entryCount = 1;
  // The trigger joins a bank number and a code within that bank as bank * 32 + code; code 1 is the
  // value the trie node below gives for "N".
  row.triggers[0] = kForwardBank[0] * 32 + 1;
  d.rows.push_back(row);
  d.entries.push_back(PatternEntry{0, 2, 0});
  // The explicit length of 6 keeps the embedded terminators; built from the literal alone, the
  // string would stop after "N". The texts start at offsets 0 and 2, which the two items below use
  // as their text fields.
  d.texts = std::string("N\0ADJ\0", 6);
  d.items.push_back(TransferItem{0, 0, 0, 1, 0});
  d.items.push_back(TransferItem{2, 0, kItemAction, 1, 0});
  d.trieNodes.push_back(TrieNode{'N', 1, 0, 0, 0});
  d.tries[0] = {0, 1};
  d.generalRows = 1;
  return d;
}

// Gives each test its own temporary folder, so tests running at the same time cannot overwrite
// each other's table file.
class TableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char folder[] = "/tmp/zr-transfer-table-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    path_ = folder_ + "/transfer.bin";
  }
  void TearDown() override {
    // The file goes first because rmdir removes only an empty folder. A test may already have
    // deleted the file; the failed second removal is ignored.
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  void Write(const std::vector<uint8_t>& bytes) const {
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before a test loads the path.
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string folder_, path_;
};

TEST_F(TableFile, ViewsTheSameArraysAsTheBytesReadFromMemoryAndOutlivesAMove) {
  const std::vector<uint8_t> bytes = WriteTransferRuleTable(OneRow());
  Write(bytes);
  TransferRuleTable loaded = TransferRuleTable::LoadFile(path_);
  const TransferRuleTable copied = TransferRuleTable::Load(bytes);
  // The move comes before any read, so every check below goes through the new owner and would show
  // views left tied to the old object.
  const TransferRuleTable table = std::move(loaded);
  std::remove(path_.c_str());  // the mapping keeps the bytes

  const TransferRuleView& d = table.Data();
  ASSERT_EQ(d.rows.size(), 1u);
  EXPECT_EQ(d.rows[0].ruleId, 7);
  EXPECT_EQ(d.rows[0].triggers[0], copied.Data().rows[0].triggers[0]);
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_STREQ(table.Text(d.items[0].text), "N");
  EXPECT_STREQ(table.Text(d.items[1].text), "ADJ");
  EXPECT_EQ(d.items[1].flags, kItemAction);
  ASSERT_EQ(d.trieNodes.size(), 1u);
  EXPECT_EQ(d.trieNodes[0].byte, 'N');
  EXPECT_EQ(d.trieNodes[0].whole, 1);
  EXPECT_EQ(d.tries[0].count, 1u);
  EXPECT_EQ(d.entries[0].itemCount, 2);
  EXPECT_EQ(table.RowsListedUnder(d.rows[0].triggers[0]).size(), 1u);
  EXPECT_GE(table.ItemTagCode(d.items[0]), -1);  // resolved against the table's own item array
}

TEST(TransferRuleTableData, ATableBuiltFromDataKeepsItsShortTextsWhenMoved) {
  TransferRuleTable built = TransferRuleTable::FromData(OneRow());
  // The six bytes of text fit in the in-object buffer that common std::string implementations use,
  // so a move changes their address. A text pointer kept from the old object would then dangle.
  const TransferRuleTable moved = std::move(built);
  EXPECT_STREQ(moved.Text(moved.Data().items[1].text), "ADJ");
}

struct Damage {
  const char* name;
  std::function<void(TransferRuleData&)> apply;
};

// TableFile supplies the folder and the writing, WithParamInterface the damage to apply.
class DamagedTableFile : public TableFile, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedTableFile, IsRefusedAsFromMemory) {
  TransferRuleData data = OneRow();
  // The damage is done to the data before it is written, so the bytes keep the writer's layout and
  // only their content is inconsistent. For example, an itemCount of 3 reaches past the two items,
  // and dropping the last text byte leaves "ADJ" without its terminator.
  GetParam().apply(data);
  const std::vector<uint8_t> bytes = WriteTransferRuleTable(data);
  Write(bytes);
  EXPECT_THROW(TransferRuleTable::Load(bytes), CorruptLinguisticData);
  EXPECT_THROW(TransferRuleTable::LoadFile(path_), CorruptLinguisticData);
}

INSTANTIATE_TEST_SUITE_P(
    Transfer, DamagedTableFile,
    ::testing::Values(Damage{"text_without_its_end", [](TransferRuleData& d) { d.texts.pop_back(); }},
                      Damage{"item_outside_the_item_table", [](TransferRuleData& d) { d.entries[0].itemCount = 3; }},
                      Damage{"trigger_code_too_large", [](TransferRuleData& d) { d.rows[0].triggers[1] = 16384; }},
                      Damage{"trie_child_outside_the_node_table",
                             [](TransferRuleData& d) {
                               // The node claims one child at index 5, while the table holds a
                               // single node.
                               d.trieNodes[0].childCount = 1;
                               d.trieNodes[0].firstChild = 5;
                             }},
                      Damage{"trie_code_outside_its_bank", [](TransferRuleData& d) { d.trieNodes[0].whole = 1000; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
