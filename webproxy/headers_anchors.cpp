// The stages of the headings-and-anchors page.
#include "webproxy/headers_anchors.h"

#include "engine/markup/html_tag_translator.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_kinds.h"
#include "engine/stream/token_text_table.h"
#include "webproxy/background_translation.h"
#include "platform/com/com_error.h"

namespace {

// The low byte of a token is its kind; the filters below also clear just that byte to mark a
// stored token as absent.
int KindOf(TokenValue token) { return static_cast<int>(token & 0xFF); }

bool IsMarkupKind(int kind) { return kind == kStartMarkup || kind == kEndMarkup; }

}  // namespace

// Tries the interfaces from newest to oldest and calls only the first one present; a failing call
// is not repeated on an older one.
std::u16string TranslateTextSynchronously(IDispatch* engine, const std::u16string& text) {
  TranslationEngineInterfaces set = MakeTranslationEngineInterfaces(engine);
  BSTR source = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  BSTR translated = nullptr;
  HRESULT hr = set.engine3   ? set.engine3->Translate(source, &translated)
               : set.engine2 ? set.engine2->Translate(source, &translated)
               : set.engine1 ? set.engine1->Translate(source, &translated)
                             : E_NOINTERFACE;
  // Freed before the check, because ThrowIfFailed may leave the function.
  SysFreeString(source);
  zr::ThrowIfFailed(hr);
  // A null BSTR is a valid empty string, so success without a text yields an empty result.
  std::u16string result(translated ? translated : u"", translated ? SysStringLen(translated) : 0);
  SysFreeString(translated);
  return result;
}

// Loops until a token may pass, so a run of dropped tags costs the caller one call. Tokens that
// are not markup, have no text or are not in the tag table pass.
TokenValue HTMLHandADontCopyFilter::NextToken(TokenValue& token) {
  for (;;) {
    GetSource()->NextToken(token);
    if (!IsMarkupKind(KindOf(token))) return token;
    std::u16string_view text = Texts()->TextOf(token);
    if (text.empty()) return token;
    const MarkupTagInfo* entry = tags_.FindTagEntry(text);
    if (!entry || (!entry->dontCopy && !tags_.HasDontCopyAttributes(text))) return token;
  }
}

bool HTMLHeadersAndAnchorsFilter::IsMarkupWithText(TokenValue token) const {
  return IsMarkupKind(KindOf(token)) && !Texts()->TextOf(token).empty();
}

// Returns a held token first, then watches for the end of an open region, and otherwise looks for
// a start tag that opens one. "<H2>Hi</H2>" leaves as "<H2>", StartTranslating, "Hi",
// StopTranslating, "</H2>".
TokenValue HTMLHeadersAndAnchorsFilter::NextToken(TokenValue& token) {
  if (pending_ & 0xFF) {
    token = pending_;
    pending_ &= ~TokenValue{0xFF};
    return token;
  }
  GetSource()->NextToken(token);
  if (open_ & 0xFF) {
    bool close;
    if (IsMarkupWithText(open_) && IsMarkupWithText(token) &&
        tags_.IsMatchingEndTag(Texts()->TextOf(open_), Texts()->TextOf(token)))
      close = true;
    else if (!IsMarkupKind(KindOf(open_)) || !IsMarkupKind(KindOf(token)))
      return token;
    else
      close = !IsMarkupWithText(open_) || !IsMarkupWithText(token) ||
              !tags_.CanContain(Texts()->TextOf(open_), Texts()->TextOf(token));
    if (close) {
      // The closing tag waits for the next call so that StopTranslating, and with it the
      // translation, comes before it.
      pending_ = token;
      open_ &= ~TokenValue{0xFF};
      return token = Context()->NewTokenId(kStopTranslating);
    }
    return token;
  }
  static const char16_t* const kNames[] = {u"A", u"DT", u"H1", u"H2", u"H3", u"H4", u"H5", u"H6", u"TITLE"};
  if (KindOf(token) == kStartMarkup && IsMarkupWithText(token)) {
    std::u16string_view text = Texts()->TextOf(token);
    for (const char16_t* name : kNames) {
      if (!tags_.TagNameIs(text, name)) continue;
      open_ = token;
      pending_ = Context()->NewTokenId(kStartTranslating);
      break;
    }
  }
  return token;
}

TokenValue TranslationEngineInlineFilter::NewToken(int kind, std::u16string_view text) {
  TokenValue token = Context()->NewTokenId(kind);
  Texts()->SetText(token, text);
  return token;
}

void TranslationEngineInlineFilter::TranslateCollected() {
  std::u16string text;
  // Emptying the member first lets the next region start afresh even when the translation fails.
  text.swap(collected_);
  try {
    // Runs before anything is queued, so a failing engine leaves no FONT tag behind.
    std::u16string translation = TranslateTextSynchronously(engine_.Get(), text);
    // Before the body, as in TITLE, a tag would show up as plain text.
    if (inBody_) queue_.push_back(NewToken(kStartMarkup, u"<FONT COLOR=\"#803030\">"));
    queue_.push_back(NewToken(kSpace, u" "));
    queue_.push_back(NewToken(kWord, translation));
    if (inBody_) queue_.push_back(NewToken(kEndMarkup, u"</FONT>"));
  } catch (...) {
    // The region stays untranslated; the page goes on.
  }
}

// Reads on until something is queued, since the region markers are consumed here and may yield no
// token. Text is queued as it arrives and only copied for the engine, so the original precedes its
// translation.
TokenValue TranslationEngineInlineFilter::NextToken(TokenValue& token) {
  while (queue_.empty()) {
    TokenValue next;
    GetSource()->NextToken(next);
    int kind = KindOf(next);
    if (kind == kEOF) {
      // An element the page never closed: what it collected is translated before the end.
      bool open = depth_ > 0;
      depth_ = 0;
      if (open) TranslateCollected();
      queue_.push_back(next);
    } else if (kind == kStopTranslating) {
      // The depth check ignores a stop marker without a start.
      if (depth_ > 0 && --depth_ == 0) TranslateCollected();
    } else if (kind == kStartTranslating) {
      ++depth_;
    } else {
      // Never reset: the first token that does not belong to the head switches the colouring on
      // for the rest of the page.
      if (!inBody_ && !TokenBelongsToHead(tags_, next)) inBody_ = true;
      if (depth_ > 0 && IsTextTokenKind(kind) && kind != kNewline && kind != kSpace && kind != kTab)
        collected_ += Texts()->TextOf(next);
      queue_.push_back(next);
    }
  }
  token = queue_.front();
  queue_.pop_front();
  return token;
}

// The order matters: dropped tags can neither open nor close a region, and the last stage needs
// the markers of the second. The chain owns the filters, so the returned pointers hold until it is
// destroyed or Stages runs again; tags is kept by reference and must outlive them.
std::vector<Filter*> HTMLHandAChain::Stages(SGMLMarkupTags& tags) {
  dontCopy_ = std::make_unique<HTMLHandADontCopyFilter>(tags);
  regions_ = std::make_unique<HTMLHeadersAndAnchorsFilter>(tags);
  translations_ = std::make_unique<TranslationEngineInlineFilter>(tags, engine_.Get());
  return {dontCopy_.get(), regions_.get(), translations_.get()};
}
