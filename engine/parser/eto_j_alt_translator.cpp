#include "engine/parser/eto_j_alt_translator.h"

#include "engine/parser/alt_translation_helper.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/parser/parse_tree_builder.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_kinds.h"
#include "engine/text/feature_use_record.h"

EtoJAltTranslator::EtoJAltTranslator() = default;
EtoJAltTranslator::~EtoJAltTranslator() = default;

bool EtoJAltTranslator::HandleSpecialToken(TokenValue token, uint16_t offset) {
  switch (TokenKindOf(token)) {
    case kStartSelectionRegion: openSelections_.push_back(offset); return true;
    case kEndSelectionRegion:
      // An end without a start is dropped.
      if (!openSelections_.empty()) {
        selections_.push_back({openSelections_.back(), offset});
        openSelections_.pop_back();
      }
      return true;
    default: return false;
  }
}

void EtoJAltTranslator::PrepareAlternatives() {
  alternativeCount_ = 0;
  bool usable = false;
  ReadSentence(sentence_, usable);
  if (!usable || !Generator() || Dictionaries().empty()) return;
  // What fails here (a lexical look-up over its limit, exhausted memory) reaches the chain,
  // which reports it to the caller's error logger.
  dictionary_ = Dictionary_EX();
  dictionary_.CreateRewritingComposite(Dictionaries());
  context_ = std::make_unique<SentenceContext>(Settings());
  context_->SetTranslationCount(kMostReadings);
  context_->honorPriorityA = honorPriorityA;
  context_->honorPriorityB = honorPriorityB;
  context_->technicalText = technicalText;
  const Bits96 fields = dictionary_.GetFieldSet();
  for (int f = 1; f <= FeatureUseRecord::kFieldCount; ++f)
    if (fields[(f - 1) / 32] >> ((f - 1) % 32) & 1u) context_->subjectFieldProfile.Mark(f);
  if (!PrepareSentence(*context_, sentence_, dictionary_) || !ParseSentence(*context_)) return;
  scores_ = std::make_unique<ForestScores>(*context_, kMostReadings);
  scores_->ScoreParseGraph();
  // With a selection the readings differ inside the narrowest stretch over its words that the
  // best reading groups (else that another reading does); a selection that holds no word leaves
  // the best reading as the one rendering. Without one the stretch is the whole sentence.
  const std::vector<TokenRecord>& tokens = context_->tokenRecords;
  if (selections_.empty()) {
    if (!tokens.empty()) requestedSpan_ = TextSpan{tokens.front().start, tokens.back().end};
  } else {
    AltTranslationHelper helper(*context_);
    zr::ParseNodeArena nodes;
    const zr::ParseGraphNode* best = BuildParseTree(nodes, *context_, scores_.get(), 0);
    helper.FindExtent(static_cast<uint16_t>(selections_.front().start), static_cast<uint16_t>(selections_.front().end),
                      0, best);
    for (const TokenExtent& extent : helper.Extents()) {
      int readings = 0;
      if (scores_->ComputeTopScores(extent.first, extent.last, readings)) {
        requestedSpan_ = helper.SourceOf(extent);
        break;
      }
      scores_->ScoreParseGraph();  // a failed pin leaves its rows behind
    }
    if (!requestedSpan_) {
      alternativeCount_ = 1;
      return;
    }
  }
  size_t readings = scores_->TopList().scores.size();
  // Without a scored reading the best analysis is the one rendering.
  if (readings == 0) scores_.reset();
  alternativeCount_ = static_cast<uint16_t>(readings == 0 ? 1 : readings);
}

bool EtoJAltTranslator::RenderAlternative(std::vector<TokenValue>& outTokens,
                                          std::vector<SentenceWordRecord>& wordRecords, int place,
                                          std::u16string& text) {
  return RenderReading(outTokens, wordRecords, *context_, sentence_, scores_.get(), place, text);
}

void EtoJAltTranslator::LocateChoiceSpan(const SentenceContext& context, const zr::ParseGraphNode& root,
                                         const std::string& text) {
  // Output positions count Shift-JIS bytes; the renderings handed on count UTF-16 units.
  auto wide = [&text](TextSpan span) {
    return TextSpan{static_cast<uint16_t>(WideLength(text, span.start)),
                    static_cast<uint16_t>(WideLength(text, span.end))};
  };
  TextSpan located;
  if (requestedSpan_ && FindNodeOutputSpan(located, &root, *requestedSpan_)) rendered_.choice = wide(located);
  IntArray extents;
  AltTranslationHelper(context).WordExtents(extents, &root);
  for (uint32_t i = 0; i + 1 < extents.Count(); i += 2) {
    if (extents[i] < 0) {
      rendered_.words.emplace_back();
    } else {
      rendered_.words.push_back(wide({static_cast<uint16_t>(extents[i]), static_cast<uint16_t>(extents[i + 1])}));
    }
  }
}

void EtoJAltTranslator::TranslateNextSentence() {
  if (!OutputQueue().empty()) return;
  if (alternativeCount_ == kNotPrepared) PrepareAlternatives();
  while (alternativesProduced_ < alternativeCount_) {
    const int place = static_cast<int>(alternativesProduced_++);
    std::vector<TokenValue> outTokens;
    std::vector<SentenceWordRecord> wordRecords;
    std::u16string text;
    rendered_ = {};
    // A rendering that fails leaves NextToken: the chain's caller reports it, after the
    // renderings handed on before it.
    const bool rendered = RenderAlternative(outTokens, wordRecords, place, text);
    // A reading that renders like an earlier one, or gives no Japanese, is passed over.
    if (!rendered || !producedTexts_.insert(text).second) continue;
    rendered_.text = text;
    renderings_.push_back(std::move(rendered_));
    StoreWordAlignment(sentence_.back(), wordRecords);
    QueueTranslation(sentence_, outTokens);
    outputStarted_ = true;
    return;
  }
  if (outputStarted_ || sentence_.empty()) {
    OutputQueue().push_back(Context()->NewTokenId(kEOF));
    return;
  }
  StoreWordAlignment(sentence_.back(), {});
  OutputQueue().insert(OutputQueue().end(), sentence_.begin(), sentence_.end());
  outputStarted_ = true;
}
