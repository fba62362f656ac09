// The sentence translator: reading sentences, the translation memory, analysis with one retry,
// and the output of each sentence.
#include "engine/parser/eto_j_translator.h"

#include <algorithm>

#include "engine/stream/token_id_allocator.h"
#include "engine/parser/chart_parser.h"
#include "engine/parser/hit_limit_exception.h"
#include "engine/parser/parse_tree_builder.h"
#include "engine/parser/pos_ranges.h"
#include "engine/stream/token_text_table.h"
#include "engine/text/carried_characters.h"
#include "engine/text/pos_tags.h"
#include "engine/text/token_preparer.h"
#include "engine/text/user_canceled_exception.h"
#include "platform/kernel/code_pages.h"

// Decodes only the first `byteCount` bytes and counts the UTF-16 units, so a byte position in
// Shift-JIS text becomes a position in its wide form. One ASCII letter followed by a double-byte
// character gives 2 for a count of 3. A count past the end gives the whole length.
size_t WideLength(const std::string& text, size_t byteCount) {
  return zr::FromCarryingSJIS(std::string_view(text.data(), std::min(byteCount, text.size()))).size();
}

namespace {

// Conversions of the sentence's texts: code page 932, else the ANSI code page.
std::string NarrowFromWide(std::u16string_view text) {
  // An empty result for non-empty text is taken as a failed conversion and sends the text to the
  // ANSI code page.
  std::string narrow = zr::FromUtf16(text, 932);
  return narrow.empty() && !text.empty() ? zr::FromUtf16(text, GetACP()) : narrow;
}

// Looks for Shift-JIS lead bytes. Half-width katakana (0xA1 to 0xDF) lie between the two ranges
// and do not count as double-byte.
bool ContainsDoubleByteText(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
  });
}

// The kinds that close the loop in ReadSentence.
bool IsSentenceEnd(int kind) { return kind == kEndOfSentence || kind == kEOF || kind == kSkippedSent; }

// The kinds counted against `maxWords`.
bool IsWordKind(int kind) {
  return kind == kSeparator || kind == kNumber || kind == kWord || kind == kNumberSequence || kind == kPhoneNumber ||
         kind == kInternetName;
}

// Empty text also passes, so a word token without text is treated as blank by the callers. 0x3000
// is the full-width space.
bool IsAllWhiteSpace(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0x3000; });
}

}  // namespace

EtoJTranslator::EtoJTranslator() : translationMemory_(&TheTranslationMemorySet()) {}

EtoJTranslator::~EtoJTranslator() = default;

// Null goes back to the shared set, so the pointer never becomes null here.
void EtoJTranslator::SetTranslationMemory(TranslationMemory* memory) {
  translationMemory_ = memory ? memory : &TheTranslationMemorySet();
}

// Hands out one queued token per call and works on a new sentence only when the queue has run dry.
// TranslateNextSentence, overrides included, must queue at least one token, because the front is
// taken without another check.
TokenValue EtoJTranslator::NextToken(TokenValue& token) {
  if (outputQueue_.empty()) TranslateNextSentence();
  token = outputQueue_.front();
  outputQueue_.pop_front();
  return token;
}

// Reads and looks up a sentence for a caller that goes on with `context` itself; nothing is queued
// for NextToken. Failures other than a failed lock are noted and become false.
bool EtoJTranslator::AnalyzeNextSentence(SentenceContext& context, const Dictionary_EX& dictionary) {
  std::vector<TokenValue> sentence;
  bool usable = false;
  ReadSentence(sentence, usable);
  bool prepared = false;
  if (usable) {
    try {
      prepared = PrepareSentence(context, sentence, dictionary);
    } catch (const LockAttemptFailed&) {
      throw;
    } catch (...) {
      NoteSwallowedFailure("preparing a sentence");
      prepared = false;
    }
  }
  // The look-up may have gathered unknown words even when it failed, so they are handed over on
  // both outcomes.
  FlushUnknownWords(sentence);
  return prepared;
}

