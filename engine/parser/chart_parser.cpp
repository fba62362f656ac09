// The chart parse.
#include "engine/parser/chart_parser.h"

#include <algorithm>
#include <new>
#include <span>

#include "engine/dictionary/grammar_feature_sets.h"
#include "engine/parser/chart_scorer.h"
#include "engine/parser/clause_splitter.h"
#include "engine/parser/grammar_tables.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/text/pos_tag_classes.h"

namespace {

// Builds the chart of a sentence bottom-up: a cell starts from its lexical readings, gains binary
// derivations from pairs of smaller cells, is pruned by a beam, closed under the unary rules and
// written back as a flat entry array. While a cell is built, its analyses live in sorted
// categories of edges, an edge being the derivations that share a key, two flags and a feature
// vector. Larger cells read only the stored entries and the category directory, so the parts of a
// span must be finished first. Reaching a limit or running out of memory switches to a cover of
// plain readings, if allowed.
constexpr uint8_t kCellFrozen = 0x40;
// A category key is the tag times 2, plus 1 for the marked variant, so tag 15000 gives 30000.
// Categories are sorted by key, which puts the intermediate ones last.
constexpr uint16_t kIntermediateKey = 30000;
constexpr uint16_t kEdgePruned = 0x01;    // pruned by the beam, or excluded by the cell's POS setting
constexpr uint16_t kEdgeRestored = 0x02;  // visited by the POS setting's restoration
// While a cell with a POS setting is built: the derivation fits the setting (or descends from an
// edge that does); the stored entries lose the mark once the cell's directory is built.
constexpr uint8_t kEntryFitsSetting = 0x40;
// Shares its bit with kEntryNotFirst: during building it means that the derivation does not count,
// and StoreCell skips such derivations before it uses the bit for the order within an edge.
constexpr uint8_t kEntryDropped = kEntryNotFirst;
constexpr uint16_t kStrictSetting = 0x8000;

// Orders vectors: a missing one first, then by header word, then word by word.
int CompareVectors(const uint16_t* a, const uint16_t* b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  int words = std::max(FeatureVectorWords(a), FeatureVectorWords(b));
  for (int i = 0; i < words; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

bool CopyVector(const uint16_t* from, uint16_t* to) {
  if (!from || from[0] == 0) return false;
  std::copy_n(from, std::min(FeatureVectorWords(from), kMaxFeatureVectorWords), to);
  return true;
}

void OrInto(uint16_t* to, const uint16_t* from) {
  for (int i = 0; i < kMaxFeatureVectorWords; ++i) to[i] |= from[i];
}

// The feature vector of a lexical reading (its three grammar strings); false when it has none.
bool LexicalVector(const FinePOS_EX& reading, uint16_t* vector) {
  const GrammarStrings strings = reading.GetGrammarStrings();
  std::string joined;
  for (const std::string& text : strings) joined.append(text).push_back('\0');
  uint16_t encoded[zr::kEncodedGrammarWords] = {};
  zr::EncodeGrammarStrings(reading.GetGrammarCode(), joined.c_str(), encoded);
  return CopyVector(encoded, vector);
}

struct Constraints {
  const uint16_t* groups[3] = {};
  Constraints(const zr::GrammarTables& grammar, const uint16_t (&offsets)[3]) {
    for (int i = 0; i < 3; ++i) groups[i] = offsets[i] ? grammar.ConstraintAt(offsets[i]).data() : nullptr;
  }
};

// Builds a mother's vector from its daughters by the rule's operations, then its templates.
// False when a unification fails; `hasVector` false when the result has no group.
bool BuildMotherVector(const zr::GrammarTables& grammar, uint16_t ruleNumber, const uint16_t* left,
                       const uint16_t* right, uint16_t* out, bool& hasVector) {
  const zr::GrammarRule& rule = grammar.Rule(ruleNumber);
  std::span<const uint16_t> operations = grammar.OperationsOf(ruleNumber);
  uint16_t mother[kMaxFeatureVectorWords] = {};
  if (!BuildDerivedFeatures(operations.data(), operations.size(), left, right, mother)) return false;
  Constraints templates(grammar, rule.templates);
  hasVector = BuildEntryFeatures(templates.groups, mother, out);
  return true;
}

}  // namespace

uint16_t ChartParser::ParseSentence() {
  if (!context_.grammar || !context_.chartCells || context_.tokenCount == 0) return kNoParseHead;
  MarkTokenPositions(context_);
  ClauseSplitter(context_).Run();
  auto fallBack = [this] {
    // Declines when the sentence has already fallen back or fragments are not allowed; the
    // handlers below then pass the exception on.
    if ((context_.flags & kContextFragmentFallback) || !context_.allowFragmentParse) return false;
    context_.forest.Clear();
    Chart& chart = *context_.chartCells;
    // The node lists point into the forest just cleared, so they go with it. The entries stay,
    // because CoverWithFragments still picks its readings from them.
    for (size_t c = 0; c < chart.CellCount(); ++c) {
      ChartCell& cell = chart.CellAt(c);
      cell.entryNodeLists.clear();
      cell.featureStore = FeatureStore();
      cell.fragmentCost = cell.fragmentSplit = 0;
    }
    FragmentFallback();
    return true;
  };
  try {
    RunParse();
  } catch (const HitLimitException&) {
    if (fallBack()) return kFragments;
    throw;
  } catch (const std::bad_alloc&) {
    if (fallBack()) return kFragments;
    throw;
  }
  const std::vector<ChartNode*>& heads = context_.forest.parseHeads;
  if (heads.empty() || heads.front()->analysisCount < 0.5f) return kNoParseHead;
  return context_.fragmentParse ? kFragments : kParsed;
}

void ChartParser::RunParse() {
  ParseAllSpans();
  ChartScorer(context_).SelectParseHeads();
  ReleaseStoredEntries();
}

void ChartParser::ParseAllSpans() {
  context_.derivationCount = 0;
  uint16_t n = context_.tokenCount;
  Chart& chart = *context_.chartCells;
  // Islands are parsed from the shortest up, so an island inside another is finished first. With 4
  // tokens, an island over tokens 1 and 2 (l = 2, e = 1) comes before the full span, which the
  // loop leaves out because it is parsed in any case.
  for (uint16_t e = 0; e + 1 < n; ++e) {
    for (uint16_t l = e; l < n; ++l) {
      if (chart.Cell(l, e).cellFlags & kCellSegment) ParseSpan(e, l);
    }
  }
  ParseSpan(n - 1, n - 1);
}

void ChartParser::ParseSpan(uint16_t extent, uint16_t last) {
  Chart& chart = *context_.chartCells;
  // Widths grow from one token to the whole span, so the parts of a split are ready before the
  // cell that joins them. For extent 1 and last 2, the cells (y, x) come as (1, 0), (2, 0), (2,
  // 1).
  for (uint16_t x = 0; x <= extent; ++x) {
    for (uint16_t y = last - extent + x; y <= last; ++y) {
      const ChartCell& cell = chart.Cell(y, x);
      // An inner island was built by an earlier call, and building it again would start over from
      // its lexical entries alone. The test on x lets the span's own cell through.
      if ((cell.cellFlags & kCellFrozen) || (x != extent && (cell.cellFlags & kCellSegment))) continue;
      BuildCell(x, y);
    }
  }
  if (extent == 0) return;
  // Freezes what lies inside the span but not its own cell. CombineCells refuses frozen cells, so
  // from here on the island enters larger derivations only as a whole.
  for (uint16_t x = 0; x < extent; ++x) {
    for (uint16_t y = last - extent + x; y <= last; ++y) chart.Cell(y, x).cellFlags |= kCellFrozen;
  }
}

void ChartParser::BuildCell(uint16_t extent, uint16_t last) {
  extent_ = extent;
  last_ = last;
  cell_ = &context_.chartCells->Cell(last, extent);
  edgeSerial_ = 0;
  categories_.clear();
  bestList_.clear();
  cursorStack_.clear();
  try {
    // Lexical edges are added with the beam off, so they start unpruned. With a beam, binary edges
    // below the intermediate keys are marked pruned until PruneCell clears those that stay in the
    // best list. Unary mothers come after pruning, with the beam off again, and are not cut.
    bestListActive_ = false;
    SeedLexicalEdges();
    bestListActive_ = context_.beamWidth != 0 && cell_->posSetting == 0;
    for (uint16_t split = 0; split < extent; ++split) CombineCells(split);
    bestListActive_ = false;
    if (cell_->posSetting == 0) PruneCell();
    CloseUnary();
    // A true result means the edges were replaced by fresh lexical ones, which have no unary
    // mothers yet.
    if (cell_->posSetting != 0 && ApplyCellPOSSetting()) CloseUnary();
    StoreCell();
    if (context_.flags & kContextSingleTranslation) DropShadowedReadings();
    BuildCategoryDirectory();
  } catch (...) {
    // A limit can strike halfway through; the half-built edges and cursors must not reach the next
    // cell, where a non-empty cursor stack would be taken for unary closure.
    categories_.clear();
    bestList_.clear();
    cursorStack_.clear();
    throw;
  }
  categories_.clear();
  bestList_.clear();
}

float ChartParser::ReadingScore(const CellEntry& entry, uint16_t extent, uint16_t last) const {
  return LexicalReadingScore(context_, context_.chartCells->ChartFinePOS(entry), extent, last);
}

void ChartParser::SeedLexicalEdges() {
  // Works on a copy: the cell's own array is released below, and StoreCell later fills it with the
  // finished analyses.
  std::vector<CellEntry> lexical(cell_->entries, cell_->entries + cell_->entryCount);
  Chart& chart = *context_.chartCells;
  for (CellEntry& entry : lexical) {
    if (entry.kind != kLexicalEntryKind) continue;
    FinePOS_EX reading = chart.ChartFinePOS(entry);
    entry.tag = static_cast<uint16_t>(reading.GetGrammarCode());
    entry.score = context_.beamWidth != 0 ? ReadingScore(entry, extent_, last_) : 0.0f;
    uint16_t vector[kMaxFeatureVectorWords] = {};
    const bool hasVector = LexicalVector(reading, vector);
    Cursor landed{};
    AddDerivation(static_cast<uint16_t>(entry.tag * 2 + (entry.entryFlags & kEntryMarked ? 1 : 0)), entry,
                  hasVector ? vector : nullptr, landed);
  }
  cell_->ReleaseEntries();
  cell_->entryCount = 0;
}

void ChartParser::CombineCells(uint16_t split) {
  Chart& chart = *context_.chartCells;
  // `split` is the extent of the right part. For tokens 2 to 5 (last 5, extent 3) and split 1, the
  // right cell covers 4 and 5; the left one ends at 3 with extent 1 and covers 2 and 3.
  const ChartCell& left = chart.Cell(last_ - split - 1, extent_ - split - 1);
  const ChartCell& right = chart.Cell(last_, split);
  if ((left.cellFlags & kCellFrozen) || (right.cellFlags & kCellFrozen)) return;
  if (!left.entryCount || !right.entryCount || !left.categoryDirectory || !right.categoryDirectory) return;
  const zr::GrammarTables& grammar = *context_.grammar;
  const auto& rightRows = right.categoryDirectory->rows;
  for (const CategoryDirectory::Row& row : left.categoryDirectory->rows) {
    if (!row.usable) continue;
    const zr::TagIndexRow& index = grammar.IndexRow(row.key / 2);
    bool marked = row.key & 1;
    // A tag's rules lie in four runs: plain unary, plain binary, marked unary, marked binary. With
    // firstRule 100 and runs of 3, 10 and 2, the plain binary rules start at 103 and the marked
    // ones at 115.
    uint16_t rule = marked ? index.firstRule + index.plainUnary + index.plainBinary + index.markedUnary
                           : index.firstRule + index.plainUnary;
    uint16_t count = marked ? index.markedBinary : index.plainBinary;
    if (count == 0) continue;
    size_t r = 0;
    // Merges two lists in ascending key order; r never goes back, so a pair out of order would
    // miss its row.
    for (const zr::RightPair& pair : grammar.RightPairs(marked ? index.markedPairs : index.plainPairs)) {
      while (r < rightRows.size() && rightRows[r].key < pair.key) ++r;
      if (r < rightRows.size() && rightRows[r].key == pair.key && rightRows[r].usable)
        ApplyBinaryRules(rule, pair.count, split, row.first, row.count, rightRows[r].first, rightRows[r].count, row,
                         rightRows[r]);
      // Advances for unmatched pairs too, because the rules of successive pairs are numbered one
      // after another.
      rule = static_cast<uint16_t>(rule + pair.count);
    }
  }
}

void ChartParser::ApplyBinaryRules(uint16_t firstRule, uint16_t ruleCount, uint16_t split, uint16_t leftIndex,
                                   uint16_t leftCount, uint16_t rightIndex, uint16_t rightCount,
                                   const CategoryDirectory::Row& leftRow, const CategoryDirectory::Row& rightRow) {
  const zr::GrammarTables& grammar = *context_.grammar;
  Chart& chart = *context_.chartCells;
  const ChartCell& leftCell = chart.Cell(last_ - split - 1, extent_ - split - 1);
  const ChartCell& rightCell = chart.Cell(last_, split);
  int cellFirst = last_ - extent_;
  for (uint16_t r = firstRule; r < firstRule + ruleCount; ++r) {
    const zr::GrammarRule& rule = grammar.Rule(r);
    if (cellFirst < rule.minStart) continue;
    if ((rule.flags & zr::GrammarRule::kCapSeq) && !(cell_->cellFlags & kCellCapitalSequence)) continue;
    Constraints leftCondition(grammar, rule.leftCondition), rightCondition(grammar, rule.rightCondition);
    // The union ORs the vectors of a whole category, so a condition it cannot meet rules out the
    // full row at once. It may mix features of different edges, hence the FeaturesMatch test on
    // single entries below.
    if (!FeaturesSatisfy(leftCondition.groups, leftRow.hasUnion ? leftRow.unionVector : nullptr) ||
        !FeaturesSatisfy(rightCondition.groups, rightRow.hasUnion ? rightRow.unionVector : nullptr))
      continue;
    for (uint16_t i = leftIndex; i < leftIndex + leftCount; ++i) {
      const CellEntry& left = leftCell.entries[i];
      // Only the first entry of an edge serves as a daughter and stands for the others. The 0x08
      // flag must be equal on both sides, so a rule without it refuses an entry that has it.
      if ((left.entryFlags & kEntryNotFirst) || (left.entryFlags & 0x08) != (rule.flags & 0x08)) continue;
      const uint16_t* leftVector = leftCell.featureStore.At(left.features);
      if (!FeaturesMatch(leftCondition.groups, leftVector)) continue;
      for (uint16_t j = rightIndex; j < rightIndex + rightCount; ++j) {
        const CellEntry& right = rightCell.entries[j];
        // The rule keeps the right daughter's condition in 0x10; shifted down by one it lines up
        // with the entry's 0x08.
        if ((right.entryFlags & kEntryNotFirst) || (right.entryFlags & 0x08) != ((rule.flags & 0x10) >> 1)) continue;
        const uint16_t* rightVector = rightCell.featureStore.At(right.features);
        if (!FeaturesMatch(rightCondition.groups, rightVector)) continue;
        uint16_t vector[kMaxFeatureVectorWords] = {};
        bool hasVector = false;
        if (!BuildMotherVector(grammar, r, leftVector, rightVector, vector, hasVector)) continue;
        CellEntry derivation;
        derivation.tag = rule.mother;
        // Of the daughters' flags only kEntryCarried passes up, from either of them; preference
        // and the lexical condition end here.
        derivation.entryFlags = static_cast<uint8_t>((rule.flags & zr::GrammarRule::kMarkedMother ? kEntryMarked : 0) |
                                                     ((left.entryFlags | right.entryFlags) & kEntryCarried));
        derivation.kind = static_cast<uint8_t>(split);
        // Daughters are named by their index in the stored arrays, so those arrays must keep their
        // order until the entries are released.
        derivation.daughterA = i;
        derivation.daughterB = j;
        derivation.rule = r;
        if (context_.beamWidth != 0) derivation.score = RuleScore(context_, rule.mother, r) + left.score + right.score;
        Cursor landed{};
        AddDerivation(static_cast<uint16_t>(rule.mother * 2 + (rule.flags & zr::GrammarRule::kMarkedMother)),
                      derivation, hasVector ? vector : nullptr, landed);
      }
    }
  }
}

bool ChartParser::AddDerivation(uint16_t key, const CellEntry& derivation, const uint16_t* vector, Cursor& landed,
                                bool keep) {
  // Counts each attempt in the sentence, merged ones included; the exception leads ParseSentence
  // to the fragments.
  if (++context_.derivationCount > kMaxDerivations) throw HitLimitException("too many derivations in one sentence");
  auto at = std::lower_bound(categories_.begin(), categories_.end(), key,
                             [](const Category& c, uint16_t k) { return c.key < k; });
  auto categoryIndex = static_cast<size_t>(at - categories_.begin());
  if (at == categories_.end() || at->key != key) {
    Category fresh;
    fresh.key = key;
    categories_.insert(at, std::move(fresh));
    // Cursors are positions, not pointers. A category inserted at 2 moves a cursor on 4 to 5, so
    // that it stays on the same category.
    for (Cursor& cursor : cursorStack_) {
      if (cursor.category >= categoryIndex) ++cursor.category;
    }
  }
  Category& category = categories_[categoryIndex];
  // 0x90 is kEntryPreferred with kEntryCarried. Edges that differ in either stay apart even when
  // their vectors are equal, and they sort by these bits before the vector.
  uint8_t order = derivation.entryFlags & 0x90;
  auto before = [](const Edge& edge, uint8_t flags, const uint16_t* v) {
    uint8_t own = edge.head.entryFlags & 0x90;
    if (own != flags) return own < flags;
    return CompareVectors(edge.Vector(), v) < 0;
  };
  auto place = std::lower_bound(category.edges.begin(), category.edges.end(), order,
                                [&](const Edge& edge, uint8_t flags) { return before(edge, flags, vector); });
  auto edgeIndex = static_cast<size_t>(place - category.edges.begin());
  landed = {categoryIndex, edgeIndex};
  bool closing = !cursorStack_.empty();
  if (place != category.edges.end() && (place->head.entryFlags & 0x90) == order &&
      CompareVectors(place->Vector(), vector) == 0) {
    // MergeDerivation: an equivalent edge exists.
    Edge& edge = *place;
    bool changed = false;
    // A mother reached from a surviving edge is wanted again, so the beam's cut is undone and the
    // change is reported for closing.
    if (closing && (edge.flags & kEdgePruned) && cell_->posSetting == 0) {
      edge.flags &= ~kEdgePruned;
      changed = true;
    }
    CellEntry stored = derivation;
    stored.features = edge.storeOffset;
    auto same = [&](const CellEntry& d) {
      return d.kind == stored.kind && d.daughterA == stored.daughterA && d.daughterB == stored.daughterB &&
             d.rule == stored.rule;
    };
    if (cell_->posSetting != 0) {
      // Under a POS setting a derivation counts only when it comes from an edge kept by the
      // setting; the others are dropped (the restoration may bring them back).
      if (keep) {
        stored.entryFlags |= kEntryFitsSetting;
        edge.flags &= ~kEdgePruned;
      } else {
        stored.entryFlags |= kEntryDropped;
      }
    }
    bool replaced = false;
    // An edge that is closed again repeats its unary derivations; these replace the earlier copies
    // so that none is listed twice.
    if (closing) {
      if (edge.single && same(edge.head)) {
        replaced = true;
        if (cell_->posSetting != 0) edge.head.entryFlags = stored.entryFlags;
      } else {
        for (CellEntry& d : edge.derivations) {
          if (same(d)) d = stored, replaced = true;
        }
      }
    }
    if (!replaced) {
      // An edge with one derivation keeps it in `head` alone. The second one brings the list into
      // use, and from then on `head` only shows the best of them.
      if (edge.single) edge.derivations.push_back(edge.head), edge.single = false;
      edge.derivations.push_back(stored);
    }
    if (stored.score > edge.head.score) {
      edge.head = stored;
      OfferToBestList(category.key, edge, true);
      changed = true;
    }
    return changed;
  }
  // InitEdge.
  Edge edge;
  edge.head = derivation;
  edge.hasVector = CopyVector(vector, edge.vector);
  edge.storeOffset = edge.hasVector ? cell_->featureStore.Store(edge.vector) : 0;
  edge.head.features = edge.storeOffset;
  // Unary derivations name their daughter by this serial, since its position changes as edges are
  // inserted.
  edge.serial = ++edgeSerial_;
  if (cell_->posSetting != 0) {
    // The low byte of the setting is the asked category. An edge outside it is kept only if it was
    // derived from a kept one; the others stay on hand, since ApplyCellPOSSetting may restore
    // them.
    if (keep || CategoryAllowsCode(cell_->posSetting & 0xFF, derivation.tag)) {
      edge.head.entryFlags |= kEntryFitsSetting;
    } else {
      edge.flags |= kEdgePruned;
      edge.head.entryFlags |= kEntryDropped;
    }
  }
  if (edge.hasVector) {
    OrInto(category.unionVector, edge.vector);
    category.hasUnion = true;
  }
  category.edges.insert(place, edge);
  for (Cursor& cursor : cursorStack_) {
    if (cursor.category == categoryIndex && cursor.edge >= edgeIndex) ++cursor.edge;
  }
  OfferToBestList(category.key, category.edges[edgeIndex], false);
  return true;
}

void ChartParser::OfferToBestList(uint16_t key, Edge& edge, bool again) {
  // Intermediate categories do not compete in the beam and are not marked pruned here.
  if (!bestListActive_ || key >= kIntermediateKey) return;
  // Counts as pruned for now: PruneCell clears the mark for listed edges that pass its threshold.
  edge.flags |= kEdgePruned;
  float score = edge.head.score;
  // The list runs from best to worst. With a beam of 3 holding -1, -2 and -4, a new -3 lands at
  // index 2, -4 drops out and the list becomes -1, -2, -3.
  auto place =
      std::find_if(bestList_.begin(), bestList_.end(), [score](const BestEntry& b) { return b.score < score; });
  auto index = static_cast<size_t>(place - bestList_.begin());
  if (index >= context_.beamWidth) return;
  uint8_t flags = edge.head.entryFlags & 0x90;
  // A raised score puts the edge at or above its old place, so the stale entry can only be found
  // from `index` on.
  if (again) {
    for (size_t i = index; i < bestList_.size(); ++i) {
      const BestEntry& b = bestList_[i];
      if (b.key == key && b.flags == flags && CompareVectors(b.hasVector ? b.vector : nullptr, edge.Vector()) == 0) {
        bestList_.erase(bestList_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  if (bestList_.size() >= context_.beamWidth) bestList_.pop_back();
  if (bestList_.size() >= kBestListSize) throw HitLimitException("the best list of a cell is full");
  BestEntry entry{score, key, edge.hasVector, {}, flags};
  std::copy_n(edge.vector, kMaxFeatureVectorWords, entry.vector);
  bestList_.insert(bestList_.begin() + static_cast<std::ptrdiff_t>(index), entry);
}

ChartParser::Edge* ChartParser::FindEdge(uint16_t key, uint8_t flags, const uint16_t* vector) {
  auto at = std::lower_bound(categories_.begin(), categories_.end(), key,
                             [](const Category& c, uint16_t k) { return c.key < k; });
  if (at == categories_.end() || at->key != key) return nullptr;
  for (Edge& edge : at->edges) {
    if ((edge.head.entryFlags & 0x90) == flags && CompareVectors(edge.Vector(), vector) == 0) return &edge;
  }
  return nullptr;
}

void ChartParser::PruneCell() {
  if (bestList_.empty()) return;
  float threshold = -1.0e30f, step = 0;
  // The bar rises with rank. With a best score of -10, a margin of 8 and a beam of 4, it stands at
  // -18, -16, -14 and -12: a second entry at -15 stays, a third at -15 is cut. Without a margin
  // the whole list stays.
  if (context_.beamWidth > 0 && context_.scoreMargin > 0) {
    threshold = bestList_.front().score - context_.scoreMargin;
    step = context_.scoreMargin / context_.beamWidth;
  }
  for (const BestEntry& best : bestList_) {
    // Scores only fall and the bar only rises, so nothing after this entry can pass.
    if (best.score < threshold) break;
    if (Edge* edge = FindEdge(best.key, best.flags, best.hasVector ? best.vector : nullptr))
      edge->flags &= ~kEdgePruned;
    threshold += step;
  }
}

void ChartParser::CloseUnary() {
  cursorStack_.assign(1, Cursor{0, 0});
  // AddDerivation shifts cursorStack_[0] when it inserts before it, so the loops read their
  // position and the sizes from there afresh; a counter of their own would visit an edge twice.
  for (size_t c = 0; c < categories_.size(); c = ++cursorStack_[0].category) {
    if (categories_[c].key >= kIntermediateKey) break;
    for (cursorStack_[0].edge = 0; cursorStack_[0].edge < categories_[cursorStack_[0].category].edges.size();
         ++cursorStack_[0].edge)
      CloseEdge(0);
    cursorStack_[0].edge = 0;
  }
  cursorStack_.clear();
}

// Applies the unary rules of the edge under the cursor at `depth`. An edge that a derivation
// changed before the cursor is closed at once, one level deeper.
void ChartParser::CloseEdge(int depth) {
  const zr::GrammarTables& grammar = *context_.grammar;
  Cursor at = cursorStack_[depth];
  const Category& category = categories_[at.category];
  uint16_t key = category.key;
  const Edge& current = category.edges[at.edge];
  // A cut edge gets no mothers. Under a POS setting unfit edges are still closed, because the
  // asked part of speech may turn up above them.
  if (cell_->posSetting == 0 && (current.flags & kEdgePruned)) return;
  // Under a POS setting a mother of an edge the setting keeps is kept too.
  const bool keep = cell_->posSetting != 0 && !(current.flags & kEdgePruned);
  // New derivations may move the edges: keep what the rules read, not the edge's derivation list.
  const CellEntry head = current.head;
  const int16_t serial = current.serial;
  uint16_t vectorCopy[kMaxFeatureVectorWords] = {};
  std::copy_n(current.vector, kMaxFeatureVectorWords, vectorCopy);
  const uint16_t* edgeVector = current.hasVector ? vectorCopy : nullptr;
  const zr::TagIndexRow& index = grammar.IndexRow(key / 2);
  bool marked = key & 1;
  uint16_t first = marked ? index.firstRule + index.plainUnary + index.plainBinary : index.firstRule;
  uint16_t count = marked ? index.markedUnary : index.plainUnary;
  for (uint16_t r = first; r < first + count; ++r) {
    const zr::GrammarRule& rule = grammar.Rule(r);
    if ((rule.flags & 0x08) != (head.entryFlags & 0x08)) continue;
    if ((rule.flags & zr::GrammarRule::kCapSeq) && !(cell_->cellFlags & kCellCapitalSequence)) continue;
    Constraints condition(grammar, rule.leftCondition);
    if (!FeaturesMatch(condition.groups, edgeVector)) continue;
    uint16_t vector[kMaxFeatureVectorWords] = {};
    bool hasVector = false;
    if (!BuildMotherVector(grammar, r, edgeVector, nullptr, vector, hasVector)) continue;
    CellEntry derivation;
    derivation.tag = rule.mother;
    // Unlike a binary rule, a unary one also hands on the preferred flag.
    derivation.entryFlags = static_cast<uint8_t>((rule.flags & zr::GrammarRule::kMarkedMother ? kEntryMarked : 0) |
                                                 (head.entryFlags & (kEntryPreferred | kEntryCarried)));
    derivation.kind = kUnaryEntryKind;
    // Key and serial identify the daughter for now; StoreCell turns them into an entry index.
    derivation.daughterA = key;
    derivation.daughterB = static_cast<uint16_t>(serial);
    derivation.rule = r;
    if (context_.beamWidth != 0) derivation.score = RuleScore(context_, rule.mother, r) + head.score;
    Cursor landed{};
    bool changed = AddDerivation(static_cast<uint16_t>(rule.mother * 2 + (rule.flags & zr::GrammarRule::kMarkedMother)),
                                 derivation, hasVector ? vector : nullptr, landed, keep);
    // Read afresh, as AddDerivation may have moved it. Only a changed edge that the cursor has
    // passed is closed here; the walk in CloseUnary comes to those still ahead of it.
    const Cursor& cursor = cursorStack_[depth];
    if (!changed || landed.category > cursor.category ||
        (landed.category == cursor.category && landed.edge >= cursor.edge))
      continue;
    if (depth + 1 >= kCursorLevels) throw HitLimitException("unary rules nest too deeply");
    cursorStack_.push_back(landed);
    CloseEdge(depth + 1);
    cursorStack_.pop_back();
  }
}

bool ChartParser::ApplyCellPOSSetting() {
  const int setting = cell_->posSetting;
  if (static_cast<uint16_t>(setting) & kStrictSetting) cell_->cellFlags2 |= kCellPOSSettingApplied;
  bool fits = false;
  for (Category& category : categories_) {
    if (category.key >= kIntermediateKey || !CategoryAllowsCode(setting & 0xFF, category.key / 2)) continue;
    fits = true;
    // Restoring brings back all derivations of the category's edges, and the edges these were
    // built on, not just those kept so far.
    for (Edge& edge : category.edges) RestoreEdge(edge);
  }
  if (fits) return false;
  // No analysis of the span has the asked part of speech: the span is read as the setting's own
  // readings instead.
  cell_->cellFlags2 |= kCellPOSSettingApplied;
  categories_.clear();
  bestList_.clear();
  edgeSerial_ = 0;
  Chart& chart = *context_.chartCells;
  for (const auto& [reading, number] : cell_->setPOSFinePOS) {
    CellEntry entry;
    entry.kind = kLexicalEntryKind;
    chart.AddChartFinePOS(entry, reading, number);
    entry.tag = static_cast<uint16_t>(reading.GetGrammarCode());
    entry.score = context_.beamWidth != 0 ? ReadingScore(entry, extent_, last_) : 0.0f;
    uint16_t vector[kMaxFeatureVectorWords] = {};
    const bool hasVector = LexicalVector(reading, vector);
    Cursor landed{};
    // `keep` is true, so the readings count as fitting whatever their grammar code is.
    AddDerivation(static_cast<uint16_t>(entry.tag * 2), entry, hasVector ? vector : nullptr, landed, true);
  }
  return true;
}

// Takes an edge back (with every derivation) and, through its unary derivations, the edges below
// it in the cell; each edge once.
void ChartParser::RestoreEdge(Edge& edge) {
  // The mark also ends the recursion where unary rules lead back to an edge already visited.
  if (edge.flags & kEdgeRestored) return;
  edge.flags = static_cast<uint16_t>((edge.flags | kEdgeRestored) & ~kEdgePruned);
  edge.head.entryFlags &= ~kEntryDropped;
  for (CellEntry& d : edge.derivations) d.entryFlags &= ~kEntryDropped;
  const std::vector<CellEntry> derivations = edge.single ? std::vector<CellEntry>{edge.head} : edge.derivations;
  for (const CellEntry& d : derivations) {
    if (d.kind != kUnaryEntryKind) continue;
    auto at = std::lower_bound(categories_.begin(), categories_.end(), d.daughterA,
                               [](const Category& c, uint16_t k) { return c.key < k; });
    if (at == categories_.end() || at->key != d.daughterA) continue;
    for (Edge& daughter : at->edges) {
      if (daughter.serial == static_cast<int16_t>(d.daughterB)) RestoreEdge(daughter);
    }
  }
}

void ChartParser::StoreCell() {
  // Number each stored edge's first entry, then write the surviving derivations.
  auto derivationsOf = [](const Edge& edge) -> std::span<const CellEntry> {
    return edge.single ? std::span<const CellEntry>(&edge.head, 1) : std::span<const CellEntry>(edge.derivations);
  };
  // Edges are numbered in a pass of their own because a unary daughter may sort after its mother.
  // Edges with 2, 1 and 3 surviving derivations get first entries 0, 2 and 3.
  uint32_t count = 0;
  for (Category& category : categories_) {
    for (Edge& edge : category.edges) {
      edge.firstEntry = -1;
      if (edge.flags & kEdgePruned) continue;
      uint32_t surviving = 0;
      for (const CellEntry& d : derivationsOf(edge)) surviving += (d.entryFlags & kEntryNotFirst) ? 0 : 1;
      if (surviving == 0) continue;
      edge.firstEntry = static_cast<int16_t>(std::min<uint32_t>(count, INT16_MAX));
      count += surviving;
      if (count > kMaxStoredEntries) throw HitLimitException("too many entries in one cell");
    }
  }
  auto unaryDaughter = [this](const CellEntry& d) -> int {
    auto at = std::lower_bound(categories_.begin(), categories_.end(), d.daughterA,
                               [](const Category& c, uint16_t k) { return c.key < k; });
    if (at == categories_.end() || at->key != d.daughterA) return -1;
    for (const Edge& edge : at->edges) {
      if (edge.serial == static_cast<int16_t>(d.daughterB)) return edge.firstEntry;
    }
    return -1;
  };
  std::vector<CellEntry> stored;
  stored.reserve(count);
  for (const Category& category : categories_) {
    for (const Edge& edge : category.edges) {
      if (edge.firstEntry < 0) continue;
      size_t first = stored.size();
      for (CellEntry d : derivationsOf(edge)) {
        if (d.entryFlags & kEntryNotFirst) continue;
        if (d.kind == kUnaryEntryKind) {
          int daughter = unaryDaughter(d);
          if (daughter < 0) continue;
          d.daughterA = static_cast<uint16_t>(daughter);
          d.daughterB = 0xFFFF;
        }
        d.tag = category.key / 2;
        // Each derivation takes the edge's best score, so the first entry can stand for the whole
        // edge in larger spans.
        d.score = edge.head.score;
        d.features = edge.storeOffset;
        d.entryFlags &= static_cast<uint8_t>(~(kEntryNotFirst | kEntryFollowed));
        // Three derivations of one edge end up with the order bits 0x02, 0x03 and 0x01: followed,
        // not first and followed, not first.
        if (stored.size() > first) {
          d.entryFlags |= kEntryNotFirst;
          stored.back().entryFlags |= kEntryFollowed;
        }
        stored.push_back(d);
      }
    }
  }
  cell_->ReplaceEntries(std::move(stored));
}

// In single-translation mode a preferred reading hides the other edges of its tag. Hiding means
// setting kEntryNotFirst, which CombineCells skips; nothing is removed, so the indices held by
// unary entries stay valid.
void ChartParser::DropShadowedReadings() {
  uint16_t n = cell_->entryCount;
  CellEntry* entries = cell_->entries;
  std::vector<uint16_t> edgeFirst(n);
  for (uint16_t i = 0; i < n; ++i) edgeFirst[i] = (entries[i].entryFlags & kEntryNotFirst) && i ? edgeFirst[i - 1] : i;
  std::vector<bool> wasFirst(n);
  for (uint16_t i = 0; i < n; ++i) wasFirst[i] = !(entries[i].entryFlags & kEntryNotFirst);
  for (uint16_t p = 0; p < n; ++p) {
    const CellEntry preferred = entries[p];
    if (!(preferred.entryFlags & kEntryPreferred) || preferred.tag >= 14999) continue;
    bool carried = preferred.entryFlags & kEntryCarried;
    // An entry with kEntryCarried yields only to a preferred one that has it too.
    auto shadowed = [&](const CellEntry& e) {
      return !(e.entryFlags & kEntryPreferred) && (carried || !(e.entryFlags & kEntryCarried));
    };
    std::vector<uint16_t> pending;
    for (uint16_t q = 0; q < n; ++q) {
      if (wasFirst[q] && !(entries[q].entryFlags & kEntryNotFirst) && entries[q].tag == preferred.tag &&
          shadowed(entries[q])) {
        entries[q].entryFlags |= kEntryNotFirst;
        pending.push_back(q);
      }
    }
    while (!pending.empty()) {
      uint16_t marked = pending.back();
      pending.pop_back();
      // Hiding spreads upwards: a unary mother built on a hidden edge is hidden through its edge's
      // first entry, even if that edge has other derivations. Edges already hidden are skipped, so
      // the loop ends.
      for (uint16_t u = 0; u < n; ++u) {
        if (entries[u].kind != kUnaryEntryKind || entries[u].daughterA != marked || !shadowed(entries[u])) continue;
        uint16_t f = edgeFirst[u];
        if (entries[f].entryFlags & kEntryNotFirst) continue;
        entries[f].entryFlags |= kEntryNotFirst;
        pending.push_back(f);
      }
    }
  }
}

void ChartParser::BuildCategoryDirectory() {
  CategoryDirectory& directory = directories_.emplace_back();
  for (uint16_t i = 0; i < cell_->entryCount; ++i) {
    const CellEntry& entry = cell_->entries[i];
    auto key = static_cast<uint16_t>(entry.tag * 2 + (entry.entryFlags & kEntryMarked ? 1 : 0));
    // StoreCell wrote the entries in key order, so each key forms one run. Keys 200, 200, 201 give
    // a row with first 0 and count 2, then one with first 2 and count 1.
    if (directory.rows.empty() || directory.rows.back().key != key) {
      CategoryDirectory::Row row;
      row.key = key;
      row.first = i;
      auto category = std::lower_bound(categories_.begin(), categories_.end(), key,
                                       [](const Category& c, uint16_t k) { return c.key < k; });
      if (category != categories_.end() && category->key == key && category->hasUnion) {
        row.hasUnion = true;
        std::copy_n(category->unionVector, kMaxFeatureVectorWords, row.unionVector);
      }
      directory.rows.push_back(row);
    }
    ++directory.rows.back().count;
  }
  if (cell_->posSetting != 0) {
    // Only the categories that hold a derivation fitting the setting serve as daughters.
    for (CategoryDirectory::Row& row : directory.rows) {
      // An edge that RestoreEdge brought back without the mark stays in the array for its unary
      // mothers, yet a row of only such edges is closed to CombineCells.
      row.usable = false;
      for (uint16_t i = row.first; i < row.first + row.count; ++i) {
        if (cell_->entries[i].entryFlags & kEntryFitsSetting) row.usable = true;
        // The bit is also kEntryNodesInProgress, so it must be gone before scoring.
        cell_->entries[i].entryFlags &= ~kEntryFitsSetting;
      }
    }
  }
  cell_->categoryDirectory = &directory;
}

void ChartParser::ReleaseStoredEntries() {
  Chart& chart = *context_.chartCells;
  for (size_t c = 0; c < chart.CellCount(); ++c) {
    ChartCell& cell = chart.CellAt(c);
    cell.ReleaseEntries();
    // The entries are gone: a count left behind would point past them.
    cell.entryCount = 0;
    cell.categoryDirectory = nullptr;
  }
  directories_.clear();
}

void ChartParser::FragmentFallback() {
  context_.flags |= kContextFragmentFallback;
  CoverWithFragments();
  ChartScorer(context_).SelectParseHeads();
  ReleaseStoredEntries();
}

// Covers the sentence greedily from left to right: at the first uncovered token it takes the
// longest span with a lexical entry and empties the other cells. With 4 tokens and readings on 0,
// 0-1, 1-2 and 3, it keeps 0-1, leaves token 2 as a gap and keeps 3.
void ChartParser::CoverWithFragments() {
  Chart& chart = *context_.chartCells;
  uint16_t n = context_.tokenCount;
  directories_.clear();
  uint16_t covered = 0;
  for (uint16_t p = 0; p < n; ++p) {
    bool found = false;
    for (int last = n - 1; last >= p; --last) {
      ChartCell& cell = chart.Cell(static_cast<size_t>(last), static_cast<size_t>(last - p));
      cell.categoryDirectory = nullptr;
      int best = -1;
      float bestScore = 0;
      if (p == covered && !found) {
        for (uint16_t i = 0; i < cell.entryCount; ++i) {
          // Derived entries point at daughters that this method removes, so only lexical ones
          // qualify.
          if (cell.entries[i].kind != kLexicalEntryKind) continue;
          float score = ReadingScore(cell.entries[i], static_cast<uint16_t>(last - p), static_cast<uint16_t>(last));
          if (best < 0 || score > bestScore) best = i, bestScore = score;
        }
      }
      if (best < 0) {
        cell.ReleaseEntries();
        cell.entryCount = 0;
        continue;
      }
      CellEntry kept = cell.entries[best];
      kept.tag = static_cast<uint16_t>(chart.ChartFinePOS(kept).GetGrammarCode());
      // The feature stores were emptied before the fallback, so the old offset means nothing.
      kept.features = 0;
      kept.score = bestScore;
      // The order flags go, as the entry is now alone in its cell.
      kept.entryFlags &= kEntryMarked | kEntryLexicalCondition | kEntryPreferred | kEntryCarried;
      cell.ReleaseEntries();
      cell.entryCount = 0;
      cell.AppendEntry() = kept;
      found = true;
      covered = static_cast<uint16_t>(last + 1);
    }
    if (!found && p == covered) covered = p + 1;
  }
}
