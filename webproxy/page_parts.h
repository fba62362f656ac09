// A page cut into parts that the engine can translate at once on several threads: each cut lies
// before the start tag of a block element, in the page's text (never inside a tag, its attributes,
// a comment, a declaration or a character reference), outside SCRIPT, STYLE and the other
// elements whose text runs to their end tag, and where only blocks, table parts and fonts are
// open (not inline elements, PRE or elements it does not know; in a paragraph, only before the
// next one), and never after a block inside an inline element or a paragraph. So a part ends a sentence where
// the whole page would, and the engine, told the elements open where the part starts, translates
// it exactly as it translates that stretch within the whole page.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Finds the cut points of a page read in pieces.
class PageCutScanner {
 public:
  // Reads the page's next characters, noting each cut point found in them.
  void Scan(std::u16string_view text);
  // The cut points found and not yet taken, as offsets from the page's start, in order.
  std::deque<size_t>& Cuts() { return cuts_; }

 private:
  enum class State {
    kText,
    kLess,         // after '<'
    kTagName,      // in the name of a start or end tag
    kTag,          // in a tag after its name
    kQuoted,       // in a quoted attribute value
    kBang,         // after "<!"
    kBangDash,     // after "<!-"
    kComment,      // in "<!-- ... -->"
    kDeclaration,  // in "<!...>" or "<?...>"
    kRawText,      // in the text of an element kept as written, until its end tag
  };
  void EndOfName(char16_t next);
  void EndOfTag();
  bool InTemplate() const;

  State state_ = State::kText;
  size_t offset_ = 0;                             // of the next character to scan
  size_t tagStart_ = 0;                           // of the '<' of the tag being read
  bool endTag_ = false;                           // the tag being read is an end tag
  std::string name_;                              // the upper-case name of the tag being read (cut short when long)
  char16_t quote_ = 0;                            // the quote that ends the value being read
  int dashes_ = 0;                                // '-' just seen in a comment
  std::string rawName_;                           // the element whose text is kept as written
  size_t rawMatched_ = 0;                         // characters of "</" + rawName_ matched so far
  std::unordered_map<std::string, int> holding_;  // open elements no part starts inside, by name
  int holdingOpen_ = 0;                           // how many, in all
  bool paragraphOpen_ = false;                    // a P has started and not ended
  bool blockInInline_ = false;                    // a block stood inside an inline element or a P
  std::deque<size_t> cuts_;
};

// Hands out the parts of a page read piece by piece: each part ends at the first cut point once
// it holds `partSize` characters; the last holds the rest.
class PageParts {
 public:
  // `read` gives the page's next piece; an empty one at its end.
  PageParts(std::function<std::u16string()> read, size_t partSize) : read_(std::move(read)), partSize_(partSize) {}
  // The next part in *part; false when the page has no more.
  bool Next(std::u16string* part);

 private:
  std::function<std::u16string()> read_;
  const size_t partSize_;
  PageCutScanner scanner_;
  std::u16string pending_;  // read and not yet handed out
  size_t base_ = 0;         // the page offset of pending_'s first character
  bool ended_ = false;
};
