// Reading filters and priorities of the chart: requirement markers, excluded translations,
// preferred and priority readings, fixed units, and the walks over related cells.
#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string>

#include "engine/parser/lexical_lookup.h"
#include "engine/parser/reading_fields.h"
#include "engine/text/fine_pos_categories.h"

namespace {

// An empty string gives false, because its terminator lies outside the range; an unused
// postposition slot therefore asks for nothing.
bool StartsLowerCase(const char* text) { return *text >= 'a' && *text <= 'z'; }

// Markers that every sentence counts as present.
const std::set<std::string, std::less<>>& AlwaysPresentMarkers() {
  // Built once, on first use. The transparent comparison lets the filter look up a string_view
  // without making a string.
  static const std::set<std::string, std::less<>> markers = {"as_clause",
                                                             "beginning_concluding",
                                                             "by_year",
                                                             "during_year",
                                                             "for_sake",
                                                             "from_into",
                                                             "from_through",
                                                             "from_till",
                                                             "from_to",
                                                             "in_age",
                                                             "in_behalf",
                                                             "in_month_year",
                                                             "in_ones_way",
                                                             "in_year",
                                                             "like_x",
                                                             "of_year",
                                                             "on_behalf",
                                                             "on_day_mo_year",
                                                             "on_day_month_year",
                                                             "through_month_year",
                                                             "through_year",
                                                             "time_mo_year",
                                                             "two_and_two",
                                                             "upto",
                                                             "wherever",
                                                             "x_times"};
  return markers;
}

// The three postposition strings of a reading, read in place where the dictionary allows.
struct Postpositions {
  // The pointers refer either to the dictionary's own fields or to the strings in `owned`. In the
  // second case a copy of this object would still point into the original, so it is meant to be
  // used where it is made.
  explicit Postpositions(const FinePOS_EX& reading) {
    if (const GrammarStringFields* fields = reading.PeekGrammarStrings()) {
      for (int i = 0; i < 3; ++i) text[i] = (*fields)[i];
    } else {
      owned = GetPostpositions(reading);
      for (int i = 0; i < 3; ++i) text[i] = owned[i].c_str();
    }
  }
  const char* text[3];
  GrammarStrings owned;
};

// A stretch of tokens with both ends included: a cell with last token 4 and extent 2 is 2-4.
struct Span {
  int first, last;
};
bool ProperlyContains(Span a, Span b) {
  return (a.first != b.first || a.last != b.last) && a.last >= b.last && a.first <= b.first;
}
// Each span must have a part outside the other: 1-4 and 3-6 cross, since 1 < 3 < 4 < 6, whereas
// 1-6 and 3-4 are nested and do not.
bool Crosses(Span a, Span b) {
  return (a.first < b.first && b.first < a.last && a.last < b.last) ||
         (b.first < a.first && a.first < b.last && b.last < a.last);
}

}  // namespace

// The dictionary's learning data is asked first and can exclude a translation of any class. After
// that, classes 1 to 3 need their own switch in the context's theyTranslation, and class 0 passes.
// `learning` may be null, which skips the first test.
bool TranslationExcluded(const FinePOS_EX& reading, const Paraphrase_EX& translation, const SentenceContext& context,
                         DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learning) {
  if (learning && learning->HasNoLearnedWeight(reading, translation)) return true;
  switch (TheyClassOf(translation)) {
    case 1: return !context.theyTranslation.human;
    case 2: return !context.theyTranslation.nonHuman;
    case 3: return !context.theyTranslation.combined;
    default: return false;
  }
}

// Runs in two passes: the first collects the markers that readings provide through their first
// string, the second removes readings that ask for a marker nobody provides. Because collecting
// ends before any removal, the outcome does not depend on the order of the cells, and a reading
// removed later still counts as a provider. A reading's own first string is in the set by then, so
// in practice its second or third string decides.
void LexicalLookup::FilterRequirementMarkers() {
  Chart& chart = TheChart();
  std::set<std::string, std::less<>> provided;
  for (size_t c = 0; c < chart.CellCount(); ++c) {
    ChartCell& cell = chart.CellAt(c);
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      Postpositions strings(chart.ChartFinePOS(cell.entries[i]));
      if (StartsLowerCase(strings.text[0])) provided.emplace(strings.text[0]);
    }
  }
  const auto& always = AlwaysPresentMarkers();
  for (size_t c = 0; c < chart.CellCount(); ++c) {
    ChartCell& cell = chart.CellAt(c);
    // Counts down so that a removal does not disturb the entries still to be visited.
    for (int i = cell.entryCount - 1; i >= 0; --i) {
      Postpositions strings(chart.ChartFinePOS(cell.entries[i]));
      for (const char* marker : strings.text) {
        if (StartsLowerCase(marker) && !provided.contains(std::string_view(marker)) &&
            !always.contains(std::string_view(marker))) {
          cell.RemoveEntry(static_cast<uint16_t>(i));
          // One missing marker is enough, and after the removal index i no longer stands for this
          // reading, so a second removal would hit another entry.
          break;
        }
      }
    }
  }
}

