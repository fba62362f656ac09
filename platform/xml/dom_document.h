// The XML document object model the engine reads XML through: COM-style document, node, element
// and attribute-map interfaces over a libxml2 tree, loaded from a string with no DTD, entity or
// network access.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/oleauto.h"
#include "platform/com/unknown.h"
#include "platform/kernel/types.h"

enum DOMNodeType : int32_t {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

// loadXML gave a text that is not well-formed, or one this layer refuses (a document type
// declaration that declares entities or names an external subset).
constexpr HRESULT XML_E_NOT_WELL_FORMED = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0E01);

struct IXMLDOMNamedNodeMap;

// One node of a loaded tree. Every node object keeps its document's tree alive, so nodes may be
// used after the document object is released. Getters of related nodes answer S_FALSE with a
// null pointer when there is none; BSTRs handed out are the caller's to free. The tree is
// read-only.
struct IXMLDOMNode : IUnknown {
  static constexpr IID iid = zr::MakeGuid("6B2E7A10-3C41-4F8D-9A52-0D1E2F304150");
  using Parent = IUnknown;

  // Elements and attributes: the qualified name as written ("x:Entry"); "#text",
  // "#cdata-section", "#comment", "#document"; a processing instruction's target.
  virtual HRESULT get_nodeName(BSTR* name) = 0;
  virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
  // Attributes have no children or siblings here.
  virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
  // The attributes of an element; S_FALSE and null for every other node.
  virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;
  // The character data of the node and all its descendants, references resolved.
  virtual HRESULT get_text(BSTR* text) = 0;
  // The node written back as XML text.
  virtual HRESULT get_xml(BSTR* xml) = 0;

 protected:
  ~IXMLDOMNode() = default;
};
inline constexpr IID IID_IXMLDOMNode = IXMLDOMNode::iid;

struct IXMLDOMElement : IXMLDOMNode {
  static constexpr IID iid = zr::MakeGuid("6B2E7A11-3C41-4F8D-9A52-0D1E2F304150");
  using Parent = IXMLDOMNode;

  virtual HRESULT get_tagName(BSTR* name) = 0;
  // VT_BSTR with the value, or S_FALSE with VT_NULL when the element has no such attribute.
  virtual HRESULT getAttribute(BSTR name, VARIANT* value) = 0;

 protected:
  ~IXMLDOMElement() = default;
};
inline constexpr IID IID_IXMLDOMElement = IXMLDOMElement::iid;

// The attributes of one element, found by qualified name (exact, case-sensitive).
struct IXMLDOMNamedNodeMap : IUnknown {
  static constexpr IID iid = zr::MakeGuid("6B2E7A12-3C41-4F8D-9A52-0D1E2F304150");
  using Parent = IUnknown;

  // S_FALSE and null when absent.
  virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** item) = 0;
  virtual HRESULT get_length(LONG* length) = 0;

 protected:
  ~IXMLDOMNamedNodeMap() = default;
};
inline constexpr IID IID_IXMLDOMNamedNodeMap = IXMLDOMNamedNodeMap::iid;

// A document, empty until loaded. Loading is synchronous and never validates; the async and
// validateOnParse settings are kept only so that callers can set them. Text nodes that hold only
// white space between elements (an element with element children) are dropped.
struct IXMLDOMDocument : IXMLDOMNode {
  static constexpr IID iid = zr::MakeGuid("2933BF81-7B36-11D2-B20E-00C04F983E60");
  using Parent = IXMLDOMNode;

  virtual HRESULT get_async(VARIANT_BOOL* async) = 0;
  virtual HRESULT put_async(VARIANT_BOOL async) = 0;
  virtual HRESULT get_validateOnParse(VARIANT_BOOL* validate) = 0;
  virtual HRESULT put_validateOnParse(VARIANT_BOOL validate) = 0;
  // Replaces the document by the tree of `text` (a null BSTR is the empty text). S_OK and
  // VARIANT_TRUE on success; S_FALSE and VARIANT_FALSE when the text is not well-formed or is
  // refused (the document is then empty and parseErrorReason says why). Never reads a file or
  // the network: external subsets and entities are not loaded, and a document type declaration
  // that declares any entity or names an external subset is refused. Character references to
  // control characters that XML 1.0 forbids are refused like any other ill-formed text.
  virtual HRESULT loadXML(BSTR text, VARIANT_BOOL* success) = 0;
  // The root element; S_FALSE and null while the document is empty.
  virtual HRESULT get_documentElement(IXMLDOMElement** element) = 0;
  // Why the last load failed, with its line and column; empty after a successful load.
  virtual HRESULT get_parseErrorReason(BSTR* reason) = 0;
  // When set, loadXML refuses every text with a document type declaration, even one that
  // declares nothing (readers of texts a user was handed set it). Clear by default.
  virtual HRESULT get_prohibitDTD(VARIANT_BOOL* prohibit) = 0;
  virtual HRESULT put_prohibitDTD(VARIANT_BOOL prohibit) = 0;
  // The longest text loadXML accepts, in UTF-16 code units; a longer one is refused before it is
  // parsed. kDefaultMaxXmlTextLength by default; E_INVALIDARG for a value below 1.
  virtual HRESULT get_maxTextLength(LONG* length) = 0;
  virtual HRESULT put_maxTextLength(LONG length) = 0;

 protected:
  ~IXMLDOMDocument() = default;
};
inline constexpr IID IID_IXMLDOMDocument = IXMLDOMDocument::iid;

// The default cap of a loaded text: 64 Mi UTF-16 code units.
inline constexpr LONG kDefaultMaxXmlTextLength = 64 * 1024 * 1024;

// The class of the document object.
inline constexpr CLSID CLSID_DOMDocument = zr::MakeGuid("2933BF90-7B36-11D2-B20E-00C04F983E60");

namespace zr {

// A new empty document object in *document (E_POINTER for null, E_OUTOFMEMORY).
HRESULT CreateDOMDocument(IXMLDOMDocument** document);

}  // namespace zr
