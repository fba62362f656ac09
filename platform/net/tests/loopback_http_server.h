// A small HTTP server on 127.0.0.1 for the download tests and benchmarks: each path answers with
// the status, headers and body given for it; a response may stall after its headers.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/tcp.h"

class LoopbackHttpServer {
 public:
  struct Response {
    std::string head;  // status line and headers, without the blank line
    std::string body;
    bool stall = false;  // sends the head and the first byte of the body, then waits
  };

  LoopbackHttpServer() {
    listener_.Bind(0, 1, 16);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stopping_ = true;
    listener_.Stop();
    thread_.join();
    for (std::thread& connection : connections_) connection.join();
  }

  void Set(const std::string& path, Response response) { responses_[path] = std::move(response); }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(listener_.Port()) + path;
  }

 private:
  void Serve() {
    for (;;) {
      zr::net::TcpStream stream = listener_.Accept();
      if (!stream.IsOpen()) return;
      connections_.emplace_back([this, s = std::move(stream)]() mutable { Answer(s); });
    }
  }
  void Answer(zr::net::TcpStream& stream) {
    stream.SetTimeouts(5000, 5000);
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = stream.Receive(buffer, sizeof buffer);
      if (got <= 0) return;
      request.append(buffer, static_cast<size_t>(got));
    }
    const size_t start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    auto found = responses_.find(path);
    if (found == responses_.end()) {
      stream.SendAll("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    const Response& response = found->second;
    if (response.stall) {
      stream.SendAll(response.head + "\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n\r\n" +
                     response.body.substr(0, 1));
      while (!stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return;
    }
    stream.SendAll(response.head + "\r\nContent-Length: " + std::to_string(response.body.size()) +
                   "\r\nConnection: close\r\n\r\n" + response.body);
    stream.ShutdownSend();
  }

  zr::net::TcpListener listener_;
  std::map<std::string, Response> responses_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  std::vector<std::thread> connections_;
};
