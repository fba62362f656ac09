// The parser set-up that refuses what loaded texts may not hold, shared by whole and streamed loads.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

namespace zr::xml {

// What the parse hooks found; the parser context's _private field points at it while it parses.
struct ParseGuard {
  bool prohibitDTD = false;
  std::string refusal;  // empty while nothing was refused
};

// Readies libxml2 once for the process.
void InitializeParser();

// Installs on a new parser context the hooks that refuse entity declarations, external subsets
// (and, when the guard says so, every document type declaration), loading nothing from files or
// the network, and reads the text as UTF-8 whatever it declares. `guard` must outlive the parse.
void GuardParser(xmlParserCtxtPtr parser, ParseGuard* guard);

// True when the parse ended with a well-formed text, nothing refused and a root element.
bool ParseAccepted(xmlParserCtxtPtr parser, const ParseGuard& guard);

// Why the parse was not accepted: the refusal, or the parser's message with its line and column.
std::string ParseFailure(xmlParserCtxtPtr parser, const ParseGuard& guard);

// A text node that holds only XML white space.
bool IsBlankText(xmlNodePtr node);

// Drops, in `element` and below, the text nodes that hold only white space between elements: those
// of an element that also has element children.
void DropSeparatingBlanks(xmlNodePtr element);

}  // namespace zr::xml
