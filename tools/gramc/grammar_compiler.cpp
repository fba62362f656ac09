// Binarising checked rules into pieces and laying the pieces out as grammar tables.
#include "tools/gramc/grammar_compiler.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/grammar_feature_sets.h"
#include "tools/gramc/grammar_model.h"

namespace zr::lingc {

namespace {

// What a group slot of a piece's left part holds: a daughter's group of a set.
struct Carried {
  // The daughter's 0-based place in the source rule, not in the piece, so it stays the same while
  // the group is passed from one intermediate to the next.
  int daughter;
  int set;
  bool operator==(const Carried&) const = default;
};

// One binary (or unary) rule of the tables, before numbering.
struct Piece {
  GrammarRule rule;
  // A key is the tag times 2, plus 1 for a marked category: tag 10 has key 20 plain and 21 marked.
  // Finish sorts on these keys and takes the tag and the mark back out of them.
  int leftKey = 0;
  int rightKey = -1;  // -1 unary
  int order = 0;
  // Not owned: points to the RuleSpec passed to Add, which must still exist when Finish writes the
  // listing and reports cycles.
  const RuleSpec* spec = nullptr;
  std::vector<uint16_t> ops;
  std::vector<std::string> texts;  // kind-11 texts, patched in after layout
  std::vector<size_t> textAt;      // op word index of each text's place word
  bool top = false;
  int pieceNumber = 0;
};

// Returns the first slot that holds the set. Set numbers start at 1, so the zeros that pad a
// layout do not match a real set.
int SlotOf(const std::vector<int>& layout, int set) {
  for (size_t i = 0; i < layout.size(); ++i) {
    if (layout[i] == set) return static_cast<int>(i);
  }
  return -1;
}

// Turns rules into tables in two phases. Add cuts a rule into pieces and collects them with their
// rows, while constraints, generation groups and conversion steps go straight into data_. Finish
// then sorts the pieces by left tag, gives them rule numbers, and builds the index, pair lists and
// operation table. Finish moves data_ out, so it must come last and be called once.
class Generator {
 public:
  Generator(const FeatureNames& features, Diagnostics& diagnostics) : features_(features), diag_(diagnostics) {
    // Real entries start at offset 1, so no constraint gets offset 0.
    data_.constraints.assign(1, 0);
  }

  // Binarises one rule into its pieces (n - 1 for n daughters, one for a unary rule): plans what
  // each intermediate carries, then makes each piece in turn.
  void Add(const RuleSpec& rule) {
    // A rule A -> B C D becomes two pieces: piece 0 joins B and C into a new intermediate
    // category, and piece 1 joins that intermediate and D into A.
    RulePlan plan(rule);
    if (!PlanCarrying(plan)) return;
    int previousTag = 0;
    for (int p = 0; p < plan.pieces; ++p) {
      Piece piece;
      if (!FramePiece(plan, p, previousTag, piece)) return;
      AddDaughterConditions(plan, p, piece);
      std::set<int> defined;
      const std::vector<int> agreeTargets = AddAgreements(plan, p, piece);
      if (piece.top) {
        AddMotherGroups(plan, p, piece, defined);
      } else {
        AddCarriedGroups(plan, p, piece, defined);
      }
      CheckAgreementTargets(plan, piece, agreeTargets, defined);
      AddSemanticOperations(plan, p, piece);
      // Row numbers start at 1 because Finish puts a blank row in front. Rows keep the order of
      // creation while the rules are sorted later, so this number is what ties a rule to its row.
      piece.rule.row = static_cast<uint16_t>(rows_.size() + 1);
      rows_.push_back(PieceRow(plan, p, piece));
      // The category just made is the left part of the next piece.
      previousTag = piece.rule.mother;
      pieces_.push_back(piece);
    }
  }

