// Downloads of dropped addresses: http and https through libcurl, file addresses read locally,
// each under limits of time, size and redirects; and what a downloaded document becomes as a
// dropped-text job (its extension and its text as UTF-8).
#pragma once

#include <cstddef>
#include <string>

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
  // http_proxy, https_proxy and no_proxy), and file addresses of this machine; anything else
  // fails. A body over the size limit, a server error status and a timeout fail.
  FetchResult Fetch(const std::string& url) const;

 private:
  FetchResult FetchLocalFile(const std::string& url) const;
  FetchResult FetchWeb(const std::string& url) const;

  FetchLimits limits_;
};

// A downloaded document made ready for a dropped-text job.
struct DownloadedText {
  bool accepted = false;
  std::string extension;  // "html", "txt" or a file address's own extension
  std::string text;       // the body, as UTF-8 with its mark when the charset was known
  std::string refusal;    // why it was refused (English)
};

// HTML gives "html", text/plain "txt", other text types "html"; other types are refused. A file
// address's extension is its last path element's, when that is 1 to 30 letters and digits, else
// "html". A known charset turns the body into UTF-8 (with the UTF-8 mark, so that detection keeps
// it); otherwise the bytes stay as they came.
DownloadedText PrepareDownloadedText(const std::string& url, const FetchResult& fetched);
