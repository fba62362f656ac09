// Cuts markup-scheme text into the tokens the scheme reader reads (flex-generated rules).
#pragma once

#include <cstddef>
#include <istream>
#include <stdexcept>
#include <string>

// A fatal failure of the scheme scanner; carries flex's message.
class MarkupSchemeScanError : public std::runtime_error {
 public:
  explicit MarkupSchemeScanError(const std::string& message) : std::runtime_error(message) {}
};

// Token kinds of scheme text.
enum SchemeTokenKind : int {
  kSchemeUnrecognised = 1,
  kSchemeUnrecognisedEnd = 2,
  kSchemeEnd = 3,
  kSchemeComment = 4,
  kSchemeBlanks = 5,
  kSchemeWord = 6,
  kSchemeHeader = 7,
  kSchemeTag = 8,
  kSchemeTagEnd = 9,
  kSchemeCanContain = 10,
  kSchemeCanContainEnd = 11,
  kSchemeRequiredContainers = 12,
  kSchemeRequiredContainersEnd = 13,
  kSchemeDontCopyAttributes = 14,
  kSchemeDontCopyAttributesEnd = 15,
  kSchemeTranslateAttributes = 16,
  kSchemeTranslateAttributesEnd = 17,
  kSchemeCharRef = 18,
};

// Reads bytes (code page 1252) from a stream it does not own; each token's text is handed out
// as UTF-16. Keywords are matched without regard to letter case.
class MarkupTagsTokenizer {
 public:
  MarkupTagsTokenizer();
  ~MarkupTagsTokenizer();
  MarkupTagsTokenizer(const MarkupTagsTokenizer&) = delete;
  MarkupTagsTokenizer& operator=(const MarkupTagsTokenizer&) = delete;

  // Sets the stream and restarts the scanner.
  void SetInput(std::istream* stream);
  // The next token's kind and text; at the end kSchemeEnd with an empty text, on every later
  // call too. Throws MarkupSchemeScanError on a fatal scanner failure.
  int NextToken(std::u16string& text);

  // Hooks of the generated scanner (markup_tags_scanner.l); not for other callers.
  static MarkupTagsTokenizer& FromScanner(MarkupTagsTokenizer* self) { return *self; }
  int Fill(char* destination, size_t room);
  int Matched(const char* text, size_t length, int kind);
  void Gather(const char* text, size_t length, bool restart);
  bool GatheredEndsComment() const;
  int Gathered(int kind);
  [[noreturn]] static void Fatal(const char* message);

 private:
  void* scanner_ = nullptr;  // the generated scanner's state
  std::istream* input_ = nullptr;
  std::string gathered_;  // comments and unrecognised markup, collected piece by piece
  std::string text_;      // the last token's bytes
};
