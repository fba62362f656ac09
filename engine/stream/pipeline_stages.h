// The stage classes of a translator chain: tokens are pulled from the terminal consumer back
// through filters to the producer that reads the caller's text.
#pragma once

#include "engine/stream/token_kinds.h"

class TokenIdAllocator;
class TokenTextTable;

// A stage that hands out tokens. The allocator (for new tokens) and the text table are the
// chain's, set before the run and not owned. NextToken writes the next token into token and
// returns it; once a stage has delivered an EOF token it keeps delivering EOF.
class Producer {
 public:
  virtual ~Producer() = default;
  virtual void SetContext(TokenIdAllocator* allocator) { context_ = allocator; }
  virtual void SetTokenTextTable(TokenTextTable* table) { texts_ = table; }
  virtual TokenValue NextToken(TokenValue& token) = 0;

  TokenIdAllocator* Context() const { return context_; }
  TokenTextTable* Texts() const { return texts_; }

 private:
  TokenIdAllocator* context_ = nullptr;
  TokenTextTable* texts_ = nullptr;
};

// A stage that reads tokens from a source producer (not owned: the chain driver owns stages).
class Consumer {
 public:
  virtual ~Consumer() = default;
  virtual Producer* GetSource() { return source_; }
  virtual void SetSource(Producer* source) { source_ = source; }

 private:
  Producer* source_ = nullptr;
};

// A stage in the middle of a chain: a Consumer part reading its source and a Producer part
// that the next stage reads (link it by handing the Producer part to the next SetSource).
class Filter : public Consumer, public Producer {};

// The last stage: the chain driver calls ConsumeNext until it returns false.
class TerminalConsumer {
 public:
  virtual ~TerminalConsumer() = default;
  virtual Producer* GetSource() { return source_; }
  virtual void SetSource(Producer* source) { source_ = source; }
  virtual void SetTokenTextTable(TokenTextTable* table) { texts_ = table; }
  virtual bool ConsumeNext() = 0;

  TokenTextTable* Texts() const { return texts_; }

 private:
  Producer* source_ = nullptr;
  TokenTextTable* texts_ = nullptr;
};
