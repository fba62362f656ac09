// HTMLAnnotator.
#include "engine/server/html_annotator.h"

#include <algorithm>

#include "engine/markup/markup_filters.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/char_types.h"

namespace {

// Puts a page's markup back around the words of its translation. NextToken serves a queue that
// FillSentence refills one sentence at a time: AnnotateSentence emits the words, closing and
// opening tags so that each word stands in the elements of its source token, and
// PlaceLeftoverMarkup then adds source markup that has not come out yet. Tokens are matched by
// serial number. The open tags and the serials already emitted carry over between sentences, while
// the markup state of a finished sentence is dropped only after both steps have used it.
bool IsSentenceEndKind(BYTE kind) {
  return kind == kEndOfSentence || kind == kSkippedSent || kind == kEOF || kind == kUserCancel;
}

bool SameSerial(TokenValue a, TokenValue b) { return TokenSerialOf(a) == TokenSerialOf(b); }

// Tokens of `from` whose serial is not in `minus`, in ascending serial order.
std::vector<TokenValue> Minus(const std::vector<TokenValue>& from, const std::vector<TokenValue>& minus) {
  // The result keeps the order of `from`, so it ascends when `from` does, as with the sorted lists
  // in TransitionTo. Serials 3, 5, 8 minus 5 give 3, 8.
  std::set<uint32_t> drop;
  for (TokenValue token : minus) drop.insert(TokenSerialOf(token));
  std::vector<TokenValue> kept;
  for (TokenValue token : from)
    if (!drop.count(TokenSerialOf(token))) kept.push_back(token);
  return kept;
}

}  // namespace

// The objects passed in are not owned and must outlive the annotator. Only wordRecords is tested
// for null, and without it no sentence has records.
HTMLAnnotator::HTMLAnnotator(Producer* source, const MarkupTags* markupTags, TokenIdAllocator* context,
                             TokenTextTable* texts, const SentenceWordRecords* wordRecords,
                             MarkupStateTables* markupState)
    : markupTags_(markupTags), wordRecords_(wordRecords), markupState_(markupState) {
  SetSource(source);
  SetContext(context);
  SetTokenTextTable(texts);
}

TokenValue HTMLAnnotator::NextToken(TokenValue& token) {
  while (outputQueue_.empty()) FillSentence();
  token = outputQueue_.front();
  outputQueue_.pop_front();
  return token;
}

// Only the last token is checked and dropped if it is not parsed markup; the ones before it are
// taken as they are.
void HTMLAnnotator::SetOpenTags(const std::vector<TokenValue>& tokens) {
  openOutputTags_ = tokens;
  if (!openOutputTags_.empty() && !IsParsedMarkup(openOutputTags_.back())) openOutputTags_.pop_back();
}

// A loop in NextToken calls this, because one sentence may add nothing to the queue.
void HTMLAnnotator::FillSentence() {
  TokenValue end = 0;
  do {
    GetSource()->NextToken(end);
    sentenceTokens_.push_back(end);
  } while (!IsSentenceEndKind(TokenKindOf(end)));
  AnnotateSentence(end);
  PlaceLeftoverMarkup(end);
  ForgetSentence(end);
  // Leftover markup may still go to the front of the sentence, so it is built apart and queued
  // only when complete.
  outputQueue_.insert(outputQueue_.end(), sentenceOutput_.begin(), sentenceOutput_.end());
  sentenceOutput_.clear();
  AfterSentence();
}

void HTMLAnnotator::ForgetSentence(TokenValue end) {
  if (TokenKindOf(end) == kEndOfSentence) markupState_->ForgetBefore(end);
}

void HTMLAltTransAnnotator::SetOpenTags(const std::vector<TokenValue>& tokens) {
  savedOpenTags_ = tokens;
  HTMLAnnotator::SetOpenTags(tokens);
}

void HTMLAltTransAnnotator::AfterSentence() {
  // The qualified call restores the open tags saved at the start, so the next sentence begins in
  // the same elements as this one did.
  HTMLAnnotator::SetOpenTags(savedOpenTags_);
  ForgetEmitted();
}

bool HTMLAnnotator::IsParsedMarkup(TokenValue token) const {
  std::u16string_view text;
  return markupTags_->IsMarkupToken(token) && markupTags_->TokenText(token, text) && markupTags_->ParseMarkup(text);
}

bool HTMLAnnotator::IsUnparsedMarkup(TokenValue token) const {
  std::u16string_view text;
  return TokenKindOf(token) == kStartMarkup && markupTags_->TokenText(token, text) && !markupTags_->ParseMarkup(text);
}

