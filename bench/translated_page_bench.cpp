// Seconds per translated page through the web proxy on loopback: a 100 KB news page of ordinary
// English in paragraphs, headings and links, fetched from a fixture origin that is the proxy's
// outer proxy, translated by an engine the proxy starts for each page (as browsers get it), in the
// translated, interlinear and headings-and-anchors presentations; and what a browser waits for a
// 200 KB page: its first bytes and the whole translated page.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "bench/private_local_servers.h"
#include "platform/com/activation.h"
#include "webproxy/proxy_listener.h"
#include "webproxy/tests/fixture_origin.h"

namespace {

// The proxy's peak resident memory so far (the proxy runs in this process), in MB.
double PeakResidentMB() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(status);
  return kb / 1024;
}

std::string NewsPage(size_t bytes = 100 * 1024) {
  const std::string story =
      "<h2>Council approves the new library</h2>\n"
      "<p>The city council met on Tuesday to discuss the budget for the new library. Several members asked "
      "whether the building could be finished by March, and the mayor said that it could. After a long debate, "
      "they agreed to publish the report next week.</p>\n"
      "<p>The old library will stay open until the new one is ready. <a href=\"/more.html\">Read more about the "
      "plan</a>.</p>\n";
  std::string page = "<html><head><title>The Daily News</title></head><body>\n<h1>Today's stories</h1>\n";
  while (page.size() < bytes) page += story;
  return page + "</body></html>\n";
}

// A private registry with the engine registered, a private runtime folder, the origin and the
// proxy, for the whole program.
struct ProxyWithEngine {
  PrivateLocalServers servers{ZR_VERBATRIX};
  std::unique_ptr<FixtureOrigin> origin;
  std::unique_ptr<ProxyListener> listener;
  int port = -1;
  ProxyWithEngine() {
    auto answer = [](const std::string& body) {
      return "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
             std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    origin = std::make_unique<FixtureOrigin>(
        std::map<std::string, std::string>{{"/news.html", answer(NewsPage())},
                                           {"/news200.html", answer(NewsPage(200 * 1024))},
                                           {"/big.html", answer(NewsPage(2u << 20))}});
    origin->UseAsOuterProxy();
    listener = std::make_unique<ProxyListener>(0);
    port = listener->WaitForPort(5000);
  }
  ~ProxyWithEngine() {
    listener.reset();
    origin.reset();
  }
};

// Made on first use and ended by main before the program exits: the proxy's stop waits on this
// thread's message queue, which is gone once the thread's own objects have been destroyed.
std::unique_ptr<ProxyWithEngine> g_shared;

ProxyWithEngine& Shared() {
  if (!g_shared) g_shared = std::make_unique<ProxyWithEngine>();
  return *g_shared;
}

void FetchPage(benchmark::State& state, const std::string& url) {
  ProxyWithEngine& setup = Shared();
  const std::string request = "GET " + url + " HTTP/1.0\r\nUser-Agent: Mozilla/5.0\r\n\r\n";
  size_t bytes = 0;
  // What the browser waits for, from its request: the first bytes of the answer, and its end.
  double firstBytesSeconds = 0, wholeSeconds = 0;
  for (auto _ : state) {
    const auto asked = std::chrono::steady_clock::now();
    zr::net::TcpStream stream =
        zr::net::ConnectTcp(zr::net::LoopbackAddress(), static_cast<uint16_t>(setup.port), 5000);
    stream.SetTimeouts(600000, 600000);
    stream.SendAll(request);
    char buffer[65536];
    bool first = true;
    for (ssize_t n; (n = stream.Receive(buffer, sizeof buffer)) > 0;) {
      if (std::exchange(first, false))
        firstBytesSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
      bytes += static_cast<size_t>(n);
    }
    wholeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
  state.counters["peak_rss_MB"] = PeakResidentMB();
  state.counters["first_bytes_s"] = firstBytesSeconds / static_cast<double>(state.iterations());
  state.counters["whole_page_s"] = wholeSeconds / static_cast<double>(state.iterations());
}

void BM_TranslatedNewsPage(benchmark::State& state) { FetchPage(state, "http://TranslatePage!origin.test/news.html"); }
BENCHMARK(BM_TranslatedNewsPage)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_InterlinearNewsPage(benchmark::State& state) {
  FetchPage(state, "http://TranslatePageInterlinear!origin.test/news.html");
}
BENCHMARK(BM_InterlinearNewsPage)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(3);

void BM_HeadingsAndAnchorsNewsPage(benchmark::State& state) {
  FetchPage(state, "http://TranslatePageHAndA!origin.test/news.html");
}
BENCHMARK(BM_HeadingsAndAnchorsNewsPage)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(3);

// A 200 KB page as a browser waits for it (first_bytes_s, whole_page_s).
void BM_Translated200KBPage(benchmark::State& state) {
  FetchPage(state, "http://TranslatePage!origin.test/news200.html");
}
BENCHMARK(BM_Translated200KBPage)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(3);

// A 2 MB page: what the proxy's memory comes to (the page cannot be held whole per character).
void BM_Translated2MBPage(benchmark::State& state) { FetchPage(state, "http://TranslatePage!origin.test/big.html"); }
BENCHMARK(BM_Translated2MBPage)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  g_shared.reset();
  benchmark::Shutdown();
  return 0;
}
