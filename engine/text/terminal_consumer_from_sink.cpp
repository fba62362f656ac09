// Writing translated sentences and progress to the caller's objects.
#include "engine/text/terminal_consumer_from_sink.h"

#include <algorithm>
#include <cmath>

#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/stream/token_text_table.h"
#include "engine/stream/compound_token_database.h"
#include "comdata/line_ends.h"
#include "engine/text/producer_from_translation_source.h"
#include "engine/text/user_canceled_exception.h"
#include "platform/kernel/synchronization.h"

namespace {

// Source part of speech of words from translation-memory archives (IDs 1000-4999).
constexpr DWORD kMemoryExactMatchPOS = 65002;
constexpr DWORD kMemoryOtherMatchPOS = 65001;

// The smallest start and largest end of the tokens' extents; (0, 0) when none has one.
WordExtent SpanOf(const std::vector<TokenValue>& tokens, const std::unordered_map<uint32_t, WordExtent>& extents) {
  // Until a token with an extent turns up, start holds no real value; taking the minimum with its
  // 0 would pin each span to the start of the text.
  bool any = false;
  uint32_t start = 0, end = 0;
  for (TokenValue token : tokens) {
    auto found = extents.find(TokenSerialOf(token));
    if (found == extents.end()) continue;
    const uint32_t s = found->second.start, e = s + found->second.length;
    start = any ? std::min(start, s) : s;
    end = any ? std::max(end, e) : e;
    any = true;
  }
  // Gaps between tokens count: extents 4+3 and 10+2 give start 4, length 8.
  return any ? WordExtent{start, end - start} : WordExtent{};
}

}  // namespace

TerminalConsumerFromITranslationSink::TerminalConsumerFromITranslationSink(
    IUnknown* sink, Producer* source, TokenTextTable* texts, const ProducerFromITranslationSource* producer,
    IUnknown* progress, ChainOptionsHook* chain, DictionaryIndexMap dictionaryIndex)
    : plainSink_(zr::QueryAs<ITranslationSink>(sink)),
      fancySink_(zr::QueryAs<IFancyTranslationSink>(sink)),
      producer_(producer),
      chain_(chain),
      dictionaryIndex_(std::move(dictionaryIndex)) {
  SetSource(source);
  SetTokenTextTable(texts);
  progress_ = zr::QueryAs<ISimpleTranslationProgress>(progress);
  float seconds = -1;
  // The progress object is kept only if it reports a finite, non-negative interval; 0.5 seconds
  // becomes 500 ms. The cap is the largest DWORD, the type in which elapsed time is measured.
  // Otherwise the object is dropped and only the character count is maintained.
  if (progress_ && SUCCEEDED(progress_->get_NotificationFrequency(&seconds)) && seconds >= 0 && std::isfinite(seconds))
    intervalMs_ = static_cast<int64_t>(std::min(static_cast<double>(seconds) * 1000.0, 4294967295.0));
  else
    progress_.Reset();
}

// Runs through the whole input in one call: the loop returns false at EOF and otherwise ends by an
// exception, from cancelling, a failed write or a stage before this one.
bool TerminalConsumerFromITranslationSink::ConsumeNext() {
  std::vector<TokenValue> tokens;
  tokens.reserve(100);
  while (!canceled_) {
    if (chain_) chain_->ApplyOptions();
    // Cancel may have been called while the options were applied; checking again avoids pulling
    // one more token.
    if (canceled_) break;
    TokenValue token = 0;
    GetSource()->NextToken(token);
    const BYTE kind = TokenKindOf(token);
    if (kind == kEOF) {
      if (!tokens.empty()) WriteUnended(tokens);
      return false;
    }
    tokens.push_back(token);
    if (kind == kEndOfSentence) {
      WriteSentence(tokens);
      // Must follow the write, because WriteFancy still reads the records kept under this end
      // token.
      if (chain_) chain_->SentenceWritten(token);
      tokens.clear();
    }
  }
  throw UserCanceledException();
}

