// The owner of a parsed tree that node objects share, and the wrapping of a libxml2 node as one.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>

#include "platform/xml/dom_document.h"

namespace zr::xml {

// Owns a whole parsed document, or one subtree unlinked from a document that is still being read.
// Every node object holds its owner, so the nodes live as long as any of them is held.
class Tree {
 public:
  explicit Tree(xmlDocPtr document) : doc_(document) {}
  // The subtree is freed on its own; it keeps its document alive, whose dictionary may hold its
  // names and whose root may declare its namespaces.
  Tree(std::shared_ptr<Tree> document, xmlNodePtr subtree)
      : doc_(document->doc_), subtree_(subtree), document_(std::move(document)) {}
  ~Tree() {
    if (subtree_)
      xmlFreeNode(subtree_);
    else
      xmlFreeDoc(doc_);
  }
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;

  xmlDocPtr Doc() const { return doc_; }

 private:
  xmlDocPtr doc_;
  xmlNodePtr subtree_ = nullptr;
  std::shared_ptr<Tree> document_;
};
using TreeRef = std::shared_ptr<Tree>;

// A libxml2 text (UTF-8) in UTF-16; null gives the empty text.
std::u16string FromXmlChars(const xmlChar* text);

// The qualified name of an element or attribute as written ("x:Entry").
std::u16string QualifiedName(xmlNodePtr node);

// Hands out a node object for `node` of `tree` (null gives S_FALSE and null; E_OUTOFMEMORY).
HRESULT WrapNode(const TreeRef& tree, xmlNodePtr node, IXMLDOMNode** out);

}  // namespace zr::xml
