// Serving one browser connection.
#include "webproxy/proxy_connection.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>

#include "client/background_translation.h"
#include "client/parted_translation.h"
#include "client/text_utils.h"
#include "client/ui_language.h"
#include "platform/com/activation.h"
#include "platform/net/peer_uid.h"
#include "webproxy/background_translation.h"
#include "webproxy/command_addresses.h"
#include "webproxy/command_bar.h"
#include "webproxy/error_pages.h"
#include "webproxy/headers_anchors.h"
#include "webproxy/interlinear.h"
#include "webproxy/page_pipeline.h"
#include "webproxy/proxy_errors.h"
#include "webproxy/proxy_engine.h"
#include "webproxy/proxy_prefs.h"
#include "webproxy/proxy_state.h"
#include "webproxy/proxy_strings.h"
#include "webproxy/translation_sink.h"
#include "webproxy/translation_source.h"

extern char** environ;

bool PeerIsAllowed(std::optional<uid_t> peerUid, uid_t self) { return peerUid.has_value() && *peerUid == self; }

void ShowProxyOptionsApplet() {
  static std::mutex mutex;
  static pid_t running = -1;
  std::lock_guard lock(mutex);
  if (running > 0 && waitpid(running, nullptr, WNOHANG) == 0) return;
  running = -1;
  char self[4096];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return;
  std::string program(self, static_cast<size_t>(length));
  program = program.substr(0, program.rfind('/') + 1) + "pagewright-options";
  struct stat info;
  if (stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  char* argv[] = {program.data(), nullptr};
  pid_t child;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) == 0) running = child;
}

bool InitialModeCommand(std::string& command) {
  DWORD mode = proxy_prefs::InitialPageTranslation();
  uint32_t last = LastPageMode();
  auto is = [&](uint32_t code) { return mode == code || (mode == kPageModeLast && last == code); };
  if (is(kPageModeTranslated))
    command = "TranslatePage|";
  else if (is(kPageModeInterlinear))
    command = "TranslatePageInterlinear|";
  else if (is(kPageModeHeadersAnchors))
    command = "TranslatePageHAndA|";
  else
    return false;
  return true;
}

namespace {

// The characters of a part of a long page translated at once with others: a 200 KB page goes in
// about a dozen parts, which keeps every processor busy while the first part comes soon.
constexpr size_t kPagePartSize = 16 * 1024;

bool UserAgentContains(const HTTPMessage& request, const char* name) {
  return request.GetHeader("user-agent").find(name) != std::string::npos;
}

std::u16string CommandScriptForRequest(const HTTPMessage& request) {
  if (UserAgentContains(request, "MSIE")) return {};
  return BuildCommandWindowScript(request.HostPortPath());
}

// The head of the origin's answer; the bytes read past it are given back to the fetcher.
HTTPMessage ReadResponse(SimpleURLFetcher& fetcher) {
  HTTPMessage response;
  fetcher.Unread(response.ReadResponseHead(fetcher).size());
  return response;
}

// The connection's thread in the multi-threaded apartment for the engine's calls, while it lives.
struct EngineApartment {
  EngineApartment() {
    if (FAILED(result)) throw CannotStartEngineException();
  }
  ~EngineApartment() { CoUninitialize(); }
  HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
};

// The note at the top of a page too large to translate, in the user-interface language.
std::u16string TooLargeToTranslateNote(int language) {
  return language == 1
             ? u"<P><B>Pagewright: \u3053\u306E\u30DA\u30FC\u30B8\u306F4 MB\u3092\u8D85\u3048\u308B\u305F\u3081"
               u"\u7FFB\u8A33\u3057\u3066\u3044\u307E\u305B\u3093\u3002</B></P>"
             : u"<P><B>Pagewright: this page is larger than 4 MB and is shown untranslated.</B></P>";
}

long long ExpectedLength(const HTTPMessage& response) {
  if (!response.HasHeader("content-length")) return -1;
  return static_cast<long long>(
      std::min<unsigned long long>(LeadingDecimal(response.GetHeader("content-length")), 0x7FFFFFFFFFFFFFFFull));
}

}  // namespace

// The body of a POST as the fetch sends it upstream: the bytes that came with the head, then the
// browser's as they come, up to the length the head gives (to the browser's end when it gives
// none). It holds no more than the bytes that came with the head. It waits for the browser no
// longer than the rate floor allows: by `grace` after the head and kBodyRateFloor bytes a second
// for what came since. `whole` is told once the body has come whole. Detach (from the
// connection's thread, once its socket is shut) ends its use of the socket: a fetch that goes on
// reading gets SocketFailure.
class HTTPConnectionThread::BrowserRequestBody final : public RequestBodySource {
 public:
  static constexpr unsigned long long kUnknownLength = ~0ull;

