// Downloaded documents made ready as dropped text.
#include "millrun/downloaded_text.h"

#include <cctype>

#include "client/input_code_page.h"
#include "platform/kernel/code_pages.h"

namespace {

// Decides whether a fetched document is taken as dropped text, and in what form.
// PrepareDownloadedText settles the extension first, from the address for file URLs and from the
// content type otherwise, and then converts the body by its charset. A refusal returns before the
// text is set, with accepted still false.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The extension of a file address's last path element: 1 to 30 letters and digits, else "".
std::string FileUrlExtension(const std::string& url) {
  std::string path = url;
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

}  // namespace

DownloadedText PrepareDownloadedText(const std::string& url, const zr::net::FetchResult& fetched) {
  DownloadedText prepared;
  // File addresses are settled without looking at the content type, so they are never refused.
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
  // Code page 0 means the charset was not recognised.
  if (const UINT codePage = CodePageOfCharsetName(fetched.charset)) {
    std::u16string wide = zr::ToUtf16(fetched.body, codePage);
    // Drops a mark the body already had, as one is put in front below and the text would otherwise
    // carry two.
    if (!wide.empty() && wide.front() == u'\uFEFF') wide.erase(0, 1);
    prepared.text = "\xEF\xBB\xBF" + zr::Utf16ToUtf8(wide);
  } else
    prepared.text = fetched.body;
  prepared.accepted = true;
  return prepared;
}
