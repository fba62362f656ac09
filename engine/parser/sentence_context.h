// Everything the analysis of one sentence works on: its prepared tokens, the translation's
// options, the chart, and the sentence's own dictionaries. Nothing of it outlives the sentence.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/dictionary/dictionary.h"
#include "engine/parser/chart.h"
#include "engine/parser/chart_node.h"
#include "engine/parser/translator_settings.h"
#include "engine/stream/token_kinds.h"
#include "engine/text/feature_use_record.h"
#include "engine/text/token_record.h"

class TokenTextTable;
namespace zr {
class GrammarTables;
class SemanticTables;
}  // namespace zr

// Bits of TokenRecord::flags: 0x04 and 0x08 come from token preparation, the others from look-up.
enum : uint32_t {
  kTokenHeadwordCapital = 0x01,    // a dictionary headword is capitalised at this token
  kTokenHeadwordLowerCase = 0x02,  // a dictionary headword is lower-case at this token
  kTokenMixedCase = 0x04,          // a capitalised word in a mixed-case stretch
  kTokenAllCapitals = 0x08,        // ASCII capitals only
  kTokenAllCapitalsTaken = 0x10,   // the all-capitals reading was made for it
};
// Bits of TokenRecord::flags2 that mark the parts of a clock time.
enum : uint8_t {
  kTokenMinutePart = 0x10,  // the minutes
  kTokenHourPart = 0x80,    // the hour: a number of at most 24 before "am" or "pm"
};

// A part-of-speech setting of a stretch of the sentence: code (low byte the part of speech,
// bit 15 literal), start and end character offsets.
struct PosSpan {
  uint16_t code = 0;
  uint16_t start = 0;
  uint16_t end = 0;
};

// Dictionary IDs of the sentence's own dictionaries.
constexpr int16_t kSentenceDictionaryAID = 30003;
constexpr int16_t kSentenceDictionaryBID = 30002;

// Flags of SentenceContext::flags.
enum : uint16_t {
  kContextSingleTranslation = 0x01,
  kContextFragmentFallback = 0x02,
};

class SentenceContext {
 public:
  // Told about each unknown word: its text, its token's start offset, the callback's data.
  using UnknownWordCallback = void (*)(const char* text, uint16_t position, void* data);

  // Copies the settings and makes the two sentence dictionaries (empty, temporary).
  explicit SentenceContext(const TranslatorSettings& settings);
  SentenceContext(const SentenceContext&) = delete;
  SentenceContext& operator=(const SentenceContext&) = delete;

  // Installs the prepared tokens, runs and strings; drops any chart; status 0.
  void SetUp(std::vector<TokenRecord> tokens, std::vector<TokenRange> runs, std::vector<TokenInsertion> strings);

  uint16_t TokenCount() const { return tokenCount; }
  uint16_t TranslationCount() const { return translationCount; }
  // Returns the previous count.
  uint16_t SetTranslationCount(uint16_t count);

  // The sentence's own text of the tokens first to last (matched by serial in rawTokens): text
  // tokens give their text, a Newline one space, others nothing. Empty when first is not in
  // rawTokens; to the end when last is not.
  std::u16string SourceTextBetween(TokenValue first, TokenValue last) const;
  // "{" + SourceTextBetween + "}".
  std::u16string BracedSourceText(TokenValue first, TokenValue last) const;

  // Weight of a dictionary for this sentence, smaller preferred (see TranslatorSettings).
  double WeightOfDictionary(uint16_t id) const;

  void ReleaseTokens();
  // Drops the chart, the tokens and the part-of-speech settings.
  void ReleaseAnalysis();

  // Options of the translation.
  LearningInfluence learningInfluence;
  uint32_t properNounMode;
  TheyTranslation theyTranslation;
  uint8_t showArts;
  uint32_t politenessCode;
  uint32_t removeYou;
  uint32_t digitMode;
  std::array<uint32_t, kTranslationOptionCount> translationOptions;
  uint8_t honorPriorityA = 1;
  uint8_t honorPriorityB = 1;
  uint8_t technicalText = 0;
  uint16_t translationCount;
  uint8_t dialogText;
  uint8_t allowFragmentParse;
  uint8_t showGloms;
  // The parse budget, set by look-up.
  uint16_t beamWidth = 0;
  float scoreMargin = 1.0f;
  float scoreThreshold = 3.0e38f;
  uint32_t derivationCount = 0;
  // The grammar the parse uses (not owned; the parse is skipped without one) and the atom
  // hierarchy of the selectional-restriction terms (may be null).
  const zr::GrammarTables* grammar = nullptr;
  const zr::SemanticTables* semantics = nullptr;
  // Marks of the token positions set before the parse: a boundary token at i (one more entry,
  // always set, for the end), a comma at i.
  std::vector<uint8_t> boundaryFlags;
  std::vector<uint8_t> code14Flags;
  // The scored forest and its parse heads, from the parse until the sentence is released.
  ChartForest forest;
  uint16_t translationSpeed;

  // The sentence.
  const TokenTextTable* tokenTextTable = nullptr;
  std::vector<TokenValue> rawTokens;
  uint16_t flags = 0;
  UnknownWordCallback unknownWordCallback = nullptr;
  void* unknownWordData = nullptr;
  uint16_t tokenCount = 0;
  uint8_t fragmentParse = 0;
  int32_t nodeCount = 0;
  std::unique_ptr<Chart> chartCells;
  float analysisCount = 0;
  std::vector<TokenRecord> tokenRecords;
  std::map<uint16_t, Dictionary_EX> copyDictionaries;
  std::vector<TokenRange> tokenRuns;
  std::vector<TokenInsertion> phraseStrings;
  std::vector<PosSpan> posSettings;
  Dictionary_EX sentenceDictionaryA;
  Dictionary_EX sentenceDictionaryB;
  // Subject-field evidence of the sentence (mode 62 for technical text).
  FeatureUseRecord subjectFieldProfile;

  // Dictionary weights.
  uint8_t priorityFlag;
  double basePriority;
  std::map<uint16_t, double> dictionaryPriorities;

  int32_t status = 0;
};

// Looks the sentence's tokens up into its chart with the given dictionary and the context's two
// sentence dictionaries, telling unknown words to the callback. Returns 57 when at least 5 tokens
// have only generic readings and they are more than half of the tokens, 56 when some have, else 0.
int ScanSentence(SentenceContext& context, SentenceContext::UnknownWordCallback callback, void* data,
                 const Dictionary_EX& dictionary);
