#include "engine/generation/chosen_inflection.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "engine/common/japanese_symbols.h"
#include "engine/common/romaji.h"
#include "engine/common/sjis_text.h"
#include "engine/dictionary/grammar_codes.h"
#include "engine/dictionary/translation_inflection.h"
#include "engine/parser/reading_fields.h"
#include "platform/com/com_error.h"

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
  if (wRow && d >= 1 && std::strchr("aeiou", r[d - 1])) {
    // The caller's stem length does not fit the word: the w step would start before the word.
    if (stemBytes < 2) throw ComError(E_INVALIDARG, "stem length outside the word");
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
  // A word record covers a verb's or adjective's stem only (見 of 見た): no row fits its empty
  // remainder, but its dictionary form is still row 0 on that stem, so that the translation the
  // sentence used is recognised among the alternatives.
  const bool bareStem = accepted < 0 && rest.empty();
  if (accepted < 0 && !bareStem) return -1;
  if (!bareStem && acceptedSuffix < rest.size()) tail = rest.substr(acceptedSuffix);

  const ConjugationCell& row = table->Cell(cls, bareStem ? 0 : accepted);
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
  return bareStem ? -1 : static_cast<int16_t>(accepted);
}

size_t AlignEnding(const std::string& word, const std::string& ending, size_t& skip) {
  const std::vector<size_t> starts = CharStarts(word);
  const size_t n = CharStarts(ending).size();
  const size_t m = starts.size();
  long lastWide = -1;
  for (size_t i = 0; i < m; ++i)
    if (static_cast<unsigned char>(word[starts[i]]) >= 0x80) lastWide = static_cast<long>(i);
  skip = n;
  if (m < n) return word.size();
  bool asciiEnding =
      std::all_of(ending.begin(), ending.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (asciiEnding && lastWide >= 0 && m - static_cast<size_t>(lastWide) < n) {
    // Only the single-byte tail after the last wide character takes part of the ending.
    size_t tail = m - static_cast<size_t>(lastWide) - 1;
    skip = n - tail;
    return starts[static_cast<size_t>(lastWide)] + SJISCharLength(word.c_str() + starts[static_cast<size_t>(lastWide)]);
  }
  size_t position = starts[m - n];
  if (word.compare(position, std::string::npos, ending) != 0) return word.size();
  skip = 0;
  return position;
}

namespace {

// The dictionary priority a chosen word reports: its dictionary's for system, user and technical
// dictionaries; none for the sentence's own second kind; the given one for the first.
uint16_t PriorityOf(const FinePOS_EX& finePOS, uint16_t given) {
  int id = DictionaryIDOf(finePOS);
  if (id == 30003) return kNoDictionaryPriority;
  if (id == 30002) return given;
  return static_cast<uint16_t>(id);
}

// The inflection row and tail of a known form of the session; the clicked word's when `word` is
// none of them.
const TargetForm& FindTargetForm(const AlternateWordsSession& session, const std::string& word,
                                 const AltWordInfo& info) {
  for (const TargetForm& form : session.TargetForms())
    if (form.trgPOS == info.trgPOS && form.dictWordLen == info.dictWordLen && form.word == word) return form;
  return session.TargetForms().front();
}

// The trailing run of ASCII letters, hyphens and blanks of a stored text loses its hyphens.
void DropTrailingHyphens(std::string& text) {
  size_t start = text.size();
  while (start > 0) {
    unsigned char c = static_cast<unsigned char>(text[start - 1]);
    if (c >= 0x80 || !(std::isalpha(c) || c == '-' || c == ' ')) break;
    --start;
  }
  std::string run = text.substr(start);
  run.erase(std::remove(run.begin(), run.end(), '-'), run.end());
  text.replace(start, std::string::npos, run);
}

}  // namespace

std::optional<std::string> GenerateChosenInflection(AltWordInfo& outInfo, const std::string& word,
                                                    const AltWordInfo& info, const AlternateWordsSession& session,
                                                    const DictHandlePair* pair) {
  outInfo = info;
  if (!pair || pair->IsEmpty()) {
    outInfo.trgPOS &= 0xFF;
    outInfo.dictWordLen = kUnknownStemLength;
    outInfo.dictPriority = kNoDictionaryPriority;
    return std::nullopt;
  }
  const std::string stored = pair->paraphrase.GetText();
  outInfo.dictWordLen = static_cast<uint16_t>(
      KanaToRomaji(session.InRequestedWidth(RomajiToJapaneseString(stored.c_str(), true)).c_str()).size());
  int code = GrammarSymbolCode(pair->paraphrase.GetTargetPOS());
  if (code >= 0 && code <= 0xFF)
    outInfo.trgPOS = static_cast<uint16_t>(code);
  else
    code = 0;
  outInfo.srcPOS = static_cast<uint32_t>(GrammarCodeToTableValue(pair->finePOS.GetGrammarCode()));
  outInfo.dictPriority = PriorityOf(pair->finePOS, info.dictPriority);

  int wordClass = CategoryWordClass(CategoryIndexForCode(code));
  const ConjugationTableData* table = ConjugationTable(wordClass == 2 ? 0 : wordClass == 3 ? 1 : -1);
  const TargetForm& form = FindTargetForm(session, word, info);
  int cls = -1;
  if (table && code != 0 && form.inflection >= 0)
    for (int i = 0; i < table->rowCount; ++i)
      if (table->rowCodes[i] == code) {
        cls = i;
        break;
      }
  if (cls < 0) return session.InRequestedWidth(pair->paraphrase.GetParaphraseBaseForm());
  // The row comes from the replaced word, read with the caller's part of speech: a row this
  // table lacks means the caller's word and part of speech do not belong together.
  if (form.inflection >= table->formCount) throw ComError(E_INVALIDARG, "inflection row outside the table");

  const ConjugationCell& row = table->Cell(cls, form.inflection);
  const ConjugationCell& base = table->Cell(cls, 0);
  outInfo.trgPOS = static_cast<uint16_t>(outInfo.trgPOS | (row.flags & kFeatureBits));
  std::string text = stored;
  if (row.stem && row.stem[0] != '\0') {
    DropTrailingHyphens(text);
    size_t skip = 0;
    size_t position = AlignEnding(text, base.stem ? base.stem : "", skip);
    std::string ending = row.stem;
    text.replace(position, std::string::npos, ending.substr(std::min(skip, ending.size())));
  }
  text += "-";
  text += row.ending ? row.ending : "";
  text += form.tail;
  return session.InRequestedWidth(RomajiToJapaneseString(text.c_str()));
}

}  // namespace zr
