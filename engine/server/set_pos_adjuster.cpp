// The part-of-speech setting adjuster and its two helper stages.
#include "engine/server/set_pos_adjuster.h"

#include "engine/parser/pos_ranges.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"

TokenValue StringProducer::NextToken(TokenValue& token) {
  if (position_ >= text_.size()) {
    token = Context()->NewTokenId(kEOF);
    return token;
  }
  token = Context()->NewTokenId(kWord);
  // The length is one UTF-16 unit, so a surrogate pair comes out as two Word tokens.
  Texts()->SetText(token, &text_[position_], 1);
  ++position_;
  return token;
}

SetPOSAdjuster::SetPOSAdjuster(const std::u16string& text, const CorePrefs& prefs)
    : BasicTranslator(nullptr, nullptr, prefs), analysis_(Settings()) {
  compositeDictionary_.CreateRewritingComposite(options_.dictionaries);
  StringProducer source(text);
  DummyTerminalConsumer terminal;
  EnglishSentenceEnder ender;
  SetEnds(&source, &terminal);
  BorrowSentenceEnder(&ender);
  BuildChain();
  // The analysis is made once, here, and kept in analysis_; ApplyPOSSetting and PosSettings work
  // on that result and never pull from the chain. This is why the source, terminal and ender can
  // be locals.
  Translator()->AnalyzeNextSentence(analysis_, compositeDictionary_);
  // The stages go with this scope; the chain is not run again.
  SetEnds(nullptr, nullptr);
  BorrowSentenceEnder(nullptr);
}

int32_t SetPOSAdjuster::ApplyPOSSetting(PosSpan& out, const PosSpan& span) {
  // Tested before AddPOSRange, so `out` is left untouched when there is no sentence.
  if (analysis_.tokenRecords.empty()) return kNoSentence;
  // Translates the range code's answers into this class's own; whatever is not one of the three
  // conflicts counts as applied.
  switch (AddPOSRange(analysis_, span, out)) {
    case kPOSRangeContainsOrInside: return kContainsOrInside;
    case kPOSRangeCrosses: return kCrosses;
    case kPOSRangeOutside: return kOutsideSentence;
    default: return kApplied;
  }
}

std::vector<PosSpan> SetPOSAdjuster::PosSettings() const { return CopyPOSRanges(analysis_); }
