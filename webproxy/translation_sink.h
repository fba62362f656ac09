// The translated page's sink: the engine writes the translation into it, and an output thread of
// its own runs the text through the page chain (tokenizer, start-of-body filter, META charsets)
// and sends it to the browser in UTF-8 while the engine goes on.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/stream/pipeline_stages.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_object.h"
#include "webproxy/http_message.h"
#include "webproxy/page_pipeline.h"
#include "webproxy/socket_writer.h"

// The text the engine has written and the output thread has not yet taken: one Word token per
// character, then EOF once the end has been declared. Taken text is dropped, so the buffer holds
// only what is waiting.
class MutexStringProducer : public Producer {
 public:
  TokenValue NextToken(TokenValue& token) override;
  void Append(std::u16string_view text);
  void EndOfText();

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::u16string buffer_;
  size_t read_ = 0;
  bool noMore_ = false;
};

// The socket writer of a translated page: the page's response head goes out before its first
// bytes, and a page abandoned before anything was sent stays unsent (the connection then answers
// with an error page of its own).
class PageHeadSocketWriter : public BufferedWriteSocketWrapper {
 public:
  PageHeadSocketWriter(zr::net::TcpStream& stream, std::string head)
      : BufferedWriteSocketWrapper(stream), head_(std::move(head)) {}
  ~PageHeadSocketWriter() override;
  // True (and nothing will be sent) when nothing has been sent yet.
  bool AbandonUnlessSent();

 protected:
  void SendBlock(const char* bytes, size_t length) override;

 private:
  std::mutex mutex_;
  std::string head_;
  bool sent_ = false;
  bool abandoned_ = false;
};

class ProxyTranslationSink : public zr::ComObject<zr::DualImpl<ITranslationSink>> {
 public:
  // The page goes out on the stream with the origin's response head made into the page's.
  ProxyTranslationSink(zr::net::TcpStream& stream, const HTTPMessage& response);

  HRESULT WriteCharacters(BSTR text) override;

  // The settings of the page chain; all of them before Start.
  void SetStartOfBodyText(std::u16string text) { startOfBodyText_ = std::move(text); }
  void SetAddresses(PageAddresses addresses) { addresses_ = std::move(addresses); }
  // Written after the page, outside every element it left open.
  void SetErrorText(const std::u16string& text) { errorText_ = text; }
  // Called on the output thread when the page cannot be written (the browser went away), so that
  // the engine stops translating it.
  // The stages the page chain puts after its tokenizer (not owned; null: none).
  void SetExtraStages(PageStages* stages) { extraStages_ = stages; }
  void SetStopNotifier(std::function<void()> stop) { stop_ = std::move(stop); }
  // Starts the output thread, once, after the last setter.
  void Start();
  void EndOfText() { producer_.EndOfText(); }
  // Called after a failed translation: true when nothing of the page has gone out (and none
  // will), so that the connection may answer with an error page instead.
  bool AbandonUnlessSent() { return writer_.AbandonUnlessSent(); }
  // Waits for the output thread to end (at once when it never started). False when the page
  // could not be written whole.
  bool WaitForOutputThread();

 protected:
  ~ProxyTranslationSink() override;

 private:
  void WritePage();

  MutexStringProducer producer_;
  PageHeadSocketWriter writer_;
  std::u16string startOfBodyText_;
  PageAddresses addresses_;
  std::u16string errorText_;
  std::function<void()> stop_;
  PageStages* extraStages_ = nullptr;
  std::thread output_;
  bool written_ = false;
};

// Closes every element a page may have left open, so that a text after it stands on its own.
extern const char kCloseOpenElements[];
