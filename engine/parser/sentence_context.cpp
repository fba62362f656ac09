// The per-sentence context and the sentence scan.
#include "engine/parser/sentence_context.h"

#include <algorithm>
#include <utility>

#include "engine/parser/lexical_lookup.h"
#include "engine/stream/token_text_table.h"

// Keeps the working state of one sentence and runs the look-up that fills its chart. The
// constructor copies the translation's options, SetUp then installs the tokens and drops the
// previous chart and forest, and ScanSentence has a LexicalLookup read the given dictionary and
// the two temporary ones made here. SetUp has to come before the scan, because the scan judges its
// number of unknown tokens against tokenCount.
SentenceContext::SentenceContext(const TranslatorSettings& settings)
    : learningInfluence(settings.learningInfluence),
      properNounMode(settings.properNounMode),
      theyTranslation(settings.theyTranslation),
      showArts(settings.showArts),
      politenessCode(settings.politenessCode),
      removeYou(settings.removeYou),
      digitMode(settings.digitMode),
      translationOptions(settings.translationOptions),
      translationCount(settings.translationCount),
      dialogText(settings.dialogText),
      allowFragmentParse(settings.allowFragmentParse),
      showGloms(settings.showGloms),
      translationSpeed(settings.translationSpeed),
      priorityFlag(settings.priorityFlag),
      basePriority(settings.basePriority),
      dictionaryPriorities(settings.dictionaryPriorities) {
  sentenceDictionaryA.CreateTemporary();
  sentenceDictionaryA.SetDictionaryID(kSentenceDictionaryAID);
  sentenceDictionaryB.CreateTemporary();
  sentenceDictionaryB.SetDictionaryID(kSentenceDictionaryBID);
}

void SentenceContext::SetUp(std::vector<TokenRecord> tokens, std::vector<TokenRange> runs,
                            std::vector<TokenInsertion> strings) {
  tokenRecords = std::move(tokens);
  tokenRuns = std::move(runs);
  phraseStrings = std::move(strings);
  forest.Clear();
  chartCells.reset();
  // technicalText has to be set before SetUp is called, since the mode is chosen only here; when
  // it is 0 the profile keeps the mode it had.
  if (technicalText) subjectFieldProfile.SetMode(FeatureUseRecord::kTechnicalMode);
  status = 0;
  tokenCount = static_cast<uint16_t>(tokenRecords.size());
}

uint16_t SentenceContext::SetTranslationCount(uint16_t count) { return std::exchange(translationCount, count); }

std::u16string SentenceContext::SourceTextBetween(TokenValue first, TokenValue last) const {
  std::u16string text;
  auto serial = [](TokenValue token) { return TokenSerialOf(token); };
  auto begin = std::find_if(rawTokens.begin(), rawTokens.end(),
                            [&](TokenValue token) { return serial(token) == serial(first); });
  for (auto it = begin; it != rawTokens.end(); ++it) {
    int kind = TokenKindOf(*it);
    if (kind == kNewline)
      text.push_back(u' ');
    else if (IsTextTokenKind(kind) && tokenTextTable)
      text += tokenTextTable->TextOf(*it);
    // Tested after the token's text is added, so that the last token is included and first equal
    // to last gives that one token's text.
    if (serial(*it) == serial(last)) break;
  }
  return text;
}

std::u16string SentenceContext::BracedSourceText(TokenValue first, TokenValue last) const {
  return u"{" + SourceTextBetween(first, last) + u"}";
}

double SentenceContext::WeightOfDictionary(uint16_t id) const {
  return ::WeightOfDictionary(basePriority, dictionaryPriorities, id);
}

// Empties the vectors only: TokenCount() still gives the number SetUp stored.
void SentenceContext::ReleaseTokens() {
  tokenRecords.clear();
  tokenRuns.clear();
}

void SentenceContext::ReleaseAnalysis() {
  forest.Clear();
  chartCells.reset();
  ReleaseTokens();
  posSettings.clear();
}

int ScanSentence(SentenceContext& context, SentenceContext::UnknownWordCallback callback, void* data,
                 const Dictionary_EX& dictionary) {
  context.unknownWordCallback = callback;
  context.unknownWordData = data;
  if (context.translationCount == 1) context.flags |= kContextSingleTranslation;
  LexicalLookup lookup(context);
  auto unknown = static_cast<uint16_t>(
      lookup.LookupWordsIntoChart(dictionary, context.sentenceDictionaryA, context.sentenceDictionaryB));
  // With 9 tokens, 5 unknown ones give 57, because 10 > 9; with 10 tokens they are exactly half
  // and give 56. Four unknown tokens never give 57, even in a sentence of four.
  if (unknown >= 5 && static_cast<uint16_t>(2 * unknown) > context.tokenCount) return 57;
  return unknown != 0 ? 56 : 0;
}
