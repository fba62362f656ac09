// Lexical look-up: fills the chart of a sentence with a lexical entry for every admitted
// dictionary reading of every span of tokens, gives readings to tokens that no dictionary knows
// (numbers, identifiers, addresses, capitalised and unknown words, token sequences, part-of-speech
// settings), filters and completes the chart, and sets the sentence's parse budget.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/common/semantic_features.h"
#include "engine/dictionary/dictionary.h"
#include "engine/parser/sentence_context.h"

// Switched off by the user's learning, or of a class of "they" translations the context does not
// admit.
bool TranslationExcluded(const FinePOS_EX& reading, const Paraphrase_EX& translation, const SentenceContext& context,
                         DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learning);

// Tells the look-up that a dictionary may hold entries longer than the text looked up.
class ReasonForFurtherLookupsHelper : public MaybeAnyLongerCallback {
 public:
  void NoteLongerEntries() override { longerEntriesMayExist = 1; }
  uint8_t longerEntriesMayExist = 0;
};

// The kind code of a reading as look-up counts it: priority codes 2 and 5 only while the
// context honours them, else 0.
int MappedKindCode(const SentenceContext& context, const FinePOS_EX& reading);
// Positive when `candidate` is to replace `current` as a preferred reading (either may be null),
// 0 when neither wins.
int ComparePreferredReadings(const SentenceContext& context, const FinePOS_EX* candidate, const FinePOS_EX* current);

// Works on one context, whose chart must be empty; the chart it makes belongs to the context.
// Takes no locks; dictionary and allocation failures leave as exceptions.
class LexicalLookup {
 public:
  explicit LexicalLookup(SentenceContext& context) : context_(context) {}

  // Fills the chart from `main` (the chain's dictionaries), making recogniser readings in
  // `recognised` (the context's sentenceDictionaryA) and initial-sequence and generic readings
  // in `sentence` (sentenceDictionaryB). Returns the number of tokens that only generic readings
  // cover.
  int LookupWordsIntoChart(const Dictionary_EX& main, const Dictionary_EX& recognised, const Dictionary_EX& sentence);

  // Beam width, score margin and score threshold of the parse, from the sentence's length and
  // the translation speed.
  void SetParseBudget();
  // Some cell whose span holds token k has an entry.
  bool IsTokenCovered(int k) const;

  // Reading filters and priorities.
  void FilterRequirementMarkers();
  void FilterExcludedReadings();
  void ChoosePreferredReadings();
  void EnforcePrioritySpans();
  void EnforceFixedUnits();
  void CountSubjectFields();
  void FilterOffFieldReadings();
  // Positive when `candidate` is to replace `current` as a preferred reading (either may be null).
  int ComparePreferred(const FinePOS_EX* candidate, const FinePOS_EX* current) const {
    return ComparePreferredReadings(context_, candidate, current);
  }
  // Some cell that crosses a boundary of the span has a bit of mask in its flags (low byte
  // cellFlags, high byte cellFlags2).
  bool AnyCrossingCellFlagged(int extent, int last, uint16_t mask) const;
  // Calls callback(extent, last, data) for the cells related to the span as asked, extents from 0
  // up and last tokens from low to high; a non-zero result stops the walk and is returned.
  using CellCallback = int (*)(int extent, int last, SentenceContext& context, void* data);
  int ForEachRelatedCell(int extent, int last, bool containing, bool crossing, bool contained, bool same,
                         CellCallback callback, void* data);
  // Removes the entries and the preferred reading of the cells related to the span as asked.
  void ClearRelatedCells(int extent, int last, bool containing, bool crossing, bool contained, bool same);

