// Technical-dictionary readings in the chart: dropped where a system reading already carries the
// same subject fields, otherwise copied with semantic features borrowed from system nouns.
#include <bitset>
#include <stdexcept>

#include "engine/dictionary/rewrite_rule_sets.h"
#include "engine/parser/lexical_lookup.h"
#include "engine/parser/reading_fields.h"

namespace {

constexpr int16_t kNounGrammarCode = 22;

// The subject fields of a reading as a 96-bit set; a field outside 1-80 is a range error.
std::bitset<96> FieldSetOf(const TokenFeatures& items) {
  std::bitset<96> set;
  for (const TokenFeature& item : items) {
    // Fields 81 to 96 would fit into the 96 bits, so the set itself would not reject them.
    if (item.first < 1 || item.first > 80) throw std::out_of_range("invalid bitset<N> position");
    set.set(item.first - 1);
  }
  return set;
}

// Bit b of word w becomes bit w * 32 + b, so the lowest bit of words[1] is bit 32, which the other
// overload uses for field 33. IsRedundantTechnicalReading compares the two results, so their
// numbering must agree.
std::bitset<96> FieldSetOf(const Bits96& words) {
  std::bitset<96> set;
  for (int w = 0; w < 3; ++w) {
    for (int b = 0; b < 32; ++b) {
      if (words[w] >> b & 1u) set.set(w * 32 + b);
    }
  }
  return set;
}

// A reading without translations gives a null Paraphrase_EX, which callers must test for.
Paraphrase_EX FirstTranslation(const FinePOS_EX& reading) {
  ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases();
  return it.AtEnd() ? Paraphrase_EX() : it.Current();
}

}  // namespace

// Goes through the cells by extent e and last token j, shorter stretches first. A redundant
// technical reading is removed; any other is replaced by a copy with the features of a system noun
// of the same translation or, failing that, with features pooled from nouns.
void LexicalLookup::ResolveTechnicalReadings() {
  Chart& chart = TheChart();
  int n = TokenCount();
  for (int e = 0; e < n; ++e) {
    for (int j = e; j < n; ++j) {
      ChartCell& cell = chart.Cell(j, e);
      // Counted once and lowered only on removal, so readings that BorrowNounFeatures adds do not
      // lengthen the loop.
      int end = cell.entryCount;
      for (int i = 0; i < end;) {
        if (IsRedundantTechnicalReading(cell, cell.entries[i])) {
          cell.RemoveEntry(static_cast<uint16_t>(i));
          --end;
          // i stays where it is, because the removal brings another entry to this index.
          continue;
        }
        FinePOS_EX reading = chart.ChartFinePOS(cell.entries[i]);
        if (IsTechnicalDictionaryID(DictionaryIDOf(reading))) {
          Paraphrase_EX system = FindSystemNounTranslation(cell, cell.entries[i]);
          if (!system.IsNull())
            chart.AddChartFinePOS(cell.entries[i], CopyTechnicalReading(reading, system.GetFeatures()));
          else
            BorrowNounFeatures(cell, j, e, i);
        }
        ++i;
      }
    }
  }
}

// Redundant means that the technical dictionary's fields equal those of one system reading
// exactly: {3, 7} against {3} is kept. A dictionary without fields never makes its readings
// redundant.
bool LexicalLookup::IsRedundantTechnicalReading(ChartCell& cell, const CellEntry& entry) const {
  FinePOS_EX reading = TheChart().ChartFinePOS(entry);
  Dictionary_EX dictionary = reading.GetEntry().GetDictionary();
  if (!IsTechnicalDictionaryID(dictionary.GetDictionaryID())) return false;
  std::bitset<96> fields = FieldSetOf(dictionary.GetFieldSet());
  if (fields.none()) return false;
  for (uint16_t i = 0; i < cell.entryCount; ++i) {
    FinePOS_EX other = TheChart().ChartFinePOS(cell.entries[i]);
    if (!IsSystemDictionaryID(DictionaryIDOf(other))) continue;
    TokenFeatures items = GetSubjectFields(other);
    if (!items.empty() && FieldSetOf(items) == fields) return true;
  }
  return false;
}

// Looks for the first translation of the entry among all the translations of each system noun in
// the cell, comparing the text exactly. Returns null when the entry has no translation or none
// matches.
Paraphrase_EX LexicalLookup::FindSystemNounTranslation(ChartCell& cell, const CellEntry& entry) const {
  Paraphrase_EX first = FirstTranslation(TheChart().ChartFinePOS(entry));
  if (first.IsNull()) return Paraphrase_EX();
  std::string text = first.GetText();
  for (uint16_t i = 0; i < cell.entryCount; ++i) {
    // Compares addresses, so `entry` must be a reference into cell.entries and not a copy.
    if (&cell.entries[i] == &entry) continue;
    FinePOS_EX other = TheChart().ChartFinePOS(cell.entries[i]);
    if (other.GetGrammarCode() != kNounGrammarCode || !IsSystemDictionaryID(DictionaryIDOf(other))) continue;
    for (ForwardIterator<Paraphrase_EX> it = other.GetParaphrases(); !it.AtEnd(); it.Advance()) {
      if (it.Current().GetText() == text) return it.Current();
    }
  }
  return Paraphrase_EX();
}

