// Printing loaded grammar tables back as canonical grammar source.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/grammar_feature_sets.h"
#include "engine/parser/conversion_rules.h"
#include "tools/gramc/grammar_compiler.h"
#include "tools/gramc/grammar_model.h"

namespace zr::lingc {

namespace {

// Origin of one of the three feature groups held by the left part: daughter index and set number.
// The default, -1 with set 0, is a group that no operation has filled.
struct Slot {
  int daughter = -1;
  int set = 0;
};

// Turns binarised pieces back into source lines. The constructor recovers what the tables express
// only by a rule's position, Run orders the rules that build a named tag, and Rule walks each
// one's chain of pieces, replaying the operations so that text names original daughters, not
// intermediate tags. Text and line count accumulate in out_ and lines_, so an object serves one
// Run.
class Dumper {
 public:
  Dumper(const GrammarTables& tables, const FeatureNames& features) : t_(tables), f_(features) {
    const GrammarTableData& d = tables.Data();
    leftMarked_.assign(d.rules.size(), false);
    rightKey_.assign(d.rules.size(), -1);
    for (size_t tag = 0; tag < d.index.size(); ++tag) {
      const TagIndexRow& row = d.index[tag];
      // A tag's rules lie together in four blocks, in this order. With firstRule 10 and counts 2,
      // 3, 1, 4, rules 10-14 have a plain left daughter and 15-19 a marked one.
      const uint32_t counts[4] = {row.plainUnary, row.plainBinary, row.markedUnary, row.markedBinary};
      uint32_t r = row.firstRule;
      for (int block = 0; block < 4; ++block) {
        for (uint32_t k = 0; k < counts[block]; ++k, ++r) leftMarked_[r] = block >= 2;
      }
      for (int marked = 0; marked < 2; ++marked) {
        // Right daughters exist only in the binary blocks, so the unary ones are skipped: in the
        // same example the plain pairs start at rule 12 and the marked pairs at 16. Each pair
        // covers `count` consecutive rules; unary rules keep key -1.
        uint32_t first = row.firstRule + row.plainUnary + (marked ? row.plainBinary + row.markedUnary : 0);
        for (const RightPair& pair : tables.RightPairs(marked ? row.markedPairs : row.plainPairs)) {
          for (int k = 0; k < pair.count; ++k) rightKey_[first++] = pair.key;
        }
      }
    }
    // Lets Rule step from an intermediate tag to the piece that builds it. A later rule would
    // replace an earlier one, so this relies on one builder per intermediate tag.
    for (size_t r = 1; r < d.rules.size(); ++r) {
      if (d.rules[r].mother >= kFirstIntermediateTag) builtBy_[d.rules[r].mother] = static_cast<uint16_t>(r);
    }
  }

  std::string Run() {
    const GrammarTableData& d = t_.Data();
    if (!d.balanceTags.empty()) {
      Line("balance");
      for (uint16_t tag : d.balanceTags) out_ += std::string(" ") + GrammarCodeName(tag);
    }
    // Ascending line order matters because Rule can pad with blank lines up to a rule's line but
    // cannot go back. If earlier output already runs past that line, the rule simply follows it.
    std::multimap<int, uint16_t> tops;  // by grammar line
    for (size_t r = 1; r < d.rules.size(); ++r) {
      if (d.rules[r].mother < kFirstIntermediateTag) tops.insert({t_.RowOfRule(static_cast<uint16_t>(r)).Line(), r});
    }
    for (const auto& [line, rule] : tops) Rule(line, rule);
    out_ += "\n";
    return out_;
  }

 private:
  // The newline goes before the text, not after, so a caller may still append to the current line,
  // as Run does for the balance tags. lines_ counts lines started.
  void Line(const std::string& text) {
    if (lines_ > 0) out_ += "\n";
    out_ += text;
    ++lines_;
  }

  std::string Category(int tag, bool marked) const { return std::string(GrammarCodeName(tag)) + (marked ? "'" : ""); }

  std::string Name(int daughter) const { return names_[daughter]; }

  // The shortest decimal that compiles back to the same weight x 2048.
  std::string Weight(int scaled) const {
    // Tries one more significant digit until the text rounds back to the stored integer. For 205
    // the value is 0.10009765625, but "0.1" already gives 204.8, which rounds to 205. Nine digits
    // is the limit.
    for (int digits = 1;; ++digits) {
      char text[32];
      std::snprintf(text, sizeof text, "%.*g", digits, scaled / 2048.0);
      if (std::lround(std::strtod(text, nullptr) * 2048) == scaled || digits == 9) return text;
    }
  }

