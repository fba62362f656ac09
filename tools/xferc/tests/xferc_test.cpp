// The compiled table's loader refusals, the compiler's diagnostics and the shipped table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "engine/generation/tests/tree_text.h"
#include "engine/generation/transfer_rules.h"
#include "engine/parser/hit_limit_exception.h"

#include "engine/generation/transfer_rule_table.h"
#include "engine/parser/corrupt_linguistic_data.h"
#include "engine/parser/table_file.h"
#include "tools/xferc/transfer_compiler.h"

namespace {

using namespace zr;

// Compiles the smallest rule the refusal cases need. Actions are appended to an entry's tests, so
// the six items come out as tag N, cap 1 and ft0 for entry 0, then tag PRD, ja and paste for entry
// 1. The damage lambdas count on these positions and kinds.
TransferRuleData Sample() {
  const xferc::CompileResult result = xferc::CompileTransferRules({{"t.xfr",
                                                                    "rule r match [tag=N cap=1] ; [tag=PRD ja=\"。\"]\n"
                                                                    "  do 1: ft0:=\"P\" 2: paste 1\n"}});
  // EXPECT, not ASSERT: an ASSERT leaves the function with a plain return, which does not compile
  // in one that returns a value.
  EXPECT_TRUE(result.errors.empty());
  return result.data;
}

// One way to spoil a good table. The name becomes the end of the test's name, so it may hold only
// letters, digits and underscores.
struct Refusal {
  const char* name;
  std::function<void(TransferRuleData&)> damage;
};

class LoaderRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(LoaderRefusals, RaiseCorruptLinguisticData) {
  TransferRuleData data = Sample();
  // The undamaged sample must load first; otherwise the throw expected below could come from the
  // sample itself and not from the damage.
  ASSERT_NO_THROW(TransferRuleTable::Load(WriteTransferRuleTable(data)));
  GetParam().damage(data);
  EXPECT_THROW(TransferRuleTable::Load(WriteTransferRuleTable(data)), CorruptLinguisticData);
}

// Returns the first item of the kind, as a reference into d.items, so the caller edits the table
// in place. Tests and actions share the kind numbers, so this looks at both; in the sample, kind 2
// occurs only as the ft0 action.
TransferItem& ItemOfKind(TransferRuleData& d, int kind) {
  for (TransferItem& item : d.items) {
    if (item.kind == kind) return item;
  }
  throw std::logic_error("no such item");
}

// Each case changes one thing against the sample's single row, two entries and six items. For
// example, firstEntry 1 with an entryCount of 2 reaches past the second entry, and itemCount 9
// from item 3 ends at 12 of 6. Rewriting the cap item leaves the paste with no register filled,
// and popping the last text byte removes the final string's terminator.
INSTANTIATE_TEST_SUITE_P(
    Transfer, LoaderRefusals,
    ::testing::Values(Refusal{"trigger_code_too_large", [](TransferRuleData& d) { d.rows[0].triggers[1] = 16384; }},
                      Refusal{"row_without_trigger",
                              [](TransferRuleData& d) { std::fill_n(d.rows[0].triggers, 10, 0); }},
                      Refusal{"feature_operand_above_two", [](TransferRuleData& d) { ItemOfKind(d, 2).operand = 3; }},
                      Refusal{"non_zero_target", [](TransferRuleData& d) { d.items[0].target = 4; }},
                      Refusal{"paste_without_capture", [](TransferRuleData& d) { ItemOfKind(d, 20).kind = 53; }},
                      Refusal{"second_order_gate", [](TransferRuleData& d) { d.rows[0].gates = kGateSecondOrder; }},
                      Refusal{"undefined_mask_bit", [](TransferRuleData& d) { d.rows[0].masks[3] = 1u << 5; }},
                      Refusal{"entry_count_zero", [](TransferRuleData& d) { d.rows[0].entryCount = 0; }},
                      Refusal{"entries_out_of_range", [](TransferRuleData& d) { d.rows[0].firstEntry = 1; }},
                      Refusal{"items_out_of_range", [](TransferRuleData& d) { d.entries[1].itemCount = 9; }},
                      Refusal{"text_out_of_range", [](TransferRuleData& d) { d.items[0].text = 100000; }},
                      Refusal{"text_without_end", [](TransferRuleData& d) { d.texts.pop_back(); }},
                      Refusal{"unknown_kind", [](TransferRuleData& d) { d.items[0].kind = 99; }},
                      Refusal{"action_kind_as_test", [](TransferRuleData& d) { d.items[0].kind = 19; }},
                      Refusal{"test_kind_as_action", [](TransferRuleData& d) { ItemOfKind(d, 2).kind = 16; }},
                      Refusal{"general_rows_beyond_rows", [](TransferRuleData& d) { d.generalRows = 5; }},
                      Refusal{"trie_child_loops_back",
                              [](TransferRuleData& d) {
                                // The node becomes its own only child. The index stays within the
                                // node array, so a bounds check alone would accept it, yet a walk
                                // down the trie need not end. The compiler writes children after
                                // their parent and so never produces this.
                                d.trieNodes[d.tries[0].first].childCount = 1;
                                d.trieNodes[d.tries[0].first].firstChild = d.tries[0].first;
                              }},
                      Refusal{"trie_code_outside_bank", [](TransferRuleData& d) { d.trieNodes[0].whole = 60000; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransferRuleTable, TruncatedOrForeignFilesAreRefused) {
  const std::vector<uint8_t> bytes = WriteTransferRuleTable(Sample());
  // The sizes cut the file at telling places: nothing at all, one byte short of the
  // eight-character signature, soon after the signature, in the middle, and with just the last
  // byte gone.
  for (size_t size : {size_t{0}, size_t{7}, size_t{20}, bytes.size() / 2, bytes.size() - 1}) {
    EXPECT_THROW(TransferRuleTable::Load(std::span(bytes.data(), size)), CorruptLinguisticData) << size;
  }
  // Only the first byte of the signature differs, so the refusal can't come from the length or the
  // contents.
  std::vector<uint8_t> foreign = bytes;
  foreign[0] = 'X';
  EXPECT_THROW(TransferRuleTable::Load(foreign), CorruptLinguisticData);
}

// Damaged copies of a table compiled from shipped rules (the core rules and the questions, which
// the tree below meets) either load and run over a tree, or are refused; never a crash (ASan and
// UBSan watch the run). Two files rather than the whole shipped table: its 15 MB made each round
// a long decode, and the test outran its time on a busy machine, while a smaller table takes the
// same kinds of sections and records and meets more damage per byte.
TEST(TransferRuleTable, DamagedBytesAreRefusedOrRunSafely) {
  std::vector<xferc::SourceFile> sources;
  for (const char* name : {"10-core.xfr", "02-verb-group-questions.xfr"}) {
    std::ifstream in(std::string(ZR_TRANSFER_SOURCE_DIR) + "/" + name);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that can't be opened reads as an empty string here, so this check also catches a
    // wrong source directory.
    ASSERT_FALSE(text.str().empty()) << name;
    sources.push_back({name, text.str()});
  }
  const xferc::CompileResult compiled = xferc::CompileTransferRules(sources);
  // The message after << is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(compiled.errors.empty()) << compiled.errors.front();
  // One copy, damaged in place each round and mended after it.
  std::vector<uint8_t> damaged = WriteTransferRuleTable(compiled.data);
  // A fixed seed, with plain remainders in place of a library distribution, gives the same damage
  // on each platform, so a failing round can be repeated.
  std::mt19937 random(22);
  int loaded = 0;
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::pair<size_t, uint8_t>> flipped;
    // Rounds take one, two and three flips in turn: round 0 flips one bit, round 2 flips three,
    // round 3 one again.
    for (int flips = 1 + round % 3; flips > 0; --flips) {
      const auto bit = static_cast<uint8_t>(1u << (random() % 8));
      const size_t at = random() % damaged.size();
      damaged[at] ^= bit;
      flipped.emplace_back(at, bit);
    }
    // Undoes the flips when the round ends, whichever way the try block is left. XOR is its own
    // inverse, so the order doesn't matter, and a bit hit twice comes out right as well. It is
    // declared before the try block, so the table and the tree are destroyed before the bytes
    // change back.
    struct Mend {
      std::vector<uint8_t>& bytes;
      const std::vector<std::pair<size_t, uint8_t>>& flipped;
      ~Mend() {
        for (auto [at, bit] : flipped) bytes[at] ^= bit;
      }
    } mend{damaged, flipped};
    try {
      const TransferRuleTable table = TransferRuleTable::Load(damaged);
      // Reached only when the loader accepted the damaged bytes; a refusal jumps to the empty
      // handler, which is an equally good outcome.
      ++loaded;
      fixture::TreeReader reader("Q0(NP(PRN=あなた) VP(VT01=見-) AUX Tns(Past) QMARK)");
      fixture::Tree root = reader.Read();
      TransferOptions options{};
      options[0] = 22;
      // The budget bounds the work, so a table whose damage makes rules fire again and again ends
      // in HitLimitException and doesn't hang the test.
      ApplyTransferRules(root.get(), options, false, table, TransferBudget{20000, 50});
    } catch (const CorruptLinguisticData&) {
    } catch (const HitLimitException&) {
    }
  }
  // Without this the test would also pass if every round were refused and no damaged table ever
  // ran over the tree.
  EXPECT_GT(loaded, 0);
}

std::string Hex(const TableSection& section) {
  std::string out;
  // Two hex digits and the terminating zero that snprintf writes.
  char byte[3];
  for (uint32_t i = 0; i < section.count * section.recordSize; ++i) {
    std::snprintf(byte, sizeof byte, "%02x", section.data[i]);
    out += byte;
  }
  return out;
}

// The bytes of a row, its entry and its two items, as the file layout fixes them.
TEST(TransferRuleTable, RecordBytesArePinned) {
  const xferc::CompileResult result =
      xferc::CompileTransferRules({{"t.xfr", "rule r when politeness=desu match [tag=N] do 1: text:=\"x\"\n"}});
  ASSERT_TRUE(result.errors.empty());
  const std::vector<uint8_t> bytes = WriteTransferRuleTable(result.data);
  // The sections read below are rows (1), entries (2), items (3) and texts (4). The second
  // argument of Section is the record size in bytes: 44 for a row is 8 bytes of head, 16 of masks
  // and 20 for ten triggers.
  const TableFileReader reader(bytes, "ZRXFER01", 1, "transfer rules");
  // entry 0, id 1, one entry, gate "desu"; no masks; one trigger: tag bank 1, local code 2 ("N")
  EXPECT_EQ(Hex(reader.Section(1, 44)),
            "00000000"
            "0100"
            "01"
            "01" +
                std::string(32, '0') + "2200" + std::string(36, '0'));
  // First item 0, two items, and a last byte that packs repetition and adjacency, both zero here.
  EXPECT_EQ(Hex(reader.Section(2, 6)),
            "00000000"
            "02"
            "00");
  EXPECT_EQ(Hex(reader.Section(3, 12)),
            "00000000"
            "00000000"
            "00"
            "01"
            "0000"  // test: tag "N" at text 0
            "02000000"
            "00000000"
            "01"
            "0d"
            "0000");  // action: text "x" at text 2
  // Texts lie end to end, each with its zero byte: "N" takes offsets 0 and 1, which is why the
  // action's text above starts at 2.
  EXPECT_EQ(Hex(reader.Section(4, 1)), "4e007800");
}

// Columns count from 1 and point at the offending token: in "rule r match [tag=N] do 2:" the token
// "2:" starts at column 25. A rule may run over several lines, and the token's own line is
// reported, as the first case shows.
TEST(Xferc, DiagnosticsNameFileLineAndColumn) {
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"rule r\n  match [tag=NOSUCH]\n  do 1: tag:=GONE\n", "t.xfr:2:10: error: unknown tag 'NOSUCH'"},
      {"rule r match [tag=N] do 2: tag:=GONE\n", "t.xfr:1:25: error: no entry 2"},
      {"rule r match [tag=N] do 1: paste 1\n", "t.xfr:1:28: error: paste of a register no cap= test fills"},
      {"rule r when politeness=polite match [tag=N] do 1: tag:=GONE\n",
       "t.xfr:1:13: error: politeness is da, desu or dearu"},
      {"rule r match [tag=N] do 1: cat:=Nope\n", "t.xfr:1:28: error: unknown generation category 'Nope'"},
      {"rule r match [tag=N sem=-beast] do 1: tag:=GONE\n", "t.xfr:1:21: error: unknown semantic atom '-beast'"},
      {"rule r match [tag=N obj2=-beast] do 1: tag:=GONE\n", "t.xfr:1:21: error: unknown semantic atom '-beast'"},
      {"rule r match [tag=N label=NOSUCH'] do 1: tag:=GONE\n", "t.xfr:1:21: error: unknown tag 'NOSUCH''"},
      {"rule r match [tag=N] do 1: wild:\"*\"\n", "t.xfr:1:28: error: expected wild:\"a\"->\"b\""},
      {"  match [tag=N]\n", "t.xfr:1:3: error: expected 'rule'"},
      {"rule r match [tag=N] do 1: text:=\"a\"\n# the same name, other Japanese\nrule r match [tag=N] do 1: "
       "text:=\"b\"\n",
       "t.xfr:3:1: error: rule 'r' is already defined at t.xfr:1"},
  };
  for (const auto& c : cases) {
    const xferc::CompileResult result = xferc::CompileTransferRules({{"t.xfr", c.source}});
    ASSERT_FALSE(result.errors.empty()) << c.source;
    // Only the first message is pinned.
    EXPECT_EQ(result.errors.front(), c.message);
  }
}

// The two definitions differ in file and in kind, one general and one marked number, and still
// clash, because names are shared across both.
TEST(Xferc, SecondDefinitionInALaterFileIsRefused) {
  const xferc::CompileResult result =
      xferc::CompileTransferRules({{"a.xfr", "rule r match [tag=N] do 1: text:=\"a\"\n"},
                                   {"b.xfr", "rule r number match [tag=N] do 1: text:=\"b\"\n"}});
  ASSERT_EQ(result.errors.size(), 1u);
  EXPECT_EQ(result.errors[0], "b.xfr:1:1: error: rule 'r' is already defined at a.xfr:1");
}

TEST(Xferc, PrecedenceListOrdersTheSources) {
  // Comments, blank lines and text after # are skipped, and sources are matched by file name
  // alone, so the directories may differ.
  const xferc::SourceFile list{"order.lst", "# early shapes\nz.xfr\n\na.xfr  # then the core\ninflect.xfr\n"};
  std::vector<std::string> errors;
  EXPECT_EQ(xferc::OrderSources(list, {"d/a.xfr", "gen/inflect.xfr", "d/z.xfr"}, errors),
            (std::vector<std::string>{"d/z.xfr", "d/a.xfr", "gen/inflect.xfr"}));
  EXPECT_TRUE(errors.empty());

  errors.clear();
  const xferc::SourceFile faulty{"order.lst", "a.xfr\nmissing.xfr\na.xfr\n"};
  EXPECT_EQ(xferc::OrderSources(faulty, {"d/a.xfr", "d/new.xfr"}, errors), std::vector<std::string>{"d/a.xfr"});
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "order.lst:2:1: error: no source file 'missing.xfr'",
                        "order.lst:3:1: error: 'a.xfr' is already listed at line 1",
                        "order.lst:0:1: error: 'new.xfr' is not listed: its place among the rule files is unknown"}));
}