  // Special tokens; each true when it made a reading.
  bool RecogniseInitialSequence(int k, const TokenRecord* next, const Dictionary_EX& dictionary);
  bool RecogniseNumber(int k, const Dictionary_EX& dictionary);
  // Figures followed by a multiplying number word ("649 million"): one number of both tokens, in
  // place of the figures alone, which the parse would read as counting the word (６４９個の百万).
  // False when token k and the next make no such number.
  bool AddMultipliedNumberReading(int k, const Dictionary_EX& dictionary);
  // The value of the multiplying number word that token k is (1000 "thousand", 10^6
  // "million"), from its number reading's translation; 0 when it is none.
  long long MultiplierAt(int k) const;
  bool RecogniseInternetAddress(int k, const Dictionary_EX& dictionary);
  // Nouns and pronouns written as alternatives with slashes ("he/she", "him/her/them", "room/
  // rooms"), each part a word of `main` with a reading of one grammar code: the first part's
  // reading, with the parts' translations joined by ／ (彼／彼女) as its translation.
  void AddAlternativeWordReadings(const Dictionary_EX& main);
  // Whether a reading of token k passes `test`.
  bool CellHas(int k, bool (*test)(const FinePOS_EX&)) const;
  // Whether the words beside token k mark it as a name: a title or a capitalised noun of a person
  // before it, or a reporting verb after it when it is no word of a thing that can report.
  bool IsNameEvidenceAround(int k) const;
  // Whether no token before token k holds a letter or a digit: token k opens the sentence, perhaps
  // after a quotation mark or a bracket.
  bool IsFirstWord(int k) const;
  // Whether capitalised token k stands alone inside the sentence: a word in lower case before it
  // that is no article or possessive, no capitalised word after it ("met Trump yesterday", not
  // "the General Public License" nor "the Program").
  bool IsLoneCapitalInside(int k) const;
  // Whether capitalised token k belongs to a run of capitalised words that its neighbours mark as
  // a name: "at", "for", "with", "by" or "from" before a run of two or more inside the sentence,
  // or a firm's ending after it ("Inc.", "Ltd."). An article, a title and a noun of a person
  // before the name are no name words ("at The Grand Hotel", "with Mr. Lee"); a kind of place
  // that ends the run ("Station") is read as a name too, which the transfer rules of place names
  // give its translation (東京駅). A run after a preposition is no name where it opens with an
  // article or a possessive ("with Your Account") or in a heading, whose words are all
  // capitalised ("Contact Us for More Information").
  bool IsInNamedCapitalRun(int k) const;
  // Whether token k - 1 is a capitalised noun of a person ("President", "Mayor").
  bool IsPersonNounBefore(int k) const;
  // Adds to token k a title reading of its noun of a person, which follows the name after it,
  // unless the dictionary makes it a title already.
  void AddTitleReading(int k);
  bool RecognisePhoneNumber(int k, const Dictionary_EX& dictionary);
  bool RecogniseIdentifier(int k, const Dictionary_EX& dictionary);
  void AddCapitalisedWordReadings(int k, const Dictionary_EX& dictionary);
  void AddAllCapitalWords(const Dictionary_EX& dictionary);
  // A capitalised word with both a name's readings and a common word's: at the start of the
  // sentence the common word's alone, unless a title or a capitalised noun of a person stands
  // before it or a reporting verb after it, where the name's alone remain.
  void ResolveCapitalisedWords(const Dictionary_EX& sentence);
  void RecordMarkedSequences();
  void AddSequenceReadings(const Dictionary_EX& dictionary);
  void ApplyPOSSettings(const Dictionary_EX& dictionary);

  // Technical-dictionary readings.
  void ResolveTechnicalReadings();

 private:
  Chart& TheChart() { return *context_.chartCells; }
  const Chart& TheChart() const { return *context_.chartCells; }
  int TokenCount() const { return context_.tokenCount; }
  // The kind code of a reading as look-up counts it (priority codes only while honoured).
  int MappedKindCode(const FinePOS_EX& reading) const { return ::MappedKindCode(context_, reading); }

  void LookUpSpans(const Dictionary_EX& main);
  void LookUpPhraseStrings(const Dictionary_EX& main);
  int AddUncoveredTokenReadings(const Dictionary_EX& recognised, const Dictionary_EX& sentence);
  void MarkTokenCase();
  // Writes the text of tokens i to j into `text`; false when it would pass 255 bytes.
  bool SpanText(int i, int j, std::string& text) const;
  void MarkHeadwordCase(int first, int last, const std::string& headword, const std::string& spanText);
  bool AdmitReading(const FinePOS_EX& reading) const;
  CellEntry& AddLexicalEntry(const FinePOS_EX& reading, int start, int extent, bool mark);
  void AddEntryReadings(const Entry_EX& entry, int start, int extent);
  void ReportUnknownWord(int k);
  // Makes a reading of `category` for the headword in `dictionary` and returns its translation.
  Paraphrase_EX MakeSentenceReading(const Dictionary_EX& dictionary, const std::string& headword,
                                    const std::string& translation, const char* category);
  // MakeSentenceReading, then a lexical entry for token k.
  void AddTokenReading(int k, const Dictionary_EX& dictionary, const std::string& translation, const char* category);
  void AddHyphenReading(const TokenRange& run, const char* category, const Dictionary_EX& dictionary);
  // The Japanese of nouns joined by hyphens, braced ("{費用効率}"): each word's noun translation in
  // turn; "" when a word has none.
  std::string CompoundNounTranslation(const TokenRange& run) const;
  // The first translation of token k's first noun reading without braces; "" when it has none or
  // it is more than one braced word.
  std::string NounTranslationAt(int k) const;
  void MarkSequenceBoundaries();
  void AddSetPOSReading(ChartCell& cell, const char* category, const Dictionary_EX& dictionary);
  int TokenAtOffset(uint16_t offset, bool useEnd) const;
  std::string BracedSourceTextSJIS(int first, int last) const;

  bool EnforceFixedUnit(int extent, int last);
  bool IsRedundantTechnicalReading(ChartCell& cell, const CellEntry& entry) const;
  Paraphrase_EX FindSystemNounTranslation(ChartCell& cell, const CellEntry& entry) const;
  FinePOS_EX CopyTechnicalReading(const FinePOS_EX& reading, const zr::FeatureRecords& features);
  void BorrowNounFeatures(ChartCell& cell, int last, int extent, int entryIndex);
  std::set<uint16_t> CollectNounFeatureAtoms(ChartCell& cell) const;

  SentenceContext& context_;
  struct SequenceBoundaryCount {
    uint16_t sequenceStarts = 0;
    uint16_t sequenceEnds = 0;
  };
  std::vector<SequenceBoundaryCount> sequenceBoundaryCounts_;
};
