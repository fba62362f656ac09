// MarkupTagsTokenizer: the bridge between the generated scheme scanner and its byte stream.
#include "engine/markup/markup_tags_tokenizer.h"

#include "platform/kernel/code_pages.h"

// The generated scanner's entry points (markup_tags_scanner.l).
using yyscan_t = void*;
int mtag_lex_init_extra(MarkupTagsTokenizer* extra, yyscan_t* scanner);
int mtag_lex_destroy(yyscan_t scanner);
void mtag_restart(FILE* input, yyscan_t scanner);
int MarkupTagsScan(yyscan_t scanner);

MarkupTagsTokenizer::MarkupTagsTokenizer() {
  // The scanner gets this object as its extra data, through which its rules reach the hooks. If
  // the constructor throws, the destructor does not run, so no failed scanner is destroyed.
  if (mtag_lex_init_extra(this, &scanner_) != 0) throw std::bad_alloc();
}

MarkupTagsTokenizer::~MarkupTagsTokenizer() { mtag_lex_destroy(scanner_); }

void MarkupTagsTokenizer::SetInput(std::istream* stream) {
  input_ = stream;
  // Pieces gathered from the previous stream must not run into the first token of the new one.
  gathered_.clear();
  mtag_restart(nullptr, scanner_);
}

int MarkupTagsTokenizer::NextToken(std::u16string& text) {
  text_.clear();
  // The scan leaves the token's bytes in text_ by way of Matched or Gathered.
  int kind = MarkupTagsScan(scanner_);
  if (kind == 0) {
    text.clear();
    return kSchemeEnd;
  }
  // Code page 1252 has one byte per character, so one unit per byte is room enough.
  text.resize(text_.size());
  int units = text_.empty() ? 0
                            : MultiByteToWideChar(1252, 0, text_.data(), static_cast<int>(text_.size()),
                                                  reinterpret_cast<LPWSTR>(text.data()), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(units > 0 ? units : 0));
  return kind;
}

int MarkupTagsTokenizer::Fill(char* destination, size_t room) {
  if (input_ == nullptr || !*input_) return 0;
  input_->read(destination, static_cast<std::streamsize>(room));
  // A short last read puts the stream in a failed state, but its bytes still count; the next call
  // then returns 0.
  return static_cast<int>(input_->gcount());
}

int MarkupTagsTokenizer::Matched(const char* text, size_t length, int kind) {
  text_.assign(text, length);
  return kind;
}

void MarkupTagsTokenizer::Gather(const char* text, size_t length, bool restart) {
  if (restart) gathered_.clear();
  gathered_.append(text, length);
}

bool MarkupTagsTokenizer::GatheredEndsComment() const {
  size_t size = gathered_.size();
  // The size test also keeps size - 3 from wrapping below zero.
  return size >= 3 && gathered_.compare(size - 3, 3, "-->") == 0;
}

int MarkupTagsTokenizer::Gathered(int kind) {
  text_.swap(gathered_);
  gathered_.clear();
  return kind;
}

void MarkupTagsTokenizer::Fatal(const char* message) { throw MarkupSchemeScanError(message); }
