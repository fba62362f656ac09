// Small producers through which the engine's synchronous text services read a caller's
// ITranslationSource one character at a time.
#pragma once

#include <string>

#include "engine/stream/pipeline_stages.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"

// Hands out every character of the source as a "Word" token with its one-character text, then
// EOF tokens. A NUL code unit stands as a blank, so the words around it stay apart and the
// positions stay those of the caller's text; only an empty read ends the input. The source is held for the producer's
// life. Failures: a null source throws E_FAIL; a failing ReadCharacters is thrown as its HRESULT.
class MyStreamSrc : public Producer {
 public:
  MyStreamSrc(ITranslationSource* source, TokenIdAllocator* context = nullptr, TokenTextTable* texts = nullptr);
  TokenValue NextToken(TokenValue& token) override;

 protected:
  // Refills the buffer from the source; the buffer stays empty at the end of the input.
  virtual void FillBuffer();
  // One read, NULs turned into blanks; empty at the end of the input.
  std::u16string ReadChunk();

  std::u16string buffer_;
  size_t position_ = 0;

 private:
  zr::ComPtr<ITranslationSource> source_;
};

// The same with CR LF and lone CR turned into LF, also when a CR LF pair is split between reads.
class MyStreamSrcWithNativeToNL : public MyStreamSrc {
 public:
  using MyStreamSrc::MyStreamSrc;

 protected:
  void FillBuffer() override;
  // The next chunk with its line ends folded: empty only at the end of the input.
  std::u16string NextFoldedChunk();

 private:
  bool previousEndedWithCR_ = false;
};

// Keeps everything it has read, so its reader may move back: each new chunk is appended and the
// read position set to its start.
class ResettableStreamSrcWithNativeToNL : public MyStreamSrcWithNativeToNL {
 public:
  using MyStreamSrcWithNativeToNL::MyStreamSrcWithNativeToNL;
  // Drops the first `count` characters (at most the buffer); the read position moves with them.
  void DropFront(size_t count);
  // Sets the read position; a position past the end is taken as the end.
  void SetReadPosition(size_t position) { position_ = std::min(position, buffer_.size()); }
  size_t ReadPosition() const { return position_; }
  const std::u16string& Buffer() const { return buffer_; }

 protected:
  void FillBuffer() override;
};
