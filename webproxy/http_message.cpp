// Reading and taking apart HTTP heads.
#include "webproxy/http_message.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>

#include "webproxy/proxy_errors.h"
#include "webproxy/proxy_strings.h"

// Reads the head of an HTTP message from a HeadSource, cuts it into lines and keeps the first
// line's parts and the headers. ReadRequest and ReadResponseHead both go through ReadHead, which
// hands each line to ProcessLine; only a request then has its URL split into host, path and port.
// The remaining methods look up or change headers and rebuild addresses from those split fields.
// The deadline source puts one time limit on all reads of a head together.
ssize_t DeadlineHeadSource::ReadBlock(char* buffer, size_t length) {
  for (;;) {
    // Rounded up, so a last fraction of a millisecond still counts as 1 and does not fail the read
    // early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      errno = ETIMEDOUT;
      return -1;
    }
    pollfd wait{stream_.Fd(), POLLIN, 0};
    // The wait is capped at a minute, which keeps the value within int. When it ends with nothing
    // ready, or a signal interrupts it, the loop works out the time left again.
    const int ready = poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 60000)));
    if (ready < 0 && errno != EINTR) return -1;
    if (ready > 0) return stream_.Receive(buffer, length);
  }
}

std::string HTTPMessage::ReadHead(HeadSource& source) {
  std::string line;
  size_t headBytes = 0;
  char block[8192];
  for (;;) {
    ssize_t received = source.ReadBlock(block, sizeof block);
    if (received < 0) throw SocketFailure();
    if (received == 0) return line;
    for (ssize_t i = 0; i < received; ++i) {
      // Line ends count towards the limit too, but body bytes in the same block do not, because
      // the blank line returns first.
      if (++headBytes > kMaxHeadBytes) throw MessageTooLarge("head larger than 64 KiB");
      char c = block[i];
      if (c == '\n') {
        // A block can reach past the head: after "GET / HTTP/1.0", a blank line and "abc", the
        // returned string is "abc".
        if (line.empty()) return std::string(block + i + 1, block + received);
        ProcessLine(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
  }
}

std::string HTTPMessage::ReadRequest(HeadSource& source) {
  std::string bodyStart = ReadHead(source);
  SplitURL();
  return bodyStart;
}

std::string HTTPMessage::ReadResponseHead(HeadSource& source) { return ReadHead(source); }

void HTTPMessage::ProcessLine(const std::string& line) {
  if (!firstLineDone_) {
    firstLineDone_ = true;
    firstLine = line;
    size_t space = line.find(' ');
    if (space == std::string::npos) return;
    method = line.substr(0, space);
    std::string rest = TrimLeft(std::string_view(line).substr(space + 1));
    if (!rest.empty() && rest[0] == '/') {
      rest.erase(0, 1);
      originForm = true;
    }
    size_t end = rest.find(' ');
    if (end != std::string::npos) {
      url = rest.substr(0, end);
      version = TrimLeft(std::string_view(rest).substr(end + 1));
    } else {
      url = TrimRight(rest);
    }
    return;
  }
  size_t colon = line.find(':');
  if (colon == std::string::npos) return;
  AddHeader(line.substr(0, colon), TrimLeft(std::string_view(line).substr(colon + 1)));
}

// host, path and port are copies taken from url, so a later change to url does not reach them
// until this runs again.
void HTTPMessage::SplitURL() {
  ProxyURLParts parts = SplitProxyURL(url);
  host = parts.host;
  path = parts.rest;
  port = parts.port;
}

std::string HTTPMessage::GetHeader(const std::string& name) const {
  auto found = headers_.find(AsciiLower(name));
  return found == headers_.end() || found->second.empty() ? std::string() : found->second.front();
}

bool HTTPMessage::HasHeader(const std::string& name) const { return headers_.count(AsciiLower(name)) != 0; }

void HTTPMessage::AddHeader(const std::string& name, const std::string& value) {
  headers_[AsciiLower(name)].push_back(value);
}

void HTTPMessage::SetHeader(const std::string& name, const std::string& value) { headers_[AsciiLower(name)] = {value}; }

void HTTPMessage::RemoveHeader(const std::string& name) { headers_.erase(AsciiLower(name)); }

void HTTPMessage::WriteHeaders(AbstractBufferedWriteSocketWrapper& writer) const {
  // Each value gets its own header line; repeated headers are not joined.
  for (const auto& [name, values] : headers_)
    for (const std::string& value : values) writer.WriteHeader(name, value);
}

std::string HTTPMessage::RealHost() const { return SuffixAfterLastBar(host); }

std::string HTTPMessage::HostPrefix() const { return PrefixThroughLastBar(host); }

namespace {

std::string PortPart(int port) { return port == 80 ? std::string() : ":" + std::to_string(port); }

void EraseFirst(std::string& s, const std::string& part) {
  size_t at = s.find(part);
  if (at != std::string::npos) s.erase(at, part.size());
}

}  // namespace

std::string HTTPMessage::HostPortPath() const { return host + PortPart(port) + path; }

std::string HTTPMessage::RealHostPortPath() const { return RealHost() + PortPart(port) + path; }

void HTTPMessage::RemoveFirstPrefixSegment() {
  size_t bar = host.find('|');
  if (bar == std::string::npos) return;
  std::string segment = host.substr(0, bar + 1);
  host.erase(0, bar + 1);
  // The URL and the first line may write the separator as '!' or "%7C".
  std::string name = segment.substr(0, segment.size() - 1);
  // The first spelling found in the URL is removed once from the URL and once from the first line,
  // then the search stops.
  for (const std::string& written : {segment, name + "!", name + "%7C", name + "%7c"}) {
    if (url.find(written) != std::string::npos) {
      EraseFirst(url, written);
      EraseFirst(firstLine, written);
      break;
    }
  }
}
