/*
 * Pairs the brackets first, because the recorded segments must be complete before any cut is
 * tried, and then cuts the sentence recursively. For each range FindSplit scans from left to
 * right, MatchPatternsAt supplies the pattern row and RangeAvoidsSegments refuses cuts that would
 * break a pair. Ranges exclude their end position, whereas a chart cell is addressed by its last
 * position and its extent. The segments are not cleared between runs, so one object serves one
 * run.
 */
#include "engine/parser/clause_splitter.h"

#include <cctype>

#include "engine/common/ascii_compare.h"
#include "engine/parser/chart.h"

namespace {

// Which brackets pair: "(" with ")", "[" with "]", "{" with "}", an opening quote with a closing
// one, a dash with a dash. A text of no kind answers differently as opener and closer, so it pairs
// with nothing.
char BracketKind(const std::string& text, bool opener) {
  // After the "zxj" prefix the first letter decides: OPENQ and CLOSEQ both answer 'C', DASH
  // answers 'D'.
  std::string_view t = text;
  if (t.starts_with("zxj")) t.remove_prefix(3);
  switch (t.empty() ? '\0' : t.front()) {
    case '(':
    case ')': return ')';
    case '[':
    case ']': return ']';
    case '{':
    case '}': return '}';
    case 'O':
    case 'C': return 'C';
    case 'D': return 'D';
    default: return opener ? 'a' : 'b';
  }
}

// The dash is missing because it can open as well as close; FindBracketSegments decides that from
// its own state.
bool IsClosingBracketText(const std::string& text) {
  return text == ")" || text == "]" || text == "}" || text == "zxjCLOSEQ";
}

bool PatternTokenMatches(const std::string& pattern, const std::string& text) {
  return pattern == "*" || zr::EqualsIgnoreCase(pattern.c_str(), text.c_str());
}

}  // namespace

// The index is not checked here. Run makes sure there is a record for every position below
// tokenCount.
const std::string& ClauseSplitter::TextAt(int position) const { return context_.tokenRecords[position].text; }

void ClauseSplitter::Run() {
  int n = context_.tokenCount;
  if (n < kMinimumRecords || !context_.chartCells || context_.tokenRecords.size() < static_cast<size_t>(n)) return;
  lastClauseStart_ = lastClauseEnd_ = -1;
  // The final record is left out, and a punctuation mark before it too.
  int a = n - 1;
  // With 70 records a is 69; if record 68 is a full stop, a becomes 68. A closing bracket there is
  // kept, so that its pair can still be found.
  const std::string& beforeLast = TextAt(n - 2);
  bool wordLike = !beforeLast.empty() && std::isalnum(static_cast<unsigned char>(beforeLast.front()));
  if (!wordLike && !IsClosingBracketText(beforeLast)) a = n - 2;
  FindBracketSegments(0, a);
  SplitRange(0, a, 0, a, false);
  // SplitRange marks the clause before each cut, which leaves the final one to be marked here.
  // Without a cut the start is still -1, and the whole sentence is not marked.
  if (lastClauseEnd_ == a && lastClauseStart_ > 0) MarkSegmentCell(lastClauseStart_, a - 1);
}

void ClauseSplitter::FindBracketSegments(int from, int to) {
  constexpr size_t kMaxOpen = 9;
  std::vector<std::pair<int, char>> open;
  bool dashOpen = false;
  for (int p = from; p < to; ++p) {
    const std::string& t = TextAt(p);
    bool isDash = t == "zxjDASH";
    if (t == "(" || t == "[" || t == "{" || t == "zxjOPENQ" || (isDash && !dashOpen)) {
      if (open.size() < kMaxOpen) {
        open.emplace_back(p, BracketKind(t, true));
        if (isDash) dashOpen = true;
      }
    } else if (IsClosingBracketText(t) || (isDash && dashOpen)) {
      // A closer that does not fit the innermost opener is skipped, and the opener keeps waiting.
      if (open.empty() || BracketKind(t, false) != open.back().second) continue;
      int opened = open.back().first;
      open.pop_back();
      if (isDash) dashOpen = false;
      // A closing quote after the period pseudo-word ends the segment before the period.
      int e = (t == "zxjCLOSEQ" && p > 0 && TextAt(p - 1) == "zxjPRDor0") ? p - 1 : p;
      // At least two tokens must lie inside. "(" at 4 and ")" at 7 mark 5 to 6 and record {4, 8};
      // a single enclosed token is neither marked nor recorded.
      if (e - opened >= 3) {
        MarkSegmentCell(opened + 1, e - 1);
        segments_.emplace_back(static_cast<int16_t>(opened), static_cast<int16_t>(e + 1));
      }
    }
  }
}