  GrammarTableData Finish(const std::vector<uint16_t>& balanceTags, std::vector<std::string>* listing) {
    CheckUnaryCycles();
    // Rows in piece order; rules sorted by left tag and block.
    data_.rows.assign(1, GrammarRow{});
    data_.rows.insert(data_.rows.end(), rows_.begin(), rows_.end());
    std::vector<size_t> order(pieces_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Numbers the four blocks of a left tag: 0 plain unary, 1 plain binary, 2 marked unary, 3
    // marked binary. The counts array of the index rows below uses the same order, so the two must
    // change together.
    auto block = [](const Piece& p) { return (p.leftKey & 1) * 2 + (p.rightKey >= 0 ? 1 : 0); };
    // Sorting brings the rules of one left tag together, split into blocks, and puts equal right
    // keys side by side. The index rows and the pair lists below depend on this. The sort is
    // stable, so rules with equal keys keep their source order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      const Piece &x = pieces_[a], &y = pieces_[b];
      if (x.leftKey / 2 != y.leftKey / 2) return x.leftKey / 2 < y.leftKey / 2;
      if (block(x) != block(y)) return block(x) < block(y);
      return x.rightKey < y.rightKey;
    });
    if (order.size() + 1 > 32768) diag_.Error("", 0, 0, "more than 32767 rules");
    // Rule 0 is blank, so rule numbers start at 1. The boundary table gets one entry per rule and
    // must stay parallel to this one.
    data_.rules.assign(1, GrammarRule{});
    data_.boundary.assign(1, 0);
    // An intermediate becomes a left tag only after it was some piece's mother, so the highest
    // mother, or the last grammar code if that is higher, gives an index long enough for any left
    // tag.
    int maxTag = kGrammarCodeCount - 1;
    for (const Piece& p : pieces_) maxTag = std::max<int>(maxTag, p.rule.mother);
    data_.index.assign(maxTag + 1, TagIndexRow{});
    // Entry 0 is blank, so a real list never starts at 0, and a row whose start is still 0 has no
    // binary rules in that half.
    data_.pairs.assign(1, RightPair{});
    data_.operations.clear();
    for (size_t k = 0; k < order.size(); ++k) {
      Piece& p = pieces_[order[k]];
      // Operations start at an 8-byte boundary.
      data_.operations.resize((data_.operations.size() + 3) & ~size_t{3}, 0);
      // Places count units of four 16-bit words. If 5 words are in use, the table is padded to 8
      // and the piece's operations start at place 2.
      p.rule.opPlace = static_cast<uint16_t>(data_.operations.size() / 4);
      p.rule.opCount = static_cast<uint16_t>(p.ops.size());
      // Must run before the piece's operations are appended: the table's size is still the piece's
      // first word, which turns the offsets in textAt into positions in the whole table.
      for (size_t t = 0; t < p.textAt.size(); ++t)
        textFixups_.push_back({data_.operations.size() + p.textAt[t], p.texts[t]});
      data_.operations.insert(data_.operations.end(), p.ops.begin(), p.ops.end());
      data_.rules.push_back(p.rule);
      data_.boundary.push_back(p.top && p.spec->boundary ? 1 : 0);
      if (listing) {
        listing->push_back("rule " + std::to_string(k + 1) + ": line " + std::to_string(p.spec->line->globalLine) +
                           " (" + p.spec->line->file + ":" + std::to_string(p.spec->line->line) + ") piece " +
                           std::to_string(p.pieceNumber) + " " + TagText(p.rule.mother) +
                           (p.rule.flags & GrammarRule::kMarkedMother ? "'" : "") + " -> " + TagText(p.rule.left) +
                           (p.rightKey >= 0 ? " " + TagText(p.rule.right) : ""));
      }
    }
    // Texts go behind the operations of all rules, so their places are known only now, and each
    // one is written into the word that was left 0 for it.
    for (const auto& [at, text] : textFixups_) {
      data_.operations.resize((data_.operations.size() + 3) & ~size_t{3}, 0);
      if (data_.operations.size() / 4 > 65535) diag_.Error("", 0, 0, "operation table above 512 KiB");
      data_.operations[at] = static_cast<uint16_t>(data_.operations.size() / 4);
      std::string bytes = text;
      // The text ends with a zero byte, and a second one fills up an odd length. Bytes are packed
      // low byte first: "ab" becomes the words 0x6261 and 0x0000.
      bytes.push_back('\0');
      if (bytes.size() % 2) bytes.push_back('\0');
      for (size_t i = 0; i < bytes.size(); i += 2) {
        data_.operations.push_back(
            static_cast<uint16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
      }
    }
    // Places are 16-bit, so 65535 is the highest one that can be stored. The table only grows, so
    // this last test also covers the places assigned earlier.
    if (data_.operations.size() / 4 > 65535) diag_.Error("", 0, 0, "operation table above 512 KiB");
    // Index rows and right-daughter lists.
    for (size_t k = 0; k < order.size();) {
      // One round handles the run of rules that share a left tag, from k up to end, and counts
      // them per block. Tags that begin no rule keep their blank row.
      const int tag = pieces_[order[k]].leftKey / 2;
      TagIndexRow& row = data_.index[tag];
      row.firstRule = static_cast<uint16_t>(k + 1);
      uint16_t* counts[4] = {&row.plainUnary, &row.plainBinary, &row.markedUnary, &row.markedBinary};
      size_t end = k;
      while (end < order.size() && pieces_[order[end]].leftKey / 2 == tag) ++(*counts[block(pieces_[order[end++]])]);
      // Plain and marked left daughters get separate lists. Equal right keys are adjacent after
      // the sort, so they collapse into one pair with a count: right keys 12, 12, 15 give {12, 2}
      // and {15, 1}.
      for (int marked = 0; marked < 2; ++marked) {
        std::vector<RightPair> list;
        for (size_t j = k; j < end; ++j) {
          const Piece& p = pieces_[order[j]];
          if ((p.leftKey & 1) != marked || p.rightKey < 0) continue;
          if (!list.empty() && list.back().key == p.rightKey) {
            ++list.back().count;
          } else {
            list.push_back({static_cast<uint16_t>(p.rightKey), 1});
          }
        }
        uint16_t& first = marked ? row.markedPairs : row.plainPairs;
        if (list.empty()) continue;
        first = static_cast<uint16_t>(data_.pairs.size());
        data_.pairs.insert(data_.pairs.end(), list.begin(), list.end());
        // A blank pair ends the list, since the index row stores its start but not its length.
        data_.pairs.push_back(RightPair{});
      }
      k = end;
    }
    if (data_.pairs.size() > 65535) diag_.Error("", 0, 0, "more than 65535 right-daughter pairs");
    // The boundary constraint at its fixed place.
    if (data_.constraints.size() > kBoundaryConstraint) {
      diag_.Error("", 0, 0, "the constraint table reaches the pinned boundary constraint 54365");
    } else {
      data_.constraints.resize(kBoundaryConstraint, 0);
      // This entry has the form that Constraint builds: 0x100 says a required mask follows, the
      // low part is set 8, and the three mask words require the first bit of the third word. The
      // zeros added before it bring it to its fixed offset.
      data_.constraints.insert(data_.constraints.end(), {0x108, 0, 0, 0x8000});
    }
    data_.balanceTags = balanceTags;
    return std::move(data_);
  }