bool HTMLAnnotator::IsOutputToken(TokenValue token) const {
  if (!records_) return false;
  for (const SentenceWordRecord& record : *records_)
    for (TokenValue target : record.targetTokens)
      if (SameSerial(target, token)) return true;
  return false;
}

// A translated word leads to the first source token of its record: with sources 12, 13 and targets
// 40, 41, both targets give 12. A token in no record stands for itself if it has an element path.
// On failure `source` is left unchanged, which EmitPrecedingTags relies on.
bool HTMLAnnotator::FindSourceToken(TokenValue token, TokenValue& source) const {
  if (records_) {
    for (const SentenceWordRecord& record : *records_) {
      bool made = std::any_of(record.targetTokens.begin(), record.targetTokens.end(),
                              [&](TokenValue target) { return SameSerial(target, token); });
      if (!made) continue;
      // A word made from no source token ends the search here; its own path is not tried.
      if (record.sourceTokens.empty()) return false;
      source = record.sourceTokens.front();
      return true;
    }
  }
  std::vector<TokenValue> path;
  if (!markupState_->GetElementPath(token, path)) return false;
  source = token;
  return true;
}

void HTMLAnnotator::AnnotateSentence(TokenValue end) {
  auto found = wordRecords_ ? wordRecords_->find(TokenSerialOf(end)) : SentenceWordRecords::const_iterator();
  if (!wordRecords_ || found == wordRecords_->end()) {
    BYTE kind = TokenKindOf(end);
    // At a plain sentence end without records nothing is emitted, and the tokens stay in
    // sentenceTokens_ to go out with the next sentence.
    if (kind == kEOF || kind == kUserCancel || kind == kSkippedSent) {
      // Nothing more comes: what is held goes out as it is, then the end.
      sentenceTokens_.pop_back();
      while (!sentenceTokens_.empty()) {
        TokenValue d = sentenceTokens_.front();
        sentenceTokens_.pop_front();
        if (!IsParsedMarkup(d)) Emit(d);
      }
      Emit(end);
    }
    return;
  }
  records_ = &found->second;
  // Leading tokens without a known source are held back until the tags of the first word with one
  // are open, so they land inside its elements and not before them.
  std::vector<TokenValue> prefix;
  TokenValue source = 0;
  while (!sentenceTokens_.empty()) {
    TokenValue first = sentenceTokens_.front();
    BYTE kind = TokenKindOf(first);
    if (kind == kEndOfSentence || kind == kEOF || kind == kSkippedSent || IsParsedMarkup(first) ||
        IsOutputToken(first) || FindSourceToken(first, source))
      break;
    prefix.push_back(first);
    sentenceTokens_.pop_front();
  }
  bool prefixEmitted = false;
  while (!sentenceTokens_.empty()) {
    TokenValue d = sentenceTokens_.front();
    sentenceTokens_.pop_front();
    if (!IsParsedMarkup(d)) {
      OpenTagsFor(d);
      if (!prefixEmitted) {
        for (TokenValue p : prefix) Emit(p);
        prefixEmitted = true;
      }
      Emit(d);
    }
    if (SameSerial(d, end)) break;
  }
  // The pointer leads into the word records, so it is not kept while later sentences are pulled.
  records_ = nullptr;
}

void HTMLAnnotator::OpenTagsFor(TokenValue token) {
  BYTE kind = TokenKindOf(token);
  TokenValue anchor = token;
  // A word without a source changes no tags and stays in the elements of the word before it.
  if (kind != kEOF && kind != kEndOfSentence && !FindSourceToken(token, anchor)) return;
  std::vector<TokenValue> path;
  if (markupState_->GetElementPath(anchor, path)) TransitionTo(path);
}

std::vector<TokenValue> HTMLAnnotator::Cleaned(std::vector<TokenValue> tokens) const {
  markupState_->RemoveClosedPairs(tokens);
  std::sort(tokens.begin(), tokens.end(),
            [](TokenValue a, TokenValue b) { return TokenSerialOf(a) < TokenSerialOf(b); });
  return tokens;
}

