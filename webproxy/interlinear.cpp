// The interlinear page.
#include "webproxy/interlinear.h"

#include "engine/markup/html_tag_translator.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_kinds.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/char_types.h"

namespace {

// Merges two token streams into one page: the translation, pulled from the previous stage, and the
// page's own text, which is tokenized a second time from the characters the engine read. NextToken
// collects translated text until a breaking tag, then AdvanceSourceToBreak reads the page up to
// the matching break. Page tokens are written first, and the translation follows in its own font
// block. Breaks that find no partner wait on two stacks with the text before them. All output
// passes through Emit, which tracks the state that decides where a block may open.
bool ParseTag(const SGMLMarkupTags& tags, std::u16string_view text, std::u16string& name, MarkupKind& kind) {
  return !text.empty() && tags.ParseMarkup(text.data(), text.size(), &name, &kind);
}

}  // namespace

TokenValue ProxySourceProducer::NextToken(TokenValue& token) {
  // The buffer is refilled only when used up. If the source has no more text, the buffer stays
  // empty and the EOF token is returned below.
  if (read_ == buffer_.size()) {
    buffer_.clear();
    read_ = 0;
    std::u16string more;
    if (source_.GetMoreSrcText(more)) buffer_ = std::move(more);
  }
  if (read_ == buffer_.size()) return token = Context()->NewTokenId(kEOF);
  token = Context()->NewTokenId(kWord);
  Texts()->SetText(token, &buffer_[read_++], 1);
  return token;
}

ProxyShowBothFormatter::ProxyShowBothFormatter(SGMLMarkupTags& tags, ProxyTranslationSource& source)
    : tags_(tags), sourceCharacters_(source) {}

// Runs at the first token rather than in the constructor, because it needs this stage's context
// and text table. Sharing the table lets Matches read page tokens and translation tokens alike
// through Texts().
void ProxyShowBothFormatter::EnsureSourceTokenizer() {
  if (sourceTokens_) return;
  sourceCharacters_.SetContext(Context());
  sourceCharacters_.SetTokenTextTable(Texts());
  sourceTokens_ = std::make_unique<SGMLTokenizer>(&sourceCharacters_, &tags_, Context(), Texts());
}

bool ProxyShowBothFormatter::IsMarkup(TokenValue token) const {
  int kind = Kind(token);
  return kind == kStartMarkup || kind == kEndMarkup || kind == kReferenceMarkup;
}

int ProxyShowBothFormatter::ParsedKind(TokenValue token) const {
  if (!IsMarkup(token)) return -1;
  std::u16string_view text = Texts()->TextOf(token);
  std::u16string name;
  MarkupKind kind;
  if (!ParseTag(tags_, text, name, kind)) return -1;
  // References, declarations and nameless markup share 0, so the translation's references are kept
  // with its text while its start and end tags are not.
  if (kind == MarkupKind::kReference || tags_.IsDeclaration(text) || name.empty()) return 0;
  return kind == MarkupKind::kStart ? 1 : 2;
}

const MarkupTagInfo* ProxyShowBothFormatter::Record(TokenValue token) const {
  if (!IsMarkup(token)) return nullptr;
  std::u16string_view text = Texts()->TextOf(token);
  return text.empty() ? nullptr : tags_.FindTagEntry(text);
}

bool ProxyShowBothFormatter::IsTranslationBreak(TokenValue token) const {
  if (Kind(token) == kNoTranslate) return true;
  const MarkupTagInfo* record = Record(token);
  return record && record->breaking;
}

bool ProxyShowBothFormatter::IsSourceBreak(TokenValue token) const {
  const MarkupTagInfo* record = Record(token);
  // A dontCopy tag is no break here, since breaks are emitted directly. It goes into a run
  // instead, where EmitSourceTokens drops it.
  return record && record->breaking && !record->dontCopy;
}

bool ProxyShowBothFormatter::Matches(TokenValue source, TokenValue translation) const {
  if (Kind(source) != Kind(translation)) return false;
  std::u16string sourceName, translationName;
  MarkupKind sourceKind, translationKind;
  bool sourceParsed = IsMarkup(source) && ParseTag(tags_, Texts()->TextOf(source), sourceName, sourceKind);
  bool translationParsed =
      IsMarkup(translation) && ParseTag(tags_, Texts()->TextOf(translation), translationName, translationKind);
  if (sourceParsed && translationParsed && ParsedKind(source) == ParsedKind(translation) &&
      tags_.IsSameTag(Texts()->TextOf(source), Texts()->TextOf(translation)))
    return true;
  // A page end tag also matches a different end tag in the translation when its element cannot
  // contain that tag.
  return Kind(source) == kEndMarkup && sourceParsed && !sourceName.empty() &&
         !tags_.CanContain(std::u16string_view(sourceName), translation);
}

