// Writing, loading and checking the compiled grammar; the rule-weight term.
#include "engine/parser/grammar_tables.h"

#include <cmath>
#include <cstring>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/grammar_feature_sets.h"
#include "engine/parser/conversion_rules.h"
#include "engine/parser/table_file.h"

namespace zr {

namespace {

// Turns the compiled grammar into the bytes of a table file and back, and answers lookups in the
// loaded tables. Loading copies each section into plain vectors, refusing a few faults visible in
// the raw records, such as stray bytes, and then runs the checker over the whole set, because the
// tables refer to one another by number. A failed check leaves through the reader's Fail. The
// lookups mostly index without a bounds test and lean on what the checker established. Writer and
// loader share the section ids and record sizes below, and their field orders must change
// together.
constexpr char kSignature[] = "ZRGRAMMR";
constexpr uint16_t kMajorVersion = 1;
// The ids count up from 1 and are stored in the file, so a new section belongs at the end; one
// inserted in the middle would renumber those after it.
enum Section : uint32_t {
  kRules = 1,
  kIndex,
  kPairs,
  kRows,
  kConstraints,
  kOperations,
  kBoundary,
  kBalance,
  kDialog,
  kGroups,
  kItems,
  kSteps
};
// Each size must equal what the writer pushes per record and what the loader's offsets span. A
// rule is 2 single bytes, 6 words of tags and zeros, 9 constraint words, 3 more words and a 4-byte
// float: 2 + 12 + 18 + 6 + 4 = 42.
constexpr uint32_t kRuleBytes = 42, kIndexBytes = 14, kPairBytes = 4, kRowBytes = 20, kDialogBytes = 24,
                   kGroupBytes = 6, kItemBytes = 6, kStepBytes = 4, kDomainBytes = 20;

std::vector<uint8_t> Words(const std::vector<uint16_t>& words) {
  std::vector<uint8_t> out;
  for (uint16_t w : words) WriteU16(out, w);
  return out;
}

// The loader's checks, with the reader for error reporting.
class GrammarChecker {
 public:
  GrammarChecker(const TableFileReader& reader, const GrammarTableData& data) : reader_(reader), data_(data) {}

  // The table-wide sizes come first because the later checks index by them: CheckRule reads the
  // boundary byte of its rule, and IsTag measures against the index size.
  void Check() {
    // The comparison covers every field, so rule 0 must also hold the default balance weight of
    // 1.0. The loop below starts at 1, since the zero tags of rule 0 would fail CheckRule.
    if (data_.rules.empty() || !(data_.rules[0] == GrammarRule{})) Fail("rule 0 is not empty");
    if (data_.rows.empty() || !(data_.rows[0] == GrammarRow{})) Fail("row 0 is not empty");
    // A default index row has 0 in both pair fields, so pair 0 has to read as an empty list.
    if (data_.pairs.empty() || data_.pairs[0].key != RightPair::kEnd) Fail("pair 0 is not an end marker");
    if (data_.index.size() < static_cast<size_t>(kGrammarCodeCount)) Fail("the tag index has fewer rows than tags");
    if (data_.boundary.size() != data_.rules.size()) Fail("boundary bytes and rules differ in number");
    for (size_t r = 1; r < data_.rules.size(); ++r) CheckRule(static_cast<uint16_t>(r));
    for (size_t t = 0; t < data_.index.size(); ++t) CheckIndex(static_cast<uint16_t>(t));
    for (size_t r = 1; r < data_.rows.size(); ++r) CheckRow(r);
    for (size_t g = 0; g < data_.groups.size(); ++g) CheckGroup(g);
    for (size_t i = 0; i < data_.items.size(); ++i) {
      if (!IsTag(data_.items[i].tag, false) || (data_.items[i].mark != 21 && data_.items[i].mark != 22)) {
        Fail("generation item " + std::to_string(i) + " has tag " + std::to_string(data_.items[i].tag) + " mark " +
             std::to_string(data_.items[i].mark));
      }
    }
    for (size_t s = 0; s < data_.steps.size(); ++s) CheckStep(s);
    for (uint16_t tag : data_.balanceTags) {
      if (!IsTag(tag, false)) Fail("balance tag " + std::to_string(tag) + " is not a named tag");
    }
    // The entry takes four words: the flags word 0x108 (group type 8 with a required mask) and the
    // mask words 0, 0, 0x8000. The table therefore needs at least 54369 words before they can be
    // compared.
    if (data_.constraints.size() >= kBoundaryConstraint + 4) {
      const uint16_t* c = &data_.constraints[kBoundaryConstraint];
      if (c[0] != 0x108 || c[1] != 0 || c[2] != 0 || c[3] != 0x8000) Fail("constraint 54365 is not the boundary test");
    } else {
      Fail("the constraint table lacks the boundary constraint 54365");
    }
  }