  std::string Number(double value, const char* format) const {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
  }

  // The first word holds flags: 0x100 says a required mask follows, 0x200 a forbidden one, each as
  // long as the set. For a two-word set with both flags, words 1-2 are required and 3-4 forbidden;
  // an absent mask counts as zeros. The result starts with a space, so callers append it straight
  // after a name.
  std::string Conditions(int set, const uint16_t* entryWords) const {
    const uint16_t flags = entryWords[0];
    const int words = FeatureSetWords(set);
    std::vector<uint16_t> required(words, 0), forbidden(words, 0);
    const uint16_t* p = entryWords + 1;
    if (flags & 0x100) {
      required.assign(p, p + words);
      p += words;
    }
    if (flags & 0x200) forbidden.assign(p, p + words);
    std::vector<FeatureCondition> conditions;
    if (!f_.Decode(set, required.data(), forbidden.data(), conditions)) return " <masks that no condition gives>";
    std::string text;
    for (size_t i = 0; i < conditions.size(); ++i) text += (i ? ", " : " ") + f_.ConditionText(set, conditions[i]);
    return text;
  }

  void Rule(int line, uint16_t top) {
    // The pieces from the first up to the top, and the daughters.
    std::vector<uint16_t> pieces{top};
    while (t_.Rule(pieces.front()).left >= kFirstIntermediateTag)
      pieces.insert(pieces.begin(), builtBy_[t_.Rule(pieces.front()).left]);
    std::vector<std::pair<int, bool>> daughters{{t_.Rule(pieces[0]).left, leftMarked_[pieces[0]]}};
    for (uint16_t p : pieces) {
      // A key is twice the tag plus the mark: 41 means tag 20, marked. A unary piece adds no
      // daughter.
      if (rightKey_[p] >= 0) daughters.push_back({rightKey_[p] / 2, (rightKey_[p] & 1) != 0});
    }
    names_.clear();
    // Only repeated tags get a number, marked or not: A B A becomes A#1 B A#2.
    std::map<int, int> count, seen;
    for (const auto& d : daughters) ++count[d.first];
    for (const auto& d : daughters) {
      const int k = ++seen[d.first];
      names_.push_back(GrammarCodeName(d.first) + (count[d.first] > 1 ? "#" + std::to_string(k) : ""));
    }
    while (lines_ + 1 < line) Line("");
    const GrammarRule& r = t_.Rule(top);
    const GrammarRow& row = t_.RowOfRule(top);
    std::string header = Category(r.mother, r.flags & GrammarRule::kMarkedMother) + " ->";
    for (const auto& d : daughters) header += " " + Category(d.first, d.second);
    if (row.Weight() != 0) header += " w " + Weight(row.Weight());
    // Nine significant digits are enough to restore any float exactly.
    if (r.balanceWeight != 1.0f) header += " bal " + Number(r.balanceWeight, "%.9g");
    if (r.minStart) header += " minstart " + std::to_string(r.minStart);
    if (r.flags & GrammarRule::kCapSeq) header += " capseq";
    if (r.flags & GrammarRule::kDialog) header += " dialog " + Weight(t_.DialogWeight(row.Line()));
    if (t_.IsBoundaryChecked(top)) header += " boundary";
    // Only the first piece has a real daughter on its left, and only the top piece has the last
    // daughter on its right, so the two flags come from different pieces when there are several.
    const bool lexLeft = t_.Rule(pieces[0]).flags & GrammarRule::kLeftLexical;
    const bool lexRight = r.flags & GrammarRule::kRightLexical;
    if (lexLeft || lexRight)
      header += std::string(" lexcond ") + (lexLeft && lexRight ? "both" : lexLeft ? "left" : "right");
    Line(header);

    std::string need, agree, up, sem;
    // After each piece this is replaced by what the piece passed on, so a group copied through
    // several intermediate tags still leads to its original daughter.
    std::vector<Slot> left;  // contents of the current left part
    const std::vector<int> firstLayout = GroupLayout(daughters[0].first);
    for (int s = 0; s < 3; ++s) left.push_back({0, firstLayout[s]});
    // The daughter whose records the left part carries; -1 after a piece that copies none.
    int leftRecords = 0;
    for (size_t p = 0; p < pieces.size(); ++p) {
      const GrammarRule& piece = t_.Rule(pieces[p]);
      const bool unary = rightKey_[pieces[p]] < 0;
      const int right = static_cast<int>(p) + 1;
      const std::vector<int> rightLayout = unary ? std::vector<int>{0, 0, 0} : GroupLayout(daughters[right].first);
      for (int s = 0; s < 3; ++s) {
        // Later pieces have an intermediate tag on the left, so left conditions are read from the
        // first piece only. Index 0 means no condition.
        if (p == 0 && piece.leftCondition[s]) {
          need += (need.empty() ? " " : " ; ") + Name(0) + ": " + FeatureSetName(firstLayout[s]) +
                  Conditions(firstLayout[s], t_.ConstraintAt(piece.leftCondition[s]).data());
        }
        if (!unary && piece.rightCondition[s]) {
          need += (need.empty() ? " " : " ; ") + Name(right) + ": " + FeatureSetName(rightLayout[s]) +
                  Conditions(rightLayout[s], t_.ConstraintAt(piece.rightCondition[s]).data());
        }
      }
      const std::span<const uint16_t> ops = t_.OperationsOf(pieces[p]);
      std::vector<Slot> next(3);
      const bool top = p + 1 == pieces.size();
      int nextRecords = -1;
      for (size_t i = 0; i < ops.size();) {
        const uint16_t w = ops[i];
        // Example: 0x3022 gives high 3, sub 0, target 1, source 2, which copies the right
        // daughter's third group into the second group of the result.
        const int sub = (w >> 7) & 31, high = (w >> 12) & 7, target = (w >> 5) & 3, source = w & 3;
        if (sub <= 3) {
          if (high == 1 && sub == 1) {
            // The two words after the operation are the start positions of the compared features,
            // left then right. Each agreement is written at once on its own line, so these lines
            // come before need, up and sem.
            const Slot a = left[target];
            const int bset = rightLayout[source];
            agree = " " + Name(a.daughter) + "." + FeatureSetName(a.set) + "." + FeatureAt(a.set, ops[i + 1]) + " = " +
                    Name(right) + "." + FeatureSetName(bset) + "." + FeatureAt(bset, ops[i + 2]);
            Line("   agree" + agree);
            agree.clear();
          } else if (high == 2 || high == 3) {
            const Slot from = high == 3 ? Slot{right, rightLayout[source]} : left[source];
            next[target] = from;
            // Copies in lower pieces are only tracked in `next`; the top piece's copies are the
            // ones that reach the mother and are printed.
            if (top) up += std::string(" ") + FeatureSetName(from.set) + "<-" + Name(from.daughter);
          }
          // Sub 1 carries two operand words, so stepping by one would read them as operations.
          i += sub == 1 ? 3 : 1;
          continue;
        }
        if (high == 1) {
          // Indexed by sub; the four blanks stand for the group operations handled above. Subs 4-6
          // are written between the operands and 7-9 before them: 0x1281 has sub 5, target 0,
          // source 1 and prints "A.0 ~name B.1".
          static const char* const kChecks[] = {"", "", "", "", "~", "~name", "~w", "unify", "unify8", "unify9"};
          const std::string a = Name(leftRecords) + "." + std::to_string(target);
          const std::string b = Name(right) + "." + std::to_string(source);
          sem += std::string(sem.empty() ? " " : " ; ") +
                 (sub <= 6 ? a + " " + kChecks[sub] + " " + b : std::string(kChecks[sub]) + " " + a + " " + b);
        } else if (high == 2 || high == 3) {
          const int d = high == 3 ? right : leftRecords;
          if (top && target == 0) sem += (sem.empty() ? " copy " : " ; copy ") + Name(d);
          nextRecords = d;
        } else if (high == 4) {
          sem += (sem.empty() ? " keep " : " ; keep ") + std::to_string(target);
        } else if (sub == 10) {
          sem += sem.empty() ? " place" : " ; place";
        } else if (sub == 12) {
          sem += sem.empty() ? " nonagent" : " ; nonagent";
        } else if (sub == 11) {
          sem += std::string(sem.empty() ? " " : " ; ") + "text \"" + t_.OperationText(ops[i + 1]) + "\"";
          // Skips the operand word that selects the text; the common step below moves past the
          // operation itself.
          i += 1;
        }
        ++i;
      }
      if (top) {
        const std::vector<int> motherLayout = GroupLayout(r.mother);
        for (int s = 0; s < 3; ++s) {
          if (piece.templates[s]) {
            up += std::string(" ") + FeatureSetName(motherLayout[s]) +
                  Conditions(motherLayout[s], t_.ConstraintAt(piece.templates[s]).data());
          }
        }
      }
      left = next;
      leftRecords = nextRecords;
    }
    if (!need.empty()) Line("   need" + need);
    if (!up.empty()) Line("   up" + up);
    if (!sem.empty()) Line("   sem" + sem);
    Generation(row, daughters);
    Conversion(row);
  }