bool ProxyShowBothFormatter::TagNameIs(TokenValue token, std::u16string_view name) const {
  return IsMarkup(token) && tags_.TagNameIs(Texts()->TextOf(token), name);
}

TokenValue ProxyShowBothFormatter::NextToken(TokenValue& token) {
  EnsureSourceTokenizer();
  // Many tokens only add to the pending runs or are dropped, so reading goes on until something is
  // queued. Finish queues the end token, which ends the loop at the latest.
  while (queue_.empty()) {
    TokenValue t;
    GetSource()->NextToken(t);
    int kind = Kind(t);
    // The order of these tests matters. Breaks are taken before other tags are discarded, and
    // declarations before the test for kind 0, which would otherwise keep them as text.
    if (kind == kEOF)
      Finish(t);
    else if (IsTranslationBreak(t))
      HandleBreak(t);
    else if (IsMarkup(t) && tags_.IsDeclaration(Texts()->TextOf(t)))
      continue;  // the page's own declaration (<!DOCTYPE ...>) stands; the translation's would repeat it
    else if (ParsedKind(t) == 0)
      pendingTranslation_.push_back(t);
    else if (ParsedKind(t) > 0 || kind == kIgnoredEndOfSentence)
      continue;  // the translation's own tags between breaks stay out: the page's tags stand
    else
      pendingTranslation_.push_back(t);
  }
  token = queue_.front();
  queue_.pop_front();
  return token;
}

void ProxyShowBothFormatter::HandleBreak(TokenValue token) {
  // False means the break was stacked or the page has ended, so the translated text must stay
  // pending.
  if (!AdvanceSourceToBreak(token)) return;
  EmitPendingTranslation();
  Emit(token);
}

// Looks for the page break that belongs to a translation break, first among the stacked page
// breaks, then by reading on. On true the page text before it has been emitted but not the break
// itself, which the caller emits.
bool ProxyShowBothFormatter::AdvanceSourceToBreak(TokenValue token) {
  for (size_t i = 0; i < sourceStack_.size(); ++i) {
    if (Matches(sourceStack_[i].breakToken, token)) {
      FlushSourceStackUpTo(i);
      return true;
    }
  }
  for (;;) {
    TokenValue s;
    sourceTokens_->NextToken(s);
    // At the end of the page the translation's break is not kept; the text before it stays pending
    // for a later flush.
    if (Kind(s) == kEOF) return false;
    if (!IsSourceBreak(s)) {
      pendingSource_.push_back(s);
      continue;
    }
    if (Matches(s, token)) {
      EmitSourceTokens(pendingSource_);
      return true;
    }
    size_t j = 0;
    while (j < translationStack_.size() && !Matches(s, translationStack_[j].breakToken)) ++j;
    // The page has reached a break the translation passed earlier. The text up to there is written
    // out with the page's break, and the search for the current token goes on.
    if (j < translationStack_.size()) {
      FlushTranslationStackUpTo(j);
      Emit(s);
      continue;
    }
    // Neither break has a partner yet. Each is stored with the text before it, so a later break on
    // either side can still match it.
    translationStack_.push_back({token, std::move(pendingTranslation_)});
    sourceStack_.push_back({s, std::move(pendingSource_)});
    pendingTranslation_.clear();
    pendingSource_.clear();
    return false;
  }
}

void ProxyShowBothFormatter::FlushSourceStackUpTo(size_t i) {
  for (size_t k = 0; k <= i; ++k) {
    EmitSourceTokens(sourceStack_[k].run);
    // The matched break is left out because HandleBreak emits the translation's token in its
    // place. With i = 1 the output is run 0, break 0, run 1, then the translation.
    if (k < i) Emit(sourceStack_[k].breakToken);
  }
  sourceStack_.erase(sourceStack_.begin(), sourceStack_.begin() + static_cast<ptrdiff_t>(i + 1));
  EmitPendingTranslation();
}

void ProxyShowBothFormatter::FlushTranslationStackUpTo(size_t j) {
  // Page text goes out before its translation, including what was read since the last stacked
  // break.
  FlushSourceStack();
  bool open = false;
  for (size_t k = 0; k <= j; ++k) {
    // The block opens at the first run with something to show, so blank runs alone create no empty
    // coloured line. The stacked translation breaks are not emitted.
    if (!open && HasVisibleText(translationStack_[k].run)) {
      OpenTranslationBlock();
      open = true;
    }
    EmitTranslationTokens(translationStack_[k].run);
  }
  translationStack_.erase(translationStack_.begin(), translationStack_.begin() + static_cast<ptrdiff_t>(j + 1));
  if (open) CloseTranslationBlock();
}