 private:
  // The checks carry on after a call to this as if their condition held, often indexing with the
  // value just tested, so it must not return.
  [[noreturn]] void Fail(const std::string& what) const { reader_.Fail(what); }

  // A named tag (1-1869), or with `intermediate` also a grammar intermediate tag of the index.
  bool IsTag(uint32_t tag, bool intermediate) const {
    // A number inside the code range with an empty name is refused. Tag 0 is refused too, so
    // callers for whom 0 means none test for it first.
    if (tag >= 1 && tag < static_cast<uint32_t>(kGrammarCodeCount)) return GrammarCodeName(tag)[0] != '\0';
    // The bound is exclusive: 15000 itself is not accepted here, and the numbers between the named
    // codes and 15000 are not either.
    return intermediate && tag > kFirstIntermediateTag && tag < data_.index.size();
  }

  // Accepts offset 0 as no constraint; otherwise proves that the flags word is well formed and
  // that the whole entry lies inside the table.
  void CheckConstraint(uint16_t offset, const std::string& where) const {
    if (offset == 0) return;
    const size_t size = data_.constraints.size();
    if (offset >= size) Fail(where + " names constraint " + std::to_string(offset) + " outside the table");
    const uint16_t flags = data_.constraints[offset];
    const int type = flags & 0xFF;
    const int words = ConstraintGroupWords(type);
    // Beyond the type in the low byte, 0x100 and 0x200 are the two flag bits allowed; a higher bit
    // or an unknown type fails.
    if (words == 0 || (flags & ~0x3FF) != 0) {
      Fail(where + " names constraint " + std::to_string(offset) + " with flags " + std::to_string(flags));
    }
    // Counts the flags word, then one group width per mask present. For a group of two words with
    // both masks that is 1 + 2 + 2 = 5.
    size_t length = 1;
    // This type has a single code word after the flags, whatever the mask bits say.
    if (type == kFeatureWordSlot) {
      length += 1;
    } else {
      if (flags & 0x100) length += words;
      if (flags & 0x200) length += words;
    }
    if (offset + length > size) Fail(where + " names constraint " + std::to_string(offset) + " that runs past the end");
  }

