// The proxy's error pages, in English, Japanese or Spanish, always sent as UTF-8.
#pragma once

#include <string>

#include "platform/net/tcp.h"

enum class ErrorPage {
  kConnectionTimedOut,  // A: the origin or outer proxy could not be reached
  kNotInPageCache,      // B: a page-cache name the cache no longer holds
  kEngineError,         // C: the engine reported an error (its text is shown)
  kGeneric,             // D: anything else
  kEngineStartFailed,   // E: the translation engine could not be started
};

// The page in UTF-8 for a user-interface language (0 English, 1 Japanese, any other Spanish).
// The engine text of page C is escaped.
std::string BuildErrorPage(ErrorPage page, int uiLanguage, const std::u16string& engineText = u"");

// Sends "HTTP/1.0 <status>", a Content-Type header naming UTF-8, the page, and shuts the stream
// down. SocketFailure when sending fails (the stream is shut down all the same).
void SendErrorPage(zr::net::TcpStream& stream, const std::string& page, const char* status = "200");