// Pulls source tokens up to and including one sentence end, so `sentence` is never empty on return
// and its last token is the end token; callers rely on `sentence.back()`. A reason to reject only
// clears `usable`: reading goes on to the end, so that the next call starts at a sentence
// boundary.
void EtoJTranslator::ReadSentence(std::vector<TokenValue>& sentence, bool& usable) {
  usable = true;
  // The spans belong to the sentence being read; TranslateFromMemory and PrepareSentence use them
  // afterwards.
  posSpans_.clear();
  std::vector<PosSpan> open;
  uint16_t offset = 0;
  while (true) {
    TokenValue token = 0;
    GetSource()->NextToken(token);
    int kind = TokenKindOf(token);
    bool keep = true;
    // An override may claim the token first. It receives the text offset reached so far, and a
    // claimed token does not move that offset.
    if (!HandleSpecialToken(token, offset)) {
      if (kind == kSeparator) {
        NoteSentenceRejected(kSeparatorInside);
        usable = false;
      } else if (kind == kContinueSentence || kind == kIgnoredEndOfSentence) {
        // These two do not end the sentence: they are dropped and the words after them join the
        // same one.
        keep = false;
      } else if (IsPOSStartTag(kind)) {
        // The end is filled in by the matching end tag. A start that is never closed yields no
        // span, since only closed ones reach `posSpans_`.
        open.push_back({POSTagCategory(kind), offset, 0});
      } else if (IsPOSEndTag(kind)) {
        if (!open.empty()) {
          // An end tag closes the innermost open start, whatever category that start has; without
          // an open start it is ignored.
          PosSpan span = open.back();
          open.pop_back();
          span.end = offset;
          // Two spans over the same stretch become one when either code is exactly 0x8000. An
          // inner span with code 4 and an outer one with 0x8000 give a single span with 0x8004;
          // two other codes stay separate spans.
          if (!posSpans_.empty() && posSpans_.back().start == span.start && posSpans_.back().end == span.end &&
              (posSpans_.back().code == 0x8000 || span.code == 0x8000))
            posSpans_.back().code |= span.code;
          else
            posSpans_.push_back(span);
        }
      } else {
        size_t length = 0;
        bool hasText = Texts() && Texts()->FindTextLength(token, &length);
        // A word of 80 units still passes, 81 rejects the sentence. White-space tokens are exempt.
        if (IsTextTokenKind(kind) && kind != kNewline && kind != kSpace && kind != kTab && hasText && length > 80) {
          NoteSentenceRejected(kOverlongWord);
          usable = false;
        }
        // Blanks count as well, so offsets are positions in the full sentence text; tokens without
        // text leave the offset alone.
        if (hasText) offset = static_cast<uint16_t>(offset + length);
      }
    }
    // Other kinds have had their effect above and do not travel on with the sentence.
    if (keep && (IsTextTokenKind(kind) || kind == kEndOfSentence || kind == kEOF || kind == kIgnoredEndOfSentence ||
                 kind == kNoTranslate || kind == kSkippedSent || kind == kUserCancel))
      sentence.push_back(token);
    if (!sentence.empty() && IsSentenceEnd(TokenKindOf(sentence.back()))) {
      atEndOfInput_ = TokenKindOf(sentence.back()) == kEOF;
      auto words =
          std::count_if(sentence.begin(), sentence.end(), [](TokenValue t) { return IsWordKind(TokenKindOf(t)); });
      if (words > maxWords) {
        NoteSentenceRejected(kTooManyWords);
        usable = false;
      } else if (sentence.size() <= 1) {
        usable = false;
      }
      return;
    }
  }
}

// Each sentence leaves in one of two forms: its translation between the source's leading blanks
// and end token, or its own tokens unchanged. Both put the end token last, which keeps the queue
// filled for NextToken.
void EtoJTranslator::TranslateNextSentence() {
  std::vector<TokenValue> sentence;
  bool usable = false;
  ReadSentence(sentence, usable);
  std::vector<TokenValue> outTokens;
  std::vector<SentenceWordRecord> wordRecords;
  if (usable && TranslateWithRetry(outTokens, wordRecords, sentence)) {
    FlushUnknownWords(sentence);
    StoreWordAlignment(sentence.back(), wordRecords);
    QueueTranslation(sentence, outTokens);
    return;
  }
  FlushUnknownWords(sentence);
  // An empty list replaces whatever was stored for this end token, so a sentence passed on in
  // English shows no aligned words.
  if (!scanOnly_) StoreWordAlignment(sentence.back(), {});
  outputQueue_.insert(outputQueue_.end(), sentence.begin(), sentence.end());
}

