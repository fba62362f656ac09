// The stages of the page pipelines and the untranslated page.
#include "webproxy/page_pipeline.h"

#include "engine/markup/markup_scheme_reader.h"
#include "engine/markup/markup_token_kinds.h"
#include "engine/markup/sgml_tokenizer.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/code_pages.h"
#include "webproxy/html_tag.h"
#include "webproxy/proxy_strings.h"
#include "webproxy/start_of_body_filter.h"

// Pulls a page through a chain of stages to the browser, one token at a time. The consumer's loop
// drives it: each token it asks for comes through the tokenizer, the extra stages, the
// start-of-body filter and the charset rewriter, in that order. The stages share one id allocator
// and one text table: a token holds its kind in its low byte, and its text is looked up in the
// table. The response head is written and flushed before any of the body is read.
TokenValue UNICODESimpleURLFetcherProducer::NextToken(TokenValue& token) {
  if (!ended_ && position_ == piece_.size()) {
    piece_ = decoder_.ReadText();
    position_ = 0;
    // An empty piece is the decoder's end mark; ended_ keeps it from being asked again, and later
    // calls go on giving EOF.
    ended_ = piece_.empty();
  }
  if (ended_) return token = Context()->NewTokenId(kEOF);
  token = Context()->NewTokenId(kWord);
  // Each token holds one UTF-16 unit, so a surrogate pair is split over two.
  Texts()->SetText(token, &piece_[position_++], 1);
  return token;
}

namespace {

bool ContainsNoCaseWide(const std::u16string& text, std::u16string_view part) {
  std::u16string lower = text;
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  std::u16string lowerPart(part);
  for (char16_t& c : lowerPart)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return lower.find(lowerPart) != std::u16string::npos;
}

}  // namespace

std::u16string MetaCharsetRewriter::RewriteMetaCharset(const std::u16string& text) const {
  if (!tags_.TagNameIs(text, u"META") || !ContainsNoCaseWide(text, u"HTTP-EQUIV") ||
      !ContainsNoCaseWide(text, u"Content-Type"))
    return text;
  WideHTMLTag tag(text);
  const std::u16string* content = tag.Find(u"CONTENT");
  if (!content) return text;
  // The search needs an upper-cased copy, and the kept parts of the value are written back from
  // it, so they come out in capitals.
  std::u16string value = *content;
  for (char16_t& c : value)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  size_t at = value.find(u"CHARSET");
  if (at == std::u16string::npos) {
    // Without a charset the whole old value is replaced, not added to.
    tag.Set(u"CONTENT", u"\"text/html; charset=" + charsetName_ + u"\"");
  } else {
    // Steps over CHARSET (7 characters), then blanks and an optional '='. In TEXT/HTML;
    // CHARSET=EUC-JP, at is 11, i goes from 18 to 19 and the name ends at 25, which gives
    // TEXT/HTML; CHARSET=utf-8.
    size_t i = at + 7;
    auto skipBlanks = [&] {
      while (i < value.size() && (value[i] == u' ' || value[i] == u'\t')) ++i;
    };
    skipBlanks();
    if (i < value.size() && value[i] == u'=') ++i;
    skipBlanks();
    // A space or quote ends the old name, so a closing quote is kept. When nothing follows the
    // '=', end equals i and the new name is simply inserted.
    size_t end = value.find_first_of(u" '\"", i);
    if (end == std::u16string::npos) end = value.size();
    tag.Set(u"CONTENT", value.substr(0, i) + charsetName_ + value.substr(end));
  }
  return tag.ToString();
}

TokenValue MetaCharsetRewriter::NextToken(TokenValue& token) {
  GetSource()->NextToken(token);
  if ((token & 0xFF) != kStartMarkup) return token;
  std::u16string text(Texts()->TextOf(token));
  std::u16string rewritten = RewriteMetaCharset(text);
  if (rewritten == text) return token;
  // A changed tag gets a fresh id, so the text stored for the original token stays as it was.
  token = Context()->NewTokenId(kStartMarkup);
  Texts()->SetText(token, rewritten);
  return token;
}

