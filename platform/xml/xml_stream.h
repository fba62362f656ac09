// Reading an XML text one child of its root element at a time, for texts whose whole tree would be
// too large to hold: the same checks and the same nodes as IXMLDOMDocument::loadXML gives.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/xml/dom_document.h"

namespace zr {

// What a streamed text is handed to.
class XMLStreamReader {
 public:
  // The root element's qualified name, once, before any child; false reads none of its children.
  virtual bool OnRootElement(const std::u16string& name) = 0;
  // One child node of the root, in document order: an element with its whole subtree, or a text,
  // CDATA section, comment or processing instruction, as the loaded tree's root would hold it
  // (blank texts between elements dropped). The node may be kept; its tree is freed when the last
  // object of it is released, and no other child's tree is held meanwhile by the stream.
  virtual void OnRootChild(IXMLDOMNode* child) = 0;

 protected:
  ~XMLStreamReader() = default;
};

struct XMLStreamOptions {
  bool prohibitDTD = false;                         // as IXMLDOMDocument::put_prohibitDTD
  size_t maxTextLength = kDefaultMaxXmlTextLength;  // in UTF-16 code units, as put_maxTextLength
  size_t pieceLength = 64 * 1024;                   // UTF-16 code units handed to the parser at a time
};

// Reads `text` in two passes. The first checks the whole text as loadXML would (well-formed, no
// refused document type declaration, within the length, with a root element) and keeps nothing
// of it; when the text is refused, false is answered with *reason (when given: the refusal, or the
// parser's message with line and column) and the reader is never called. Otherwise the second
// pass hands the root's name and then, when the reader accepts it, each child of the root to the
// reader as it is parsed, and answers true. The text goes to the parser as UTF-8 in pieces (of
// 64 Ki code units unless told; at least one unit, or two for a surrogate pair), so neither a
// UTF-8 copy of the whole text nor its whole tree is ever held.
// A NUL ends the text, as it does for loadXML's parser. What the reader throws passes through and
// ends the reading; std::bad_alloc when memory runs out.
bool StreamXML(std::u16string_view text, const XMLStreamOptions& options, XMLStreamReader& reader,
               std::u16string* reason);

}  // namespace zr
