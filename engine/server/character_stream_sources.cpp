// Character-at-a-time producers over a caller's source.
#include "engine/server/character_stream_sources.h"

#include <algorithm>

#include "engine/stream/token_id_allocator.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "engine/stream/token_text_table.h"
#include "comdata/line_ends.h"

MyStreamSrc::MyStreamSrc(ITranslationSource* source, TokenIdAllocator* context, TokenTextTable* texts)
    : source_(source) {
  if (!source) throw zr::ComError(E_FAIL);
  SetContext(context);
  SetTokenTextTable(texts);
}

TokenValue MyStreamSrc::NextToken(TokenValue& token) {
  if (position_ >= buffer_.size()) FillBuffer();
  if (position_ >= buffer_.size()) return token = Context()->NewTokenId(kEOF);
  const char16_t c = buffer_[position_++];
  token = Context()->NewTokenId(kWord);
  Texts()->SetText(token, &c, 1);
  return token;
}

std::u16string MyStreamSrc::ReadChunk() {
  zr::Bstr data;
  const HRESULT hr = source_->ReadCharacters(data.ReleaseAndGetAddressOf());
  zr::ThrowIfFailed(hr);
  std::u16string chunk = data.Text();
  // A NUL is no end of the text but a break between words: it stands as a blank, in its place,
  // so positions stay those of the caller's text.
  std::replace(chunk.begin(), chunk.end(), u'\0', u' ');
  return chunk;
}

void MyStreamSrc::FillBuffer() {
  buffer_ = ReadChunk();
  position_ = 0;
}

std::u16string MyStreamSrcWithNativeToNL::NextFoldedChunk() {
  for (;;) {
    std::u16string chunk = ReadChunk();
    if (chunk.empty()) {
      previousEndedWithCR_ = false;
      return chunk;
    }
    if (previousEndedWithCR_ && chunk.front() == u'\n') chunk.erase(0, 1);
    // A chunk that was only the LF of a split pair: read on rather than end the input.
    if (chunk.empty()) continue;
    previousEndedWithCR_ = chunk.back() == u'\r';
    return NativeToNewline(chunk);
  }
}

void MyStreamSrcWithNativeToNL::FillBuffer() {
  buffer_ = NextFoldedChunk();
  position_ = 0;
}

void ResettableStreamSrcWithNativeToNL::FillBuffer() {
  position_ = buffer_.size();
  buffer_ += NextFoldedChunk();
}

void ResettableStreamSrcWithNativeToNL::DropFront(size_t count) {
  count = std::min(count, buffer_.size());
  buffer_.erase(0, count);
  position_ = position_ > count ? position_ - count : 0;
}
