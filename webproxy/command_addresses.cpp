// Recognising command addresses.
#include "webproxy/command_addresses.h"

#include "webproxy/exclusion_list.h"
#include "webproxy/proxy_prefs.h"
#include "webproxy/proxy_strings.h"

namespace {

// Recognises the '|' segments in front of a request's host and decides whether a response is to be
// translated. The host tests drop one leading "f|" and compare prefixes without case. A first
// segment counts as an engine name only when it is none of the proxy's own, and taking it changes
// the request.
struct Command {
  int id;
  const char* text;
};

constexpr Command kCommands[] = {
    {kCommandUntranslated, "UnTranslated|"},
    {kCommandTranslatePage, "TranslatePage|"},
    {kCommandInterlinear, "TranslatePageInterlinear|"},
    {kCommandHeadersAnchors, "TranslatePageHAndA|"},
    {kCommandShowOptions, "ShowOptionsDlg|"},
};

std::string WithoutFrameMarker(const std::string& host) { return StartsWithNoCase(host, "f|") ? host.substr(2) : host; }

}  // namespace

int GetCommandId(const std::string& host) {
  std::string h = WithoutFrameMarker(host);
  // Each text includes its closing '|', so "TranslatePage|" does not match "TranslatePageHAndA|"
  // and the table's order does not matter.
  for (const Command& command : kCommands)
    if (StartsWithNoCase(h, command.text)) return command.id;
  return 0;
}

bool IsProxyCommandHost(const std::string& host) {
  std::string h = WithoutFrameMarker(host);
  return GetCommandId(h) != 0 || StartsWithNoCase(h, "prxy|") || StartsWithNoCase(h, "zrcmd|");
}

bool TakeEngineNamePrefix(HTTPMessage& request, std::string& engineName) {
  engineName.clear();
  std::string h = WithoutFrameMarker(request.host);
  size_t bar = h.find('|');
  if (IsProxyCommandHost(h) || bar == std::string::npos) return false;
  engineName = h.substr(0, bar);
  for (char& c : engineName)
    if (c == '_') c = ' ';
  request.RemoveFirstPrefixSegment();
  return true;
}

bool IsHostExcludedFromTranslation(const std::string& host) {
  return IsInExclusionList(proxy_prefs::PagewrightProxyExclude(), host);
}

bool IsTranslatable(const HTTPMessage& request, const HTTPMessage& response) {
  std::string type = response.GetHeader("content-type");
  // Without a ';' find gives npos and the whole value stays; "text/html; charset=utf-8" becomes
  // "text/html".
  type = type.substr(0, type.find(';'));
  if (type != "text/html" && type != "text/plain") return false;
  return !IsHostExcludedFromTranslation(request.RealHost());
}
