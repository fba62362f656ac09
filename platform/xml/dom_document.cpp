// Document, node, element and attribute-map objects over a libxml2 tree, and the guarded parse
// that builds the tree from a string.
#include "platform/xml/dom_document.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <memory>
#include <new>
#include <string>

#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/com_values.h"
#include "platform/kernel/code_pages.h"
#include "platform/xml/dom_nodes.h"
#include "platform/xml/guarded_parse.h"

namespace {

using zr::BstrText;
using zr::xml::FromXmlChars;
using zr::xml::QualifiedName;
using zr::xml::TreeRef;
using zr::xml::WrapNode;

HRESULT HandOut(const std::u16string& text, BSTR* out) {
  if (!out) return E_POINTER;
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out ? S_OK : E_OUTOFMEMORY;
}

std::u16string NodeName(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return QualifiedName(node);
    case XML_TEXT_NODE: return u"#text";
    case XML_CDATA_SECTION_NODE: return u"#cdata-section";
    case XML_COMMENT_NODE: return u"#comment";
    case XML_DOCUMENT_NODE: return u"#document";
    default: return FromXmlChars(node->name);
  }
}

DOMNodeType NodeType(xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE: return NODE_ELEMENT;
    case XML_ATTRIBUTE_NODE: return NODE_ATTRIBUTE;
    case XML_TEXT_NODE: return NODE_TEXT;
    case XML_CDATA_SECTION_NODE: return NODE_CDATA_SECTION;
    case XML_ENTITY_REF_NODE: return NODE_ENTITY_REFERENCE;
    case XML_PI_NODE: return NODE_PROCESSING_INSTRUCTION;
    case XML_COMMENT_NODE: return NODE_COMMENT;
    case XML_DOCUMENT_NODE: return NODE_DOCUMENT;
    case XML_DTD_NODE: return NODE_DOCUMENT_TYPE;
    default: return NODE_INVALID;
  }
}

// Shared implementation of the node operations for the node, element and document classes.
template <class Interface>
class NodeBase : public zr::ComObject<Interface> {
 public:
  NodeBase(TreeRef tree, xmlNodePtr node) : tree_(std::move(tree)), node_(node) {}

  HRESULT get_nodeName(BSTR* name) override { return HandOut(Node() ? NodeName(Node()) : u"#document", name); }
  HRESULT get_nodeType(DOMNodeType* type) override {
    if (!type) return E_POINTER;
    *type = Node() ? NodeType(Node()) : NODE_DOCUMENT;
    return S_OK;
  }
  HRESULT get_firstChild(IXMLDOMNode** child) override {
    xmlNodePtr node = Node();
    bool hasChildren = node && node->type != XML_ATTRIBUTE_NODE;
    return WrapNode(tree_, hasChildren ? node->children : nullptr, child);
  }
  HRESULT get_nextSibling(IXMLDOMNode** sibling) override {
    xmlNodePtr node = Node();
    bool hasSiblings = node && node->type != XML_ATTRIBUTE_NODE && node->type != XML_DOCUMENT_NODE;
    return WrapNode(tree_, hasSiblings ? node->next : nullptr, sibling);
  }
  HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) override;
  HRESULT get_text(BSTR* text) override {
    if (!text) return E_POINTER;
    *text = nullptr;
    std::u16string content;
    if (xmlNodePtr node = Node()) {
      xmlChar* raw = xmlNodeGetContent(node);
      content = FromXmlChars(raw);
      xmlFree(raw);
    }
    return HandOut(content, text);
  }
  HRESULT get_xml(BSTR* xml) override {
    if (!xml) return E_POINTER;
    *xml = nullptr;
    xmlNodePtr node = Node();
    if (!node) return HandOut(u"", xml);
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) return E_OUTOFMEMORY;
    if (node->type == XML_DOCUMENT_NODE) {
      for (xmlNodePtr child = node->children; child; child = child->next) {
        xmlNodeDump(buffer, tree_->Doc(), child, 0, 0);
        xmlBufferCCat(buffer, "\n");
      }
    } else {
      xmlNodeDump(buffer, tree_->Doc(), node, 0, 0);
    }
    std::u16string text = FromXmlChars(xmlBufferContent(buffer));
    xmlBufferFree(buffer);
    return HandOut(text, xml);
  }

 protected:
  xmlNodePtr Node() const { return node_; }
  const TreeRef& Owner() const { return tree_; }
  void Reset(TreeRef tree, xmlNodePtr node) {
    tree_ = std::move(tree);
    node_ = node;
  }

 private:
  TreeRef tree_;
  xmlNodePtr node_;
};