  // Walks the rule's list by the length of each operation, so a wrong length would make the next
  // operand be read as an operation.
  void CheckOperations(const GrammarRule& rule, const std::string& where) const {
    // The place counts units of 8 bytes, which are four words: place 3 with 5 words covers words
    // 12 to 16.
    const size_t first = static_cast<size_t>(rule.opPlace) * 4, end = first + rule.opCount;
    if (end > data_.operations.size()) Fail(where + " has operations outside the table");
    bool semantic = false;
    for (size_t i = first; i < end;) {
      const uint16_t w = data_.operations[i];
      // For example 0x1085 gives sub-kind 1, kind 1, target 0 and, in its low two bits, source 1:
      // an agreement operation of three words.
      const int sub = (w >> 7) & 31, high = (w >> 12) & 7, target = (w >> 5) & 3;
      size_t length = 1;
      if (sub <= 3) {
        if (semantic) Fail(where + ": feature operation after a semantic one at word " + std::to_string(i));
        // The low two bits name a source group, at most 2, except in kind 4, where they are two
        // values and 3 is legal. Kind 4 exists with sub-kind 1 alone, and kind 1 has no sub-kind
        // 0.
        if (high < 1 || high > 4 || target > 2 || (high != 4 && (w & 3) > 2) || (high == 4 && sub != 1) ||
            (high == 1 && sub == 0)) {
          Fail(where + ": bad feature operation " + std::to_string(w) + " at word " + std::to_string(i));
        }
        // Sub-kind 1 carries two operand words, whichever kind it has.
        if (sub == 1) length = 3;
      } else {
        // From here on a feature operation fails the rule, which keeps the two sorts in separate
        // runs.
        semantic = true;
        if (sub > 12 || high < 1 || high > 5) {
          Fail(where + ": bad semantic operation " + std::to_string(w) + " at word " + std::to_string(i));
        }
        if (sub == 11) {
          length = 2;
          // The operand is read when it lies inside the list; if it does not, the length test
          // below reports it.
          if (i + 1 < end) CheckText(data_.operations[i + 1], where);
        }
      }
      if (i + length > end) Fail(where + ": operation at word " + std::to_string(i) + " runs past the rule's list");
      i += length;
    }
  }

  // Uses the same stopping rule as OperationText: a zero in either half of a word ends the text.
  // The search may run to the end of the operation table, beyond the list of the rule that names
  // it, and a place outside the table fails at once.
  void CheckText(uint16_t place, const std::string& where) const {
    for (size_t i = static_cast<size_t>(place) * 4; i < data_.operations.size(); ++i) {
      const uint16_t w = data_.operations[i];
      if ((w & 0xFF) == 0 || (w >> 8) == 0) return;
    }
    Fail(where + ": feature text at " + std::to_string(place) + " has no end");
  }

  // Proves the references that lookups by rule number later follow without a test: the row, the
  // operation list and the constraint offsets.
  void CheckRule(uint16_t r) const {
    const GrammarRule& rule = data_.rules[r];
    const std::string where = "rule " + std::to_string(r);
    if (!IsTag(rule.mother, true)) Fail(where + " has mother tag " + std::to_string(rule.mother));
    if (!IsTag(rule.left, true)) Fail(where + " has left tag " + std::to_string(rule.left));
    if (rule.right != 0 && !IsTag(rule.right, true)) Fail(where + " has right tag " + std::to_string(rule.right));
    // Row 0 is the empty placeholder, so a real rule may not use it.
    if (rule.row == 0 || rule.row >= data_.rows.size()) Fail(where + " names row " + std::to_string(rule.row));
    if (!std::isfinite(rule.balanceWeight)) Fail(where + " has a balance weight that is not a number");
    for (int g = 0; g < 3; ++g) {
      CheckConstraint(rule.templates[g], where + " template");
      CheckConstraint(rule.leftCondition[g], where + " left condition");
      CheckConstraint(rule.rightCondition[g], where + " right condition");
    }
    CheckOperations(rule, where);
    if (data_.boundary[r] > 1) Fail(where + " has boundary byte " + std::to_string(data_.boundary[r]));
  }