  std::string FeatureAt(int set, uint16_t start) const {
    for (int k = 0; k < f_.FeatureCount(set); ++k) {
      if (f_.Feature(set, k).start == start) return f_.FeatureText(set, k);
    }
    return "?";
  }

  void Generation(const GrammarRow& row, const std::vector<std::pair<int, bool>>& daughters) {
    // The row number comes from the address, so `row` must refer to the element inside the table,
    // not to a copy. Conversion relies on the same.
    const std::span<const GenerationGroup> groups = t_.GroupsOfRow(static_cast<uint16_t>(&row - t_.Data().rows.data()));
    // Plain order needs no gen line: one kind 21 group per daughter with matching tag, then a
    // closing group of kind 0, none with items. For A B that is three groups.
    bool plain = groups.size() == daughters.size() + 1;
    for (size_t g = 0; plain && g < groups.size(); ++g) {
      const bool last = g + 1 == groups.size();
      plain = groups[g].itemCount == 0 && groups[g].kind == (last ? 0 : 21) &&
              groups[g].tag == (last ? 0 : daughters[g].first);
    }
    if (plain) return;
    static const char* const kMarkers[] = {"<e>", "<t>", "<t2>", "<t3>", "<t4>", "<de>"};
    std::string text = "   gen";
    int daughter = 0;
    for (const GenerationGroup& group : groups) {
      for (const GenerationItem& item : t_.ItemsOfGroup(group)) {
        text += std::string(" +") + GrammarCodeName(item.tag) + (item.mark == 22 ? "'" : "") +
                (item.childCount ? "/" + std::to_string(item.childCount) : "");
      }
      // Kinds 21-23 take the next daughter in rule order; 24-29 select a marker. A closing group
      // of kind 0 adds only its items.
      if (group.kind >= 21 && group.kind <= 23) {
        text += " " + Name(daughter++);
      } else if (group.kind >= 24 && group.kind <= 29) {
        text += std::string(" ") + kMarkers[group.kind - 24];
      }
    }
    Line(text);
  }

