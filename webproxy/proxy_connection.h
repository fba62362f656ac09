// One browser connection: reads the request, dispatches it on its command address, and answers
// with a page, a pass-through of the origin's answer, a redirect, an image or an error page. One
// request is answered per connection; the socket is then closed.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/tcp.h"
#include "platform/com/com_ptr.h"
#include "webproxy/http_message.h"
#include "webproxy/page_pipeline.h"
#include "webproxy/url_fetcher.h"

// Whether a peer may use the proxy: only the user who runs it. An unknown uid is refused.
bool PeerIsAllowed(std::optional<uid_t> peerUid, uid_t self);

// Starts the proxy's options program, with a fixed argument list and never twice at once;
// nothing happens when it is not installed beside this program.
void ShowProxyOptionsApplet();

class HTTPConnectionThread {
 public:
  // Pages larger than this are not translated: they pass through with a note at the top, so that
  // the proxy's memory stays bounded.
  static constexpr long long kMaxTranslatedPageBytes = 4ll << 20;
  // The largest request body sent on.
  static constexpr size_t kMaxBodyBytes = 32u << 20;
  // How fast a request body must come once the head's deadline has passed again after the head:
  // by then at least this many bytes a second on average, else the connection closes.
  static constexpr unsigned kBodyRateFloor = 16u << 10;
  // Time limit of each receive and send on the browser socket.
  static constexpr unsigned kIdleTimeoutMs = 120000;

  // proxyPort: the port the proxy listens on (for origin-form requests' Host test); the whole
  // request head must have come within headDeadlineMs of the start, else the connection closes. A
  // request body goes upstream as it comes, never held whole; it is given headDeadlineMs after
  // the head, and then must keep to kBodyRateFloor. Until the body is whole the connection, like
  // one still waiting for its head, gives its slot to a new connection when every slot is taken.
  HTTPConnectionThread(zr::net::TcpStream stream, int proxyPort, unsigned headDeadlineMs)
      : stream_(std::move(stream)), proxyPort_(proxyPort), headDeadlineMs_(headDeadlineMs) {}

  // Serves the connection to its end: checks the peer, reads and dispatches the request.
  void HandleConnection();
  // From another thread: ends the connection's socket and any upstream fetch, so that the
  // connection's thread ends soon.
  void RequestStop();
  // From another thread: stops the connection when it still waits for its request head or its
  // body (its request is then not served, even when the head is just complete); false when it
  // serves one.
  bool EvictIfWaiting();

  class BrowserRequestBody;

 private:
  void DispatchRequest(HTTPMessage& request, const std::shared_ptr<RequestBodySource>& body);
  // An origin-form request becomes an absolute one when it is a command address and its Host
  // names the proxy; RequestRefused otherwise.
  void AcceptOriginForm(HTTPMessage& request) const;
  void AnswerFailure(std::exception_ptr failure);
  // The body of a POST request, from the bytes that came with its head; null for other methods.
  std::shared_ptr<BrowserRequestBody> MakeBody(const HTTPMessage& request, std::string start);

  SimpleURLFetcher& OpenFetcher(const HTTPMessage& request, const std::shared_ptr<RequestBodySource>& body,
                                bool mayUseRemembered);
  // The translating modes (translated, interlinear, headings and anchors).
  void SendTranslatedPage(int command, SimpleURLFetcher& fetcher, const HTTPMessage& request,
                          const HTTPMessage& response);
  // The page's addresses for its start-of-body filter.
  PageAddresses AddressesOf(const HTTPMessage& request) const;
  // Keeps the running background translation (null: none), which RequestStop terminates.
  void KeepTranslations(const std::vector<zr::ComPtr<IDispatch>>& translations);
  // Terminates the running background translation, if any.
  void StopTranslation();
  // note: shown at the top of the page after the command script (empty: none).
  void SendUntranslatedPage(SimpleURLFetcher& fetcher, const HTTPMessage& request, const HTTPMessage& response,
                            const std::u16string& note = u"");
  void PassResponseThrough(SimpleURLFetcher& fetcher, const HTTPMessage& response);
  void HandlePlainRequest(SimpleURLFetcher& fetcher, const HTTPMessage& request);
  void RedirectToModeAddress(SimpleURLFetcher& fetcher, const HTTPMessage& request, const HTTPMessage& response,
                             const std::string& command);
  // "200 OK" with a content length, the type and the body.
  void SendWholeAnswer(const std::string& contentType, const std::string& body);
  void SendCommandFramePage(const HTTPMessage& request);
  void SendPrivateResource(const HTTPMessage& request);
  void CloseSocket();

  enum Phase { kWaitingForHead, kReceivingBody, kServing, kEvicted };

  zr::net::TcpStream stream_;
  int proxyPort_;
  unsigned headDeadlineMs_;
  std::atomic<int> phase_{kWaitingForHead};
  std::string engineName_;
  bool isHtml_ = false;
  bool answerStarted_ = false;
  std::mutex fetcherMutex_;  // guards fetcher_ against RequestStop
  std::unique_ptr<SimpleURLFetcher> fetcher_;
  std::atomic<bool> stopRequested_{false};
  std::mutex translationMutex_;  // guards translations_ against RequestStop
  std::vector<zr::ComPtr<IDispatch>> translations_;
};

// The command text of the initial page mode setting for a plain HTML page; false for 'E'.
bool InitialModeCommand(std::string& command);