  // Walks a right-daughter list and checks it against its block of binary rules.
  void CheckPairs(uint16_t tag, uint16_t first, uint16_t firstRule, uint16_t binaryCount) const {
    const std::string where = "tag " + std::to_string(tag) + " right list at pair " + std::to_string(first);
    // `sum` is the number of rules claimed by the pairs so far, and so the offset of the next
    // pair's first rule. With first rule 10 and counts 2 and 3, the first key owns rules 10 and 11
    // and the second 12 to 14.
    uint32_t sum = 0, previous = 0;
    bool any = false;
    for (size_t p = first;; ++p) {
      if (p >= data_.pairs.size()) Fail(where + " has no end marker");
      const RightPair& pair = data_.pairs[p];
      if (pair.key == RightPair::kEnd) break;
      // Equal keys fail as well as descending ones. `any` exempts the first pair, which has no
      // predecessor.
      if (any && pair.key <= previous) Fail(where + " does not ascend");
      for (uint32_t k = 0; k < pair.count; ++k) {
        const uint32_t r = firstRule + sum + k;
        // The count test must stay first: it keeps `r` inside the block that CheckIndex has
        // already placed within the table. Halving the key drops its marked bit, so keys 2400 and
        // 2401 both stand for right tag 1200.
        if (sum + k >= binaryCount || data_.rules[r].right != pair.key / 2) {
          Fail(where + " does not match its binary rules at key " + std::to_string(pair.key));
        }
      }
      sum += pair.count;
      previous = pair.key;
      any = true;
    }
    // Too large a sum has failed above; this catches a list that ends early and leaves binary
    // rules no key leads to.
    if (sum != binaryCount) Fail(where + " counts " + std::to_string(sum) + " rules of " + std::to_string(binaryCount));
  }

  // Ties a tag to its four consecutive blocks of rules. First rule 100 with counts 2, 3, 1, 4
  // means plain unary 100-101, plain binary 102-104, marked unary 105 and marked binary 106-109.
  void CheckIndex(uint16_t tag) const {
    const TagIndexRow& row = data_.index[tag];
    const uint32_t total = uint32_t{row.plainUnary} + row.plainBinary + row.markedUnary + row.markedBinary;
    const std::string where = "index row of tag " + std::to_string(tag);
    if (total == 0) {
      // A tag without rules must still point at end markers, because RightPairs may be asked for
      // its lists.
      if (row.plainPairs >= data_.pairs.size() || row.markedPairs >= data_.pairs.size() ||
          data_.pairs[row.plainPairs].key != RightPair::kEnd || data_.pairs[row.markedPairs].key != RightPair::kEnd) {
        Fail(where + " has right daughters but no rules");
      }
      return;
    }
    // Rule 0 is the empty placeholder and cannot start a block. The range test precedes the loops
    // below, which index the rules directly.
    if (row.firstRule == 0 || row.firstRule + total > data_.rules.size())
      Fail(where + " names rules outside the table");
    const uint16_t counts[4] = {row.plainUnary, row.plainBinary, row.markedUnary, row.markedBinary};
    uint32_t r = row.firstRule;
    for (int block = 0; block < 4; ++block) {
      for (uint32_t k = 0; k < counts[block]; ++k, ++r) {
        const GrammarRule& rule = data_.rules[r];
        // Blocks 0 and 2 are the unary ones, so an even block requires a right tag of 0 and an odd
        // block a nonzero one.
        if (rule.left != tag || (block % 2 == 0) != (rule.right == 0)) {
          Fail(where + " lists rule " + std::to_string(r) + " of another block");
        }
      }
    }
    // The sums fit the 16-bit parameters because the blocks were just shown to lie in a table that
    // Load limits to 32768 rules.
    CheckPairs(tag, row.plainPairs, row.firstRule + row.plainUnary, row.plainBinary);
    CheckPairs(tag, row.markedPairs, row.firstRule + row.plainUnary + row.plainBinary + row.markedUnary,
               row.markedBinary);
  }

  // Proves the ranges that GroupsOfRow and StepsOfRow turn into spans. The weight limit of 16384
  // is 8.0 once divided by 2048.
  void CheckRow(size_t r) const {
    const GrammarRow& row = data_.rows[r];
    const std::string where = "row " + std::to_string(r);
    if (row.Weight() < -16384 || row.Weight() > 16384) Fail(where + " has weight " + std::to_string(row.Weight()));
    if (size_t{row.FirstGroup()} + row.GroupCount() > data_.groups.size())
      Fail(where + " names groups outside the table");
    if (size_t{row.FirstStep()} + row.StepCount() > data_.steps.size()) Fail(where + " names steps outside the table");
  }

