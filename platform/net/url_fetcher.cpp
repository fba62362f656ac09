// Downloads of whole documents.
#include "platform/net/url_fetcher.h"

#include <curl/curl.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>

namespace zr::net {

namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, and a char above 127 may be negative,
  // hence the cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Quotes go together with blanks, so a parameter value such as "UTF-16LE" in quotes comes out
// bare. Text of nothing but these characters gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\"");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\"");
  return text.substr(first, last - first + 1);
}

// "text/html; charset=EUC-JP" into its type and charset, lower case.
void SplitContentType(const std::string& header, std::string& type, std::string& charset) {
  const size_t semicolon = header.find(';');
  // Without a semicolon the position is npos, so substr takes the whole header as the type and the
  // loop below does not run.
  type = Lower(Trimmed(header.substr(0, semicolon)));
  charset.clear();
  size_t at = semicolon;
  while (at != std::string::npos) {
    const size_t next = header.find(';', at + 1);
    // A parameter lies between two semicolons, or runs to the end of the header after the last
    // one. If charset is given twice, the later one wins.
    const std::string parameter = header.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const size_t equals = parameter.find('=');
    if (equals != std::string::npos && Lower(Trimmed(parameter.substr(0, equals))) == "charset")
      charset = Lower(Trimmed(parameter.substr(equals + 1)));
    at = next;
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding; false when a NUL would come out.
bool PercentDecode(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // An escape needs two more characters. In "/tmp/x%4" the percent sign is at 6 and the size is
    // 8, so 6 + 2 < 8 fails and it is copied as it stands.
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        // For "%2F" this is 2 * 16 + 15 = 47, a slash. The loop's own step then moves past the
        // second digit.
        c = static_cast<char>(high * 16 + low);
        i += 2;
      }
    }
    // Catches both a literal NUL and a decoded "%00", since a C path would end there and name
    // another file. The output may hold a part by then, which the caller drops.
    if (c == '\0') return false;
    out += c;
  }
  return true;
}

void InitializeCurlOnce() {
  // Fetches may start on several threads; call_once lets one of them initialise libcurl while the
  // others wait for it to finish.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Passed to Receive through libcurl's user pointer. overLimit records that the transfer was ended
// for its size, which libcurl's result code alone would not tell.
struct Receiver {
  std::string* body;
  size_t limit;
  bool overLimit = false;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* receiver = static_cast<Receiver*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the body never grows past the limit. With a limit of 1024 and
  // 1000 bytes held, a piece of 24 is kept and one of 25 ends the transfer.
  if (receiver->body->size() + bytes > receiver->limit) {
    receiver->overLimit = true;
    return 0;  // ends the transfer
  }
  receiver->body->append(data, bytes);
  return bytes;
}

}  // namespace

std::string LocalPathOfFileUrl(std::string_view url) {
  if (Lower(std::string(url.substr(0, 7))) != "file://") return {};
  std::string_view rest = url.substr(7);
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return {};
  const std::string host = Lower(std::string(rest.substr(0, slash)));
  if (!host.empty() && host != "localhost") return {};
  std::string_view path = rest.substr(slash);
  // The query and fragment are cut before decoding, so an escaped "%3F" or "%23" stays part of the
  // file name.
  const size_t end = path.find_first_of("?#");
  if (end != std::string_view::npos) path = path.substr(0, end);
  std::string decoded;
  if (!PercentDecode(path, decoded)) return {};
  return decoded;
}

FetchResult UrlFetcher::Fetch(const std::string& url, const std::atomic<bool>* cancel) const {
  const std::string lower = Lower(url.substr(0, 8));
  if (lower.starts_with("file://")) return FetchLocalFile(url, cancel);
  if (lower.starts_with("http://") || lower.starts_with("https://")) return FetchWeb(url, cancel);
  FetchResult result;
  result.error = "only http, https and file addresses are downloaded";
  return result;
}

FetchResult UrlFetcher::FetchLocalFile(const std::string& url, const std::atomic<bool>* cancel) const {
  FetchResult result;
  const std::string path = LocalPathOfFileUrl(url);
  if (path.empty()) {
    result.error = "not a file of this computer";
    return result;
  }
  // Opened without waiting: opening a named pipe would wait for a writer that may never come.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.error = "the file cannot be read";
    return result;
  }
  struct stat info;
  // The open descriptor is examined rather than the path, so the answer holds for the very file
  // that is read below, even if the path is replaced meanwhile.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    result.error = "not a regular file";
    return result;
  }
  const auto tooLarge = [&] { result.error = "larger than " + std::to_string(limits_.maxBytes) + " bytes"; };
  // Refuses a large file before reading any of it. The check in the loop is still needed, because
  // the file can grow while it is read.
  if (static_cast<uintmax_t>(info.st_size) > limits_.maxBytes) {
    close(fd);
    tooLarge();
    return result;
  }
  char buffer[65536];
  for (;;) {
    if (cancel && cancel->load()) {
      result.error = "cancelled";
      break;
    }
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = "the file cannot be read";
      break;
    }
    // Only reaching the end of the file sets ok; every other way out of the loop leaves it false,
    // and the part read so far is dropped below.
    if (n == 0) {
      result.ok = true;
      break;
    }
    result.body.append(buffer, static_cast<size_t>(n));
    if (result.body.size() > limits_.maxBytes) {
      tooLarge();
      break;
    }
  }
  close(fd);
  if (!result.ok) result.body.clear();
  return result;
}

namespace {

// libcurl asks about once a second, and on every piece received: a set flag ends the transfer.
int Progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* flag = static_cast<const std::atomic<bool>*>(cancel);
  // A nonzero result makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which FetchWeb reports as
  // "cancelled".
  return flag && flag->load() ? 1 : 0;
}

}  // namespace

FetchResult UrlFetcher::FetchWeb(const std::string& url, const std::atomic<bool>* cancel) const {
  InitializeCurlOnce();
  FetchResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "no connection could be made";
    return result;
  }
  Receiver receiver{&result.body, limits_.maxBytes};
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits_.totalSeconds);
  // Keeps libcurl from using signals for its timeouts, which would not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  if (cancel) {
    // libcurl calls the progress function only when this option is switched off.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
  }
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  const char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  // The type string belongs to the curl handle, so it is split into copies before the cleanup
  // frees it.
  if (type) SplitContentType(type, result.contentType, result.charset);
  curl_easy_cleanup(curl);

  // Comes first because a transfer ended by Receive also carries an error code (a write error),
  // whose text would hide the real reason.
  if (receiver.overLimit) {
    result.error = "larger than " + std::to_string(limits_.maxBytes) + " bytes";
  } else if (code == CURLE_ABORTED_BY_CALLBACK) {
    result.error = "cancelled";
  } else if (code != CURLE_OK) {
    result.error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (status >= 400) {
    result.error = "the server answered " + std::to_string(status);
  } else {
    result.ok = true;
    return result;
  }
  // Drops a partial body or the server's error page; a content type and charset already read stay
  // in the result.
  result.body.clear();
  return result;
}

}  // namespace zr::net