class Node final : public NodeBase<IXMLDOMNode> {
 public:
  using NodeBase::NodeBase;
};

class Element final : public NodeBase<IXMLDOMElement> {
 public:
  using NodeBase::NodeBase;

  HRESULT get_tagName(BSTR* name) override { return HandOut(QualifiedName(Node()), name); }
  HRESULT getAttribute(BSTR name, VARIANT* value) override {
    if (!value) return E_POINTER;
    VariantInit(value);
    std::string wanted = zr::Utf16ToUtf8(BstrText(name));
    for (xmlAttrPtr attribute = Node()->properties; attribute; attribute = attribute->next) {
      auto* node = reinterpret_cast<xmlNodePtr>(attribute);
      if (zr::Utf16ToUtf8(QualifiedName(node)) != wanted) continue;
      xmlChar* raw = xmlNodeGetContent(node);
      std::u16string text = FromXmlChars(raw);
      xmlFree(raw);
      value->vt = VT_BSTR;
      return HandOut(text, &value->bstrVal);
    }
    value->vt = VT_NULL;
    return S_FALSE;
  }
};

class AttributeMap final : public zr::ComObject<IXMLDOMNamedNodeMap> {
 public:
  AttributeMap(TreeRef tree, xmlNodePtr element) : tree_(std::move(tree)), element_(element) {}

  HRESULT getNamedItem(BSTR name, IXMLDOMNode** item) override {
    std::u16string wanted = BstrText(name);
    for (xmlAttrPtr attribute = element_->properties; attribute; attribute = attribute->next) {
      auto* node = reinterpret_cast<xmlNodePtr>(attribute);
      if (QualifiedName(node) == wanted) return WrapNode(tree_, node, item);
    }
    return WrapNode(tree_, nullptr, item);
  }
  HRESULT get_length(LONG* length) override {
    if (!length) return E_POINTER;
    *length = 0;
    for (xmlAttrPtr attribute = element_->properties; attribute; attribute = attribute->next) ++*length;
    return S_OK;
  }

 private:
  TreeRef tree_;
  xmlNodePtr element_;
};

