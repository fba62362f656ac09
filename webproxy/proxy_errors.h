// The failures of the proxy's connections; each connection's handler turns them into its answer.
#pragma once

#include <stdexcept>
#include <string>

// A socket operation with the browser or an upstream server failed (or its time limit ran out).
class SocketFailure : public std::runtime_error {
 public:
  SocketFailure() : std::runtime_error("") {}
};

// A request or response head over the size limit, or a request body over its limit.
class MessageTooLarge : public std::runtime_error {
 public:
  explicit MessageTooLarge(const std::string& what) : std::runtime_error(what) {}
};

// A request without a method or an address.
class BadRequest : public std::runtime_error {
 public:
  explicit BadRequest(const std::string& what) : std::runtime_error(what) {}
};

// A header line that cannot be written whole (it would be cut and run into the next header).
class HeaderLineTooLong : public std::runtime_error {
 public:
  HeaderLineTooLong() : std::runtime_error("header line too long") {}
};

// A request the proxy does not serve: CONNECT, an origin-form request for anything but the
// proxy's own command addresses or whose Host is not the proxy, a fetch that would loop back.
class RequestRefused : public std::runtime_error {
 public:
  explicit RequestRefused(const std::string& why) : std::runtime_error(why) {}
};

// The translation engine for a page could not be started.
class CannotStartEngineException : public std::runtime_error {
 public:
  CannotStartEngineException() : std::runtime_error("cannot start the translation engine") {}
};

// The engine reported an error during a translation; the text is shown on the error page.
class ExceptionFromEngine : public std::runtime_error {
 public:
  explicit ExceptionFromEngine(std::u16string text) : std::runtime_error("engine error"), text_(std::move(text)) {}
  const std::u16string& Text() const { return text_; }

 private:
  std::u16string text_;
};