// The source's leading blanks are repeated ahead of the translation, because the output words do
// not carry them. Space, "Hello", end becomes space, output words, end. The loop stops at the
// first non-blank token, at the latest the end token, so that one is queued once.
void EtoJTranslator::QueueTranslation(const std::vector<TokenValue>& sentence,
                                      const std::vector<TokenValue>& outTokens) {
  for (TokenValue token : sentence) {
    int kind = TokenKindOf(token);
    bool blank = kind == kNewline || kind == kSpace || kind == kTab ||
                 (kind == kWord && Texts() && IsAllWhiteSpace(Texts()->TextOf(token)));
    if (!blank) break;
    outputQueue_.push_back(token);
  }
  outputQueue_.insert(outputQueue_.end(), outTokens.begin(), outTokens.end());
  outputQueue_.push_back(sentence.back());
}

// Tries the memory first, outside the retry, since its look-up does not depend on the parse
// settings changed there.
bool EtoJTranslator::TranslateWithRetry(std::vector<TokenValue>& outTokens,
                                        std::vector<SentenceWordRecord>& wordRecords,
                                        const std::vector<TokenValue>& sentence) {
  // A sentence's failure is never the caller's error: everything but a failed lock ends in false.
  try {
    if (TranslateFromMemory(outTokens, wordRecords, sentence)) return true;
  } catch (const LockAttemptFailed&) {
    throw;
  } catch (...) {
    NoteSwallowedFailure("the translation memory");
    // A memory that throws ends the sentence here, without analysis; only a plain miss goes on to
    // it.
    return false;
  }
  return AttemptWithRetry([&](int) { return TranslateOneSentence(outTokens, wordRecords, sentence); });
}

// Runs `attempt` under temporarily changed `settings_`, which the attempts copy into their
// contexts. With speed 0 and fragments allowed, attempt 0 runs at speed 0 without fragments and
// attempt 1 at speed 25 with them; afterwards both settings are back at 0 and allowed. Any other
// speed gets one attempt with the settings as they are.
bool EtoJTranslator::AttemptWithRetry(const std::function<bool(int attempt)>& attempt) {
  const uint8_t allowFragments = settings_.allowFragmentParse;
  const uint16_t speed = settings_.translationSpeed;
  // Must run on every way out, or the next sentence would inherit the changed settings.
  auto restore = [&] {
    settings_.allowFragmentParse = allowFragments;
    settings_.translationSpeed = speed;
  };
  if (speed == 0 && allowFragments) settings_.allowFragmentParse = 0;
  bool done = false;
  try {
    done = attempt(0);
  } catch (const LockAttemptFailed&) {
    restore();
    throw;
  } catch (const HitLimitException&) {
    // Reaching a limit is expected and goes unreported; it leads to the second attempt just as a
    // false result does.
    done = false;
  } catch (...) {
    NoteSwallowedFailure("analysing a sentence");
    restore();
    // An unexpected exception gets no second attempt, unlike a false result.
    return false;
  }
  restore();
  if (done) return true;
  if (speed != 0) return false;
  // At the best setting a failure counts as a hit limit: one more attempt at speed 25.
  settings_.translationSpeed = 25;
  try {
    done = attempt(1);
  } catch (const LockAttemptFailed&) {
    restore();
    throw;
  } catch (const HitLimitException&) {
    done = false;
  } catch (...) {
    NoteSwallowedFailure("analysing a sentence again");
    done = false;
  }
  restore();
  return done;
}

// The analysis path for callers that bring their own parse step: it skips the translation memory
// and queues no output. Each attempt gets a fresh context, so nothing from a failed one reaches
// the next.
bool EtoJTranslator::ParseNextSentence(const Dictionary_EX& dictionary, const ParseAttempt& parse) {
  std::vector<TokenValue> sentence;
  bool usable = false;
  ReadSentence(sentence, usable);
  bool parsed = usable && AttemptWithRetry([&](int attempt) {
                  SentenceContext context(settings_);
                  StartContext(context, dictionary);
                  if (!PrepareSentence(context, sentence, dictionary) || !parse(context, attempt)) return false;
                  // Only a successful parse passes its subject fields on to later sentences.
                  carriedFields_ = context.subjectFieldProfile.UsedFeatures();
                  return true;
                });
  FlushUnknownWords(sentence);
  return parsed;
}

