// An origin server on loopback for the proxy's tests and benchmarks: it answers every request by
// its path from a table (404 for others), once it has read the body the head announces, and keeps
// each request head it was sent. Each connection is served on a thread of its own, as a server
// does, so that a slow body keeps no other request waiting here. The proxy reaches it as its
// outer proxy, so the requests carry absolute addresses.
#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tcp.h"
#include "webproxy/http_message.h"
#include "webproxy/proxy_prefs.h"

class FixtureOrigin {
 public:
  explicit FixtureOrigin(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {
    listener_.Bind(0, 1, 64);
    thread_ = std::thread([this] { Serve(); });
  }
  ~FixtureOrigin() {
    listener_.Stop();
    thread_.join();
    for (std::thread& connection : connections_) connection.join();
  }
  uint16_t Port() const { return listener_.Port(); }
  // Makes the proxy's settings send every request through this server as the outer proxy.
  void UseAsOuterProxy() const {
    HTTPProxyMainPrefFile prefs;
    prefs.SetDWORDValue("GoThroughOuterProxy", 1);
    prefs.SetStringValue("OuterProxyName", "127.0.0.1");
    prefs.SetDWORDValue("OuterProxyPort", Port());
  }
  std::vector<HTTPMessage> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The bytes that came with each request's head (its body, when it was sent at once).
  std::vector<std::string> BodyStarts() {
    std::lock_guard lock(mutex_);
    return bodyStarts_;
  }

 private:
  void Serve() {
    for (;;) {
      zr::net::TcpStream stream = listener_.Accept();
      if (!stream.IsOpen()) return;
      connections_.emplace_back([this, stream = std::move(stream)]() mutable { Answer(stream); });
    }
  }

  void Answer(zr::net::TcpStream& stream) {
    stream.SetTimeouts(5000, 5000);
    HTTPMessage request;
    StreamHeadSource source(stream);
    std::string bodyStart;
    try {
      bodyStart = request.ReadRequest(source);
    } catch (...) {
      return;
    }
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
      bodyStarts_.push_back(bodyStart);
    }
    // The rest of a body the head announces is read (and dropped) before the answer, as a server
    // reads a form it is sent.
    if (request.HasHeader("content-length")) {
      unsigned long long left = std::stoull("0" + request.GetHeader("content-length"));
      left -= std::min<unsigned long long>(left, bodyStart.size());
      char block[65536];
      for (ssize_t n; left > 0 && (n = stream.Receive(block, std::min<unsigned long long>(sizeof block, left))) > 0;)
        left -= static_cast<unsigned long long>(n);
    }
    auto answer = answers_.find(request.path);
    stream.SendAll(answer != answers_.end() ? answer->second
                                            : "HTTP/1.0 404 Not Found\r\nContent-Type: text/plain\r\n\r\nno such page");
    stream.ShutdownSend();
  }

  std::map<std::string, std::string> answers_;
  zr::net::TcpListener listener_;
  std::thread thread_;
  std::vector<std::thread> connections_;  // touched by the accepting thread only, until it ends
  std::mutex mutex_;                      // guards requests_ and bodyStarts_
  std::vector<HTTPMessage> requests_;
  std::vector<std::string> bodyStarts_;
};