void ProxyShowBothFormatter::FlushSourceStack() {
  for (Stacked& entry : sourceStack_) {
    EmitSourceTokens(entry.run);
    Emit(entry.breakToken);
  }
  sourceStack_.clear();
  EmitSourceTokens(pendingSource_);
}

// Joins the stacked runs and the pending one into a single block. Everything is emptied, so a
// second call, as after FlushSourceStackUpTo, adds nothing.
void ProxyShowBothFormatter::EmitPendingTranslation() {
  bool open = false;
  auto emitRun = [&](Run& run) {
    if (!open && HasVisibleText(run)) {
      OpenTranslationBlock();
      open = true;
    }
    EmitTranslationTokens(run);
  };
  for (Stacked& entry : translationStack_) emitRun(entry.run);
  translationStack_.clear();
  emitRun(pendingTranslation_);
  if (open) CloseTranslationBlock();
}

// Reads the page to its end so that text after the last matched break is not lost, then writes the
// remaining translation. The translation's own end token closes the output; the page's is dropped.
void ProxyShowBothFormatter::Finish(TokenValue end) {
  for (;;) {
    TokenValue s;
    sourceTokens_->NextToken(s);
    if (Kind(s) == kEOF) break;
    pendingSource_.push_back(s);
  }
  FlushSourceStack();
  EmitPendingTranslation();
  Emit(end);
}

void ProxyShowBothFormatter::EmitSourceTokens(Run& run) {
  for (TokenValue token : run) {
    const MarkupTagInfo* record = Record(token);
    if (record && record->dontCopy) continue;
    Emit(token);
  }
  run.clear();
}

void ProxyShowBothFormatter::EmitTranslationTokens(Run& run) {
  // Markup that could not be parsed is dropped here; NextToken lets it into the run because its
  // kind is -1.
  for (TokenValue token : run)
    if (ParsedKind(token) == 0 || (!IsMarkup(token) && IsTextTokenKind(Kind(token)))) Emit(token);
  run.clear();
}

bool ProxyShowBothFormatter::HasVisibleText(const Run& run) const {
  for (TokenValue token : run) {
    int kind = Kind(token);
    // A character reference counts as visible without a look at which character it names.
    if (ParsedKind(token) == 0) return true;
    if (IsMarkup(token) || !IsTextTokenKind(kind)) continue;
    if (kind == kNewline || kind == kSpace || kind == kTab) continue;
    if (kind != kWord) return true;
    std::u16string_view text = Texts()->TextOf(token);
    if (text.empty()) return true;
    for (char16_t c : text)
      if (!iswspace(static_cast<wint_t>(c))) return true;
  }
  return false;
}

void ProxyShowBothFormatter::OpenTranslationBlock() {
  if (!inBody_) return;
  // Inside a SELECT no line break is added, and none is needed right after a P or BR tag.
  if (outsideSelect_ && lastNotPOrBr_) EmitNew(kStartMarkup, u"<BR>");
  EmitNew(kStartMarkup, u"<FONT COLOR=\"#803030\">");
}

void ProxyShowBothFormatter::CloseTranslationBlock() {
  if (inBody_) EmitNew(kEndMarkup, u"</FONT>");
}

void ProxyShowBothFormatter::EmitNew(int kind, std::u16string_view text) {
  TokenValue token = Context()->NewTokenId(kind);
  Texts()->SetText(token, text);
  Emit(token);
}

void ProxyShowBothFormatter::Emit(TokenValue token) {
  // Once the first token that does not belong to the head has passed, inBody_ stays true for the
  // rest of the page.
  if (!inBody_ && !TokenBelongsToHead(tags_, token)) inBody_ = true;
  // Markup that a SELECT cannot contain ends it as well, so a missing end tag does not hold back
  // line breaks for the rest of the page.
  if (outsideSelect_) {
    if (Kind(token) == kStartMarkup && TagNameIs(token, u"SELECT")) outsideSelect_ = false;
  } else if ((Kind(token) == kEndMarkup && TagNameIs(token, u"SELECT")) ||
             (IsMarkup(token) && !tags_.CanContain(std::u16string_view(u"SELECT"), token))) {
    outsideSelect_ = true;
  }
  lastNotPOrBr_ = !(TagNameIs(token, u"P") || TagNameIs(token, u"BR"));
  queue_.push_back(token);
}

// The returned pointer is owned by this object, which must outlive the chain using it. Another
// call destroys the formatter handed out before.
std::vector<Filter*> InterlinearStages::Stages(SGMLMarkupTags& tags) {
  formatter_ = std::make_unique<ProxyShowBothFormatter>(tags, *source_.Get());
  return {formatter_.get()};
}