  void Conversion(const GrammarRow& row) {
    const std::span<const ConversionStep> steps = t_.StepsOfRow(static_cast<uint16_t>(&row - t_.Data().rows.data()));
    if (steps.empty()) return;
    std::string text = "   conv";
    bool first = true, separator = false;
    for (const ConversionStep& step : steps) {
      // The separator divides the two passes. Steps 5, separator, 7 give "5 | 7"; a leading
      // separator gives "- | 7"; 5 alone gets " | -" at the end.
      if (step.rule == ConversionStep::kSeparator) {
        text += first ? " - |" : " |";
        first = true;
        separator = true;
        continue;
      }
      text += first ? " " : " ; ";
      first = false;
      const ConversionRule* rule = FindConversionRule(step.rule);
      const bool reorder = rule && rule->innerCount == 0 && rule->termCount != ConversionRule::kSurfaceTextTerms;
      int length = 0;
      while (reorder && length < ConversionRule::kMaxSequence && rule->sequence[length]) ++length;
      // The readable "order" form is used only if looking up the sequence returns this very rule.
      // If another rule with the same sequence is found first, or a child tag is set, the number
      // is written so the step stays exact.
      if (reorder && step.childTag == 0 && FindReorderingRule(rule->termCount, rule->sequence, length) == rule) {
        text += "order";
        for (int k = 0; k < length; ++k) text += " " + std::to_string(rule->sequence[k]);
      } else {
        text += std::to_string(step.rule) + (step.childTag ? std::string("@") + GrammarCodeName(step.childTag) : "");
      }
    }
    if (!separator) text += " | -";
    Line(text);
  }

  const GrammarTables& t_;
  const FeatureNames& f_;
  std::vector<bool> leftMarked_;
  // By rule number: twice the right daughter's tag plus its mark, or -1 for a unary rule.
  std::vector<int> rightKey_;
  std::map<int, uint16_t> builtBy_;
  // Daughter names of the rule being printed, refilled by Rule before Name or Generation uses
  // them.
  std::vector<std::string> names_;
  std::string out_;
  int lines_ = 0;
};

}  // namespace

std::string DumpGrammar(const GrammarTables& tables, const FeatureNames& features) {
  return Dumper(tables, features).Run();
}

}  // namespace zr::lingc