  // Kind 0 and tag 0 are both accepted, and the item range is what ItemsOfGroup relies on.
  void CheckGroup(size_t g) const {
    const GenerationGroup& group = data_.groups[g];
    const std::string where = "generation group " + std::to_string(g);
    if (group.kind != 0 && (group.kind < 21 || group.kind > 29))
      Fail(where + " has kind " + std::to_string(group.kind));
    if (group.tag != 0 && !IsTag(group.tag, true)) Fail(where + " has tag " + std::to_string(group.tag));
    if (size_t{group.firstItem} + group.itemCount > data_.items.size()) Fail(where + " names items outside the table");
  }

  void CheckStep(size_t s) const {
    const ConversionStep& step = data_.steps[s];
    const std::string where = "conversion step " + std::to_string(s);
    // The separator and 0 are not conversion rule numbers, so they skip the lookup.
    if (step.rule != ConversionStep::kSeparator && step.rule != 0 && FindConversionRule(step.rule) == nullptr) {
      Fail(where + " names conversion rule " + std::to_string(step.rule));
    }
    if (step.childTag != 0 && !IsTag(step.childTag, false))
      Fail(where + " has child tag " + std::to_string(step.childTag));
  }

  const TableFileReader& reader_;
  const GrammarTableData& data_;
};

}  // namespace

// A result of 0 is how CheckConstraint learns of an unknown type. The slot type is answered first
// because it lies outside the range of numbered feature sets.
int ConstraintGroupWords(int groupType) {
  if (groupType == kFeatureWordSlot) return 1;
  if (groupType < 1 || groupType > kFeatureSetCount) return 0;
  return FeatureSetWords(groupType);
}

// One buffer serves the record sections in turn and must be cleared after each, or the next
// section would begin with the previous one's records.
std::vector<uint8_t> SerializeGrammarTables(const GrammarTableData& data) {
  TableFileWriter writer(kSignature, kMajorVersion);
  std::vector<uint8_t> body;
  for (const GrammarRule& r : data.rules) {
    body.push_back(r.flags);
    body.push_back(r.minStart);
    // A zero word follows each tag, and Load refuses a file where one is not zero. The zeros are
    // typed because a braced list needs a single element type.
    for (uint16_t w : {r.mother, uint16_t{0}, r.left, uint16_t{0}, r.right, uint16_t{0}}) WriteU16(body, w);
    for (const uint16_t* group : {r.templates, r.leftCondition, r.rightCondition}) {
      for (int g = 0; g < 3; ++g) WriteU16(body, group[g]);
    }
    WriteU16(body, r.row);
    WriteU16(body, r.opCount);
    WriteU16(body, r.opPlace);
    WriteF32(body, r.balanceWeight);
  }
  writer.AddSection(kRules, kRuleBytes, body);
  body.clear();
  for (const TagIndexRow& t : data.index) {
    for (uint16_t w :
         {t.firstRule, t.plainUnary, t.plainBinary, t.markedUnary, t.markedBinary, t.plainPairs, t.markedPairs}) {
      WriteU16(body, w);
    }
  }
  writer.AddSection(kIndex, kIndexBytes, body);
  body.clear();
  for (const RightPair& p : data.pairs) {
    WriteU16(body, p.key);
    WriteU16(body, p.count);
  }
  writer.AddSection(kPairs, kPairBytes, body);
  body.clear();
  for (const GrammarRow& row : data.rows) {
    for (uint16_t w : row.fields) WriteU16(body, w);
  }
  writer.AddSection(kRows, kRowBytes, body);
  writer.AddSection(kConstraints, 2, Words(data.constraints));
  writer.AddSection(kOperations, 2, Words(data.operations));
  writer.AddSection(kBoundary, 1, data.boundary);
  writer.AddSection(kBalance, 2, Words(data.balanceTags));
  body.clear();
  for (const DialogOverride& d : data.dialog) {
    WriteU16(body, d.line);
    // The cast keeps the bit pattern and Load casts it back: -1 is stored as 0xFFFF and read as
    // -1.
    WriteU16(body, static_cast<uint16_t>(d.weight));
    // Shorter names are padded with zeros and longer ones cut at 20 bytes. Load wants a terminator
    // inside the field, so 19 bytes is the longest name that loads again.
    for (uint32_t i = 0; i < kDomainBytes; ++i) body.push_back(i < d.domain.size() ? d.domain[i] : 0);
  }
  writer.AddSection(kDialog, kDialogBytes, body);
  body.clear();
  for (const GenerationGroup& g : data.groups) {
    WriteU16(body, g.tag);
    body.push_back(g.kind);
    body.push_back(g.itemCount);
    WriteU16(body, g.firstItem);
  }
  writer.AddSection(kGroups, kGroupBytes, body);
  body.clear();
  for (const GenerationItem& item : data.items) {
    WriteU16(body, item.tag);
    body.insert(body.end(), {0, 0, item.mark, item.childCount});
  }
  writer.AddSection(kItems, kItemBytes, body);
  body.clear();
  for (const ConversionStep& s : data.steps) {
    WriteU16(body, s.rule);
    WriteU16(body, s.childTag);
  }
  writer.AddSection(kSteps, kStepBytes, body);
  return writer.Finish();
}

// Copies every record out of `bytes`, so the returned tables do not depend on that memory.
GrammarTables GrammarTables::Load(std::span<const uint8_t> bytes) {
  const TableFileReader reader(bytes, kSignature, kMajorVersion, "grammar");
  GrammarTables tables;
  GrammarTableData& data = tables.data_;
  const TableSection rules = reader.Section(kRules, kRuleBytes);
  // The limit keeps rule numbers well clear of 0xFFFF, which means no rule, and lets the checker
  // count them in 16 bits.
  if (rules.count > 32768) reader.Fail("rule count " + std::to_string(rules.count) + " above 32768");
  for (uint32_t i = 0; i < rules.count; ++i) {
    const uint8_t* p = rules.Record(i);
    GrammarRule r;
    r.flags = p[0];
    r.minStart = p[1];
    r.mother = ReadU16(p + 2);
    r.left = ReadU16(p + 6);
    r.right = ReadU16(p + 10);
    if (ReadU16(p + 4) | ReadU16(p + 8) | ReadU16(p + 12))
      reader.Fail("rule " + std::to_string(i) + " has stray bytes");
    // The three groups lie one after another, 6 bytes each: for g = 1 the offsets are 16, 22 and
    // 28.
    for (int g = 0; g < 3; ++g) {
      r.templates[g] = ReadU16(p + 14 + 2 * g);
      r.leftCondition[g] = ReadU16(p + 20 + 2 * g);
      r.rightCondition[g] = ReadU16(p + 26 + 2 * g);
    }
    r.row = ReadU16(p + 32);
    r.opCount = ReadU16(p + 34);
    r.opPlace = ReadU16(p + 36);
    r.balanceWeight = ReadF32(p + 38);
    data.rules.push_back(r);
  }
  const TableSection index = reader.Section(kIndex, kIndexBytes);
  // With at most 65536 rows the last tag is 65535, so the checker's cast of the tag to 16 bits
  // loses nothing.
  if (index.count > 65536) reader.Fail("tag index of " + std::to_string(index.count) + " rows");
  for (uint32_t i = 0; i < index.count; ++i) {
    const uint8_t* p = index.Record(i);
    data.index.push_back(
        {ReadU16(p), ReadU16(p + 2), ReadU16(p + 4), ReadU16(p + 6), ReadU16(p + 8), ReadU16(p + 10), ReadU16(p + 12)});
  }
  const TableSection pairs = reader.Section(kPairs, kPairBytes);
  for (uint32_t i = 0; i < pairs.count; ++i)
    data.pairs.push_back({ReadU16(pairs.Record(i)), ReadU16(pairs.Record(i) + 2)});
  const TableSection rows = reader.Section(kRows, kRowBytes);
  if (rows.count > 65536) reader.Fail("row count " + std::to_string(rows.count));
  for (uint32_t i = 0; i < rows.count; ++i) {
    GrammarRow row;
    for (int f = 0; f < 10; ++f) row.fields[f] = ReadU16(rows.Record(i) + 2 * f);
    data.rows.push_back(row);
  }
  const TableSection constraints = reader.Section(kConstraints, 2);
  for (uint32_t i = 0; i < constraints.count; ++i) data.constraints.push_back(ReadU16(constraints.Record(i)));
  const TableSection operations = reader.Section(kOperations, 2);
  for (uint32_t i = 0; i < operations.count; ++i) data.operations.push_back(ReadU16(operations.Record(i)));
  const TableSection boundary = reader.Section(kBoundary, 1);
  data.boundary.assign(boundary.data, boundary.data + boundary.count);
  const TableSection balance = reader.Section(kBalance, 2);
  for (uint32_t i = 0; i < balance.count; ++i) data.balanceTags.push_back(ReadU16(balance.Record(i)));
  const TableSection dialog = reader.Section(kDialog, kDialogBytes);
  for (uint32_t i = 0; i < dialog.count; ++i) {
    const uint8_t* p = dialog.Record(i);
    const char* domain = reinterpret_cast<const char*>(p + 4);
    // The search is bounded because the field may lack a terminator; a length equal to the field
    // size means none was found.
    const size_t length = strnlen(domain, kDomainBytes);
    if (length == kDomainBytes) reader.Fail("dialogue override " + std::to_string(i) + " has an unended domain");
    data.dialog.push_back({ReadU16(p), static_cast<int16_t>(ReadU16(p + 2)), std::string(domain, length)});
  }
  const TableSection groups = reader.Section(kGroups, kGroupBytes);
  for (uint32_t i = 0; i < groups.count; ++i) {
    const uint8_t* p = groups.Record(i);
    data.groups.push_back({ReadU16(p), p[2], p[3], ReadU16(p + 4)});
  }
  const TableSection items = reader.Section(kItems, kItemBytes);
  for (uint32_t i = 0; i < items.count; ++i) {
    const uint8_t* p = items.Record(i);
    if (p[2] | p[3]) reader.Fail("generation item " + std::to_string(i) + " has stray bytes");
    data.items.push_back({ReadU16(p), p[4], p[5]});
  }
  const TableSection steps = reader.Section(kSteps, kStepBytes);
  for (uint32_t i = 0; i < steps.count; ++i)
    data.steps.push_back({ReadU16(steps.Record(i)), ReadU16(steps.Record(i) + 2)});
  // Runs after the last section is read, since rules name rows, rows name groups and steps, and
  // groups name items.
  GrammarChecker(reader, data).Check();
  return tables;
}

// The mapping has to last just until Load returns, because the tables hold copies.
GrammarTables GrammarTables::LoadFile(const std::string& path) {
  const MappedFile file = MapTableFile(path, "grammar");
  return Load({file.Data(), file.Size()});
}

const TagIndexRow& GrammarTables::IndexRow(uint16_t tag) const {
  // Static, so the returned reference stays valid. Its counts are 0 and its lists start at pair 0,
  // the end marker, so a tag beyond the index behaves like one without rules.
  static const TagIndexRow kEmpty;
  return tag < data_.index.size() ? data_.index[tag] : kEmpty;
}

std::span<const RightPair> GrammarTables::RightPairs(uint16_t first) const {
  // The scan has no bound of its own. `first` should come from an index row, whose lists the
  // checker has followed to an end marker.
  size_t end = first;
  while (data_.pairs[end].key != RightPair::kEnd) ++end;
  return {data_.pairs.data() + first, end - first};
}

// The rule number is not tested here. Rule 0 has no operations and gives an empty span.
std::span<const uint16_t> GrammarTables::OperationsOf(uint16_t rule) const {
  const GrammarRule& r = data_.rules[rule];
  return {data_.operations.data() + size_t{r.opPlace} * 4, r.opCount};
}

// Each word holds two characters, low byte first: 0x6261 and then 0x0063 read as "abc". A text of
// even length ends with a word whose low byte is 0.
std::string GrammarTables::OperationText(uint16_t place) const {
  std::string text;
  for (size_t i = size_t{place} * 4; i < data_.operations.size(); ++i) {
    const char lo = static_cast<char>(data_.operations[i] & 0xFF), hi = static_cast<char>(data_.operations[i] >> 8);
    if (!lo) break;
    text += lo;
    if (!hi) break;
    text += hi;
  }
  return text;
}

// The span runs on to the end of the table, not to the end of the entry; the reader takes the
// length from the flags word. Offset 0 means no constraint and should be handled before calling.
std::span<const uint16_t> GrammarTables::ConstraintAt(uint16_t offset) const {
  return {data_.constraints.data() + offset, data_.constraints.size() - offset};
}

bool GrammarTables::IsBalanceTag(uint16_t tag) const {
  for (uint16_t t : data_.balanceTags) {
    if (t == tag) return true;
  }
  return false;
}

// Entries for the same line under another domain are passed over. Since 30000 stands for no
// override, a stored weight of exactly 30000 reads as none.
int GrammarTables::DialogWeight(uint16_t line) const {
  for (const DialogOverride& d : data_.dialog) {
    if (d.line == line && d.domain == "dialog") return d.weight;
  }
  return 30000;
}

// Does not test the row number; the group range inside the row was proved by CheckRow.
std::span<const GenerationGroup> GrammarTables::GroupsOfRow(uint16_t row) const {
  const GrammarRow& r = data_.rows[row];
  return {data_.groups.data() + r.FirstGroup(), r.GroupCount()};
}

std::span<const GenerationItem> GrammarTables::ItemsOfGroup(const GenerationGroup& group) const {
  return {data_.items.data() + group.firstItem, group.itemCount};
}

std::span<const ConversionStep> GrammarTables::StepsOfRow(uint16_t row) const {
  const GrammarRow& r = data_.rows[row];
  return {data_.steps.data() + r.FirstStep(), r.StepCount()};
}

float RuleWeightScore(const GrammarTables& tables, int tag, uint32_t nodeFlags, uint16_t rule, bool dialogOn) {
  float x = 0;
  // The test against the rule count must come before RowOfRule, which indexes without one.
  if ((nodeFlags & (0x04 | 0x10 | 0x40)) == 0 && rule != kNoRule && rule < tables.RuleCount()) {
    const GrammarRow& row = tables.RowOfRule(rule);
    int w = row.Weight();
    if ((tables.Rule(rule).flags & GrammarRule::kDialog) && dialogOn) {
      const int over = tables.DialogWeight(row.Line());
      // Without an override for the line, the row's own weight stays in force.
      if (over != 30000) w = over;
    }
    x = static_cast<float>(w) / kWeightScale;
  }
  // These adjustments stand outside the test above, so they also reach nodes that take no row
  // weight: tag 12 with flag 0x04 scores 2.0. With a row weight of 1024, tag 12 and flag 0x80 the
  // result is 0.5 + 2.0 - 5.0 = -2.5.
  if (tag == 12) x += 2.0f;
  if (nodeFlags & 0x80) x -= 5.0f;
  if (nodeFlags & 0x200) x -= 5.0f;
  return x;
}

}  // namespace zr