bool SocketTerminalConsumer::ConsumeNext() {
  TokenValue token;
  GetSource()->NextToken(token);
  if ((token & 0xFF) == kEOF) {
    // A high surrogate still held at the end has no partner left to come, so U+FFFD is written for
    // it.
    if (pendingHighSurrogate_) writer_.Write("\xEF\xBF\xBD");
    pendingHighSurrogate_ = 0;
    return false;
  }
  const WCHAR* text;
  size_t length;
  // Returns before the held surrogate is touched, so a token without text between two halves does
  // not part them.
  if (!Texts()->FindText(token, &text, &length) || length == 0) return true;
  std::u16string units;
  if (pendingHighSurrogate_) units += pendingHighSurrogate_;
  units.append(text, length);
  pendingHighSurrogate_ = 0;
  // A surrogate pair may come in two tokens: hold a high surrogate back for its partner.
  if (units.back() >= 0xD800 && units.back() <= 0xDBFF) {
    pendingHighSurrogate_ = units.back();
    units.pop_back();
  }
  // U+1F600 comes as D83D, which is held and leaves units empty, then as DE00, and both are
  // written together as F0 9F 98 80.
  if (!units.empty()) writer_.Write(zr::Utf16ToUtf8(units));
  return true;
}

HTTPMessage MakePageResponseHeader(const HTTPMessage& response) {
  HTTPMessage head = response;
  // This header and the next describe the body as the origin sent it, not the rewritten one.
  head.RemoveHeader("content-length");
  head.RemoveHeader("transfer-encoding");
  std::string type = response.GetHeader("content-type");
  if (response.HasHeader("content-type")) {
    // Every page the proxy writes is UTF-8 and says so.
    head.SetHeader("content-type", type.substr(0, type.find(';')) + ";charset=UTF-8");
  }
  return head;
}

void WriteResponseHead(AbstractBufferedWriteSocketWrapper& writer, const HTTPMessage& response) {
  writer.Write(response.firstLine);
  writer.Write("\r\n");
  response.WriteHeaders(writer);
  writer.Write("\r\n");
}

void RunPageChain(Producer& characters, const std::u16string& script, const PageAddresses& addresses,
                  AbstractBufferedWriteSocketWrapper& writer, PageStages* extraStages) {
  TokenIdAllocator allocator;
  TokenTextTable texts;
  SGMLMarkupTags tags;
  RegisterMarkupTokenKinds();
  MarkupSchemeReader().LoadScheme(tags, MakeBuiltinLocator("HTMLMarkup"), &texts, nullptr);

  SGMLTokenizer tokenizer(&characters, &tags, &allocator, &texts);
  webproxy::HTMLStartOfBodyFilter startOfBody(tags);
  // The label every page gets: the bytes are UTF-8, whatever name the charset table prefers.
  MetaCharsetRewriter charsets(tags, u"utf-8");
  SocketTerminalConsumer consumer(writer);
  // The character producer is wired too, since its NextToken needs the allocator and the texts.
  for (Producer* stage : {&characters, static_cast<Producer*>(&tokenizer), static_cast<Producer*>(&startOfBody),
                          static_cast<Producer*>(&charsets)}) {
    stage->SetContext(&allocator);
    stage->SetTokenTextTable(&texts);
  }
  // Points to the last stage so far: with extra stages A and B, the start-of-body filter ends up
  // reading from B.
  Producer* tokens = &tokenizer;
  if (extraStages) {
    for (Filter* stage : extraStages->Stages(tags)) {
      stage->SetContext(&allocator);
      stage->SetTokenTextTable(&texts);
      stage->SetSource(tokens);
      tokens = stage;
    }
  }
  startOfBody.SetSource(tokens);
  charsets.SetSource(&startOfBody);
  consumer.SetSource(&charsets);
  consumer.SetTokenTextTable(&texts);

  startOfBody.SetStartOfBodyText(script);
  startOfBody.SetDocumentURL(addresses.documentURL);
  startOfBody.SetProxyURLPrefix(addresses.proxyAddress);
  startOfBody.SetFrameMarker(addresses.frameMarker);
  startOfBody.SetModePrefix(addresses.modePrefix);

  writer.SetFlushThreshold(128);
  while (consumer.ConsumeNext()) {
  }
  writer.Flush();
}

void SendPageWithCommandScript(ResponseBodySource& fetcher, const HTTPMessage& response, const std::u16string& script,
                               const PageAddresses& addresses, AbstractBufferedWriteSocketWrapper& writer,
                               PageStages* extraStages) {
  WriteResponseHead(writer, MakePageResponseHeader(response));
  writer.Flush();
  // -1 means no limit. The clamp below keeps a huge content-length from turning negative in the
  // cast.
  long long expected = -1;
  if (response.HasHeader("content-length"))
    expected = static_cast<long long>(
        std::min<unsigned long long>(LeadingDecimal(response.GetHeader("content-length")), 0x7FFFFFFFFFFFFFFFull));
  PageTextDecoder decoder(fetcher, expected);
  // Must come before the first ReadText, which looks for a META charset only while the code page
  // is not known.
  if (decoder.TakeHeaderCharset(response)) decoder.MarkCodePageKnown();
  UNICODESimpleURLFetcherProducer producer(decoder);
  RunPageChain(producer, script, addresses, writer, extraStages);
}
