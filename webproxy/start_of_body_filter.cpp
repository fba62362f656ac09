// The start-of-body stage.
#include "webproxy/start_of_body_filter.h"

#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/code_pages.h"
#include "webproxy/command_bar.h"
#include "webproxy/html_tag.h"

namespace {

// Pulls tokens from the source stage and passes them on through output_ in three phases. Prologue
// tokens go straight on; head tokens wait in held_ until a BASE tag, the start of the body or the
// end of input settles what goes before them; body tokens follow one at a time, with frame sources
// and in-page anchors rewritten. New text is written into the shared text table under a token's
// id, so queued tokens pick it up. The setters' values are read as tokens arrive and must be in
// place before the tokens that need them are pulled.
bool IsLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && c < 0x2000);
}

bool StartsWithNoCase(const std::u16string& s, std::u16string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t a = s[i], b = prefix[i];
    if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
    if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b - u'A' + u'a');
    if (a != b) return false;
  }
  return true;
}

// Text put inside a double-quoted attribute value.
std::u16string EscapeAttribute(const std::u16string& text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'"')
      out += u"&quot;";
    else if (c == u'<')
      out += u"&lt;";
    else if (c == u'>')
      out += u"&gt;";
    else
      out += c;
  }
  return out;
}

}  // namespace

namespace webproxy {

std::u16string EscapeURLForProxy(const std::u16string& address) {
  static const std::u16string_view kSchemes[] = {u"ftp:",    u"gopher:", u"http:",   u"mailto:", u"news:",
                                                 u"telnet:", u"rlogin:", u"tn3270:", u"wais:",   u"file:"};
  // Stays 0 when no known scheme matches, and then the whole address goes through the escaping
  // below.
  size_t start = 0;
  for (std::u16string_view scheme : kSchemes) {
    if (StartsWithNoCase(address, scheme)) {
      start = scheme.size();
      break;
    }
  }
  std::u16string out = address.substr(0, start);
  for (size_t i = start; i < address.size(); ++i) {
    char16_t c = address[i];
    if (c == u'\\') {
      out += u'/';
    } else if (c == u' ' || c == u'%' || c == u'.' || c == u'/' || c == u'_' || c == u':' || c == u'!' ||
               IsLetterOrDigit(c)) {
      out += c;
    } else {
      // A 16-bit unit gives at most four digits, so the longest result is '%', four digits and the
      // zero byte, six in all: '?' becomes "%3F", U+3042 becomes "%3042".
      char hex[8];
      snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned>(c));
      for (const char* h = hex; *h; ++h) out += static_cast<char16_t>(*h);
    }
  }
  return out;
}

void HTMLStartOfBodyFilter::SetDocumentURL(const std::u16string& address) {
  documentURL_.clear();
  if (!address.empty()) documentURL_ = StartsWithNoCase(address, u"http://") ? address : u"http://" + address;
}

std::u16string HTMLStartOfBodyFilter::TextOf(TokenValue token) const {
  return std::u16string(Texts() ? Texts()->TextOf(token) : std::u16string_view());
}

TokenValue HTMLStartOfBodyFilter::NewMarkup(const std::u16string& text) {
  TokenValue token = Context()->NewTokenId(kStartMarkup);
  Texts()->SetText(token, text);
  return token;
}

void HTMLStartOfBodyFilter::EmitNewline() {
  TokenValue token = Context()->NewTokenId(kNewline);
  Texts()->SetText(token, u"\n");
  output_.push_back(token);
}

// Moves the held head tokens to the output in their order. A BASE is put before them only when the
// caller asks for it, none has been handled yet and the document's address is known, so a page
// gets at most one inserted.
void HTMLStartOfBodyFilter::ReleaseHeld(bool insertBase) {
  if (insertBase && !baseDone_ && !documentURL_.empty()) {
    EmitNewline();
    output_.push_back(NewMarkup(u"<BASE HREF=\"" + EscapeAttribute(documentURL_) + u"\">"));
    EmitNewline();
    // Under this BASE a bare "#part" would lead to the origin server, so from now on RewriteLinks
    // puts the proxied page's address before such anchors.
    linksEnabled_ = true;
    baseDone_ = true;
  }
  for (TokenValue held : held_) output_.push_back(held);
  held_.clear();
}

// Takes over the page's own BASE, which the caller has already put last in held_. An HREF in it
// replaces documentURL_, so relative frame sources resolve as the page wants; linksEnabled_ is not
// set in that case.
void HTMLStartOfBodyFilter::HandleBase(TokenValue token) {
  std::u16string text = TextOf(token);
  WideHTMLTag tag(text);
  baseDone_ = true;
  if (const std::u16string* href = tag.Find(u"HREF")) {
    if (!documentURL_.empty()) {
      std::u16string value = *href;
      // Find gives the value as written, quotes included; a matching pair is taken off to leave
      // the bare address.
      if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
      documentURL_ = value;
    }
  } else if (!documentURL_.empty() && text.size() >= 6) {
    Texts()->SetText(token, text.substr(0, 6) + u"HREF=\"" + EscapeAttribute(documentURL_) + u"\" " + text.substr(6));
    linksEnabled_ = true;
  }
  ReleaseHeld(false);
}