  BrowserRequestBody(zr::net::TcpStream& stream, std::string start, unsigned long long length,
                     std::chrono::milliseconds grace, std::function<void()> whole)
      : stream_(stream),
        start_(std::move(start)),
        length_(length),
        grace_(grace),
        whole_(std::move(whole)),
        begun_(std::chrono::steady_clock::now()) {
    if (length_ != kUnknownLength && start_.size() > length_) start_.resize(length_);
  }

  size_t ReadBodyBlock(char* buffer, size_t length) override {
    std::lock_guard lock(mutex_);
    if (detached_) throw SocketFailure();
    if (read_ >= length_) return Whole();
    length = static_cast<size_t>(std::min<unsigned long long>(length, length_ - read_));
    size_t count = 0;
    if (startRead_ < start_.size()) {
      count = std::min(length, start_.size() - startRead_);
      std::memcpy(buffer, start_.data() + startRead_, count);
      startRead_ += count;
      if (startRead_ == start_.size()) std::string().swap(start_);
    } else {
      const auto due = begun_ + grace_ + std::chrono::milliseconds(read_ * 1000 / kBodyRateFloor);
      DeadlineHeadSource browser(stream_, due);
      const ssize_t received = browser.ReadBlock(buffer, length);
      if (received < 0) throw SocketFailure();  // too slow, or the browser failed
      if (received == 0) {
        if (length_ != kUnknownLength) throw SocketFailure();  // the browser ended it short
        return Whole();
      }
      count = static_cast<size_t>(received);
    }
    read_ += count;
    if (read_ > kMaxBodyBytes) throw MessageTooLarge("request body larger than 32 MiB");
    if (read_ == length_) Whole();
    return count;
  }

  void Detach() {
    std::lock_guard lock(mutex_);
    detached_ = true;
  }

 private:
  size_t Whole() {
    if (whole_) std::exchange(whole_, nullptr)();
    return 0;
  }

  std::mutex mutex_;
  zr::net::TcpStream& stream_;
  std::string start_;
  size_t startRead_ = 0;
  unsigned long long length_;
  unsigned long long read_ = 0;
  std::chrono::milliseconds grace_;
  std::function<void()> whole_;
  std::chrono::steady_clock::time_point begun_;
  bool detached_ = false;
};

void HTTPConnectionThread::HandleConnection() {
  const auto headDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(headDeadlineMs_);
  stream_.SetTimeouts(kIdleTimeoutMs, kIdleTimeoutMs);
  uid_t peer;
  if (!PeerIsAllowed(zr::net::LoopbackPeerUid(stream_, &peer) ? std::optional<uid_t>(peer) : std::nullopt, geteuid())) {
    CloseSocket();
    return;
  }
  HTTPMessage request;
  std::string start;
  try {
    DeadlineHeadSource source(stream_, headDeadline);
    start = request.ReadRequest(source);
  } catch (const MessageTooLarge&) {
    if (phase_.exchange(kServing) != kEvicted) AnswerFailure(std::current_exception());
    CloseSocket();
    return;
  } catch (...) {
    // The browser went, or its head did not come whole in time.
    CloseSocket();
    return;
  }
  // A connection evicted while its head came is not served. One whose body is still to come stays
  // as evictable as while its head came.
  const bool post = AsciiUpper(request.method) == "POST";
  if (int waiting = kWaitingForHead; !phase_.compare_exchange_strong(waiting, post ? kReceivingBody : kServing)) {
    CloseSocket();
    return;
  }
  std::shared_ptr<BrowserRequestBody> body;
  try {
    if (request.method.empty() || request.url.empty()) throw BadRequest("no request line");
    if (post) body = MakeBody(request, std::move(start));
    DispatchRequest(request, body);
  } catch (...) {
    AnswerFailure(std::current_exception());
  }
  CloseSocket();
  // A fetch still sending the body reads no more of this connection's socket.
  if (body) body->Detach();
}