// Removes a reading when each of its translations is excluded; the first usable one ends the
// search and keeps it. Readings of a dictionary without a learning interface are left alone, even
// where the "they" classes would exclude their translations.
void LexicalLookup::FilterExcludedReadings() {
  Chart& chart = TheChart();
  for (size_t c = 0; c < chart.CellCount(); ++c) {
    ChartCell& cell = chart.CellAt(c);
    for (int i = cell.entryCount - 1; i >= 0; --i) {
      FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
      auto* learning = LearningOf(reading);
      if (!learning) continue;
      // Starting from true means that a reading with no translations at all is removed too.
      bool allExcluded = true;
      for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd() && allExcluded; it.Advance())
        allExcluded = TranslationExcluded(reading, it.Current(), context_, learning);
      if (allExcluded) cell.RemoveEntry(static_cast<uint16_t>(i));
    }
  }
}

// Leaves in each cell the strongest reading of kind 5 or 2, competing with any preferred reading
// the cell already has. A challenger must compare strictly greater, so on a tie the one met first
// stays, which in this downward walk is the entry with the higher index.
void LexicalLookup::ChoosePreferredReadings() {
  Chart& chart = TheChart();
  for (size_t c = 0; c < chart.CellCount(); ++c) {
    ChartCell& cell = chart.CellAt(c);
    for (int i = cell.entryCount - 1; i >= 0; --i) {
      FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
      int code = MappedKindCode(reading);
      if ((code == 5 || code == 2) && ComparePreferred(&reading, cell.preferredFinePOS.get()) > 0)
        cell.preferredFinePOS = std::make_unique<FinePOS_EX>(reading);
    }
  }
}

// Positive means the candidate should replace the current reading. Kind 5 beats the other kinds,
// and kind 2 may challenge anything but kind 5; a candidate of another kind gets -1 even against
// its equal. The result is therefore not symmetric: swapping the arguments need not flip the sign.
// Where the kinds do not settle it, the dictionary weights do.
int ComparePreferredReadings(const SentenceContext& context, const FinePOS_EX* candidate, const FinePOS_EX* current) {
  if (!current) return candidate ? 1 : 0;
  if (!candidate) return -1;
  int candidateCode = MappedKindCode(context, *candidate), currentCode = MappedKindCode(context, *current);
  if (candidateCode == 5) {
    if (currentCode != 5) return 1;
  } else if (!(candidateCode == 2 && currentCode != 5)) {
    return -1;
  }
  double currentWeight = context.WeightOfDictionary(DictionaryIDOf(*current));
  double candidateWeight = context.WeightOfDictionary(DictionaryIDOf(*candidate));
  // The smaller weight wins: current 3 and candidate 1 give 2. The cast drops the fraction, so
  // weights less than 1 apart count as a tie.
  return static_cast<int>(currentWeight - candidateWeight);
}

bool LexicalLookup::AnyCrossingCellFlagged(int extent, int last, uint16_t mask) const {
  return TheChart().CrossingSpanHasFlags(extent, last, mask);
}

// Visits the cells that stand in one of the chosen relations to the span, shortest spans first and
// from left to right within a length. The first nonzero result of the callback ends the walk and
// is returned; 0 means that it ran to the end. For the span 1-2, cell 0-2 is containing and cell
// 1-1 contained.
int LexicalLookup::ForEachRelatedCell(int extent, int last, bool containing, bool crossing, bool contained, bool same,
                                      CellCallback callback, void* data) {
  int n = TokenCount();
  Span reference{last - extent, last};
  for (int e = 0; e < n; ++e) {
    for (int j = e; j < n; ++j) {
      Span cell{j - e, j};
      if (cell.last < reference.first || cell.first > reference.last) continue;
      bool isSame = cell.first == reference.first && cell.last == reference.last;
      if ((containing && ProperlyContains(cell, reference)) || (crossing && Crosses(cell, reference)) ||
          (contained && ProperlyContains(reference, cell)) || (same && isSame)) {
        if (int result = callback(e, j, context_, data)) return result;
      }
    }
  }
  return 0;
}

