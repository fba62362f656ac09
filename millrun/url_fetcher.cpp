// Downloads of dropped addresses and their preparation as dropped text.
#include "millrun/url_fetcher.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>

#include "millrun/drop_readers.h"
#include "platform/kernel/code_pages.h"

namespace {

// Gets the bytes behind a dropped address and makes them ready for a dropped-text job. Fetch
// chooses the local or the web path by the scheme, and both fill one FetchResult.
// PrepareDownloadedText then picks an extension from the address or the media type and recodes the
// body when the charset is in the table. It does not look at the ok flag, so a caller has to test
// that first.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Double quotes go along with the blanks, because a header may say charset="utf-8".
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\"");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\"");
  return text.substr(first, last - first + 1);
}

// "text/html; charset=EUC-JP" into its type and charset, lower case.
void SplitContentType(const std::string& header, std::string& type, std::string& charset) {
  // Without a semicolon this is npos: substr then takes the whole header as the type, and the loop
  // is not entered.
  const size_t semicolon = header.find(';');
  type = Lower(Trimmed(header.substr(0, semicolon)));
  charset.clear();
  size_t at = semicolon;
  // Each round takes the parameter between two semicolons. A later charset replaces an earlier
  // one.
  while (at != std::string::npos) {
    const size_t next = header.find(';', at + 1);
    const std::string parameter = header.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    const size_t equals = parameter.find('=');
    if (equals != std::string::npos && Lower(Trimmed(parameter.substr(0, equals))) == "charset")
      charset = Lower(Trimmed(parameter.substr(equals + 1)));
    at = next;
  }
}

struct Charset {
  const char* name;
  UINT codePage;
};
constexpr Charset kCharsets[] = {
    {"utf-8", CP_UTF8},  {"utf8", CP_UTF8},      {"utf-16le", 1200},     {"utf-16", 1200},      {"utf-16be", 1201},
    {"shift_jis", 932},  {"shift-jis", 932},     {"sjis", 932},          {"windows-31j", 932},  {"x-sjis", 932},
    {"euc-jp", 51932},   {"x-euc-jp", 51932},    {"iso-2022-jp", 50220}, {"iso-8859-1", 28591}, {"latin1", 28591},
    {"us-ascii", 20127}, {"windows-1252", 1252},
};

// The comparison is exact, so the name must already be in lower case, as SplitContentType leaves
// it. An unknown name does not touch codePage.
bool CodePageOfCharset(const std::string& charset, UINT& codePage) {
  for (const Charset& known : kCharsets)
    if (charset == known.name) {
      codePage = known.codePage;
      return true;
    }
  return false;
}

// The extension of a file address's last path element: 1 to 30 letters and digits, else "".
std::string FileUrlExtension(const std::string& url) {
  std::string path = url;
  // The query and fragment are cut first, so that dots and slashes in them do not count:
  // "/a/page.html?v=1.2" gives "html".
  const size_t end = path.find_first_of("?#");
  if (end != std::string::npos) path.resize(end);
  const size_t slash = path.find_last_of('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = last.find_last_of('.');
  if (dot == std::string::npos) return {};
  const std::string extension = last.substr(dot + 1);
  if (extension.empty() || extension.size() > 30) return {};
  for (char c : extension)
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return extension;
}

void InitializeCurlOnce() {
  // libcurl's global set-up has to come before the first handle, and call_once makes a second
  // thread wait until it is done.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Receiver {
  std::string* body;
  size_t limit;
  bool overLimit = false;
};

// The write callback of libcurl: taking fewer bytes than offered makes the transfer fail. The flag
// records that size was the reason, so that FetchWeb can say so.
size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* receiver = static_cast<Receiver*>(user);
  const size_t bytes = size * count;
  if (receiver->body->size() + bytes > receiver->limit) {
    receiver->overLimit = true;
    return 0;  // ends the transfer
  }
  receiver->body->append(data, bytes);
  return bytes;
}

}  // namespace

FetchResult UrlFetcher::Fetch(const std::string& url) const {
  const std::string lower = Lower(url.substr(0, 8));
  if (lower.starts_with("file://")) return FetchLocalFile(url);
  if (lower.starts_with("http://") || lower.starts_with("https://")) return FetchWeb(url);
  FetchResult result;
  result.error = "only http, https and file addresses are downloaded";
  return result;
}

FetchResult UrlFetcher::FetchLocalFile(const std::string& url) const {
  FetchResult result;
  const std::string path = LocalPathOfFileUrl(url);
  if (path.empty()) {
    result.error = "not a file of this computer";
    return result;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.error = "the file cannot be read";
    return result;
  }
  char buffer[65536];
  // The last read normally comes up short and ends the loop, so gcount tells how many bytes to
  // keep. The size is tested after each block, so at most one block too many is held for a moment.
  while (in) {
    in.read(buffer, sizeof buffer);
    result.body.append(buffer, static_cast<size_t>(in.gcount()));
    if (result.body.size() > limits_.maxBytes) {
      result.body.clear();
      result.error = "larger than " + std::to_string(limits_.maxBytes) + " bytes";
      return result;
    }
  }
  // Reaching the end sets failbit but not badbit, so this picks out a read error.
  if (in.bad()) {
    result.error = "the file cannot be read";
    return result;
  }
  result.ok = true;
  return result;
}

FetchResult UrlFetcher::FetchWeb(const std::string& url) const {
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
  // Redirects have a protocol list of their own; with this one a web address cannot lead on to a
  // file address.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits_.connectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits_.totalSeconds);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receive);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // The string belongs to the handle, so it is copied into the result before the cleanup. It is
  // null when no content type came.
  const char* type = nullptr;
  curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
  if (type) SplitContentType(type, result.contentType, result.charset);
  curl_easy_cleanup(curl);

  // Size is tested first, because the refusal in Receive also turns code into an error. An answer
  // such as 404 is a completed transfer with CURLE_OK, so the status needs its own test.
  if (receiver.overLimit) {
    result.error = "larger than " + std::to_string(limits_.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    result.error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (status >= 400) {
    result.error = "the server answered " + std::to_string(status);
  } else {
    result.ok = true;
    return result;
  }
  // All failures end here, so no partial body or server error page is passed on.
  result.body.clear();
  return result;
}

DownloadedText PrepareDownloadedText(const std::string& url, const FetchResult& fetched) {
  DownloadedText prepared;
  // FetchLocalFile sets neither type nor charset, so the name alone decides here and the bytes
  // stay as they are.
  if (Lower(url.substr(0, 7)) == "file://") {
    prepared.extension = FileUrlExtension(url);
    if (prepared.extension.empty()) prepared.extension = "html";
  } else if (fetched.contentType == "text/plain") {
    prepared.extension = "txt";
  } else if (fetched.contentType.empty() || fetched.contentType.starts_with("text/") ||
             fetched.contentType == "application/xhtml+xml") {
    prepared.extension = "html";
  } else {
    prepared.refusal = "not a text document (" + fetched.contentType + ")";
    return prepared;
  }
  UINT codePage = 0;
  if (!fetched.charset.empty() && CodePageOfCharset(fetched.charset, codePage)) {
    std::u16string wide = zr::ToUtf16(fetched.body, codePage);
    // A mark that survived decoding is removed, since the next line puts one in front and the text
    // would start with two.
    if (!wide.empty() && wide.front() == u'\uFEFF') wide.erase(0, 1);
    prepared.text = "\xEF\xBB\xBF" + zr::Utf16ToUtf8(wide);
  } else
    prepared.text = fetched.body;
  prepared.accepted = true;
  return prepared;
}