// Looks for an exact match, then a fuzzy one, and emits the stored target as a single output word.
// A sentence with part-of-speech spans, or one not closed by kEndOfSentence, goes straight to
// analysis.
bool EtoJTranslator::TranslateFromMemory(std::vector<TokenValue>& outTokens,
                                         std::vector<SentenceWordRecord>& wordRecords,
                                         const std::vector<TokenValue>& sentence) {
  TranslationMemory* memory = translationMemory_;
  if (!memory || memory->MemberCount() == 0 || !posSpans_.empty() || sentence.empty() ||
      TokenKindOf(sentence.back()) != kEndOfSentence)
    return false;
  std::u16string wideKey;
  uint16_t leadingLength = 0;
  if (!BuildMemoryKey(sentence.back(), wideKey, leadingLength)) return false;
  std::string key = NarrowFromWide(wideKey);
  memory->Reset();
  TMARecord record;
  std::string target;
  // A record without a usable target counts as not found, so the fuzzy search still gets its turn.
  bool found = memory->FindExact(key, record, settings_.politenessCode, memory->UseFuzzy()) &&
               SelectMemoryTarget(target, record);
  if (!found) {
    if (!memory->UseFuzzy() || ContainsDoubleByteText(key)) {
      // Clears the match kind on a miss, so that no result of a discarded look-up is read as this
      // sentence's match.
      memory->SetLastMatchKind(kNoMemoryMatch);
      return false;
    }
    std::vector<TMARecord> records;
    if (!memory->FindFuzzy(key, records, settings_.politenessCode, memory->FuzzyThreshold()) || records.empty() ||
        !SelectMemoryTarget(target, records.front())) {
      memory->SetLastMatchKind(kNoMemoryMatch);
      return false;
    }
    record = records.front();
  }
  // One alignment covers the whole sentence. Two leading spaces before "Good day" give a source
  // start of 2 and a source length of 8.
  WordAlignment alignment;
  alignment.targetLength = static_cast<uint16_t>(WideLength(target, target.size()));
  alignment.sourceStart = leadingLength;
  alignment.sourceLength = static_cast<uint16_t>(key.size());
  alignment.dictionaryID = record.dictionaryID;
  alignment.wordLength = alignment.targetLength;
  if (memoryUseLog_) (*memoryUseLog_)[TokenSerialOf(sentence.back())].kind = memory->LastMatchKind();
  EmitTranslation(outTokens, wordRecords, zr::ToUtf16(target, 932), {alignment}, sentence);
  return true;
}

// Builds the look-up text from the components stored for the end token; false when there are none.
// Leading blanks are only counted, inner runs shrink to one space and trailing ones vanish: "
// Good  day " gives "Good day" with a leading length of 2.
bool EtoJTranslator::BuildMemoryKey(TokenValue endToken, std::u16string& key, uint16_t& leadingLength) const {
  std::vector<TokenValue> components;
  if (!sentenceTokenStore_ || !sentenceTokenStore_->FindComponents(endToken, components)) return false;
  key.clear();
  leadingLength = 0;
  auto blank = [&](TokenValue token) {
    int kind = TokenKindOf(token);
    return kind == kNewline || kind == kSpace || kind == kTab ||
           (kind == kWord && Texts() && IsAllWhiteSpace(Texts()->TextOf(token)));
  };
  size_t i = 0;
  for (; i < components.size() && blank(components[i]); ++i)
    leadingLength = static_cast<uint16_t>(leadingLength + (Texts() ? Texts()->TextOf(components[i]).size() : 0));
  bool pendingSpace = false;
  for (; i < components.size(); ++i) {
    if (blank(components[i])) {
      pendingSpace = true;
      continue;
    }
    if (!Texts()) continue;
    std::u16string_view text = Texts()->TextOf(components[i]);
    if (text.empty()) continue;
    // The space is written only once more text follows, which is what drops trailing blanks.
    if (pendingSpace && !key.empty()) key.push_back(u' ');
    pendingSpace = false;
    key += text;
  }
  return true;
}