void LexicalLookup::ClearRelatedCells(int extent, int last, bool containing, bool crossing, bool contained, bool same) {
  ForEachRelatedCell(
      extent, last, containing, crossing, contained, same,
      [](int e, int j, SentenceContext& context, void*) {
        // The preferred reading goes along with the entries; otherwise EnforcePrioritySpans could
        // let a cleared cell claim its span again. Returning 0 keeps the walk going over the
        // remaining cells.
        ChartCell& cell = context.chartCells->Cell(j, e);
        cell.preferredFinePOS.reset();
        cell.RemoveAllEntries();
        return 0;
      },
      nullptr);
}

// Settles competing priority readings greedily. Each start token puts forward its best span, the
// strongest claim of the sentence wins and empties the cells related to it, and starts to its left
// whose claims reached into the winner look for a shorter span. This repeats until no claim is
// left. It reads the preferred readings of the cells, so ChoosePreferredReadings has to come
// first.
void LexicalLookup::EnforcePrioritySpans() {
  int n = TokenCount();
  Chart& chart = TheChart();
  // For each start token, the last token of the span its best kind-5 preferred reading claims.
  std::vector<int> claims(n, -1);
  auto preferredOf = [&](int first, int lastToken) {
    return chart.Cell(lastToken, lastToken - first).preferredFinePOS.get();
  };
  auto strongPreferred = [&](int first, int lastToken) {
    const FinePOS_EX* preferred = preferredOf(first, lastToken);
    return preferred && MappedKindCode(*preferred) == 5 ? preferred : nullptr;
  };
  for (int e = 0; e < n; ++e) {
    for (int j = e; j < n; ++j) {
      const FinePOS_EX* preferred = strongPreferred(j - e, j);
      if (!preferred) continue;
      int& claim = claims[j - e];
      if (claim < 0) {
        claim = j;
        continue;
      }
      int compared = ComparePreferred(preferred, preferredOf(j - e, claim));
      // Between equally strong readings from the same start, the longer span wins.
      if (compared > 0 || (compared == 0 && j > claim)) claim = j;
    }
  }
  while (true) {
    int s = -1;
    for (int i = 0; i < n; ++i) {
      if (claims[i] < 0) continue;
      // Requires a strictly better reading, so among equals the leftmost start is taken.
      if (s < 0 || ComparePreferred(preferredOf(i, claims[i]), preferredOf(s, claims[s])) >= 1) s = i;
    }
    if (s < 0) break;
    int l = claims[s];
    FinePOS_EX preferred = *preferredOf(s, l);
    // The last argument spares the winner's own cell, which is filtered below instead of emptied.
    ClearRelatedCells(l - s, l, true, true, true, false);
    for (int i = 0; i <= l; ++i) {
      // Claims that end before the winner starts stay valid. With a winner 3-5, a claim 1-2 is
      // kept, a claim 1-4 is dropped and start 1 searches again among 1-1 and 1-2, and a claim
      // from token 4 is dropped for good.
      if (claims[i] < s) continue;
      claims[i] = -1;
      if (i >= s) continue;
      for (int j = i; j < s; ++j) {
        const FinePOS_EX* candidate = strongPreferred(i, j);
        if (!candidate) continue;
        if (claims[i] < 0 || ComparePreferred(candidate, preferredOf(i, claims[i])) >= 0) claims[i] = j;
      }
    }
    ChartCell& cell = chart.Cell(l, l - s);
    for (int i = cell.entryCount - 1; i >= 0; --i) {
      FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
      // The winner's cell keeps the preferred reading and those that fit its category, so the
      // parser can still choose among compatible analyses.
      if (!reading.IsSameFinePOS(preferred) && !zr::FinePOSFitsCategory(reading, preferred))
        cell.RemoveEntry(static_cast<uint16_t>(i));
    }
  }
}

