#include "engine/generation/chosen_inflection.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/common/romaji.h"
#include "engine/common/sjis_text.h"
#include "engine/dictionary/translation_inflection.h"

namespace zr {
namespace {

constexpr int kWRowCodes[] = {40, 41, 115, 122, 130, 139, 155};
constexpr uint16_t kPrefixMatch = 1;
constexpr uint16_t kPreferred = 2;
constexpr uint16_t kFeatureBits = 0xFC00;

// The byte offsets at which the characters of `text` start.
std::vector<size_t> CharStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); i += SJISCharLength(text.c_str() + i)) starts.push_back(i);
  return starts;
}

// The length in bytes of `ending` when `text` ends with it by whole characters, else 0.
size_t EndsWithChars(const std::string& text, const char* ending) {
  size_t n = std::strlen(ending);
  if (n == 0 || n > text.size() || text.compare(text.size() - n, n, ending) != 0) return 0;
  std::vector<size_t> starts = CharStarts(text);
  for (size_t s : starts)
    if (s == text.size() - n) return n;
  return 0;
}

// The Shift-JIS offset of romanised offset `d`: stepping back over the bytes inside a reading.
size_t ShiftJISOffset(const std::vector<uint16_t>& positions, size_t d) {
  while (d > 0 && d < positions.size() && positions[d] == 0) --d;
  return d < positions.size() ? positions[d] : 0;
}

// The running best of the row search.
struct RowMatch {
  int bestLen = -1;
  size_t bestStem = 0;
  bool bestHasFeatures = false;
  bool bestPreferred = false;

  bool Accept(const ConjugationCell& cell, const std::string& rest, const std::string& stemPart, uint16_t trgPOS) {
    if (cell.ending == nullptr || cell.ending[0] == '\0') return false;
    if ((cell.flags & kFeatureBits & ~trgPOS) != 0) return false;
    size_t suffixLength = std::strlen(cell.ending);
    if (cell.flags & kPrefixMatch) {
      if (rest.compare(0, suffixLength, cell.ending) != 0 || rest.size() < suffixLength) return false;
    } else if (rest != cell.ending) {
      return false;
    }
    int len = static_cast<int>(suffixLength);
    if (len < bestLen && !((cell.flags & kPreferred) && !bestPreferred)) return false;
    size_t stem = cell.stem ? EndsWithChars(stemPart, cell.stem) : 0;
    bool preferred = (cell.flags & kPreferred) && stem > 0;
    if (!(preferred && !bestPreferred)) {
      if (bestPreferred && !preferred) return false;
      if (len <= bestLen) {
        if (len < bestLen) return false;
        bool ok = cell.flags < 1024 ? (!bestHasFeatures && bestStem < stem) : (!bestHasFeatures || bestStem < stem);
        if (!ok) return false;
      }
    }
    bestPreferred = preferred;
    bestLen = len;
    bestStem = stem;
    bestHasFeatures = cell.flags >= 1024;
    return true;
  }
};

}  // namespace

int16_t AnalyseTargetWord(std::string& lemma, std::string& tail, const std::string& word, const AltWordInfo& info,
                          int wordClass) {
  lemma = word;
  tail.clear();
  const ConjugationTableData* table = ConjugationTable(wordClass == 2 ? 0 : wordClass == 3 ? 1 : -1);
  if (!table) return -1;
  const int code = info.trgPOS & 0xFF;
  int cls = -1;
  for (int i = 0; i < table->rowCount && code != 0; ++i)
    if (table->rowCodes[i] == code) {
      cls = i;
      break;
    }
  if (cls < 0 || info.dictWordLen == kUnknownStemLength) return -1;

  RomajiWithPositions romanised = KanaToRomajiWithPositions(word.c_str());
  std::string r = romanised.romaji;
  std::vector<uint16_t> positions = romanised.positions;
  size_t d = info.dictWordLen;
  if (d > r.size()) return -1;
  size_t stemBytes = d < r.size() ? ShiftJISOffset(positions, d) : word.size();
  bool wRow = std::find(std::begin(kWRowCodes), std::end(kWRowCodes), code) != std::end(kWRowCodes);
  if (wRow && d >= 1 && std::strchr("aeiou", r[d - 1]) && stemBytes >= 2) {
    r.insert(d - 1, "w");
    positions.insert(positions.begin() + static_cast<std::ptrdiff_t>(d - 1), 0);
    stemBytes -= 2;
  }
  const std::string rest = r.substr(d);
  const std::string stemPart = r.substr(0, d);

  RowMatch match;
  int accepted = -1;
  size_t acceptedSuffix = 0;
  for (int row = 0; row < table->formCount; ++row) {
    const ConjugationCell* cells[] = {&table->Cell(cls, row), table->SetBCell(cls, row)};
    for (const ConjugationCell* cell : cells) {
      if (cell && match.Accept(*cell, rest, stemPart, info.trgPOS)) {
        accepted = row;
        acceptedSuffix = std::strlen(cell->ending);
      }
    }
  }
  if (accepted < 0) return -1;
  if (acceptedSuffix < rest.size()) tail = rest.substr(acceptedSuffix);

  const ConjugationCell& row = table->Cell(cls, accepted);
  const ConjugationCell& base = table->Cell(cls, 0);
  std::string copy = r.substr(0, d);
  if (size_t n = row.stem ? EndsWithChars(stemPart, row.stem) : 0; n > 0 && base.stem) {
    copy.replace(d - n, n, base.stem);
    stemBytes = std::min(stemBytes, ShiftJISOffset(positions, d - n));
  }
  copy += "-";
  copy += base.ending ? base.ending : "";
  lemma = RomajiToJapaneseString(copy.c_str());
  size_t count = 0;
  if (lemma.size() >= stemBytes && stemBytes <= word.size() && SJISCharCount(lemma.c_str(), stemBytes, count))
    lemma.replace(0, stemBytes, word, 0, stemBytes);
  return static_cast<int16_t>(accepted);
}

}  // namespace zr