// Takes the target for the requested style. With any formality allowed, the first non-empty one of
// styles 23, 22 and 21 replaces it, even when the requested style has text: a record filled for 21
// and 22 gives 22. False means that no text was found.
bool EtoJTranslator::SelectMemoryTarget(std::string& text, const TMARecord& record) const {
  text = record.TranslationForStyle(settings_.politenessCode);
  if (translationMemory_->AnyFormality()) {
    for (uint32_t code : {23u, 22u, 21u}) {
      if (!record.TranslationForStyle(code).empty()) {
        text = record.TranslationForStyle(code);
        break;
      }
    }
  }
  return !text.empty();
}

// One full attempt. Dictionary composite and context are local, so a retry starts from scratch
// with the current `settings_`.
bool EtoJTranslator::TranslateOneSentence(std::vector<TokenValue>& outTokens,
                                          std::vector<SentenceWordRecord>& wordRecords,
                                          const std::vector<TokenValue>& sentence) {
  Dictionary_EX composite;
  composite.CreateRewritingComposite(dictionaries_);
  SentenceContext context(settings_);
  StartContext(context, composite);
  if (!PrepareSentence(context, sentence, composite)) return false;
  // In scan mode the look-up was the whole job: it has gathered the unknown words, and `outTokens`
  // stays as it was.
  if (scanOnly_) return true;
  bool translated = TranslateSentence(outTokens, wordRecords, context, sentence);
  // Also runs when the translation came back false; an exception such as a hit limit skips it.
  carriedFields_ = context.subjectFieldProfile.UsedFeatures();
  return translated;
}

void EtoJTranslator::StartContext(SentenceContext& context, const Dictionary_EX& composite) const {
  context.honorPriorityA = honorPriorityA;
  context.honorPriorityB = honorPriorityB;
  context.technicalText = technicalText;
  // The sentence's subject fields start from the dictionaries' and those carried from earlier
  // sentences.
  for (const Bits96& fields : {composite.GetFieldSet(), carriedFields_}) {
    for (int f = 1; f <= FeatureUseRecord::kFieldCount; ++f) {
      // Field numbers start at 1 while bits start at 0: field 33 is bit 0 of the second 32-bit
      // word.
      if (fields[(f - 1) / 32] >> ((f - 1) % 32) & 1u) context.subjectFieldProfile.Mark(f);
    }
  }
}

// The order matters: the tokens are normalised and set up in the context first, then the
// part-of-speech ranges are added to it, and the words are looked up last. False when no token is
// left or the look-up fails.
bool EtoJTranslator::PrepareSentence(SentenceContext& context, const std::vector<TokenValue>& sentence,
                                     const Dictionary_EX& dictionary) {
  TokenPreparer preparer(Context(), Texts(), tokenAnnotations_);
  preparer.SetWordListSource(dictionary);
  // Only a sentence closed by kEndOfSentence gives the context its raw tokens and their text
  // table; one ended by end-of-file or a skip does not.
  if (TokenKindOf(sentence.back()) == kEndOfSentence) {
    context.tokenTextTable = Texts();
    context.rawTokens = sentence;
  }
  std::vector<TokenRecord> records;
  std::vector<TokenRange> runs;
  std::vector<TokenInsertion> strings;
  preparer.NormalizePunctuationTokens(records, runs, strings, sentence);
  context.SetUp(std::move(records), std::move(runs), std::move(strings));
  for (const PosSpan& span : posSpans_) {
    PosSpan out;
    AddPOSRange(context, span, out);
  }
  return context.TokenCount() > 0 && LookupWords(context, dictionary);
}

// Only the result 57 counts as failure. Unknown words gather in `pendingUnknownWords_` on the way
// and stay there until FlushUnknownWords runs.
bool EtoJTranslator::LookupWords(SentenceContext& context, const Dictionary_EX& dictionary) {
  return ScanSentence(context, &CollectUnknownWord, &pendingUnknownWords_, dictionary) != 57;
}

// `data` must be the vector LookupWords passes, since the cast is unchecked.
void EtoJTranslator::CollectUnknownWord(const char* text, uint16_t position, void* data) {
  static_cast<std::vector<PendingUnknownWord>*>(data)->push_back({text, position});
}

