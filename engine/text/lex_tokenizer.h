// The first filter of every English chain: cuts the text of its source into English tokens.
#pragma once

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "engine/stream/pipeline_stages.h"
#include "engine/text/zrej_flex_lexer.h"

class CompoundTokenDatabase;

// Joins the text of all text tokens of its source into one stream of code units, cuts it anew
// with the English scanner (words, numbers, punctuation, quotes, blanks, line breaks, internet
// names, phone numbers, number sequences), gives each new token a fresh value and stores its
// text, and slides control and markup tokens back in where they stood: a token that stood
// inside a word comes out right after that word, and all come out before EOF. Upstream text
// tokens are not passed on. With a compound database attached, a token cut across upstream
// compounds is recorded as a compound of their components and the text around them.
//
// The chain sets source, context and text table before the run; both of the latter are
// required. Scanner failures (memory out) raise ScannerError.
class LexTokenizer : public Filter, private ZREJFlexLexer::Input {
 public:
  // The longest run of units without a blank or line break that reaches the scanner in one
  // piece; longer runs (no word is that long) are cut into tokens of this length, which keeps
  // the scan linear and within the scanner's buffer.
  static constexpr size_t kMaxRunLength = 1024;

  LexTokenizer(Producer* source = nullptr, TokenIdAllocator* context = nullptr, TokenTextTable* texts = nullptr,
               CompoundTokenDatabase* compounds = nullptr);

  TokenValue NextToken(TokenValue& token) override;

  // The chain's compound database (markup chains); null in the plain chain.
  void SetCompoundDatabase(CompoundTokenDatabase* compounds) { compounds_ = compounds; }
  // Where scanner failures are written before they are raised (nowhere unless set: the
  // ScannerError carries the message to the engine's error reporting).
  void SetDiagnosticStream(std::ostream* stream) { scanner_.SetDiagnosticStream(stream); }

 private:
  struct Positioned {
    size_t position;  // input position (code units delivered to the scanner, breaks not counted)
    TokenValue token;
  };

  // Runs the scanner once and makes the token; text and length are empty for EOF.
  void ScanToken(TokenValue& token, const WCHAR*& text, size_t& length);
  TokenValue PullUpstreamToken(TokenValue& token);
  // Moves pending pass-through tokens at or before the output position to the output queue;
  // true when any moved.
  bool ReleasePassThrough();
  // Records token (text from start to end of the output stream) as a compound when upstream
  // compounds lie inside it.
  void ReconcileCompounds(TokenValue token, const WCHAR* text, size_t start, size_t end);
  TokenValue NewWord(const WCHAR* text, size_t length);

  size_t LexerInput(WCHAR* destination, size_t room) override;
  // The next units of the upstream texts, as they come.
  size_t DeliverUnits(WCHAR* destination, size_t room);
  bool NothingFollows() override;

  ZREJFlexLexer scanner_;
  CompoundTokenDatabase* compounds_;
  std::deque<TokenValue> output_;
  size_t inputPosition_ = 0;
  size_t outputPosition_ = 0;
  bool lookaheadPending_ = false;
  TokenValue lookahead_ = kEmptyTokenSlot;
  std::u16string leftover_;  // the part of an upstream text that did not fit the scanner
  size_t leftoverUsed_ = 0;  // units of leftover_ already delivered
  size_t run_ = 0;           // units delivered since the last that ends a run
  std::deque<Positioned> passThrough_;
  std::deque<Positioned> compoundSources_;
  std::vector<TokenValue> scratch_;
};
