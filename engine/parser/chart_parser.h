// The chart parse of one sentence: bottom-up, span by span, every analysis the grammar's binary
// and unary rules allow is built from the readings of look-up, analyses with equal category and
// features are packed into one edge, a beam keeps the best edges of each span, and the chart
// scorer then builds the forest and the parse heads. Without a whole analysis, or at a limit, the
// sentence is covered by fragments.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/parser/sentence_context.h"

// The categories of a stored cell in key order: one row per key with its first entry and number of
// entries, the union of its feature vectors and whether it may serve as a daughter.
struct CategoryDirectory {
  struct Row {
    uint16_t key = 0;
    uint16_t first = 0;
    uint16_t count = 0;
    uint16_t unionVector[13] = {};
    bool hasUnion = false;
    bool usable = true;
  };
  std::vector<Row> rows;
};

// The working space of a parse is the parser's own, so parsers on different threads run side by
// side.
class ChartParser {
 public:
  // Parse results.
  enum : uint16_t { kParsed = 0, kNoParseHead = 61, kFragments = 62 };
  static constexpr uint32_t kMaxDerivations = 600000;
  static constexpr int kCursorLevels = 46;
  static constexpr int kBestListSize = 101;
  static constexpr uint32_t kMaxStoredEntries = 16383;

  explicit ChartParser(SentenceContext& context) : context_(context) {}
  ChartParser(const ChartParser&) = delete;
  ChartParser& operator=(const ChartParser&) = delete;

  // Parses the looked-up chart of the context; 0 parsed, 61 no usable parse head, 62 translated by
  // fragments. Limits reached are covered by fragments when allowed, else HitLimitException.
  uint16_t ParseSentence();

 private:
  struct Edge {
    CellEntry head;
    std::vector<CellEntry> derivations;  // all derivations once there is more than one
    bool single = true;
    int16_t serial = 0;
    int16_t firstEntry = -1;
    uint16_t flags = 0;  // 0x01 pruned or excluded by the POS setting, 0x02 restored
    bool hasVector = false;
    uint16_t vector[13] = {};
    uint16_t storeOffset = 0;
    const uint16_t* Vector() const { return hasVector ? vector : nullptr; }
  };
  struct Category {
    uint16_t key = 0;
    std::vector<Edge> edges;
    bool hasUnion = false;
    uint16_t unionVector[13] = {};
  };
  struct BestEntry {
    float score;
    uint16_t key;
    bool hasVector;
    uint16_t vector[13];
    uint8_t flags;
  };
  struct Cursor {
    size_t category;
    size_t edge;
  };

  void RunParse();
  void ParseAllSpans();
  void ParseSpan(uint16_t extent, uint16_t last);
  void BuildCell(uint16_t extent, uint16_t last);
  void SeedLexicalEdges();
  void CombineCells(uint16_t split);
  void ApplyBinaryRules(uint16_t firstRule, uint16_t ruleCount, uint16_t split, uint16_t leftIndex, uint16_t leftCount,
                        uint16_t rightIndex, uint16_t rightCount, const CategoryDirectory::Row& leftRow,
                        const CategoryDirectory::Row& rightRow);
  // Adds a derivation under its key; returns where it landed and whether it changed anything. In a
  // cell with a POS setting `keep` keeps it whatever its tag (it comes from a kept edge).
  bool AddDerivation(uint16_t key, const CellEntry& derivation, const uint16_t* vector, Cursor& landed,
                     bool keep = false);
  void OfferToBestList(uint16_t key, Edge& edge, bool again);
  void PruneCell();
  void CloseUnary();
  void CloseEdge(int depth);
  // After the first closure of a cell with a POS setting: restores the analyses of the setting's
  // categories (false), or, when there are none, starts the cell again from the setting's own
  // readings (true: the caller closes it again).
  bool ApplyCellPOSSetting();
  void RestoreEdge(Edge& edge);
  void StoreCell();
  void DropShadowedReadings();
  void BuildCategoryDirectory();
  void ReleaseStoredEntries();
  void FragmentFallback();
  void CoverWithFragments();
  Edge* FindEdge(uint16_t key, uint8_t flags, const uint16_t* vector);
  float ReadingScore(const CellEntry& entry, uint16_t extent, uint16_t last) const;

  SentenceContext& context_;
  bool bestListActive_ = false;
  uint16_t extent_ = 0, last_ = 0;
  ChartCell* cell_ = nullptr;
  std::vector<Category> categories_;
  std::vector<Cursor> cursorStack_;
  std::vector<BestEntry> bestList_;
  int16_t edgeSerial_ = 0;
  std::deque<CategoryDirectory> directories_;
};