 private:
  // A rule on its way to pieces: its daughter count, its pieces, and what the left part of each
  // intermediate carries (the groups, and the daughter whose semantic records it holds).
  struct RulePlan {
    // The initializers build on each other, n before pieces and pieces before carried and records,
    // so the members must stay declared in this order. A unary rule still gets one piece. In
    // records, -1 means that no daughter's records are carried.
    explicit RulePlan(const RuleSpec& spec)
        : rule(spec),
          n(static_cast<int>(spec.daughters.size())),
          pieces(std::max(1, n - 1)),
          unary(n == 1),
          head(spec.line->tokens[0]),
          carried(pieces),
          records(pieces, -1) {}

    const RuleSpec& rule;
    const int n;
    const int pieces;
    const bool unary;
    const Token& head;
    // A group's position in an inner list is also its slot in that intermediate, so the order must
    // not change once planning is done.
    std::vector<std::vector<Carried>> carried;
    std::vector<int> records;
  };

  // What each later piece needs from its left part. A group or the records of daughter d that
  // piece q reads from its left part are carried by every intermediate from the one d joins up to
  // the one below q. Agreements sit in the piece that joins their right daughter. False when an
  // intermediate would carry more than three groups.
  bool PlanCarrying(RulePlan& plan) {
    const RuleSpec& rule = plan.rule;
    const int pieces = plan.pieces;
    // Daughter d joins in piece d - 1, and daughter 0 in piece 0. With four daughters and so three
    // pieces, a group of daughter 0 that piece 2 reads is carried by pieces 0 and 1, one of
    // daughter 2 by piece 1 alone. The top piece is left out because its groups are the mother's.
    auto needGroup = [&](int q, Carried c) {
      for (int p = std::max(c.daughter - 1, 0); p < q && p < pieces - 1; ++p) {
        if (std::find(plan.carried[p].begin(), plan.carried[p].end(), c) == plan.carried[p].end())
          plan.carried[p].push_back(c);
      }
    };
    // An intermediate has room for the records of one daughter, so a need for a second daughter's
    // records in the same place is an error, while a repeated need for the same daughter is fine.
    auto needRecord = [&](int q, int daughter, const Token& at) {
      for (int p = std::max(daughter - 1, 0); p < q && p < pieces - 1; ++p) {
        if (plan.records[p] >= 0 && plan.records[p] != daughter) {
          diag_.Error(*rule.line, at, "an intermediate of this rule would carry the records of two daughters");
          return;
        }
        plan.records[p] = daughter;
      }
    };
    for (const AgreeSpec& a : rule.agrees) needGroup(a.right - 1, {a.left, a.leftSet});
    for (const UpSpec& up : rule.ups) {
      // The last daughter is joined by the top piece itself, so its groups are read directly and
      // need no carrying. A negative daughter stands for a template, which reads no daughter.
      if (up.daughter >= 0 && up.daughter < plan.n - 1) needGroup(pieces - 1, {up.daughter, up.set});
    }
    for (const SemSpec& s : rule.sems) {
      if (s.source == 1) needRecord(s.right - 1, s.left, plan.head);
      if (s.source == 2 && s.copied < plan.n - 1) needRecord(pieces - 1, s.copied, plan.head);
    }
    for (int p = 0; p + 1 < pieces; ++p) {
      if (plan.carried[p].size() > 3) {
        diag_.Error(*rule.line, plan.head, "an intermediate of this rule would carry more than three feature groups");
        return false;
      }
    }
    return true;
  }

