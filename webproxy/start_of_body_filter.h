// The stage that prepares a proxied page's head and links: it inserts a BASE element naming the
// page's address on its origin server, puts a text (the command bar's script) at the start of
// the body, sends FRAME and IFRAME sources back through the proxy in the page's mode, and keeps
// in-page anchors on the proxied page.
#pragma once

#include <deque>
#include <string>

#include "engine/markup/markup_tags.h"
#include "engine/stream/pipeline_stages.h"

// The engine has a start-of-body filter of the same name that only inserts the BASE element; the
// proxy's writes addresses in the '!' form browsers accept and places the command bar, so it has
// a namespace of its own.
namespace webproxy {

// The address escaped for use inside the proxy's addresses: a known scheme prefix ("http:",
// "ftp:", …, any case) stays; after it '\' becomes '/', ' ', '%', '.', '/', '_', ':', '!' and
// letters and digits stay, and every other unit becomes "%XX" (its code in upper-case hex, at
// least two digits), so '?', '=', '&', '#' and '|' cannot end or split the address.
std::u16string EscapeURLForProxy(const std::u16string& address);

class HTMLStartOfBodyFilter : public Filter {
 public:
  // tags: the page's tag table (not owned).
  explicit HTMLStartOfBodyFilter(const SGMLMarkupTags& tags) : tags_(tags) {}

  TokenValue NextToken(TokenValue& token) override;

  // Emitted once, as a markup token between two newlines, just before the body starts.
  void SetStartOfBodyText(const std::u16string& text) { startOfBodyText_ = text; }
  // The page's address on its origin server ("http://" put in front unless present).
  void SetDocumentURL(const std::u16string& address);
  // The page's address through the proxy; put before the '#' of in-page anchors.
  void SetProxyURLPrefix(const std::u16string& address) { pageAddress_ = EscapeURLForProxy(address); }
  // Written after "http://" in rewritten frame sources, followed by the mode prefix.
  void SetFrameMarker(const std::u16string& marker) { frameMarker_ = marker; }
  void SetModePrefix(const std::u16string& prefix) { modePrefix_ = prefix; }

 private:
  TokenValue Emit(TokenValue token);
  TokenValue NewMarkup(const std::u16string& text);
  void EmitNewline();
  void ReleaseHeld(bool insertBase);
  void HandleBase(TokenValue token);
  TokenValue RewriteLinks(TokenValue token);
  bool BodyStartsAt(TokenValue token) const;
  std::u16string TextOf(TokenValue token) const;

  const SGMLMarkupTags& tags_;
  std::u16string startOfBodyText_, documentURL_, pageAddress_, frameMarker_, modePrefix_;
  bool inPrologue_ = true;
  bool baseDone_ = false;
  bool linksEnabled_ = false;
  bool bodyStarted_ = false;
  std::deque<TokenValue> held_;
  std::deque<TokenValue> output_;
};

}  // namespace webproxy
