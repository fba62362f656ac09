// Two push parses of one text: a check that keeps nothing, then a read that hands each complete
// child of the root on and frees it.
#include "platform/xml/xml_stream.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>
#include <new>

#include "platform/com/com_ptr.h"
#include "platform/kernel/code_pages.h"
#include "platform/xml/dom_nodes.h"
#include "platform/xml/guarded_parse.h"

namespace zr {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// A text as UTF-8 in pieces of about `length` code units, its line ends already made LF. XML
// reads CR LF and a lone CR as LF before anything else; a whole-text parse does so everywhere,
// but libxml2's push parser hands CDATA sections on as they stand.
class Pieces {
 public:
  Pieces(std::u16string_view text, size_t length) : text_(text), length_(length) {}

  bool Done() const { return at_ == text_.size(); }

  std::string Next() {
    size_t n = std::min(length_, text_.size() - at_);
    // A piece never ends inside a run of "]" with what follows it: libxml2's push parser misses a
    // "]]>" in character data (which is ill-formed there) when it is parted between pieces.
    while (at_ + n < text_.size() && text_[at_ + n - 1] == u']') ++n;
    // Nor does it part a surrogate pair (the converter keeps no state between pieces).
    if (at_ + n < text_.size() && IsHighSurrogate(text_[at_ + n - 1])) {
      if (n == 1 || text_[at_ + n - 2] == u']')
        ++n;
      else
        --n;
    }
    std::u16string units;
    units.reserve(n);
    for (char16_t c : text_.substr(at_, n)) {
      if (c == u'\n' && afterCR_) {
        afterCR_ = false;
        continue;
      }
      afterCR_ = c == u'\r';
      units += afterCR_ ? u'\n' : c;
    }
    at_ += n;
    return Utf16ToUtf8(units);
  }

 private:
  std::u16string_view text_;
  size_t length_;
  size_t at_ = 0;
  bool afterCR_ = false;  // the last unit handed out was a CR, so an LF that follows is dropped
};

// One push parse of a whole text. Between pieces, every child of the root but the last one is
// complete (the parser only ever adds to the last child, and may still be adding to it); those
// are unlinked from the root and handed to the caller, who owns them from then on. The document
// itself (its root with the attributes, and what stands outside the root) stays with the parse.
class PushParse {
 public:
  explicit PushParse(const XMLStreamOptions& options) : pieceLength_(std::max<size_t>(options.pieceLength, 1)) {
    guard_.prohibitDTD = options.prohibitDTD;
  }
  ~PushParse() {
    if (!parser_) return;
    if (!document_ && parser_->myDoc) xmlFreeDoc(parser_->myDoc);
    parser_->myDoc = nullptr;
    xmlFreeParserCtxt(parser_);
  }
  PushParse(const PushParse&) = delete;
  PushParse& operator=(const PushParse&) = delete;

  // Parses `text` (not empty), calling take(child) with each complete child of the root; true
  // when the whole text was accepted. A refused text may have given some children already.
  template <class Take>
  bool Run(std::u16string_view text, Take&& take) {
    xml::InitializeParser();
    Pieces pieces(text, pieceLength_);
    // The first piece goes in with the context, so that the switch to UTF-8 passes over a
    // byte-order mark at its start as the whole-text parse does.
    std::string piece = pieces.Next();
    parser_ = xmlCreatePushParserCtxt(nullptr, nullptr, piece.data(), static_cast<int>(piece.size()), nullptr);
    if (!parser_) throw std::bad_alloc();
    xml::GuardParser(parser_, &guard_);
    piece.clear();
    for (;;) {
      const bool last = pieces.Done();
      xmlParseChunk(parser_, piece.data(), static_cast<int>(piece.size()), last ? 1 : 0);
      if (!parser_->wellFormed || !guard_.refusal.empty()) return false;
      if (last && !xml::ParseAccepted(parser_, guard_)) return false;
      TakeComplete(take, last);
      if (last) return true;
      piece = pieces.Next();
    }
  }

  // After an accepted parse.
  std::u16string RootName() const { return xml::QualifiedName(xmlDocGetRootElement(parser_->myDoc)); }

  std::u16string Failure() const { return Utf8ToUtf16(xml::ParseFailure(parser_, guard_)); }

  // The parsed document as a tree the handed-out children keep alive; the parse no longer frees it.
  const xml::TreeRef& Document() {
    if (!document_) document_ = std::make_shared<xml::Tree>(parser_->myDoc);
    return document_;
  }

 private:
  template <class Take>
  void TakeComplete(Take& take, bool all) {
    xmlNodePtr root = parser_->myDoc ? xmlDocGetRootElement(parser_->myDoc) : nullptr;
    if (!root) return;
    while (root->children && (all || root->children != root->last)) {
      xmlNodePtr child = root->children;
      xmlUnlinkNode(child);
      take(child);
    }
  }

  const size_t pieceLength_;
  xml::ParseGuard guard_;
  xml::TreeRef document_;  // made when the first child is handed out as a node object
  xmlParserCtxtPtr parser_ = nullptr;
};

// What the checking pass learns of the root.
struct RootFacts {
  std::u16string name;
  bool hasElementChild = false;  // blank texts among its children are then dropped
};

}  // namespace

bool StreamXML(std::u16string_view text, const XMLStreamOptions& options, XMLStreamReader& reader,
               std::u16string* reason) {
  auto refuse = [&](std::u16string why) {
    if (reason) *reason = std::move(why);
    return false;
  };
  if (text.size() > options.maxTextLength) return refuse(u"the text is longer than the document allows");
  // A NUL ends the text for libxml2's parser of a whole text; fed in pieces, it would go on.
  text = text.substr(0, text.find(u'\0'));
  if (text.empty()) return refuse(u"the text is empty");

  RootFacts root;
  {
    PushParse check(options);
    const bool accepted = check.Run(text, [&](xmlNodePtr child) {
      if (child->type == XML_ELEMENT_NODE) root.hasElementChild = true;
      xmlFreeNode(child);
    });
    if (!accepted) return refuse(check.Failure());
    root.name = check.RootName();
  }
  if (reason) reason->clear();
  if (!reader.OnRootElement(root.name)) return true;

  PushParse read(options);
  const bool accepted = read.Run(text, [&](xmlNodePtr child) {
    xml::TreeRef subtree;
    try {
      subtree = std::make_shared<xml::Tree>(read.Document(), child);
    } catch (...) {
      xmlFreeNode(child);
      throw;
    }
    if (child->type == XML_ELEMENT_NODE)
      xml::DropSeparatingBlanks(child);
    else if (root.hasElementChild && xml::IsBlankText(child))
      return;
    ComPtr<IXMLDOMNode> node;
    if (FAILED(xml::WrapNode(subtree, child, node.GetAddressOf()))) throw std::bad_alloc();
    reader.OnRootChild(node.Get());
  });
  // The text passed the check; only a failure of memory inside the parser ends it here.
  if (!accepted) throw std::bad_alloc();
  return true;
}

}  // namespace zr
