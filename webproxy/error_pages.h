// The proxy's error pages, in English, Japanese or Spanish, always sent as UTF-8.
#pragma once

#include <exception>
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

// How a failure of a browser's request is answered: the page, its status line ("403 Forbidden")
// and, for page C, the engine's text.
struct ErrorAnswer {
  ErrorPage page;
  const char* status;
  std::u16string engineText;
};

// The answer to the failure (the exceptions of proxy_errors.h and of the URL fetcher): 400 for a
// malformed or oversized request, 403 for a refused one, 404 for a page the page cache no longer
// holds, 502 when the origin, the outer proxy or the engine failed, 504 when reaching the origin
// ran out of time, 500 for anything else.
ErrorAnswer ErrorAnswerFor(std::exception_ptr failure);

// Sends "HTTP/1.0 <status>", a Content-Type header naming UTF-8, the page, and shuts the stream
// down. SocketFailure when sending fails (the stream is shut down all the same).
void SendErrorPage(zr::net::TcpStream& stream, const std::string& page, const char* status);