std::u16string TerminalConsumerFromITranslationSink::TextOf(const std::vector<TokenValue>& tokens,
                                                            ExtentMap* extents) const {
  std::u16string text;
  text.reserve(1024);
  auto add = [&](TokenValue token) {
    const std::u16string_view piece = Texts()->TextOf(token);
    // The text size before appending is the piece's start. emplace ignores a serial already
    // present, so a repeated token keeps its first place.
    if (extents)
      extents->emplace(TokenSerialOf(token),
                       WordExtent{static_cast<uint32_t>(text.size()), static_cast<uint32_t>(piece.size())});
    text.append(piece);
  };
  std::vector<TokenValue> components;
  for (TokenValue token : tokens) {
    // A no-translate token is replaced by its components, which get extents under their own
    // serials. The token itself gets no extent, and one without stored components adds no text.
    if (noTranslate_ && TokenKindOf(token) == kNoTranslate) {
      if (noTranslate_->FindComponents(token, components))
        for (TokenValue component : components) add(component);
      continue;
    }
    add(token);
  }
  return text;
}

void TerminalConsumerFromITranslationSink::WriteSentence(const std::vector<TokenValue>& tokens) {
  if (fancySink_)
    WriteFancy(tokens);
  else
    WritePlain(TextOf(tokens, nullptr));
  NoteProgress();
}

void TerminalConsumerFromITranslationSink::WriteUnended(const std::vector<TokenValue>& tokens) {
  const std::u16string text = TextOf(tokens, nullptr);
  if (text.empty()) return;
  if (fancySink_)
    CallWriteSentence({}, NewlineToNative(text), NewlineToNative(text));
  else
    WritePlain(text);
  NoteProgress();
}

void TerminalConsumerFromITranslationSink::WritePlain(const std::u16string& text) {
  // The constructor accepts a sink without either interface, so the lack of one shows up here, at
  // the first write.
  if (!plainSink_) throw zr::ComError(E_NOINTERFACE);
  zr::Bstr data(text);
  // A null string is an allocation failure only when there was text to copy.
  if (!data.Get() && !text.empty()) throw zr::ComError(E_OUTOFMEMORY);
  const HRESULT hr = plainSink_->WriteCharacters(data.Get());
  zr::ThrowIfFailed(hr);
}

