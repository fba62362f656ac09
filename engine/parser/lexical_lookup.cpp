// Lexical look-up: the driver, span and phrase look-up, unknown tokens and the parse budget.
#include "engine/parser/lexical_lookup.h"

#include <algorithm>
#include <cstring>

#include "engine/dictionary/generic_entries.h"
#include "engine/dictionary/lexical_strings.h"
#include "engine/common/common_words.h"
#include "engine/parser/reading_fields.h"
#include "engine/text/carried_characters.h"

namespace {

// Builds the chart of a sentence from its tokens and sets the limits of its parse. Spans of tokens
// are spelt out and looked up, and each admitted reading becomes an entry in the cell named by the
// span's last token and its extent (token count less one). Filters then thin the entries, and
// tokens that no entry covers go through the recognisers and at last the guesser. The steps share
// one context, with its chart and the token flags that look-up sets for later steps, so their
// order matters.
constexpr char kPeriodPseudoWord[] = "zxjPRDor0";

bool IsAsciiCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsPseudoWord(const std::string& text) { return text.size() >= 3 && text.compare(0, 3, "zxj") == 0; }
bool IsPeriodText(const std::string& text) { return text == "." || text == kPeriodPseudoWord; }

// Parse budget by sentence length class c (tokens / 5, at most 11) and speed level b (0-10).
constexpr uint16_t kBeamWidths[12][11] = {
    {0, 19, 18, 17, 16, 12, 9, 9, 7, 4, 1}, {0, 18, 17, 16, 15, 12, 9, 9, 6, 3, 1},
    {0, 17, 16, 15, 14, 12, 9, 8, 5, 3, 1}, {0, 16, 15, 14, 13, 12, 9, 7, 4, 2, 1},
    {0, 15, 14, 13, 12, 14, 9, 6, 3, 2, 1}, {0, 14, 13, 12, 12, 12, 9, 6, 3, 2, 1},
    {0, 13, 12, 11, 10, 9, 7, 5, 3, 2, 1},  {0, 13, 11, 10, 9, 9, 6, 4, 2, 2, 1},
    {0, 13, 10, 9, 8, 7, 6, 3, 2, 2, 1},    {0, 13, 10, 8, 7, 9, 6, 3, 2, 2, 1},
    {0, 13, 10, 8, 7, 7, 5, 3, 2, 2, 1},    {0, 10, 8, 6, 6, 6, 4, 2, 2, 2, 1},
};
// Same rows and columns as the beam widths. Column 0 is not read, since every beam width there is
// 0 and SetParseBudget then sets the margin itself.
constexpr float kScoreMargins[12][11] = {
    {0, 6.0f, 5.7f, 5.4f, 5.4f, 5.4f, 5.4f, 3.0f, 2.0f, 1.5f, 0},
    {0, 5.7f, 5.3f, 5.0f, 4.7f, 3.7f, 3.7f, 3.0f, 1.9f, 1.3f, 0},
    {0, 5.3f, 5.0f, 4.7f, 4.3f, 3.0f, 3.0f, 2.7f, 1.7f, 1.3f, 0},
    {0, 5.0f, 4.7f, 4.3f, 4.0f, 2.76f, 2.2f, 2.2f, 1.5f, 1.1f, 0},
    {0, 4.7f, 4.3f, 4.0f, 3.7f, 1.37f, 1.37f, 1.37f, 1.3f, 1.1f, 0},
    {0, 4.3f, 4.0f, 3.7f, 3.3f, 1.72f, 1.72f, 1.7f, 1.3f, 1.1f, 0},
    {0, 4.0f, 3.7f, 3.3f, 3.0f, 2.7f, 1.8f, 1.7f, 1.3f, 1.1f, 0},
    {0, 4.0f, 3.3f, 3.0f, 2.7f, 1.42f, 1.42f, 1.42f, 1.1f, 1.1f, 0},
    {0, 4.0f, 3.0f, 2.7f, 2.3f, 1.81f, 1.8f, 1.3f, 1.1f, 1.1f, 0},
    {0, 4.0f, 3.0f, 2.3f, 2.3f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0},
    {0, 4.0f, 3.0f, 2.3f, 2.3f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0},
    {0, 3.0f, 2.3f, 1.8f, 1.8f, 1.07f, 1.07f, 1.07f, 1.07f, 1.0f, 0},
};
constexpr float kBaseThresholds[12] = {3.0f, 3.0f, 3.0f, 1.91f, 2.53f, 3.41f, 2.34f, 1.71f, 1.66f, 1.57f, 1.31f, 0.3f};

}  // namespace