TEST(Xferc, AlternationsExpandIntoRowsAndGatesIntoFlags) {
  const xferc::CompileResult result = xferc::CompileTransferRules(
      {{"t.xfr", "rule q when politeness=desu|dearu match [tag=Past|Present] ; ...[tag=QMARK] do 2: text:=\"ka\"\n"}});
  ASSERT_TRUE(result.errors.empty());
  // Two politeness values times two tags make four rows. The last choice varies fastest: desu
  // Past, desu Present, dearu Past, dearu Present. That makes row 3 dearu with Present, and its id
  // is the row index plus one.
  ASSERT_EQ(result.data.rows.size(), 4u);
  EXPECT_EQ(result.data.rows[0].gates, kGateDesu);
  EXPECT_EQ(result.data.rows[3].gates, kGateDearu);
  const std::string dump = xferc::DumpTransferRules(TransferRuleTable::FromData(result.data));
  EXPECT_NE(dump.find("row 3 id 4 gates dearu triggers"), std::string::npos) << dump;
  EXPECT_NE(dump.find("test kind 1 \"Present\""), std::string::npos) << dump;
}

TEST(Xferc, ShippedTableLoadsAndLists) {
  const TransferRuleTable table = TransferRuleTable::LoadFile(ZR_TRANSFER_BIN);
  // A low floor and not the real count, so adding or dropping rules doesn't break the test.
  EXPECT_GT(table.Data().rows.size(), 10u);
  EXPECT_NE(xferc::DumpTransferRules(table).find("do kind 13 \"ka。\""), std::string::npos);
}