  // The right daughter piece p joins (the only daughter of a unary rule).
  static const DaughterSpec& RightDaughter(const RulePlan& plan, int p) {
    // For a unary rule p + 1 would be past the end, so min brings it back to daughter 0.
    return plan.rule.daughters[std::min(p + 1, plan.n - 1)];
  }
  // The group layouts of piece p's left part and right daughter.
  std::vector<int> LeftLayout(const RulePlan& plan, int p) const {
    // Piece 0 starts from a real daughter, with the layout of its category. Later pieces start
    // from the intermediate of the piece before, whose slots follow the plan.
    return p == 0 ? GroupLayout(plan.rule.daughters[0].tag) : Sets(plan.carried[p - 1]);
  }
  std::vector<int> RightLayout(const RulePlan& plan, int p) const {
    return plan.unary ? std::vector<int>{0, 0, 0} : GroupLayout(RightDaughter(plan, p).tag);
  }

  // Piece p's tags, keys, flags and mother: the rule's mother on the top piece, a new
  // intermediate category below it. False when the intermediate categories run out.
  bool FramePiece(const RulePlan& plan, int p, int previousTag, Piece& piece) {
    const RuleSpec& rule = plan.rule;
    piece.spec = &rule;
    piece.order = static_cast<int>(pieces_.size());
    piece.pieceNumber = p + 1;
    piece.top = p == plan.pieces - 1;
    GrammarRule& r = piece.rule;
    const DaughterSpec& right = RightDaughter(plan, p);
    if (p == 0) {
      r.left = static_cast<uint16_t>(rule.daughters[0].tag);
      piece.leftKey = rule.daughters[0].tag * 2 + (rule.daughters[0].marked ? 1 : 0);
    } else {
      r.left = static_cast<uint16_t>(previousTag);
      // Intermediates are never marked, so their key is even.
      piece.leftKey = previousTag * 2;
    }
    if (!plan.unary) {
      r.right = static_cast<uint16_t>(right.tag);
      piece.rightKey = right.tag * 2 + (right.marked ? 1 : 0);
    }
    // Mother flags, and the lexical flag for the last daughter, belong to the piece that completes
    // the rule. The flag for the first daughter is set below on piece 0, the one place where that
    // daughter is joined.
    if (piece.top) {
      r.mother = static_cast<uint16_t>(rule.mother);
      if (rule.marked) r.flags |= GrammarRule::kMarkedMother;
      if (rule.capseq) r.flags |= GrammarRule::kCapSeq;
      if (rule.hasDialog) r.flags |= GrammarRule::kDialog;
      if (rule.lexRight) r.flags |= GrammarRule::kRightLexical;
    } else {
      if (nextIntermediate_ > 65535) {
        diag_.Error(*rule.line, plan.head, "too many intermediate categories");
        return false;
      }
      // Each intermediate gets a tag of its own, even if two rules begin alike, so nothing but the
      // next piece of this rule has it as left tag.
      r.mother = static_cast<uint16_t>(nextIntermediate_++);
    }
    if (p == 0 && rule.lexLeft) r.flags |= GrammarRule::kLeftLexical;
    r.minStart = static_cast<uint8_t>(rule.minStart);
    r.balanceWeight = rule.balance;
    return true;
  }

