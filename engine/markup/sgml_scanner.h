// Cuts UTF-16 marked-up text into markup and one-unit text matches by the SGML rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/markup/markup_tags.h"
#include "platform/kernel/types.h"

// The scanner is written by hand rather than generated: it applies the rules below with longest
// match (the earlier rule wins a tie) and, in raw content, tries the rejected tag matches from the
// longest down, as a generated scanner with REJECT would. Rules, in order:
//   start tag      "<", F, tag body, ">", and one newline when one follows (F: any unit but
//                  - / > " [ ] <)
//   empty tag      "<>" and one optional newline
//   end tag        one optional newline, "</", tag body, ">"
//   comment open   "<!--"                  (enters the comment condition)
//   comment close  "-->"                   (comment condition only; leaves it)
//   short comment  "<!--", any "-", ">"
//   reference      "&", optional "#", name, then ";" or a newline
//   reference      "&", optional "#", name, when a blank follows (the blank is not taken)
//   character      any one unit
// A tag body never holds two hyphens in a row, a hyphen before ">", an unmatched double quote, a
// newline inside quotes, nested brackets or a "<" outside quotes and brackets (F is never "<"
// either); quotes and brackets may hold ">" and "<". A "<" that starts no tag is a character.
//
// A tag match is at most kMaxMatch units long: longer candidates are dropped (the "<" is then a
// character), so a text of many "<" without ">" is scanned in linear time. What the scanner
// learns about a failed tag candidate (the states it passed at each position) is kept, so that a
// later candidate reaching the same state at the same position stops at once.
class SGMLScanner {
 public:
  static constexpr size_t kMaxMatch = 65535;

  // Where the units come from: LexerInput writes at most room units and returns how many;
  // 0 ends the input (a later scan asks again).
  class Input {
   public:
    virtual ~Input() = default;
    virtual size_t LexerInput(WCHAR* destination, size_t room) = 0;
  };

  // Match kinds: the token kinds of the chain (Word, EOF, the markup kinds).
  SGMLScanner(Input& input, const MarkupTags& tags);

  // The next match's kind (kEOF at the end of the input); its text is Text() until the next call.
  BYTE Scan();
  std::u16string_view Text() const { return text_; }

 private:
  enum class Condition { kInitial, kComment, kRawContent };

  // The unit at offset i from the scan position, pulling input as needed; -1 past the end.
  int Unit(size_t i);
  std::u16string_view Ahead(size_t length) const;
  void Consume(size_t length);

  // Lengths at which the start-tag (or end-tag) pattern matches at the scan position; longest
  // first.
  void TagLengths(bool endTag, std::vector<size_t>& lengths);
  // Runs the tag-body states from offset start; every length (from the scan position) ending
  // in an accepted ">" goes to lengths, in increasing order.
  void ScanTagBody(size_t start, std::vector<size_t>& lengths);
  size_t ReferenceLength();

  BYTE Emit(BYTE kind, size_t length);
  BYTE ScanInitial();
  BYTE ScanRawContent();
  bool OpensRawContent(std::u16string_view tag) const;

  Input& input_;
  const MarkupTags& tags_;
  Condition condition_ = Condition::kInitial;
  std::u16string rawStartTag_;
  int32_t rawDepth_ = 0;

  std::u16string buffer_;  // units from base_ on; the scan position is at cursor_
  size_t base_ = 0;        // stream position of buffer_[0]
  size_t cursor_ = 0;      // index in buffer_ of the scan position
  bool ended_ = false;     // the input said it has nothing more (for this scan)
  std::u16string text_;

  // What failed tag-body runs left: per buffer index, the state set they were in there (0: none)
  // and the run they belong to.
  struct FailedRun {
    size_t stop;     // stream position where the run stopped
    uint8_t states;  // its state set there
    bool capped;     // it stopped at its length cap (states stays live), not at a dead end
  };
  FailedRun FollowRuns(uint32_t first);

  std::vector<uint8_t> memoStates_;
  std::vector<uint32_t> memoRun_;
  std::vector<FailedRun> runs_;
  std::vector<size_t> startLengths_, endLengths_;
};