template <class Interface>
HRESULT NodeBase<Interface>::get_attributes(IXMLDOMNamedNodeMap** attributes) {
  if (!attributes) return E_POINTER;
  *attributes = nullptr;
  xmlNodePtr node = Node();
  if (!node || node->type != XML_ELEMENT_NODE) return S_FALSE;
  try {
    *attributes = zr::MakeObject<AttributeMap>(tree_, node).Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

std::u16string zr::xml::FromXmlChars(const xmlChar* text) {
  if (!text) return {};
  return zr::Utf8ToUtf16(reinterpret_cast<const char*>(text));
}

std::u16string zr::xml::QualifiedName(xmlNodePtr node) {
  std::u16string name = FromXmlChars(node->name);
  if (node->ns && node->ns->prefix) name = FromXmlChars(node->ns->prefix) + u":" + name;
  return name;
}

HRESULT zr::xml::WrapNode(const TreeRef& tree, xmlNodePtr node, IXMLDOMNode** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!node) return S_FALSE;
  try {
    if (node->type == XML_ELEMENT_NODE)
      *out = zr::MakeObject<Element>(tree, node).Detach();
    else
      *out = zr::MakeObject<Node>(tree, node).Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

namespace {

// ---- Guarded parse ----------------------------------------------------------------------------

struct ParseResult {
  xmlDocPtr doc = nullptr;
  std::string reason;
};

ParseResult ParseGuarded(const std::string& utf8, bool prohibitDTD) {
  zr::xml::InitializeParser();
  ParseResult result;
  if (utf8.empty() || utf8.size() > static_cast<size_t>(INT32_MAX)) {
    result.reason = utf8.empty() ? "the text is empty" : "the text is too long";
    return result;
  }
  xmlParserCtxtPtr parser = xmlCreateMemoryParserCtxt(utf8.data(), static_cast<int>(utf8.size()));
  if (!parser) throw std::bad_alloc();
  zr::xml::ParseGuard guard;
  guard.prohibitDTD = prohibitDTD;
  zr::xml::GuardParser(parser, &guard);
  xmlParseDocument(parser);
  if (zr::xml::ParseAccepted(parser, guard)) {
    result.doc = parser->myDoc;
  } else {
    result.reason = zr::xml::ParseFailure(parser, guard);
    if (parser->myDoc) xmlFreeDoc(parser->myDoc);
  }
  parser->myDoc = nullptr;
  xmlFreeParserCtxt(parser);
  if (result.doc) zr::xml::DropSeparatingBlanks(xmlDocGetRootElement(result.doc));
  return result;
}

class Document final : public NodeBase<IXMLDOMDocument> {
 public:
  Document() : NodeBase(nullptr, nullptr) {}

  HRESULT get_async(VARIANT_BOOL* async) override { return Get(async_, async); }
  HRESULT put_async(VARIANT_BOOL async) override {
    async_ = async;
    return S_OK;
  }
  HRESULT get_validateOnParse(VARIANT_BOOL* validate) override { return Get(validate_, validate); }
  HRESULT put_validateOnParse(VARIANT_BOOL validate) override {
    validate_ = validate;
    return S_OK;
  }

  HRESULT loadXML(BSTR text, VARIANT_BOOL* success) override {
    if (success) *success = VARIANT_FALSE;
    try {
      Reset(nullptr, nullptr);
      if (SysStringLen(text) > static_cast<UINT>(maxLength_)) {
        reason_ = u"the text is longer than the document allows";
        return S_FALSE;
      }
      ParseResult parsed = ParseGuarded(zr::Utf16ToUtf8(std::u16string_view(text ? text : u"", SysStringLen(text))),
                                        prohibitDTD_ != VARIANT_FALSE);
      reason_ = zr::Utf8ToUtf16(parsed.reason);
      if (!parsed.doc) return S_FALSE;
      auto tree = std::make_shared<zr::xml::Tree>(parsed.doc);
      Reset(tree, reinterpret_cast<xmlNodePtr>(parsed.doc));
      if (success) *success = VARIANT_TRUE;
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

  HRESULT get_documentElement(IXMLDOMElement** element) override {
    if (!element) return E_POINTER;
    *element = nullptr;
    xmlNodePtr root = Owner() ? xmlDocGetRootElement(Owner()->Doc()) : nullptr;
    if (!root) return S_FALSE;
    try {
      *element = zr::MakeObject<Element>(Owner(), root).Detach();
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

  HRESULT get_parseErrorReason(BSTR* reason) override { return HandOut(reason_, reason); }

  HRESULT get_prohibitDTD(VARIANT_BOOL* prohibit) override { return Get(prohibitDTD_, prohibit); }
  HRESULT put_prohibitDTD(VARIANT_BOOL prohibit) override {
    prohibitDTD_ = prohibit;
    return S_OK;
  }
  HRESULT get_maxTextLength(LONG* length) override {
    if (!length) return E_POINTER;
    *length = maxLength_;
    return S_OK;
  }
  HRESULT put_maxTextLength(LONG length) override {
    if (length < 1) return E_INVALIDARG;
    maxLength_ = length;
    return S_OK;
  }

 private:
  static HRESULT Get(VARIANT_BOOL value, VARIANT_BOOL* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }

  VARIANT_BOOL async_ = VARIANT_TRUE;
  VARIANT_BOOL validate_ = VARIANT_TRUE;
  VARIANT_BOOL prohibitDTD_ = VARIANT_FALSE;
  LONG maxLength_ = kDefaultMaxXmlTextLength;
  std::u16string reason_;
};

}  // namespace

namespace zr {

HRESULT CreateDOMDocument(IXMLDOMDocument** document) {
  if (!document) return E_POINTER;
  *document = nullptr;
  try {
    *document = MakeObject<Document>().Detach();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace zr