  // The conditions on the daughters piece p joins.
  void AddDaughterConditions(const RulePlan& plan, int p, Piece& piece) {
    const RuleSpec& rule = plan.rule;
    for (const GroupSpec& need : rule.needs) {
      // A daughter is tested once, in the piece where it joins: daughter 0 on the left of piece 0,
      // daughter d on the right of piece d - 1.
      const bool isLeft = p == 0 && need.daughter == 0;
      const bool isRight = !plan.unary && need.daughter == p + 1;
      if (!isLeft && !isRight) continue;
      const int slot = SlotOf(GroupLayout(rule.daughters[need.daughter].tag), need.set);
      if (slot < 0) {
        diag_.Error(*rule.line, plan.head,
                    std::string(GrammarCodeName(rule.daughters[need.daughter].tag)) + " has no " +
                        FeatureSetName(need.set) + " group to test");
        continue;
      }
      (isLeft ? piece.rule.leftCondition : piece.rule.rightCondition)[slot] = Constraint(need.set, need.conditions);
    }
  }

  // The agreement operations of piece p; returns the left slots they write.
  std::vector<int> AddAgreements(const RulePlan& plan, int p, Piece& piece) {
    const RuleSpec& rule = plan.rule;
    const std::vector<int> leftLayout = LeftLayout(plan, p);
    const std::vector<int> rightLayout = RightLayout(plan, p);
    std::vector<int> agreeTargets;
    for (const AgreeSpec& a : rule.agrees) {
      if (a.right != p + 1 || plan.unary) continue;
      // On later pieces the lookup needs the daughter as well as the set, because an intermediate
      // may carry the same set from two daughters.
      const int leftSlot =
          p == 0 ? SlotOf(leftLayout, a.leftSet) : CarriedSlot(plan.carried[p - 1], {a.left, a.leftSet});
      const int rightSlot = SlotOf(rightLayout, a.rightSet);
      if (leftSlot < 0 || rightSlot < 0) {
        diag_.Error(*rule.line, plan.head,
                    std::string("the agreement reads a group that ") +
                        GrammarCodeName(rule.daughters[leftSlot < 0 ? a.left : a.right].tag) + " does not have");
        continue;
      }
      // An agreement takes three words: the operation with its left and right slot, then the first
      // bit of the feature on each side. Left slot 1 and right slot 2 give 0x10A2.
      piece.ops.push_back(static_cast<uint16_t>((1 << 12) | (1 << 7) | (leftSlot << 5) | rightSlot));
      piece.ops.push_back(static_cast<uint16_t>(features_.Feature(a.leftSet, a.leftFeature).start));
      piece.ops.push_back(static_cast<uint16_t>(features_.Feature(a.rightSet, a.rightFeature).start));
      agreeTargets.push_back(leftSlot);
    }
    return agreeTargets;
  }

