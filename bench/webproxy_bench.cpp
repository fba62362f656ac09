// Requests per second through the web proxy on loopback: a pass-through answer (an image) and an
// untranslated page with its command script, each fetched from a fixture origin that is the
// proxy's outer proxy, and the image again while 64 slow clients drip their request heads or their
// POST bodies. Every request is a connection of its own, as browsers use the proxy. Also the
// memory the proxy holds while 64 browsers send it 30 MiB request bodies at once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "platform/registry/temporary_registry.h"
#include "webproxy/proxy_listener.h"
#include "webproxy/proxy_prefs.h"
#include "webproxy/tests/fixture_origin.h"

namespace {

std::string Answer(const std::string& type, const std::string& body) {
  return "HTTP/1.0 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

std::string SamplePage() {
  std::string page = "<html><head><title>Sample</title></head><body>\n";
  while (page.size() < 16384) page += "<p>The cat sat on the <a href=\"/mat.html\">mat</a>.</p>\n";
  return page + "</body></html>\n";
}

// One proxy and one origin for every benchmark of the program.
struct ProxySetup {
  zr::TemporaryRegistry registry;
  FixtureOrigin origin{{{"/image.png", Answer("image/png", std::string(16384, '\x7f'))},
                        {"/page.html", Answer("text/html; charset=iso-8859-1", SamplePage())}}};
  std::unique_ptr<ProxyListener> listener;
  int port = -1;
  ProxySetup() {
    origin.UseAsOuterProxy();
    listener = std::make_unique<ProxyListener>(0);
    port = listener->WaitForPort(5000);
  }
};

ProxySetup& Setup() {
  static ProxySetup setup;
  return setup;
}

void FetchThroughProxy(benchmark::State& state, const std::string& url) {
  ProxySetup& setup = Setup();
  std::string request = "GET " + url + " HTTP/1.0\r\nUser-Agent: bench\r\n\r\n";
  size_t bytes = 0;
  for (auto _ : state) {
    zr::net::TcpStream stream =
        zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(setup.port), 5000);
    stream.SendAll(request);
    char buffer[65536];
    for (ssize_t n; (n = stream.Receive(buffer, sizeof buffer)) > 0;) bytes += static_cast<size_t>(n);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

void BM_PassThroughImage(benchmark::State& state) { FetchThroughProxy(state, "http://origin.test/image.png"); }
BENCHMARK(BM_PassThroughImage)->UseRealTime();

void BM_UntranslatedPage(benchmark::State& state) { FetchThroughProxy(state, "http://origin.test/page.html"); }
BENCHMARK(BM_UntranslatedPage)->UseRealTime();

// Slow clients that send `first` (by default the first byte of a head) and then a byte every
// `pause`, and connect again whenever the proxy has closed them, so that they keep taking every
// slot they can.
class DrippingClients {
 public:
  DrippingClients(uint16_t port, size_t count, std::chrono::milliseconds pause, std::string first = "G")
      : streams_(count) {
    thread_ = std::thread([this, port, pause, first] {
      while (!stop_) {
        for (zr::net::TcpStream& stream : streams_) {
          if (!stream.IsOpen() || !stream.SendAll("G", 1)) {
            stream = zr::net::ConnectTcp(zr::net::LoopbackAddress(), port, 5000);
            stream.SendAll(first);
            ++connects_;
          }
        }
        std::this_thread::sleep_for(pause);
      }
    });
  }
  ~DrippingClients() {
    stop_ = true;
    thread_.join();
  }
  long Connects() const { return connects_; }

 private:
  std::vector<zr::net::TcpStream> streams_;
  std::atomic<bool> stop_{false};
  std::atomic<long> connects_{0};
  std::thread thread_;
};

// Requests (each a connection of its own) served while 64 slow clients drip their heads (or,
// with a range of 1, whole POST heads and then their bodies); "unanswered" counts those the proxy
// closed without an answer, "reconnects" the slow clients' connections.
void BM_PassThroughImageUnderDrippingClients(benchmark::State& state) {
  ProxySetup& setup = Setup();
  const std::string first =
      state.range(0) == 1 ? "POST http://origin.test/form HTTP/1.0\r\nContent-Length: 100000\r\n\r\n" : "G";
  DrippingClients drippers(static_cast<uint16_t>(setup.port), 64, std::chrono::milliseconds(100), first);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string request = "GET http://origin.test/image.png HTTP/1.0\r\nUser-Agent: bench\r\n\r\n";
  long unanswered = 0;
  for (auto _ : state) {
    zr::net::TcpStream stream =
        zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(setup.port), 5000);
    stream.SendAll(request);
    size_t bytes = 0;
    char buffer[65536];
    for (ssize_t n; (n = stream.Receive(buffer, sizeof buffer)) > 0;) bytes += static_cast<size_t>(n);
    if (bytes == 0) ++unanswered;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["unanswered"] = static_cast<double>(unanswered);
  state.counters["reconnects"] = static_cast<double>(drippers.Connects() - 64);
}
BENCHMARK(BM_PassThroughImageUnderDrippingClients)->Arg(0)->Arg(1)->UseRealTime();

// A field of /proc/self/status in megabytes ("VmHWM": the peak resident size; "VmRSS": now).
double StatusMegabytes(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  return 0;
}

// The memory of this process (the proxy and its browsers) while `state.range(0)` browsers each
// send a POST with a 30 MiB body at once, and a moment after they are done. Bodies go upstream as
// they come, so the proxy holds a block of each rather than each body whole. Run alone
// (--benchmark_filter=LargePostBodies) so that the peak is this benchmark's.
void BM_LargePostBodiesAtOnce(benchmark::State& state) {
  ProxySetup& setup = Setup();
  const std::string body(30u << 20, 'x');
  const std::string head =
      "POST http://origin.test/form HTTP/1.0\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  state.counters["before_MB"] = StatusMegabytes("VmRSS");
  for (auto _ : state) {
    std::vector<std::thread> browsers;
    std::atomic<int> answered{0};
    for (int k = 0; k < state.range(0); ++k)
      browsers.emplace_back([&] {
        zr::net::TcpStream stream =
            zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(setup.port), 5000);
        stream.SetTimeouts(60000, 60000);
        if (!stream.SendAll(head) || !stream.SendAll(body)) return;
        char buffer[4096];
        if (stream.Receive(buffer, sizeof buffer) > 0) ++answered;
      });
    for (std::thread& browser : browsers) browser.join();
    state.counters["answered"] = answered.load();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  state.counters["peak_MB"] = StatusMegabytes("VmHWM");
  state.counters["held_MB"] = StatusMegabytes("VmRSS");
}
BENCHMARK(BM_LargePostBodiesAtOnce)->Arg(64)->Iterations(1)->UseRealTime();

}  // namespace