// Besides the end of HEAD and the start of BODY, markup that the tag table does not allow inside
// HEAD starts the body, which covers pages that leave both tags out. Plain text never does; it is
// held until such markup or the end of input.
bool HTMLStartOfBodyFilter::BodyStartsAt(TokenValue token) const {
  if (!tags_.IsMarkupToken(token)) return false;
  std::u16string text = TextOf(token);
  if (text.empty()) return false;
  std::u16string name;
  MarkupKind kind;
  if (!tags_.ParseMarkup(text.data(), text.size(), &name, &kind)) return false;
  UppercaseWString(name);
  if (kind == MarkupKind::kEnd && name == u"HEAD") return true;
  if (kind == MarkupKind::kStart && name == u"BODY") return true;
  if (tags_.IsDeclaration(text) || name == u"HTML" || name == u"HEAD") return false;
  return !tags_.CanContain(u"<HEAD>", text);
}

TokenValue HTMLStartOfBodyFilter::RewriteLinks(TokenValue token) {
  if ((token & 0xFF) != kStartMarkup) return token;
  std::u16string text = TextOf(token);
  if (text.empty()) return token;
  std::u16string name;
  MarkupKind kind;
  if (!tags_.ParseMarkup(text.data(), text.size(), &name, &kind) || kind != MarkupKind::kStart) return token;
  UppercaseWString(name);
  std::u16string marker = frameMarker_ + modePrefix_;
  if ((name == u"FRAME" || name == u"IFRAME") && !marker.empty()) {
    AttributeSpan src = FindAttributeValue(text, u"SRC");
    if (src.found && src.length > 0) {
      std::u16string value = text.substr(src.start, src.length);
      std::u16string target;
      if (StartsWithNoCase(value, u"http://")) {
        target = value.substr(7);
      } else if (value[0] == u'/') {
        std::u16string host = pageAddress_;
        if (StartsWithNoCase(host, u"http://")) host = host.substr(7);
        host = host.substr(0, host.find(u'/'));
        size_t bar = host.find_last_of(u"|!");
        target = (bar == std::u16string::npos ? host : host.substr(bar + 1)) + value;
      } else {
        std::u16string directory = documentURL_;
        if (StartsWithNoCase(directory, u"http://")) directory = directory.substr(7);
        size_t slash = directory.rfind(u'/');
        directory = slash == std::u16string::npos ? directory + u"/" : directory.substr(0, slash + 1);
        target = directory + value;
      }
      // Markers before the real host in the target are dropped; the frame keeps the page's mode.
      size_t hostEnd = target.find(u'/');
      // The search stops at the first '/', so a '|' or '!' in the path is not taken for a marker.
      size_t bar = target.substr(0, hostEnd).find_last_of(u"|!");
      if (bar != std::u16string::npos) target = target.substr(bar + 1);
      std::u16string rewritten = u"http://" + zr::Utf8ToUtf16(BangAddress(zr::Utf16ToUtf8(marker + target)));
      Texts()->SetText(token,
                       text.substr(0, src.start) + EscapeAttribute(rewritten) + text.substr(src.start + src.length));
    }
  } else if (name == u"A" && linksEnabled_ && !pageAddress_.empty()) {
    AttributeSpan href = FindAttributeValue(text, u"HREF");
    if (href.found && href.length > 0 && text[href.start] == u'#')
      Texts()->SetText(token, text.substr(0, href.start) + EscapeAttribute(pageAddress_) + text.substr(href.start));
  }
  return token;
}

TokenValue HTMLStartOfBodyFilter::Emit(TokenValue token) {
  output_.push_back(token);
  return token;
}

TokenValue HTMLStartOfBodyFilter::NextToken(TokenValue& token) {
  // One round can queue several tokens; later calls hand those out before the source is read
  // again.
  while (output_.empty()) {
    TokenValue next;
    GetSource()->NextToken(next);
    if ((next & 0xFF) == kEOF) {
      // Input that ends before a body has started still gets its BASE and held tokens, ahead of
      // the end token.
      ReleaseHeld(true);
      output_.push_back(next);
      break;
    }
    if (bodyStarted_) {
      Emit(RewriteLinks(next));
      break;
    }
    bool markup = tags_.IsMarkupToken(next);
    if (inPrologue_) {
      std::u16string text = TextOf(next);
      // These are not held, so that an inserted BASE lands after the opening HTML and HEAD tags
      // instead of before them.
      if (!markup || tags_.IsDeclaration(text) || tags_.TagNameIs(text, u"HTML") || tags_.TagNameIs(text, u"HEAD")) {
        Emit(next);
        break;
      }
      inPrologue_ = false;
    }
    if (markup && (next & 0xFF) == kStartMarkup && tags_.TagNameIs(TextOf(next), u"BASE")) {
      held_.push_back(next);
      HandleBase(next);
      continue;
    }
    if (BodyStartsAt(next)) {
      ReleaseHeld(true);
      if (!startOfBodyText_.empty()) {
        EmitNewline();
        output_.push_back(NewMarkup(startOfBodyText_));
        EmitNewline();
        startOfBodyText_.clear();
      }
      bodyStarted_ = true;
      Emit(RewriteLinks(next));
      continue;
    }
    held_.push_back(next);
  }
  token = output_.front();
  output_.pop_front();
  return token;
}

}  // namespace webproxy