// Starts from a fresh chart, so a second call does not add to the first. The slash alternatives
// come before AddUncoveredTokenReadings, because a token they cover is no longer treated as
// unknown. The returned count is fixed at that step, whatever later ones add or remove.
int LexicalLookup::LookupWordsIntoChart(const Dictionary_EX& main, const Dictionary_EX& recognised,
                                        const Dictionary_EX& sentence) {
  context_.chartCells = std::make_unique<Chart>(context_.tokenCount);
  SetParseBudget();
  LookUpSpans(main);
  LookUpPhraseStrings(main);
  FilterRequirementMarkers();
  FilterExcludedReadings();
  ChoosePreferredReadings();
  AddAllCapitalWords(recognised);
  AddAlternativeWordReadings(main);
  int unknown = AddUncoveredTokenReadings(recognised, sentence);
  ResolveCapitalisedWords(sentence);
  ResolveTechnicalReadings();
  RecordMarkedSequences();
  AddSequenceReadings(recognised);
  ApplyPOSSettings(recognised);
  EnforcePrioritySpans();
  if (context_.flags & kContextSingleTranslation) EnforceFixedUnits();
  CountSubjectFields();
  FilterOffFieldReadings();
  for (size_t c = 0; c < TheChart().CellCount(); ++c) TheChart().CellAt(c).ShrinkEntries();
  MarkTokenCase();
  return unknown;
}

// Example: 23 tokens at speed 50 give c = 4 and b = 5, so beam width 14, margin 1.37 and threshold
// 2.53. Sentences of 55 tokens or more share the last row.
void LexicalLookup::SetParseBudget() {
  int c = std::min(TokenCount() / 5, 11);
  int b = std::min((context_.translationSpeed + 5) / 10, 10);
  context_.beamWidth = kBeamWidths[c][b];
  context_.scoreMargin = context_.beamWidth != 0 ? kScoreMargins[c][b] : 0.0f;
  float t = kBaseThresholds[c];
  // The threshold falls as the level rises: from a base of 3.0, level 1 gives 7.0, level 4 gives
  // 4.0, levels 5 to 8 give 3.0, and 9 and 10 give 1.5. Level 0 sets a value near the top of the
  // float range.
  if (b == 0)
    context_.scoreThreshold = 3.0e38f;
  else if (b <= 4)
    context_.scoreThreshold = t + 5.0f - static_cast<float>(b);
  else if (b <= 8)
    context_.scoreThreshold = t;
  else
    context_.scoreThreshold = t * 0.5f;
}

bool LexicalLookup::IsTokenCovered(int k) const {
  int n = TokenCount();
  for (int e = 0; e < n; ++e) {
    // Cell (j, e) spans tokens j - e to j, so it holds k when j lies between k and k + e; starting
    // no lower than e keeps the span's first token from going below 0. For k = 2 and e = 1 the
    // spans are 1-2 and 2-3.
    for (int j = std::max(k, e); j <= std::min(n - 1, k + e); ++j) {
      if (TheChart().Cell(j, e).entryCount != 0) return true;
    }
  }
  return false;
}

int MappedKindCode(const SentenceContext& context, const FinePOS_EX& reading) {
  int code = GetKindCode(reading);
  if (code == 2 && !context.honorPriorityA) return 0;
  if (code == 5 && !context.honorPriorityB) return 0;
  return code;
}

// The period's pseudo-word turns into "." only in a span of several tokens, so that "Mr" and a
// period are looked up as "Mr."; alone it keeps its own spelling. Other pseudo-words are set off
// by spaces from their neighbours.
bool LexicalLookup::SpanText(int i, int j, std::string& text) const {
  text.clear();
  for (int t = i; t <= j; ++t) {
    const TokenRecord& token = context_.tokenRecords[t];
    if (j > i && token.text == kPeriodPseudoWord) {
      text += '.';
    } else {
      if (IsPseudoWord(token.text) && !text.empty() && text.back() != ' ') text += ' ';
      text += token.text;
    }
    if (t != j && (token.FollowedBySpace() || IsPseudoWord(token.text))) text += ' ';
    if (text.size() > kMaxLookupWordBytes) return false;
  }
  return true;
}