// Makes the span indivisible by emptying the shorter cells inside it and leaving only kind-4
// readings in its own cell. Returns false, with nothing changed, when a crossing cell carries one
// of the masked flags.
bool LexicalLookup::EnforceFixedUnit(int extent, int last) {
  if (AnyCrossingCellFlagged(extent, last, 0x0420)) return false;
  int first = last - extent;
  for (int e = 0; e < extent; ++e) {
    // Starting at first + e keeps each cell within the span: for extent 2 and last 4, e = 1 visits
    // the cells ending at 3 and 4, that is 2-3 and 3-4.
    for (int j = first + e; j <= last; ++j) TheChart().Cell(j, e).RemoveAllEntries();
  }
  ChartCell& cell = TheChart().Cell(last, extent);
  cell.cellFlags2 |= kCellFixedUnitEnforced;
  for (int i = cell.entryCount - 1; i >= 0; --i) {
    if (MappedKindCode(TheChart().ChartFinePOS(cell.entries[i])) != 4) cell.RemoveEntry(static_cast<uint16_t>(i));
  }
  return true;
}

void LexicalLookup::EnforceFixedUnits() {
  int n = TokenCount();
  // Longest spans go first, so an enforced unit has already emptied the cells inside it when the
  // loop reaches them, and a shorter unit nested there is not enforced.
  for (int e = n - 1; e >= 0; --e) {
    for (int j = e; j < n; ++j) {
      ChartCell& cell = TheChart().Cell(j, e);
      if (cell.cellFlags & kCellNoFixedUnits) continue;
      for (uint16_t i = 0; i < cell.entryCount; ++i) {
        if (MappedKindCode(TheChart().ChartFinePOS(cell.entries[i])) == 4) {
          EnforceFixedUnit(e, j);
          // EnforceFixedUnit may have removed entries from this very cell, so the scan must not go
          // on; one kind-4 reading is enough anyway.
          break;
        }
      }
    }
  }
}

// Adds to the sentence's profile, for each cell, the largest value that any of its readings gives
// a field. Several readings of one word thus do not add up: values 2 and 5 for the same field
// count as 5, not 7. The counters are increased, not reset, so a second run would count everything
// twice.
void LexicalLookup::CountSubjectFields() {
  Chart& chart = TheChart();
  for (size_t c = 0; c < chart.CellCount(); ++c) {
    ChartCell& cell = chart.CellAt(c);
    std::array<uint16_t, FeatureUseRecord::kFieldCount> largest{};
    bool any = false;
    for (uint16_t i = 0; i < cell.entryCount; ++i) {
      FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
      if (reading.GetTokenFeatureCount() == 0) continue;
      for (const TokenFeature& item : GetSubjectFields(reading)) {
        // Field numbers start at 1, hence the shift by one for the array; a number out of range
        // would write outside it.
        if (item.first < 1 || item.first > FeatureUseRecord::kFieldCount) continue;
        largest[item.first - 1] = std::max(largest[item.first - 1], item.second);
        any = true;
      }
    }
    if (!any) continue;
    for (int f = 1; f <= FeatureUseRecord::kFieldCount; ++f) context_.subjectFieldProfile.Counter(f) += largest[f - 1];
  }
}

// A reading with its disabled flag set stays only if the sentence's subject fields support it,
// strongly or weakly, or if a weight was learned for one of its translations. The test uses the
// profile that CountSubjectFields adds to, so the counting belongs before this step. Readings
// without the flag are not touched.
void LexicalLookup::FilterOffFieldReadings() {
  Chart& chart = TheChart();
  for (size_t c = 0; c < chart.CellCount(); ++c) {
    ChartCell& cell = chart.CellAt(c);
    for (int i = cell.entryCount - 1; i >= 0; --i) {
      FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
      if (!IsDisabled(reading)) continue;
      bool strong = false, weak = false;
      context_.subjectFieldProfile.TestEntryFeatureList(reading, strong, weak);
      if (strong || weak) continue;
      bool learned = false;
      if (auto* learning = LearningOf(reading)) {
        for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd() && !learned; it.Advance()) {
          float weight = 0;
          // The value of the weight does not matter here, just that one exists. Without a learning
          // interface `learned` stays false and the reading goes.
          learned = learning->GetWeight(reading, it.Current(), weight);
        }
      }
      if (!learned) cell.RemoveEntry(static_cast<uint16_t>(i));
    }
  }
}
