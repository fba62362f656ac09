// Cutting a page into parts at the starts of its block elements.
#include "webproxy/page_parts.h"

#include <algorithm>
#include <array>

namespace {

bool IsNameCharacter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' ||
         c == u':' || c == u'.';
}

char ToUpperAscii(char16_t c) { return static_cast<char>(c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c); }

bool OneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The elements a part may start with.
bool StartsABlock(const std::string& name) {
  return OneOf(name, {"P",      "H1",     "H2",         "H3",      "H4",      "H5",     "H6",     "DIV",        "TABLE",
                      "TR",     "UL",     "OL",         "LI",      "DL",      "DT",     "DD",     "BLOCKQUOTE", "HR",
                      "CENTER", "FORM",   "ADDRESS",    "SECTION", "ARTICLE", "NAV",    "HEADER", "FOOTER",     "MAIN",
                      "ASIDE",  "FIGURE", "FIGCAPTION", "DETAILS", "SUMMARY", "HGROUP", "DIALOG", "SEARCH"});
}

// The elements whose text runs to their end tag without markup.
bool HoldsRawText(const std::string& name) {
  return OneOf(name, {"SCRIPT", "STYLE", "XMP", "TEXTAREA", "PLAINTEXT", "TITLE"});
}

// The elements a part may start inside: the engine, told they are open, reads what follows as it
// does in the whole page. Inside any other (inline elements such as A, B or CODE, PRE, unknown
// ones) no part starts until it has ended.
bool MayHoldACut(const std::string& name) {
  return StartsABlock(name) || OneOf(name, {"HTML", "BODY", "TBODY", "THEAD", "TFOOT", "TD", "TH", "FONT"});
}

// The elements that have no end tag (a video's SOURCE and TRACK too: counted as open, they would
// keep the rest of the page from being cut).
bool IsEmptyElement(const std::string& name) {
  return OneOf(name, {"AREA", "BASE", "BASEFONT", "BR", "COL", "EMBED", "FRAME", "HR", "IMG", "INPUT", "ISINDEX",
                      "LINK", "META", "PARAM", "SOURCE", "TRACK", "WBR"});
}

}  // namespace

void PageCutScanner::Scan(std::u16string_view text) {
  constexpr size_t kLongestName = 16;
  for (size_t i = 0; i < text.size(); ++i, ++offset_) {
    const char16_t c = text[i];
    switch (state_) {
      case State::kText:
        if (c == u'<') {
          state_ = State::kLess;
          tagStart_ = offset_;
        }
        break;
      case State::kLess:
        name_.clear();
        endTag_ = c == u'/';
        if (c == u'!') {
          state_ = State::kBang;
        } else if (c == u'?') {
          state_ = State::kDeclaration;
        } else if (endTag_) {
          state_ = State::kTagName;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
          state_ = State::kTagName;
          name_ += ToUpperAscii(c);
        } else {
          state_ = c == u'<' ? State::kLess : State::kText;  // a '<' standing in the text
          tagStart_ = offset_;
        }
        break;
      case State::kTagName:
        if (IsNameCharacter(c)) {
          if (name_.size() < kLongestName) name_ += ToUpperAscii(c);
        } else {
          EndOfName(c);
        }
        break;
      case State::kTag:
        if (c == u'"' || c == u'\'') {
          quote_ = c;
          state_ = State::kQuoted;
        } else if (c == u'>') {
          EndOfTag();
        }
        break;
      case State::kQuoted:
        if (c == quote_) state_ = State::kTag;
        break;
      case State::kBang: state_ = c == u'-' ? State::kBangDash : c == u'>' ? State::kText : State::kDeclaration; break;
      case State::kBangDash:
        dashes_ = 0;
        state_ = c == u'-' ? State::kComment : c == u'>' ? State::kText : State::kDeclaration;
        break;
      case State::kComment:
        if (c == u'>' && dashes_ >= 2) state_ = State::kText;
        dashes_ = c == u'-' ? dashes_ + 1 : 0;
        break;
      case State::kDeclaration:
        if (c == u'>') state_ = State::kText;
        break;
      case State::kRawText: {
        // Matches "</NAME" case-blind; the end tag is then read as any other.
        const size_t length = rawName_.size() + 2;
        const char expected = rawMatched_ == 0 ? '<' : rawMatched_ == 1 ? '/' : rawName_[rawMatched_ - 2];
        if (ToUpperAscii(c) == expected) {
          if (rawMatched_ == 0) tagStart_ = offset_;
          if (++rawMatched_ == length) {
            state_ = State::kTagName;
            endTag_ = true;
            name_ = rawName_;
            rawName_.clear();
          }
        } else {
          rawMatched_ = c == u'<' ? 1 : 0;
          if (c == u'<') tagStart_ = offset_;
        }
        break;
      }
    }
  }
}

// A template's content is copied by the engine as written, blocks and all: its blocks and
// paragraphs are neither cuts nor change how the rest of the page is read.
bool PageCutScanner::InTemplate() const {
  const auto templates = holding_.find("TEMPLATE");
  return templates != holding_.end() && templates->second > 0;
}

void PageCutScanner::EndOfName(char16_t next) {
  if (!endTag_ && StartsABlock(name_) && !InTemplate()) {
    // A block inside an inline element, or inside a paragraph (but the next paragraph), is read
    // differently within the whole page than after a cut: the rest of such a page goes whole.
    if (holdingOpen_ > 0 || (paragraphOpen_ && name_ != "P")) blockInInline_ = true;
    if (!blockInInline_ && tagStart_ > 0) cuts_.push_back(tagStart_);
  }
  if (next == u'>') {
    EndOfTag();
  } else {
    state_ = State::kTag;
    if (next == u'"' || next == u'\'') {
      quote_ = next;
      state_ = State::kQuoted;
    }
  }
}

void PageCutScanner::EndOfTag() {
  state_ = State::kText;
  if (name_ == "P" && !InTemplate()) paragraphOpen_ = !endTag_;
  if (!name_.empty() && !MayHoldACut(name_) && !IsEmptyElement(name_)) {
    int& open = holding_[name_];
    if (!endTag_) {
      ++open;
      ++holdingOpen_;
    } else if (open > 0) {
      --open;
      --holdingOpen_;
    }
  }
  if (!endTag_ && HoldsRawText(name_)) {
    state_ = State::kRawText;
    rawName_ = name_;
    rawMatched_ = 0;
  }
}

bool PageParts::Next(std::u16string* part) {
  auto& cuts = scanner_.Cuts();
  for (;;) {
    while (!cuts.empty() && cuts.front() < base_ + std::max<size_t>(partSize_, 1)) cuts.pop_front();
    if (!cuts.empty()) {
      const size_t length = cuts.front() - base_;
      cuts.pop_front();
      part->assign(pending_, 0, length);
      pending_.erase(0, length);
      base_ += length;
      return true;
    }
    if (ended_) break;
    std::u16string piece = read_();
    if (piece.empty()) {
      ended_ = true;
    } else {
      scanner_.Scan(piece);
      pending_ += piece;
    }
  }
  if (pending_.empty()) return false;
  part->swap(pending_);
  pending_.clear();
  base_ += part->size();
  return true;
}