// Makes the copy in a temporary dictionary kept in context_ for each source dictionary ID, so
// copies with the same headword share one entry. The features go onto a copy of the first
// translation; a reading without one gets none.
FinePOS_EX LexicalLookup::CopyTechnicalReading(const FinePOS_EX& reading, const zr::FeatureRecords& features) {
  GrammarStrings strings = GetPostpositions(reading);
  // The length test guards the access to index 11. Only nouns are changed there, and characters
  // other than M and U stay.
  if (reading.GetGrammarCode() == kNounGrammarCode && strings[0].size() > 11) {
    char& c = strings[0][11];
    if (c == 'M')
      c = 'N';
    else if (c == 'U')
      c = '9';
  }
  uint16_t id = DictionaryIDOf(reading);
  // Held by reference, so that the dictionary created on first use stays in the context for later
  // copies.
  Dictionary_EX& copies = context_.copyDictionaries[id];
  if (copies.IsNull()) {
    copies.CreateTemporary();
    copies.SetDictionaryID(static_cast<int16_t>(id));
  }
  std::string headword = reading.GetEntry().GetHeadword();
  Entry_EX entry;
  for (ForwardIterator<Entry_EX> it = copies.Lookup(headword); !it.AtEnd(); it.Advance()) {
    // Only an entry with exactly this headword is reused; otherwise a new one is added.
    if (it.Current().GetHeadword() == headword) {
      entry = it.Current();
      break;
    }
  }
  if (entry.IsNull()) entry = copies.AddEntry(headword);
  FinePOS_EX copy = CopyFinePOSInto(reading, entry);
  copy.SetGrammarStrings(strings);
  Paraphrase_EX first = FirstTranslation(reading);
  if (!first.IsNull()) CopyParaphraseInto(first, copy).SetFeatures(features);
  return copy;
}

// Pools the atoms of the first feature record of every translation of the nouns that pass the
// filters. The set drops duplicates and sorts: {5, 9} and {9, 12} give {5, 9, 12}.
std::set<uint16_t> LexicalLookup::CollectNounFeatureAtoms(ChartCell& cell) const {
  std::set<uint16_t> atoms;
  for (uint16_t i = 0; i < cell.entryCount; ++i) {
    if (cell.entries[i].kind != kLexicalEntryKind) continue;
    FinePOS_EX reading = TheChart().ChartFinePOS(cell.entries[i]);
    if (reading.GetGrammarCode() != kNounGrammarCode || DictionaryKindFromID(DictionaryIDOf(reading)) != 0) continue;
    for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd(); it.Advance()) {
      zr::FeatureRecords features = it.Current().GetFeatures();
      for (int16_t atom : features[0].atoms) {
        // A zero ends the atom list before the record is full.
        if (atom == 0) break;
        atoms.insert(static_cast<uint16_t>(atom));
      }
    }
  }
  return atoms;
}

void LexicalLookup::BorrowNounFeatures(ChartCell& cell, int last, int extent, int entryIndex) {
  std::set<uint16_t> atoms = CollectNounFeatureAtoms(cell);
  // A stretch of several words without noun features of its own falls back on the cell of its last
  // word. At extent 0 that would be the same cell again.
  if (atoms.empty() && extent > 0) atoms = CollectNounFeatureAtoms(TheChart().Cell(last, 0));
  if (atoms.empty()) return;
  // Taken before the loop, since the first round replaces the reading in the entry while every
  // copy must come from the original.
  FinePOS_EX original = TheChart().ChartFinePOS(cell.entries[entryIndex]);
  std::vector<uint16_t> ordered(atoms.begin(), atoms.end());
  // One record holds kMaxAtoms atoms, so a larger set is split over several copies: one atom too
  // many makes two.
  for (size_t g = 0; g < ordered.size(); g += zr::FeatureRecord::kMaxAtoms) {
    zr::FeatureRecords features{};
    features[0].flags = 0x03;  // the noun bits
    for (size_t a = 0; a < zr::FeatureRecord::kMaxAtoms && g + a < ordered.size(); ++a)
      features[0].atoms[a] = static_cast<int16_t>(ordered[g + a]);
    FinePOS_EX copy = CopyTechnicalReading(original, features);
    CellEntry& entry = cell.entries[entryIndex];
    // The first copy takes the place of the original. Later rounds find a copy there and add
    // theirs as new entries over the same tokens, which start at last - extent: last 4 and extent
    // 1 start at 3.
    if (TheChart().ChartFinePOS(entry).IsSameFinePOS(original))
      TheChart().AddChartFinePOS(entry, copy);
    else
      AddLexicalEntry(copy, last - extent, extent, false);
  }
}