void LexicalLookup::LookUpSpans(const Dictionary_EX& main) {
  int n = TokenCount();
  ReasonForFurtherLookupsHelper helper;
  std::string text;
  for (int i = 0; i < n; ++i) {
    for (int j = i; j < n; ++j) {
      helper.longerEntriesMayExist = 0;
      if (!SpanText(i, j, text)) break;
      bool endsInPeriod = j > i && IsPeriodText(context_.tokenRecords[j].text);
      auto addEntriesOf = [&](const std::string& spelling) {
        for (ForwardIterator<Entry_EX> it = main.Lookup(spelling, &helper); !it.AtEnd(); it.Advance()) {
          Entry_EX entry = it.Current();
          MarkHeadwordCase(i, j, entry.GetHeadword(), spelling);
          int extent = j - i;
          if (endsInPeriod) {
            // An entry such as "etc." goes on the span with its period and on the span without it,
            // so the period can also stand as a token of its own. Where the period ends the
            // sentence, only the shorter span is used.
            if (j != n - 1) AddEntryReadings(entry, i, extent);
            extent = j - i - 1;
          }
          AddEntryReadings(entry, i, extent);
        }
      };
      addEntriesOf(text);
      // Words spelt with accents ("café", "naïve") are found under their plain spelling too.
      if (const std::string folded = zr::FoldedLatinSJIS(text); folded != text) addEntriesOf(folded);
      // The flag is cleared for each span and can be set by the look-up of either spelling, so the
      // walk goes on while one of them may have longer entries.
      if (!helper.longerEntriesMayExist) break;
    }
  }
}

void LexicalLookup::AddEntryReadings(const Entry_EX& entry, int start, int extent) {
  for (ForwardIterator<FinePOS_EX> it = entry.GetFinePOSes(); !it.AtEnd(); it.Advance()) {
    FinePOS_EX reading = it.Current();
    if (AdmitReading(reading)) AddLexicalEntry(reading, start, extent, false);
  }
}

// The marks add up over all entries found, so a token that matches both "Bill" and "bill" carries
// both.
void LexicalLookup::MarkHeadwordCase(int first, int last, const std::string& headword, const std::string& spanText) {
  auto mark = [&](int t, char c) {
    if (IsAsciiCapital(c))
      context_.tokenRecords[t].flags |= kTokenHeadwordCapital;
    else if (IsAsciiLower(c))
      context_.tokenRecords[t].flags |= kTokenHeadwordLowerCase;
  };
  // Texts equal but for case have the same length, so the cursor can step through the headword by
  // token sizes. A period's pseudo-word after the first token counts one byte, since SpanText
  // wrote "." for it.
  if (zr::EqualsIgnoringAsciiCase(headword.c_str(), spanText.c_str())) {
    size_t cursor = 0;
    for (int t = first; t <= last && cursor < headword.size(); ++t) {
      mark(t, headword[cursor]);
      const std::string& text = context_.tokenRecords[t].text;
      if (t > first && text == kPeriodPseudoWord) {
        cursor += 1;
      } else {
        cursor += text.size();
        while (cursor < headword.size() && IsAsciiSpace(headword[cursor])) ++cursor;
      }
    }
    return;
  }
  // A headword spelt otherwise than the text is matched by words instead: each one goes with the
  // tokens up to the next that is followed by a space.
  const char* cursor = headword.c_str();
  int t = first;
  while (t <= last) {
    while (IsAsciiSpace(*cursor)) ++cursor;
    if (*cursor == '\0') break;
    mark(t, *cursor);
    while (*cursor != '\0' && !IsAsciiSpace(*cursor)) ++cursor;
    while (t <= last && !context_.tokenRecords[t].FollowedBySpace()) {
      context_.tokenRecords[t].flags |= kTokenHeadwordLowerCase;
      ++t;
    }
    ++t;
  }
}

// With learning present, one translation that HasNoLearnedWeight does not rule out is enough, and
// a reading without translations is refused. Without learning, every reading passes.
bool LexicalLookup::AdmitReading(const FinePOS_EX& reading) const {
  auto* learning = LearningOf(reading);
  if (!learning) return true;
  for (ForwardIterator<Paraphrase_EX> it = reading.GetParaphrases(); !it.AtEnd(); it.Advance()) {
    if (!learning->HasNoLearnedWeight(reading, it.Current())) return true;
  }
  return false;
}