  // The top piece's mother groups: templates, and copies from the daughters in slot order.
  void AddMotherGroups(const RulePlan& plan, int p, Piece& piece, std::set<int>& defined) {
    const RuleSpec& rule = plan.rule;
    const std::vector<int> leftLayout = LeftLayout(plan, p);
    const std::vector<int> rightLayout = RightLayout(plan, p);
    const std::vector<int> motherLayout = GroupLayout(rule.mother);
    // Copies are gathered first and sorted by mother slot, so the order of the up clauses in the
    // source does not affect the operations. Templates need no operation: their constraint offset
    // goes into the rule.
    std::vector<std::pair<int, uint16_t>> copies;
    for (const UpSpec& up : rule.ups) {
      const int slot = SlotOf(motherLayout, up.set);
      if (slot < 0) {
        diag_.Error(*rule.line, plan.head,
                    std::string(GrammarCodeName(rule.mother)) + " has no " + FeatureSetName(up.set) + " group");
        continue;
      }
      defined.insert(slot);
      if (up.daughter < 0) {
        piece.rule.templates[slot] = Constraint(up.set, up.conditions);
        continue;
      }
      const bool fromRight = !plan.unary && up.daughter == plan.n - 1;
      const int source = fromRight ? SlotOf(rightLayout, up.set)
                         : p == 0  ? SlotOf(leftLayout, up.set)
                                   : CarriedSlot(plan.carried[p - 1], {up.daughter, up.set});
      if (source < 0) {
        diag_.Error(*rule.line, plan.head,
                    std::string(GrammarCodeName(rule.daughters[up.daughter].tag)) + " has no " +
                        FeatureSetName(up.set) + " group");
        continue;
      }
      // Operation 2 copies from the left part and 3 from the right daughter. Mother slot 1 filled
      // from right slot 0 is 0x3020.
      copies.push_back({slot, static_cast<uint16_t>(((fromRight ? 3 : 2) << 12) | (slot << 5) | source)});
    }
    std::sort(copies.begin(), copies.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (const auto& copy : copies) piece.ops.push_back(copy.second);
  }

  // An intermediate's groups: copies of what its left part carries on.
  void AddCarriedGroups(const RulePlan& plan, int p, Piece& piece, std::set<int>& defined) {
    const RuleSpec& rule = plan.rule;
    const std::vector<int> leftLayout = LeftLayout(plan, p);
    const std::vector<int> rightLayout = RightLayout(plan, p);
    for (size_t slot = 0; slot < plan.carried[p].size(); ++slot) {
      const Carried& c = plan.carried[p][slot];
      // The daughter joining in this piece supplies its group from the right. Any other carried
      // group comes from the left part, either daughter 0 itself or the previous intermediate.
      const bool fromRight = c.daughter == p + 1;
      const int source = fromRight ? SlotOf(rightLayout, c.set)
                         : p == 0  ? SlotOf(leftLayout, c.set)
                                   : CarriedSlot(plan.carried[p - 1], c);
      if (source < 0) {
        diag_.Error(*rule.line, plan.head,
                    std::string(GrammarCodeName(rule.daughters[c.daughter].tag)) + " has no " + FeatureSetName(c.set) +
                        " group");
        continue;
      }
      piece.ops.push_back(static_cast<uint16_t>(((fromRight ? 3 : 2) << 12) | (slot << 5) | source));
      defined.insert(static_cast<int>(slot));
    }
  }

  // An intermediate may keep an agreement's result as an extra group; a real mother's groups are
  // what later rules test, so each must be defined.
  void CheckAgreementTargets(const RulePlan& plan, const Piece& piece, const std::vector<int>& agreeTargets,
                             const std::set<int>& defined) {
    for (int target : agreeTargets) {
      if (piece.top && !defined.count(target)) {
        diag_.Error(*plan.rule.line, plan.head,
                    "the agreement leaves group " + std::to_string(target + 1) +
                        " of the mother undefined; give the mother that group with up");
      }
    }
  }

  // The semantic operations of piece p: checks against the right daughter, the top piece's record
  // copies, targets and marks, and an intermediate's copy of the records it carries.
  void AddSemanticOperations(const RulePlan& plan, int p, Piece& piece) {
    const RuleSpec& rule = plan.rule;
    // Says whose records the left part holds: daughter 0's own in piece 0, later those the plan
    // carries, or -1 for none. A check against any other daughter is refused below.
    const int leftRecords = p == 0 ? 0 : plan.records[p - 1];
    for (const SemSpec& s : rule.sems) {
      if (s.source == 1) {
        if (plan.unary || s.right != p + 1) continue;
        if (s.left != leftRecords) {
          diag_.Error(*rule.line, plan.head, "the records of an earlier daughter are not carried to this check");
          continue;
        }
        piece.ops.push_back(static_cast<uint16_t>((1 << 12) | (s.kind << 7) | (s.leftRecord << 5) | s.rightRecord));
      } else if (piece.top) {
        if (s.source == 2) {
          const bool fromRight = !plan.unary && s.copied == plan.n - 1;
          // The four records are copied one by one, each to the same number. From the left part,
          // record 1 gives 0x2221.
          for (int k = 0; k < 4; ++k) {
            piece.ops.push_back(static_cast<uint16_t>(((fromRight ? 3 : 2) << 12) | (4 << 7) | (k << 5) | k));
          }
        } else if (s.source == 4) {
          piece.ops.push_back(static_cast<uint16_t>((4 << 12) | (4 << 7) | (s.target << 5)));
        } else {
          piece.ops.push_back(static_cast<uint16_t>((5 << 12) | (s.kind << 7)));
          if (s.kind == 11) {
            // Taken before the push, so it is the index of the 0 word added two lines down, which
            // Finish replaces with the text's place.
            piece.textAt.push_back(piece.ops.size());
            piece.texts.push_back(s.text);
            piece.ops.push_back(0);
          }
        }
      }
    }
    // An intermediate hands on the records it was planned to carry, from the right if their
    // daughter joins here and otherwise from the left part.
    if (!piece.top && plan.records[p] >= 0) {
      const bool fromRight = plan.records[p] == p + 1;
      for (int k = 0; k < 4; ++k) {
        piece.ops.push_back(static_cast<uint16_t>(((fromRight ? 3 : 2) << 12) | (4 << 7) | (k << 5) | k));
      }
    }
  }

  // Piece p's row: line, piece number, and on the top piece the weight, generation groups,
  // conversion steps and dialog weight; an intermediate gets its daughters' default groups.
  GrammarRow PieceRow(const RulePlan& plan, int p, const Piece& piece) {
    const RuleSpec& rule = plan.rule;
    GrammarRow row;
    if (rule.line->globalLine > 65535) diag_.Error(*rule.line, plan.head, "grammar line above 65535");
    row.fields[1] = static_cast<uint16_t>(rule.line->globalLine);
    row.fields[4] = static_cast<uint16_t>(p + 1);
    if (piece.top) {
      // The weight is scaled and rounded, then goes through int16_t so that a negative value keeps
      // its bit pattern in the unsigned field.
      row.fields[2] = static_cast<uint16_t>(static_cast<int16_t>(std::lround(rule.weight * kWeightScale)));
      Groups(rule, row);
      Steps(rule, row);
      if (rule.hasDialog) {
        // The dialog weight is stored under the rule's line number, the same value as the row's
        // field 1.
        data_.dialog.push_back(
            {row.fields[1], static_cast<int16_t>(std::lround(rule.dialog * kWeightScale)), "dialog"});
      }
    } else {
      DefaultGroups({static_cast<int>(piece.rule.left), static_cast<int>(piece.rule.right)}, row);
    }
    return row;
  }

  static std::vector<int> Sets(const std::vector<Carried>& carried) {
    // Padded with 0 to three slots, the number an intermediate may carry after PlanCarrying's
    // check.
    std::vector<int> sets(3, 0);
    for (size_t i = 0; i < carried.size() && i < 3; ++i) sets[i] = carried[i].set;
    return sets;
  }

  static int CarriedSlot(const std::vector<Carried>& carried, Carried c) {
    for (size_t i = 0; i < carried.size(); ++i) {
      if (carried[i] == c) return static_cast<int>(i);
    }
    return -1;
  }

  static std::string TagText(int tag) {
    return tag >= kFirstIntermediateTag ? "#" + std::to_string(tag) : GrammarCodeName(tag);
  }

  // The word offset of a constraint entry with these conditions (entries are shared).
  uint16_t Constraint(int set, const std::vector<FeatureCondition>& conditions) {
    // An entry is a header word with the set number, 0x100 if a required mask follows and 0x200 if
    // a forbidden one does, then those masks. A mask of zeros is left out, so an empty condition
    // list gives the header alone.
    std::vector<uint16_t> required, forbidden;
    features_.Masks(set, conditions, required, forbidden);
    auto any = [](const std::vector<uint16_t>& v) {
      return std::any_of(v.begin(), v.end(), [](uint16_t w) { return w != 0; });
    };
    std::vector<uint16_t> entry{
        static_cast<uint16_t>(set | (any(required) ? 0x100 : 0) | (any(forbidden) ? 0x200 : 0))};
    if (any(required)) entry.insert(entry.end(), required.begin(), required.end());
    if (any(forbidden)) entry.insert(entry.end(), forbidden.begin(), forbidden.end());
    const auto found = constraintAt_.find(entry);
    if (found != constraintAt_.end()) return found->second;
    // The offset is 16-bit. Finish reports an error if the table has grown past the fixed place of
    // the boundary constraint, so an offset too large for the field does not go unnoticed.
    const auto offset = static_cast<uint16_t>(data_.constraints.size());
    data_.constraints.insert(data_.constraints.end(), entry.begin(), entry.end());
    constraintAt_[entry] = offset;
    return offset;
  }

  // One group without items per daughter, in source order, then a closing group with tag 0. The
  // count in field 6 includes the closing group, so two daughters give 3.
  void DefaultGroups(const std::vector<int>& daughters, GrammarRow& row) {
    row.fields[7] = static_cast<uint16_t>(data_.groups.size());
    for (int tag : daughters) {
      if (tag != 0)
        data_.groups.push_back({static_cast<uint16_t>(tag), 21, 0, static_cast<uint16_t>(data_.items.size())});
    }
    data_.groups.push_back({0, 0, 0, static_cast<uint16_t>(data_.items.size())});
    row.fields[6] = static_cast<uint16_t>(data_.groups.size() - row.fields[7]);
  }

  void Groups(const RuleSpec& rule, GrammarRow& row) {
    if (!rule.hasGen) {
      std::vector<int> tags;
      for (const DaughterSpec& d : rule.daughters) tags.push_back(d.tag);
      DefaultGroups(tags, row);
      return;
    }
    row.fields[7] = static_cast<uint16_t>(data_.groups.size());
    // Items collect in the open group until a tag token closes it, so they belong to the tag that
    // follows them. Item, item, daughter, item gives a group for the daughter with two items and a
    // closing group with tag 0 and one.
    GenerationGroup group{0, 0, 0, static_cast<uint16_t>(data_.items.size())};
    for (const GenToken& g : rule.gen) {
      if (g.type == GenToken::kItem) {
        data_.items.push_back(
            {static_cast<uint16_t>(g.tag), static_cast<uint8_t>(g.primed ? 22 : 21), static_cast<uint8_t>(g.children)});
        ++group.itemCount;
        continue;
      }
      group.tag = static_cast<uint16_t>(g.tag);
      group.kind = static_cast<uint8_t>(g.type == GenToken::kDaughter ? 21 : g.kind);
      data_.groups.push_back(group);
      group = {0, 0, 0, static_cast<uint16_t>(data_.items.size())};
    }
    data_.groups.push_back(group);
    row.fields[6] = static_cast<uint16_t>(data_.groups.size() - row.fields[7]);
  }

  void Steps(const RuleSpec& rule, GrammarRow& row) {
    row.fields[9] = static_cast<uint16_t>(data_.steps.size());
    data_.steps.insert(data_.steps.end(), rule.pass0.begin(), rule.pass0.end());
    // The separator is written only if there is a second pass, and it counts as a step: two steps
    // in pass0 and three in pass1 make 6.
    if (!rule.pass1.empty()) {
      data_.steps.push_back({ConversionStep::kSeparator, 0});
      data_.steps.insert(data_.steps.end(), rule.pass1.begin(), rule.pass1.end());
    }
    row.fields[8] = static_cast<uint16_t>(data_.steps.size() - row.fields[9]);
  }

  // Unary rules may not lead from a category back to itself.
  void CheckUnaryCycles() {
    // A depth-first walk over unary rules from daughter to mother. Nodes are keys, so a category
    // and its marked form are different, and a rule leading from one to the other is no cycle by
    // itself.
    std::map<int, std::vector<const Piece*>> edges;
    for (const Piece& p : pieces_) {
      if (p.rightKey < 0) edges[p.leftKey].push_back(&p);
    }
    std::map<int, int> state;  // 1 on the path, 2 done
    std::set<const RuleSpec*> reported;
    std::function<void(int)> visit = [&](int key) {
      state[key] = 1;
      // The lookup may add an empty list for a category that begins no unary rule. std::map keeps
      // iterators and references valid on insertion, so the loops already running here and in the
      // caller are not disturbed.
      for (const Piece* p : edges[key]) {
        const int to = p->rule.mother * 2 + (p->rule.flags & GrammarRule::kMarkedMother ? 1 : 0);
        // Meeting a key that is still on the path closes a cycle. The rule that closes it is
        // reported, and reported keeps it to one message.
        if (state[to] == 1 && reported.insert(p->spec).second) {
          diag_.Error(*p->spec->line, p->spec->line->tokens[0],
                      "unary rules form a cycle through " + TagText(to / 2) + (to & 1 ? "'" : ""));
        } else if (state[to] == 0) {
          visit(to);
        }
      }
      state[key] = 2;
    };
    for (const auto& [key, unused] : edges) {
      if (state[key] == 0) visit(key);
    }
  }

  const FeatureNames& features_;
  Diagnostics& diag_;
  GrammarTableData data_;
  std::vector<GrammarRow> rows_;
  std::vector<Piece> pieces_;
  // Maps the words of an entry to its offset, so equal conditions in different rules share one
  // constraint.
  std::map<std::vector<uint16_t>, uint16_t> constraintAt_;
  std::vector<std::pair<size_t, std::string>> textFixups_;
  int nextIntermediate_ = kFirstIntermediateTag + 1;
};

}  // namespace

// Parses the rules, feeds them to the generator in source order and lays out the tables. The
// pieces point into source.rules, so source has to live until Finish returns. A result comes back
// even after errors, and the caller must look at the diagnostics before using it.
GrammarTableData CompileGrammar(const std::vector<SourceLine>& lines, const FeatureNames& features,
                                Diagnostics& diagnostics, std::vector<std::string>* listing) {
  const GrammarSource source = ParseGrammarSource(lines, features, diagnostics);
  Generator generator(features, diagnostics);
  for (const RuleSpec& rule : source.rules) generator.Add(rule);
  return generator.Finish(source.balanceTags, listing);
}

}  // namespace zr::lingc