std::shared_ptr<HTTPConnectionThread::BrowserRequestBody> HTTPConnectionThread::MakeBody(const HTTPMessage& request,
                                                                                         std::string start) {
  const unsigned long long length = request.HasHeader("content-length")
                                        ? LeadingDecimal(request.GetHeader("content-length"))
                                        : BrowserRequestBody::kUnknownLength;
  if (length != BrowserRequestBody::kUnknownLength && length > kMaxBodyBytes)
    throw MessageTooLarge("request body larger than 32 MiB");
  return std::make_shared<BrowserRequestBody>(stream_, std::move(start), length,
                                              std::chrono::milliseconds(headDeadlineMs_), [this] {
                                                int receiving = kReceivingBody;
                                                phase_.compare_exchange_strong(receiving, kServing);
                                              });
}

void HTTPConnectionThread::AnswerFailure(std::exception_ptr failure) {
  // Once part of an answer has gone out, an error page would only garble it.
  if (answerStarted_) return;
  try {
    ErrorAnswer answer = ErrorAnswerFor(failure);
    SendErrorPage(stream_, BuildErrorPage(answer.page, CurrentUILanguage(), answer.engineText), answer.status);
  } catch (...) {
    // The browser has gone; nothing more can be said to it.
  }
}

bool HTTPConnectionThread::EvictIfWaiting() {
  for (int waiting : {kWaitingForHead, kReceivingBody}) {
    if (phase_.compare_exchange_strong(waiting, kEvicted)) {
      RequestStop();
      return true;
    }
  }
  return false;
}

void HTTPConnectionThread::RequestStop() {
  stopRequested_ = true;
  stream_.Shutdown();
  {
    std::lock_guard lock(fetcherMutex_);
    if (fetcher_) fetcher_->Cancel();
  }
  StopTranslation();
}

void HTTPConnectionThread::StopTranslation() {
  std::lock_guard lock(translationMutex_);
  for (const zr::ComPtr<IDispatch>& translation : translations_) TerminateBackgroundTranslation(translation.Get());
}

void HTTPConnectionThread::KeepTranslations(const std::vector<zr::ComPtr<IDispatch>>& translations) {
  std::lock_guard lock(translationMutex_);
  translations_ = translations;
}

void HTTPConnectionThread::AcceptOriginForm(HTTPMessage& request) const {
  // Only the proxy's own command addresses, asked of the proxy by its own name: a page cannot
  // drive the proxy through a name that resolves to this machine.
  ProxyURLParts host = SplitProxyURL("http://" + request.GetHeader("host") + "/");
  bool namesProxy = (host.host == "127.0.0.1" || EqualsNoCase(host.host, "localhost")) && host.port == proxyPort_;
  std::string address = request.url;
  request.url = "http://" + address;
  request.SplitURL();
  if (request.host.empty() && address.find('/') == std::string::npos) {
    request.host = SplitProxyURL("http://" + address + "/").host;
    request.path = "/";
  }
  if (!namesProxy || !IsProxyCommandHost(request.host))
    throw RequestRefused("origin-form requests are served only for the proxy's own commands");
}

SimpleURLFetcher& HTTPConnectionThread::OpenFetcher(const HTTPMessage& request,
                                                    const std::shared_ptr<RequestBodySource>& body,
                                                    bool mayUseRemembered) {
  auto fetcher = std::make_unique<SimpleURLFetcher>(request, body, mayUseRemembered);
  std::lock_guard lock(fetcherMutex_);
  fetcher_ = std::move(fetcher);
  if (stopRequested_) fetcher_->Cancel();
  return *fetcher_;
}

void HTTPConnectionThread::DispatchRequest(HTTPMessage& request, const std::shared_ptr<RequestBodySource>& body) {
  if (AsciiUpper(request.method) == "CONNECT") throw RequestRefused("CONNECT is not served");
  if (request.originForm)
    AcceptOriginForm(request);
  else if (!StartsWithNoCase(request.url, "http://"))
    throw RequestRefused("only http:// addresses are served");
  TakeEngineNamePrefix(request, engineName_);
  int id = GetCommandId(request.host);
  if (id == kCommandShowOptions) {
    // Only the proxy's command page may start the options program (a page could otherwise
    // start it by linking to the address); the rest of the address is answered either way.
    ProxyURLParts referer = SplitProxyURL(request.GetHeader("referer"));
    if (StartsWithNoCase(referer.host, "zrcmd|")) ShowProxyOptionsApplet();
    while (id == kCommandShowOptions) {
      request.RemoveFirstPrefixSegment();
      id = GetCommandId(request.host);
    }
  }
  switch (id) {
    case kCommandTranslatePage:
    case kCommandInterlinear:
    case kCommandHeadersAnchors: {
      SimpleURLFetcher& fetcher = OpenFetcher(request, body, true);
      HTTPMessage response = ReadResponse(fetcher);
      if (IsTranslatable(request, response) && ExpectedLength(response) > kMaxTranslatedPageBytes)
        SendUntranslatedPage(fetcher, request, response, TooLargeToTranslateNote(CurrentUILanguage()));
      else if (IsTranslatable(request, response))
        SendTranslatedPage(id, fetcher, request, response);
      else
        PassResponseThrough(fetcher, response);
      return;
    }
    case kCommandUntranslated: {
      SimpleURLFetcher& fetcher = OpenFetcher(request, body, false);
      SendUntranslatedPage(fetcher, request, ReadResponse(fetcher));
      return;
    }
    default: break;
  }
  if (StartsWithNoCase(request.host, "prxy|")) {
    SendPrivateResource(request);
  } else if (StartsWithNoCase(request.host, "zrcmd|")) {
    SendCommandFramePage(request);
  } else {
    HandlePlainRequest(OpenFetcher(request, body, false), request);
  }
}

