// The stages of the page pipelines: the producer of a fetched page's characters, the META charset
// rewriter and the consumer that writes UTF-8 to the browser; and the untranslated ('E') page.
#pragma once

#include <string>
#include <vector>

#include "engine/markup/markup_tags.h"
#include "engine/stream/pipeline_stages.h"
#include "webproxy/page_text_decoder.h"
#include "webproxy/socket_writer.h"

// Hands out the page's characters, one Word token each (the tokenizer rebuilds text and markup
// from them), then EOF.
class UNICODESimpleURLFetcherProducer : public Producer {
 public:
  explicit UNICODESimpleURLFetcherProducer(PageTextDecoder& decoder) : decoder_(decoder) {}
  TokenValue NextToken(TokenValue& token) override;

 private:
  PageTextDecoder& decoder_;
  std::u16string piece_;
  size_t position_ = 0;
  bool ended_ = false;
};

// Rewrites the charset of META Content-Type tags to the charset the page is sent in.
class MetaCharsetRewriter : public Filter {
 public:
  MetaCharsetRewriter(const SGMLMarkupTags& tags, std::u16string charsetName)
      : tags_(tags), charsetName_(std::move(charsetName)) {}
  TokenValue NextToken(TokenValue& token) override;
  // The tag text with its CONTENT charset replaced (or a charset added); the text unchanged when
  // it is not a META Content-Type tag with a CONTENT.
  std::u16string RewriteMetaCharset(const std::u16string& text) const;

 private:
  const SGMLMarkupTags& tags_;
  std::u16string charsetName_;
};

// Writes the texts of its source's tokens to the browser in UTF-8 (tokens without text are
// dropped), sending whenever 128 bytes have gathered.
class SocketTerminalConsumer : public TerminalConsumer {
 public:
  explicit SocketTerminalConsumer(AbstractBufferedWriteSocketWrapper& writer) : writer_(writer) {}
  bool ConsumeNext() override;

 private:
  AbstractBufferedWriteSocketWrapper& writer_;
  char16_t pendingHighSurrogate_ = 0;
};

// The header written before a pipeline's page: the response's headers without content-length
// and transfer-encoding, and its content-type (when it has one) labelled UTF-8.
HTTPMessage MakePageResponseHeader(const HTTPMessage& response);
void WriteResponseHead(AbstractBufferedWriteSocketWrapper& writer, const HTTPMessage& response);

// Writes the page of an origin's response (its head already read from the fetcher) to the writer
// in UTF-8: its head by MakePageResponseHeader, then the body with a BASE element, the command
// script at the start of the body and META charsets naming UTF-8.
struct PageAddresses {
  std::u16string documentURL;   // the page on its origin server
  std::u16string proxyAddress;  // the page through the proxy
  std::u16string frameMarker;   // "f!" when frames go through the proxy, else empty
  std::u16string modePrefix;    // the mode frames keep, or empty
};
// Runs a page's characters through the chain of every page the proxy writes (tokenizer,
// start-of-body filter, META charsets naming UTF-8) to the writer in UTF-8.
// Stages a page chain puts, in their order, between its tokenizer and its start-of-body filter,
// made on the chain's tag table (the chain sets their allocator and texts).
class PageStages {
 public:
  virtual ~PageStages() = default;
  virtual std::vector<Filter*> Stages(SGMLMarkupTags& tags) = 0;
};
void RunPageChain(Producer& characters, const std::u16string& script, const PageAddresses& addresses,
                  AbstractBufferedWriteSocketWrapper& writer, PageStages* extraStages = nullptr);
void SendPageWithCommandScript(ResponseBodySource& fetcher, const HTTPMessage& response, const std::u16string& script,
                               const PageAddresses& addresses, AbstractBufferedWriteSocketWrapper& writer,
                               PageStages* extraStages = nullptr);
