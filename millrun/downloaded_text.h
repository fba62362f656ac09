// What a downloaded document becomes as a dropped-text job: its extension and its text as UTF-8.
#pragma once

#include <string>

#include "platform/net/url_fetcher.h"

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
DownloadedText PrepareDownloadedText(const std::string& url, const zr::net::FetchResult& fetched);
