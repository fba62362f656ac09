// The translated page's sink and its output thread.
#include "webproxy/translation_sink.h"

#include "engine/markup/markup_token_kinds.h"
#include "engine/stream/token_id_allocator.h"
#include "engine/stream/token_text_table.h"
#include "platform/kernel/code_pages.h"

const char kCloseOpenElements[] =
    "\n</title></head></a></address></blockquote></center></h1></h2></h3></h4></h5></h6></dl></ol></ul></form>"
    "</dir></menu></pre></table>";

TokenValue MutexStringProducer::NextToken(TokenValue& token) {
  std::unique_lock lock(mutex_);
  arrived_.wait(lock, [&] { return read_ < buffer_.size() || noMore_; });
  if (read_ == buffer_.size()) return token = Context()->NewTokenId(kEOF);
  token = Context()->NewTokenId(kWord);
  Texts()->SetText(token, &buffer_[read_++], 1);
  // What the chain has taken goes, so the buffer never holds more than the text still waiting.
  if (read_ == buffer_.size() || read_ >= 65536) {
    buffer_.erase(0, read_);
    read_ = 0;
  }
  return token;
}

void MutexStringProducer::Append(std::u16string_view text) {
  std::lock_guard lock(mutex_);
  if (noMore_) return;  // the page has ended (its output failed): nothing more is kept
  buffer_ += text;
  arrived_.notify_one();
}

void MutexStringProducer::EndOfText() {
  std::lock_guard lock(mutex_);
  noMore_ = true;
  arrived_.notify_one();
}

PageHeadSocketWriter::~PageHeadSocketWriter() {
  try {
    Flush();
  } catch (...) {
    // The browser has gone; the page ends here.
  }
}

bool PageHeadSocketWriter::AbandonUnlessSent() {
  std::lock_guard lock(mutex_);
  if (!sent_) abandoned_ = true;
  return abandoned_;
}

void PageHeadSocketWriter::SendBlock(const char* bytes, size_t length) {
  std::unique_lock lock(mutex_);
  if (abandoned_) return;
  if (!sent_) {
    sent_ = true;
    lock.unlock();
    BufferedWriteSocketWrapper::SendBlock(head_.data(), head_.size());
  } else {
    lock.unlock();
  }
  BufferedWriteSocketWrapper::SendBlock(bytes, length);
}

namespace {

std::string ResponseHeadBytes(const HTTPMessage& response) {
  // The head is gathered by a writer of its own and sent by the page's writer with its first bytes.
  struct Collect : AbstractBufferedWriteSocketWrapper {
    std::string bytes;
    void SendBlock(const char* data, size_t length) override { bytes.append(data, length); }
  } collect;
  WriteResponseHead(collect, MakePageResponseHeader(response));
  collect.Flush();
  return collect.bytes;
}

}  // namespace

ProxyTranslationSink::ProxyTranslationSink(zr::net::TcpStream& stream, const HTTPMessage& response)
    : writer_(stream, ResponseHeadBytes(response)) {}

ProxyTranslationSink::~ProxyTranslationSink() {
  EndOfText();
  if (output_.joinable()) output_.join();
}

HRESULT ProxyTranslationSink::WriteCharacters(BSTR text) {
  try {
    if (text) producer_.Append(std::u16string_view(text, SysStringLen(text)));
    return S_OK;
  } catch (...) {
    return STG_E_READFAULT;
  }
}

void ProxyTranslationSink::Start() {
  if (output_.joinable()) return;
  output_ = std::thread([this] { WritePage(); });
}

void ProxyTranslationSink::WritePage() {
  try {
    RunPageChain(producer_, startOfBodyText_, addresses_, writer_, extraStages_);
    written_ = true;
  } catch (...) {
    // The browser went away or a stage failed: the rest of the translation is dropped unread.
    written_ = false;
    producer_.EndOfText();
    if (stop_) stop_();
  }
}

bool ProxyTranslationSink::WaitForOutputThread() {
  if (!output_.joinable()) return true;
  output_.join();
  // The error text follows the page, standing outside every element the page left open.
  if (!errorText_.empty()) {
    try {
      writer_.Write(kCloseOpenElements);
      writer_.Write(zr::Utf16ToUtf8(errorText_));
      writer_.Flush();
    } catch (...) {
      return false;
    }
  }
  return written_;
}