// The socket is shut down, not closed: its descriptor is closed only with the connection, after it
// has left the thread manager, so a stop request from another thread never reaches a reused one.
void HTTPConnectionThread::CloseSocket() {
  answerStarted_ = true;
  stream_.Shutdown();
}

void HTTPConnectionThread::SendTranslatedPage(int command, SimpleURLFetcher& fetcher, const HTTPMessage& request,
                                              const HTTPMessage& response) {
  // The guard is made first, so it is destroyed after every object of the page.
  EngineApartment apartment;
  // The engine is asked for before anything is written, so its failure gets a whole error page.
  zr::ComPtr<IDispatch> engine = StartProxyTranslationEngine(engineName_);
  if (command == kCommandHeadersAnchors) {
    SetLastPageMode(kPageModeHeadersAnchors);
    HTMLHandAChain stages(engine.Get());
    answerStarted_ = true;
    BufferedWriteSocketWrapper writer(stream_);
    SendPageWithCommandScript(fetcher, response, CommandScriptForRequest(request), AddressesOf(request), writer,
                              &stages);
    writer.Flush();
    CloseSocket();
    return;
  }
  const bool interlinear = command == kCommandInterlinear;
  SetLastPageMode(interlinear ? kPageModeInterlinear : kPageModeTranslated);
  auto source = zr::MakeObject<ProxyTranslationSource>(fetcher, response, ExpectedLength(response));
  // The interlinear page reads the page a second time, as the engine read it.
  if (interlinear) source->KeepText();
  InterlinearStages stages(source.Get());
  auto sink = zr::MakeObject<ProxyTranslationSink>(stream_, response);
  // However the page ends, the source ends before the sink's thread is waited for.
  struct DetachOnExit {
    ProxyTranslationSource* source;
    ~DetachOnExit() { source->Detach(); }
  } detach{source.Get()};
  if (interlinear) sink->SetExtraStages(&stages);
  sink->SetStartOfBodyText(CommandScriptForRequest(request));
  sink->SetAddresses(AddressesOf(request));
  sink->SetStopNotifier([this] { StopTranslation(); });
  sink->Start();
  std::u16string errorText;
  try {
    auto keep = [this](const std::vector<zr::ComPtr<IDispatch>>& translations) { KeepTranslations(translations); };
    // A long page goes in parts on several of the engine's threads at once.
    if (!RunPageTranslationInParts(engine.Get(), source.Get(), sink.Get(), errorText, keep, ParallelTranslations(),
                                   kPagePartSize))
      RunBackgroundTranslation(engine.Get(), source.Get(), sink.Get(), errorText,
                               [&keep](zr::ComPtr<IDispatch> translation) {
                                 keep(translation ? std::vector{translation} : std::vector<zr::ComPtr<IDispatch>>{});
                               });
  } catch (const ExceptionFromEngine& failure) {
    source->Detach();
    if (sink->AbandonUnlessSent()) {
      sink->EndOfText();
      sink->WaitForOutputThread();
      throw;
    }
    errorText = failure.Text();
  }
  source->Detach();
  answerStarted_ = true;
  sink->SetErrorText(errorText);
  sink->EndOfText();
  sink->WaitForOutputThread();
  CloseSocket();
}