// Works in a fixed order: measure both texts, put character references back, build the word lists
// from the extents, convert line ends, and only then map dictionary IDs. Each step relies on
// offsets or IDs in the state the previous one left them.
void TerminalConsumerFromITranslationSink::WriteFancy(const std::vector<TokenValue>& tokens) {
  ExtentMap targetExtents, sourceExtents;
  std::u16string target = TextOf(tokens, &targetExtents);

  // The end token is the key to the source tokens, the word records and the match entry.
  // ConsumeNext pushes it before writing, so the list is not empty here.
  const TokenValue end = tokens.back();
  std::vector<TokenValue> sourceTokens;
  if (sentences_) sentences_->FindComponents(end, sourceTokens);
  std::u16string source = TextOf(sourceTokens, &sourceExtents);

  if (references_) {
    // Character references come out as they stood in the input.
    std::u16string rebuilt;
    std::vector<TokenValue> components;
    for (TokenValue token : sourceTokens) {
      if (!references_->FindComponents(token, components)) {
        rebuilt.append(Texts()->TextOf(token));
        continue;
      }
      std::u16string original;
      for (TokenValue c : components) original.append(Texts()->TextOf(c));
      auto self = sourceExtents.find(TokenSerialOf(token));
      if (self != sourceExtents.end()) {
        // The difference is signed, as the original may be shorter or longer than the token's
        // text. For example, a reference at 5 with length 1 that stood as five characters gives a
        // change of 4: an extent at 6 moves to 10, one at 2 stays, and the reference's own length
        // becomes 5. Earlier references have already shifted this start, so it is an offset into
        // the rebuilt text.
        const int64_t change = static_cast<int64_t>(original.size()) - self->second.length;
        const uint32_t after = self->second.start;
        for (auto& [serial, extent] : sourceExtents)
          if (extent.start > after) extent.start = static_cast<uint32_t>(extent.start + change);
        self->second.length = static_cast<uint32_t>(original.size());
      }
      rebuilt.append(original);
    }
    source = std::move(rebuilt);
  }

  FlatWordLists lists;
  lists.shared.reserve(50);
  lists.source.reserve(50);
  lists.target.reserve(50);
  const std::vector<SentenceWordRecord>* words = nullptr;
  if (records_) {
    auto found = records_->find(TokenSerialOf(end));
    if (found != records_->end()) words = &found->second;
  }
  if (words) {
    bool exactMatch = false;
    if (matches_) {
      auto match = matches_->find(TokenSerialOf(end));
      // The match entry belongs to the whole sentence, so the records with IDs 1000-4999 in one
      // sentence all get the same code, in place of their own part of speech.
      exactMatch = match != matches_->end() && match->second.kind == 3;
    }
    for (const SentenceWordRecord& record : *words) {
      const WordExtent s = SpanOf(record.sourceTokens, sourceExtents);
      const WordExtent t = SpanOf(record.targetTokens, targetExtents);
      DWORD sourcePOS = static_cast<DWORD>(record.sourcePartOfSpeech);
      if (record.dictionaryID >= 1000 && record.dictionaryID <= 4999)
        sourcePOS = exactMatch ? kMemoryExactMatchPOS : kMemoryOtherMatchPOS;
      // Taken before the push, this is the index the shared entry is about to get; the source and
      // target entries both carry it, which ties the two sides of a word together.
      const DWORD which = static_cast<DWORD>(lists.shared.size());
      lists.source.push_back({s.start, s.length, sourcePOS, which});
      lists.target.push_back({t.start, t.length, record.targetPartOfSpeech, which});
      lists.shared.push_back(
          {static_cast<DWORD>(static_cast<int32_t>(record.dictionaryID)), record.dictionaryWordLength});
    }
  }
  SentenceWordInfo info = BuildSentenceWordInfo(lists);
  // The extents were measured on text with LF line ends. Each conversion to CR LF gets an adjuster
  // over its own side of the word info, since the two texts break lines at different places.
  TextOffsetAdjuster_DictSourceInfo sourceShift(info, true), targetShift(info, false);
  source = NewlineToNative(source, &sourceShift);
  target = NewlineToNative(target, &targetShift);
  // Comes last because the 1000-4999 test above needs the engine's own IDs.
  for (SharedWordEntry& entry : info) entry = dictionaryIndex_.Map(entry);
  CallWriteSentence(info, source, target);
}

// The sink gets the length of the source, not its text. That length is counted after line-end
// conversion, so a CR LF counts as two.
void TerminalConsumerFromITranslationSink::CallWriteSentence(const SentenceWordInfo& info, const std::u16string& source,
                                                             const std::u16string& target) {
  SentenceWordArrays arrays;
  PackSentenceWordInfo(info, arrays);
  zr::Bstr output(target);
  if (!output.Get() && !target.empty()) throw zr::ComError(E_OUTOFMEMORY);
  const HRESULT hr =
      fancySink_->WriteSentence(arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6], arrays[7],
                                arrays[8], arrays[9], static_cast<LONG>(source.size()), output.Get());
  zr::ThrowIfFailed(hr);
}

void TerminalConsumerFromITranslationSink::NoteProgress() {
  const LONG handedOut = producer_ ? producer_->CharactersHandedOut() : 0;
  // Stored before the check for a progress object, so CharactersProcessed works without one.
  charactersProcessed_ = handedOut;
  if (!progress_) return;
  const DWORD now = GetTickCount();
  // The DWORD subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
  // ms. A last time of 0 stands for no notification yet, so the first sentence is reported without
  // waiting.
  if (static_cast<int64_t>(static_cast<DWORD>(now - lastNotification_)) < intervalMs_ && lastNotification_ != 0) return;
  // One failure drops the object; later sentences still update the count, and the translation goes
  // on.
  if (FAILED(progress_->NoteBytesProcessed(handedOut))) progress_.Reset();
  lastNotification_ = now;
}
