// Downloads of whole documents: http and https through libcurl, file addresses read locally,
// each under limits of time, size and redirects.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace zr::net {

struct FetchLimits {
  long connectSeconds = 30;
  long totalSeconds = 120;
  size_t maxBytes = 10 * 1024 * 1024;  // about what one translation takes
  long maxRedirects = 5;
};

struct FetchResult {
  bool ok = false;
  std::string body;         // every byte received
  std::string contentType;  // the media type, lower case, without parameters ("" when not given)
  std::string charset;      // the type's charset parameter, lower case ("" when not given)
  std::string error;        // why it failed (English, for the log line)
};

class UrlFetcher {
 public:
  explicit UrlFetcher(FetchLimits limits = {}) : limits_(limits) {}
  // http and https (redirects to http and https only, certificates verified, proxies from
  // http_proxy, https_proxy and no_proxy), and file addresses of this machine naming a regular
  // file (opened without waiting: a named pipe or a device fails at once); anything else fails.
  // A body over the size limit, a server error status and a timeout fail. Once `cancel` (may be
  // null) is set, the download ends within about a second and fails with "cancelled".
  FetchResult Fetch(const std::string& url, const std::atomic<bool>* cancel = nullptr) const;

 private:
  FetchResult FetchLocalFile(const std::string& url, const std::atomic<bool>* cancel) const;
  FetchResult FetchWeb(const std::string& url, const std::atomic<bool>* cancel) const;

  FetchLimits limits_;
};

// The path of a local file address (host empty or "localhost"), percent-decoded, without its
// query or fragment; empty for any other address and for a path that decodes to a NUL.
std::string LocalPathOfFileUrl(std::string_view url);

}  // namespace zr::net
