// The proxy's command addresses: segments ending in '|' (written '!' or "%7C" by browsers) in
// front of the real host select a page mode, an engine, a proxy image ("prxy|"), the command page
// ("zrcmd|") or a frame ("f|").
#pragma once

#include <string>

#include "webproxy/http_message.h"

constexpr int kCommandTranslatePage = 4001;
constexpr int kCommandHeadersAnchors = 4004;
constexpr int kCommandUntranslated = 4006;
constexpr int kCommandInterlinear = 4009;
constexpr int kCommandShowOptions = 5002;

// The command whose text begins the host (after a leading "f|"), compared without case; 0 for none.
int GetCommandId(const std::string& host);
// Whether the host (after a leading "f|") is one of the proxy's own addresses: a command,
// "prxy|" or "zrcmd|".
bool IsProxyCommandHost(const std::string& host);
// An engine name in front of the host ("Some_Engine|host" is the engine "Some Engine"): true,
// the name, and the segment removed from the request. Otherwise false and an empty name (the
// default engine).
bool TakeEngineNamePrefix(HTTPMessage& request, std::string& engineName);
// Whether the response is a page the proxy translates: its Content-Type, up to a ';', is exactly
// "text/html" or "text/plain", and the request's real host is not in "PagewrightProxyExclude".
bool IsTranslatable(const HTTPMessage& request, const HTTPMessage& response);
bool IsHostExcludedFromTranslation(const std::string& host);