// Parses the looked-up sentence with the translator's tables (or the installed ones, whose absence
// raises MissingLinguisticTable); false without a usable parse head.
bool EtoJTranslator::ParseSentence(SentenceContext& context) {
  // Grammar and semantics are set together from one table set. A context that already has a
  // grammar keeps its own.
  if (!context.grammar) {
    const LinguisticTables* tables = tables_ ? tables_ : &InstalledLinguisticTables();
    context.grammar = &tables->grammar;
    context.semantics = &tables->semantics;
  }
  return ChartParser(context).ParseSentence() != ChartParser::kNoParseHead;
}

// Hit limits and failed locks pass through to AttemptWithRetry. Any other failure is noted and
// becomes false, which at speed 0 still brings the second attempt.
bool EtoJTranslator::TranslateSentence(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                                       SentenceContext& context, const std::vector<TokenValue>& sentence) {
  try {
    // Without a dictionary there is no Japanese to give: the sentence goes on in English.
    if (!generator_ || dictionaries_.empty() || !ParseSentence(context)) return false;
    std::u16string target;
    return RenderReading(outTokens, wordRecords, context, sentence, nullptr, 0, target);
  } catch (const HitLimitException&) {
    throw;
  } catch (const LockAttemptFailed&) {
    throw;
  } catch (...) {
    NoteSwallowedFailure("translating a sentence");
    return false;
  }
}