CellEntry& LexicalLookup::AddLexicalEntry(const FinePOS_EX& reading, int start, int extent, bool mark) {
  ChartCell& cell = TheChart().Cell(start + extent, extent);
  if (mark) cell.cellFlags |= kCellCapitalSequence;
  CellEntry& entry = cell.AppendEntry();
  entry.kind = kLexicalEntryKind;
  TheChart().AddChartFinePOS(entry, reading);
  if (IsMarkedVariant(reading)) entry.entryFlags |= 0x04;
  if (HasLexicalCondition(reading)) entry.entryFlags |= 0x08;
  // The mapped code is used, so kinds 2 and 5 get their flag only while the context honours them.
  switch (MappedKindCode(reading)) {
    case 4:
      cell.cellFlags2 |= kCellHasFixedUnit;
      entry.entryFlags |= 0x10;
      break;
    case 1: entry.entryFlags |= 0x10; break;
    case 5:
    case 2: entry.entryFlags |= 0x80; break;
    default: break;
  }
  return entry;
}

void LexicalLookup::LookUpPhraseStrings(const Dictionary_EX& main) {
  for (const TokenInsertion& phrase : context_.phraseStrings) {
    if (phrase.second < phrase.first || phrase.second >= TokenCount()) continue;
    for (ForwardIterator<Entry_EX> it = main.Lookup(phrase.pseudoWord); !it.AtEnd(); it.Advance())
      AddEntryReadings(it.Current(), phrase.first, phrase.second - phrase.first);
  }
}

void LexicalLookup::ReportUnknownWord(int k) {
  const TokenRecord& token = context_.tokenRecords[k];
  if (context_.unknownWordCallback)
    context_.unknownWordCallback(token.text.c_str(), token.start, context_.unknownWordData);
}

namespace {

bool IsCommonWordText(const std::string& text) {
  std::u16string wide;
  for (char c : text) {
    // Widening byte by byte suits ASCII only, so a word with any other byte counts as not common.
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    wide.push_back(static_cast<char16_t>(c));
  }
  return zr::IsCommonEnglishWord(wide);
}

}  // namespace

int LexicalLookup::AddUncoveredTokenReadings(const Dictionary_EX& recognised, const Dictionary_EX& sentence) {
  int unknown = 0;
  int n = TokenCount();
  for (int k = 0; k < n; ++k) {
    const TokenRecord& token = context_.tokenRecords[k];
    if (IsTokenCovered(k)) {
      // A covered word may still be a name. It gets capitalised-word readings beside its
      // dictionary ones, unless a headword already had the capital, the word is common, or the
      // token is marked as taken in all capitals.
      if (!(token.flags & kTokenAllCapitalsTaken) && !token.text.empty() && IsAsciiCapital(token.text[0]) &&
          !(token.flags & kTokenHeadwordCapital) && !IsCommonWordText(token.text))
        AddCapitalisedWordReadings(k, sentence);
      continue;
    }
    const TokenRecord* next = k + 1 < n ? &context_.tokenRecords[k + 1] : nullptr;
    // The first recogniser to make a reading ends the search, so their order decides between them.
    if (RecogniseInitialSequence(k, next, sentence) || RecogniseNumber(k, recognised) ||
        RecogniseInternetAddress(k, recognised) || RecognisePhoneNumber(k, recognised))
      continue;
    // Reported before the identifier test, so an identifier reaches the callback too, though it is
    // not counted as unknown.
    ReportUnknownWord(k);
    if (RecogniseIdentifier(k, recognised)) continue;
    std::vector<Paraphrase_EX> guessed;
    Dictionary_EX target = sentence;
    GuessEntries(guessed, token.text, false, target);
    for (const Paraphrase_EX& translation : guessed) AddLexicalEntry(translation.GetFinePOS(), k, 0, false);
    ++unknown;
  }
  return unknown;
}

// Has to follow the span look-up, where MarkHeadwordCase sets the headword flags copied here to
// the one-token cells.
void LexicalLookup::MarkTokenCase() {
  for (int k = 0; k < TokenCount(); ++k) {
    const TokenRecord& token = context_.tokenRecords[k];
    uint8_t& flags = TheChart().Cell(k, 0).cellFlags;
    if (!token.text.empty() && IsAsciiCapital(token.text[0])) flags |= kCellStartsCapital;
    if (token.flags & kTokenMixedCase) flags |= kCellTokenMixedCase;
    if (token.flags & kTokenHeadwordCapital) flags |= kCellHeadwordCapital;
    if (token.flags & kTokenHeadwordLowerCase) flags |= kCellHeadwordLowerCase;
  }
}