// With the segment {4, 8} a cut at 4 to 8 is refused, the position right after the bracket
// included; 3 and 9 are free.
bool ClauseSplitter::RangeAvoidsSegments(int x, bool xMayTouch, int y, bool yMayTouch) const {
  for (auto [s, e] : segments_) {
    if (!xMayTouch && (x == s || x == e)) return false;
    if (!yMayTouch && (y == s || y == e)) return false;
    if (s < x && x < e) return false;
    if (x < s && s < y && y < e) return false;
  }
  return true;
}

// Both remaining parts are shorter than the range, since a cut lies before its end and every main
// row has an offset of at least 1. That is what ends the recursion.
void ClauseSplitter::SplitRange(int start, int end, int first, int last, bool skipFirst) {
  auto [c, s] = FindSplit(start, end, first, last, skipFirst);
  if (c < 0) return;
  if (c > start) {
    MarkSegmentCell(start, c - 1);
    SplitRange(start, c, first, last, false);
  }
  // The connector is at most five positions long, so it is never cut again.
  SplitRange(c, s, first, last, c == start);
  c = s;
  // Provisional: a later cut in the rest of the range overwrites it, so the last clause of the
  // sentence remains.
  lastClauseStart_ = static_cast<int16_t>(c);
  lastClauseEnd_ = static_cast<int16_t>(end);
  SplitRange(c, end, first, last, c == start);
}

std::pair<int, int> ClauseSplitter::FindSplit(int start, int end, int first, int last, bool skipFirst) const {
  if (end - start <= 10) return {-1, -1};
  // No cut within two positions of an inner range's edges.
  int lo = start == first ? start : start + 2;
  int hi = end == last ? end : end - 2;
  // The first acceptable position wins. An inner range from 20 to 40 tries 22 to 37.
  for (int h = lo; h < hi; ++h) {
    if (skipFirst && h == start) continue;
    const SplitPattern* row = MatchPatternsAt(h);
    if (row && RangeAvoidsSegments(lo, true, h, false) && RangeAvoidsSegments(h, false, hi, true)) {
      return {h + row->resultOffset, h + row->splitOffset};
    }
  }
  return {-1, -1};
}

// A before row can reach back past the sentence start, hence the test for a negative position. The
// limit is the whole sentence, so a match may run beyond the range being cut.
bool ClauseSplitter::MatchTokens(const SplitPattern& row, int at) const {
  if (at < 0) return false;
  for (size_t j = 0; j < row.tokens.size(); ++j) {
    size_t p = static_cast<size_t>(at) + j;
    if (p >= context_.tokenCount || !PatternTokenMatches(row.tokens[j], TextAt(static_cast<int>(p)))) return false;
  }
  return true;
}

// Before rows must end just before h, and after rows start right behind the main row's tokens. A
// rejected main row does not end the search; later ones are still tried.
const SplitPattern* ClauseSplitter::MatchPatternsAt(int h) const {
  const std::vector<SplitPattern>& rows = RegisterTokenClassPatterns();
  for (size_t i = 0; i < rows.size(); ++i) {
    const SplitPattern& main = rows[i];
    if (main.flags != SplitPattern::kMain || !MatchTokens(main, h)) continue;
    bool rejected = false;
    for (size_t k = i + 1; k < rows.size() && rows[k].flags != SplitPattern::kMain && !rejected; ++k) {
      const SplitPattern& context = rows[k];
      int count = static_cast<int>(context.tokens.size());
      rejected = context.flags == SplitPattern::kBefore
                     ? MatchTokens(context, h - count)
                     : MatchTokens(context, h + static_cast<int>(main.tokens.size()));
    }
    if (!rejected) return &main;
  }
  return nullptr;
}

// Positions 5 to 6 address Cell(6, 1). Empty or out-of-range spans are ignored, and the bit is
// only ever added.
void ClauseSplitter::MarkSegmentCell(int first, int last) {
  if (first < 0 || first > last || last >= context_.tokenCount) return;
  Chart& chart = *context_.chartCells;
  ChartCell& cell = chart.Cell(last, last - first);
  if (cell.cellFlags & kCellNoFixedUnits) return;
  if (!chart.CrossingSpanHasFlags(last - first, last, 0x0220)) cell.cellFlags |= kCellSegment;
}