// Rules keyed on many different headwords: each word takes a code of the headword trie, which
// holds 8,191 of them; the words after that give their rows no trigger. Every rule still fires on
// its word alone, the last one too, and on no other word.
TEST(Xferc, HeadwordTriggerRoom) {
  // Well below the bank's size, exactly full, and nine words too many. In the last run w8191 to
  // w8199 get no headword code, and their rows are found through the code of tag=N instead.
  for (const int words : {300, 8191, 8200}) {
    std::string source;
    for (int w = 0; w < words; ++w)
      source += "rule r" + std::to_string(w) + " match [tag=N hw=w" + std::to_string(w) + "] do 1: text:=\"x\"\n";
    const xferc::CompileResult result = xferc::CompileTransferRules({{"t.xfr", source}});
    ASSERT_TRUE(result.errors.empty()) << words << ": " << result.errors.front();
    const TransferRuleTable table = TransferRuleTable::Load(WriteTransferRuleTable(result.data));
    const std::string last = "w" + std::to_string(words - 1);
    // The third word is one past the last rule, so no rule names it and its tree must stay as it
    // was.
    for (const std::string& word : {std::string("w0"), last, std::string("w") + std::to_string(words)}) {
      fixture::TreeReader reader("S(N@" + word + ")");
      fixture::Tree root = reader.Read();
      ApplyTransferRules(root.get(), TransferOptions{}, false, table);
      EXPECT_EQ(fixture::Render(root.get()), word == "w" + std::to_string(words) ? "S(N)" : "S(N=x)")
          << words << " " << word;
    }
  }
}

}  // namespace