void HTTPConnectionThread::PassResponseThrough(SimpleURLFetcher& fetcher, const HTTPMessage& response) {
  answerStarted_ = true;
  {
    BufferedWriteSocketWrapper writer(stream_);
    WriteResponseHead(writer, response);
    writer.Flush();
  }
  long long expected = ExpectedLength(response);
  unsigned long long sent = 0;
  char block[32768];
  while (expected != 0) {
    size_t count = fetcher.Read(block, sizeof block);
    if (count == 0) break;
    if (expected >= 0) count = static_cast<size_t>(std::min<unsigned long long>(count, expected - sent));
    SendAllBytes(stream_, block, count);
    sent += count;
    if (expected >= 0 && sent >= static_cast<unsigned long long>(expected)) break;
  }
  CloseSocket();
}

void HTTPConnectionThread::HandlePlainRequest(SimpleURLFetcher& fetcher, const HTTPMessage& request) {
  HTTPMessage response = ReadResponse(fetcher);
  isHtml_ = response.GetHeader("content-type") == "text/html";
  std::string command;
  if (isHtml_ && InitialModeCommand(command))
    RedirectToModeAddress(fetcher, request, response, command);
  else
    SendUntranslatedPage(fetcher, request, response);
}

void HTTPConnectionThread::RedirectToModeAddress(SimpleURLFetcher& fetcher, const HTTPMessage& request,
                                                 const HTTPMessage& response, const std::string& command) {
  fetcher.Remember(response.url == "200");
  answerStarted_ = true;
  BufferedWriteSocketWrapper writer(stream_);
  writer.Write("HTTP/1.0 302 Moved Temporarily\r\n");
  writer.WriteHeader("location", "http://" + BangAddress(command + request.HostPortPath()));
  writer.WriteHeader("content-length", "0");
  writer.Write("\r\n");
  writer.Flush();
  CloseSocket();
}

void HTTPConnectionThread::SendUntranslatedPage(SimpleURLFetcher& fetcher, const HTTPMessage& request,
                                                const HTTPMessage& response, const std::u16string& note) {
  if (response.GetHeader("content-type") == "text/html") SetLastPageMode(kPageModeUntranslated);
  fetcher.Remember(response.url == "200" && isHtml_);
  if (!IsTranslatable(request, response) || UserAgentContains(request, "MSIE")) {
    PassResponseThrough(fetcher, response);
    return;
  }
  PageAddresses addresses = AddressesOf(request);
  answerStarted_ = true;
  BufferedWriteSocketWrapper writer(stream_);
  SendPageWithCommandScript(fetcher, response, CommandScriptForRequest(request) + note, addresses, writer);
  writer.Flush();
  CloseSocket();
}

PageAddresses HTTPConnectionThread::AddressesOf(const HTTPMessage& request) const {
  std::string prefix = request.HostPrefix();
  std::string address = request.HostPortPath();
  PageAddresses addresses;
  addresses.documentURL = WideFromMultiByte("http://" + address.substr(prefix.size()), 1252);
  addresses.proxyAddress = WideFromMultiByte("http://" + BangAddress(address), 1252);
  if (proxy_prefs::ProxyEnabled()) addresses.frameMarker = u"f!";
  return addresses;
}

void HTTPConnectionThread::SendWholeAnswer(const std::string& contentType, const std::string& body) {
  answerStarted_ = true;
  BufferedWriteSocketWrapper writer(stream_);
  writer.Write("HTTP/1.0 200 OK\r\n");
  writer.WriteHeader("content-length", std::to_string(body.size()));
  writer.WriteHeader("content-type", contentType);
  writer.Write("\r\n");
  writer.Write(body);
  writer.Flush();
  CloseSocket();
}

void HTTPConnectionThread::SendCommandFramePage(const HTTPMessage& request) {
  SendWholeAnswer("text/html; charset=UTF-8",
                  BuildCommandPage(UserAgentContains(request, "Netscape6"), request.RealHostPortPath(),
                                   request.HostPrefix(), CurrentUILanguage()));
}

void HTTPConnectionThread::SendPrivateResource(const HTTPMessage& request) {
  std::string file = request.RealHost();
  size_t dot = file.rfind('.');
  std::string name = dot == std::string::npos ? std::string() : file.substr(0, dot);
  if (!name.empty()) {
    // An image the bar does not have is answered with no bytes.
    std::string image;
    FindCommandBarImage(name, CurrentUILanguage(), image);
    SendWholeAnswer("image/gif", image);
    return;
  }
  answerStarted_ = true;
  BufferedWriteSocketWrapper writer(stream_);
  writer.Write("HTTP/1.0 404 Not Found\r\n");
  writer.WriteHeader("content-type", "text/plain; charset=UTF-8");
  writer.Write("\r\nBAD PRIVATE URL\r\n");
  writer.Flush();
  CloseSocket();
}
