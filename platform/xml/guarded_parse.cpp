// Parser hooks that refuse document type declarations with entities or external subsets, and the
// blank-dropping rule of loaded trees.
#include "platform/xml/guarded_parse.h"

#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <mutex>

namespace zr::xml {
namespace {

void Refuse(void* context, const char* why) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  auto* guard = static_cast<ParseGuard*>(parser->_private);
  if (guard->refusal.empty()) guard->refusal = why;
  xmlStopParser(parser);
}

void OnEntityDecl(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  Refuse(context, "the document type declares an entity");
}

void OnUnparsedEntityDecl(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  Refuse(context, "the document type declares an entity");
}

void OnInternalSubset(void* context, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  auto* parser = static_cast<xmlParserCtxtPtr>(context);
  if (static_cast<ParseGuard*>(parser->_private)->prohibitDTD) {
    Refuse(context, "the text has a document type declaration");
    return;
  }
  if (externalId || systemId) {
    Refuse(context, "the document type names an external subset");
    return;
  }
  xmlSAX2InternalSubset(context, name, nullptr, nullptr);
}

// External subsets and entities are never loaded.
void OnExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
xmlParserInputPtr OnResolveEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }

// Keeps the parser quiet; the reason is read from the context afterwards.
void OnError(void*, xmlErrorPtr) {}

bool IsXmlSpace(xmlChar c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

void InitializeParser() {
  static std::once_flag initialized;
  std::call_once(initialized, [] { xmlInitParser(); });
}

void GuardParser(xmlParserCtxtPtr parser, ParseGuard* guard) {
  parser->_private = guard;
  parser->sax->entityDecl = OnEntityDecl;
  parser->sax->unparsedEntityDecl = OnUnparsedEntityDecl;
  parser->sax->internalSubset = OnInternalSubset;
  parser->sax->externalSubset = OnExternalSubset;
  parser->sax->resolveEntity = OnResolveEntity;
  parser->sax->serror = OnError;
  xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC);
  xmlSwitchEncoding(parser, XML_CHAR_ENCODING_UTF8);
}

bool ParseAccepted(xmlParserCtxtPtr parser, const ParseGuard& guard) {
  return parser->wellFormed && guard.refusal.empty() && parser->myDoc && xmlDocGetRootElement(parser->myDoc);
}

std::string ParseFailure(xmlParserCtxtPtr parser, const ParseGuard& guard) {
  if (!guard.refusal.empty()) return guard.refusal;
  if (!parser->lastError.message) return "the text holds no root element";
  std::string reason = parser->lastError.message;
  while (!reason.empty() && IsXmlSpace(static_cast<xmlChar>(reason.back()))) reason.pop_back();
  return reason + " (line " + std::to_string(parser->lastError.line) + ", column " +
         std::to_string(parser->lastError.int2) + ")";
}

bool IsBlankText(xmlNodePtr node) {
  if (node->type != XML_TEXT_NODE) return false;
  for (const xmlChar* c = node->content; c && *c; ++c)
    if (!IsXmlSpace(*c)) return false;
  return true;
}

void DropSeparatingBlanks(xmlNodePtr element) {
  bool hasElementChild = false;
  for (xmlNodePtr child = element->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE) hasElementChild = true;
  xmlNodePtr child = element->children;
  while (child) {
    xmlNodePtr next = child->next;
    if (child->type == XML_ELEMENT_NODE) {
      DropSeparatingBlanks(child);
    } else if (hasElementChild && IsBlankText(child)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
    child = next;
  }
}

}  // namespace zr::xml