// Moves the output from the open elements to those of `path`, touching only the difference. With 5
// and 7 open and 5 and 9 wanted, it closes 7 and opens 9. Closing runs from the highest serial
// down, so that later tags close before earlier ones.
void HTMLAnnotator::TransitionTo(const std::vector<TokenValue>& path) {
  std::vector<TokenValue> open = Cleaned(openOutputTags_);
  std::vector<TokenValue> wanted = Cleaned(path);
  std::vector<TokenValue> toClose = Minus(open, wanted);
  std::vector<TokenValue> toOpen = Minus(wanted, open);
  for (auto it = toClose.rbegin(); it != toClose.rend(); ++it) {
    TokenValue endTag = 0;
    // The page's own end tag is preferred. Failing that, one is made under a new id, except for
    // empty elements, which need none.
    if (!markupState_->FindMatchedEnd(*it, endTag)) {
      std::u16string_view text;
      if (TokenKindOf(*it) == 0 || (markupTags_->TokenText(*it, text) && markupTags_->IsEmptyElementMarkup(text)))
        continue;
      std::u16string made = markupTags_->EndTagForToken(*it);
      if (made.empty()) continue;
      endTag = Context()->NewTokenId(kEndMarkup);
      Texts()->SetText(endTag, made);
    }
    Emit(endTag);
  }
  for (TokenValue start : toOpen) Emit(start);
  openOutputTags_ = path;
}

void HTMLAnnotator::Emit(TokenValue token) {
  std::u16string_view text;
  // These tokens come out once at most, however often they are asked for. Ordinary start tags may
  // repeat, since an element can be closed and opened again when the translation reorders words.
  bool once =
      TokenKindOf(token) == 0 || (markupTags_->IsMarkupToken(token) && markupTags_->TokenText(token, text) &&
                                  (markupTags_->IsEmptyElementMarkup(text) || TokenKindOf(token) == kReferenceMarkup));
  if (once && !emittedOnce_.insert(TokenSerialOf(token)).second) return;
  EmitPrecedingTags(token);
  sentenceOutput_.push_back(token);
}

void HTMLAnnotator::EmitPrecedingTags(TokenValue token) {
  // The preceding tags are recorded under source tokens, so a translated word is looked up by its
  // source, and an end tag by the matched end of the innermost element on its path.
  TokenValue key = token;
  std::u16string_view text;
  std::u16string name;
  MarkupKind kind;
  bool markup = markupTags_->IsMarkupToken(token) && markupTags_->TokenText(token, text) &&
                markupTags_->ParseMarkup(text.data(), text.size(), &name, &kind);
  if (markup && kind == MarkupKind::kEnd) {
    std::vector<TokenValue> path;
    TokenValue endTag = 0;
    if (markupState_->GetElementPath(token, path) && !path.empty() && markupState_->FindMatchedEnd(path.back(), endTag))
      key = endTag;
  } else if (!markup) {
    FindSourceToken(token, key);
  }
  std::vector<TokenValue> tags;
  if (!markupState_->CollectPrecedingTags(key, tags)) return;
  // A tag comes out before the first word it precedes only.
  for (TokenValue tag : tags)
    if (emittedOnce_.insert(TokenSerialOf(tag)).second) sentenceOutput_.push_back(tag);
}

void HTMLAnnotator::PlaceLeftoverMarkup(TokenValue end) {
  std::vector<TokenValue> source = markupState_->GetSentenceTokens(end);
  // Markup that does not parse (a stray "<" that the tokenizer took for a tag, "< b and c >") is
  // placed too: it is the page's text, so it comes out escaped ("&lt; b and c &gt;").
  std::vector<TokenValue> markup;
  for (TokenValue token : source) {
    if (IsParsedMarkup(token)) {
      markup.push_back(token);
    } else if (IsUnparsedMarkup(token)) {
      std::u16string text(Texts()->TextOf(token));
      // The escaped text replaces the token's text in the shared table, under the same id.
      if (EscapeWithCharRefs(*markupTags_, text)) Texts()->SetText(token, text);
      markup.push_back(token);
    }
  }
  if (markup.empty()) return;
  std::vector<TokenValue> leftovers = Minus(markup, sentenceOutput_);
  // Counts the leftovers put in front, so that they keep their source order: the first goes to
  // position 0, the second to 1.
  size_t front = 0;
  for (TokenValue leftover : leftovers) {
    // Markup that came out with an earlier sentence (a tag before a word) is not repeated.
    if (!emittedOnce_.insert(TokenSerialOf(leftover)).second) continue;
    // A leftover goes in front unless a source token before it has visible text; parsed markup and
    // blanks do not count. In "<p> <a>word<br>", a leftover <a> goes in front and a leftover <br>
    // goes last.
    bool beforeText = true;
    for (TokenValue t : source) {
      if (SameSerial(t, leftover)) break;
      if (IsParsedMarkup(t)) continue;
      std::u16string_view text;
      if (markupTags_->TokenText(t, text) &&
          !std::all_of(text.begin(), text.end(), [](char16_t unit) { return zr::iswspace(unit); }))
        beforeText = false;
    }
    if (beforeText)
      sentenceOutput_.insert(sentenceOutput_.begin() + static_cast<std::ptrdiff_t>(front++), leftover);
    else
      sentenceOutput_.push_back(leftover);
  }
}