// Must be called from inside a catch handler: the bare throw raises the current exception again to
// learn its type and message, and would end the program without one. A cancellation by the user is
// neither counted nor reported.
void EtoJTranslator::NoteSwallowedFailure(const char* step) {
  std::string what = "an unknown failure";
  try {
    throw;
  } catch (const UserCanceledException&) {
    return;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  ++swallowedFailures_;
  if (!failureReporter_) return;
  try {
    failureReporter_(std::string("a sentence was left untranslated after a failure in ") + step + ": " + what);
  } catch (...) {
    // The report is a by-product: a reporter that fails leaves the sentence as it was.
  }
}

// Builds the tree for reading `place`, lets the generator reshape it, and renders it to Shift-JIS
// and then UTF-16. False when there is no tree or the text is blank.
bool EtoJTranslator::RenderReading(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                                   SentenceContext& context, const std::vector<TokenValue>& sentence,
                                   const ForestScores* scores, int place, std::u16string& target) {
  zr::ParseNodeArena nodes;  // the tree and every node its rendering makes, freed at the end
  zr::ParseGraphNode* tree = BuildParseTree(nodes, context, scores, place);
  if (!tree) return false;
  generator_->Generate(context, tree);
  std::string text;
  zr::RenderJapaneseText(text, tree, context.properNounMode, context.tokenRecords, context.showArts != 0);
  target = zr::FromCarryingSJIS(text);
  if (target.empty() || IsAllWhiteSpace(target)) return false;
  // Called while the tree is still alive, and with the Shift-JIS text, because node positions
  // count its bytes.
  LocateChoiceSpan(context, *tree, text);
  // Alignments count Shift-JIS bytes; the output words count UTF-16 units.
  std::vector<WordAlignment> alignments = zr::BuildWordAlignments(tree);
  for (WordAlignment& a : alignments) {
    size_t start = WideLength(text, a.targetStart);
    // The length is the difference of two converted positions, as characters differ in byte size.
    // For a double-byte character, "a" and another double-byte one, start 2 and length 3 become
    // start 1 and length 2. `targetStart` is overwritten last because this line still needs it in
    // bytes.
    a.targetLength = static_cast<uint16_t>(WideLength(text, a.targetStart + a.targetLength) - start);
    a.targetStart = static_cast<uint16_t>(start);
  }
  EmitTranslation(outTokens, wordRecords, target, alignments, sentence);
  return true;
}

// Cuts `target` into output words along the alignments; gaps between them and the tail become
// words without a record. Ten units with alignments at 2 (length 3) and 5 (length 4) give words of
// 2, 3, 4 and 1 units, and two records if there is a store.
void EtoJTranslator::EmitTranslation(std::vector<TokenValue>& outTokens, std::vector<SentenceWordRecord>& wordRecords,
                                     const std::u16string& target, const std::vector<WordAlignment>& alignments,
                                     const std::vector<TokenValue>& sentence) {
  outTokens.clear();
  wordRecords.clear();
  std::vector<WordAlignment> ordered = alignments;
  std::sort(ordered.begin(), ordered.end(),
            [](const WordAlignment& a, const WordAlignment& b) { return a.targetStart < b.targetStart; });
  size_t position = 0;
  for (const WordAlignment& alignment : ordered) {
    TokenValue made = 0;
    // An alignment without target text, or one reached after the text is used up, makes no word
    // but can still leave a record.
    bool hasWord = alignment.targetLength != 0 && position < target.size();
    if (hasWord) {
      if (position < alignment.targetStart) {
        size_t gapEnd = std::min<size_t>(alignment.targetStart, target.size());
        outTokens.push_back(MakeOutputWord(target, position, gapEnd - position));
        position = gapEnd;
      }
      // The word is cut from `position`, not from the alignment's start. Even overlapping
      // alignments therefore give words that join up to exactly `target`.
      size_t length = std::min<size_t>(alignment.targetLength, target.size() - position);
      made = MakeOutputWord(target, position, length);
      outTokens.push_back(made);
    }
    if (wordRecordStore_) {
      SentenceWordRecord record;
      record.dictionaryID = static_cast<int16_t>(alignment.dictionaryID);
      record.targetPartOfSpeech = alignment.symbolCode;
      record.dictionaryWordLength = alignment.wordLength;
      record.sourcePartOfSpeech = static_cast<int32_t>(alignment.posCode);
      CollectSourceTokens(record.sourceTokens, sentence, alignment.sourceStart, alignment.sourceLength);
      if (hasWord) record.targetTokens.push_back(made);
      wordRecords.push_back(std::move(record));
    }
    position = std::min(position + alignment.targetLength, target.size());
  }
  if (position < target.size()) outTokens.push_back(MakeOutputWord(target, position, target.size() - position));
}

// The text table must be present here: the new token is only an id, and its text lives in that
// table.
TokenValue EtoJTranslator::MakeOutputWord(const std::u16string& text, size_t start, size_t length) {
  TokenValue token = Context()->NewTokenId(kWord);
  Texts()->SetText(token, text.data() + start, length);
  return token;
}

// Collects the tokens that begin inside the stretch. With "The", a space and "cat", start 4 and
// length 3 give only "cat". A token that begins before the stretch is left out even if it reaches
// into it; one that begins inside is taken whole.
void EtoJTranslator::CollectSourceTokens(std::vector<TokenValue>& tokens, const std::vector<TokenValue>& sentence,
                                         uint16_t start, uint16_t length) const {
  size_t position = 0;
  bool opened = false;
  for (TokenValue token : sentence) {
    size_t textLength = 0;
    if (!Texts() || !Texts()->FindTextLength(token, &textLength)) continue;
    if (!opened && position >= start) opened = true;
    if (opened) {
      if (position >= static_cast<size_t>(start) + length) break;
      tokens.push_back(token);
    }
    position += textLength;
  }
}

// Ties each pending word to the serial of the token that begins at its position, or to -1 when
// none does, and always leaves the pending list empty for the next sentence.
void EtoJTranslator::FlushUnknownWords(const std::vector<TokenValue>& sentence) {
  // Without a collector the words are dropped, so that they do not pile up sentence after sentence.
  if (!unknownWordCollector_) {
    pendingUnknownWords_.clear();
    return;
  }
  for (const PendingUnknownWord& word : pendingUnknownWords_) {
    int64_t serial = -1;
    size_t position = 0;
    for (TokenValue token : sentence) {
      if (position == word.position && Texts() && !Texts()->TextOf(token).empty()) {
        serial = TokenSerialOf(token);
        break;
      }
      // Word positions count narrow bytes, so each token's text is converted before it is
      // measured.
      if (Texts()) position += NarrowFromWide(Texts()->TextOf(token)).size();
      if (position > word.position) break;
    }
    unknownWordCollector_->emplace(serial, word.text);
  }
  pendingUnknownWords_.clear();
}

// Filed under the serial of the sentence's end token, replacing an earlier entry; without a store
// nothing happens.
void EtoJTranslator::StoreWordAlignment(TokenValue endToken, const std::vector<SentenceWordRecord>& records) {
  if (wordRecordStore_) (*wordRecordStore_)[TokenSerialOf(endToken)] = records;
}
