// Base classes of the engine's XML writers (names, escaping, tags and text elements built as
// UTF-16 strings) and readers (a text loaded into a document tree whose root is handed on, or
// streamed one child of the root at a time).
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/xml/dom_document.h"

// Shared layout constants of every writer: one tag or text element per line, indented by one
// TAB per level, lines ended by CR LF.
inline constexpr char16_t kXmlLineEnd[] = u"\r\n";
inline constexpr char16_t kXmlDeclaration[] = u"<?xml version=\"1.0\"?>";
inline constexpr char16_t kXmlEndTagSlash[] = u"/";

// Attributes in ascending code-unit order of their names.
using XMLAttributeList = std::map<std::u16string, std::u16string>;

// Stateless builder of XML text. Every operation returns a new string and changes nothing. The
// composite operations reach the primitive ones through the virtual slots, so a derived class
// that replaced a primitive would change every tag built afterwards.
//
// Only characters that XML 1.0 can carry are written: control characters other than TAB, LF and
// CR, the non-characters U+FFFE and U+FFFF and unpaired surrogates are left out of names, values
// and text (a reader could not load them back). TAB, LF and CR in attribute values and CR in
// element text are written as character references, because a reader normalises them otherwise.
class XMLCreatorHelper {
 public:
  // Letters (and at the first position only letters) are kept; the first character becomes "X"
  // when it is not a letter, every later one "-" when it is neither a letter nor a digit. One
  // leading "/" (an end-tag request) is kept and the name starts after it. The length is kept.
  virtual std::u16string MakeValidName(std::u16string name);
  // The five markup characters become entity references.
  virtual std::u16string EscapeAttributeValue(std::u16string text);
  // As EscapeAttributeValue; other control characters (C1 and U+007F) become "&#N;" with the
  // decimal code, or one blank when `blanksForControls` is set (C0 controls too, which are
  // otherwise left out).
  virtual std::u16string EscapeElementText(std::u16string text, bool blanksForControls);
  // `depth` TAB characters.
  virtual std::u16string Indent(unsigned depth);
  virtual std::u16string StartTagWithAttributes(std::u16string name, XMLAttributeList attributes);
  virtual std::u16string StartTagWithAttribute(std::u16string name, std::u16string attribute, std::u16string value);
  // "<name>"; a name beginning with "/" gives the end tag.
  virtual std::u16string StartTag(std::u16string name);
  // Start tag, escaped text, end tag; never an empty-element tag.
  virtual std::u16string TextElement(std::u16string name, std::u16string text);
};

// Loads an XML text into a document tree and hands the root element to the derived reader, or
// streams a long text to it one child of the root at a time.
// Failures of the XML component are thrown as their HRESULT (a signed 32-bit value).
class XMLReaderHelper {
 public:
  // Parses `text` up to its first NUL and calls HandleDocumentElement once with the root.
  // Throws XML_E_NOT_WELL_FORMED when the text gives no document element (not well-formed,
  // longer than the document's cap, or holding any document type declaration); whatever the handler throws passes
  // unchanged. The tree is released before returning.
  virtual void LoadFromText(std::u16string_view text);
  // The hook of LoadFromText; nothing here (readers that only stream need none).
  virtual void HandleDocumentElement(IXMLDOMElement* root);
  // Reads `text` as LoadFromText does, for texts whose whole tree would be too large to hold: the
  // whole text is checked first, and a text LoadFromText would refuse throws
  // XML_E_NOT_WELL_FORMED, with the parser's reason (its line and column) as the error's message,
  // before any hook is called. Then AcceptsRootName gets the root's name
  // and, when it accepts it, HandleRootChild each child of the root in document order, each one's
  // tree built as it is parsed and freed after it. Whatever a hook throws passes unchanged.
  void StreamFromText(std::u16string_view text);
  // The hooks of StreamFromText: false and nothing here.
  virtual bool AcceptsRootName(const std::u16string& name);
  virtual void HandleRootChild(IXMLDOMNode* child);
  virtual bool NodeNameMatches(const std::u16string& nodeName, const std::u16string& expected);
  // True when the node name less anything up to and including its first ":" equals `expected`
  // exactly.
  virtual bool NodeNameIs(const std::u16string& nodeName, const std::u16string& expected);

  // Helpers for derived readers over the node interface; each throws the HRESULT of a failing call.
  static std::u16string NameOf(IXMLDOMNode* node);
  static std::u16string TextOf(IXMLDOMNode* node);
  static zr::ComPtr<IXMLDOMNode> FirstChildOf(IXMLDOMNode* node);
  static zr::ComPtr<IXMLDOMNode> NextSiblingOf(IXMLDOMNode* node);
};
